// The OpenGL view with a real context (wine's X11 driver on Xvfb with Mesa's
// software renderer; the test command's "screen" stage provides the display):
// the context's texts, the viewpoint and its events, the gestures from real
// mouse messages, the recorded geometry of a render and the pixels the
// context draws.

#include "Orvel/GUI/OpenGL/3DObject.h"
#include "Orvel/GUI/OpenGL/GLRecorder.h"
#include "Orvel/GUI/OpenGL/OpenGLPropertyWrappers_win32.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"

#include "Support/GLTestWindow_win32.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::GUI::OpenGL;
using GLTest::CDeleter;
using GLTest::CHostWindow;
using GLTest::CMessages;
using GLTest::COrderProbe;
using GLTest::CPoisonedViewer;
using GLTest::Pack;
using GLTest::Pump;
using GLTest::SetModifiers;

// Written out here because the standard headers offer no pi constant before C++20.
constexpr double kPi = 3.14159265358979323846;
// With these sizes the centre is pixel (100, 75). The expected angles, pans and pixel positions
// below are computed from both constants, while readbacks allocate exactly kWidth x kHeight x 4
// bytes, so a view that is read back must have this size.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A flat square of side 2 about the origin in one colour.
class CSquare : public C3DObjectBase
{
public:
    // Drawing goes through GetGLCalls() and not straight to gl functions, which lets a
    // CGLCallsScope divert the same code into a recorder. The vertices run counter-clockwise from
    // the lower left, so index 2 is the corner (1, 1) that the render test looks up. Opacity
    // travels as the alpha of the colour.
    void DrawObject() override
    {
        IGLCalls& gl = GetGLCalls();
        gl.PolygonMode(GL::kFrontAndBack, GL::kFill);
        gl.Begin(GL::kQuads);
        gl.Color4f(1.0f, 1.0f, 1.0f, GetOpacity());
        gl.Vertex3f(-1.0f, -1.0f, 0.0f);
        gl.Vertex3f(1.0f, -1.0f, 0.0f);
        gl.Vertex3f(1.0f, 1.0f, 0.0f);
        gl.Vertex3f(-1.0f, 1.0f, 0.0f);
        gl.End();
    }
};

// Counts the begin and end of the view capture.
class CCaptureCounter
{
public:
    // Both probes write into one list, 0 for a begin and 1 for an end. A complete capture
    // therefore reads {0, 1}, and a nested, repeated or unfinished one gives a different list.
    explicit CCaptureCounter(Orvel::Core::ICapture* capture)
        : m_begin(&capture->GetCaptureBeginEvent(), 0, order), m_end(&capture->GetCaptureEndEvent(), 1, order)
    {
    }
    // Declared before the probes because members are constructed in order of declaration: the list
    // exists when the probes receive it and is destroyed after them.
    std::vector<int> order;

private:
    COrderProbe m_begin;
    COrderProbe m_end;
};

