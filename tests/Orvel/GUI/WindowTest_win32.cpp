/*
 * Checks the Win32 windows against the real system: modal loops, creation, setters, timers, posted
 * commands, keyboard handling and deletion in the middle of a callback. A modal test first queues
 * its steps on the dialog's invoker and then enters RunModalLoop, which blocks the test body, so
 * the queued steps run inside the loop and leave their findings in variables that are checked
 * after it returns. CWatchdog keeps a loop that fails to end from hanging the run; its state is
 * static, so one instance may live at a time. The tests without a modal loop send messages
 * directly for an immediate effect, or pump the queue until a posted effect shows. Windows belong
 * to the thread that made them, so windows are created and pumped on the test's own thread, and
 * worker threads reach them through the invoker.
 */
#include "Orvel/GUI/ModalLoop.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/GUI/Window_win32.h"

#include "GUITestSupport_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Orvel::GUI
{
namespace
{

using Testing::CFunctionCommand;
using Testing::PumpFor;
using Testing::PumpUntil;

// Supplies the dialog flavour of creation, which the tests instantiate directly or derive from. A
// null parent gives a dialog without owner.
class CDialog : public CWindow
{
public:
    bool Create(HWND parent) override { return CreateDialogWindow(parent); }
};

// Posts a command to the thread's queue through a window's invoker; it runs
// inside the modal loop.
void Post(IWindow& window, std::function<void()> body)
{
    // The true hands the command over, so the invoker deletes it even when it refuses it. The
    // assertion returns from this helper alone: the calling test goes on, and a closing step that
    // was not queued leaves the loop to the watchdog.
    ASSERT_TRUE(window.GetThreadInvoker().InvokeAsync(new CFunctionCommand(std::move(body)), true));
}

// Ends a modal loop that a fault would keep running: destroys the window
// after the time is up (the test then fails on its own checks).
class CWatchdog
{
public:
    // Must be built before the modal loop is entered, because nothing after that call runs until
    // the loop returns.
    CWatchdog(HWND window, int milliseconds) : m_window(window)
    {
        // Without a window the system picks the timer id and ignores the one passed, so the
        // returned id has to be kept for KillTimer. The callback is run by message dispatch on
        // this thread, which means it works inside any loop that still pumps messages.
        m_timer = SetTimer(nullptr, 0, milliseconds, &CWatchdog::Fire);
        // The timer callback receives no object pointer, so the target travels through a static.
        // Setting it after SetTimer is early enough, since the callback cannot run before messages
        // are next dispatched.
        s_target = window;
    }
    // Stops the timer and clears the target, so that a later watchdog starts with no window left
    // over from this one.
    ~CWatchdog()
    {
        KillTimer(nullptr, m_timer);
        s_target = nullptr;
    }
    static bool Fired() { return s_fired; }
    static void Reset() { s_fired = false; }

private:
    // The timer is periodic and goes on firing until the destructor kills it. Once set, s_fired
    // outlives the watchdog object, which lets a test or the fixture's tear-down read it after the
    // loop's scope has ended.
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD)
    {
        s_fired = true;
        // By the time of a second tick the window is already destroyed, so the handle is checked
        // again before each use.
        if (s_target && IsWindow(s_target))
            DestroyWindow(s_target);
    }
    HWND m_window;
    UINT_PTR m_timer = 0;
    static inline HWND s_target = nullptr;
    static inline bool s_fired = false;
};

// Gives each test a visible owner window with a dialog on top of it, ready to run modally. The
// owner is declared before the dialog, so on destruction the dialog object goes first.
struct CModalFixture : ::testing::Test
{
    void SetUp() override
    {
        // The flag is static and would otherwise carry a timeout of an earlier test into this one.
        CWatchdog::Reset();
        owner.SetSize(Graphics::C2DSize(400, 300));
        ASSERT_TRUE(owner.Create(nullptr));
        dialog = std::make_unique<CDialog>();
        // The dialog is created hidden and shown after it has been titled and centred, so it does
        // not appear at its first position.
        dialog->SetVisible(false);
        dialog->SetSize(Graphics::C2DSize(200, 100));
        ASSERT_TRUE(dialog->Create(owner.GetHandle()));
        dialog->SetTitle("Settings");
        dialog->CenterOnOwner();
        // On an existing window this is passed through the invoker, so the native window appears
        // once messages are pumped, here inside the modal loop.
        dialog->SetVisible(true);
    }
    void TearDown() override
    {
        // Checked here for every test of the fixture, including those that start their own
        // watchdog instead of using RunModal.
        EXPECT_FALSE(CWatchdog::Fired()) << "the modal loop had to be ended by the watchdog";
    }

    // Runs the dialog's loop, checking inside that the owner is disabled, then
    // running the closing step.
    void RunModal(std::function<void()> close = {})
    {
        // Queued before the closing step because posted commands keep their order; the other way
        // round the owner could be enabled again, or gone, when it is looked at.
        Post(*dialog, [this] { ownerEnabledInside = IsWindowEnabled(owner.GetHandle()) != FALSE; });
        if (close)
            Post(*dialog, std::move(close));
        // Five seconds is far more than the queued steps need, so the watchdog acts only when the
        // loop does not end by itself.
        CWatchdog watchdog(dialog->GetHandle(), 5000);
        dialog->RunModalLoop();
    }

    CFrameWindow owner;
    std::unique_ptr<CDialog> dialog;
    // Starts as true, so a test that expects false also fails when the probe never ran.
    bool ownerEnabledInside = true;
};

// The plain way out: closing the dialog destroys its window, enables the owner again and gives it
// the focus.
TEST_F(CModalFixture, ClosedByAPostedMessage)
{
    EXPECT_STREQ("Settings", dialog->GetTitle());
    EXPECT_EQ(owner.GetHandle(), GetWindow(dialog->GetHandle(), GW_OWNER));
    RunModal([this] { PostMessageA(dialog->GetHandle(), WM_CLOSE, 0, 0); });
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(nullptr, dialog->GetHandle());
    // Both the native state and the flag stored in the owner object are checked, since the loop
    // could restore one and leave the other behind.
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
    EXPECT_TRUE(owner.IsEnabled());
    EXPECT_EQ(owner.GetHandle(), GetFocus());
}

TEST_F(CModalFixture, ClosedByEscapeWithTheCloseOnEscapeFlag)
{
    // without the flag Escape leaves the dialog open
    RunModal(
        [this]
        {
            // Sent, not posted, so the key has been handled completely when the next line looks at
            // the handle.
            SendMessageA(dialog->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
            EXPECT_NE(nullptr, dialog->GetHandle());
            dialog->SetCloseOnEscape(true);
            // Posted, so the dialog closes after this command has returned to the loop, not
            // underneath it.
            PostMessageA(dialog->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
        });
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(nullptr, dialog->GetHandle());
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

// The key goes to the child's window, and the dialog closes only if the child passes it on.
TEST_F(CModalFixture, EscapeInAChildWidgetReachesTheWindow)
{
    dialog->SetCloseOnEscape(true);
    CIsolationWidget child;
    child.SetSize(Graphics::C2DSize(50, 20));
    ASSERT_TRUE(child.CreateInWindowHandle(dialog->GetHandle()));
    // a widget that does not want the key hands it to its parent window
    RunModal([&child] { PostMessageA(child.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1); });
    EXPECT_EQ(nullptr, dialog->GetHandle());
    // Destroying a window destroys its children too, and the child object must notice that its
    // native window has gone although nobody called it.
    EXPECT_EQ(nullptr, child.GetHandle());
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

// The system destroys owned windows together with their owner, so the dialog's window disappears
// without a close request of its own and the loop has to notice.
TEST_F(CModalFixture, EndedByDestroyingTheOwner)
{
    // Kept in a local because the owner object answers null once its window is destroyed.
    const HWND ownerHandle = owner.GetHandle();
    RunModal([this] { owner.Destroy(); });
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(nullptr, dialog->GetHandle());
    EXPECT_FALSE(IsWindow(ownerHandle));
    EXPECT_EQ(nullptr, owner.GetHandle());
    // the owner object can make a new window, enabled as before
    ASSERT_TRUE(owner.Create(nullptr));
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

// The hardest ending for the loop: the object whose RunModalLoop is on the stack is deleted by a
// command that this very loop runs. After such a command the loop may not read a member of the
// window.
TEST_F(CModalFixture, EndedByDeletingTheDialogObject)
{
    // Saved up front, since after the reset there is no dialog object left to ask.
    const HWND handle = dialog->GetHandle();
    // Turns false in the command, which tells an ending by deletion from a loop that returned
    // without running it.
    bool running = true;
    Post(*dialog,
         [this, &running]
         {
             // the loop's own window object goes while the loop runs
             dialog.reset();
             running = false;
         });
    CWatchdog watchdog(handle, 5000);
    dialog->RunModalLoop();
    EXPECT_FALSE(running);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

TEST_F(CModalFixture, AnOwnerThatWasDisabledStaysDisabled)
{
    // Disabled natively, behind the object's back; the window takes the change over from
    // WM_ENABLE, which is why IsEnabled is expected to be false at the end as well.
    EnableWindow(owner.GetHandle(), FALSE);
    RunModal([this] { PostMessageA(dialog->GetHandle(), WM_CLOSE, 0, 0); });
    // The loop has to restore the state it found. Enabling the owner unconditionally would pass
    // the other tests and fail here.
    EXPECT_FALSE(IsWindowEnabled(owner.GetHandle()));
    EXPECT_FALSE(owner.IsEnabled());
}

// A quit request is meant for the thread's outermost loop. The modal loop has to stop for it and
// leave WM_QUIT to be found again with its exit code.
TEST_F(CModalFixture, AQuitRequestEndsTheLoopAndReachesTheThreadsLoop)
{
    RunModal([] { PostQuitMessage(3); });
    EXPECT_FALSE(ownerEnabledInside);
    // the window is the owner object's to destroy
    EXPECT_NE(nullptr, dialog->GetHandle());
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
    MSG message;
    // Taking the message out also matters for what follows: a WM_QUIT left in the queue would
    // reach the message pumping of later tests. Its wParam carries the exit code given to
    // PostQuitMessage, here 3.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, message.wParam);
    dialog.reset();
}

// Runs a second modal loop from a command of the first. An inner loop may enable only the window
// it disabled itself, the outer dialog, while the owner stays disabled until the outer loop ends.
TEST_F(CModalFixture, NestedLoopsUnwindInOrder)
{
    struct Case
    {
        const char* name;
        bool closeInnerFirst;
    };
    for (const Case& c :
         {Case{"inner closed, then outer", true}, Case{"outer destroyed under the inner", false}})
    {
        // The first round closes the dialog, so the second one needs a new object with a new
        // window.
        if (!dialog->GetHandle())
        {
            dialog = std::make_unique<CDialog>();
            ASSERT_TRUE(dialog->Create(owner.GetHandle()));
        }
        std::vector<std::string> log;
        // As with the owner's probe, the starting value is the wrong answer, so a command that did
        // not run is noticed.
        bool dialogEnabledInside = true;
        Post(*dialog,
             [&]
             {
                 CDialog inner;
                 // A failure here leaves just the lambda; the outer dialog then stays open until
                 // the watchdog ends it.
                 ASSERT_TRUE(inner.Create(dialog->GetHandle()));
                 // Waits in the queue until the inner loop below pumps it, so it sees both loops
                 // active and logs depth 2.
                 Post(inner,
                      [&]
                      {
                          dialogEnabledInside = IsWindowEnabled(dialog->GetHandle()) != FALSE;
                          log.push_back("depth " + std::to_string(GetModalLoopDepth()));
                          if (c.closeInnerFirst)
                              PostMessageA(inner.GetHandle(), WM_CLOSE, 0, 0);
                          else
                              dialog->Destroy();
                      });
                 // Blocks inside the outer loop's command. With closeInnerFirst false, the inner
                 // window is owned by the dialog and is destroyed along with it, so this returns
                 // although nothing closed the inner one directly.
                 inner.RunModalLoop();
                 log.push_back("inner returned");
                 if (c.closeInnerFirst)
                 {
                     // Logged between the two endings: the outer dialog is usable again, the owner
                     // is not yet. The other case skips this, as its outer window no longer
                     // exists.
                     log.push_back(IsWindowEnabled(dialog->GetHandle()) ? "outer enabled" : "outer disabled");
                     log.push_back(IsWindowEnabled(owner.GetHandle()) ? "owner enabled" : "owner disabled");
                     PostMessageA(dialog->GetHandle(), WM_CLOSE, 0, 0);
                 }
             });
        RunModal();
        log.push_back("outer returned");
        log.push_back(IsWindowEnabled(owner.GetHandle()) ? "owner enabled" : "owner disabled");
        const std::vector<std::string> expected =
            c.closeInnerFirst
                ? std::vector<std::string>{"depth 2",        "inner returned", "outer enabled",
                                           "owner disabled", "outer returned", "owner enabled"}
                : std::vector<std::string>{"depth 2", "inner returned", "outer returned", "owner enabled"};
        EXPECT_EQ(expected, log) << c.name;
        EXPECT_FALSE(dialogEnabledInside) << c.name;
        // A depth other than 0 would mean that one of the loops left without undoing its count.
        EXPECT_EQ(0, GetModalLoopDepth());
    }
}

// A worker closes the dialog through its invoker and waits; the loop returns
// as soon as the window is gone.
TEST_F(CModalFixture, ClosedByASynchronousCommandOfAnotherThread)
{
    // Declared out here because the thread is started inside a command but has to be joined after
    // the loop. It refers to locals of this test, so it must end before they go.
    std::thread worker;
    // Minus one stands for not finished, 0 for a refused command and 1 for one that was run.
    std::atomic<int> result{-1};
    Post(*dialog,
         [&]
         {
             worker = std::thread(
                 [&]
                 {
                     // Gives the loop time to run out of messages and wait, so the command arrives
                     // while it is idle.
                     Sleep(100);
                     // Blocks the worker until the GUI thread has run the command. A sent message
                     // is handled inside the system's message retrieval without being returned
                     // from it, so the loop cannot count on a retrieved message to tell it that
                     // the window has gone.
                     result = dialog->GetThreadInvoker().Invoke(
                                  new CFunctionCommand([this] { dialog->Destroy(); }), true)
                                  ? 1
                                  : 0;
                 });
         });
    // a loop that went on waiting would be ended by the watchdog (checked on tear-down)
    CWatchdog watchdog(dialog->GetHandle(), 3000);
    dialog->RunModalLoop();
    // Joined after the loop, as the worker depends on this thread handling messages; joining
    // before it would leave both waiting for each other.
    worker.join();
    EXPECT_EQ(1, result.load());
    EXPECT_EQ(nullptr, dialog->GetHandle());
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

// The owner's object is deleted while its dialog runs modally: the loop ends
// and touches neither the owner's window nor its object afterwards.
TEST(WindowModalTest, DeletingTheOwnerObjectEndsTheLoop)
{
    // These tests do not use the fixture, so the static flag is reset by hand.
    CWatchdog::Reset();
    auto owner = std::make_unique<CFrameWindow>();
    ASSERT_TRUE(owner->Create(nullptr));
    const HWND ownerHandle = owner->GetHandle();
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(ownerHandle));
    bool disabledInside = false;
    Post(dialog,
         [&]
         {
             disabledInside = !IsWindowEnabled(ownerHandle);
             // Deletes the owner object, whose native window takes the owned dialog window with
             // it. The loop therefore ends with an owner that can no longer be enabled.
             owner.reset();
         });
    CWatchdog watchdog(dialog.GetHandle(), 5000);
    dialog.RunModalLoop();
    EXPECT_FALSE(CWatchdog::Fired());
    EXPECT_TRUE(disabledInside);
    EXPECT_EQ(nullptr, owner);
    EXPECT_FALSE(IsWindow(ownerHandle));
    EXPECT_EQ(nullptr, dialog.GetHandle());
}

TEST(WindowModalTest, ADialogWithoutOwnerRunsAndEnds)
{
    CDialog dialog;
    dialog.SetSize(Graphics::C2DSize(120, 80));
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.CenterOnOwner();
    // Without an owner the screen is the area to centre in. On a screen of 1920 by 1080 the 120 by
    // 80 dialog lands at ((1920 - 120) / 2, (1080 - 80) / 2) = (900, 500).
    const Core::C2DPoint position = dialog.GetPosition();
    EXPECT_EQ(std::max(0, (GetSystemMetrics(SM_CXSCREEN) - 120) / 2), position.x);
    EXPECT_EQ(std::max(0, (GetSystemMetrics(SM_CYSCREEN) - 80) / 2), position.y);
    // Posted before the loop starts; it stays in the thread's queue and is among the messages the
    // loop finds.
    PostMessageA(dialog.GetHandle(), WM_CLOSE, 0, 0);
    CWatchdog watchdog(dialog.GetHandle(), 5000);
    dialog.RunModalLoop();
    EXPECT_EQ(nullptr, dialog.GetHandle());
    // without window it returns at once
    dialog.RunModalLoop();
}

TEST(WindowModalTest, CentringOverTheOwnerKeepsCoordinatesNonNegative)
{
    CFrameWindow owner;
    owner.SetPosition(Core::C2DPoint(100, 50));
    owner.SetSize(Graphics::C2DSize(400, 300));
    ASSERT_TRUE(owner.Create(nullptr));
    // Width 1000 gives 100 + (400 - 1000) / 2 = -200 and height 900 gives 50 + (300 - 900) / 2 =
    // -250, so both become 0. Width 401 gives (400 - 401) / 2 = 0 and not -1, so x stays at 100.
    struct Case
    {
        int width, height, x, y;
    };
    // x = 100 + (400 - w) / 2, y = 50 + (300 - h) / 2 (division truncated toward
    // zero), negative values become 0
    for (const Case& c : {Case{200, 100, 200, 150}, Case{1000, 900, 0, 0}, Case{401, 301, 100, 50}})
    {
        CDialog dialog;
        dialog.SetSize(Graphics::C2DSize(c.width, c.height));
        ASSERT_TRUE(dialog.Create(owner.GetHandle()));
        dialog.CenterOnOwner();
        EXPECT_EQ(c.x, dialog.GetPosition().x) << c.width;
        EXPECT_EQ(c.y, dialog.GetPosition().y) << c.width;
    }
}

// ---------------------------------------------------------------------------

TEST(WindowBaseTest, BeforeCreationTheStoredValuesAnswer)
{
    // No native window exists in this test; setters and getters work on the values kept in the
    // object.
    CFrameWindow window;
    EXPECT_EQ(Graphics::C2DSize(0, 0), window.GetSize());
    EXPECT_EQ(Graphics::C2DSize(0, 0), window.GetClientSize());
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(nullptr, window.GetHandle());
    EXPECT_STREQ("", window.GetTitle());
    window.SetTitle("Fine edit");
    EXPECT_STREQ("Fine edit", window.GetTitle());
    window.MoveBy(Core::C2DPoint(5, 7));
    EXPECT_EQ(Core::C2DPoint(5, 7), window.GetPosition());
    EXPECT_EQ(nullptr, window.GetWidget());
    // invoker without window
    bool destroyed = false;
    // The command is refused, but it was handed over with true, so it must still be deleted; the
    // destroyed flag shows that it was.
    EXPECT_FALSE(window.GetThreadInvoker().InvokeAsync(new CFunctionCommand({}, &destroyed), true));
    EXPECT_TRUE(destroyed);
}

TEST(WindowBaseTest, CreationUsesTheStoredStateOrTheSystemDefaults)
{
    CFrameWindow unsized;
    ASSERT_TRUE(unsized.Create(nullptr));
    // not set: the system's default size
    EXPECT_GT(unsized.GetSize().width, 0);
    EXPECT_GT(unsized.GetSize().height, 0);
    char name[256] = {};
    GetClassNameA(unsized.GetHandle(), name, sizeof(name));
    EXPECT_NE(std::string::npos, std::string(name).find("::_Orvel_GUI_FrameWindowClass_"));
    // Leads from the native handle back to the window object, the lookup that messages and foreign
    // code depend on.
    EXPECT_EQ(unsized.GetHandle(), CWindowBase::FromHandle(unsized.GetHandle())->GetHandle());

    CDialog dialog;
    dialog.SetTitle("Title");
    dialog.SetPosition(Core::C2DPoint(30, 40));
    dialog.SetSize(Graphics::C2DSize(250, 150));
    // Set before creation, visibility and enabling must already hold for the new native window,
    // with no pumping in between, so the checks below ask the system and not the object.
    dialog.SetVisible(false);
    dialog.SetEnabled(false);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(Graphics::C2DSize(250, 150), dialog.GetSize());
    EXPECT_EQ(Core::C2DPoint(30, 40), dialog.GetPosition());
    EXPECT_STREQ("Title", dialog.GetTitle());
    EXPECT_FALSE(IsWindowVisible(dialog.GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(dialog.GetHandle()));
    const LONG_PTR style = GetWindowLongPtrA(dialog.GetHandle(), GWL_STYLE);
    EXPECT_EQ(LONG_PTR(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN),
              style & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
    GetClassNameA(dialog.GetHandle(), name, sizeof(name));
    EXPECT_NE(std::string::npos, std::string(name).find("::_Orvel_GUI_DialogWindowClass64_"));
    // the client rectangle lies inside the frame
    const Core::C2DRectangle client = dialog.GetRectangle();
    EXPECT_GE(client.x, 0);
    EXPECT_GT(client.y, 0);
    EXPECT_EQ(dialog.GetClientSize(), Graphics::C2DSize(client.width, client.height));

    // creating again replaces the native window
    const HWND first = dialog.GetHandle();
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(first, dialog.GetHandle());
    // The new handle leads to the same object, so only the native window was replaced.
    EXPECT_EQ(&dialog, dynamic_cast<CDialog*>(CWindowBase::FromHandle(dialog.GetHandle())));
}

// A false from OnCreate has to make Create fail and leave no handle behind.
TEST(WindowBaseTest, AnEventsTargetThatRefusesCreationFailsIt)
{
    class CRefusing : public CNativeWidgetEventsHandler
    {
    public:
        using CNativeWidgetEventsHandler::CNativeWidgetEventsHandler;
        bool OnCreate(const IWindowCreateEvent&) override { return false; }
    };
    class CRefusedWindow : public CFrameWindow
    {
    public:
        CRefusedWindow() : m_refusing(*this) {}
        // Virtual, so Create reaches the replacement target although the base class does the
        // creating.
        IWidgetEventsTarget* GetEventsTarget() override { return &m_refusing; }
        CRefusing m_refusing;
    };
    CRefusedWindow window;
    EXPECT_FALSE(window.Create(nullptr));
    EXPECT_EQ(nullptr, window.GetHandle());
}

// The stored value and the listeners change at once, while the native window follows when its
// posted command runs. Each counter therefore has to move before any pumping, and once per real
// change.
TEST(WindowBaseTest, SettersNotifyOnlyOnChangesAndActThroughTheInvoker)
{
    CFrameWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    int visibility = 0, enable = 0, opacity = 0;
    CFunctionCommand onVisibility([&] { ++visibility; }), onEnable([&] { ++enable; }),
        onOpacity([&] { ++opacity; });
    window.GetVisibilityChangedEvent().AddListener(&onVisibility);
    window.GetEnableChangedEvent().AddListener(&onEnable);
    window.GetOpacityChangedEvent().AddListener(&onOpacity);

    // A new window already counts as visible, so this is no change and nobody is notified.
    window.SetVisible(true);
    EXPECT_EQ(0, visibility);
    window.SetVisible(false);
    // notified at once, shown later on the GUI thread
    EXPECT_EQ(1, visibility);
    EXPECT_TRUE(IsWindowVisible(window.GetHandle()));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window.GetHandle()); }));

    window.SetEnabled(false);
    EXPECT_EQ(1, enable);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowEnabled(window.GetHandle()); }));
    // the posted EnableWindow's WM_ENABLE agrees with the stored flag: no second notification
    EXPECT_EQ(1, enable);
    // an EnableWindow made outside the toolkit is noticed once
    EnableWindow(window.GetHandle(), TRUE);
    // EnableWindow sends WM_ENABLE before it returns, so the stored flag is up to date without
    // pumping.
    EXPECT_TRUE(window.IsEnabled());
    EXPECT_EQ(2, enable);

    // Values are clamped to 0..1 and compared after that, and the counts add up over the rows: 1.5
    // becomes 1.0, the starting value, so 0; 0.5 makes 1; -1.0 becomes 0.0 and makes 2; 0.0
    // changes nothing and leaves 2.
    struct Case
    {
        float set, stored;
        int notifications;
    };
    for (const Case& c :
         {Case{1.5f, 1.0f, 0}, Case{0.5f, 0.5f, 1}, Case{-1.0f, 0.0f, 2}, Case{0.0f, 0.0f, 2}})
    {
        window.SetOpacity(c.set);
        EXPECT_EQ(c.stored, window.GetOpacity()) << c.set;
        EXPECT_EQ(c.notifications, opacity) << c.set;
    }
    EXPECT_TRUE(window.IsTranslucent());
    window.SetOpacity(1.0f);
    EXPECT_FALSE(window.IsTranslucent());
    // The listeners are locals declared after the window and are destroyed before it, so they are
    // unregistered while they still exist.
    window.GetVisibilityChangedEvent().RemoveListener(&onVisibility);
    window.GetEnableChangedEvent().RemoveListener(&onEnable);
    window.GetOpacityChangedEvent().RemoveListener(&onOpacity);
}

TEST(WindowBaseTest, TimersAddedBeforeCreationStartWithTheWindow)
{
    CFrameWindow window;
    int ticks = 0, removedTicks = 0;
    CFunctionCommand timer([&] { ++ticks; }), removed([&] { ++removedTicks; });
    // There is no native window yet to carry a timer, so the provider has to keep the entry and
    // start it on creation.
    window.GetTimerProvider().AddTimer(10, &timer);
    window.GetTimerProvider().AddTimer(10, &removed);
    ASSERT_TRUE(window.Create(nullptr));
    Core::ICommand* pointer = &removed;
    window.GetTimerProvider().RemoveTimer(pointer, false);
    // Waiting for three ticks shows that the timer repeats and does not fire just once.
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    // a WM_TIMER for a removed timer does nothing
    SendMessageA(window.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(&removed), 0);
    // The message sent above carries the command's address as its timer id. The window has to look
    // that id up among its registered timers before it runs anything.
    EXPECT_EQ(0, removedTicks);
    pointer = &timer;
    window.GetTimerProvider().RemoveTimer(pointer, false);
}

TEST(WindowBaseTest, CommandsFromWorkersRunInTheWindowProcedure)
{
    CFrameWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    // Needs no lock although a worker fills the queue, because the commands that write to it run
    // on the GUI thread.
    std::vector<int> order;
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 50; ++i)
                window.GetThreadInvoker().InvokeAsync(
                    new CFunctionCommand([&order, i] { order.push_back(i); }), true);
            // Blocks the worker until the GUI thread has handled it, so done becomes true after
            // this command has run but possibly before some of the posted ones.
            window.GetThreadInvoker().Invoke(new CFunctionCommand([&order] { order.push_back(50); }), true);
            done = true;
        });
    // Both conditions are needed: 50 posted commands and the sent one make 51 entries. Pumping has
    // to come before the join, since the worker's Invoke would otherwise wait for a thread that is
    // waiting for it.
    EXPECT_TRUE(PumpUntil([&] { return done && order.size() == 51; }));
    worker.join();
    // posted commands keep their order; a sent one may overtake those still waiting
    std::vector<int> posted;
    for (int value : order)
        if (value != 50)
            posted.push_back(value);
    ASSERT_EQ(50u, posted.size());
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(i, posted[i]);
}

