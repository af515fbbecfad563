/*
 * Checks how a group cell measures and places its children, and how it inserts, owns and lets go
 * of them. The parameterised test builds one group from each table row, lays it out and compares
 * sizes and rectangles; the later tests cover the tree itself. LayoutAt runs a layout directly at
 * a given origin, even on an inactive group, while SetActive(true) runs one and makes later
 * removals lay out again on their own. The third argument of AddCell says whether the group takes
 * ownership of the cell.
 */
#include "Orvel/Layout/GroupLayoutCell.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "LayoutTestCells.h"

using namespace Orvel::Layout;
using namespace LayoutTest;

namespace
{

// Input and expected result for one child. The defaults describe a child centred on both axes,
// without fixed position, ratio or flex, so each helper below sets just what its case is about.
struct CChildCase
{
    C2DSize natural;
    // 0 is left or top, 1 centre, 2 right or bottom. Centring uses the whole group extent, not the
    // part inside the margins, and truncates toward zero: (11 - 4) / 2 gives 3 and (5 - 10) / 2
    // gives -2. An unknown value such as 5 gives coordinate 0, without the group's origin.
    int hAlign = 1;
    int vAlign = 1;
    // Offset from the group's origin that replaces the computed place on that axis. With origin x
    // 7 and x = 50 the child lands at 57, and the next one in the row continues from there: 57 +
    // 10 + 4 = 71.
    std::optional<int> x;
    std::optional<int> y;
    // A ratio applies to the group's extent without its margins: (200 - 2 x 10) x 0.5 = 90. A
    // negative value means that the child keeps its natural size.
    float widthRatio = -1.0f;
    float heightRatio = -1.0f;
    // Weight for sharing spare or missing pixels along the layout direction; 0 keeps the natural
    // size. With 26 spare pixels, flexes 1 and 3 get 7 and 19, so rounding loses no pixel.
    float flex = 0.0f;
    bool displayed = true;
    // In absolute coordinates, with the group's origin included.
    CRect expected;
};

struct CGroupCase
{
    const char* name;
    // An int and not the enum, so a row can also pass a value that is no known layout, such as 7.
    int type;
    // Margins count on both sides, spacing just between displayed children: the first row is 5 +
    // 10 + 4 + 30 + 5 = 54 wide. A stack ignores spacing.
    int hMargin, vMargin, spacing;
    // Moves the whole content along the layout direction inside a larger group. Content of 54 in a
    // width of 100 starts its first child at (100 - 54) / 2 + 5 = 28 when centred, and at 100 - 54
    // + 5 = 51 when at the right.
    int internalHAlign, internalVAlign;
    std::optional<C2DSize> fixed; // auto sizing off with this size
    C2DPoint origin;
    std::vector<CChildCase> children;
    // Without children, an auto-sized row gets its side margins as width but no height: a margin
    // of 6 gives 12 x 0.
    C2DSize expectedSize;
};

CChildCase Child(C2DSize natural, CRect expected)
{
    CChildCase c;
    c.natural = natural;
    c.expected = expected;
    return c;
}

CChildCase Aligned(C2DSize natural, int hAlign, int vAlign, CRect expected)
{
    CChildCase c = Child(natural, expected);
    c.hAlign = hAlign;
    c.vAlign = vAlign;
    return c;
}

CChildCase At(C2DSize natural, std::optional<int> x, std::optional<int> y, CRect expected)
{
    CChildCase c = Child(natural, expected);
    c.x = x;
    c.y = y;
    return c;
}

CChildCase Ratio(C2DSize natural, float widthRatio, float heightRatio, CRect expected)
{
    CChildCase c = Child(natural, expected);
    c.widthRatio = widthRatio;
    c.heightRatio = heightRatio;
    return c;
}

CChildCase Flex(C2DSize natural, float flex, CRect expected)
{
    CChildCase c = Child(natural, expected);
    c.flex = flex;
    return c;
}

CChildCase Hidden(C2DSize natural, CRect expected)
{
    CChildCase c = Child(natural, expected);
    c.displayed = false;
    return c;
}

// Every expected rectangle below is worked out by hand from the layout rules.
const CGroupCase kGroupCases[] = {
    {"horizontal: margins, spacing, centered",
     eLayoutHorizontal,
     5,
     3,
     4,
     0,
     0,
     std::nullopt,
     C2DPoint(100, 200),
     {Child({10, 20}, {105, 203, 10, 20}), Child({30, 10}, {119, 208, 30, 10})},
     {54, 26}},
    {"horizontal: top and bottom, content centered in a fixed size",
     eLayoutHorizontal,
     5,
     3,
     4,
     1,
     0,
     C2DSize(100, 50),
     C2DPoint(0, 0),
     {Aligned({10, 20}, 1, 0, {28, 3, 10, 20}), Aligned({30, 10}, 1, 2, {42, 37, 30, 10})},
     {100, 50}},
    {"horizontal: content at the right, unknown alignment gives y 0",
     eLayoutHorizontal,
     5,
     3,
     4,
     2,
     0,
     C2DSize(100, 50),
     C2DPoint(10, 10),
     {Aligned({10, 20}, 1, 5, {61, 0, 10, 20}), Child({30, 10}, {75, 30, 30, 10})},
     {100, 50}},
    {"horizontal: centering ignores margins and truncates",
     eLayoutHorizontal,
     5,
     1,
     0,
     0,
     0,
     C2DSize(21, 11),
     C2DPoint(0, 0),
     {Child({4, 4}, {5, 3, 4, 4})},
     {21, 11}},
    {"horizontal: a negative half truncates toward zero",
     eLayoutHorizontal,
     0,
     0,
     0,
     0,
     0,
     C2DSize(10, 5),
     C2DPoint(0, 0),
     {Child({4, 10}, {0, -2, 4, 10})},
     {10, 5}},
    {"vertical: margins, spacing, left and right",
     eLayoutVertical,
     3,
     5,
     4,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {Aligned({20, 10}, 0, 1, {3, 5, 20, 10}), Aligned({10, 30}, 2, 1, {13, 19, 10, 30})},
     {26, 54}},
    {"vertical: content at the bottom of a fixed size",
     eLayoutVertical,
     3,
     5,
     4,
     0,
     2,
     C2DSize(40, 100),
     C2DPoint(0, 0),
     {Child({20, 10}, {10, 51, 20, 10}), Child({10, 30}, {15, 65, 10, 30})},
     {40, 100}},
    // (a child hidden before it was ever measured is 0 x 0)
    {"stack: each child by its alignment, a hidden one too, no spacing",
     eLayoutStack,
     2,
     3,
     7,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {Aligned({10, 20}, 0, 0, {2, 3, 10, 20}), Aligned({30, 10}, 2, 2, {2, 13, 30, 10}),
      Hidden({8, 8}, {17, 13, 0, 0})},
     {34, 26}},
    {"horizontal: absolute positions replace the running sum",
     eLayoutHorizontal,
     5,
     0,
     4,
     0,
     0,
     std::nullopt,
     C2DPoint(7, 1),
     {At({10, 10}, 50, std::nullopt, {57, 2, 10, 10}), At({20, 10}, std::nullopt, 3, {71, 4, 20, 10})},
     {89, 13}},
    {"vertical: absolute positions replace the running sum",
     eLayoutVertical,
     2,
     5,
     3,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {At({10, 10}, std::nullopt, 20, {2, 20, 10, 10}), At({6, 4}, 1, std::nullopt, {1, 33, 6, 4})},
     {14, 42}},
    {"horizontal: width and height ratios of the inner extent",
     eLayoutHorizontal,
     10,
     5,
     0,
     0,
     0,
     C2DSize(200, 50),
     C2DPoint(0, 0),
     {Ratio({30, 10}, 0.5f, 1.0f, {10, 5, 90, 40}), Child({20, 20}, {100, 15, 20, 20})},
     {200, 50}},
    {"horizontal: a child sized by ratio takes nothing from the content",
     eLayoutHorizontal,
     10,
     5,
     0,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {Ratio({30, 10}, 0.5f, -1.0f, {10, 5, 0, 10})},
     {20, 20}},
    {"horizontal: 10 spare pixels over three equal flexes",
     eLayoutHorizontal,
     0,
     0,
     0,
     0,
     0,
     C2DSize(100, 10),
     C2DPoint(0, 0),
     {Flex({30, 10}, 1.0f, {0, 0, 33, 10}), Flex({30, 10}, 1.0f, {33, 0, 34, 10}),
      Flex({30, 10}, 1.0f, {67, 0, 33, 10})},
     {100, 10}},
    {"horizontal: 10 missing pixels shrink three equal flexes",
     eLayoutHorizontal,
     0,
     0,
     0,
     0,
     0,
     C2DSize(80, 10),
     C2DPoint(0, 0),
     {Flex({30, 10}, 1.0f, {0, 0, 27, 10}), Flex({30, 10}, 1.0f, {27, 0, 26, 10}),
      Flex({30, 10}, 1.0f, {53, 0, 27, 10})},
     {80, 10}},
    {"horizontal: flexes 1 and 3 share the spare extent, a child without flex keeps its width",
     eLayoutHorizontal,
     5,
     0,
     2,
     0,
     0,
     C2DSize(100, 10),
     C2DPoint(0, 0),
     {Flex({20, 10}, 1.0f, {5, 0, 27, 10}), Child({20, 10}, {34, 0, 20, 10}),
      Flex({20, 10}, 3.0f, {56, 0, 39, 10})},
     {100, 10}},
    {"vertical: flex shares of the spare height",
     eLayoutVertical,
     0,
     0,
     0,
     0,
     0,
     C2DSize(10, 50),
     C2DPoint(0, 0),
     {Flex({10, 10}, 1.0f, {0, 0, 10, 25}), Flex({10, 10}, 1.0f, {0, 25, 10, 25})},
     {10, 50}},
    {"stack: flex does nothing",
     eLayoutStack,
     0,
     0,
     0,
     0,
     0,
     C2DSize(50, 50),
     C2DPoint(0, 0),
     {Flex({10, 10}, 1.0f, {20, 20, 10, 10})},
     {50, 50}},
    {"horizontal: a hidden child is arranged at (0, 0) and takes no space",
     eLayoutHorizontal,
     0,
     0,
     5,
     0,
     0,
     std::nullopt,
     C2DPoint(3, 4),
     {Child({10, 10}, {3, 4, 10, 10}), Hidden({7, 7}, {0, 0, 0, 0}), Child({10, 10}, {18, 4, 10, 10})},
     {25, 10}},
    {"horizontal: no child", eLayoutHorizontal, 6, 4, 3, 0, 0, std::nullopt, C2DPoint(0, 0), {}, {12, 0}},
    {"vertical: no child", eLayoutVertical, 6, 4, 3, 0, 0, std::nullopt, C2DPoint(0, 0), {}, {0, 8}},
    // (the child is measured like any other, but not moved)
    {"another layout type moves no child",
     7,
     6,
     4,
     0,
     0,
     0,
     std::nullopt,
     C2DPoint(5, 5),
     {Child({10, 10}, {0, 0, 10, 10})},
     {6, 4}},
    // ratio: trunc(100 x 0.5) = 50, already the child's size; the content is
    // then 50 + 10 = 60, so the flex child gets the 40 spare pixels
    {"horizontal: a child already at its ratio size counts in the spare extent",
     eLayoutHorizontal,
     0,
     0,
     0,
     0,
     0,
     C2DSize(100, 10),
     C2DPoint(0, 0),
     {Ratio({50, 10}, 0.5f, -1.0f, {0, 0, 50, 10}), Flex({10, 10}, 1.0f, {50, 0, 50, 10})},
     {100, 10}},
    // the content 50 + 10 = 60 centered in 100: x starts at (100 - 60) / 2
    {"horizontal: a child already at its ratio size counts in the internal alignment",
     eLayoutHorizontal,
     0,
     0,
     0,
     1,
     0,
     C2DSize(100, 10),
     C2DPoint(0, 0),
     {Ratio({50, 10}, 0.5f, -1.0f, {20, 0, 50, 10}), Child({10, 10}, {70, 0, 10, 10})},
     {100, 10}},
    // vertical: trunc((60 - 2 x 5) x 0.4) = 20, already the child's height;
    // content 5 + 20 + 10 + 5 = 40, the flex child takes the 20 spare pixels
    {"vertical: a child already at its ratio height counts in the spare extent",
     eLayoutVertical,
     0,
     5,
     0,
     0,
     0,
     C2DSize(10, 60),
     C2DPoint(0, 0),
     {Ratio({10, 20}, -1.0f, 0.4f, {0, 5, 10, 20}), Flex({10, 10}, 1.0f, {0, 25, 10, 30})},
     {10, 60}},
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// CGroupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CGroupCase& c, std::ostream* out)
{
    *out << c.name;
}

class GroupLayoutCase : public ::testing::TestWithParam<CGroupCase>
{
};

} // namespace

TEST_P(GroupLayoutCase, PlacesEveryChild)
{
    const CGroupCase& c = GetParam();
    CGroupLayoutCell group(0, 0, c.hMargin, c.vMargin, c.spacing, c.type);
    group.SetInternalAlign({c.internalHAlign, c.internalVAlign});
    if (c.fixed)
    {
        group.SetAutoSize(false);
        group.SetFixedSize(*c.fixed);
    }
    // Borrowed pointers: the group owns the probes. Index i matches c.children[i], because each
    // child adds exactly one probe.
    std::vector<CProbeCell*> probes;
    for (const CChildCase& child : c.children)
    {
        CLayoutOptions options;
        options.SetHAlign(child.hAlign);
        options.SetVAlign(child.vAlign);
        // Left unset unless the case gives a value, because 0 is a valid position and could not
        // stand for none.
        if (child.x)
            options.SetHPosition(*child.x);
        if (child.y)
            options.SetVPosition(*child.y);
        options.SetWidthRatio(child.widthRatio);
        options.SetHeightRatio(child.heightRatio);
        options.SetFlex(child.flex);
        auto* probe = new CProbeCell(child.natural);
        ASSERT_NE(nullptr, group.AddCell(probe, options, true));
        // Set before the first layout, so a hidden probe has not been measured and its size is
        // still 0 x 0.
        probe->SetDisplayed(child.displayed);
        probes.push_back(probe);
    }
    group.LayoutAt(c.origin);

    EXPECT_EQ(c.expectedSize, group.GetSize()) << c.name;
    EXPECT_EQ(c.origin, group.GetPosition()) << c.name;
    for (size_t i = 0; i < probes.size(); ++i)
    {
        const CRect& expected = c.children[i].expected;
        const CRect got = RectOf(*probes[i]);
        // Outside a stack a hidden child goes to (0, 0) whatever the origin, and its size is not
        // compared. A stack still aligns it, at (34 / 2, 26 / 2) = (17, 13).
        if (!c.children[i].displayed && c.type != eLayoutStack)
            EXPECT_EQ(C2DPoint(0, 0), probes[i]->GetPosition()) << c.name << ", child " << i;
        else
            EXPECT_EQ(expected, got) << c.name << ", child " << i;
    }
}

// Each table row becomes a test numbered by its index, so inserting a row shifts the numbers of
// the later ones.
INSTANTIATE_TEST_SUITE_P(Rules, GroupLayoutCase, ::testing::ValuesIn(kGroupCases));

TEST(GroupLayoutCell, StartsDirtyInactiveDisplayedAutoSized)
{
    CGroupLayoutCell group(30, 40, 1, 2, 3, eLayoutVertical);
    EXPECT_TRUE(group.IsDirty());
    EXPECT_FALSE(group.IsActive());
    EXPECT_TRUE(group.IsDisplayed());
    EXPECT_TRUE(group.IsAutoWidth());
    EXPECT_TRUE(group.IsAutoHeight());
    // The first two constructor arguments are the fixed size. It is stored but has no effect while
    // both axes size themselves, and GetSize stays 0 x 0 until the first layout.
    EXPECT_EQ(C2DSize(30, 40), group.GetFixedSize());
    EXPECT_EQ(C2DSize(0, 0), group.GetSize());
    EXPECT_EQ(eLayoutVertical, group.GetLayoutType());
    EXPECT_EQ(3, group.GetSpacing());
    EXPECT_EQ(1, group.GetHMargin());
    EXPECT_EQ(2, group.GetVMargin());
    EXPECT_FALSE(group.HasParent());
}

TEST(GroupLayoutCell, AnEmptyGroupWithoutAutoSizeIsASpacerOfItsFixedSize)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    CGroupLayoutCell* spacer = new CGroupLayoutCell(15, 7, 0, 0, 0, eLayoutVertical);
    // With auto sizing left on, the 15 x 7 would be ignored, the empty group would measure 0 x 0
    // and after would start at x 0.
    spacer->SetAutoSize(false);
    auto* after = new CProbeCell({10, 10});
    row.AddCell(spacer, CLayoutOptions(), true);
    row.AddCell(after, CLayoutOptions(), true);
    row.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(C2DSize(15, 7), spacer->GetSize());
    EXPECT_EQ((CRect{15, 0, 10, 10}), RectOf(*after));
}