// Each test gets its own host window, tree and viewer with a live context. A fatal failure in
// SetUp skips the test body but still runs TearDown, so TearDown has to cope with members that
// were never filled.
class OpenGLViewerScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<CHostWindow>(kWidth + 40, kHeight + 40);
        square = new CSquare();
        auto* root = new C3DCompositeObject();
        // The fixture keeps only a plain pointer to the square, so that a test can change its
        // opacity or visibility once it is in the tree.
        root->AddChild(square);
        viewer = std::make_unique<CGUI3DObjectViewer>(root);
        // Set before the window is created, so that messages from making the context are kept and
        // the assertion below can print the first one.
        viewer->SetMessageLog(&log);
        viewer->SetSize(Orvel::Graphics::C2DSize(kWidth, kHeight));
        ASSERT_TRUE(viewer->CreateInWindowHandle(host->handle));
        ASSERT_TRUE(viewer->HasContext())
            << "no OpenGL context on this display; messages: " << (log.texts.empty() ? "" : log.texts[0]);
        window = viewer->GetHandle();
        Pump();
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion between two SetModifiers calls would otherwise
        // leave a key down for the next test. The first argument is Shift, the second Ctrl.
        SetModifiers(false, false);
        // The viewer goes first because its window lives inside the host's: destroying a parent
        // window destroys its children, which would take the window away from a viewer that still
        // exists.
        viewer.reset();
        host.reset();
    }

    // SendMessageA returns only after the window procedure has handled the message, so a test can
    // check the outcome on the next line without pumping.
    void Send(UINT message, WPARAM flags, int x, int y) { SendMessageA(window, message, flags, Pack(x, y)); }
    // A single move lies between press and release, so a drag yields at most one round of
    // viewpoint notifications.
    void Drag(int x0, int y0, int x1, int y1, WPARAM extra = 0)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON | extra, x0, y0);
        Send(WM_MOUSEMOVE, MK_LBUTTON | extra, x1, y1);
        Send(WM_LBUTTONUP, extra, x1, y1);
    }
    // The numbers pushed into order are 0, 1, 2 for translation x, y, z and 3, 4, 5 for rotation
    // x, y, z. Callers declare order before probes, so that the probes are destroyed while the
    // list still exists. Holding them by pointer keeps each probe at its address when the vector
    // grows.
    void WatchViewpoint(std::vector<std::unique_ptr<COrderProbe>>& probes, std::vector<int>& order)
    {
        Orvel::Core::IEventProvider* events[] = {
            viewer->GetTranslationXEvents(), viewer->GetTranslationYEvents(), viewer->GetTranslationZEvents(),
            viewer->GetRotationXEvents(),    viewer->GetRotationYEvents(),    viewer->GetRotationZEvents()};
        for (int i = 0; i < 6; ++i)
            probes.push_back(std::make_unique<COrderProbe>(events[i], i, order));
    }

    CMessages log;
    std::unique_ptr<CHostWindow> host;
    CSquare* square = nullptr;
    std::unique_ptr<CGUI3DObjectViewer> viewer;
    HWND window = nullptr;
};

