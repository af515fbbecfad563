/*
 * Exercises native widgets on real windows: system controls, refused creation, timers, hover,
 * translucent overlap, queued input, light widgets and calls from a second thread. Each test makes
 * its CHostWindow before its widgets, so the host is destroyed after them. Input is either sent,
 * which runs the window procedure before the call returns, or posted, which needs Pump to deliver
 * it. Where work is deferred, a test pumps before it checks the result, and clears earlier update
 * regions or records so that only the step under test counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Orvel/Core/Command.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;

namespace
{
struct CCounter : Orvel::Core::ICommand
{
    void Execute() override { ++runs; }
    int runs = 0;
};

// A system push button bound at creation.
class CTestControl : public CWidget
{
public:
    bool CreateInWidget(IWidget* parent) override
    {
        return CreateControlHandle(0, "Button", "OK", WS_CHILD | BS_PUSHBUTTON, parent);
    }
};

// Returning false from OnCreate makes CreateInWidget fail. The rectangle is stored before that, so
// a test can still read what the event reported once the creation has failed.
class CRefusingEvents : public CWidgetEventsTarget
{
public:
    CRefusingEvents() : CWidgetEventsTarget(nullptr) {}
    bool OnCreate(const IWindowCreateEvent& event) override
    {
        rectangle = event.GetRectangle();
        return false;
    }
    C2DRectangle rectangle;
};

// GetUpdateRect returns zero when the update region is empty. FALSE keeps it from erasing the
// background, and the call validates nothing, so asking twice gives the same answer.
bool HasUpdate(HWND window)
{
    RECT rect = {};
    return GetUpdateRect(window, &rect, FALSE) != 0;
}
} // namespace

TEST(WidgetMore, SystemControlBoundAtOnce)
{
    CHostWindow host;
    CTestControl button;
    button.SetSize(C2DSize(75, 23));
    button.SetPosition(C2DPoint(4, 5));
    ASSERT_TRUE(button.CreateInWidget(host.Widget()));
    EXPECT_EQ(CWidgetBase::FromHandle(button.GetHandle()), static_cast<IWidget*>(&button));
    EXPECT_EQ(button.GetSize(), C2DSize(75, 23));
    EXPECT_EQ(button.GetPosition(), C2DPoint(4, 5));
    // the control's own procedure still answers
    EXPECT_EQ(SendMessageA(button.GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_BUTTON, DLGC_BUTTON);
    char text[16] = {};
    GetWindowTextA(button.GetHandle(), text, sizeof text);
    EXPECT_STREQ(text, "OK");
    HWND window = button.GetHandle();
    button.Destroy();
    EXPECT_FALSE(IsWindow(window));
}

TEST(WidgetMore, EventsTargetCanRefuseTheCreation)
{
    CHostWindow host;
    CTestWidget widget;
    CRefusingEvents events;
    widget.events = &events;
    widget.SetPosition(C2DPoint(3, 4));
    widget.SetSize(C2DSize(20, 10));
    EXPECT_FALSE(widget.CreateInWidget(host.Widget()));
    EXPECT_FALSE(widget.IsCreated());
    // Position and size, not two corners: (3, 4) with 20 by 10 gives (3, 4, 20, 10), where corners
    // would end in 23, 14.
    EXPECT_EQ(events.rectangle, C2DRectangle(3, 4, 20, 10));
}

TEST(WidgetMore, TimersAddedBeforeCreationStartWithTheWindow)
{
    CHostWindow host;
    CTestWidget widget;
    CCounter tick;
    widget.GetTimerProvider().AddTimer(5, &tick);
    Pump(30);
    EXPECT_EQ(tick.runs, 0);
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 10, 10));
    // Waits for the first tick only, for at most 50 rounds of 10 ms or more, so a slow machine
    // gets time and a quick one does not wait.
    for (int i = 0; i < 50 && tick.runs == 0; ++i)
        Pump(10);
    EXPECT_GT(tick.runs, 0);
    Orvel::Core::ICommand* timer = &tick;
    // tick is declared after widget and so destroyed before it; the timer must let go of it first.
    widget.GetTimerProvider().RemoveTimer(timer, false);
    // a timer of another id is left to the default processing
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_TIMER, 12345, 0), 0);
}

TEST(WidgetMore, HoverEventAndAutoUpdate)
{
    CHostWindow host;
    CTestWidget widget;
    CRecordingMouseTarget mouse;
    widget.mouse = &mouse;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 40, 40));
    struct CHover : Orvel::Core::TIArgCommand<const C2DPoint&>
    {
        void Execute(const C2DPoint& point) override { points.push_back(point); }
        std::vector<C2DPoint> points;
    } hover;
    widget.GetHoverEvent().AddListener(&hover);
    // Pack stores -2 as 0xFFFE in the high word; the listener gets -2 only if the coordinates are
    // read back as signed 16-bit values.
    SendMessageA(widget.GetHandle(), WM_MOUSEHOVER, 0, Pack(7, -2));
    ASSERT_EQ(hover.points.size(), 1u);
    EXPECT_EQ(hover.points[0], C2DPoint(7, -2));
    EXPECT_EQ(mouse.calls.back(), "hover");
    widget.GetHoverEvent().RemoveListener(&hover);

    // Paints what creation left pending, so the update region seen below comes from InvalidateArea
    // alone.
    UpdateWindow(widget.GetHandle());
    widget.SetAutoUpdate(true);
    widget.InvalidateArea(C2DRectangle(0, 0, 5, 5), false);
    EXPECT_TRUE(widget.IsUpdatePending());
    EXPECT_TRUE(HasUpdate(widget.GetHandle()));
    widget.InvalidateArea(C2DRectangle(5, 5, 5, 5), false); // one queued update at most
    Pump();
    EXPECT_FALSE(widget.IsUpdatePending());
    EXPECT_FALSE(HasUpdate(widget.GetHandle()));
}

TEST(WidgetMore, InvalidationReachesTranslucentWidgetsAbove)
{
    CHostWindow host;
    CSolidGraphics red(Orvel::Graphics::CRGBColor(255, 0, 0));
    CTestWidget parent, below, above, apart;
    parent.graphics = &red;
    ASSERT_TRUE(parent.Create(host.Widget(), 0, 0, 100, 100));
    ASSERT_TRUE(below.Create(&parent, 0, 0, 50, 50));
    ASSERT_TRUE(apart.Create(&parent, 60, 60, 30, 30));
    ASSERT_TRUE(above.Create(&parent, 20, 20, 50, 50));
    above.BringToFront();
    above.SetOpacity(0.5f);
    apart.SetOpacity(0.5f);
    Pump();
    // Pump has handled the deferred work; clearing all four regions makes an update region found
    // after the next call a result of below's invalidation.
    for (HWND w : {parent.GetHandle(), below.GetHandle(), above.GetHandle(), apart.GetHandle()})
        ValidateRect(w, nullptr);
    below.InvalidateRect(C2DRectangle(30, 30, 10, 10));
    EXPECT_TRUE(HasUpdate(below.GetHandle()));
    EXPECT_TRUE(HasUpdate(above.GetHandle())); // overlapping, translucent, above
    RECT rect = {};
    GetUpdateRect(above.GetHandle(), &rect, FALSE);
    // The area starts at 30 in parent coordinates, as below sits at (0, 0). above starts at 20, so
    // in its own coordinates the area starts at 30 - 20 = 10.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_FALSE(HasUpdate(apart.GetHandle())); // no overlap
    // a hidden widget invalidates nothing
    ValidateRect(above.GetHandle(), nullptr);
    below.SetVisible(false);
    // SetVisible changes the native window later, so the hiding has to run before the next
    // invalidation.
    Pump();
    ValidateRect(below.GetHandle(), nullptr);
    below.InvalidateRect(C2DRectangle(30, 30, 10, 10));
    EXPECT_FALSE(HasUpdate(above.GetHandle()));
}

TEST(WidgetMore, PostedMessagesArriveThroughTheLoop)
{
    // the cursor away from the widget: the system sends a window under the
    // cursor a mouse move of its own whenever windows change around it
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    CHostWindow host;
    CTestWidget widget;
    CRecordingMouseTarget mouse;
    CRecordingKeyboardTarget keyboard;
    widget.mouse = &mouse;
    widget.keyboard = &keyboard;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 40, 40));
    HWND w = widget.GetHandle();
    // Posted rather than sent, so that the messages pass through PeekMessage, TranslateMessage and
    // DispatchMessage in Pump; the extra Escape character arises only on that way.
    PostMessageA(w, WM_MOUSEMOVE, 0, Pack(5, 5));
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, Pack(5, 5));
    PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, Pack(8, 5));
    PostMessageA(w, WM_LBUTTONUP, 0, Pack(8, 5));
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(w, WM_CHAR, 'x', 1);
    Pump(50);
    EXPECT_EQ(mouse.calls, (std::vector<std::string>{"enter", "move", "left down", "move", "drag", "left up",
                                                     "left click"}));
    // the loop's TranslateMessage adds the Escape character after its key
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"focus gained", "key down", "key down", "key down"}));
    EXPECT_EQ(keyboard.lastKey, eKeyCharacter);
    EXPECT_EQ(GetCapture(), nullptr);
    // a resize through the system reaches the size event and the stored size
    struct CCount : Orvel::Core::ICommand
    {
        void Execute() override { ++runs; }
        int runs = 0;
    } sized;
    widget.GetSizeEventProvider().AddListener(&sized);
    // SetWindowPos sends its size messages before it returns, so no Pump is needed. SWP_NOMOVE
    // makes it ignore the two zeros.
    SetWindowPos(w, nullptr, 0, 0, 33, 22, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(sized.runs, 1);
    EXPECT_EQ(widget.GetSize(), C2DSize(33, 22));
    widget.GetSizeEventProvider().RemoveListener(&sized);
}

TEST(WidgetMore, CreatedOverALightWidgetLiesOverIt)
{
    CHostWindow host;
    Orvel::GUI::Testing::CLog log;
    auto* root = new Orvel::GUI::Testing::CTestWidget("R", log, 200, 100, false);
    auto* light = new Orvel::GUI::Testing::CTestWidget("A", log, 30, 20);
    light->SetPosition(C2DPoint(40, 30));
    root->AddChild(light, true);
    CLightWidgetAdapter adapter(root, true);
    adapter.SetSize(C2DSize(200, 100));
    ASSERT_TRUE(adapter.CreateInWidget(host.Widget()));

    // the widget's own position counts from the light widget's corner
    GUITest::CTestWidget over;
    over.SetPosition(C2DPoint(2, 3));
    over.SetSize(C2DSize(10, 10));
    ASSERT_TRUE(over.CreateOverLightWidget(light));
    EXPECT_EQ(over.GetParentWidget(), static_cast<IWidget*>(&adapter));
    // The light widget's corner (40, 30) plus the own position (2, 3) gives (42, 33), counted from
    // the adapter, which is the native parent.
    EXPECT_EQ(over.GetPosition(), C2DPoint(42, 33));
    EXPECT_EQ(over.GetPositionInParent(), C2DPoint(42, 33));
}

TEST(WidgetMore, EnabledFromAnotherThreadIsRepaintedOnTheGUIThread)
{
    // records the thread of every invalidation
    class CThreadRecordingWidget : public GUITest::CTestWidget
    {
    public:
        void InvalidateArea(const C2DRectangle& rectangle, bool allChildren) override
        {
            threads.push_back(GetCurrentThreadId());
            GUITest::CTestWidget::InvalidateArea(rectangle, allChildren);
        }
        std::vector<DWORD> threads;
    };
    CHostWindow host;
    CThreadRecordingWidget widget;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 20, 20));
    widget.SetOffscreenMode(2);
    widget.SetAutoUpdate(true);
    Pump();
    widget.threads.clear();
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            widget.SetEnabled(false);
            done = true;
        });
    // the worker's EnableWindow waits for this thread to handle WM_ENABLE
    const DWORD start = GetTickCount();
    // Joining at once would deadlock: the worker would wait in EnableWindow for a thread that no
    // longer handles messages. The unsigned difference stays right when the tick count wraps, and
    // 5000 ms bounds this loop.
    while (!done && GetTickCount() - start < 5000)
        Pump(5);
    worker.join();
    ASSERT_TRUE(done);
    Pump();
    EXPECT_FALSE(IsWindowEnabled(widget.GetHandle()));
    EXPECT_FALSE(widget.IsEnabled());
    // the widget's state (pending region, queued update) is touched on its own thread only
    ASSERT_FALSE(widget.threads.empty()) << "the posted change repaints the widget";
    // An empty list would pass this loop without a check, hence the assertion before it.
    for (DWORD thread : widget.threads)
        EXPECT_EQ(thread, GetCurrentThreadId());
}
