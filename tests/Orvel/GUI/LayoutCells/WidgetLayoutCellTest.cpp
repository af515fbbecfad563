/*
 * Checks how layout cells that wrap a light or a native widget take over its size, place it and
 * pass visibility on to it. A test builds a small tree of cells over fake widgets, runs it through
 * LayoutAt or SetActive and compares the fields of the fakes with positions worked out by hand.
 * Light cells give their children positions relative to their own widget; native cells keep an
 * inner client group that receives the children and accounts for the frame. In either case the
 * cell does not own the widget, so the fakes are locals that outlive their cells.
 */
#include "Orvel/GUI/WidgetLayoutCell.h"

#include <gtest/gtest.h>

#include "Support/VirtualSlots.h"

#include <cstddef>
#include <cstring>

#include "FakeWidgets.h"
#include "Orvel/GUI/WidgetLayoutCellPropertyWrappers.h"

// Every member of both rows compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::GUI::CWidgetLayoutCell, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;
// An explicit instantiation compiles the members that no test calls; ordinary use would skip them
// and hide an error there.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::GUI::CLightWidgetLayoutCell, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::Layout;
using namespace LayoutCellsTest;
using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::C2DSize;
using Orvel::Testing::SlotOf;

// The cell offers the widget's 40 x 20 as a fixed size, and the position that the row gives it
// goes on to the widget.
TEST(LightWidgetLayoutCell, TakesTheWidgetsSizeAndPlacesTheWidget)
{
    CFakeLightWidget widget({40, 20});
    CGroupLayoutCell row(0, 0, 3, 0, 0, eLayoutHorizontal);
    auto* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, eLayoutHorizontal);
    EXPECT_FALSE(cell->IsAutoWidth());
    EXPECT_FALSE(cell->IsAutoHeight());
    EXPECT_TRUE(cell->IsWidgetVisible());
    // The last argument hands the cell to the row, which deletes it. With false the caller keeps
    // it.
    row.AddCell(cell, CLayoutOptions(), true);
    row.LayoutAt(C2DPoint(2, 7));
    EXPECT_EQ(C2DSize(40, 20), cell->GetSize());
    // x is the row's origin 2 plus its horizontal margin 3; y is 7 with no margin.
    EXPECT_EQ(C2DPoint(5, 7), cell->GetPosition());
    EXPECT_EQ(C2DPoint(5, 7), widget.position);
    EXPECT_EQ(C2DSize(40, 20), widget.graphics.GetSize());
    EXPECT_TRUE(widget.visible);
}

// The cell takes its flag from the widget when it is built, so a layout must not show a widget
// that was hidden before.
TEST(LightWidgetLayoutCell, AHiddenWidgetStaysHiddenUntilShownThroughItsCell)
{
    CFakeLightWidget widget({8, 8});
    widget.visible = false;
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    EXPECT_FALSE(cell.IsWidgetVisible());
    cell.LayoutAt(C2DPoint(1, 1));
    EXPECT_FALSE(widget.visible);
    cell.SetWidgetVisible(true);
    EXPECT_TRUE(widget.visible);
}

TEST(LightWidgetLayoutCell, ChildrenAreLaidOutRelativeToTheWidget)
{
    CFakeLightWidget parent({60, 30});
    CFakeLightWidget child({10, 10});
    CLightWidgetLayoutCell cell(&parent, 4, 2, 0, eLayoutHorizontal);
    auto* childCell = new CLightWidgetLayoutCell(&child, 0, 0, 0, eLayoutHorizontal);
    CLayoutOptions options;
    // Aligned to the top. The default centres vertically, which would give y = 2 + (30 - 4 - 10) /
    // 2 = 10 instead of the margin 2.
    options.SetVAlign(0);
    cell.AddCell(childCell, options, true);
    cell.LayoutAt(C2DPoint(100, 200));
    EXPECT_EQ(C2DPoint(100, 200), parent.position);
    EXPECT_EQ(C2DPoint(4, 2), child.position); // in the parent widget's coordinates
    EXPECT_EQ(C2DPoint(100, 200), cell.GetPosition());
}