TEST_F(OpenGLViewerScreen, TheTextsDescribeTheRealContext)
{
    const std::string vendor = viewer->GetVendor();
    const std::string renderer = viewer->GetRenderer();
    const std::string version = viewer->GetVersion();
    EXPECT_FALSE(vendor.empty());
    EXPECT_FALSE(renderer.empty());
    ASSERT_FALSE(version.empty());
    // A GL version string begins with its major number. The cast is needed because isdigit is
    // undefined for negative char values.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[0]))) << version;
    // what the context says when asked directly
    ASSERT_TRUE(viewer->BeginGL());
    // glGetString answers for the context current on this thread, so these direct reads must stay
    // between BeginGL and EndGL.
    EXPECT_EQ(vendor, reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_EQ(renderer, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    viewer->EndGL();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_GT(viewer->GetPixelFormatIndex(), 0);
    const int samples = viewer->GetSampleCount();
    // The number of samples depends on the pixel formats the display offers, so several results
    // are accepted.
    EXPECT_TRUE(samples == 0 || samples == 2 || samples == 4) << samples;
    // a real display makes a context at the first try: nothing to report
    EXPECT_TRUE(log.texts.empty()) << log.texts[0];
    // the skin's "renderer" row reads the same text
    Orvel::DataModel::Objects::CStringInfo info;
    std::unique_ptr<Orvel::DataModel::TIConstCaptureObjectWrapper<
        const char*, Orvel::DataModel::Objects::IConstStringInfo>>
        row(CreateViewerTextWrapper(viewer.get(), eViewerRenderer, info));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(renderer, row->GetValue());
}

TEST_F(OpenGLViewerScreen, DefaultAndCurrentViewpoint)
{
    EXPECT_EQ(viewer->GetTranslationX(), 0.0f);
    EXPECT_EQ(viewer->GetTranslationY(), 0.0f);
    EXPECT_EQ(viewer->GetTranslationZ(), 0.0f);
    EXPECT_EQ(viewer->GetRotationX(), 0.0f);
    EXPECT_EQ(viewer->GetRotationY(), 0.0f);
    EXPECT_EQ(viewer->GetRotationZ(), 0.0f);
    EXPECT_EQ(viewer->GetRatioX(), 1.0f);
    EXPECT_EQ(viewer->GetRatioY(), 1.0f);
    EXPECT_EQ(viewer->GetRatioZ(), 1.0f);

    std::vector<int> order;
    std::vector<std::unique_ptr<COrderProbe>> probes;
    WatchViewpoint(probes, order);
    viewer->SetRotationX(90.0f);
    viewer->SetRotationX(90.0f);
    viewer->SetTranslationY(0.5f);
    viewer->SetRatioZ(2.0f);
    // Four setter calls give two entries: 3 for the first rotation and 1 for the translation.
    // Setting 90 degrees again is silent because the value does not change, and a ratio raises
    // none of the six viewpoint events.
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    EXPECT_NEAR(viewer->GetRotationX(), 90.0f, 1e-5f);
    EXPECT_EQ(viewer->GetTranslationY(), 0.5f);
    EXPECT_EQ(viewer->GetRatioZ(), 2.0f);
    // defaults are stored only
    viewer->SetDefaultTranslationZ(-5.0f);
    viewer->SetDefaultRotationY(30.0f);
    EXPECT_EQ(viewer->GetTranslationZ(), 0.0f);
    EXPECT_EQ(viewer->GetRotationY(), 0.0f);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(OpenGLViewerScreen, ResetRestoresTheDefaultsAndNotifiesAllSixInOrder)
{
    viewer->SetDefaultTranslationZ(-5.0f);
    viewer->SetDefaultRotationY(30.0f);
    viewer->SetTranslationX(1.0f);
    viewer->SetRotationX(45.0f);
    viewer->SetRatioX(3.0f);
    std::vector<int> order;
    std::vector<std::unique_ptr<COrderProbe>> probes;
    WatchViewpoint(probes, order);
    // The setters above also mark the window for repaint. Handling that first lets the update
    // region found after the reset be credited to the reset itself.
    Pump();
    viewer->ResetViewpoint();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(viewer->GetTranslationX(), 0.0f);
    EXPECT_EQ(viewer->GetTranslationZ(), -5.0f);
    EXPECT_EQ(viewer->GetRotationX(), 0.0f);
    EXPECT_NEAR(viewer->GetRotationY(), 30.0f, 1e-5f);
    // the ratios are not part of the viewpoint
    EXPECT_EQ(viewer->GetRatioX(), 3.0f);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    // also when nothing changes
    order.clear();
    viewer->ResetViewpoint();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(OpenGLViewerScreen, RightButtonResetsInsideOneCapture)
{
    // Gives the reset something to change: with a default of 0 the z value would be the same
    // before and after the click.
    viewer->SetDefaultTranslationZ(-5.0f);
    CCaptureCounter capture(viewer->GetViewCapture());
    std::vector<int> order;
    std::vector<std::unique_ptr<COrderProbe>> probes;
    WatchViewpoint(probes, order);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, 50, 50);
    Send(WM_RBUTTONUP, 0, 50, 50);
    EXPECT_EQ(viewer->GetTranslationZ(), -5.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // One begin and one end around six notifications: the whole reset counts as a single edit.
    EXPECT_EQ(capture.order, (std::vector<int>{0, 1}));
    EXPECT_FALSE(viewer->GetViewCapture()->IsCaptured());
}

TEST_F(OpenGLViewerScreen, WheelZooms)
{
    CCaptureCounter capture(viewer->GetViewCapture());
    std::vector<int> order;
    std::vector<std::unique_ptr<COrderProbe>> probes;
    WatchViewpoint(probes, order);
    // WM_MOUSEWHEEL carries its signed delta in the high word, 120 per notch, so 240 is two
    // notches.
    const WPARAM twoNotches = WPARAM(uint32_t(240) << 16);
    // The step through uint16_t keeps the sign bits inside the high word: -120 becomes 0xFF88, and
    // after the shift the parameter is 0xFF880000.
    const WPARAM oneNotchBack = WPARAM(uint32_t(uint16_t(-120)) << 16);
    // toward the viewer from 0: nothing moves, nothing is told
    Send(WM_MOUSEWHEEL, oneNotchBack, 50, 50);
    EXPECT_EQ(viewer->GetTranslationZ(), 0.0f);
    EXPECT_TRUE(order.empty());
    // A wheel message opens and closes a capture even when the clamp at 0 leaves the view where it
    // was.
    EXPECT_EQ(capture.order, (std::vector<int>{0, 1}));
    Send(WM_MOUSEWHEEL, twoNotches, 50, 50);
    // Two notches of 0.3 each move the view from 0 to -0.6, and only the z event fires.
    EXPECT_NEAR(viewer->GetTranslationZ(), -0.6f, 1e-6f);
    EXPECT_EQ(order, (std::vector<int>{2}));
    // Shift: a tenth of the step
    SetModifiers(true, false);
    Send(WM_MOUSEWHEEL, WPARAM(uint32_t(120) << 16), 50, 50);
    SetModifiers(false, false);
    EXPECT_NEAR(viewer->GetTranslationZ(), -0.63f, 1e-6f);
    // From -9.8 two notches would reach -10.4. The result is clamped to the limit, so it can be
    // compared exactly.
    viewer->SetTranslationZ(-9.8f);
    Send(WM_MOUSEWHEEL, twoNotches, 50, 50);
    EXPECT_EQ(viewer->GetTranslationZ(), -10.0f);
}

// The turn that a drag from the view's centre by (dx, dy) pixels gives, in
// degrees: the trackball points are the sphere's top and the point under
// the mouse, and the turn is the angle between them.
double CentreDragAngle(int dx, int dy)
{
    // The sphere's top is (0, 0, 1), so its dot product with the point under the mouse is just z,
    // and acos(z) is the turn. For dx = 30: x = 60 / 199 = 0.302, z = 0.953, about 17.5 degrees.
    // The offset must stay inside the unit circle, or the root is taken of a negative number. The
    // angle carries no direction; callers supply the sign.
    const double x = dx * 2.0 / (kWidth - 1);
    const double y = dy * -2.0 / (kHeight - 1);
    const double z = std::sqrt(1.0 - x * x - y * y);
    return std::acos(z) * 180.0 / kPi;
}

TEST_F(OpenGLViewerScreen, TrackballTurnsAboutTheAxisAcrossTheDrag)
{
    viewer->SetTranslationZ(-5.0f);
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    CCaptureCounter capture(viewer->GetViewCapture());
    std::vector<int> order;
    std::vector<std::unique_ptr<COrderProbe>> probes;
    WatchViewpoint(probes, order);

    // to the right: a turn about the y axis
    Send(WM_LBUTTONDOWN, MK_LBUTTON, cx, cy);
    // The capture opens with the press, before any movement, and stays open until the button is
    // released.
    EXPECT_TRUE(viewer->GetViewCapture()->IsCaptured());
    Send(WM_MOUSEMOVE, MK_LBUTTON, cx + 30, cy);
    // A turn reports all three angles in the order x, y, z, although this one alters only y
    // noticeably.
    EXPECT_EQ(order, (std::vector<int>{3, 4, 5}));
    Send(WM_LBUTTONUP, 0, cx + 30, cy);
    EXPECT_EQ(capture.order, (std::vector<int>{0, 1}));
    EXPECT_NEAR(viewer->GetRotationY(), -CentreDragAngle(30, 0), 1e-3);
    EXPECT_NEAR(viewer->GetRotationX(), 0.0f, 1e-3f);
    EXPECT_NEAR(viewer->GetRotationZ(), 0.0f, 1e-3f);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));

    // downward from the centre: a turn about the x axis
    viewer->SetRotationY(0.0f);
    order.clear();
    Drag(cx, cy, cx, cy + 20);
    EXPECT_NEAR(viewer->GetRotationX(), -CentreDragAngle(0, 20), 1e-3);
    EXPECT_NEAR(viewer->GetRotationY(), 0.0f, 1e-3f);
    EXPECT_EQ(order, (std::vector<int>{3, 4, 5}));

    // a drag of zero length turns nothing
    order.clear();
    // Press and move fall on the same point, so there is no axis to turn about and the angles are
    // neither written nor announced.
    Drag(cx + 10, cy + 10, cx + 10, cy + 10);
    EXPECT_TRUE(order.empty());
    // a move without the button pressed first is no drag
    Send(WM_MOUSEMOVE, MK_LBUTTON, cx + 40, cy);
    EXPECT_TRUE(order.empty());
}

TEST_F(OpenGLViewerScreen, ControlDragPansInThePlaneOfTheView)
{
    viewer->SetTranslationZ(-5.0f);
    std::vector<int> order;
    std::vector<std::unique_ptr<COrderProbe>> probes;
    WatchViewpoint(probes, order);
    // Drag is called without MK_CONTROL in its flags, so the pan is chosen from the key state set
    // here.
    SetModifiers(false, true);
    Drag(100, 60, 100, 70);
    SetModifiers(false, false);
    // 10 pixels of 150 down the window at depth 5 with a 45 degree view:
    // the window's y as it comes moves the scene's y the other way
    const double expected = -(10.0 * 2.0 / kHeight) * 5.0 * std::tan(22.5 * kPi / 180.0);
    // Half the visible height at depth 5 is 5 x tan 22.5, about 2.07, and 10 pixels are 0.133 of
    // half the window, so the expected shift is about -0.276.
    EXPECT_NEAR(viewer->GetTranslationY(), expected, 1e-4);
    EXPECT_LT(viewer->GetTranslationY(), 0.0f);
    EXPECT_NEAR(viewer->GetTranslationX(), 0.0f, 1e-6f);
    EXPECT_EQ(viewer->GetRotationX(), 0.0f);
    EXPECT_EQ(viewer->GetRotationY(), 0.0f);
    // Unlike a turn, a pan announces only the coordinate that changed.
    EXPECT_EQ(order, (std::vector<int>{1}));

    // both buttons pan too; sideways moves x with the mouse
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 60);
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 120, 60);
    Send(WM_LBUTTONUP, 0, 120, 60);
    const double aspect = double(float(kWidth) / float(kHeight));
    // 20 pixels are 0.2 of half the width. Times 2.07 and the aspect of 4:3 this gives about
    // 0.552. The aspect scales x only, since the 45 degrees are the vertical view angle.
    const double expectedX = (20.0 * 2.0 / kWidth) * 5.0 * std::tan(22.5 * kPi / 180.0) * aspect;
    EXPECT_NEAR(viewer->GetTranslationX(), expectedX, 1e-4);
    EXPECT_EQ(viewer->GetRotationY(), 0.0f);
}

