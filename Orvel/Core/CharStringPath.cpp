// Path helpers of CCharString. Paths are in Windows form: the separator is
// the backslash, and a path is absolute when it starts with a drive (x:\) or
// with two backslashes.

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/TextCopy.h"

#include <cstring>
#include <string>

namespace Orvel::Core
{

namespace
{

constexpr char Separator = '\\';

} // namespace

void CCharString::AppendPath(const char* component)
{
    if (Aliases(component))
    {
        const CCharString copy(component);
        AppendPath(copy.GetText());
        return;
    }
    const int length = GetLength();
    if (length > 0 && m_data[length - 1] != Separator)
        Append("\\", true);
    Append(component, true);
}

char* CCharString::GetFileName() const
{
    const char* text = GetText();
    const int separator = ReverseFind(Separator);
    const int start = separator + 1; // 0 without a separator
    return NewTextCopy(text + start, size_t(GetLength() - start));
}

char* CCharString::GetFolder() const
{
    const int separator = ReverseFind(Separator);
    if (separator < 0)
        return NewTextCopy("", 0);
    return NewTextCopy(GetText(), size_t(separator) + 1);
}

char* CCharString::GetFileTitle() const
{
    const char* text = GetText();
    const int start = ReverseFind(Separator) + 1;
    const int length = GetLength();
    int dot = -1;
    for (int i = length - 1; i >= start; --i)
    {
        if (text[i] == '.')
        {
            dot = i;
            break;
        }
    }
    const int end = dot < 0 ? length : dot;
    return NewTextCopy(text + start, size_t(end - start));
}

void CCharString::NormalizePath()
{
    if (IsEmpty())
        return;
    ReplaceAll("/", "\\");

    const char* text = GetText();
    const size_t length = size_t(GetLength());
    std::string normal;
    normal.reserve(length);

    // The start: a leading backslash (a pair for a network path), or
    // everything up to and including the first backslash.
    size_t i = 0;
    if (text[0] == Separator)
    {
        normal.push_back(Separator);
        i = 1;
        if (length > 1 && text[1] == Separator)
        {
            normal.push_back(Separator);
            i = 2;
        }
    }
    else
    {
        const char* first = std::strchr(text, Separator);
        if (first)
        {
            i = size_t(first - text) + 1;
            normal.append(text, i);
        }
    }

    // Each non-empty segment closed by a backslash, then the tail.
    size_t segment = i;
    for (; i < length; ++i)
    {
        if (text[i] != Separator)
            continue;
        if (i > segment)
        {
            normal.append(text + segment, i - segment);
            normal.push_back(Separator);
        }
        segment = i + 1;
    }
    if (segment < length)
        normal.append(text + segment, length - segment);

    Assign(normal.c_str());
}

bool CCharString::MakeRelative(const char* basePath)
{
    NormalizePath();

    CCharString base(basePath);
    base.Append("\\", true);
    base.ToLower();
    base.NormalizePath();

    CCharString lower(*this);
    lower.ToLower();

    const int baseLength = base.GetLength();
    if (IsEmpty() || lower.GetLength() < baseLength ||
        std::memcmp(lower.GetText(), base.GetText(), size_t(baseLength)) != 0)
        return false;

    AssignMid(*this, baseLength, GetLength() - 1);
    return true;
}

bool CCharString::IsAbsolutePath() const
{
    const int length = GetLength();
    const char* text = GetText();
    if (length > 2 && text[0] == Separator && text[1] == Separator)
        return true;
    if (length > 3 && text[1] == ':' && text[2] == Separator)
        return true;
    return false;
}

bool CCharString::MakeAbsolute(const char* basePath)
{
    if (IsAbsolutePath())
        return false;
    CCharString absolute(basePath);
    absolute.NormalizePath();
    absolute.AppendPath(GetText());
    Attach(absolute.Detach());
    return true;
}

} // namespace Orvel::Core