TEST(WindowBaseTest, AWindowDestroyedWithQueuedCommandsRunsNoneOfThem)
{
    auto window = std::make_unique<CFrameWindow>();
    ASSERT_TRUE(window->Create(nullptr));
    int runs = 0, destroyed = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Counts runs and deletions separately, which tells a command that was dropped from one
        // that was executed and then deleted.
        struct CCounted : CFunctionCommand
        {
            CCounted(int* runs, int* destroyed)
                : CFunctionCommand([runs] { ++*runs; }), m_destroyed(destroyed)
            {
            }
            ~CCounted() override { ++*m_destroyed; }
            int* m_destroyed;
        };
        ASSERT_TRUE(window->GetThreadInvoker().InvokeAsync(new CCounted(&runs, &destroyed), true));
    }
    // the native window goes first: the records are dropped at detach
    window->Destroy();
    // Checked before any pumping, so the three commands were deleted by Destroy itself.
    EXPECT_EQ(3, destroyed);
    // Messages that were posted for the dropped commands may still be delivered; they must find
    // nothing to run.
    PumpFor(30);
    EXPECT_EQ(0, runs);
    window.reset();
}

TEST(WindowBaseTest, AWindowDeletedInItsOwnMessageHandlingReceivesNothingMore)
{
    auto* window = new CFrameWindow();
    ASSERT_TRUE(window->Create(nullptr));
    const HWND handle = window->GetHandle();
    int seen = 0;
    class CDeleter : public Core::TIArgCommand<const IEvent&>
    {
    public:
        // Takes the test's pointer by reference, so deleting the window also clears the variable
        // the test checks.
        CDeleter(CFrameWindow*& window, int& seen) : m_window(window), m_seen(seen) {}
        void Execute(const IEvent& event) override
        {
            // Deleting the window makes the system send it further messages, such as WM_DESTROY.
            // The filter ties the deletion to the one message meant for it.
            if (event.GetNativeEvent().GetMessage() != WM_USER + 7)
                return;
            ++m_seen;
            delete m_window;
            m_window = nullptr;
        }

    private:
        CFrameWindow*& m_window;
        int& m_seen;
    } deleter(window, seen);
    window->GetNativeEvents().AddListener(&deleter);
    // deleted during the post-processing of this message
    SendMessageA(handle, WM_USER + 7, 0, 0);
    EXPECT_EQ(nullptr, window);
    EXPECT_EQ(1, seen);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(nullptr, CWindowBase::FromHandle(handle));
    PumpFor(20);
    EXPECT_EQ(1, seen);

    // deleted by a tick of its own timer
    auto* ticking = new CFrameWindow();
    CFunctionCommand tick(
        [&ticking]
        {
            delete ticking;
            ticking = nullptr;
        });
    // The command is a local of the test, not part of the window, so it survives the deletion it
    // carries out in the middle of its tick.
    ticking->GetTimerProvider().AddTimer(5, &tick);
    ASSERT_TRUE(ticking->Create(nullptr));
    EXPECT_TRUE(PumpUntil([&] { return ticking == nullptr; }));
}

