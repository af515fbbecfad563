/*
 * Checks the arithmetic behind the bar widgets with no window or image. ComputeBarPieces cuts a
 * bar into two caps and two inner stretches and marks which are lit; CLinearBarLayout places bar
 * and cursor within a common size; the small functions at the end turn positions into frames and
 * ranges into steps. The two geometries share their margins and direction: a vertical bar grows
 * from the bottom, a horizontal one from the left.
 */
#include "Orvel/DataModel/GUIWidgets/LinearBarGeometry.h"

#include <gtest/gtest.h>

#include "Orvel/DataModel/GUIWidgets/ParamWidgetMath.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

// One position with the four pieces it should give. 'reversed' means that p = 1 stands for the
// value's minimum, so the lit and unlit stretches trade places.
struct PieceCase
{
    float p;
    bool reversed;
    // [from, to) and lit, in drawing order (vertical: end cap first)
    CBarPiece expected[4];
};

} // namespace

TEST(LinearBarPieces, AVerticalBarIsLitFromItsStartCapUpToThePosition)
{
    // height 100, start margin 10, end margin 20: L = 70
    const PieceCase cases[] = {
        {0.5f, false, {{0, 20, false}, {20, 55, false}, {55, 90, true}, {90, 100, true}}},
        {0.0f, false, {{0, 20, false}, {20, 90, false}, {90, 90, true}, {90, 100, false}}},
        {1.0f, false, {{0, 20, true}, {20, 20, false}, {20, 90, true}, {90, 100, true}}},
        // reversed: p = 1 is the value at its minimum, everything unlit
        {1.0f, true, {{0, 20, false}, {20, 20, true}, {20, 90, false}, {90, 100, false}}},
        {0.0f, true, {{0, 20, true}, {20, 90, true}, {90, 90, false}, {90, 100, true}}},
    };
    for (const PieceCase& c : cases)
    {
        CBarPiece pieces[4];
        // The arguments after the direction are length, start margin and end margin. For p = 0.5
        // the lit stretch is 70 x 0.5 = 35 long and ends at the start cap, 100 - 10 = 90, hence 55
        // to 90.
        ComputeBarPieces(false, 100, 10, 20, c.p, c.reversed, pieces);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(c.expected[i].from, pieces[i].from) << c.p << " " << c.reversed << " piece " << i;
            EXPECT_EQ(c.expected[i].to, pieces[i].to) << c.p << " " << c.reversed << " piece " << i;
            // A piece with no length draws nothing, so its lit flag does not matter.
            if (pieces[i].to > pieces[i].from)
            {
                EXPECT_EQ(c.expected[i].lit, pieces[i].lit) << c.p << " " << c.reversed << " piece " << i;
            }
        }
    }
}

TEST(LinearBarPieces, AHorizontalBarRunsFromTheLeftAndMarginsLongerThanTheBarKeepInside)
{
    CBarPiece pieces[4];
    // width 50, margins 5 and 5: L = 40, n = 10 at p = 0.25
    ComputeBarPieces(true, 50, 5, 5, 0.25f, false, pieces);
    // Horizontally the start cap comes first in the array, where a vertical bar has its end cap.
    EXPECT_EQ(0, pieces[0].from);
    EXPECT_EQ(5, pieces[0].to);
    EXPECT_EQ(15, pieces[1].to);
    EXPECT_TRUE(pieces[1].lit);
    EXPECT_EQ(45, pieces[2].to);
    EXPECT_FALSE(pieces[2].lit);
    EXPECT_EQ(50, pieces[3].to);
    // Margins of 10 + 10 exceed the length of 15. No exact split is required, only that the pieces
    // stay within the bar and none runs backwards.
    ComputeBarPieces(false, 15, 10, 10, 0.5f, false, pieces);
    for (const CBarPiece& piece : pieces)
    {
        EXPECT_GE(piece.from, 0);
        EXPECT_LE(piece.to, 15);
        EXPECT_LE(piece.from, piece.to);
    }
}