// The size seen at construction is provisional: the first layout reads it again, and from then on
// the cell writes its own size to the widget.
TEST(LightWidgetLayoutCell, TheWidgetsSizeIsReadOnceThenTheCellRules)
{
    CFakeLightWidget widget({40, 20});
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    widget.graphics.SetSize(C2DSize(30, 15)); // before the first layout: read then
    cell.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(C2DSize(30, 15), cell.GetSize());
    widget.graphics.SetSize(C2DSize(5, 5)); // afterwards: the layout gives the size back
    // Both ways of arranging again run here, and neither may pick up the 5 x 5.
    cell.Relayout();
    cell.Layout();
    EXPECT_EQ(C2DSize(30, 15), cell.GetSize());
    EXPECT_EQ(C2DSize(30, 15), widget.graphics.GetSize());

    CFakeLightWidget other({40, 20});
    CLightWidgetLayoutCell known(&other, 0, 0, 0, eLayoutHorizontal);
    // If an equal size were ignored here, the first layout would still read the widget and end at
    // 10 x 10.
    known.SetFixedSize(C2DSize(40, 20)); // the stored size: still marks it as known
    other.graphics.SetSize(C2DSize(10, 10));
    known.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(C2DSize(40, 20), known.GetSize());
    EXPECT_EQ(C2DSize(40, 20), other.graphics.GetSize());
}

// A size fixed after activation must reach both the cell and the graphics without another layout
// call, and the size read from the widget must not replace it.
TEST(LightWidgetLayoutCell, AFixedSizeGivenWhileActiveIsKept)
{
    CFakeLightWidget widget({40, 20});
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    cell.SetActive(true);
    // Makes the widget's own size differ from the fixed one, so the result can only come from
    // SetFixedSize.
    widget.graphics.SetSize(C2DSize(1, 1));
    CLightWidgetLayoutCell fresh(&widget, 0, 0, 0, eLayoutHorizontal);
    fresh.SetActive(true);
    fresh.SetFixedSize(C2DSize(25, 12));
    EXPECT_EQ(C2DSize(25, 12), fresh.GetSize());
    EXPECT_EQ(C2DSize(25, 12), widget.graphics.GetSize());
}

TEST(LightWidgetLayoutCell, HidingTheParentCellHidesTheWidgetsBelowIt)
{
    CFakeLightWidget a({10, 10});
    CFakeLightWidget b({10, 10});
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* group = new CGroupLayoutCell(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* aCell = new CLightWidgetLayoutCell(&a, 0, 0, 0, eLayoutHorizontal);
    auto* bCell = new CLightWidgetLayoutCell(&b, 0, 0, 0, eLayoutHorizontal);
    group->AddCell(aCell, CLayoutOptions(), true);
    group->AddCell(bCell, CLayoutOptions(), true);
    root.AddCell(group, CLayoutOptions(), true);
    root.SetActive(true);
    EXPECT_TRUE(a.visible);
    // b follows a directly: a is 10 wide and the spacing is 0.
    EXPECT_EQ(C2DPoint(10, 0), b.position);
    group->SetDisplayed(false);
    EXPECT_FALSE(a.visible);
    EXPECT_FALSE(b.visible);
    // The cells keep their own flags while the group is hidden. That is what brings the widgets
    // back when the group is displayed again.
    EXPECT_TRUE(aCell->IsWidgetVisible());
    EXPECT_TRUE(bCell->IsWidgetVisible());
    group->SetDisplayed(true);
    EXPECT_TRUE(a.visible);
    EXPECT_TRUE(b.visible);

    aCell->SetWidgetVisible(false); // at once
    EXPECT_FALSE(a.visible);
    group->SetDisplayed(false);
    bCell->SetWidgetVisible(true); // the cell is not displayed in its parent: stays hidden
    EXPECT_FALSE(b.visible);
}

// The wrapper carries a bool as a float: zero hides, other values such as 0.5 show, and reading
// gives back exactly 0 or 1.
TEST(LightWidgetLayoutCell, VisibleRowShowsTheWidgetsCell)
{
    CFakeLightWidget widget({10, 10});
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    CLightWidgetLayoutCellVisibleCaptureValueWrapper visible(&cell, &CLightWidgetLayoutCell::IsWidgetVisible,
                                                             &CLightWidgetLayoutCell::SetWidgetVisible,
                                                             nullptr, nullptr);
    visible.SetValue(0.0f);
    EXPECT_FALSE(widget.visible);
    EXPECT_EQ(0.0f, visible.GetValue());
    visible.SetValue(0.5f);
    EXPECT_TRUE(widget.visible);
    EXPECT_EQ(1.0f, visible.GetValue());
}

TEST(LightWidgetLayoutCell, DestroyingTheCellLeavesTheWidgetAlone)
{
    CFakeLightWidget widget({10, 10});
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, eLayoutHorizontal);
    // Not handed over, because the test deletes the cell itself while the root is still active.
    root.AddCell(cell, CLayoutOptions(), false);
    root.SetActive(true);
    // Taken after activation, since the first layout itself places the widget.
    const int calls = widget.Calls();
    const int graphicsCalls = widget.graphicsCalls;
    delete cell; // leaves the active root, which relayouts without it
    EXPECT_EQ(calls, widget.Calls());
    EXPECT_EQ(graphicsCalls, widget.graphicsCalls);
    // The root has arranged itself again without the cell and has no content left.
    EXPECT_EQ(C2DSize(0, 0), root.GetSize());
}

