/*
 * Checks when a layout pass runs and how far it reaches through a tree of groups, tables and probe
 * cells. The probes count their Arrange calls, so a test can tell a pass that changed nothing
 * visible from no pass at all. Changes in an inactive tree are stored until activation; in an
 * active one they take effect at once, going up to the parent when a cell's size or visibility
 * changes. Arrange counts are compared with a baseline taken after activation, since activation
 * itself arranges the cells.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LayoutTestCells.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/TableLayoutCell.h"

using namespace Orvel::Layout;
using namespace LayoutTest;

TEST(Relayout, AnInactiveTreeIsOnlyMarkedDirtyAndActivationLaysItOutOnce)
{
    CGroupLayoutCell root(0, 0, 2, 2, 3, eLayoutHorizontal);
    auto* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, eLayoutVertical);
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({4, 6});
    inner->AddCell(a, CLayoutOptions(), true);
    ILayoutOptions* bOptions = root.AddCell(b, CLayoutOptions(), true);
    root.AddCell(inner, CLayoutOptions(), true);
    // Both changes are made before activation and must show in the first layout: centered, b would
    // sit at y = 2 + (10 - 6) / 2 = 4, but top alignment puts it at 2. The new margin of 1
    // replaces the 2 given to the constructor.
    bOptions->SetVAlign(0);
    root.SetHMargin(1);
    root.Relayout();
    EXPECT_EQ(0, a->arranges);
    EXPECT_EQ(0, b->arranges);
    EXPECT_TRUE(root.IsDirty());
    EXPECT_EQ(C2DSize(0, 0), root.GetSize());

    root.SetActive(true);
    EXPECT_TRUE(root.IsActive());
    EXPECT_TRUE(inner->IsActive());
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(root.IsDirty());
    // 1 + 4 + 3 + 10 + 1 = 19 wide, 10 + 4 = 14 high
    EXPECT_EQ(C2DSize(19, 14), root.GetSize());
    EXPECT_EQ((CRect{1, 2, 4, 6}), RectOf(*b));
    // a lies inside inner, yet its position is in root coordinates: 1 + 4 + 3 = 8.
    EXPECT_EQ((CRect{8, 2, 10, 10}), RectOf(*a));
}

TEST(Relayout, AnOptionChangeRelayoutsTheGroupAndTheSameValueDoesNothing)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    row.SetAutoSize(false);
    row.SetFixedSize(C2DSize(50, 20));
    auto* a = new CProbeCell({10, 10});
    ILayoutOptions* options = row.AddCell(a, CLayoutOptions(), true);
    row.SetActive(true);
    // Centered in the height: (20 - 10) / 2 = 5. With flex 0 the cell keeps its own width of 10
    // and does not spread over the 50.
    EXPECT_EQ((CRect{0, 5, 10, 10}), RectOf(*a));
    const int arranges = a->arranges;
    options->SetVAlign(2);
    EXPECT_EQ((CRect{0, 10, 10, 10}), RectOf(*a));
    EXPECT_EQ(arranges + 1, a->arranges);
    options->SetVAlign(2);
    // 0 is already the default flex, so this call changes nothing either.
    options->SetFlex(0.0f);
    EXPECT_EQ(arranges + 1, a->arranges);
    // With a flex above 0 the only cell takes the free 40 as well, 10 + 40 = 50 wide; its height
    // is not affected.
    options->SetFlex(1.0f);
    EXPECT_EQ((CRect{0, 10, 50, 10}), RectOf(*a));
}

TEST(Relayout, EveryGroupSetterRelayoutsOnlyOnAChange)
{
    struct CSetter
    {
        const char* name;
        std::function<void(CGroupLayoutCell&)> set;
    };
    // each sets a value that differs from the group's as built below
    const CSetter setters[] = {
        {"h_margin", [](CGroupLayoutCell& g) { g.SetHMargin(3); }},
        {"v_margin", [](CGroupLayoutCell& g) { g.SetVMargin(3); }},
        {"spacing", [](CGroupLayoutCell& g) { g.SetSpacing(3); }},
        {"layout_type", [](CGroupLayoutCell& g) { g.SetLayoutType(eLayoutVertical); }},
        {"internal_h_align", [](CGroupLayoutCell& g) { g.SetInternalHAlign(1); }},
        {"internal_v_align", [](CGroupLayoutCell& g) { g.SetInternalVAlign(2); }},
        {"internal_align",
         [](CGroupLayoutCell& g) {
             g.SetInternalAlign({0, 1});
         }},
        {"auto_width", [](CGroupLayoutCell& g) { g.SetAutoWidth(false); }},
        {"auto_height", [](CGroupLayoutCell& g) { g.SetAutoHeight(false); }},
        {"auto_size", [](CGroupLayoutCell& g) { g.SetAutoSize(false); }},
        {"fixed_size", [](CGroupLayoutCell& g) { g.SetFixedSize(C2DSize(5, 6)); }},
        {"displayed", [](CGroupLayoutCell& g) { g.SetDisplayed(false); }},
    };
    for (const CSetter& setter : setters)
    {
        // A new group for each setter keeps one change from hiding or causing another.
        CGroupLayoutCell group(0, 0, 1, 1, 1, eLayoutHorizontal);
        auto* a = new CProbeCell({10, 10});
        group.AddCell(a, CLayoutOptions(), true);
        group.SetActive(true);
        const int arranges = a->arranges;
        setter.set(group);
        EXPECT_EQ(arranges + 1, a->arranges) << setter.name;
        setter.set(group);
        EXPECT_EQ(arranges + 1, a->arranges) << setter.name << " (the same value again)";
    }
}

TEST(Relayout, HidingAChildRelayoutsTheParentEvenWithAnUnchangedSize)
{
    CGroupLayoutCell row(0, 0, 0, 0, 2, eLayoutHorizontal);
    row.SetAutoSize(false);
    // The fixed size keeps the row at 100 x 10 whatever its children do, so a changed size cannot
    // be what triggers the relayout.
    row.SetFixedSize(C2DSize(100, 10));
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({10, 10});
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    row.SetActive(true);
    EXPECT_EQ(12, b->GetPosition().x);
    a->SetDisplayed(false);
    // The spacing goes away along with the hidden cell: b moves from 10 + 2 = 12 to 0, not to 2.
    EXPECT_EQ(0, b->GetPosition().x);
    EXPECT_EQ(C2DPoint(0, 0), a->GetPosition());
    EXPECT_FALSE(a->IsDisplayedInParent());
    a->SetDisplayed(true);
    EXPECT_EQ(12, b->GetPosition().x);
    row.SetDisplayed(false);
    EXPECT_FALSE(a->IsDisplayedInParent()); // displayed itself, but not its group
    EXPECT_TRUE(a->IsDisplayed());
}

TEST(Relayout, TravelsUpwardOnlyWhileSizesChange)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* leaf = new CProbeCell({10, 10});
    auto* other = new CProbeCell({5, 5});
    inner->AddCell(leaf, CLayoutOptions(), true);
    root.AddCell(inner, CLayoutOptions(), true);
    root.AddCell(other, CLayoutOptions(), true);
    root.SetActive(true);
    EXPECT_EQ(10, other->GetPosition().x);
    // The baselines separate the two cases below: the leaf's count shows that a pass ran, and the
    // count of its neighbour one level up shows whether that pass reached the root.
    const int otherArranges = other->arranges;
    const int leafArranges = leaf->arranges;

    leaf->SetNatural({10, 10}); // the same size: the leaf re-arranges just itself
    EXPECT_EQ(leafArranges + 1, leaf->arranges);
    EXPECT_EQ(otherArranges, other->arranges);

    leaf->SetNatural({20, 10}); // a new size goes up to the root
    EXPECT_EQ(otherArranges + 1, other->arranges);
    EXPECT_EQ(20, other->GetPosition().x);
    // 20 + 5 wide, and as high as the higher child.
    EXPECT_EQ(C2DSize(25, 10), root.GetSize());
}

TEST(Relayout, SwitchingOffStopsRelayoutUntilSwitchedOnAgain)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({10, 10});
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    // Switching on first gives b a real position, 10, which must then stay frozen while the layout
    // is off.
    row.SetLayoutEnabled(true);
    row.SetLayoutEnabled(false);
    EXPECT_FALSE(a->IsActive());
    const int arranges = b->arranges;
    // Both changes are remembered though nothing moves. Switching on again applies them together:
    // 20 + 5 = 25.
    row.SetSpacing(5);
    a->SetNatural({20, 10});
    EXPECT_EQ(arranges, b->arranges);
    EXPECT_EQ(10, b->GetPosition().x);
    row.SetLayoutEnabled(true);
    EXPECT_EQ(25, b->GetPosition().x);
}

TEST(Relayout, ATableAddsRowsAndCellsWhileActive)
{
    CTableLayoutCell table(1, 1, 2, 2);
    table.SetActive(true);
    table.AddRow(-1.0f, -1);
    // A row without cells leaves the table at 0 x 0; the margins are not counted until there is
    // content.
    EXPECT_EQ(C2DSize(0, 0), table.GetSize());
    auto* a = new CProbeCell({10, 10});
    ILayoutOptions* options = table.AddCell(a, CLayoutOptions(), true);
    // One cell with a margin of 1 on both sides: 1 + 10 + 1.
    EXPECT_EQ(C2DSize(12, 12), table.GetSize());
    auto* b = new CProbeCell({4, 4});
    // Adding to an active table lays it out at once, although the new cell itself is not yet
    // active. The width becomes 1 + 10 + 2 + 4 + 1 = 18, and b is centered in the row at y = 1 +
    // (10 - 4) / 2 = 4.
    table.AddCell(b, CLayoutOptions(), true);
    EXPECT_EQ(C2DSize(18, 12), table.GetSize());
    EXPECT_EQ((CRect{13, 4, 4, 4}), RectOf(*b));
    options->SetVAlign(0); // a is as high as its row: no visible change
    EXPECT_EQ((CRect{1, 1, 10, 10}), RectOf(*a));
    EXPECT_FALSE(b->IsActive()); // cells added later are switched on with the table
    table.SetActive(true);
    b->SetDisplayed(false);
    // b takes no column width, but the table still counts two columns (and
    // their spacing): 2 + 2 + 10
    EXPECT_EQ(C2DSize(14, 12), table.GetSize());
}