// The owner of a window often deletes the object when its native window goes.
TEST(WindowBaseTest, AWindowDeletedWhenItsNativeWindowGoesReceivesNothingMore)
{
    struct Case
    {
        const char* name;
        bool fromEventsTarget;
    };
    // Each round hooks the deletion up in exactly one place, the destroyed event or the events
    // target, so the expected number of deletions is 1 in both.
    for (const Case& c : {Case{"destroyed event", false}, Case{"events target", true}})
    {
        class CDeletingTarget : public CNativeWidgetEventsHandler
        {
        public:
            CDeletingTarget(IWindowProc& window, std::function<void()> onDestroy)
                : CNativeWidgetEventsHandler(window), m_onDestroy(std::move(onDestroy))
            {
            }
            void OnDestroy(const IEvent&) override
            {
                if (m_onDestroy)
                    m_onDestroy();
            }
            std::function<void()> m_onDestroy;
        };
        class CSelfDeleting : public CFrameWindow
        {
        public:
            explicit CSelfDeleting(std::function<void()> onDestroy) : m_target(*this, std::move(onDestroy)) {}
            IWidgetEventsTarget* GetEventsTarget() override { return &m_target; }
            CDeletingTarget m_target;
        };
        CSelfDeleting* window = nullptr;
        int deletions = 0;
        const auto remove = [&]
        {
            ++deletions;
            delete window;
            window = nullptr;
        };
        window =
            new CSelfDeleting(c.fromEventsTarget ? std::function<void()>(remove) : std::function<void()>());
        CFunctionCommand onDestroyed(remove);
        if (!c.fromEventsTarget)
            window->GetDestroyedEvent().AddListener(&onDestroyed);
        ASSERT_TRUE(window->Create(nullptr)) << c.name;
        const HWND handle = window->GetHandle();
        // The object is gone before this call returns, so the window's own destruction code may
        // not use its members after the notification.
        window->Destroy();
        EXPECT_EQ(nullptr, window) << c.name;
        EXPECT_EQ(1, deletions) << c.name;
        EXPECT_FALSE(IsWindow(handle)) << c.name;
        EXPECT_EQ(nullptr, CWindowBase::FromHandle(handle)) << c.name;
        PumpFor(20);
    }
}