// Without a widget the size stays 0 x 0 in spite of the margins of 1, and the visible flag is
// still kept though there is nothing to show.
TEST(LightWidgetLayoutCell, ANullWidgetGivesAnEmptyCell)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* cell = new CLightWidgetLayoutCell(nullptr, 1, 1, 0, eLayoutHorizontal);
    root.AddCell(cell, CLayoutOptions(), true);
    root.SetActive(true);
    cell->SetWidgetVisible(true);
    EXPECT_TRUE(cell->IsWidgetVisible());
    EXPECT_EQ(C2DSize(0, 0), cell->GetSize());
}

// Children are added to the cell but land in its client group, whose position and theirs count
// from the widget's outer corner, frame included.
TEST(WidgetLayoutCell, ChildrenGoIntoTheClientAreaInOuterCoordinates)
{
    // a 56 x 46 widget whose 50 x 40 client area starts at (2, 3)
    CFakeWidget widget({56, 46}, C2DRectangle(2, 3, 50, 40));
    CFakeLightWidget child({10, 10});
    CWidgetLayoutCell cell(&widget, 1, 1, 0, eLayoutVertical);
    auto* childCell = new CLightWidgetLayoutCell(&child, 0, 0, 0, eLayoutHorizontal);
    CLayoutOptions options;
    // Aligned to the left. Centred in the 50 wide client area, the child would not start at the
    // margin.
    options.SetHAlign(0);
    ASSERT_NE(nullptr, cell.AddCell(childCell, options, true));
    EXPECT_EQ(&cell.GetClientGroup(), cell.GetCurrentCell()); // the outer group's own child
    cell.LayoutAt(C2DPoint(20, 30));
    EXPECT_EQ(C2DSize(56, 46), cell.GetSize());
    EXPECT_EQ(C2DPoint(20, 30), widget.position); // no parent widget
    EXPECT_EQ(C2DSize(56, 46), widget.size);
    EXPECT_EQ(C2DSize(50, 40), cell.GetClientGroup().GetSize());
    EXPECT_EQ(C2DPoint(2, 3), cell.GetClientGroup().GetPosition());
    // The client offset (2, 3) plus the margins (1, 1).
    EXPECT_EQ(C2DPoint(3, 4), child.position);
    EXPECT_EQ(C2DPoint(20, 30), cell.GetPosition());
}

