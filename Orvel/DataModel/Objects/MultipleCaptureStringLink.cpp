#include "Orvel/DataModel/Objects/MultipleCaptureStringLink.h"

namespace Orvel::DataModel::Objects
{

CMultipleCaptureStringLink::CMultipleCaptureStringLink() {}

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() {}

void CMultipleCaptureStringLink::SetSeparator(const char* text)
{
    if (separator == (text ? text : ""))
        return;
    separator = text;
    RefreshAfterSetting();
}

void CMultipleCaptureStringLink::Update(SourceType*)
{
    // Built apart from the sources' own texts, which the writes below replace
    // when a target is also a source.
    joined = "";
    const int count = GetSourcesCount();
    for (int i = 0; i < count; ++i)
    {
        joined.Append(GetSource(i)->GetValue());
        if (i + 1 < count)
            joined.Append(separator);
    }
    for (int i = 0; i < GetTargetsCount(); ++i)
        GetTarget(i)->SetValue(joined.GetText());
}

} // namespace Orvel::DataModel::Objects