TEST(WindowBaseTest, TheWindowClassesCarryTheirBackgroundsAndNoCursorOrIcon)
{
    CDialog dialog;
    CFrameWindow frame;
    ASSERT_TRUE(dialog.Create(nullptr));
    ASSERT_TRUE(frame.Create(nullptr));
    char module[64];
    // The class names start with the module's address printed by %p, so the expected text has to
    // be built at run time.
    std::snprintf(module, sizeof(module), "%p", static_cast<void*>(GetModuleHandleA(nullptr)));
    struct Case
    {
        HWND window;
        const char* suffix;
        int background;
    };
    for (const Case& c : {Case{dialog.GetHandle(), "::_Orvel_GUI_DialogWindowClass64_", COLOR_BTNFACE},
                          Case{frame.GetHandle(), "::_Orvel_GUI_FrameWindowClass_", COLOR_WINDOW}})
    {
        char name[256] = {};
        GetClassNameA(c.window, name, sizeof(name));
        EXPECT_EQ(std::string(module) + c.suffix, name);
        // System colour brushes are shared handles owned by the system, so comparing handles is
        // enough to tell which colour the class uses.
        EXPECT_EQ(reinterpret_cast<ULONG_PTR>(GetSysColorBrush(c.background)),
                  GetClassLongPtrA(c.window, GCLP_HBRBACKGROUND))
            << c.suffix;
        EXPECT_EQ(0u, GetClassLongPtrA(c.window, GCL_STYLE)) << c.suffix;
        EXPECT_EQ(0u, GetClassLongPtrA(c.window, GCLP_HCURSOR)) << c.suffix;
        EXPECT_EQ(0u, GetClassLongPtrA(c.window, GCLP_HICON)) << c.suffix;
        EXPECT_EQ(0u, GetClassLongPtrA(c.window, GCL_CBWNDEXTRA)) << c.suffix;
    }
}

