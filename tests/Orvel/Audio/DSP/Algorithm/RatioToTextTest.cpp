// The ratio-to-text converter: the four forms of a ratio, negative values,
// clones and a format that is refused.

#include "Orvel/Audio/DSP/Algorithm/RatioToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

using Orvel::Audio::DSP::Algorithm::CRatioToText;
using Orvel::DataModel::Objects::IParamValueToText;

// The converter hands back an array through its reference parameter, and the caller must free it
// with delete[], so the text is copied first. A null result becomes a visible marker, since
// building a std::string from null is undefined.
std::string Text(const IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    const std::string result = text == nullptr ? std::string("<null>") : std::string(text);
    delete[] text;
    return result;
}

struct SRatioCase
{
    float value;
    const char* text;
};

TEST(RatioToText, FormsOfARatio)
{
    const CRatioToText converter("%.1f");
    // The value is output over input, so 0.25 prints its reciprocal as 4.0:1 and 4 prints as
    // 1:4.0. Exactly 1 has a form without decimals, and zero of either sign and NaN share the
    // infinite form.
    const SRatioCase cases[] = {{0.0f, "oo:1"},    {-0.0f, "oo:1"},        {1.0f, "1:1"},    {0.5f, "2.0:1"},
                                {2.0f, "1:2.0"},   {0.1f, "10.0:1"},       {0.25f, "4.0:1"}, {4.0f, "1:4.0"},
                                {-0.5f, "-2.0:1"}, {std::nanf(""), "oo:1"}};
    for (const SRatioCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Text(converter, c.value), c.text);
    }
}

TEST(RatioToText, CloneFormatsLikeItsSource)
{
    const CRatioToText converter("%.3f");
    std::unique_ptr<IParamValueToText> clone(converter.Clone());
    ASSERT_NE(clone, nullptr);
    for (float v : {0.0f, 0.3f, 1.0f, 1.5f, 7.0f, -2.0f})
    {
        SCOPED_TRACE(v);
        EXPECT_EQ(Text(*clone, v), Text(converter, v));
    }
    // Three decimals of 1 / 0.3 show that the clone carries the source's format and not a default.
    EXPECT_EQ(Text(*clone, 0.3f), "3.333:1");
}

TEST(RatioToText, RefusedFormatFallsBackToOneDecimal)
{
    // These conversions would make a printf-style call read pointers that are not passed, and %n
    // would write through one.
    const CRatioToText converter("%s%s%n");
    EXPECT_STREQ(converter.GetFormat(), "%.1f");
    EXPECT_EQ(Text(converter, 0.25f), "4.0:1");
}

TEST(RatioToText, TextStaysWithinItsLength)
{
    const CRatioToText converter("%64.60f");
    // The value has 39 digits before the point and the format asks for 60 after it, so with the
    // prefix the full text would exceed 100 characters.
    const std::string text = Text(converter, 3.0e38f);
    EXPECT_LE(int(text.size()), CRatioToText::MaxTextLength);
}

} // namespace
