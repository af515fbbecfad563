#pragma once

#include <windows.h>

#include <cstdint>

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/GUI/OpenGL/I3DObject.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/Widget_win32.h"

namespace Orvel::GUI::OpenGL
{

// A native child widget with an OpenGL rendering context of its own: a
// multisample pixel format when the driver offers one, else the format of
// the plain descriptor. The subclass sets the GL state on every resize and
// renders on every paint. When no context can be made the window stays and
// shows nothing; the reason goes to the message log.
class COpenGLWidgetBase : public CWidget
{
public:
    COpenGLWidgetBase();
    ~COpenGLWidgetBase() override;

    // Sets up the GL state for the current size (context current).
    virtual void InitGLState() = 0;
    // Draws the whole view (context current; the buffers are swapped after).
    virtual void Render() = 0;

    bool CreateInWidget(IWidget* parent) override;
    // Creates the window in a window that is not a toolkit widget.
    bool CreateInWindowHandle(HWND parent);
    void HandleMessage(INativeEvent& event) override;

    // The GL_VENDOR, GL_RENDERER and GL_VERSION texts of the first context
    // (without multisampling); "" until creation has read them.
    const char* GetVendor() const { return m_vendor.GetText() ? m_vendor.GetText() : ""; }
    const char* GetRenderer() const { return m_renderer.GetText() ? m_renderer.GetText() : ""; }
    const char* GetVersion() const { return m_version.GetText() ? m_version.GetText() : ""; }

    // Makes the rendering context current on the window's device context;
    // false (and nothing held) without a window or a context.
    bool BeginGL();
    // Makes no context current and releases the device context.
    void EndGL();

    bool HasContext() const { return m_context != nullptr; }
    // The pixel format in use; -1 before creation.
    int32_t GetPixelFormatIndex() const { return m_pixelFormat; }
    // The sample count of the multisample format (4 or 2), 0 without.
    int32_t GetSampleCount() const { return m_samples; }
    // Where creation problems are reported (not owned; null: the debugger
    // output).
    void SetMessageLog(Core::IMessageLog* log) { m_log = log; }

protected:
    void Log(const char* text);

private:
    bool CreateWindowIn(HWND parent);
    bool CreateContext();

    PIXELFORMATDESCRIPTOR m_descriptor = {};
    HGLRC m_context = nullptr;
    HDC m_dc = nullptr;
    int32_t m_pixelFormat = -1;
    Core::CCharString m_vendor;
    Core::CCharString m_version;
    Core::CCharString m_renderer;
    int32_t m_samples = 0;
    Core::IMessageLog* m_log = nullptr;
};

// An OpenGL view with a viewpoint (translation, rotation as three Euler
// angles, per-axis ratios) that the user turns with a virtual trackball
// (left drag), pans (Control + left drag, or both buttons), zooms (wheel,
// finer with Shift) and resets (right button).
class COpenGLWidget : public COpenGLWidgetBase
{
public:
    COpenGLWidget();
    ~COpenGLWidget() override;

    // Draws the scene in the viewpoint's coordinates.
    virtual void DrawScene() {}

    void InitGLState() override;
    void Render() override;
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    void HandleMessage(INativeEvent& event) override;