// Every window and helper window (widget views, hidden invoker windows) goes
// with its window object or its native window.
TEST(WindowBaseTest, WindowsCreatedAndDeletedLeaveNoWindowOfTheThreadBehind)
{
    // Enumerates the thread's windows that are not children; a leaked child would show only
    // through a parent that also stayed.
    const auto count = []
    {
        int n = 0;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND, LPARAM p) -> BOOL
            {
                // A lambda passed as a system callback cannot capture, so the counter comes in
                // through the LPARAM.
                ++*reinterpret_cast<int*>(p);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&n));
        return n;
    };
    // Lets windows and messages left by earlier tests settle before the number to compare with is
    // taken.
    PumpFor(50);
    const int before = count();
    // Twenty rounds make a leak of one window per round stand out from a single stray window.
    for (int i = 0; i < 20; ++i)
    {
        CFrameWindow owner;
        ASSERT_TRUE(owner.Create(nullptr));
        auto dialog = std::make_unique<CFrameWindow>();
        ASSERT_TRUE(dialog->Create(owner.GetHandle()));
        dialog->GetWidget();
        // Odd rounds destroy the native window first and then the object; even rounds leave both
        // to the destructor. Helper windows have to go on either path.
        if (i % 2)
            dialog->Destroy();
        dialog.reset();
    }
    {
        CFrameWindow kept;
        ASSERT_TRUE(kept.Create(nullptr));
        // Creating again on the same object must not leave behind helpers that belonged to the
        // first native window.
        kept.Destroy();
        ASSERT_TRUE(kept.Create(nullptr));
    }
    PumpFor(50);
    EXPECT_EQ(before, count());
}

