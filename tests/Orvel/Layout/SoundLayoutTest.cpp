// Hostile sizes, margins, spacings, positions, ratios and flexes give bounded,
// non-negative rectangles, and relayout storms end.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "LayoutTestCells.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/TableLayoutCell.h"

using namespace Orvel::Layout;
using namespace LayoutTest;

namespace
{

const float kInf = INFINITY;
const float kNaN = NAN;

// The non-fatal EXPECT names the cell and prints its rectangle, then lets the test go on, so one
// run can report several cells that leave the bounds. Call it after a layout, since RectOf reads
// the position and size the cell has at that moment.
void ExpectBounded(CLayoutCell& cell, const char* what)
{
    EXPECT_TRUE(IsBounded(RectOf(cell))) << what << ": " << RectOf(cell);
}

} // namespace

TEST(SoundLayout, NegativeMarginsLargerThanTheContentGiveSizeZero)
{
    CGroupLayoutCell row(0, 0, -10, -10, 0, eLayoutHorizontal);
    // Passing true to AddCell makes the row the owner of the probe, so the cells made with new in
    // these tests are not deleted by hand.
    auto* a = new CProbeCell({5, 5});
    row.AddCell(a, CLayoutOptions(), true);
    // The child's y of -2 below is a height of 5 centred in a height of 0: (0 - 5) / 2, truncated
    // toward zero.
    row.LayoutAt(C2DPoint(0, 0));
    // content -10 + 5 - 10 = -15 wide, 5 - 20 = -15 high: no negative size
    EXPECT_EQ(C2DSize(0, 0), row.GetSize());
    // the child keeps its size; the negative margin moves it outside
    EXPECT_EQ((CRect{-10, -2, 5, 5}), RectOf(*a));
}

TEST(SoundLayout, NegativeFixedSizesAndRatiosOfANegativeExtentGiveZero)
{
    CGroupLayoutCell row(0, 0, 30, 30, 0, eLayoutHorizontal);
    row.SetAutoSize(false);
    row.SetFixedSize(C2DSize(-50, 40)); // inner extents: 0 - 60 and 40 - 60
    // The inner extents are -60 and -20, so the ratios ask for 0.5 x -60 = -30 and 2 x -20 = -40.
    // Both must end as 0, neither negative nor the natural 5.
    CLayoutOptions options;
    options.SetWidthRatio(0.5f);
    options.SetHeightRatio(2.0f);
    auto* a = new CProbeCell({5, 5});
    row.AddCell(a, options, true);
    row.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(C2DSize(0, 40), row.GetSize());
    EXPECT_EQ(C2DSize(0, 0), a->GetSize());
}

TEST(SoundLayout, HugeSizesAndRatiosAreClamped)
{
    // The getters must report the limited values before a layout has run. The limits are
    // symmetric, which matters for INT_MIN, whose plain negation does not fit an int.
    CGroupLayoutCell row(0, 0, INT_MAX, INT_MAX, INT_MAX, eLayoutHorizontal);
    EXPECT_EQ(kMaxExtent, row.GetHMargin());
    EXPECT_EQ(kMaxExtent, row.GetSpacing());
    CGroupLayoutCell negative(0, 0, INT_MIN, INT_MIN, INT_MIN, eLayoutHorizontal);
    EXPECT_EQ(-kMaxExtent, negative.GetVMargin());
    EXPECT_EQ(-kMaxExtent, negative.GetSpacing());
    row.SetHMargin(0); // so that the ratios below apply to the whole extent
    row.SetVMargin(0);
    std::vector<CProbeCell*> probes;
    // Five widths of INT_MAX, plus a spacing that is still kMaxExtent, add up far beyond 32 bits.
    // The row must stop at kMaxExtent instead of wrapping round to a negative width.
    for (int i = 0; i < 5; ++i)
    {
        probes.push_back(new CProbeCell({INT_MAX, INT_MAX}));
        row.AddCell(probes.back(), CLayoutOptions(), true);
    }
    CLayoutOptions huge;
    huge.SetWidthRatio(1e30f);
    huge.SetHeightRatio(kInf);
    auto* ratioed = new CProbeCell({1, 1});
    row.AddCell(ratioed, huge, true);
    row.LayoutAt(C2DPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(C2DSize(kMaxExtent, kMaxExtent), row.GetSize());
    EXPECT_EQ(C2DSize(kMaxExtent, kMaxExtent), ratioed->GetSize());
    EXPECT_EQ(C2DPoint(kMaxCoordinate, -kMaxCoordinate), row.GetPosition());
    ExpectBounded(row, "row");
    for (CProbeCell* probe : probes)
        ExpectBounded(*probe, "child");
    ExpectBounded(*ratioed, "ratio child");
}

TEST(SoundLayout, RatiosThatAreNaNAreNotUsedAndInfinityOfNothingIsNothing)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    row.SetAutoSize(false); // 0 x 0
    CLayoutOptions nan;
    nan.SetWidthRatio(kNaN);
    // In floating point 0 x infinity is NaN, and converting NaN to an int is undefined in C++. The
    // layout therefore has to settle this product itself, and the expected height is 0.
    nan.SetHeightRatio(kInf);
    auto* a = new CProbeCell({7, 7});
    row.AddCell(a, nan, true);
    row.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(C2DSize(7, 0), a->GetSize()); // NaN: natural width; 0 x infinity: 0
}