    float GetTranslationX() const { return m_translation[0]; }
    float GetTranslationY() const { return m_translation[1]; }
    float GetTranslationZ() const { return m_translation[2]; }
    void SetTranslationX(float value) { SetTranslation(0, value); }
    void SetTranslationY(float value) { SetTranslation(1, value); }
    void SetTranslationZ(float value) { SetTranslation(2, value); }
    // In degrees; stored in radians.
    float GetRotationX() const;
    float GetRotationY() const;
    float GetRotationZ() const;
    void SetRotationX(float degrees) { SetRotation(0, degrees); }
    void SetRotationY(float degrees) { SetRotation(1, degrees); }
    void SetRotationZ(float degrees) { SetRotation(2, degrees); }
    float GetRatioX() const { return m_ratio[0]; }
    float GetRatioY() const { return m_ratio[1]; }
    float GetRatioZ() const { return m_ratio[2]; }
    void SetRatioX(float value) { SetRatio(0, value); }
    void SetRatioY(float value) { SetRatio(1, value); }
    void SetRatioZ(float value) { SetRatio(2, value); }
    // The viewpoint that ResetViewpoint restores; stored only.
    void SetDefaultTranslationX(float value) { m_defaultTranslation[0] = value; }
    void SetDefaultTranslationY(float value) { m_defaultTranslation[1] = value; }
    void SetDefaultTranslationZ(float value) { m_defaultTranslation[2] = value; }
    void SetDefaultRotationX(float degrees);
    void SetDefaultRotationY(float degrees);
    void SetDefaultRotationZ(float degrees);

    Core::IEventProvider* GetTranslationXEvents() { return &m_events[0]; }
    Core::IEventProvider* GetTranslationYEvents() { return &m_events[1]; }
    Core::IEventProvider* GetTranslationZEvents() { return &m_events[2]; }
    Core::IEventProvider* GetRotationXEvents() { return &m_events[3]; }
    Core::IEventProvider* GetRotationYEvents() { return &m_events[4]; }
    Core::IEventProvider* GetRotationZEvents() { return &m_events[5]; }
    // Begun and ended around every mouse gesture.
    Core::ICapture* GetViewCapture() { return &m_viewCapture; }

    // Default rotation and translation again; redraws and notifies the tx,
    // ty, tz, rx, ry and rz events (also when nothing changed).
    void ResetViewpoint();

private:
    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        CMouseTarget(COpenGLWidget& widget, IMouseTarget* inner) : GUI::CMouseTarget(inner), m_widget(widget)
        {
        }
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        // The mouse went to another window before the left button came up:
        // the drag ends with its capture.
        void CancelDrag();

    private:
        void Rotate(const Core::C2DPoint& point, int32_t width, int32_t height, const double* projection,
                    const int32_t* viewport);
        void Pan(const Core::C2DPoint& point, const double* projection, const int32_t* viewport);

        COpenGLWidget& m_widget;
        bool m_dragging = false;
        Core::C2DPoint m_last;
    };

    void SetTranslation(int axis, float value);
    void SetRotation(int axis, float degrees);
    float RotationDegrees(int axis) const;
    void SetRatio(int axis, float value);
    void Redraw();

    float m_translation[3] = {0.0f, 0.0f, 0.0f};
    float m_defaultTranslation[3] = {0.0f, 0.0f, 0.0f};
    float m_ratio[3] = {1.0f, 1.0f, 1.0f};
    float m_rotation[3] = {0.0f, 0.0f, 0.0f};
    float m_defaultRotation[3] = {0.0f, 0.0f, 0.0f};
    float m_defaultDegrees[3] = {0.0f, 0.0f, 0.0f};
    // The degrees last given for each axis and the angle they set.
    float m_givenDegrees[3] = {0.0f, 0.0f, 0.0f};
    float m_givenRadians[3] = {0.0f, 0.0f, 0.0f};
    CMouseTarget m_mouseTarget;
    // tx, ty, tz, rx, ry, rz
    Core::CEventProvider m_events[6];
    Core::CCapture m_viewCapture;
};

// An OpenGL view that draws a tree of 3D objects and redraws whenever one of
// them changes. Owns the root.
class CGUI3DObjectViewer : public COpenGLWidget
{
public:
    // Null makes an empty composite root.
    explicit CGUI3DObjectViewer(I3DObject* root);
    ~CGUI3DObjectViewer() override;

    I3DObject* GetRoot() { return m_root; }
    // Draws the root when it is visible.
    void DrawScene() override;

private:
    void OnRootChanged();

    I3DObject* m_root;
    Core::TCommand<CGUI3DObjectViewer> m_redrawCommand;
};

} // namespace Orvel::GUI::OpenGL