// Key handlers that delete their window: the default button's click (Enter)
// and the keyboard target's key handler.
TEST(WindowBaseTest, AWindowDeletedByItsKeyHandlersReceivesNothingMore)
{
    class CDeletingKeys : public CNativeKeyboardTarget
    {
    public:
        CDeletingKeys(IWindowProc& window, std::function<void()> onKey)
            : CNativeKeyboardTarget(window), m_onKey(std::move(onKey))
        {
        }
        // Without this answer the key would not be offered to OnKeyDown.
        bool WantsKey(const IKeyEvent&) override { return true; }
        void OnKeyDown(const IKeyEvent&) override { m_onKey(); }
        std::function<void()> m_onKey;
    };
    class CKeyWindow : public CDialog
    {
    public:
        explicit CKeyWindow(std::function<void()> onKey) : m_keys(*this, std::move(onKey)) {}
        IKeyboardTarget* GetKeyboardTarget() override { return &m_keys; }
        CDeletingKeys m_keys;
    };
    // A button with no look or default state of its own: the test needs just a widget whose Click
    // can be made the window's Enter action.
    class CDeletingButton : public CIsolationWidget, public virtual IButton
    {
    public:
        explicit CDeletingButton(std::function<void()> onClick) : m_onClick(std::move(onClick)) {}
        void SetDefault(bool) override {}
        void Click() override { m_onClick(); }
        std::function<void()> m_onClick;
    };
    for (const bool byButton : {true, false})
    {
        CKeyWindow* window = nullptr;
        int deletions = 0;
        const auto remove = [&]
        {
            ++deletions;
            delete window;
            window = nullptr;
        };
        // In the second round the button is neither created nor registered, so the key can reach
        // the keyboard target alone.
        CDeletingButton button(remove);
        window = new CKeyWindow(remove);
        ASSERT_TRUE(window->Create(nullptr));
        const HWND handle = window->GetHandle();
        if (byButton)
        {
            ASSERT_TRUE(button.CreateInWindowHandle(handle));
            window->GetDefaultButtonManager().SetDefaultButton(&button);
        }
        // Enter goes to the default button, the letter A to the keyboard target. Being sent, the
        // message is handled in full, deletion included, before the checks.
        SendMessageA(handle, WM_KEYDOWN, byButton ? VK_RETURN : 'A', 1);
        EXPECT_EQ(1, deletions) << byButton;
        EXPECT_EQ(nullptr, window) << byButton;
        EXPECT_FALSE(IsWindow(handle)) << byButton;
        PumpFor(20);
        EXPECT_EQ(1, deletions) << byButton;
    }
}