TEST(GroupLayoutCell, AutoWidthAndHeightAreSeparate)
{
    CGroupLayoutCell group(50, 60, 2, 2, 0, eLayoutHorizontal);
    group.AddCell(new CProbeCell({10, 10}), CLayoutOptions(), true);
    group.SetAutoWidth(false);
    group.SetFixedSize(C2DSize(50, -1)); // -1: a dimension that is not fixed
    group.LayoutAt(C2DPoint(0, 0));
    // The width is the fixed 50, while the height is still measured: 10 + 2 x 2 = 14.
    EXPECT_EQ(C2DSize(50, 14), group.GetSize());
    group.SetAutoWidth(true);
    group.SetAutoHeight(false);
    group.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(C2DSize(14, 0), group.GetSize()); // the fixed -1 counts as 0
}

TEST(GroupLayoutCell, NestedGroupsMeasureBottomUp)
{
    // column (margins 2/3, spacing 1) of a row (margin 1, spacing 2) of two
    // 10 x 10 cells and a 5 x 20 cell
    CGroupLayoutCell column(0, 0, 2, 3, 1, eLayoutVertical);
    auto* row = new CGroupLayoutCell(0, 0, 1, 1, 2, eLayoutHorizontal);
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({10, 10});
    auto* c = new CProbeCell({5, 20});
    row->AddCell(a, CLayoutOptions(), true);
    row->AddCell(b, CLayoutOptions(), true);
    column.AddCell(row, CLayoutOptions(), true);
    column.AddCell(c, CLayoutOptions(), true);
    // Activating the top group lays out the whole tree at once from (0, 0); no LayoutAt is needed.
    column.SetActive(true);
    // row: 1 + 10 + 2 + 10 + 1 = 24 wide, 10 + 2 = 12 high
    EXPECT_EQ(C2DSize(24, 12), row->GetSize());
    // column: width max(24 + 4, 5 + 4) = 28, height 3 + 12 + 1 + 20 + 3 = 39
    EXPECT_EQ(C2DSize(28, 39), column.GetSize());
    // Positions are absolute at every level. The row is centred at (28 - 24) / 2 = 2; a adds the
    // row's margin, 2 + 1 = 3; b follows at 3 + 10 + 2 = 15; c sits at x (28 - 5) / 2 = 11 and y 3
    // + 12 + 1 = 16.
    EXPECT_EQ((CRect{2, 3, 24, 12}), RectOf(*row));
    EXPECT_EQ((CRect{3, 4, 10, 10}), RectOf(*a));
    EXPECT_EQ((CRect{15, 4, 10, 10}), RectOf(*b));
    EXPECT_EQ((CRect{11, 16, 5, 20}), RectOf(*c));
}