TEST(LinearBarLayout, TheCursorTravelsBetweenTheMarginsAndLinesUpWithTheBarAnchor)
{
    CLinearBarLayout layout;
    layout.bar = Graphics::C2DSize(10, 100);
    layout.cursor = Graphics::C2DSize(4, 9); // automatic anchor (1, 4)
    layout.startMargin = 10;
    layout.endMargin = 20;
    // An automatic anchor is the middle pixel, (size - 1) / 2 rounded down: 9 / 2 = 4 and 99 / 2 =
    // 49. Lining up the two anchors puts the cursor at x = 4 - 1 = 3.
    EXPECT_EQ(Core::C2DPoint(4, 49), layout.ResolvedBarAnchor());
    EXPECT_EQ(Core::C2DPoint(1, 4), layout.ResolvedCursorAnchor());
    EXPECT_EQ(Core::C2DPoint(0, 0), layout.BarOffset());
    // top at p = 1: bar y + b - cy = 20 - 4
    EXPECT_EQ(Core::C2DPoint(3, 16), layout.CursorOffset(1.0f));
    // p = 0: 20 + (100 - 30 - 1) - 4
    EXPECT_EQ(Core::C2DPoint(3, 85), layout.CursorOffset(0.0f));
    // p = 0.5: 20 + trunc(69 x 0.5 + 0.5) - 4
    EXPECT_EQ(Core::C2DPoint(3, 51), layout.CursorOffset(0.5f));
    // The cursor covers rows 16 to 93 over its travel, which is inside the bar, so the bar alone
    // decides the size.
    EXPECT_EQ(Graphics::C2DSize(10, 100), layout.WholeSize());

    // margins 0: the cursor overhangs 4 rows above and 4 below
    layout.startMargin = layout.endMargin = 0;
    EXPECT_EQ(4, layout.EndOverhang());
    EXPECT_EQ(4, layout.StartOverhang());
    // The bar's 100 rows plus 4 above and 4 below; the bar moves down by the upper 4 to make room.
    EXPECT_EQ(Graphics::C2DSize(10, 108), layout.WholeSize());
    EXPECT_EQ(Core::C2DPoint(0, 4), layout.BarOffset());
    // The way back from a whole size to a bar length: 108 - 4 - 4 = 100. A size smaller than the
    // overhangs gives 0, not a negative length.
    EXPECT_EQ(100, layout.BarLengthFor(Graphics::C2DSize(10, 108)));
    EXPECT_EQ(0, layout.BarLengthFor(Graphics::C2DSize(10, 5)));
}

TEST(LinearBarLayout, AHorizontalCursorTravelsFromTheLeft)
{
    CLinearBarLayout layout;
    layout.horizontal = true;
    layout.bar = Graphics::C2DSize(120, 10);
    layout.cursor = Graphics::C2DSize(9, 14); // anchor (4, 6)
    layout.startMargin = 10;
    layout.endMargin = 10;
    // across: max(10 - 4, 14 - 6) + max(4, 6) = 14; the bar 2 rows down
    EXPECT_EQ(Graphics::C2DSize(120, 14), layout.WholeSize());
    EXPECT_EQ(Core::C2DPoint(0, 2), layout.BarOffset());
    // For p = 0.25 the offset is 10 + trunc(24.75 + 0.5) - 4 = 31. Unlike the vertical case, x
    // grows with p.
    for (float p : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_EQ(Core::C2DPoint(10 + int(99.0f * p + 0.5f) - 4, 0), layout.CursorOffset(p)) << p;
}

TEST(ParamWidgetMath, FramesStepsAndCounts)
{
    // The frame is p x (count - 1) + 0.5 truncated, so two frames switch at exactly 0.5. A count
    // of 0 or less acts as one frame, which keeps the index at 0.
    EXPECT_EQ(0, FrameForPosition(0.49f, 2));
    EXPECT_EQ(1, FrameForPosition(0.5f, 2));
    EXPECT_EQ(0, FrameForPosition(0.7f, 0));
    EXPECT_EQ(0, FrameForPosition(0.7f, -4));
    EXPECT_EQ(1, SanitizeFrameCount(0));
    EXPECT_EQ(1, SanitizeFrameCount(-7));
    // With a positive count the step is 1 / (count - 1) = 1 / 10. With -1 it is one pixel of the
    // range, divided by the fine factor: 1 / (60 x 10).
    EXPECT_FLOAT_EQ(0.1f, StepSize(11.0f, 1.0f, 60.0f));
    EXPECT_FLOAT_EQ(1.0f / 60.0f, StepSize(-1.0f, 1.0f, 60.0f));
    EXPECT_FLOAT_EQ(1.0f / 600.0f, StepSize(-1.0f, FineFactor(true, 10), 60.0f));
    // A range of 0 and a count of 1 would both divide by zero; the step is 0 instead, so input
    // leaves the value where it is.
    EXPECT_EQ(0.0f, StepSize(-1.0f, 1.0f, 0.0f));
    EXPECT_EQ(0.0f, StepSize(1.0f, 1.0f, 60.0f)) << "one position has no step";
}
