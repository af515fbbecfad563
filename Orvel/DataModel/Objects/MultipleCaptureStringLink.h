#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/MultipleCaptureObjectLink.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::Objects
{

typedef TMultipleCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                   TICaptureObject<const char*, IConstStringInfo>>
    CMultipleCaptureStringLinkBase;

// A multiple link of texts: an update joins the source texts in list order
// with the separator between each source and the next (an empty text adds
// nothing but its separator) and writes the result into every target.
class CMultipleCaptureStringLink : public CMultipleCaptureStringLinkBase
{
public:
    // Separator empty.
    CMultipleCaptureStringLink();
    ~CMultipleCaptureStringLink() override;

    // A different text (null counts as "") is stored; then the link runs
    // without a source when enabled and not trigger-on-modify.
    void SetSeparator(const char* separator);
    const char* GetSeparator() const { return separator.GetText(); }

    void Update(SourceType* source) override;

private:
    Core::CCharString separator;
    Core::CCharString joined;
};

} // namespace Orvel::DataModel::Objects