TEST(GroupLayoutCell, InsertionPointDecidesWhereCellsGo)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    // Widths 1, 2, 4 and 8 make each x tell which cells stand before it: 13 is 4 + 1 + 8, so c, a
    // and d precede b.
    auto* a = new CProbeCell({1, 1});
    auto* b = new CProbeCell({2, 1});
    auto* c = new CProbeCell({4, 1});
    auto* d = new CProbeCell({8, 1});
    // GetCurrentCell returns the cell after which the next one goes, so null stands for the front.
    // AddCell moves this point to the new cell, which keeps repeated adds in order.
    EXPECT_EQ(nullptr, row.GetCurrentCell());
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    EXPECT_EQ(b, row.GetCurrentCell());
    row.SetInsertionPoint(nullptr); // at the front
    EXPECT_EQ(nullptr, row.GetCurrentCell());
    row.AddCell(c, CLayoutOptions(), true);
    EXPECT_EQ(c, row.GetCurrentCell());
    row.SetInsertionPoint(a); // just after a: c a d b
    row.AddCell(d, CLayoutOptions(), true);
    row.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(0, c->GetPosition().x);
    EXPECT_EQ(4, a->GetPosition().x);
    EXPECT_EQ(5, d->GetPosition().x);
    EXPECT_EQ(13, b->GetPosition().x);
    CProbeCell stranger({1, 1});
    row.SetInsertionPoint(&stranger); // not a child: the end
    EXPECT_EQ(b, row.GetCurrentCell());
    // The stranger lives on the stack, so the true must not delete it: the flag counts for real
    // children alone.
    row.RemoveCell(&stranger, true); // not a child: only the insertion point resets
    EXPECT_EQ(b, row.GetCurrentCell());
}