TEST_F(OpenGLViewerScreen, AViewDeletedByAListenerDuringADragIsNotTouchedAgain)
{
    struct Case
    {
        const char* name;
        int event; // 0..5: tx, ty, tz, rx, ry, rz; 6: the capture's begin
        WPARAM keys;
        // Pixels to the right of the centre for the move. The press case needs none, as its view
        // is gone before a move would be sent.
        int dx;
    };
    // The listeners cut the work at different points: at the first of a turn's three
    // notifications, at the second with one still to come, during a pan, and at the press before
    // any movement.
    const Case cases[] = {
        {"turn, rx listener", 3, 0, 30},
        {"turn, ry listener", 4, 0, 30},
        {"pan, tx listener", 0, MK_CONTROL, 20},
        {"press, capture listener", 6, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPoisonedViewer* doomed = CPoisonedViewer::Make();
        doomed->SetSize(Orvel::Graphics::C2DSize(kWidth, kHeight));
        ASSERT_TRUE(doomed->CreateInWindowHandle(host->handle));
        ASSERT_TRUE(doomed->HasContext());
        doomed->SetTranslationZ(-5.0f);
        // Kept apart from the viewer because the handle is still needed, for IsWindow, after the
        // listener has deleted the object.
        HWND handle = doomed->GetHandle();
        CDeleter deleter(doomed);
        Orvel::Core::IEventProvider* events[] = {doomed->GetTranslationXEvents(),
                                                 doomed->GetTranslationYEvents(),
                                                 doomed->GetTranslationZEvents(),
                                                 doomed->GetRotationXEvents(),
                                                 doomed->GetRotationYEvents(),
                                                 doomed->GetRotationZEvents(),
                                                 &doomed->GetViewCapture()->GetCaptureBeginEvent()};
        events[c.event]->AddListener(&deleter.Command());
        SetModifiers(false, (c.keys & MK_CONTROL) != 0);
        SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON | c.keys, Pack(kWidth / 2, kHeight / 2));
        // The deleter also clears this pointer, so in the press case it is already null here and
        // the move is skipped.
        if (doomed)
            SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON | c.keys, Pack(kWidth / 2 + c.dx, kHeight / 2));
        SetModifiers(false, false);
        EXPECT_EQ(doomed, nullptr);
        EXPECT_FALSE(IsWindow(handle));
        CPoisonedViewer::Kill(doomed);
        // the thread has no context left current
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
    CPoisonedViewer::Bury();
}

