/*
 * Runs an OpenGL context in a child window, paints a scene through it and turns mouse input into
 * changes of the viewpoint. Creating the window makes the context inside WM_CREATE; a first window
 * serves to look for a multisample format, and a second replaces it when one is found. GL work
 * sits between BeginGL and EndGL, with m_dc marking the open bracket. Mouse moves and setters
 * change rotation or translation, invalidate the window and notify listeners, and the next
 * WM_PAINT draws the new state. Since listeners may delete the view, code that goes on after a
 * notification checks a life watch first.
 */
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "Orvel/GUI/OpenGL/3DObject.h"
#include "Orvel/GUI/OpenGL/GLCalls.h"
#include "Orvel/GUI/OpenGL/ViewpointMath.h"

namespace Orvel::GUI::OpenGL
{

namespace
{
// WGL_ARB_pixel_format and WGL_ARB_multisample
constexpr int kWglDrawToWindow = 0x2001;
constexpr int kWglSupportOpenGL = 0x2010;
constexpr int kWglAcceleration = 0x2003;
constexpr int kWglFullAcceleration = 0x2027;
constexpr int kWglColorBits = 0x2014;
constexpr int kWglAlphaBits = 0x201B;
constexpr int kWglDepthBits = 0x2022;
constexpr int kWglStencilBits = 0x2023;
constexpr int kWglDoubleBuffer = 0x2011;
constexpr int kWglSampleBuffers = 0x2041;
constexpr int kWglSamples = 0x2042;

using ChoosePixelFormatARB = BOOL(WINAPI*)(HDC, const int*, const float*, UINT, int*, UINT*);

// The GL string as a text; "" when the context gives none.
const char* GLText(GLenum name)
{
    // glGetString gives null when no context is current, so callers that want real texts ask
    // inside a BeginGL bracket.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Whether the space-separated list holds the name as a whole word.
bool HasExtension(const char* list, const char* name)
{
    // A plain strstr would also accept a longer name. Looking for "GL_EXT_a" in "GL_EXT_a_b
    // GL_EXT_a", the hit at 0 is followed by '_' and rejected; the search goes on 8 characters
    // later and accepts the hit at 11, between a space and the end.
    const size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length)
    {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}
} // namespace

// ---- COpenGLWidgetBase ------------------------------------------------------

COpenGLWidgetBase::COpenGLWidgetBase() {}

COpenGLWidgetBase::~COpenGLWidgetBase()
{
    // the window goes first: its WM_DESTROY deletes the context
    Destroy();
    // Only a context that no WM_DESTROY has released is still held here.
    if (m_context)
    {
        wglDeleteContext(m_context);
        m_context = nullptr;
    }
}

void COpenGLWidgetBase::Log(const char* text)
{
    if (m_log)
    {
        m_log->LogMessage(Core::IMessageLog::eWarning, text, 0);
        return;
    }
    std::string line = text;
    // OutputDebugStringA adds no line break of its own.
    line += "\n";
    OutputDebugStringA(line.c_str());
}

bool COpenGLWidgetBase::CreateInWidget(IWidget* parent)
{
    return parent && CreateInWindowHandle(parent->GetHandle());
}

bool COpenGLWidgetBase::CreateWindowIn(HWND parent)
{
    // CS_OWNDC gives the window a private device context, so GetDC hands back the same one each
    // time instead of one from the shared cache.
    return CreateHandle(parent, true, false, CS_OWNDC);
}

// The result tells whether a window stands, not whether GL works: without a context it is still
// true, and the view paints black. False means a null parent or a window that could not be
// created.
bool COpenGLWidgetBase::CreateInWindowHandle(HWND parent)
{
    if (!parent)
        return false;
    m_descriptor = PIXELFORMATDESCRIPTOR{};
    m_descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    m_descriptor.nVersion = 1;
    m_descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    m_descriptor.iPixelType = PFD_TYPE_RGBA;
    m_descriptor.cColorBits = 32;
    m_descriptor.cDepthBits = 32;
    m_descriptor.iLayerType = PFD_MAIN_PLANE;
    // -1 means no format chosen yet and makes CreateContext ask ChoosePixelFormat with the
    // descriptor above.
    m_pixelFormat = -1;
    m_samples = 0;
    // WM_CREATE is handled before this returns, so CreateContext has already succeeded or failed.
    if (!CreateWindowIn(parent))
        return false;
    if (!BeginGL())
    {
        Log("OpenGL view: no rendering context could be created for the window (no pixel format); the view "
            "stays "
            "empty");
        return true;
    }
    // Read once from this first context; the texts are not read again if the window is replaced
    // below.
    m_vendor = GLText(GL_VENDOR);
    m_renderer = GLText(GL_RENDERER);
    m_version = GLText(GL_VERSION);
    // wglGetProcAddress needs a current context, which is why a plain window has to exist before a
    // multisample format can be looked for.
    auto choose = reinterpret_cast<ChoosePixelFormatARB>(
        reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
    if (!HasExtension(GLText(GL_EXTENSIONS), "GL_ARB_multisample") || !choose)
    {
        EndGL();
        return true;
    }
    int chosen = -1;
    int samples = 0;
    // Four samples are tried before two, and the first count with a matching format wins. If the
    // driver matches only two, the first pass leaves chosen at -1 and the second sets samples to
    // 2, the count asked for rather than one read back.
    for (int count : {4, 2})
    {
        // Name and value pairs, closed by a zero.
        const int attributes[] = {kWglDrawToWindow,
                                  1,
                                  kWglSupportOpenGL,
                                  1,
                                  kWglAcceleration,
                                  kWglFullAcceleration,
                                  kWglColorBits,
                                  24,
                                  kWglAlphaBits,
                                  8,
                                  kWglDepthBits,
                                  16,
                                  kWglStencilBits,
                                  0,
                                  kWglDoubleBuffer,
                                  1,
                                  kWglSampleBuffers,
                                  1,
                                  kWglSamples,
                                  count,
                                  0,
                                  0};
        const float noFloats[] = {0.0f, 0.0f};
        int format = -1;
        UINT found = 0;
        if (choose(m_dc, attributes, noFloats, 1, &format, &found) && found > 0)
        {
            chosen = format;
            samples = count;
            break;
        }
    }
    EndGL();
    // Without a multisample format the first window and its context stay in use, and m_samples
    // stays 0.
    if (chosen < 0)
        return true;
    // a window's pixel format is set once: the multisample format needs a new window
    wglDeleteContext(m_context);
    // Cleared before Destroy, whose WM_DESTROY would otherwise delete the same context a second
    // time.
    m_context = nullptr;
    Destroy();
    // Any value but -1 makes CreateContext skip its own choice and set this format.
    m_pixelFormat = chosen;
    if (!CreateWindowIn(parent))
        return false;
    if (m_context)
    {
        m_samples = samples;
        return true;
    }
    Log("OpenGL view: the multisample pixel format gave no rendering context; the view goes on without "
        "multisampling");
    Destroy();
    // Back to the plain choice for a third window, since the second already has its format set.
    m_pixelFormat = -1;
    if (!CreateWindowIn(parent))
        return false;
    if (!m_context)
        Log("OpenGL view: no rendering context could be created for the window; the view stays empty");
    return true;
}

// A non-null m_dc means a bracket is open, so a nested call returns false. A caller that gets
// false must not call EndGL, or it would close the outer bracket.
bool COpenGLWidgetBase::BeginGL()
{
    if (!m_window || !m_context || m_dc)
        return false;
    m_dc = GetDC(m_window);
    if (!m_dc)
        return false;
    if (!wglMakeCurrent(m_dc, m_context))
    {
        ReleaseDC(m_window, m_dc);
        m_dc = nullptr;
        return false;
    }
    return true;
}

void COpenGLWidgetBase::EndGL()
{
    if (!m_dc)
        return;
    // The context is released from the thread before its device context is given back.
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(m_window, m_dc);
    m_dc = nullptr;
}

bool COpenGLWidgetBase::CreateContext()
{
    // BeginGL cannot be used here because it requires a context to exist already.
    HDC dc = GetDC(m_window);
    if (!dc)
        return false;
    if (m_pixelFormat == -1)
    {
        const int format = ChoosePixelFormat(dc, &m_descriptor);
        // ChoosePixelFormat returns 0 on failure; storing -1 instead skips SetPixelFormat below
        // and leaves the choice open for another attempt.
        m_pixelFormat = format > 0 ? format : -1;
    }
    if (m_pixelFormat > 0 && SetPixelFormat(dc, m_pixelFormat, &m_descriptor))
        m_context = wglCreateContext(dc);
    ReleaseDC(m_window, dc);
    return m_context != nullptr;
}

void COpenGLWidgetBase::HandleMessage(INativeEvent& event)
{
    switch (event.GetMessage())
    {
    case WM_CREATE:
    {
        const CLifeToken::CWatch watch(m_life);
        CWidget::HandleMessage(event);
        // A result of -1 makes Windows abandon the new window, so no context is made for it.
        if (!watch.IsAlive() || event.GetResult() == -1)
            return;
        // A failure here does not fail the window: the result is 0 either way, and
        // CreateInWindowHandle tests m_context later.
        CreateContext();
        event.SetResult(0);
        return;
    }
    case WM_DESTROY:
        // GL is torn down before the base class sees the message, while m_window is still there
        // for ReleaseDC.
        if (m_dc)
            EndGL();
        if (m_context)
        {
            // Covers a context made current outside a BeginGL bracket.
            if (wglGetCurrentContext() == m_context)
                wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(m_context);
            m_context = nullptr;
        }
        CWidget::HandleMessage(event);
        return;
    case WM_SIZE:
    {
        const CLifeToken::CWatch watch(m_life);
        CWidget::HandleMessage(event);
        // Viewport and projection are part of the context's state, so setting them at each size
        // change is enough and Render leaves them alone.
        if (watch.IsAlive() && BeginGL())
        {
            InitGLState();
            EndGL();
        }
        return;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT paint = {};
        // BeginPaint and EndPaint mark the window as painted even though GL draws through its own
        // bracket; without them Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(m_window, &paint);
        if (dc && !m_context)
            FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(m_window, &paint);
        if (BeginGL())
        {
            Render();
            // The format is double-buffered: Render fills the back buffer, and nothing shows until
            // this swap, which needs m_dc still open.
            SwapBuffers(m_dc);
            EndGL();
        }
        event.SetResult(0);
        return;
    }
    case WM_ERASEBKGND:
        // GL paints every pixel; without a context WM_PAINT fills
        event.SetResult(1);
        return;
    default:
        CWidget::HandleMessage(event);
        return;
    }
}

// ---- COpenGLWidget -----------------------------------------------------------

COpenGLWidget::COpenGLWidget() : m_mouseTarget(*this, &m_nativeMouseTarget) {}

COpenGLWidget::~COpenGLWidget()
{
    // no message of the window may reach the viewpoint any more
    Destroy();
}

void COpenGLWidget::HandleMessage(INativeEvent& event)
{
    // LParam names the window that gains the mouse. If another one takes it during a drag, the
    // button release may never arrive here, so the drag ends now.
    if (event.GetMessage() == WM_CAPTURECHANGED && HWND(event.GetLParam()) != m_window)
        m_mouseTarget.CancelDrag();
    COpenGLWidgetBase::HandleMessage(event);
}

float COpenGLWidget::GetRotationX() const
{
    return RotationDegrees(0);
}

float COpenGLWidget::GetRotationY() const
{
    return RotationDegrees(1);
}

float COpenGLWidget::GetRotationZ() const
{
    return RotationDegrees(2);
}

void COpenGLWidget::SetDefaultRotationX(float degrees)
{
    // The default is kept in both units so that a reset can restore the exact degrees too. The
    // current rotation does not move until ResetViewpoint.
    m_defaultRotation[0] = Viewpoint::DegreesToRadians(degrees);
    m_defaultDegrees[0] = degrees;
}

void COpenGLWidget::SetDefaultRotationY(float degrees)
{
    m_defaultRotation[1] = Viewpoint::DegreesToRadians(degrees);
    m_defaultDegrees[1] = degrees;
}

void COpenGLWidget::SetDefaultRotationZ(float degrees)
{
    m_defaultRotation[2] = Viewpoint::DegreesToRadians(degrees);
    m_defaultDegrees[2] = degrees;
}

void COpenGLWidget::SetTranslation(int axis, float value)
{
    // An equal value neither redraws nor notifies, so a listener that writes the same value back
    // causes no endless round.
    if (value == m_translation[axis])
        return;
    m_translation[axis] = value;
    Redraw();
    // m_events holds translations at 0 to 2 and rotations at 3 to 5: axis 1 is event 1 here and
    // event 4 in SetRotation. Notifying comes last because a listener may delete the view.
    m_events[axis].Notify();
}

float COpenGLWidget::RotationDegrees(int axis) const
{
    // The degrees given are read back as given while the angle they set holds
    // (degrees to radians and back is not exact in float: a saved viewpoint
    // would come back a step off).
    if (m_rotation[axis] == m_givenRadians[axis])
        return m_givenDegrees[axis];
    // Reached, for example, after a mouse turn, which changes m_rotation without touching the
    // given degrees.
    return Viewpoint::RadiansToDegrees(m_rotation[axis]);
}

void COpenGLWidget::SetRotation(int axis, float degrees)
{
    const float radians = Viewpoint::DegreesToRadians(degrees);
    // Stored before the comparison: if two degree values round to the same radians, the later one
    // is still read back, though no event fires.
    m_givenDegrees[axis] = degrees;
    m_givenRadians[axis] = radians;
    if (radians == m_rotation[axis])
        return;
    m_rotation[axis] = radians;
    Redraw();
    m_events[3 + axis].Notify();
}

void COpenGLWidget::SetRatio(int axis, float value)
{
    if (value == m_ratio[axis])
        return;
    m_ratio[axis] = value;
    Redraw();
}

void COpenGLWidget::Redraw()
{
    // Values set before the window exists are simply kept; its first paint uses them.
    if (m_window)
        Invalidate();
}

void COpenGLWidget::ResetViewpoint()
{
    // All components are written before the first notification, so a listener that reads the view
    // sees the complete default viewpoint.
    for (int axis = 0; axis < 3; ++axis)
    {
        m_rotation[axis] = m_defaultRotation[axis];
        m_givenRadians[axis] = m_defaultRotation[axis];
        m_givenDegrees[axis] = m_defaultDegrees[axis];
        m_translation[axis] = m_defaultTranslation[axis];
    }
    Redraw();
    // a listener may delete the view
    const CLifeToken::CWatch watch(m_life);
    for (Core::CEventProvider& event : m_events)
    {
        if (!watch.IsAlive())
            return;
        event.Notify();
    }
}

void COpenGLWidget::InitGLState()
{
    IGLCalls& gl = GetGLCalls();
    const Graphics::C2DSize size = GetClientSize();
    gl.Viewport(0, 0, size.width, size.height);
    gl.MatrixMode(GL::kProjection);
    gl.LoadIdentity();
    // a collapsed window keeps a square projection
    const double aspect = size.height > 0 ? double(float(size.width) / float(size.height)) : 1.0;
    // A vertical field of 45 degrees that shows depths from 0.1 to 100 in front of the eye. For an
    // 800 by 600 window the aspect is about 1.333.
    gl.Perspective(45.0, aspect, double(0.1f), 100.0);
    gl.Hint(GL::kPerspectiveCorrectionHint, GL::kNicest);
    gl.MatrixMode(GL::kModelView);
    gl.LoadIdentity();
    gl.ClearDepth(1.0);
    gl.Enable(GL::kDepthTest);
    // With less-or-equal, a fragment drawn later at the same depth replaces or blends over the
    // earlier one.
    gl.DepthFunc(GL::kLEqual);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Enable(GL::kBlend);
    gl.BlendFunc(GL::kSrcAlpha, GL::kOneMinusSrcAlpha);
    gl.ShadeModel(GL::kSmooth);
    gl.Enable(GL::kLineSmooth);
    gl.Enable(GL::kPointSmooth);
    gl.Enable(GL::kPolygonSmooth);
    gl.Hint(GL::kLineSmoothHint, GL::kNicest);
    gl.Hint(GL::kPolygonSmoothHint, GL::kNicest);
    gl.Hint(GL::kPointSmoothHint, GL::kNicest);
    gl.Enable(GL::kMultisample);
}

void COpenGLWidget::Render()
{
    IGLCalls& gl = GetGLCalls();
    gl.Clear(GL::kColorBufferBit | GL::kDepthBufferBit);
    gl.MatrixMode(GL::kModelView);
    gl.PushMatrix();
    gl.LoadIdentity();
    // GL multiplies on the right, so a vertex is scaled first, then rotated, then moved. With no
    // rotation, x ratio 2 and translation (0, 0, -5), vertex (1, 0, 0) lands at (2, 0, -5): the
    // ratios never stretch the translation.
    gl.Translatef(m_translation[0], m_translation[1], m_translation[2]);
    const Viewpoint::CMatrix rotation = Viewpoint::EulerMatrix(m_rotation[0], m_rotation[1], m_rotation[2]);
    gl.MultMatrixf(rotation.data());
    gl.Scalef(m_ratio[0], m_ratio[1], m_ratio[2]);
    DrawScene();
    gl.PopMatrix();
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    const CLifeToken::CWatch watch(m_widget.m_life);
    m_widget.m_viewCapture.BeginCapture();
    // This target is a member of the view, so writing m_last after a listener deleted the view
    // would touch freed memory.
    if (!watch.IsAlive())
        return;
    m_last = event.GetPosition();
    m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
    // Cleared before EndCapture so that a CancelDrag arriving meanwhile finds no drag and does not
    // end the capture again.
    m_dragging = false;
    m_widget.m_viewCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::CancelDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_widget.m_viewCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
    // during a left drag the reset belongs to the drag's capture
    const CLifeToken::CWatch watch(m_widget.m_life);
    // The capture brackets the reset's separate notifications, so whoever follows it can take them
    // as one change.
    const bool own = !m_widget.m_viewCapture.IsCaptured();
    if (own)
        m_widget.m_viewCapture.BeginCapture();
    if (!watch.IsAlive())
        return;
    m_widget.ResetViewpoint();
    if (watch.IsAlive() && own)
        m_widget.m_viewCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    // during a left drag the zoom belongs to the drag's capture
    const CLifeToken::CWatch watch(m_widget.m_life);
    const bool own = !m_widget.m_viewCapture.IsCaptured();
    if (own)
        m_widget.m_viewCapture.BeginCapture();
    if (!watch.IsAlive())
        return;
    // The new z is worked out from the current one; if it comes out equal, the capture still
    // begins and ends but no translation event fires.
    const float z = Viewpoint::WheelTranslationZ(m_widget.m_translation[2], event.GetDelta(),
                                                 event.IsModifierDown(eModifierShift));
    m_widget.SetTranslationZ(z);
    if (watch.IsAlive() && own)
        m_widget.m_viewCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (!m_dragging)
        return;
    const Core::C2DPoint point = event.GetPosition();
    const Graphics::C2DSize size = m_widget.GetClientSize();
    // m_last still follows the mouse, so the first move after the window grows again does not make
    // the view jump.
    if (size.width < 2 || size.height < 2)
    {
        m_last = point;
        return;
    }
    double projection[16] = {};
    int32_t viewport[4] = {};
    if (!m_widget.BeginGL())
    {
        // no context: nothing to turn or pan against
        m_last = point;
        return;
    }
    IGLCalls& gl = GetGLCalls();
    // The projection is read back from the context, so turning and panning use exactly what the
    // scene is drawn with. The bracket closes before Rotate, which opens its own and would be
    // refused a nested one.
    gl.GetIntegerv(GL::kViewport, viewport);
    gl.GetDoublev(GL::kProjectionMatrix, projection);
    m_widget.EndGL();
    const bool pan = event.IsModifierDown(eModifierControl) ||
                     (event.IsButtonDown(eButtonLeft) && event.IsButtonDown(eButtonRight));
    const CLifeToken::CWatch watch(m_widget.m_life);
    if (pan)
        Pan(point, projection, viewport);
    else
        Rotate(point, size.width, size.height, projection, viewport);
    // Moved on only after the step, because Rotate and Pan measure from it: positions 10, 14 and
    // 20 give steps of 4 and 6.
    if (watch.IsAlive())
        m_last = point;
}

void COpenGLWidget::CMouseTarget::Rotate(const Core::C2DPoint& point, int32_t width, int32_t height,
                                         const double* projection, const int32_t* viewport)
{
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    IGLCalls& gl = GetGLCalls();
    double wx = 0.0, wy = 0.0, wz = 0.0;
    const float* t = m_widget.m_translation;
    // The view's translation, projected to the window, is the centre the trackball turns about.
    if (!gl.Project(t[0], t[1], t[2], identity, projection, viewport, &wx, &wy, &wz))
        return;
    const float cx = float(wx);
    // GL counts window y from the bottom, the mouse from the top: with height 600, a wy of 450
    // becomes 150.
    const float cy = float(float(height) - wy);
    const Viewpoint::CVector u =
        Viewpoint::TrackballPoint(float(m_last.x), float(m_last.y), cx, cy, width, height);
    const Viewpoint::CVector v =
        Viewpoint::TrackballPoint(float(point.x), float(point.y), cx, cy, width, height);
    float angle = 0.0f;
    Viewpoint::CVector axis = {};
    if (!Viewpoint::TrackballTurn(u, v, angle, axis))
        return;
    if (!m_widget.BeginGL())
        return;
    gl.MatrixMode(GL::kModelView);
    gl.PushMatrix();
    gl.LoadIdentity();
    // The context's model-view stack serves as a calculator. The turn is multiplied before the
    // current rotation, so it acts about the axes of the screen, not those of the turned object.
    // The angle goes from radians to degrees: 0.5 gives 90 * 0.3183, about 28.65.
    gl.Rotatef(float(double(angle * 180.0f) * 0.3183098861837907), axis.x, axis.y, axis.z);
    float* r = m_widget.m_rotation;
    const Viewpoint::CMatrix current = Viewpoint::EulerMatrix(r[0], r[1], r[2]);
    gl.MultMatrixf(current.data());
    float turned[16] = {};
    gl.GetFloatv(GL::kModelViewMatrix, turned);
    // The angles are written straight into m_rotation, past SetRotation, which is why the redraw
    // and the three rotation events follow by hand.
    Viewpoint::EulerAngles(turned, r[0], r[1], r[2]);
    gl.PopMatrix();
    m_widget.EndGL();
    m_widget.Redraw();
    const CLifeToken::CWatch watch(m_widget.m_life);
    for (int axis = 3; axis < 6 && watch.IsAlive(); ++axis)
        m_widget.m_events[axis].Notify();
}

void COpenGLWidget::CMouseTarget::Pan(const Core::C2DPoint& point, const double* projection,
                                      const int32_t* viewport)
{
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    IGLCalls& gl = GetGLCalls();
    const float tz = m_widget.m_translation[2];
    auto intersect = [&](const Core::C2DPoint& q, Viewpoint::CVector& out)
    {
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        // Depths 0 and 1 give the points on the near and far planes under the mouse; the line
        // through them is cut with the plane z = tz, where the object's origin lies.
        if (!gl.UnProject(q.x, q.y, 0.0, identity, projection, viewport, &x0, &y0, &z0) ||
            !gl.UnProject(q.x, q.y, 1.0, identity, projection, viewport, &x1, &y1, &z1))
            return false;
        out = Viewpoint::PlaneIntersection(x0, y0, z0, x1, y1, z1, tz);
        return true;
    };
    Viewpoint::CVector a = {}, b = {};
    if (!intersect(m_last, a) || !intersect(point, b))
        return;
    const CLifeToken::CWatch watch(m_widget.m_life);
    // The object follows the cursor: with a.x 0.2 and b.x 0.5, a translation of 1.0 becomes 1.3. A
    // listener may delete the view here, hence the check before y.
    m_widget.SetTranslationX(m_widget.m_translation[0] + b.x - a.x);
    if (watch.IsAlive())
        m_widget.SetTranslationY(m_widget.m_translation[1] - (b.y - a.y));
}

// ---- CGUI3DObjectViewer ---------------------------------------------------------

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root)
    : m_root(root ? root : new C3DCompositeObject()),
      m_redrawCommand(this, &CGUI3DObjectViewer::OnRootChanged)
{
    // The root, given or made here, belongs to the viewer from now on, and its changed event
    // drives repainting.
    if (Core::IEventProvider* events = m_root->GetChangedEvents())
        events->AddListener(&m_redrawCommand);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
    // The window goes while m_root still exists, since a paint would draw it. The listener is
    // removed before the root is deleted.
    Destroy();
    if (Core::IEventProvider* events = m_root->GetChangedEvents())
        events->RemoveListener(&m_redrawCommand);
    delete m_root;
}

void CGUI3DObjectViewer::DrawScene()
{
    // Draw does not check the object's own visibility, so the caller has to.
    if (m_root->IsVisible())
        m_root->Draw();
}

void CGUI3DObjectViewer::OnRootChanged()
{
    // The root may change while there is no window; the next one paints its current state anyway.
    if (m_window)
        Invalidate();
}

} // namespace Orvel::GUI::OpenGL