// A refused call returns null and must leave the tree as it was. Accepting the group itself or an
// ancestor would close a loop in the tree, and a second parent would let two groups place the same
// cell.
TEST(GroupLayoutCell, AddCellRefusesNullParentedAndEnclosingCells)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, eLayoutHorizontal);
    ASSERT_NE(nullptr, root.AddCell(inner, CLayoutOptions(), true));
    EXPECT_EQ(nullptr, root.AddCell(nullptr, CLayoutOptions(), true));
    EXPECT_EQ(nullptr, root.AddCell(&root, CLayoutOptions(), false));   // itself
    EXPECT_EQ(nullptr, inner->AddCell(&root, CLayoutOptions(), false)); // its ancestor
    EXPECT_EQ(nullptr, inner->AddCell(inner, CLayoutOptions(), false));
    CGroupLayoutCell other(0, 0, 0, 0, 0, eLayoutHorizontal);
    EXPECT_EQ(nullptr, other.AddCell(inner, CLayoutOptions(), false)); // already has a parent
    root.SetActive(true);
    EXPECT_EQ(C2DSize(0, 0), root.GetSize());
}

TEST(GroupLayoutCell, AddCellCopiesTheOptionsAndReturnsTheCopy)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    CLayoutOptions options;
    options.SetHAlign(2);
    options.SetFlex(3.0f);
    // The returned pointer refers to the group's own copy, so setting options to 0 below must
    // leave the copy at eRight.
    ILayoutOptions* copy = row.AddCell(new CProbeCell({1, 1}), options, true);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(static_cast<ILayoutOptions*>(&options), copy);
    EXPECT_EQ(Orvel::Core::Align::eRight, copy->GetHAlign());
    EXPECT_EQ(3.0f, copy->GetFlex());
    options.SetHAlign(0);
    EXPECT_EQ(Orvel::Core::Align::eRight, copy->GetHAlign());
}