TEST_F(OpenGLViewerScreen, AWindowDestroyedWhileItsContextIsCurrentLeavesNoneCurrent)
{
    ASSERT_TRUE(viewer->BeginGL());
    ASSERT_NE(wglGetCurrentContext(), nullptr);
    viewer->Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(viewer->HasContext());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // Without a window BeginGL refuses, and an EndGL may still follow it without upsetting the
    // creation of a new window below.
    EXPECT_FALSE(viewer->BeginGL());
    viewer->EndGL();
    // the view can be made again, with a context of its own
    ASSERT_TRUE(viewer->CreateInWindowHandle(host->handle));
    EXPECT_TRUE(viewer->HasContext());
    ASSERT_TRUE(viewer->BeginGL());
    viewer->EndGL();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(OpenGLViewerScreen, ANarrowViewIgnoresDrags)
{
    CGUI3DObjectViewer narrow(nullptr);
    // The trackball scales x by 2 / (width - 1), which has no value for a width of 1. The drag
    // runs 30 pixels down a height of 50, so only the width can be what stops it.
    narrow.SetSize(Orvel::Graphics::C2DSize(1, 50));
    ASSERT_TRUE(narrow.CreateInWindowHandle(host->handle));
    narrow.SetTranslationZ(-5.0f);
    HWND handle = narrow.GetHandle();
    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, Pack(0, 10));
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, Pack(0, 40));
    SendMessageA(handle, WM_LBUTTONUP, 0, Pack(0, 40));
    EXPECT_EQ(narrow.GetRotationX(), 0.0f);
    EXPECT_EQ(narrow.GetRotationY(), 0.0f);
}

