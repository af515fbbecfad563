// The OpenGL view where no context can be made (wine's null display driver
// offers no OpenGL pixel format): the window exists and shows nothing, the
// reason is logged, and the view and the window around it go on working.

#include "Orvel/GUI/OpenGL/3DObject.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"

#include "Support/GLTestWindow_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::GUI::OpenGL;
using GLTest::CDeleter;
using GLTest::CHostWindow;
using GLTest::CMessages;
using GLTest::CPoisonedViewer;
using GLTest::Pack;
using GLTest::Pump;

// Answers false only when Wine's registry names exactly "null" as the graphics driver. A missing
// key or value counts as a real display, so the tests are skipped there rather than failing.
bool ShowsOpenGL()
{
    // the null driver has no OpenGL; a real display (the screen stage's) does
    char name[64] = {};
    // In and out parameter: it passes the buffer's capacity in and receives the length of the
    // stored value.
    DWORD size = sizeof(name);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return true;
    const LONG status =
        RegQueryValueExA(key, "Graphics", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(key);
    // The status is tested first, so the name is looked at only after a successful read.
    return status != ERROR_SUCCESS || std::string(name) != "null";
}

class OpenGLNullDriver : public ::testing::Test
{
protected:
    // A skip issued in SetUp also keeps the test body from running, so the tests below may rely on
    // there being no context.
    void SetUp() override
    {
        if (ShowsOpenGL())
            GTEST_SKIP() << "this prefix draws with a real display driver; the view has a context here";
    }
};

TEST_F(OpenGLNullDriver, TheViewIsCreatedEmptyWithALoggedReason)
{
    CHostWindow host;
    CMessages log;
    CGUI3DObjectViewer viewer(nullptr);
    // The log has to be attached before the window is created, because creation is when the
    // missing context is reported.
    viewer.SetMessageLog(&log);
    viewer.SetSize(Orvel::Graphics::C2DSize(120, 80));
    ASSERT_TRUE(viewer.CreateInWindowHandle(host.handle));
    EXPECT_TRUE(viewer.IsCreated());
    EXPECT_TRUE(IsWindow(viewer.GetHandle()));
    // Being created and having a context are separate states: the window is real, while BeginGL
    // refuses and the driver strings stay empty rather than null.
    EXPECT_FALSE(viewer.HasContext());
    EXPECT_FALSE(viewer.BeginGL());
    EXPECT_STREQ(viewer.GetVendor(), "");
    EXPECT_STREQ(viewer.GetRenderer(), "");
    EXPECT_STREQ(viewer.GetVersion(), "");
    EXPECT_EQ(viewer.GetSampleCount(), 0);
    // Exactly one message is expected, and as a warning, since the creation itself succeeded.
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.kinds[0], Orvel::Core::IMessageLog::eWarning);
    EXPECT_NE(log.texts[0].find("no rendering context"), std::string::npos) << log.texts[0];
}

TEST_F(OpenGLNullDriver, TheViewGoesOnWorkingWithoutAContext)
{
    CHostWindow host;
    CMessages log;
    auto* root = new C3DCompositeObject();
    CGUI3DObjectViewer viewer(root);
    viewer.SetMessageLog(&log);
    viewer.SetSize(Orvel::Graphics::C2DSize(120, 80));
    ASSERT_TRUE(viewer.CreateInWindowHandle(host.handle));
    HWND window = viewer.GetHandle();

    // painting, resizing and tree changes run without drawing
    root->SetOpacity(0.5f);
    // RDW_UPDATENOW makes the window paint before the call returns, so a failure in painting would
    // show up here.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    viewer.SetSize(Orvel::Graphics::C2DSize(60, 40));
    Pump();
    // No update region may remain. A paint handler that returned early without validating the
    // window would be sent WM_PAINT again and again.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));

    // the wheel needs no context
    SendMessageA(window, WM_MOUSEWHEEL, WPARAM(uint32_t(240) << 16), Pack(30, 20));
    // The wheel delta sits in the high word of wParam. 240 is two notches of 120, and each moves
    // the view by -0.3.
    EXPECT_NEAR(viewer.GetTranslationZ(), -0.6f, 1e-6f);
    // a drag has nothing to turn against: the rotation stays
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(30, 20));
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, Pack(40, 25));
    SendMessageA(window, WM_LBUTTONUP, 0, Pack(40, 25));
    EXPECT_EQ(viewer.GetRotationX(), 0.0f);
    EXPECT_EQ(viewer.GetRotationY(), 0.0f);
    // The drag changed nothing, yet its view capture still has to be closed by the button up.
    EXPECT_FALSE(viewer.GetViewCapture()->IsCaptured());
    // the right button still resets
    viewer.SetDefaultTranslationZ(-5.0f);
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, Pack(30, 20));
    SendMessageA(window, WM_RBUTTONUP, 0, Pack(30, 20));
    EXPECT_EQ(viewer.GetTranslationZ(), -5.0f);

    // the window around it keeps working
    EXPECT_TRUE(SetWindowTextA(host.handle, "still here"));
    char title[32] = {};
    GetWindowTextA(host.handle, title, sizeof(title));
    EXPECT_STREQ(title, "still here");
    // The handle was saved earlier, so the window can still be checked once the view has destroyed
    // it.
    viewer.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(viewer.HasContext());
}