TEST(GroupLayoutCell, OwnedChildrenAreDeletedAndOthersLeftAlone)
{
    // Each probe sets its flag when it is destroyed. The flags are declared before notOwned, so
    // they are still alive when it goes at the end of the test.
    bool ownedGone = false, removedOwnedGone = false, keptGone = false, notOwnedGone = false;
    CProbeCell notOwned({1, 1}, &notOwnedGone);
    auto* kept = new CProbeCell({1, 1}, &keptGone);
    {
        CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
        row.AddCell(new CProbeCell({1, 1}, &ownedGone), CLayoutOptions(), true);
        auto* removedOwned = new CProbeCell({1, 1}, &removedOwnedGone);
        row.AddCell(removedOwned, CLayoutOptions(), true);
        row.AddCell(kept, CLayoutOptions(), true);
        row.AddCell(&notOwned, CLayoutOptions(), false);
        EXPECT_TRUE(notOwned.HasParent());
        row.RemoveCell(removedOwned, true);
        EXPECT_TRUE(removedOwnedGone);
        // Passing false hands the cell back to the caller although it was added as owned, which is
        // why the test deletes kept at the end.
        row.RemoveCell(kept, false); // owned, but not to be deleted
        EXPECT_FALSE(keptGone);
        EXPECT_FALSE(kept->HasParent());
    }
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(notOwnedGone);
    EXPECT_FALSE(notOwned.HasParent()); // no link to the destroyed group is left
    delete kept;
}

