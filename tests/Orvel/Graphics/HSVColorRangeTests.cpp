/*
 * Checks the conversions between RGB and HSV, and the colour range that interpolates in HSV. Hue
 * counts sectors from 0 to just below 6, saturation runs from 0 to 1, and value keeps the scale of
 * the channels, 255 for bytes or 1 for floats. The first tests pin each direction by tables and
 * edge cases. The later ones set two end colours, which are taken to HSV, mixed at a position and
 * converted back, so they rest on both directions being right.
 */
#include "Orvel/Graphics/HSVColorRange.h"

#include <gtest/gtest.h>

#include "Orvel/Graphics/ColorAssertions.h"

#include <cmath>

using Orvel::Graphics::CHSVColor;
using Orvel::Graphics::CHSVColorRange;
using Orvel::Graphics::CRGBColor;

namespace
{

using Orvel::Graphics::Testing::SameColor;

} // namespace

TEST(HSVColorRange, RGBToHSVTable)
{
    struct Row
    {
        CRGBColor rgb;
        float h, s, v;
    };
    // Black and grey have no spread between their channels, so hue and saturation must come out as
    // 0 without a division by zero. For (200, 0, 100) the spread is 200, (0 - 100) / 200 = -0.5,
    // and adding 6 gives hue 5.5.
    const Row rows[] = {
        {CRGBColor(0, 0, 0), 0.0f, 0.0f, 0.0f},
        {CRGBColor(255, 0, 0), 0.0f, 1.0f, 255.0f},
        {CRGBColor(255, 255, 0), 1.0f, 1.0f, 255.0f},
        {CRGBColor(0, 255, 0), 2.0f, 1.0f, 255.0f},
        {CRGBColor(0, 255, 255), 3.0f, 1.0f, 255.0f},
        {CRGBColor(0, 0, 255), 4.0f, 1.0f, 255.0f},
        {CRGBColor(255, 0, 255), 5.0f, 1.0f, 255.0f},
        {CRGBColor(128, 128, 128), 0.0f, 0.0f, 128.0f},
        // red maximum, blue above green: negative hue wrapped by 6
        {CRGBColor(200, 0, 100), 6.0f - 100.0f / 200.0f, 1.0f, 200.0f},
        // green maximum: (B - R) / delta + 2
        {CRGBColor(50, 100, 0), (0.0f - 50.0f) / 100.0f + 2.0f, 1.0f, 100.0f},
        // blue maximum: (R - G) / delta + 4, saturation delta / max
        {CRGBColor(100, 50, 200), (100.0f - 50.0f) / 150.0f + 4.0f, 150.0f / 200.0f, 200.0f},
    };
    for (const Row& row : rows)
    {
        // The casts to int make the trace show numbers, as a byte channel would print as a
        // character.
        SCOPED_TRACE(::testing::Message()
                     << int(row.rgb.r) << "," << int(row.rgb.g) << "," << int(row.rgb.b));
        const CHSVColor hsv = CHSVColorRange::RGBToHSV(row.rgb);
        EXPECT_FLOAT_EQ(row.h, hsv.hue);
        EXPECT_FLOAT_EQ(row.s, hsv.saturation);
        EXPECT_FLOAT_EQ(row.v, hsv.value);
    }
}

TEST(HSVColorRange, SharedMaximumPrefersRedThenGreen)
{
    // red and green both maximal: the red formula, (G - B) / delta = 1
    EXPECT_FLOAT_EQ(1.0f, CHSVColorRange::RGBToHSV(CRGBColor(255, 255, 0)).hue);
    // green and blue both maximal: the green formula, (B - R) / delta + 2 = 3
    EXPECT_FLOAT_EQ(3.0f, CHSVColorRange::RGBToHSV(CRGBColor(0, 255, 255)).hue);
    // red and blue maximal: the red formula, (G - B) / delta = -1, wrapped to 5
    EXPECT_FLOAT_EQ(5.0f, CHSVColorRange::RGBToHSV(CRGBColor(255, 0, 255)).hue);
}

TEST(HSVColorRange, ByteConversionTruncates)
{
    struct Row
    {
        float h, s, v;
        CRGBColor expected;
    };
    // Halves are cut, not rounded: hue 0.5 at value 255 puts green at 127.5, which becomes 127.
    // The rows with hues 0.5 to 5.5 visit the middle of the six sectors, where one channel is
    // full, one is empty and one is on its way.
    const Row rows[] = {
        {0.5f, 1.0f, 255.0f, CRGBColor(255, 127, 0)},
        {0.0f, 0.0f, 127.5f, CRGBColor(127, 127, 127)},
        {2.0f, 1.0f, 255.0f, CRGBColor(0, 255, 0)},
        {1.5f, 1.0f, 255.0f, CRGBColor(127, 255, 0)},
        {2.5f, 1.0f, 255.0f, CRGBColor(0, 255, 127)},
        {3.5f, 1.0f, 255.0f, CRGBColor(0, 127, 255)},
        {4.5f, 1.0f, 255.0f, CRGBColor(127, 0, 255)},
        {5.5f, 1.0f, 255.0f, CRGBColor(255, 0, 127)},
        // p = (1 - 0.5) * 200 = 100, d = 100: sector 0 gives G = 100 * 0.25 + 100
        {0.25f, 0.5f, 200.0f, CRGBColor(200, 125, 100)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.h << " " << row.s << " " << row.v);
        // The odd start colour differs from the expected ones, so a channel left unwritten would
        // show.
        CRGBColor color(1, 2, 3);
        CHSVColorRange::HSVToRGB(row.h, row.s, row.v, color);
        EXPECT_TRUE(SameColor(row.expected, color));
    }
}