TEST(SoundLayout, FlexesThatAreNotPositiveAndFiniteTakeNoShare)
{
    struct CCase
    {
        const char* name;
        float first, second;
        // Each child starts at 10 and adds its part of the 20 spare pixels. With 1 and -1 only the
        // first flex counts, so it gets 20 x 1 / 1 and ends at 30. Two FLT_MAX flexes overflow to
        // infinity when summed as floats, yet each child must still get 10. The part of the
        // smallest float truncates to 0.
        int firstWidth, secondWidth;
    };
    // a row 40 wide of two 10-wide children: 20 spare pixels
    const CCase cases[] = {
        {"+1 and -1 (no division by a zero sum)", 1.0f, -1.0f, 30, 10},
        {"NaN and 1", kNaN, 1.0f, 10, 30},
        {"infinity and 1", kInf, 1.0f, 10, 30},
        {"the largest floats", FLT_MAX, FLT_MAX, 20, 20},
        {"the smallest float and 1", FLT_TRUE_MIN, 1.0f, 10, 30},
        {"-0 and 0", -0.0f, 0.0f, 10, 10},
    };
    // A new row for each case keeps the flexes and sizes of one case out of the next.
    for (const CCase& c : cases)
    {
        CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
        row.SetAutoSize(false);
        row.SetFixedSize(C2DSize(40, 10));
        CLayoutOptions first, second;
        first.SetFlex(c.first);
        second.SetFlex(c.second);
        auto* a = new CProbeCell({10, 10});
        auto* b = new CProbeCell({10, 10});
        row.AddCell(a, first, true);
        row.AddCell(b, second, true);
        row.LayoutAt(C2DPoint(0, 0));
        EXPECT_EQ(c.firstWidth, a->GetSize().width) << c.name;
        EXPECT_EQ(c.secondWidth, b->GetSize().width) << c.name;
    }
}

TEST(SoundLayout, AHugeShrinkingFlexStopsAtZero)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    row.SetAutoSize(false);
    row.SetFixedSize(C2DSize(10, 10));
    CLayoutOptions options;
    options.SetFlex(1.0f);
    // The spare width is negative, 10 - 2 x kMaxExtent. Half of it for each child leaves 5 in
    // exact arithmetic, but the checks ask only that the rectangles stay within the bounds.
    auto* a = new CProbeCell({kMaxExtent, 10});
    auto* b = new CProbeCell({kMaxExtent, 10});
    row.AddCell(a, options, true);
    row.AddCell(b, options, true);
    row.LayoutAt(C2DPoint(0, 0));
    ExpectBounded(*a, "a");
    ExpectBounded(*b, "b");
}

TEST(SoundLayout, ExtremePositionsAreClampedToTheCoordinateRange)
{
    CGroupLayoutCell stack(0, 0, 0, 0, 0, eLayoutStack);
    CLayoutOptions far, near;
    far.SetHPosition(INT_MAX);
    far.SetVPosition(INT_MIN);
    near.SetHPosition(INT_MIN);
    auto* a = new CProbeCell({INT_MAX, 5});
    auto* b = new CProbeCell({5, 5});
    stack.AddCell(a, far, true);
    stack.AddCell(b, near, true);
    // A position set in the options is absolute and not an offset from the stack. The stack lies
    // at the upper limit in y, yet a is expected at -kMaxCoordinate; adding the two would give a
    // value near 0.
    stack.LayoutAt(C2DPoint(INT_MAX, INT_MAX));
    EXPECT_EQ(C2DPoint(kMaxCoordinate, -kMaxCoordinate), a->GetPosition());
    EXPECT_EQ(-kMaxCoordinate, b->GetPosition().x);
    ExpectBounded(stack, "stack");
}