TEST(GroupLayoutCell, RemoveAllCellsEmptiesEveryLevel)
{
    bool leafGone = false;
    CProbeCell notOwned({3, 3});
    CGroupLayoutCell root(0, 0, 1, 1, 0, eLayoutHorizontal);
    auto* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, eLayoutHorizontal);
    CGroupLayoutCell innerNotOwned(0, 0, 0, 0, 0, eLayoutHorizontal);
    inner->AddCell(new CProbeCell({5, 5}, &leafGone), CLayoutOptions(), true);
    innerNotOwned.AddCell(new CProbeCell({5, 5}), CLayoutOptions(), true);
    root.AddCell(inner, CLayoutOptions(), true);
    // Not owned, so the group object itself must survive; RemoveAllCells still goes down into it
    // and empties it.
    root.AddCell(&innerNotOwned, CLayoutOptions(), false);
    root.AddCell(&notOwned, CLayoutOptions(), false);
    root.SetActive(true);
    // Three children between the margins: 1 + 5 + 5 + 3 + 1 = 15 wide and 1 + 5 + 1 = 7 high.
    EXPECT_EQ(C2DSize(15, 7), root.GetSize());
    root.RemoveAllCells();
    EXPECT_TRUE(leafGone);
    EXPECT_EQ(nullptr, root.GetCurrentCell());
    EXPECT_EQ(C2DSize(2, 0), root.GetSize());           // relaid out empty
    EXPECT_EQ(nullptr, innerNotOwned.GetCurrentCell()); // emptied as well
    EXPECT_FALSE(notOwned.HasParent());
}

