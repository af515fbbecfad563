#include "Orvel/DataModel/GUIWidgets/ParamTextEntry.h"

#include <cstring>
#include <string>

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string CParamTextEntry::LeadingDecimalNumber(const char* text)
{
    if (!text)
        return std::string();
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (IsDigit(*p))
    {
        ++p;
        digits = true;
    }
    if (*p == '.')
    {
        ++p;
        while (IsDigit(*p))
        {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return std::string();
    if (*p == 'e' || *p == 'E')
    {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q))
        {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    return std::string(start, size_t(p - start));
}

void CParamTextEntry::SetValue(const char* typed)
{
    const char* shown = control.GetValue();
    if (std::strcmp(typed ? typed : "", shown ? shown : "") == 0)
        return;
    const std::string number = LeadingDecimalNumber(typed);
    if (number.empty())
        return;
    control.SetValue(number.c_str());
}

void CStringTextEntry::SetValue(const char* typed)
{
    const std::string text(typed ? typed : "");
    control.SetValue(text.c_str());
}

} // namespace Orvel::DataModel::GUIWidgets