TEST(SoundLayout, ATableWithHugeAndNegativeValuesStaysBounded)
{
    CTableLayoutCell table(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    // The arguments are the row's height ratio and its fixed height, and -1 means no fixed height.
    // The four rows mix NaN, infinite, huge and negative values, so each way of choosing a row
    // height meets a hostile input.
    table.AddRow(kNaN, -1);
    for (int i = 0; i < 40; ++i)
        table.AddCell(new CProbeCell({INT_MAX, INT_MAX}), CLayoutOptions(), true);
    table.AddRow(kInf, -1);
    table.AddCell(new CProbeCell({3, 3}), CLayoutOptions(), true);
    table.AddRow(1e30f, INT_MAX);
    table.AddCell(new CProbeCell({3, 3}), CLayoutOptions(), true);
    table.AddRow(-5.0f, -7);
    CLayoutOptions ratio;
    ratio.SetWidthRatio(kInf);
    ratio.SetHeightRatio(1e20f);
    auto* ratioed = new CProbeCell({1, 1});
    table.AddCell(ratioed, ratio, true);
    table.LayoutAt(C2DPoint(INT_MIN, INT_MIN));
    ExpectBounded(table, "table");
    ExpectBounded(*ratioed, "ratio cell");
    // The widths and heights are checked one by one, because a bounded total could hide a negative
    // column that cancels out a huge one.
    for (int32_t width : table.GetColumnWidths())
        EXPECT_TRUE(width >= 0 && width <= kMaxExtent);
    for (int32_t height : table.GetRowHeights())
        EXPECT_TRUE(height >= 0 && height <= kMaxExtent);
}

// Random trees of groups and tables with hostile values: every rectangle stays
// bounded (and UBSan sees no overflow).
TEST(SoundLayout, RandomHostileTreesStayBounded)
{
    // The fixed seed repeats the same trees on each run of one build. C++ leaves the order in
    // which constructor arguments are evaluated open, so another compiler may draw the values in
    // another order and build other trees.
    std::mt19937 random(20261229);
    const int32_t ints[] = {0, 1, -1, 7, -7, 100, INT_MAX, INT_MIN, kMaxExtent, -kMaxExtent, 1 << 30};
    const float floats[] = {-1.0f, 0.0f, 0.5f,  1.0f,  3.0f,         -0.0f,
                            kNaN,  kInf, -kInf, 1e30f, FLT_TRUE_MIN, FLT_MAX};
    auto anyInt = [&]() { return ints[random() % (sizeof(ints) / sizeof(ints[0]))]; };
    auto anyFloat = [&]() { return floats[random() % (sizeof(floats) / sizeof(floats[0]))]; };
    auto anyOptions = [&]()
    {
        CLayoutOptions options;
        options.SetHAlign(anyInt());
        // 0 to 2 are the alignments the table tests use; 3 brings in an unknown one. The
        // horizontal alignment takes even wilder values from the integer list.
        options.SetVAlign(int(random() % 4));
        if (random() % 2)
            options.SetHPosition(anyInt());
        if (random() % 2)
            options.SetVPosition(anyInt());
        options.SetWidthRatio(anyFloat());
        options.SetHeightRatio(anyFloat());
        options.SetFlex(anyFloat());
        return options;
    };
    for (int round = 0; round < 200; ++round)
    {
        std::vector<CLayoutCell*> cells;
        CGroupLayoutCell root(anyInt(), anyInt(), anyInt(), anyInt(), anyInt(), int(random() % 4));
        root.SetAutoWidth(random() % 2);
        root.SetAutoHeight(random() % 2);
        root.SetInternalAlign({int(random() % 4), int(random() % 4)});
        // A new cell is only put under the root or under a group or table made before it, so the
        // tree cannot contain a cycle. The first cell always lands in the root, the sole entry at
        // that point.
        std::vector<IGroupLayoutCell*> groups{&root};
        for (int i = 0; i < 12; ++i)
        {
            IGroupLayoutCell* parent = groups[random() % groups.size()];
            CLayoutCell* cell = nullptr;
            switch (random() % 3)
            {
            case 0:
                cell = new CProbeCell({anyInt(), anyInt()});
                break;
            case 1:
            {
                auto* group =
                    new CGroupLayoutCell(anyInt(), anyInt(), anyInt(), anyInt(), anyInt(), int(random() % 4));
                group->SetAutoWidth(random() % 2);
                groups.push_back(group);
                cell = group;
                break;
            }
            default:
            {
                auto* table = new CTableLayoutCell(anyInt(), anyInt(), anyInt(), anyInt());
                // A table accepts cells only while it has a current row. The first row holds a
                // probe, and the second stays current, so later turns of the loop can add cells to
                // this table like to a group.
                table->AddRow(anyFloat(), anyInt());
                table->AddCell(new CProbeCell({anyInt(), anyInt()}), anyOptions(), true);
                table->AddRow(anyFloat(), anyInt());
                groups.push_back(table);
                cell = table;
                break;
            }
            }
            if (!parent->AddCell(cell, anyOptions(), true))
                delete cell;
            else
                cells.push_back(cell);
            if (random() % 5 == 0)
                cell->SetDisplayed(false);
        }
        root.SetActive(true);
        root.LayoutAt(C2DPoint(anyInt(), anyInt()));
        ExpectBounded(root, "root");
        for (CLayoutCell* cell : cells)
            ExpectBounded(*cell, "cell");
        // Stop at the first bad round, so that its messages are not buried under those of the
        // rounds that follow.
        if (HasFailure())
            return;
    }
}

namespace
{

// Listens to a size event and runs an action each time (the storms below).
class CReaction : public virtual Orvel::Core::ICommand
{
public:
    // In the initializer the outer action is the member and the one inside std::move is the
    // parameter of the same name.
    explicit CReaction(std::function<void()> action) : action(std::move(action)) {}
    void Execute() override
    {
        // Count before acting: the action can change a size and so enter Execute again before it
        // returns.
        ++count;
        action();
    }
    std::function<void()> action;
    int count = 0;
};

} // namespace

TEST(RelayoutStorm, AChildWhoseSizeChangeFlipsItsOwnRatioEnds)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    row.SetAutoSize(false);
    row.SetFixedSize(C2DSize(100, 10));
    auto* a = new CProbeCell({10, 10});
    CLayoutOptions options;
    options.SetWidthRatio(0.5f);
    // AddCell returns the options object that the row keeps for this cell. Changing it lays the
    // row out again, while changing the local options would have no effect.
    ILayoutOptions* copy = row.AddCell(a, options, true);
    // 0.5 and 0.25 are exact in binary, so comparing with == is reliable here. Each flip moves the
    // child between 50 and 25 pixels, which is a new size event and so the next flip.
    CReaction flip([copy]() { copy->SetWidthRatio(copy->GetWidthRatio() == 0.5f ? 0.25f : 0.5f); });
    a->GetSizeEventProvider().AddListener(&flip);
    row.SetActive(true);
    copy->SetWidthRatio(0.25f);
    EXPECT_LT(flip.count, 1000);
    // Which of the two widths remains depends on where the relayouts are cut off, so both are
    // accepted.
    EXPECT_TRUE(a->GetSize().width == 25 || a->GetSize().width == 50);
    // The listener is a local object, so it is taken off the list before it goes out of scope; the
    // cell must not be left with a pointer to it.
    a->GetSizeEventProvider().RemoveListener(&flip);
}