TEST(HSVColorRange, FloatConversionKeepsTheScale)
{
    float rgb[3] = {-1.0f, -1.0f, -1.0f};
    // With value 1 the channels come out between 0 and 1, and the half in green survives because
    // nothing is truncated.
    CHSVColorRange::HSVToRGB(0.5f, 1.0f, 1.0f, rgb);
    EXPECT_FLOAT_EQ(1.0f, rgb[0]);
    EXPECT_FLOAT_EQ(0.5f, rgb[1]);
    EXPECT_FLOAT_EQ(0.0f, rgb[2]);
}

TEST(HSVColorRange, HueOutsideTheSectorsLeavesTheOutput)
{
    // 6 is the first hue past the last sector. The negative hue and NaN must also match no sector,
    // so the caller's output keeps what it held before.
    const float hues[] = {6.0f, 7.5f, -1.5f, NAN};
    for (float hue : hues)
    {
        SCOPED_TRACE(hue);
        CRGBColor color(1, 2, 3);
        CHSVColorRange::HSVToRGB(hue, 1.0f, 255.0f, color);
        EXPECT_TRUE(SameColor(CRGBColor(1, 2, 3), color));
        float rgb[3] = {7.0f, 8.0f, 9.0f};
        CHSVColorRange::HSVToRGB(hue, 1.0f, 1.0f, rgb);
        // Exact comparison is right here, since the numbers must be untouched rather than
        // recomputed.
        EXPECT_EQ(7.0f, rgb[0]);
        EXPECT_EQ(8.0f, rgb[1]);
        EXPECT_EQ(9.0f, rgb[2]);
    }
    // 256 truncates to sector 0 by its low 8 bits
    CRGBColor color(1, 2, 3);
    CHSVColorRange::HSVToRGB(256.0f, 1.0f, 255.0f, color);
    EXPECT_EQ(255, color.r);
    EXPECT_EQ(0, color.b);
}

TEST(HSVColorRange, GreyRoundTrip)
{
    // Grey converts to hue 0 and saturation 0, so only the value of 128 carries the colour back
    // into the three channels.
    const CHSVColor hsv = CHSVColorRange::RGBToHSV(CRGBColor(128, 128, 128));
    CRGBColor color;
    CHSVColorRange::HSVToRGB(hsv.hue, hsv.saturation, hsv.value, color);
    EXPECT_TRUE(SameColor(CRGBColor(128, 128, 128), color));
}

TEST(HSVColorRange, DefaultRangeIsAGreyRamp)
{
    // An untouched range runs from black to white. Halfway, the byte form cuts 127.5 to 127, while
    // the float form returns 0.5 on a scale of 0 to 1.
    const CHSVColorRange range;
    EXPECT_TRUE(SameColor(CRGBColor(127, 127, 127), range.GetColor(0.5f)));
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), range.GetColor(0.0f)));
    EXPECT_TRUE(SameColor(CRGBColor(255, 255, 255), range.GetColor(1.0f)));
    float rgb[3];
    range.GetColor(0.5f, rgb);
    for (float channel : rgb)
        EXPECT_NEAR(0.5f, channel, 1e-6f);
    range.GetColor(1.0f, rgb);
    for (float channel : rgb)
        EXPECT_NEAR(1.0f, channel, 1e-6f);
}

TEST(HSVColorRange, HueInterpolatesWithoutWrapAround)
{
    // Red has hue 0 and blue has hue 4, so the midpoint is hue 2, pure green, rather than a purple
    // mixed from the channels.
    CHSVColorRange range;
    range.SetStartColor(CRGBColor(255, 0, 0));
    range.SetEndColor(CRGBColor(0, 0, 255));
    EXPECT_TRUE(SameColor(CRGBColor(0, 255, 0), range.GetColor(0.5f)));
    float rgb[3];
    range.GetColor(0.5f, rgb);
    EXPECT_NEAR(0.0f, rgb[0], 1e-6f);
    EXPECT_NEAR(1.0f, rgb[1], 1e-6f);
    EXPECT_NEAR(0.0f, rgb[2], 1e-6f);

    // from magenta (5) to yellow (1) through 3 (cyan), not through red
    range.SetStartColor(CRGBColor(255, 0, 255));
    range.SetEndColor(CRGBColor(255, 255, 0));
    EXPECT_TRUE(SameColor(CRGBColor(0, 255, 255), range.GetColor(0.5f)));
}

TEST(HSVColorRange, PositionBeyondTheEnds)
{
    // The position is not clamped. Both ends share full saturation and value, so only the hue
    // moves, as 4 * t, and it may leave the valid sectors.
    CHSVColorRange range;
    range.SetStartColor(CRGBColor(255, 0, 0));
    range.SetEndColor(CRGBColor(0, 0, 255));
    // t = 1.25: hue 5, pure magenta
    EXPECT_TRUE(SameColor(CRGBColor(255, 0, 255), range.GetColor(1.25f)));
    // t = -0.5: hue -2, no sector: the byte colour stays as constructed (black)
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), range.GetColor(-0.5f)));
}