TEST(WidgetLayoutCell, APositionInTheParentsOuterRectangleBecomesAClientPosition)
{
    CFakeWidget parent({100, 100}, C2DRectangle(3, 3, 94, 94));
    CFakeWidget widget({20, 20}, C2DRectangle(0, 0, 20, 20));
    widget.parent = &parent;
    CWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    cell.LayoutAt(C2DPoint(10, 10));
    // The cell works from the parent's outer corner and the widget from the client corner, so the
    // parent's offset is taken off: 10 - 3 = 7.
    EXPECT_EQ(C2DPoint(7, 7), widget.position);
}

TEST(WidgetLayoutCell, NestedNativeCellsPlaceTheChildWidgetInItsParentsClientArea)
{
    CFakeWidget parent({60, 60}, C2DRectangle(5, 4, 50, 50));
    CFakeWidget child({10, 10}, C2DRectangle(0, 0, 10, 10));
    // The cells do not set this link. Without it the child would be placed at (7, 6), as the
    // client offset would not be subtracted.
    child.parent = &parent;
    CWidgetLayoutCell parentCell(&parent, 2, 2, 0, eLayoutHorizontal);
    auto* childCell = new CWidgetLayoutCell(&child, 0, 0, 0, eLayoutHorizontal);
    CLayoutOptions options;
    options.SetVAlign(0);
    parentCell.AddCell(childCell, options, true);
    parentCell.LayoutAt(C2DPoint(0, 0));
    // the child cell sits at (5 + 2, 4 + 2) of the parent's outer rectangle,
    // that is (2, 2) of its client area
    EXPECT_EQ(C2DPoint(7, 6), childCell->GetPosition());
    EXPECT_EQ(C2DPoint(2, 2), child.position);
}

// With auto size the cell grows or shrinks to its content plus the frame and resizes the widget to
// match.
TEST(WidgetLayoutCell, AutoSizeAddsTheFrameOnceToTheContent)
{
    // frame: 2 left, 3 top, 56 - 2 - 50 = 4 right, 46 - 3 - 40 = 3 bottom
    CFakeWidget widget({56, 46}, C2DRectangle(2, 3, 50, 40));
    CFakeLightWidget child({10, 10});
    CWidgetLayoutCell cell(&widget, 1, 1, 0, eLayoutVertical);
    cell.AddCell(new CLightWidgetLayoutCell(&child, 0, 0, 0, eLayoutHorizontal), CLayoutOptions(), true);
    cell.SetAutoSize(true);
    cell.SetActive(true);
    // content (2 + 12, 3 + 12), and the right and bottom frame
    EXPECT_EQ(C2DSize(18, 18), cell.GetSize());
    // Each of these measures again with the client area already shrunk to 12 x 12. A frame counted
    // twice would make the cell grow with every pass.
    cell.Layout();
    cell.Relayout();
    cell.UpdateSize();
    EXPECT_EQ(C2DSize(18, 18), cell.GetSize());
    EXPECT_EQ(C2DSize(18, 18), widget.size);
}

// The outer group has one child of its own, the client group. RemoveCell looks there and finds
// nothing, while RemoveChildCell reaches the cells that AddCell put into the client group.
TEST(WidgetLayoutCell, RemoveCellLeavesChildrenAloneAndRemoveChildCellDeletesThem)
{
    CFakeWidget widget({50, 50}, C2DRectangle(0, 0, 50, 50));
    CWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    bool gone = false;
    // Reports its own destruction through the flag, since the pointer must not be read after the
    // cell is deleted.
    class CGoneCell : public CGroupLayoutCell
    {
    public:
        explicit CGoneCell(bool* gone) : gone(gone) {}
        ~CGoneCell() override { *gone = true; }
        bool* gone;
    };
    auto* child = new CGoneCell(&gone);
    cell.AddCell(child, CLayoutOptions(), true);
    cell.RemoveCell(child, true); // not a child of the outer group
    EXPECT_FALSE(gone);
    EXPECT_TRUE(child->HasParent());
    cell.RemoveChildCell(child);
    EXPECT_TRUE(gone);
}