TEST(RelayoutStorm, AGroupThatGrowsOnEverySizeChangeStops)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    root.SetAutoSize(false);
    root.SetFixedSize(C2DSize(10, 10));
    // Each size event asks for one pixel more, 10, 11, 12 and so on, so this layout has no stable
    // state. Only the pass limit of the cell can end it.
    CReaction grow(
        [&root]() { root.SetFixedSize(C2DSize(root.GetFixedSize().width + 1, root.GetFixedSize().height)); });
    root.GetSizeEventProvider().AddListener(&grow);
    root.SetActive(true);
    EXPECT_LE(grow.count, CLayoutCell::kMaxRelayoutPasses + 1);
    ExpectBounded(root, "root");
    // later changes still lay it out
    const int before = grow.count;
    root.SetFixedSize(C2DSize(5, 5));
    EXPECT_GT(grow.count, before);
    EXPECT_LE(grow.count - before, CLayoutCell::kMaxRelayoutPasses + 1);
    root.GetSizeEventProvider().RemoveListener(&grow);
}

TEST(RelayoutStorm, TwoChildrenThatResizeEachOtherEnd)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({10, 10});
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    CReaction aToB([a, b]() { b->SetNatural({a->GetSize().width + 1, 10}); });
    CReaction bToA([a, b]() { a->SetNatural({b->GetSize().width + 1, 10}); });
    a->GetSizeEventProvider().AddListener(&aToB);
    b->GetSizeEventProvider().AddListener(&bToA);
    row.SetActive(true);
    // Without a limit this would climb forever: a becomes 30, so b wants 31, so a wants 32, one
    // more at each event. The count below adds both listeners because they drive each other.
    a->SetNatural({30, 10});
    EXPECT_LT(aToB.count + bToA.count, 10000);
    ExpectBounded(row, "row");
    a->GetSizeEventProvider().RemoveListener(&aToB);
    b->GetSizeEventProvider().RemoveListener(&bToA);
}