// View changes are bracketed by a capture, and one that is already open is shared. The left button
// down opens it, the wheel and the reset happen inside it, and only the left button up closes it.
TEST_F(OpenGLNullDriver, AWheelTurnOrAResetDuringADragStaysInsideTheDragsCapture)
{
    CHostWindow host;
    CMessages log;
    CGUI3DObjectViewer viewer(nullptr);
    viewer.SetMessageLog(&log);
    viewer.SetSize(Orvel::Graphics::C2DSize(120, 80));
    ASSERT_TRUE(viewer.CreateInWindowHandle(host.handle));
    HWND window = viewer.GetHandle();
    viewer.SetDefaultTranslationZ(-5.0f);
    std::vector<int> order;
    Orvel::Core::ICapture* capture = viewer.GetViewCapture();
    // The probes write 0 for a begin and 1 for an end into one list, so it shows the number of
    // captures as well as their order. A nested capture that was reported would appear as extra
    // entries.
    GLTest::COrderProbe begin(&capture->GetCaptureBeginEvent(), 0, order);
    GLTest::COrderProbe end(&capture->GetCaptureEndEvent(), 1, order);

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(30, 20));
    // The low word carries the buttons held and the high word the delta, here one notch, which
    // gives -0.3.
    SendMessageA(window, WM_MOUSEWHEEL, WPARAM(MK_LBUTTON | (uint32_t(120) << 16)), Pack(30, 20));
    EXPECT_NEAR(viewer.GetTranslationZ(), -0.3f, 1e-6f);
    EXPECT_TRUE(capture->IsCaptured());
    SendMessageA(window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Pack(30, 20));
    // The reset takes effect at the button down, not at the button up.
    EXPECT_EQ(viewer.GetTranslationZ(), -5.0f);
    EXPECT_TRUE(capture->IsCaptured());
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Pack(40, 25));
    SendMessageA(window, WM_RBUTTONUP, MK_LBUTTON, Pack(40, 25));
    // Releasing the right button must not end a capture that belongs to the left button's drag.
    EXPECT_TRUE(capture->IsCaptured());
    SendMessageA(window, WM_LBUTTONUP, 0, Pack(40, 25));
    EXPECT_FALSE(capture->IsCaptured());
    // the whole gesture is one edit
    EXPECT_EQ(order, (std::vector<int>{0, 1}));

    // on their own, a wheel turn and a reset are one edit each
    order.clear();
    SendMessageA(window, WM_MOUSEWHEEL, WPARAM(uint32_t(120) << 16), Pack(30, 20));
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, Pack(30, 20));
    SendMessageA(window, WM_RBUTTONUP, 0, Pack(30, 20));
    // Two separate pairs: without a drag around them, the wheel turn and the reset each open and
    // close their own capture.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_FALSE(capture->IsCaptured());
}