TEST_F(OpenGLViewerScreen, ResizeAndRenderSendTheViewsCalls)
{
    viewer->SetTranslationX(0.25f);
    viewer->SetTranslationZ(-5.0f);
    viewer->SetRatioY(2.0f);
    CGLRecorder gl;
    {
        // While the scope lives, the view's calls land in the recorder. Both the resize and the
        // paint must happen inside it; RDW_UPDATENOW paints before RedrawWindow returns. The
        // recorder is declared outside, so its records can be read afterwards.
        CGLCallsScope scope(gl);
        viewer->SetSize(Orvel::Graphics::C2DSize(160, 100));
        Pump();
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    EXPECT_EQ(gl.GetErrorCount(), 0);
    const int32_t* viewport = gl.GetViewport();
    EXPECT_EQ(viewport[2], 160);
    EXPECT_EQ(viewport[3], 100);
    // Keeps the last perspective call, the one in force when the drawing ended, as there may be
    // several.
    const CGLCallRecord* perspective = nullptr;
    for (const CGLCallRecord& call : gl.GetCalls())
        perspective = call.call == EGLCall::ePerspective ? &call : perspective;
    ASSERT_NE(perspective, nullptr);
    // The aspect 160 / 100 and the near plane are floats widened to double, hence 1.6f and 0.1f:
    // the double literals 1.6 and 0.1 would not compare equal.
    EXPECT_EQ(perspective->arguments, (std::vector<double>{45.0, 1.6f, double(0.1f), 100.0}));
    EXPECT_EQ(gl.GetMatrixMode(), GL::kModelView);
    EXPECT_GE(gl.CountCalls(EGLCall::eClear), 1u);
    // the square under translation x scale (no rotation)
    ASSERT_FALSE(gl.GetPrimitives().empty());
    const CGLPrimitiveRecord& quad = gl.GetPrimitives().back();
    EXPECT_EQ(quad.mode, GL::kQuads);
    EXPECT_EQ(quad.frontMode, GL::kFill);
    ASSERT_EQ(quad.vertices.size(), 4u);
    // Column by column, as GL stores it: the y ratio is element 5 and the translation fills
    // elements 12 to 14.
    const CGLMatrix expected = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.25f, 0, -5, 1};
    for (const CGLVertexRecord& vertex : quad.vertices)
    {
        EXPECT_EQ(vertex.modelView, expected);
        EXPECT_EQ(vertex.color[3], 1.0f);
    }
    // The recorder keeps coordinates as they were passed. The y ratio of 2 shows up in the matrix
    // alone, so y is still 1 here.
    EXPECT_EQ(quad.vertices[2].position[0], 1.0f);
    EXPECT_EQ(quad.vertices[2].position[1], 1.0f);
    // Only the base matrix is left, so each push during the render was matched by a pop.
    EXPECT_EQ(gl.GetModelViewDepth(), 1u);
}