// Removing all cells must empty the client group but keep the group itself; otherwise the cell
// could take no more children.
TEST(WidgetLayoutCell, DetachFromParentAndRemoveAllCellsGoToTheClientGroup)
{
    CFakeWidget widget({50, 50}, C2DRectangle(0, 0, 50, 50));
    CWidgetLayoutCell cell(&widget, 0, 0, 0, eLayoutHorizontal);
    CGroupLayoutCell a(0, 0, 0, 0, 0, eLayoutHorizontal);
    bool gone = false;
    class CGoneCell : public CGroupLayoutCell
    {
    public:
        explicit CGoneCell(bool* gone) : gone(gone) {}
        ~CGoneCell() override { *gone = true; }
        bool* gone;
    };
    // The cell lives on the stack, so it is added without ownership; the one below is handed over
    // and must be deleted by RemoveAllCells.
    cell.AddCell(&a, CLayoutOptions(), false);
    cell.AddCell(new CGoneCell(&gone), CLayoutOptions(), true);
    a.DetachFromParent();
    EXPECT_FALSE(a.HasParent());
    cell.RemoveAllCells();
    EXPECT_TRUE(gone);
    EXPECT_EQ(nullptr, cell.GetClientGroup().GetCurrentCell());
    EXPECT_EQ(&cell.GetClientGroup(), cell.GetCurrentCell());
}

TEST(WidgetLayoutCell, WidgetVisibilityFollowsTheFlagAndTheParentCells)
{
    CFakeWidget widget({10, 10}, C2DRectangle(0, 0, 10, 10));
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, eLayoutHorizontal);
    root.AddCell(cell, CLayoutOptions(), true);
    root.SetActive(true);
    EXPECT_TRUE(widget.visible);
    CWidgetLayoutCellVisibleCaptureValueWrapper visible(
        cell, &CWidgetLayoutCell::IsWidgetVisible, &CWidgetLayoutCell::SetWidgetVisible, nullptr, nullptr);
    visible.SetValue(0.0f);
    EXPECT_FALSE(widget.visible);
    visible.SetValue(1.0f);
    EXPECT_TRUE(widget.visible);
    root.SetDisplayed(false);
    EXPECT_FALSE(widget.visible);
    // The row shows the cell's own flag and not what is on screen, so it stays at 1 while the root
    // is hidden.
    EXPECT_EQ(1.0f, visible.GetValue());
}

// Deleting the cell takes the nested light cell with it, and neither may touch its widget on the
// way out.
TEST(WidgetLayoutCell, DestroyingTheCellLeavesTheWidgetAlone)
{
    CFakeWidget widget({10, 10}, C2DRectangle(1, 1, 8, 8));
    CFakeLightWidget light({4, 4});
    CGroupLayoutCell root(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, eLayoutHorizontal);
    cell->AddCell(new CLightWidgetLayoutCell(&light, 0, 0, 0, eLayoutHorizontal), CLayoutOptions(), true);
    root.AddCell(cell, CLayoutOptions(), false);
    root.SetActive(true);
    // Read after activation, so that the calls of the first layout are not counted against the
    // destructor.
    const int calls = widget.Calls();
    const int lightCalls = light.Calls();
    delete cell;
    EXPECT_EQ(calls, widget.Calls());
    EXPECT_EQ(lightCalls, light.Calls());
    EXPECT_EQ(C2DSize(0, 0), root.GetSize());
}

// The cells' own virtual operations follow one another in their order.
TEST(WidgetLayoutCellSlots, OwnOperationsInOrder)
{
    // Positions are compared with the first operation and not with fixed numbers, so the test
    // holds wherever the base classes leave off.
    const std::ptrdiff_t light = SlotOf(&CLightWidgetLayoutCell::SetWidgetVisible);
    ASSERT_GE(light, 0);
    EXPECT_EQ(light + 1, SlotOf(&CLightWidgetLayoutCell::IsWidgetVisible));
    const std::ptrdiff_t native = SlotOf(&CWidgetLayoutCell::RemoveChildCell);
    ASSERT_GE(native, 0);
    EXPECT_EQ(native + 1, SlotOf(&CWidgetLayoutCell::SetWidgetVisible));
    EXPECT_EQ(native + 2, SlotOf(&CWidgetLayoutCell::IsWidgetVisible));
}