TEST(GroupLayoutCell, DetachFromParentLeavesTheGroupWithoutDeleting)
{
    CGroupLayoutCell row(0, 0, 0, 0, 4, eLayoutHorizontal);
    bool gone = false;
    auto* a = new CProbeCell({10, 10}, &gone);
    auto* b = new CProbeCell({10, 10});
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    row.SetActive(true);
    EXPECT_EQ(24, row.GetSize().width);
    // The row is active, so it lays out again by itself: 10 + 4 + 10 = 24 shrinks to 10 and b
    // moves from 14 to 0.
    a->DetachFromParent();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(a->HasParent());
    EXPECT_EQ(10, row.GetSize().width);
    EXPECT_EQ(0, b->GetPosition().x);
    a->DetachFromParent(); // no parent: nothing
    // The row owned a until it was detached; from then on the test has to delete it.
    delete a;
}

TEST(GroupLayoutCell, AChildDestroyedWhileInTheGroupLeavesIt)
{
    CGroupLayoutCell row(0, 0, 0, 0, 4, eLayoutHorizontal);
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({10, 10});
    // Added as not owned, because the test deletes a itself. Its destructor must take it out of
    // the row, or the row would keep a pointer to a dead cell.
    row.AddCell(a, CLayoutOptions(), false);
    row.AddCell(b, CLayoutOptions(), true);
    row.SetActive(true);
    EXPECT_EQ(14, b->GetPosition().x);
    delete a;
    EXPECT_EQ(10, row.GetSize().width);
    EXPECT_EQ(0, b->GetPosition().x);
}