TEST_F(OpenGLViewerScreen, RotationReachesTheModelViewMatrix)
{
    viewer->SetTranslationZ(-5.0f);
    viewer->SetRotationY(90.0f);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ASSERT_FALSE(gl.GetPrimitives().empty());
    const CGLMatrix& m = gl.GetPrimitives().back().vertices[0].modelView;
    // a quarter turn about y as the view's Euler matrix lays it out: its
    // first column is (cos, 0, sin), its third (-sin, 0, cos)
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[2], 1.0f, 1e-6f);
    EXPECT_NEAR(m[8], -1.0f, 1e-6f);
    EXPECT_NEAR(m[10], 0.0f, 1e-6f);
    EXPECT_EQ(m[5], 1.0f);
    // The turn applies to the object before the translation. In the other order the quarter turn
    // would carry the offset to (5, 0, 0) and leave 0 here.
    EXPECT_EQ(m[14], -5.0f);
}

TEST_F(OpenGLViewerScreen, TreeChangesRedrawTheView)
{
    Pump();
    // Empties the update region, so that a region found after the next change can only come from
    // that change.
    ValidateRect(window, nullptr);
    square->SetOpacity(0.5f);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    ValidateRect(window, nullptr);
    // a hidden object's changes are nobody's business
    square->SetVisible(false);
    // Hiding the square itself asks for a repaint, which has to be cleared before the silence of
    // the hidden object can be checked.
    ValidateRect(window, nullptr);
    square->SetOpacity(0.25f);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(OpenGLViewerScreen, TheContextDrawsTheObjectWhereItIs)
{
    viewer->SetTranslationZ(-5.0f);
    ASSERT_TRUE(viewer->BeginGL());
    viewer->InitGLState();
    viewer->Render();
    // Waits until the drawing is complete. The read then takes the back buffer, since nothing has
    // been swapped to the front.
    glFinish();
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    viewer->EndGL();
    // Row 0 is the bottom of the picture, as glReadPixels delivers it, so y grows upward here. The
    // result is 0xRRGGBB without alpha.
    auto at = [&](int x, int y)
    {
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    // the square spans 2 / (2 x 5 x tan 22.5) of the height about the centre:
    // about 62 of 150 pixels
    EXPECT_EQ(at(kWidth / 2, kHeight / 2), 0xFFFFFFu);
    // Half the square's side is about 36 pixels, so an offset of 25 both ways is still well
    // inside.
    EXPECT_EQ(at(kWidth / 2 + 25, kHeight / 2 - 25), 0xFFFFFFu);
    EXPECT_EQ(at(2, 2), 0u);
    EXPECT_EQ(at(kWidth / 2, kHeight - 3), 0u);
    EXPECT_EQ(at(kWidth - 3, kHeight / 2), 0u);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            lit += at(x, y) != 0 ? 1 : 0;
    // Comes to about 72.4 pixels, an area of about 5246. The tolerance of side x 4 + 8, about 298,
    // allows for roughly one pixel along each edge.
    const double side = 2.0 / (2.0 * 5.0 * std::tan(22.5 * kPi / 180.0)) * kHeight;
    EXPECT_NEAR(lit, side * side, side * 4 + 8);
}

// A viewer that keeps what each paint rendered, read before the swap (wine
// renders a child window's GL apart from its GDI picture, so the window's
// device context shows none of it).
class CReadingViewer : public CGUI3DObjectViewer
{
public:
    explicit CReadingViewer(I3DObject* root) : CGUI3DObjectViewer(root) {}
    // Runs on each paint with the view's context current. The base class must draw first, as the
    // read takes whatever the back buffer holds then.
    void Render() override
    {
        CGUI3DObjectViewer::Render();
        glFinish();
        // If the read wrote nothing, each pixel would show 0x7F7F7F, which matches neither the
        // white nor the black the test expects.
        pixels.assign(size_t(kWidth) * kHeight * 4, 0x7F);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ++paints;
    }
    // Valid only after a first paint, because the buffer is empty until then.
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    std::vector<uint8_t> pixels;
    int paints = 0;
};

TEST_F(OpenGLViewerScreen, APaintRendersTheTreeIntoTheWindowsContext)
{
    auto* root = new C3DCompositeObject();
    auto* object = new CSquare();
    root->AddChild(object);
    CReadingViewer painted(root);
    painted.SetSize(Orvel::Graphics::C2DSize(kWidth, kHeight));
    ASSERT_TRUE(painted.CreateInWindowHandle(host->handle));
    ASSERT_TRUE(painted.HasContext());
    painted.SetTranslationZ(-5.0f);
    RedrawWindow(painted.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_GE(painted.paints, 1);
    EXPECT_EQ(painted.At(kWidth / 2, kHeight / 2), 0xFFFFFFu);
    EXPECT_EQ(painted.At(2, 2), 0u);
    EXPECT_EQ(painted.At(kWidth - 3, kHeight - 3), 0u);
    // moved right by 1.5: the square now starts right of the centre
    const int before = painted.paints;
    painted.SetTranslationX(1.5f);
    // No RDW_INVALIDATE this time: the window paints only if SetTranslationX itself marked it,
    // which the growing paint count then proves.
    RedrawWindow(painted.GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
    ASSERT_GT(painted.paints, before);
    // One unit is about 36 pixels here, so the square from x = 0.5 to 2.5 covers about 18 to 91
    // pixels right of the centre: -5 lies outside it and +40 inside.
    EXPECT_EQ(painted.At(kWidth / 2 - 5, kHeight / 2), 0u);
    EXPECT_EQ(painted.At(kWidth / 2 + 40, kHeight / 2), 0xFFFFFFu);
    // hidden: the view is cleared
    object->SetVisible(false);
    // Again without RDW_INVALIDATE, so the cleared picture also shows that hiding an object
    // requests the repaint.
    RedrawWindow(painted.GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_EQ(painted.At(kWidth / 2 + 40, kHeight / 2), 0u);
}

} // namespace
