#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/Objects/IParamValueToText.h"

namespace Orvel::Audio::DSP::Algorithm
{

// Shows a dynamics ratio held as a slope (output level change per input
// level change) the way ratios are written: 0.25 as "4.0:1", 4 as "1:4.0",
// 1 as "1:1" and 0 (or NaN) as "oo:1". The number is formatted with a printf
// format for one double; a text is at most MaxTextLength characters.
class CRatioToText : public virtual DataModel::Objects::IParamValueToText
{
public:
    static constexpr int MaxTextLength = 100;

    // A format that does not format exactly one floating-point number (see
    // DataModel::Objects::IsValidValueFormat) gives "%.1f".
    explicit CRatioToText(const char* format = "%.1f");
    CRatioToText(const CRatioToText& other);
    CRatioToText& operator=(const CRatioToText&) = delete;
    ~CRatioToText() override;

    void ValueToText(float value, char*& text) const override;
    DataModel::Objects::IParamValueToText* Clone() const override;

    const char* GetFormat() const { return m_format.GetText(); }

private:
    Core::CCharString m_format;
};

} // namespace Orvel::Audio::DSP::Algorithm
