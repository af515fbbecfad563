/*
 * Checks free functions that turn text formats, rotation angles and grey masks into flag words,
 * extents, start points and pixels. They are called with plain values and compared with tables or
 * hand-made results, so the tests need no device context or font and share no state.
 */
#include "Orvel/Graphics/TextPlacement.h"

#include <gtest/gtest.h>

using namespace Orvel::Graphics;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
namespace Align = Orvel::Core::Align;

TEST(ToDrawTextFlags, Table)
{
    struct Row
    {
        uint32_t flags;
        int32_t vertical;
        int32_t horizontal;
        uint32_t expected;
    };
    // The parts combine by OR: {2, 2, 2} gives 0x10 | 0x8 | 0x2 = 0x1A. In flags just the two low
    // bits count (1 becomes 0x20, 2 becomes 0x10), so 4 gives nothing and all ones give 0x30.
    // Alignments other than 1 and 2 add no bit.
    const Row rows[] = {
        {0, 0, 0, 0x0}, {1, 0, 0, 0x20}, {2, 0, 0, 0x10}, {3, 0, 0, 0x30},           {0, 0, 1, 0x1},
        {0, 0, 2, 0x2}, {0, 1, 0, 0x4},  {0, 2, 0, 0x8},  {1, 1, 1, 0x25},           {2, 2, 2, 0x1A},
        {0, 3, 3, 0x0}, {0, -1, 7, 0x0}, {4, 0, 0, 0x0},  {0xFFFFFFFFu, 0, 0, 0x30},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.flags << " v" << row.vertical << " h" << row.horizontal);
        const CTextFormat format(row.flags, Align::EVAlign(row.vertical), Align::EHAlign(row.horizontal));
        EXPECT_EQ(row.expected, ToDrawTextFlags(format));
    }
}

TEST(RotatedTextExtent, UnrotatedAndQuarterTurns)
{
    EXPECT_EQ(C2DSize(40, 13), RotatedTextExtent(C2DSize(40, 13), 0.0f));
    EXPECT_EQ(C2DSize(13, 40), RotatedTextExtent(C2DSize(40, 13), 90.0f));
    EXPECT_EQ(C2DSize(13, 40), RotatedTextExtent(C2DSize(40, 13), -90.0f));
    EXPECT_EQ(C2DSize(40, 13), RotatedTextExtent(C2DSize(40, 13), 180.0f));
}

TEST(RotatedTextExtent, BoundingBoxOfAnOblique)
{
    // 30 degrees: sin 0.5, cos 0.8660254
    EXPECT_EQ(C2DSize(int(13 * 0.5 + 40 * 0.8660254 + 0.5), int(13 * 0.8660254 + 40 * 0.5 + 0.5)),
              RotatedTextExtent(C2DSize(40, 13), 30.0f));
}

TEST(RotatedTextStart, StartsSoThatTheTextBeginsAtTheTopLeft)
{
    const C2DRectangle rect(10, 20, 100, 100);
    const C2DSize extent(30, 12);
    struct Row
    {
        float angle;
        C2DPoint expected;
    };
    // At 45 degrees the start drops by 30 x 0.707 = 21.2, so y is 20 + 21 = 41. At -45 the text
    // height moves it right by 12 x 0.707 = 8.49, so x is 10 + 8 = 18.
    const Row rows[] = {
        {90.0f, C2DPoint(10, 20 + 30)},                         // rising: start at the bottom-left
        {45.0f, C2DPoint(10, 20 + int(30 * 0.70710677 + 0.5))}, // rising diagonally
        {-45.0f, C2DPoint(10 + int(0.70710677 * 12 + 0.5), 20)},
        {180.0f, C2DPoint(10 + 30, 20 + 12)}, // upside down: start at the bottom-right
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.angle);
        EXPECT_EQ(row.expected, RotatedTextStart(rect, extent, row.angle));
    }
}

// Both colours have 0xFF in the top byte and the target comes back whole, with grey at 255 or at
// 0. The colours in the next test have 0 there and are composed.
TEST(ComposeTextPixel, UntouchedPixelsKeepTheTarget)
{
    EXPECT_EQ(0x12345678u, ComposeTextPixel(0xFFAABBCCu, 255, 0x12345678u));
    EXPECT_EQ(0x00000000u, ComposeTextPixel(0xFF000000u, 0, 0x00000000u));
}

TEST(ComposeTextPixel, AlphaFromMaskTargetAndBrightestChannel)
{
    struct Row
    {
        uint32_t colour;
        uint8_t grey;
        uint32_t target;
        uint32_t expected;
    };
    // The last row gives (12700 + 32640) / 255 = 177, or 0xB1, as alpha. The colour bits come from
    // colour alone: the white target leaves no trace in the expected black.
    const Row rows[] = {
        // transparent target: alpha = grey, or the brightest channel when above it
        {0x00804020u, 200, 0x00000000u, 0xC8804020u},
        {0x00FA1010u, 100, 0x00000000u, 0xFAFA1010u},
        // opaque target: alpha 255
        {0x00102030u, 7, 0xFF000000u, 0xFF102030u},
        // half-transparent target: (grey * (255 - ta) + 255 * ta) / 255
        {0x00000000u, 100, 0x80FFFFFFu, (uint32_t((100u * 127u + 255u * 128u) / 255u) << 24)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << std::hex << row.colour << " " << int(row.grey) << " " << row.target);
        EXPECT_EQ(row.expected, ComposeTextPixel(row.colour, row.grey, row.target));
    }
}