TEST_F(OpenGLNullDriver, ADragWhoseMouseCaptureIsTakenEndsItsViewCapture)
{
    CHostWindow host;
    CMessages log;
    CGUI3DObjectViewer viewer(nullptr);
    viewer.SetMessageLog(&log);
    viewer.SetSize(Orvel::Graphics::C2DSize(120, 80));
    ASSERT_TRUE(viewer.CreateInWindowHandle(host.handle));
    HWND window = viewer.GetHandle();
    std::vector<int> order;
    Orvel::Core::ICapture* capture = viewer.GetViewCapture();
    GLTest::COrderProbe begin(&capture->GetCaptureBeginEvent(), 0, order);
    GLTest::COrderProbe end(&capture->GetCaptureEndEvent(), 1, order);

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(30, 20));
    // The drag also holds the Windows mouse capture, which is what another window can take away.
    ASSERT_EQ(GetCapture(), window);
    EXPECT_TRUE(capture->IsCaptured());
    // another window takes the mouse; the button comes up elsewhere
    SetCapture(host.handle);
    // SetCapture sends WM_CAPTURECHANGED to the window that loses the mouse before it returns, so
    // the view capture is already closed here, without any button up.
    EXPECT_FALSE(capture->IsCaptured());
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    // Frees the mouse from the host window, so that the later drag starts from a clean state.
    ReleaseCapture();
    // a later left button up in the view ends nothing more
    SendMessageA(window, WM_LBUTTONUP, 0, Pack(40, 25));
    // The end was reported when the mouse was lost. Reporting it again would leave listeners with
    // an end that has no begin.
    EXPECT_EQ(order, (std::vector<int>{0, 1}));

    // an ordinary drag still ends once, at its button up
    order.clear();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(30, 20));
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, Pack(40, 25));
    SendMessageA(window, WM_LBUTTONUP, 0, Pack(40, 25));
    // Giving up the mouse at the button up changes the capture as well, so this drag has two
    // possible occasions to end. It must still report only one.
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_NE(GetCapture(), window);
}

// A listener may delete the viewer while it is still handling a message. Once a notification
// returns, the handler must therefore not use the viewer's members without knowing that it still
// exists, and this includes closing the capture.
TEST_F(OpenGLNullDriver, AViewDeletedByAListenerDuringAGestureIsNotTouchedAgain)
{
    struct Case
    {
        const char* name;
        // Index into the events array built below, whose order must stay the same as this list.
        int event; // 0..5: tx, ty, tz, rx, ry, rz
        UINT message;
        WPARAM flags;
    };
    const Case cases[] = {
        {"wheel, tz listener", 2, WM_MOUSEWHEEL, WPARAM(uint32_t(120) << 16)},
        {"reset, tx listener", 0, WM_RBUTTONDOWN, MK_RBUTTON},
        {"reset, rz listener", 5, WM_RBUTTONDOWN, MK_RBUTTON},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CHostWindow host;
        CMessages log;
        CPoisonedViewer* viewer = CPoisonedViewer::Make();
        viewer->SetMessageLog(&log);
        viewer->SetSize(Orvel::Graphics::C2DSize(120, 80));
        ASSERT_TRUE(viewer->CreateInWindowHandle(host.handle));
        // These defaults differ from the starting values, so a reset really changes the x
        // translation and the z rotation that the two reset cases listen to.
        viewer->SetDefaultTranslationX(1.0f);
        viewer->SetDefaultRotationZ(10.0f);
        // Kept separately because the viewer can no longer be asked for its handle after the
        // deletion.
        HWND window = viewer->GetHandle();
        CDeleter deleter(viewer);
        Orvel::Core::IEventProvider* events[] = {
            viewer->GetTranslationXEvents(), viewer->GetTranslationYEvents(), viewer->GetTranslationZEvents(),
            viewer->GetRotationXEvents(),    viewer->GetRotationYEvents(),    viewer->GetRotationZEvents()};
        // The listener is attached after the defaults are set and the window is created, so it
        // fires during the message and not during the preparation.
        events[c.event]->AddListener(&deleter.Command());
        // The viewer is destroyed inside this call, while its window's message handling is still
        // on the stack.
        SendMessageA(window, c.message, c.flags, Pack(30, 20));
        // Null shows that the listener ran. Without this check, a notification that never came
        // would pass unnoticed.
        EXPECT_EQ(viewer, nullptr);
        EXPECT_FALSE(IsWindow(window));
        CPoisonedViewer::Kill(viewer);
    }
    CPoisonedViewer::Bury();
}

// Both ways of creation refuse a null parent and leave the viewer uncreated. The root exists all
// the same: given null, the viewer provides one itself, before any window is made.
TEST_F(OpenGLNullDriver, CreationNeedsAParent)
{
    CGUI3DObjectViewer viewer(nullptr);
    EXPECT_FALSE(viewer.CreateInWindowHandle(nullptr));
    EXPECT_FALSE(viewer.CreateInWidget(nullptr));
    EXPECT_FALSE(viewer.IsCreated());
    EXPECT_NE(viewer.GetRoot(), nullptr);
}

} // namespace
