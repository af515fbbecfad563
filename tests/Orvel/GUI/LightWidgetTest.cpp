/*
 * Checks the tree of light widgets, its input manager and its routers by driving a small hosted
 * tree and comparing what comes out. Mouse and key events are handed straight to the routers,
 * which pick a widget, call its handlers and update focus, capture and hover in the manager. The
 * test widgets append their handler calls to a shared log, and the fake host records the
 * rectangles and focus requests that reach it, so most tests clear these records and then compare
 * them whole and in order. The later groups remove or delete widgets, roots and even the host,
 * partly from inside a running handler. Lifetimes matter throughout: a root has to go, or be moved
 * back, while the manager it was given still exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/LightInputRouting.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Testing;
using Core::C2DPoint;
using Core::C2DRectangle;

namespace
{

// A hosted tree: the root (100 x 100, never hit itself) at the host's
// origin, A at (10, 10) and B at (50, 10), both 30 x 20, and the input
// objects of an adapter.
class LightTree : public ::testing::Test
{
protected:
    // The initialisers follow the declaration order of the members, which the code depends on: the
    // widgets need the log, the manager needs the host, and the router needs both the root and the
    // manager. The root is built with false as its last argument, so a point between A and B finds
    // no widget at all.
    LightTree()
        : root(new CTestWidget("R", log, 100, 100, false)), a(new CTestWidget("A", log, 30, 20)),
          b(new CTestWidget("B", log, 30, 20)), manager(&host), mouse(root.get(), manager), keys(manager)
    {
        // A focus change at the host comes back through this callback to the keyboard router,
        // closing the loop: widget, manager, host, router, manager. The captured pointer is the
        // fixture itself, so the callback is valid only as long as the fixture.
        host.onFocus = [this](bool gained)
        {
            Private::CDummyEvent e;
            if (gained)
                keys.OnFocusGained(e);
            else
                keys.OnFocusLost(e);
        };
        root->SetHost(&host, &manager);
        a->SetPosition(C2DPoint(10, 10));
        b->SetPosition(C2DPoint(50, 10));
        root->AddChild(a, true);
        root->AddChild(b, true);
        // Adding a child repaints its area, so A and B have already left rectangles here. They are
        // dropped so that a test can compare the list with exactly what it caused itself.
        host.invalidated.clear();
    }
    // Members are destroyed in reverse order of declaration, which would take the manager away
    // before the root that was given a pointer to it. Resetting the root first lets the widgets
    // leave the tree while the manager and host still exist.
    ~LightTree() override { root.reset(); }

    // Declared first so that it is destroyed last: the widgets hold on to this log and write to it
    // from their handlers.
    CLog log;
    CFakeHost host;
    std::unique_ptr<CTestWidget> root;
    // A and B are plain pointers because the root owns them through the true passed to AddChild. A
    // test that removes one of them takes over the duty to delete it, and one that deletes it
    // directly must not use the pointer again.
    CTestWidget* a;
    CTestWidget* b;
    CLightInputManager manager;
    CLightMouseRouter mouse;
    CLightKeyboardRouter keys;
};

// Gives the widget's state as a number for short comparisons: 0 is disabled, 1 is neither focused
// nor pointed at, 2 has the focus and 3 has the pointer over it.
int StateOf(ILightWidget& w)
{
    return int(w.GetState().GetValue());
}

// Counts its destructions.
class CCountedWidget : public CTestWidget
{
public:
    CCountedWidget(const std::string& name, CLog& log, int* destroyed)
        : CTestWidget(name, log, 10, 10), destroyed(destroyed)
    {
    }
    // The counter belongs to the test and is written in the destructor, so it must outlive the
    // widget.
    ~CCountedWidget() override { ++*destroyed; }
    int* destroyed;
};

// Lists the direct children in drawing order, the topmost last, so a test can check membership and
// stacking in one comparison. The iterator returned by CreateChildIterator belongs to the caller,
// hence the unique_ptr.
std::vector<ILightWidget*> ChildrenOf(ILightWidget& w)
{
    std::vector<ILightWidget*> result;
    std::unique_ptr<Containers::TI2WaysIterator<ILightWidget>> it(w.CreateChildIterator());
    for (it->MoveFirst(); !it->IsEnd(); it->MoveNext())
        result.push_back(it->GetCurrent());
    return result;
}

} // namespace

// ---- the tree -----------------------------------------------------------------

TEST_F(LightTree, AddingAChildTwiceKeepsOneEntryAndOnlyReplacesItsOwnedFlag)
{
    // The first AddChild repaints the area of C once. The second finds C already there, so the
    // count of rectangles stays at one and the child list does not grow.
    CTestWidget* c = new CTestWidget("C", log, 10, 10);
    root->AddChild(c, false);
    EXPECT_EQ(1u, host.invalidated.size());
    root->AddChild(c, true);
    EXPECT_EQ(1u, host.invalidated.size());
    EXPECT_EQ((std::vector<ILightWidget*>{a, b, c}), ChildrenOf(*root));
    // The true returned here comes from the second AddChild, which replaced the false of the
    // first. C is no longer owned by anyone after this, so the test deletes it.
    EXPECT_TRUE(root->RemoveChild(c));
    EXPECT_EQ(nullptr, c->GetParent());
    delete c;
}

// RemoveChild hands the ownership back as its result: true means the caller now has to delete the
// widget. The counter proves that neither removal destroyed it.
TEST_F(LightTree, RemoveChildReturnsTheOwnedFlagAndNeverDeletes)
{
    int destroyed = 0;
    CCountedWidget* c = new CCountedWidget("C", log, &destroyed);
    root->AddChild(c, false);
    EXPECT_FALSE(root->RemoveChild(c));
    root->AddChild(c, true);
    EXPECT_TRUE(root->RemoveChild(c));
    EXPECT_EQ(0, destroyed);
    // C is no longer a child, and the answer is false, the same as for a child that was not owned.
    // The result alone therefore cannot tell the two cases apart.
    EXPECT_FALSE(root->RemoveChild(c));
    delete c;
    EXPECT_EQ(1, destroyed);
}

TEST_F(LightTree, BringToFrontMakesTheChildLastAndKeepsItsOwnedFlag)
{
    a->BringToFront();
    EXPECT_EQ((std::vector<ILightWidget*>{b, a}), ChildrenOf(*root));
    // True shows that the owned flag survived the change of order. A is then put back as owned, so
    // that the root deletes it at the end.
    EXPECT_TRUE(root->RemoveChild(a));
    root->AddChild(a, true);
    root->BringToFront(); // a root has no parent: nothing happens
    EXPECT_EQ(nullptr, root->GetParent());
}

TEST_F(LightTree, BringToFrontKeepsTheFocusAndThePointer)
{
    // The point (15, 15) lies inside A, whose top left corner is (10, 10), so A becomes the hover
    // widget before it is moved in the order.
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    a->SetFocus(true);
    log.clear();
    // A removal followed by an addition would give the same order of children, but leaving the
    // tree releases focus and hover. The unchanged manager and the empty log show that the
    // reordering does not go that way.
    a->BringToFront();
    EXPECT_EQ(a, manager.GetFocus());
    EXPECT_EQ(a, manager.GetHover());
    EXPECT_TRUE(log.empty());
}

TEST_F(LightTree, ATreeCannotBeMadeACycle)
{
    CTestWidget* c = new CTestWidget("C", log, 10, 10);
    // With C below A, the next calls try to put A under itself, the root under its own grandchild,
    // A under its own child, and a null child under the root. Each is ignored, so the old parents
    // stay. Accepting one of the cycles would make any walk up to the root endless.
    a->AddChild(c, true);
    a->AddChild(a, false);
    c->AddChild(root.get(), false);
    a->SetParent(c, false);
    root->AddChild(nullptr, true);
    EXPECT_EQ(nullptr, root->GetParent());
    EXPECT_EQ(root.get(), a->GetParent());
    EXPECT_EQ(a, c->GetParent());
    EXPECT_EQ(0u, c->GetChildCount());
    // C has no host of its own; it reaches the fixture's host by way of A and the root, which
    // shows that the chain of parents is still whole.
    EXPECT_EQ(&host, c->GetHost());
}

TEST_F(LightTree, RemoveAllChildrenDeletesTheOwnedOnesAndDetachesTheOthers)
{
    int destroyed = 0;
    CCountedWidget* owned = new CCountedWidget("O", log, &destroyed);
    CCountedWidget* kept = new CCountedWidget("K", log, &destroyed);
    a->AddChild(owned, true);
    a->AddChild(kept, false);
    // The flag given at AddChild decides the fate of each child: the owned one is destroyed, which
    // takes the counter to 1, while the other survives without parent and host and is deleted by
    // the test.
    a->RemoveAllChildren();
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(0u, a->GetChildCount());
    EXPECT_EQ(nullptr, kept->GetParent());
    EXPECT_EQ(nullptr, kept->GetHost());
    delete kept;
}

TEST_F(LightTree, HostAndInputManagerAreTheRootsAndOnlyARootKeepsThem)
{
    EXPECT_EQ(&host, a->GetHost());
    EXPECT_EQ(&manager, a->GetInputManager());
    CFakeHost other;
    CLightInputManager otherManager(&other);
    // Giving a child a host of its own turns it into a root: it leaves its parent, and the child
    // count drops from 2 to 1. Nobody owns A in between.
    a->SetHost(&other, &otherManager);
    EXPECT_EQ(nullptr, a->GetParent());
    EXPECT_EQ(&other, a->GetHost());
    EXPECT_EQ(1u, root->GetChildCount());
    // A must be back under the root before the local host and manager go out of scope, since it
    // points to them until then. As a child it again answers with the root's host and manager.
    a->SetParent(root.get(), true);
    EXPECT_EQ(&host, a->GetHost());
    EXPECT_EQ(&manager, a->GetInputManager());
}

// ---- position, opacity, size ----------------------------------------------------

TEST_F(LightTree, UnchangedPositionsRepaintNothingAndAMoveRepaintsBothAreas)
{
    // Setting the position it already has and moving by zero both count as no change, so no
    // repaint is asked for.
    a->SetPosition(C2DPoint(10, 10));
    a->MoveBy(C2DPoint(0, 0));
    EXPECT_TRUE(host.invalidated.empty());
    // From (10, 10) the move by (5, -2) gives (15, 8). The area left behind is reported first and
    // the new one second, as two separate rectangles, although they overlap.
    a->MoveBy(C2DPoint(5, -2));
    EXPECT_EQ(C2DPoint(15, 8), a->GetPosition());
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 30, 20), C2DRectangle(15, 8, 30, 20)}),
              host.invalidated);
}

TEST_F(LightTree, OpacityIsStoredUnclampedAndBelowOneMakesTheWidgetTranslucent)
{
    EXPECT_FALSE(a->IsTranslucent());
    // The value 2 comes back as stored, yet the widget still counts as opaque: only a value below
    // one makes it translucent.
    a->SetOpacity(2.0f);
    EXPECT_EQ(2.0f, a->GetOpacity());
    EXPECT_FALSE(a->IsTranslucent());
    a->SetOpacity(0.5f);
    EXPECT_TRUE(a->IsTranslucent());
    // The last argument gives this widget transparent content, which makes it translucent without
    // any opacity being set.
    CTestWidget glass("G", log, 10, 10, true, true);
    EXPECT_TRUE(glass.IsTranslucent());
}

TEST_F(LightTree, PositionInRootSumsTheAncestorsAndTheRootsOwnPosition)
{
    CTestWidget* c = new CTestWidget("C", log, 10, 10);
    c->SetPosition(C2DPoint(5, 6));
    a->AddChild(c, true);
    // The sum is (5, 6) for C plus (10, 10) for A plus (0, 0) for the root, which makes (15, 16).
    EXPECT_EQ(C2DPoint(15, 16), c->GetPositionInRoot());
    // Without a screen the point stays in the host's client coordinates.
    EXPECT_EQ(C2DPoint(16, 18), c->ToScreen(C2DPoint(1, 2)));
    // A widget that was never given a host reports the origin as its screen position instead of
    // failing.
    CTestWidget lone("L", log, 10, 10);
    EXPECT_EQ(C2DPoint(0, 0), lone.GetScreenPosition());
    // The sums saturate instead of overflowing. In x, INT32_MAX plus the 10 of A stays at
    // INT32_MAX; in y, INT32_MIN plus 10 still fits and is exact.
    c->SetPosition(C2DPoint(INT32_MAX, INT32_MIN));
    EXPECT_EQ(C2DPoint(INT32_MAX, INT32_MIN + 10), c->GetPositionInRoot());
}

TEST_F(LightTree, TheContentGraphicsDrivesSizeAndRepaints)
{
    // A repaint asked for on the content graphics travels through the widget to the host and
    // arrives in host coordinates, so its area starts at A's (10, 10).
    dynamic_cast<Graphics::C2DGraphicsBase&>(a->GetGraphics()).Invalidate();
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 30, 20)}), host.invalidated);
    host.invalidated.clear();
    // Growing from 30 x 20 to 40 x 25 reports one rectangle of the new size, which also covers the
    // old area because the position has not changed. The recursive graphics follows the new size
    // at once.
    a->SetSize(Graphics::C2DSize(40, 25));
    EXPECT_EQ(Graphics::C2DSize(40, 25), a->GetSize());
    EXPECT_EQ(Graphics::C2DSize(40, 25), a->GetRecursiveGraphics().GetSize());
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 40, 25)}), host.invalidated);
}

TEST_F(LightTree, TheRecursiveHitTestAsksTheChildrenHiddenOnesIncluded)
{
    Graphics::I2DGraphics& all = root->GetRecursiveGraphics();
    // The root takes no hits itself, so the hit at (11, 11) can come only from A, while (45, 11)
    // falls between A, which ends at 40, and B, which starts at 50.
    EXPECT_TRUE(all.HitTest(C2DPoint(11, 11)));
    EXPECT_FALSE(all.HitTest(C2DPoint(45, 11)));
    // This hit test looks at geometry and ignores visibility. FindLightWidgetAt, which routes the
    // mouse, does skip hidden widgets, so the two cannot stand in for each other.
    a->SetVisible(false);
    EXPECT_TRUE(all.HitTest(C2DPoint(11, 11)));
}

// ---- invalidation -------------------------------------------------------------

struct InvalidationCase
{
    // Shown in failure messages only. The generated test names use the index instead, because
    // GoogleTest accepts no spaces or apostrophes in a parameter name.
    const char* name;
    C2DRectangle siblingRect; // B's rectangle (B lies above A)
    bool siblingTransparent;
    bool siblingVisible;
    C2DRectangle aRect;                 // A's position and size
    C2DRectangle request;               // in A's coordinates
    std::vector<C2DRectangle> expected; // what reaches the host
};

// GoogleTest finds this overload by the type of its argument and uses it to print the parameter.
// Without it a failing case would be shown as raw bytes. It has to stay in the same namespace as
// the struct.
void PrintTo(const InvalidationCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no members: the widgets are sized from the case, so the test builds its own tree.
class Invalidation : public ::testing::TestWithParam<InvalidationCase>
{
};

TEST_P(Invalidation, ReachesTheHostClippedToTheParentAndCutByOpaqueSiblingsAbove)
{
    const InvalidationCase& c = GetParam();
    CLog log;
    CFakeHost host;
    CLightInputManager manager(&host);
    // The root is declared after the log, host and manager, so it is destroyed before them
    // together with A and B, which it owns.
    CTestWidget root("R", log, 100, 100);
    root.SetHost(&host, &manager);
    CTestWidget* a = new CTestWidget("A", log, c.aRect.width, c.aRect.height);
    a->SetPosition(C2DPoint(c.aRect.x, c.aRect.y));
    CTestWidget* b =
        new CTestWidget("B", log, c.siblingRect.width, c.siblingRect.height, true, c.siblingTransparent);
    b->SetPosition(C2DPoint(c.siblingRect.x, c.siblingRect.y));
    b->SetVisible(c.siblingVisible);
    // The order of these two calls matters: a child added later lies above the earlier ones, and
    // only then can B cut away parts of A's request.
    root.AddChild(a, true);
    root.AddChild(b, true);
    host.invalidated.clear();
    std::vector<C2DRectangle> own;
    struct Recorder
    {
        std::vector<C2DRectangle>* into;
        void Record(const C2DRectangle& r) { into->push_back(r); }
    } recorder{&own};
    Core::TArgCommand<Recorder, const C2DRectangle&> listener(&recorder, &Recorder::Record);
    a->GetRedrawAreaEventProvider().AddListener(&listener);
    // The request climbs from A's coordinates to the root's and is clipped there. For the case at
    // the right and bottom, A is at (90, 95) with 30 x 20, and of this only 10 x 5 lies inside the
    // 100 x 100 root, which gives (90, 95, 10, 5).
    a->InvalidateRect(c.request);
    EXPECT_EQ(c.expected, host.invalidated) << c.name;
    // The widget's own redraw events see the request unchanged whenever it is
    // not empty.
    if (!c.request.IsEmpty())
        EXPECT_EQ(std::vector<C2DRectangle>{c.request}, own) << c.name;
    else
        EXPECT_TRUE(own.empty()) << c.name;
    // The listener lives on the stack and goes out of scope before the root does, so it is taken
    // out of A's provider while both still exist.
    a->GetRedrawAreaEventProvider().RemoveListener(&listener);
}

// An opaque sibling cuts only when one rectangle remains: the band down to y = 15 turns A's rows
// 10 to 30 into (10, 15, 30, 15), while the 5 x 5 sibling inside A would leave a ring, so the
// request stays whole. In the huge request the right edge is INT32_MIN + INT32_MAX = -1 in A,
// which is 9 in the root after adding 10, hence (0, 0, 9, 9). Computing such edges must not
// overflow.
INSTANTIATE_TEST_SUITE_P(Cases, Invalidation,
                         ::testing::Values(InvalidationCase{"inside",
                                                            C2DRectangle(80, 80, 5, 5),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(10, 10, 30, 20)}},
                                           InvalidationCase{"part",
                                                            C2DRectangle(80, 80, 5, 5),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(5, 6, 7, 8),
                                                            {C2DRectangle(15, 16, 7, 8)}},
                                           InvalidationCase{"clipped at the parent's right and bottom",
                                                            C2DRectangle(0, 0, 1, 1),
                                                            false,
                                                            false,
                                                            C2DRectangle(90, 95, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(90, 95, 10, 5)}},
                                           InvalidationCase{"clipped at the parent's left and top",
                                                            C2DRectangle(0, 0, 1, 1),
                                                            false,
                                                            false,
                                                            C2DRectangle(-10, -5, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(0, 0, 20, 15)}},
                                           InvalidationCase{"outside the parent stops",
                                                            C2DRectangle(0, 0, 1, 1),
                                                            false,
                                                            false,
                                                            C2DRectangle(200, 200, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {}},
                                           InvalidationCase{"opaque band above cuts the top",
                                                            C2DRectangle(0, 0, 100, 15),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(10, 15, 30, 15)}},
                                           InvalidationCase{"opaque band above cuts the right",
                                                            C2DRectangle(30, 0, 50, 100),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(10, 10, 20, 20)}},
                                           InvalidationCase{"partial cover leaves it whole",
                                                            C2DRectangle(20, 20, 5, 5),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(10, 10, 30, 20)}},
                                           InvalidationCase{"translucent sibling never cuts",
                                                            C2DRectangle(0, 0, 100, 15),
                                                            true,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(10, 10, 30, 20)}},
                                           InvalidationCase{"hidden sibling never cuts",
                                                            C2DRectangle(0, 0, 100, 15),
                                                            false,
                                                            false,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {C2DRectangle(10, 10, 30, 20)}},
                                           InvalidationCase{"covered completely",
                                                            C2DRectangle(0, 0, 100, 100),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, 20),
                                                            {}},
                                           InvalidationCase{"zero width",
                                                            C2DRectangle(80, 80, 5, 5),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 0, 20),
                                                            {}},
                                           InvalidationCase{"negative height",
                                                            C2DRectangle(80, 80, 5, 5),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(0, 0, 30, -4),
                                                            {}},
                                           InvalidationCase{
                                               "huge request",
                                               C2DRectangle(80, 80, 5, 5),
                                               false,
                                               true,
                                               C2DRectangle(10, 10, 30, 20),
                                               C2DRectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
                                               {C2DRectangle(0, 0, 9, 9)}},
                                           InvalidationCase{"huge size from far left",
                                                            C2DRectangle(80, 80, 5, 5),
                                                            false,
                                                            true,
                                                            C2DRectangle(10, 10, 30, 20),
                                                            C2DRectangle(-1000, -1000, INT32_MAX, INT32_MAX),
                                                            {C2DRectangle(0, 0, 100, 100)}}),
                         [](const ::testing::TestParamInfo<InvalidationCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST_F(LightTree, SiblingsBelowNeverCutTheInvalidation)
{
    // B covers A's top band but lies below A once A is brought to the front.
    b->SetPosition(C2DPoint(0, 0));
    // At 100 x 15 from the origin, B would remove rows 10 to 15 of A if it were above. The full 30
    // x 20 arriving at the host shows that only later siblings are asked.
    b->SetSize(Graphics::C2DSize(100, 15));
    a->BringToFront();
    host.invalidated.clear();
    a->Invalidate();
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 30, 20)}), host.invalidated);
}

TEST_F(LightTree, NothingIsInvalidatedWhileTheHostOrAParentIsHidden)
{
    CTestWidget* c = new CTestWidget("C", log, 10, 10);
    a->AddChild(c, true);
    // Hiding has to repaint the area while A still counts as visible, because a hidden widget's
    // requests are dropped. C sits at (0, 0) in A, so its arrival was reported at (10, 10).
    a->SetVisible(false);
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 10, 10), C2DRectangle(10, 10, 30, 20)}),
              host.invalidated)
        << "the child's arrival, then the area before hiding";
    host.invalidated.clear();
    EXPECT_TRUE(c->IsShown()) << "intermediate parents' flags are not consulted";
    // C itself counts as shown, so its request does start, but it ends at the hidden A on the way
    // up and never reaches the host.
    c->Invalidate();
    EXPECT_TRUE(host.invalidated.empty());
    a->SetVisible(true);
    host.invalidated.clear();
    // The second way to block a request: the whole tree is visible again, but the host is not
    // shown, so neither A nor its child gets one through.
    host.shown = false;
    a->Invalidate();
    c->Invalidate();
    EXPECT_TRUE(host.invalidated.empty());
}

// ---- state and focus ------------------------------------------------------------

TEST_F(LightTree, StateFollowsEnableFocusAndPointerWithTheirPrecedence)
{
    EXPECT_EQ(1, StateOf(*a));
    a->SetFocus(true);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(2, StateOf(*a));
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    EXPECT_TRUE(a->IsMouseOver());
    EXPECT_EQ(3, StateOf(*a)) << "mouse over wins over focus";
    a->SetEnabled(false);
    EXPECT_EQ(0, StateOf(*a)) << "disabled wins over everything";
    // Enabling A brings back 3 at once, so focus and pointer were kept while it was disabled and
    // only masked by the 0.
    a->SetEnabled(true);
    EXPECT_EQ(3, StateOf(*a));
    mouse.OnMouseLeave(Private::CDummyEvent());
    EXPECT_EQ(2, StateOf(*a));
    // Only one widget can have the focus, so giving it to B takes A back to 1 without a call on A.
    b->SetFocus(true);
    EXPECT_EQ(1, StateOf(*a));
    EXPECT_EQ(2, StateOf(*b));
}

TEST_F(LightTree, FocusMovesBetweenWidgetsAndFollowsTheHostsFocus)
{
    a->SetFocus(true);
    EXPECT_EQ((std::vector<bool>{true}), host.focusCalls);
    EXPECT_EQ((CLog{"A:FocusGained"}), log);
    // The old widget hears of its loss before the new one hears of its gain, and the host is not
    // asked a second time.
    b->SetFocus(true);
    EXPECT_EQ((CLog{"A:FocusGained", "A:FocusLost", "B:FocusGained"}), log);
    EXPECT_EQ((std::vector<bool>{true}), host.focusCalls) << "the host already had the focus";
    a->SetFocus(false); // not the focus widget: nothing
    EXPECT_EQ(b, manager.GetFocus());
    // Giving up the light focus also gives up the host's, recorded as the false in its list of
    // calls.
    b->SetFocus(false);
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_EQ((std::vector<bool>{true, false}), host.focusCalls);
    EXPECT_EQ("B:FocusLost", log.back());
    // The host losing the focus clears the light focus.
    a->SetFocus(true);
    log.clear();
    // The fake's flag is changed by hand and the router is told directly, as when the focus goes
    // to another window. The widget that had the light focus still gets its FocusLost.
    host.focused = false;
    keys.OnFocusLost(Private::CDummyEvent());
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_EQ((CLog{"A:FocusLost"}), log);
}

TEST_F(LightTree, TurningAutoFocusOnWhileThePointerIsOverTakesTheFocus)
{
    // Without automatic focus, the pointer entering A changes the hover only. Switching the option
    // on then acts immediately, without waiting for another mouse event.
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    EXPECT_EQ(nullptr, manager.GetFocus());
    a->SetAutoFocus(true);
    EXPECT_TRUE(a->IsAutoFocus());
    EXPECT_EQ(a, manager.GetFocus());
    b->SetAutoFocus(true);
    EXPECT_EQ(a, manager.GetFocus()) << "the pointer is not over B";
}

TEST(LightWidgetAlone, WithoutHostNothingIsShownFocusedOrInvalidated)
{
    CLog log;
    CTestWidget w("W", log, 10, 10);
    EXPECT_FALSE(w.IsShown());
    EXPECT_EQ(nullptr, w.GetTopLevelHandle());
    // There is no manager to hold the focus, so the call has no effect and does not fail.
    w.SetFocus(true);
    EXPECT_FALSE(w.HasFocus());
    int requests = 0;
    struct Counter
    {
        int* n;
        void Count() { ++*n; }
    } counter{&requests};
    Core::TCommand<Counter> listener(&counter, &Counter::Count);
    w.GetRedrawRequestEventProvider().AddListener(&listener);
    // Even the widget's own redraw listeners stay silent here: without a host the widget is not
    // shown, and the request stops before the event is raised.
    w.Invalidate();
    EXPECT_EQ(0, requests);
    w.GetRedrawRequestEventProvider().RemoveListener(&listener);
    ASSERT_NE(nullptr, w.GetCursor()) << "the arrow at construction";
    EXPECT_EQ(GetSystemCursor(0), w.GetCursor()->GetHandle());
    CCursor other(GetSystemCursor(1));
    // The widget keeps a clone: the object differs from the caller's, but the handle is the same.
    // The caller's cursor can therefore go away without harm to the widget.
    w.SetCursor(&other);
    ASSERT_NE(nullptr, w.GetCursor());
    EXPECT_NE(static_cast<ICursor*>(&other), w.GetCursor()) << "a clone of its own";
    EXPECT_EQ(other.GetHandle(), w.GetCursor()->GetHandle());
    // The argument is the very object that is about to be replaced. The handle survives only if
    // the old cursor is not freed before it has been cloned.
    w.SetCursor(w.GetCursor()); // its own cursor again
    ASSERT_NE(nullptr, w.GetCursor());
    EXPECT_EQ(other.GetHandle(), w.GetCursor()->GetHandle());
    w.SetCursor(nullptr);
    EXPECT_EQ(nullptr, w.GetCursor());
}

// ---- finding the widget under the pointer ---------------------------------------------

TEST_F(LightTree, FindingSkipsEdgeLinesHiddenDisabledAndInsensitiveWidgets)
{
    CTestWidget* c = new CTestWidget("C", log, 10, 10);
    c->SetPosition(C2DPoint(5, 5));
    a->AddChild(c, true);
    CTestWidget* top = new CTestWidget("T", log, 30, 20);
    top->SetPosition(C2DPoint(25, 15));
    root->AddChild(top, true);
    struct Case
    {
        C2DPoint p;
        ILightWidget* expected;
    };
    // The bounds are strict on both sides. A reaches from x = 10 to x = 40, so 11 and 39 find it
    // and 10 and 40 do not. C starts at (15, 15) in the root, so (15, 16) falls on its edge and
    // goes to A, while (16, 16) is C.
    const Case cases[] = {
        {C2DPoint(10, 15), nullptr}, // A's left edge line: not A (and the root takes no hit)
        {C2DPoint(11, 15), a},       {C2DPoint(16, 16), c},       {C2DPoint(15, 16), a}, // C's left edge
        {C2DPoint(30, 20), top},                                  // overlap: the later sibling
        {C2DPoint(39, 11), a},       {C2DPoint(40, 11), nullptr}, // A's right edge
        {C2DPoint(5, 5), nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.expected, FindLightWidgetAt(root.get(), k.p)) << k.p.x << "," << k.p.y;
    // A disabled widget is passed over itself, but its children are still searched: (16, 16) finds
    // C, and (12, 12), where A is alone, finds nothing.
    a->SetEnabled(false);
    EXPECT_EQ(c, FindLightWidgetAt(root.get(), C2DPoint(16, 16))) << "a disabled parent's child";
    EXPECT_EQ(nullptr, FindLightWidgetAt(root.get(), C2DPoint(12, 12)));
    a->SetEnabled(true);
    a->SetMouseSensitive(false);
    EXPECT_EQ(nullptr, FindLightWidgetAt(root.get(), C2DPoint(12, 12)));
    // T spans x from 25 to 55 and lies above B, so it has to be hidden before (51, 20) can find B.
    // At (30, 20) only the insensitive A is left, which gives null.
    top->SetVisible(false);
    EXPECT_EQ(b, FindLightWidgetAt(root.get(), C2DPoint(51, 20)));
    EXPECT_EQ(c, FindLightWidgetAt(root.get(), C2DPoint(16, 16)));
    EXPECT_EQ(nullptr, FindLightWidgetAt(root.get(), C2DPoint(30, 20)));
    host.shown = false;
    EXPECT_EQ(nullptr, FindLightWidgetAt(root.get(), C2DPoint(16, 16)));
}

// ---- mouse routing ------------------------------------------------------------------

TEST_F(LightTree, PressDragOffAndReleaseOutsideStayWithThePressedWidget)
{
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 16, 15));
    // The press gives A both the focus and the capture. From here on the router sends moves to A
    // wherever the pointer is, in A's coordinates: x = 60 becomes 50.
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 16, 15, kLeftFlag));
    EXPECT_TRUE(manager.IsCapture(a));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 60, 15, kLeftFlag)); // over B, outside A
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 60, 15, kLeftFlag));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 61, 16, kLeftFlag));
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 61, 16, kLeftFlag));
    // The release comes at (61, 16), outside A, and still produces both LeftUp and LeftClick
    // there, at (51, 6). With no other button down it ends the capture.
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 61, 16));
    EXPECT_EQ(nullptr, manager.GetCapture());
    const CLog expected{"A:Enter 5,5", "A:Move 6,5",    "A:LeftDown 6,5",  "A:FocusGained",
                        "A:Leave",     "A:Move 50,5",   "A:Drag 50,5",     "A:Move 51,6",
                        "A:Drag 51,6", "A:LeftUp 51,6", "A:LeftClick 51,6"};
    EXPECT_EQ(expected, log);
    // The next move finds B.
    log.clear();
    // The release itself does not look for a new widget; B is entered by the next move. That move
    // is reported as Enter only, without a Move, at (62 - 50, 16 - 10) = (12, 6).
    mouse.OnMouseMove(CMouseAt(kMouseMove, 62, 16));
    EXPECT_EQ((CLog{"B:Enter 12,6"}), log);
}

TEST_F(LightTree, DraggingBackOntoThePressedWidgetEntersItAgain)
{
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 15, 15, kLeftFlag));
    // The pointer leaves A while A keeps the capture, so pointer-over and capture are tracked
    // separately.
    mouse.OnMouseMove(CMouseAt(kMouseMove, 5, 5, kLeftFlag));
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 5, 5, kLeftFlag));
    log.clear();
    mouse.OnMouseMove(CMouseAt(kMouseMove, 20, 20, kLeftFlag));
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 20, 20, kLeftFlag));
    // Coming back is reported as Enter instead of Move, and the drag follows as usual. A is then
    // in state 3, since the pointer ranks above the focus it took with the press.
    EXPECT_EQ((CLog{"A:Enter 10,10", "A:Drag 10,10"}), log);
    EXPECT_EQ(3, StateOf(*a));
}

TEST_F(LightTree, TheCaptureHoldsUntilTheLastButtonIsReleased)
{
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 15, 15, kLeftFlag));
    mouse.OnRightButtonDown(CMouseAt(kRightDown, 55, 15, kLeftFlag | kRightFlag)); // over B: still A
    // The flags of a release name the buttons still held. The right one is among them, so the
    // capture stays, and the right release at x = 56 still goes to A, as 46.
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 55, 15, kRightFlag));
    EXPECT_TRUE(manager.IsCapture(a)) << "the right button is still down";
    mouse.OnRightButtonUp(CMouseAt(kRightUp, 56, 15));
    EXPECT_EQ(nullptr, manager.GetCapture());
    // A press on the focus widget tells it again that it has the focus.
    const CLog expected{"A:LeftDown 5,5", "A:FocusGained",    "A:RightDown 45,5", "A:FocusGained",
                        "A:LeftUp 45,5",  "A:LeftClick 45,5", "A:RightUp 46,5",   "A:RightClick 46,5"};
    EXPECT_EQ(expected, log);
}

TEST_F(LightTree, PressingOnNothingCapturesNothingAndItsReleaseSendsNothing)
{
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 5, 5, kLeftFlag));
    EXPECT_EQ(nullptr, manager.GetCapture());
    // The press at (5, 5) hit nothing, so there is no capture and the release goes to whatever
    // lies under it. A click needs a press on the same widget, so A gets LeftUp alone.
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 15, 15));
    EXPECT_EQ((CLog{"A:LeftUp 5,5"}), log) << "the release finds the widget under it, without a click";
    log.clear();
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 5, 5, kLeftFlag));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_TRUE(log.empty());
}

TEST_F(LightTree, APressWithoutAMoveMakesThePressedWidgetThePointersWidget)
{
    // No move has come before the press. B becomes the hover widget through the press, without an
    // Enter in the log, and it must be recorded there so that the next move can send B its Leave.
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 55, 15, kLeftFlag));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 55, 15));
    EXPECT_EQ(b, manager.GetHover());
    // The first move of the pointer, now over A.
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 15, 15));
    const CLog expected{"B:LeftDown 5,5", "B:FocusGained", "B:LeftUp 5,5", "B:LeftClick 5,5",
                        "B:Leave",        "A:Enter 5,5",   "A:Move 5,5"};
    EXPECT_EQ(expected, log);
    EXPECT_FALSE(b->IsMouseOver());
    EXPECT_EQ(2, StateOf(*b));
    // Pressed elsewhere without a move: the widget under the pointer before is left.
    log.clear();
    // The order counts: B gets the press and the focus first, and only then is A told that the
    // pointer has left.
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 55, 15, kLeftFlag));
    EXPECT_EQ((CLog{"B:LeftDown 5,5", "B:FocusGained", "A:Leave"}), log);
    EXPECT_EQ(b, manager.GetHover());
    EXPECT_EQ(1, StateOf(*a));
}

TEST_F(LightTree, MovingFromOneWidgetToAnotherLeavesTheFirst)
{
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    // The move that changes the widget sends Leave to A and Enter to B but no Move; the next one,
    // still over B, is the first Move.
    mouse.OnMouseMove(CMouseAt(kMouseMove, 55, 15));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 56, 15));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 45, 15)); // between the two
    // The gap at x = 45 has already made B leave. The hover at (57, 16) reaches B at (7, 6) and
    // marks it without an Enter before it.
    mouse.OnMouseHover(CMouseAt(kMouseMove, 57, 16));
    mouse.OnMouseLeave(Private::CDummyEvent());
    const CLog expected{"A:Enter 5,5", "A:Leave", "B:Enter 5,5", "B:Move 6,5", "B:Leave", "B:Hover 7,6"};
    EXPECT_EQ(expected, log);
    EXPECT_TRUE(b->IsMouseOver()) << "a hover marks the widget as under the pointer";
}

TEST_F(LightTree, AHoverMarksThePointerOverAndReportsItsPositionInTheWidget)
{
    std::vector<C2DPoint> points;
    struct Recorder
    {
        std::vector<C2DPoint>* into;
        void Record(const C2DPoint& p) { into->push_back(p); }
    } recorder{&points};
    Core::TArgCommand<Recorder, const C2DPoint&> listener(&recorder, &Recorder::Record);
    a->GetHoverEvent().AddListener(&listener);
    // The listener gets the point in A's coordinates: (17 - 10, 19 - 10) = (7, 9).
    mouse.OnMouseHover(CMouseAt(kMouseMove, 17, 19));
    EXPECT_EQ(std::vector<C2DPoint>{C2DPoint(7, 9)}, points);
    EXPECT_TRUE(a->IsMouseOver());
    EXPECT_EQ(3, StateOf(*a));
    a->GetHoverEvent().RemoveListener(&listener);
}

TEST_F(LightTree, DoubleClicksGoToTheWidgetUnderThePointer)
{
    // A double click on its own goes to the widget under it, without taking focus or capture, so
    // the log holds no FocusGained.
    mouse.OnLeftDoubleClick(CMouseAt(0x0203, 55, 15, kLeftFlag));
    mouse.OnRightDoubleClick(CMouseAt(0x0206, 15, 15, kRightFlag));
    EXPECT_EQ((CLog{"B:LeftDouble 5,5", "A:RightDouble 5,5"}), log);
}

TEST_F(LightTree, TheWheelGoesToTheFocusWidgetOnly)
{
    // The wheel distance is a signed value in the high word of WPARAM. The narrowing casts turn
    // -240 into 0xFF10 before the shift, so the sign does not spread. At 120 units per notch, -240
    // is logged as -2.
    CWin32NativeEvent native(nullptr, kWheel, WPARAM(uint32_t(uint16_t(int16_t(-240))) << 16),
                             PointParam(15, 15));
    CWin32MouseWheelEvent wheel(native);
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    log.clear();
    mouse.OnMouseWheel(wheel);
    EXPECT_TRUE(log.empty()) << "no focus widget: dropped";
    b->SetFocus(true);
    log.clear();
    // The pointer is still over A, yet B gets the wheel because it has the focus.
    mouse.OnMouseWheel(wheel);
    EXPECT_EQ((CLog{"B:Wheel -2"}), log);
}

TEST_F(LightTree, KeysGoToTheFocusWidget)
{
    CWin32NativeEvent native(nullptr, kKeyDown, 38, 1); // VK_UP
    CWin32KeyEvent key(native);
    EXPECT_FALSE(keys.WantsKey(key));
    keys.OnKeyDown(key);
    EXPECT_TRUE(log.empty());
    a->SetFocus(true);
    EXPECT_TRUE(keys.WantsKey(key));
    // The flag changes only the answer of WantsKey. OnKeyDown and OnKeyUp do not ask it, so both
    // keys still arrive at A.
    a->wantsKeys = false;
    EXPECT_FALSE(keys.WantsKey(key));
    keys.OnKeyDown(key);
    keys.OnKeyUp(key);
    EXPECT_EQ((CLog{"A:FocusGained", "A:KeyDown 7", "A:KeyUp 7"}), log);
}

TEST_F(LightTree, EveryRoutedEventReachesTheWidgetsInputEventAfterItsHandler)
{
    struct Recorder
    {
        CLog* log;
        void Record(const IEvent&) { log->push_back("input"); }
    } recorder{&log};
    Core::TArgCommand<Recorder, const IEvent&> listener(&recorder, &Recorder::Record);
    a->GetNativeEvents().AddListener(&listener);
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 16, 15));
    // The general input event follows the handler for each routed event, so a listener sees the
    // widget after it has already reacted.
    EXPECT_EQ((CLog{"A:Enter 5,5", "input", "A:Move 6,5", "input"}), log);
    a->GetNativeEvents().RemoveListener(&listener);
}

// ---- widgets leaving the tree ------------------------------------------------------------

TEST_F(LightTree, RemovingTheFocusedCapturedPointedWidgetClearsTheManager)
{
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    // After this press A is focus, capture and hover at once, so the removal has all three to
    // release.
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 15, 15, kLeftFlag));
    ASSERT_EQ(a, manager.GetFocus());
    ASSERT_EQ(a, manager.GetCapture());
    ASSERT_EQ(a, manager.GetHover());
    log.clear();
    struct Counter
    {
        int n = 0;
        void Count() { ++n; }
    } focusChanges, pointerChanges;
    Core::TCommand<Counter> focusListener(&focusChanges, &Counter::Count);
    Core::TCommand<Counter> pointerListener(&pointerChanges, &Counter::Count);
    a->GetFocusChangedEvent().AddListener(&focusListener);
    a->GetMouseOverChangedEvent().AddListener(&pointerListener);
    // The two change events fire once each although no input handler is called: listeners learn of
    // the new state without the widget receiving a FocusLost or Leave.
    EXPECT_TRUE(root->RemoveChild(a));
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_EQ(nullptr, manager.GetCapture());
    EXPECT_EQ(nullptr, manager.GetHover());
    EXPECT_TRUE(log.empty()) << "a removed widget gets no input event";
    EXPECT_EQ(1, StateOf(*a)) << "its state follows";
    EXPECT_FALSE(a->IsMouseOver());
    EXPECT_EQ(1, focusChanges.n);
    EXPECT_EQ(1, pointerChanges.n);
    a->GetFocusChangedEvent().RemoveListener(&focusListener);
    a->GetMouseOverChangedEvent().RemoveListener(&pointerListener);
    log.clear();
    // These events still carry the pressed button and hit the place where A used to be. With the
    // capture gone they find nothing, and the key has no focus widget to go to.
    mouse.OnMouseMove(CMouseAt(kMouseMove, 16, 15, kLeftFlag));
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 16, 15, kLeftFlag));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 16, 15));
    CWin32NativeEvent native(nullptr, kKeyDown, 38, 1);
    keys.OnKeyDown(CWin32KeyEvent(native));
    EXPECT_EQ(CLog{}, log);
    delete a;
}

TEST_F(LightTree, RemovingAParentReleasesItsFocusedChild)
{
    CTestWidget* c = new CTestWidget("C", log, 10, 10);
    c->SetPosition(C2DPoint(5, 5));
    a->AddChild(c, true);
    c->SetFocus(true);
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 16, 16));
    ASSERT_EQ(c, manager.GetHover());
    log.clear();
    // The manager's focus and hover belong to C, not to the widget being removed, so the release
    // has to cover everything below A. C stays a child of A and is destroyed with it.
    root->RemoveChild(a);
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_EQ(nullptr, manager.GetHover());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1, StateOf(*c));
    EXPECT_FALSE(c->IsMouseOver());
    delete a;
}

TEST_F(LightTree, DestroyingAnAttachedWidgetLeavesItsParentAndTheManager)
{
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 15, 15, kLeftFlag));
    log.clear();
    host.invalidated.clear();
    // The destructor does the work of RemoveChild: it takes A out of the root's list, clears the
    // three pointers in the manager and repaints the area. A dangling pointer in any of them would
    // be used by the move and release that follow.
    delete a;
    EXPECT_TRUE(log.empty()) << "a destroyed widget is told nothing";
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_EQ(nullptr, manager.GetCapture());
    EXPECT_EQ(nullptr, manager.GetHover());
    EXPECT_EQ((std::vector<ILightWidget*>{b}), ChildrenOf(*root));
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 30, 20)}), host.invalidated)
        << "the area it covered is repainted";
    mouse.OnMouseMove(CMouseAt(kMouseMove, 16, 15, kLeftFlag));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 16, 15));
    EXPECT_TRUE(log.empty());
}

TEST_F(LightTree, AWidgetMayRemoveItselfDuringItsOwnButtonDown)
{
    // The hook receives the bare name of the operation while the handler is running, so the
    // removal happens in the middle of the router's work.
    a->hook = [this](const char* op)
    {
        if (std::string(op) == "LeftDown")
            root->RemoveChild(a);
    };
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    // After the handler returns, the router must check that A is still in the tree before it gives
    // it focus and capture. The log ends with LeftDown, so FocusGained was not sent.
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 15, 15, kLeftFlag));
    EXPECT_EQ(nullptr, manager.GetCapture());
    EXPECT_EQ(nullptr, manager.GetFocus()) << "the removed widget takes no focus";
    mouse.OnMouseMove(CMouseAt(kMouseMove, 16, 15, kLeftFlag));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 16, 15));
    EXPECT_EQ((CLog{"A:Enter 5,5", "A:LeftDown 5,5"}), log);
    EXPECT_EQ(1, StateOf(*a));
    a->hook = nullptr;
    delete a;
}

TEST_F(LightTree, AWidgetMayDeleteItselfDuringItsOwnEvents)
{
    const char* operations[] = {"LeftDown", "LeftUp", "LeftClick", "Enter",
                                "Move",     "Drag",   "Leave",     "FocusGained"};
    for (const char* operation : operations)
    {
        SCOPED_TRACE(operation);
        CTestWidget* c = new CTestWidget("C", log, 30, 20);
        c->SetPosition(C2DPoint(10, 40));
        root->AddChild(c, true);
        const std::string target = operation;
        // The hook is stored in the widget that it deletes, so the delete has to be its last act:
        // afterwards its own captures are gone. The name is captured as a copy, which keeps the
        // hook independent of the loop's variables.
        c->hook = [c, target](const char* op)
        {
            if (target == op)
                delete c;
        };
        int before = int(root->GetChildCount());
        // One fixed sequence reaches all the operations: (5, 5) is empty, then C is entered, moved
        // over, pressed, which also gives the focus, dragged, released with a click, and left for
        // (90, 90). Once C is gone the remaining steps find nothing at these points.
        mouse.OnMouseEnter(CMouseAt(kMouseMove, 5, 5));
        mouse.OnMouseMove(CMouseAt(kMouseMove, 15, 45));
        mouse.OnMouseMove(CMouseAt(kMouseMove, 16, 45));
        mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 16, 45, kLeftFlag));
        mouse.OnMouseMove(CMouseAt(kMouseMove, 17, 45, kLeftFlag));
        mouse.OnMouseDrag(CMouseAt(kMouseMove, 17, 45, kLeftFlag));
        mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 17, 45));
        mouse.OnMouseMove(CMouseAt(kMouseMove, 90, 90));
        // One child fewer shows that the hook did run in this round and that the root no longer
        // lists the deleted widget.
        EXPECT_EQ(before - 1, int(root->GetChildCount()));
        EXPECT_EQ(nullptr, manager.GetCapture());
        EXPECT_EQ(nullptr, manager.GetHover());
        EXPECT_EQ(nullptr, manager.GetFocus());
    }
}

TEST_F(LightTree, AWidgetMayDeleteItselfDuringItsOwnKeyAndFocusEvents)
{
    const char* operations[] = {"KeyDown 7", "KeyUp 7", "FocusLost"};
    CWin32NativeEvent native(nullptr, kKeyDown, 38, 1);
    CWin32KeyEvent key(native);
    for (const char* operation : operations)
    {
        SCOPED_TRACE(operation);
        CTestWidget* c = new CTestWidget("C", log, 30, 20);
        root->AddChild(c, true);
        const std::string target = operation;
        c->hook = [c, target](const char* op)
        {
            if (target == op)
                delete c;
        };
        c->SetFocus(true);
        keys.OnKeyDown(key);
        // After a deletion during KeyDown the manager has no focus widget, so the later steps are
        // skipped. In the last round C is still there, and handing the focus to B is what triggers
        // FocusLost.
        if (manager.GetFocus())
            keys.OnKeyUp(key);
        if (manager.GetFocus())
            b->SetFocus(true); // C loses the focus
        EXPECT_TRUE(manager.GetFocus() == nullptr || manager.GetFocus() == b);
        EXPECT_EQ(2u, root->GetChildCount()) << "C is gone";
        b->SetFocus(false);
    }
}

TEST_F(LightTree, AHandlerMayRemoveTheWidgetThePointerLeaves)
{
    // Moving from A to B: A's leave removes B, the widget about to be entered.
    a->hook = [this](const char* op)
    {
        if (std::string(op) == "Leave")
        {
            // RemoveChild does not delete, so the hook does it, and clears the fixture's pointer
            // so that it cannot be used again.
            root->RemoveChild(b);
            delete b;
            b = nullptr;
        }
    };
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15));
    // The router found B before it told A to leave. Once the handler returns, that pointer is
    // invalid, so it may not send Enter to it; the hover stays empty instead.
    mouse.OnMouseMove(CMouseAt(kMouseMove, 55, 15));
    EXPECT_EQ((CLog{"A:Enter 5,5", "A:Leave"}), log);
    EXPECT_EQ(nullptr, manager.GetHover());
    a->hook = nullptr;
}

TEST_F(LightTree, RemoveAllChildrenReleasesTheFocus)
{
    a->SetFocus(true);
    log.clear();
    // The root owns A and B, so both are destroyed here and the fixture's pointers must not be
    // used afterwards. As with a single removal, no FocusLost is sent.
    root->RemoveAllChildren();
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_TRUE(log.empty());
}

TEST_F(LightTree, OnlyAWidgetOfTheTreeCanTakeItsFocus)
{
    CTestWidget lone("L", log, 10, 10);
    a->SetFocus(true);
    // The lone widget belongs to no tree of this manager, so the request is refused and A keeps
    // the focus.
    EXPECT_EQ(a, manager.SetFocus(&lone));
    EXPECT_EQ(a, manager.GetFocus());
}

TEST_F(LightTree, MovingTheRootToAnotherHostReleasesTheFirstManager)
{
    a->SetFocus(true);
    CFakeHost other;
    CLightInputManager otherManager(&other);
    root->SetHost(&other, &otherManager);
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_FALSE(a->HasFocus());
    // The second host and manager are locals that die before the fixture's root, so the root has
    // to be moved back before the test ends.
    root->SetHost(&host, &manager);
}

// ---- events of the manager ------------------------------------------------------------

TEST(LightInputEvents, TheTranslatedEventMovesOnlyThePosition)
{
    CWin32NativeEvent native(nullptr, kLeftDown, kLeftFlag | kRightFlag, PointParam(20, -3));
    CWin32MouseEvent source(native);
    // The offset is added to the source position: (20 - 5, -3 + 10) = (15, 7). The negative y also
    // checks that coordinates packed in LPARAM are read as signed.
    Private::CTranslatedMouseEvent moved(source, C2DPoint(-5, 10));
    EXPECT_EQ(C2DPoint(15, 7), moved.GetPosition());
    EXPECT_TRUE(moved.IsButtonDown(eButtonLeft));
    EXPECT_TRUE(moved.IsButtonDown(eButtonRight));
    EXPECT_FALSE(moved.IsButtonDown(eButtonMiddle));
    EXPECT_TRUE(moved.IsAnyButtonDown());
    EXPECT_EQ(&native, &moved.GetNativeEvent());
    // The copy keeps the moved position; the offset is not added a second time.
    Private::CTranslatedMouseEvent copy(moved);
    EXPECT_EQ(C2DPoint(15, 7), copy.GetPosition());
}

TEST(LightInputEvents, TheDummyEventHasNoMessage)
{
    Private::CDummyEvent e;
    INativeEvent& n = e.GetNativeEvent();
    // The dummy discards the result, as the 0 read back below shows, so a handler may answer it
    // without any effect.
    n.SetResult(5);
    EXPECT_EQ(0u, n.GetMessage());
    EXPECT_EQ(WPARAM(0), n.GetWParam());
    EXPECT_EQ(LPARAM(0), n.GetLParam());
    EXPECT_EQ(nullptr, n.GetHandle());
    EXPECT_EQ(LRESULT(0), n.GetResult());
}

// ---- the host's input objects going away --------------------------------------

namespace
{

// A host with its input objects and its tree, deleted together by a handler,
// as when a click closes the window that holds the adapter.
struct CHostedTree
{
    // The router starts with a null root because the root is declared, and so built, after it.
    // SetRoot supplies the widget as soon as the tree has its host and manager.
    CHostedTree()
        : manager(&host), mouse(nullptr, manager), keys(manager),
          root(new CTestWidget("R", log, 100, 100, false)), a(new CTestWidget("A", log, 30, 20)),
          b(new CTestWidget("B", log, 30, 20))
    {
        host.onFocus = [this](bool gained)
        {
            Private::CDummyEvent e;
            if (gained)
                keys.OnFocusGained(e);
            else
                keys.OnFocusLost(e);
        };
        root->SetHost(&host, &manager);
        mouse.SetRoot(root.get());
        a->SetPosition(C2DPoint(10, 10));
        b->SetPosition(C2DPoint(50, 10));
        root->AddChild(a, true);
        root->AddChild(b, true);
    }

    CLog log;
    CFakeHost host;
    CLightInputManager manager;
    CLightMouseRouter mouse;
    CLightKeyboardRouter keys;
    // Placed after the manager and both routers, so the implicit destructor destroys the root
    // first, while they still exist. That is why this struct needs no destructor of its own,
    // unlike the fixture above.
    std::unique_ptr<CTestWidget> root;
    CTestWidget* a;
    CTestWidget* b;
};

} // namespace

TEST(LightHostGoes, AHandlerMayDeleteTheHostWithItsInputObjectsAndTree)
{
    const char* operations[] = {"Enter", "LeftDown", "Drag", "LeftUp", "LeftClick", "Leave", "FocusLost"};
    for (const char* operation : operations)
    {
        SCOPED_TRACE(operation);
        auto* tree = new CHostedTree();
        bool deleted = false;
        const std::string target = operation;
        // The flag is captured by reference and lives outside the tree, so the loop can still read
        // it after the tree is gone.
        tree->a->hook = [tree, target, &deleted](const char* op)
        {
            if (target == op)
            {
                // Set before the delete: the hook is stored in A, which dies with the tree, so its
                // captures cannot be used afterwards.
                deleted = true;
                // This destroys the router and manager whose methods are still on the call stack.
                // When the handler returns, they may not touch their own members without first
                // knowing that they still exist.
                delete tree;
            }
        };
        // Each step only while the tree is there; A is at (10, 10) in the host.
        const std::vector<std::function<void()>> steps = {
            [&] { tree->mouse.OnMouseEnter(CMouseAt(kMouseMove, 15, 15)); },
            [&] { tree->mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 15, 15, kLeftFlag)); },
            [&] { tree->mouse.OnMouseDrag(CMouseAt(kMouseMove, 16, 15, kLeftFlag)); },
            [&] { tree->mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 16, 15)); },
            [&] { tree->mouse.OnMouseMove(CMouseAt(kMouseMove, 55, 15)); },
            [&] { tree->b->SetFocus(true); }, // A loses the focus it took with the press
        };
        for (const auto& step : steps)
        {
            // Once the hook has run, the remaining steps would use a deleted tree. The release
            // step can stop the loop for LeftUp or LeftClick, the move to B for Leave, and the
            // last step for FocusLost.
            if (deleted)
                break;
            step();
        }
        EXPECT_TRUE(deleted);
        // Reached only when the operation never came; the test has then failed already, and this
        // keeps it from leaking the tree as well.
        if (!deleted)
            delete tree;
    }
}

TEST(LightHostGoes, ARootDestroyedBeforeItsInputObjectsIsForgotten)
{
    CLog log;
    CFakeHost host;
    CLightInputManager manager(&host);
    auto* root = new CTestWidget("R", log, 100, 100);
    CLightMouseRouter mouse(root, manager);
    root->SetHost(&host, &manager);
    EXPECT_EQ(root, manager.GetRoot());
    // The router was built with this pointer, so it must learn through the manager that the root
    // is gone. The events below hit (5, 5), inside the former root, and would otherwise reach a
    // deleted widget.
    delete root;
    EXPECT_EQ(nullptr, manager.GetRoot());
    EXPECT_TRUE(manager.WasRootDestroyed());
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 5, 5));
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 5, 5, kLeftFlag));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    mouse.OnMouseMove(CMouseAt(kMouseMove, 6, 5));
    EXPECT_TRUE(log.empty());
    // The search accepts a null root and finds nothing.
    EXPECT_EQ(nullptr, FindLightWidgetAt(manager.GetRoot(), C2DPoint(5, 5)));
}

TEST(LightHostGoes, ARootHostedElsewhereGetsNoEventFromItsFormerHost)
{
    CLog log;
    CFakeHost host;
    CFakeHost other;
    CLightInputManager manager(&host);
    CLightInputManager otherManager(&other);
    CTestWidget root("R", log, 100, 100);
    CLightMouseRouter mouse(&root, manager);
    root.SetHost(&host, &manager);
    // The move detaches the root from the first manager. The flag stays false because the root
    // still exists; it tells this case from a destroyed root, as both leave GetRoot null.
    root.SetHost(&other, &otherManager);
    EXPECT_EQ(nullptr, manager.GetRoot());
    EXPECT_FALSE(manager.WasRootDestroyed());
    // The router was built with this root, which is alive and would be hit at (5, 5). The empty
    // log shows that it delivers only while the root belongs to its own manager.
    mouse.OnMouseEnter(CMouseAt(kMouseMove, 5, 5));
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 5, 5, kLeftFlag));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(static_cast<IWidget*>(&other), root.GetHost());
}
