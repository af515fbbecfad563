/*
 * Supplies what the native GUI tests share: a bounded message loop, a plain host window, a solid
 * graphics object, recording input targets and a widget that accepts them by pointer. A message
 * for the widget is logged in CTestWidget::HandleMessage and goes on to CCustomWidget; input then
 * reaches the target that the overridden getters return, and a recording target adds a name to
 * calls. Tests compare those lists and the message counts. Pump has to run on the thread that made
 * the windows, since PeekMessage sees only the calling thread's queue.
 */
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace GUITest
{

// Runs the thread's messages for a bounded time.
inline void Pump(DWORD milliseconds = 30)
{
    const DWORD start = GetTickCount();
    MSG message;
    do
    {
        // Takes messages for every window of the calling thread. The time is checked only when the
        // queue is empty, so even Pump(0) empties it once.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
}

inline LPARAM Pack(int x, int y)
{
    // The uint16_t casts cut each value to its own word; without them a negative x would spill
    // into y. Pack(-5, 70) gives 0x0046FFFB.
    return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}

// A plain top-level window of the test (not a toolkit object) that records
// the messages it gets.
class CHostWindow
{
public:
    // width and height mean the client area; AdjustWindowRectEx widens the rectangle by frame and
    // caption, which makes left and top negative, hence the differences passed as window size.
    explicit CHostWindow(int width = 200, int height = 150)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &CHostWindow::Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelGUITestHost";
        // Fails for the second and later hosts of a process because the class exists already; the
        // window is then created from that class, so the result is not needed.
        RegisterClassA(&windowClass);
        RECT rect = {0, 0, width, height};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        handle =
            CreateWindowExA(0, "OrvelGUITestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            10, 10, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
        SetForegroundWindow(handle);
        SetActiveWindow(handle);
        Pump(10);
    }
    ~CHostWindow()
    {
        // A test may have destroyed the window already. DestroyWindow also takes the child windows
        // with it, and its messages can still be recorded since the members outlive this body.
        if (IsWindow(handle))
            DestroyWindow(handle);
    }
    Orvel::GUI::IWidget* Widget() { return Orvel::GUI::CWidgetAdapter::WidgetFromHandle(handle); }
    int Count(UINT message) const
    {
        int count = 0;
        for (UINT m : messages)
            count += m == message ? 1 : 0;
        return count;
    }

    HWND handle = nullptr;
    std::vector<UINT> messages;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // WM_NCCREATE brings the object passed to CreateWindowExA, at a time when handle is still
        // null. Messages sent before it find no object and go unrecorded to DefWindowProcA.
        if (message == WM_NCCREATE)
            SetWindowLongPtrA(window, GWLP_USERDATA,
                              LONG_PTR(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams));
        if (auto* self = reinterpret_cast<CHostWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
            self->messages.push_back(message);
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

// Fills its area with one colour (with transparent set: only the left half).
class CSolidGraphics : public virtual Orvel::Graphics::I2DGraphics
{
public:
    explicit CSolidGraphics(Orvel::Graphics::CRGBColor color, bool transparent = false)
        : color(color), transparent(transparent)
    {
    }
    void Draw(Orvel::Graphics::IDrawSurface& surface, const Orvel::Graphics::ISimple2DRegion*) override
    {
        ++draws;
        surface.SetBackgroundColor(color);
        // With transparent set and a width of 40, this fills 0 to 19, and HitTest accepts x = 19
        // but not 20; the two must keep to the same half.
        surface.FillRectangle(
            Orvel::Core::C2DRectangle(0, 0, transparent ? size.width / 2 : size.width, size.height));
    }
    bool HitTest(const Orvel::Core::C2DPoint& point) override
    {
        return !transparent || point.x < size.width / 2;
    }
    Orvel::Graphics::C2DSize GetSize() const override { return size; }
    Orvel::Core::IEventProvider& GetSizeEventProvider() override { return sizeEvent; }
    // Only stores the value; neither event provider is raised.
    void SetSize(const Orvel::Graphics::C2DSize& newSize) override { size = newSize; }
    Orvel::Core::TIArgEventProvider<const Orvel::Core::C2DRectangle&>& GetRedrawEventProvider() override
    {
        return redrawEvent;
    }
    bool IsTransparent() override { return transparent; }

    Orvel::Graphics::CRGBColor color;
    bool transparent;
    Orvel::Graphics::C2DSize size;
    int draws = 0;
    Orvel::Core::CEventProvider sizeEvent;
    Orvel::Core::TArgEventProvider<const Orvel::Core::C2DRectangle&> redrawEvent;
};

// Records the calls it gets; a hook may run on any of them.
class CRecordingMouseTarget : public Orvel::GUI::CMouseTarget
{
public:
    void OnLeftButtonDown(const Orvel::GUI::IMouseEvent& e) override { Log("left down", e); }
    void OnLeftButtonUp(const Orvel::GUI::IMouseEvent& e) override { Log("left up", e); }
    void OnLeftClick(const Orvel::GUI::IMouseEvent& e) override { Log("left click", e); }
    void OnLeftDoubleClick(const Orvel::GUI::IMouseEvent& e) override { Log("left double", e); }
    void OnRightButtonDown(const Orvel::GUI::IMouseEvent& e) override { Log("right down", e); }
    void OnRightButtonUp(const Orvel::GUI::IMouseEvent& e) override { Log("right up", e); }
    void OnRightClick(const Orvel::GUI::IMouseEvent& e) override { Log("right click", e); }
    void OnRightDoubleClick(const Orvel::GUI::IMouseEvent& e) override { Log("right double", e); }
    void OnMouseEnter(const Orvel::GUI::IMouseEvent& e) override { Log("enter", e); }
    void OnMouseMove(const Orvel::GUI::IMouseEvent& e) override { Log("move", e); }
    void OnMouseHover(const Orvel::GUI::IMouseEvent& e) override { Log("hover", e); }
    void OnMouseLeave(const Orvel::GUI::IEvent&) override { Record("leave"); }
    void OnMouseDrag(const Orvel::GUI::IMouseEvent& e) override { Log("drag", e); }
    void OnMouseWheel(const Orvel::GUI::IMouseWheelEvent& e) override
    {
        lastWheel = e.GetDelta();
        Record("wheel");
    }

    std::vector<std::string> calls;
    Orvel::Core::C2DPoint lastPosition;
    bool lastShift = false;
    int lastWheel = 0;
    std::function<void(const std::string&)> hook;

private:
    void Log(const char* name, const Orvel::GUI::IMouseEvent& e)
    {
        lastPosition = e.GetPosition();
        lastShift = e.IsModifierDown(Orvel::GUI::eModifierShift);
        Record(name);
    }
    void Record(const char* name)
    {
        calls.push_back(name);
        // Runs after the call is stored, so the hook finds it as the last entry. The test is
        // needed because calling an empty std::function throws.
        if (hook)
            hook(name);
    }
};

class CRecordingKeyboardTarget : public virtual Orvel::GUI::IKeyboardTarget
{
public:
    void OnKeyDown(const Orvel::GUI::IKeyEvent& e) override { Log("key down", e); }
    void OnKeyUp(const Orvel::GUI::IKeyEvent& e) override { Log("key up", e); }
    // Hot keys and focus changes are stored without running the hook; in this class only Log does
    // that.
    void OnHotKey(const Orvel::GUI::IHotKeyEvent&) override { calls.push_back("hot key"); }
    bool WantsKey(const Orvel::GUI::IKeyEvent&) override { return wants; }
    void OnFocusGained(const Orvel::GUI::IEvent&) override { calls.push_back("focus gained"); }
    void OnFocusLost(const Orvel::GUI::IEvent&) override { calls.push_back("focus lost"); }

    // The answer for every key. When it is false, the key is not reported here and goes to the
    // parent window instead.
    bool wants = true;
    std::vector<std::string> calls;
    int lastKey = -1;
    bool lastShift = false, lastControl = false, lastAlt = false;
    std::function<void(const std::string&)> hook;

private:
    void Log(const char* name, const Orvel::GUI::IKeyEvent& e)
    {
        lastKey = e.GetKey();
        lastShift = e.IsModifierDown(Orvel::GUI::eModifierShift);
        lastControl = e.IsModifierDown(Orvel::GUI::eModifierControl);
        lastAlt = e.IsModifierDown(Orvel::GUI::eModifierAlt);
        calls.push_back(name);
        if (hook)
            hook(name);
    }
};

// A custom widget whose graphics and targets the test chooses.
class CTestWidget : public Orvel::GUI::CCustomWidget
{
public:
    Orvel::Graphics::I2DGraphics* GetGraphics() override { return graphics; }
    Orvel::GUI::IMouseTarget& GetMouseTarget() override
    {
        // Read on each call, so a test can set or change the target between messages; null falls
        // back to the toolkit's own target.
        return mouse ? *mouse : Orvel::GUI::CCustomWidget::GetMouseTarget();
    }
    Orvel::GUI::IKeyboardTarget& GetKeyboardTarget() override
    {
        return keyboard ? *keyboard : Orvel::GUI::CCustomWidget::GetKeyboardTarget();
    }
    Orvel::GUI::IWidgetEventsTarget& GetEventsTarget() override
    {
        return events ? *events : Orvel::GUI::CCustomWidget::GetEventsTarget();
    }
    void HandleMessage(Orvel::GUI::INativeEvent& event) override
    {
        // Recorded before the base class works on it, so messages sent during the handling come
        // after the one that caused them.
        messages.push_back(event.GetMessage());
        Orvel::GUI::CCustomWidget::HandleMessage(event);
    }
    bool Create(Orvel::GUI::IWidget* parent, int x, int y, int width, int height)
    {
        // Position and size are stored while there is no window yet, so that CreateInWidget makes
        // it with them.
        SetPosition(Orvel::Core::C2DPoint(x, y));
        SetSize(Orvel::Graphics::C2DSize(width, height));
        return CreateInWidget(parent);
    }
    int Count(UINT message) const
    {
        int count = 0;
        for (UINT m : messages)
            count += m == message ? 1 : 0;
        return count;
    }

    // Not owned: the widget never deletes the objects these four pointers name.
    Orvel::Graphics::I2DGraphics* graphics = nullptr;
    Orvel::GUI::IMouseTarget* mouse = nullptr;
    Orvel::GUI::IKeyboardTarget* keyboard = nullptr;
    Orvel::GUI::IWidgetEventsTarget* events = nullptr;
    std::vector<UINT> messages;
};

} // namespace GUITest