TEST(WindowBaseTest, TheContentWidgetSetsTheClientSizeAndIsForgottenWhenItGoes)
{
    CFrameWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    // a foreign child window, seen through its adapter
    const HWND parking =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // A child style needs a parent from the start, so the window is first made inside a popup that
    // is never shown and is then moved over by SetContent.
    const HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 80, parking,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, child);
    IWidget* content = CWidgetAdapter::WidgetFromHandle(child);
    ASSERT_NE(nullptr, content);
    window.SetContent(content, false);
    EXPECT_EQ(window.GetHandle(), GetParent(child));
    EXPECT_EQ(content, window.GetWidget());
    // The window grew or shrank to fit the content, so the child keeps the 120 by 80 it was
    // created with.
    EXPECT_EQ(Graphics::C2DSize(120, 80), window.GetClientSize());
    // a later change of the widget's size resizes the window again
    MoveWindow(child, 0, 0, 150, 90, TRUE);
    EXPECT_EQ(Graphics::C2DSize(150, 90), window.GetClientSize());
    // the widget goes: the window forgets it
    DestroyWindow(child);
    EXPECT_EQ(nullptr, window.GetContent());
    // Compares the old address without using it; the adapter behind it may no longer exist.
    EXPECT_NE(content, window.GetWidget());
    DestroyWindow(parking);
}

TEST(WindowBaseTest, TabWalksTheEnabledTabStopsAndWraps)
{
    CDialog dialog;
    dialog.SetSize(Graphics::C2DSize(300, 200));
    ASSERT_TRUE(dialog.Create(nullptr));
    std::vector<HWND> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, i * 20, 50,
                                           20, dialog.GetHandle(), nullptr, nullptr, nullptr));
    // One disabled tab stop among four, so that walking has something to skip.
    EnableWindow(children[2], FALSE);
    const auto tab = [&](bool shift)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // A sent WM_KEYDOWN carries no modifier state, so Shift is set in the thread's key table,
        // where the high bit 0x80 means held down.
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_TAB, 1);
        return GetFocus();
    };
    // the next enabled tab stop in a direction, computed from the z-order
    const auto expected = [&](HWND from, UINT step, UINT wrap)
    {
        HWND candidate = from;
        do
        {
            HWND next = GetWindow(candidate, step);
            candidate = next ? next : GetWindow(candidate, wrap);
        } while (!IsWindowEnabled(candidate));
        return candidate;
    };
    SetFocus(dialog.GetHandle());
    ASSERT_EQ(dialog.GetHandle(), GetFocus());
    // from the window itself: its first child
    EXPECT_EQ(GetWindow(dialog.GetHandle(), GW_CHILD), tab(false));
    // Three children are enabled, so six steps go round twice and pass the wrap in each round.
    for (int i = 0; i < 6; ++i)
    {
        const HWND from = GetFocus();
        EXPECT_EQ(expected(from, GW_HWNDPREV, GW_HWNDLAST), tab(false)) << i;
        EXPECT_NE(children[2], GetFocus());
    }
    for (int i = 0; i < 6; ++i)
    {
        const HWND from = GetFocus();
        EXPECT_EQ(expected(from, GW_HWNDNEXT, GW_HWNDFIRST), tab(true)) << i;
    }
    tab(false);
    // no sibling is an enabled tab stop: the first candidate gets the focus anyway
    SetFocus(children[0]);
    for (HWND child : children)
        SetWindowLongPtrA(child, GWL_STYLE, GetWindowLongPtrA(child, GWL_STYLE) & ~WS_TABSTOP);
    // The same direction as Tab without Shift, including the wrap to the last sibling, but without
    // asking for a tab stop.
    HWND first = GetWindow(children[0], GW_HWNDPREV);
    if (!first)
        first = GetWindow(children[0], GW_HWNDLAST);
    EXPECT_EQ(first, tab(false));
    BYTE keys[256] = {};
    // The key table belongs to the thread and outlives this test, so it is cleared for the tests
    // that follow.
    SetKeyboardState(keys);
}

TEST(WindowBaseTest, TheDialogCodeAsksForAllKeysOnlyWithAKeyboardTargetOfItsOwn)
{
    CDialog plain;
    ASSERT_TRUE(plain.Create(nullptr));
    EXPECT_EQ(0, SendMessageA(plain.GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);

    class CKeys : public CDialog
    {
    public:
        // Accepts every key and records its code, so the order of arrival can be compared as a
        // whole.
        class CTarget : public CNativeKeyboardTarget
        {
        public:
            using CNativeKeyboardTarget::CNativeKeyboardTarget;
            bool WantsKey(const IKeyEvent&) override { return true; }
            void OnKeyDown(const IKeyEvent& event) override { keys.push_back(event.GetKey()); }
            std::vector<int> keys;
        };
        CKeys() : m_target(*this) {}
        IKeyboardTarget* GetKeyboardTarget() override { return &m_target; }
        CTarget m_target;
    } keyed;
    ASSERT_TRUE(keyed.Create(nullptr));
    // Compared for equality and not by mask, so no other dialog code bit may be set either.
    EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageA(keyed.GetHandle(), WM_GETDLGCODE, 0, 0));
    SendMessageA(keyed.GetHandle(), WM_KEYDOWN, VK_UP, 1);
    SendMessageA(keyed.GetHandle(), WM_CHAR, 'a', 1);
    // Escape without close-on-Escape goes on to the keyboard target
    SendMessageA(keyed.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // Key messages and character messages end up in the same OnKeyDown: the letter arrives as
    // eKeyCharacter, between the two virtual keys.
    EXPECT_EQ((std::vector<int>{eKeyUp, eKeyCharacter, eKeyEscape}), keyed.m_target.keys);
    EXPECT_NE(nullptr, keyed.GetHandle());
}

} // namespace
} // namespace Orvel::GUI
