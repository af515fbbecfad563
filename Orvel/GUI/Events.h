#pragma once

#include <cstdint>

#include "Orvel/GUI/IEvent.h"

namespace Orvel::GUI
{

// The toolkit's key code of a virtual key (EKeyCode; eKeyOther for keys
// without a code of their own).
int KeyCodeFromVirtualKey(uint32_t virtualKey);

// Whether a modifier (EModifier) is down in the calling thread's key state as
// of the message being handled; false for other indexes.
bool IsModifierKeyDown(int modifier);

// A window message with its result.
class CWin32NativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    CWin32NativeEvent(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
        : m_message(message), m_wParam(wParam), m_lParam(lParam), m_window(window)
    {
    }
    // A copy of the message (the result starts at 0).
    explicit CWin32NativeEvent(const INativeEvent& other)
        : m_message(other.GetMessage()), m_wParam(other.GetWParam()), m_lParam(other.GetLParam()),
          m_window(other.GetHandle())
    {
    }
    ~CWin32NativeEvent() override {}

    INativeEvent& GetNativeEvent() const override { return const_cast<CWin32NativeEvent&>(*this); }
    uint32_t GetMessage() const override { return m_message; }
    WPARAM GetWParam() const override { return m_wParam; }
    LPARAM GetLParam() const override { return m_lParam; }
    HWND GetHandle() const override { return m_window; }
    LRESULT GetResult() const override { return m_result; }
    void SetResult(LRESULT result) override { m_result = result; }

private:
    uint32_t m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    HWND m_window;
    LRESULT m_result = 0;
};

namespace Private
{
// An event over a native message, nothing more (focus, leave, destroy).
class CEvent : public virtual IEvent
{
public:
    explicit CEvent(INativeEvent& native) : m_native(native) {}
    ~CEvent() override {}
    INativeEvent& GetNativeEvent() const override { return m_native; }

private:
    INativeEvent& m_native;
};
} // namespace Private

// (signed 16-bit low word, signed 16-bit high word) of lParam.
Core::C2DPoint PointFromLParam(LPARAM lParam);

class CWin32PositionEvent : public virtual IPositionEvent, public Private::CEvent
{
public:
    explicit CWin32PositionEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override { return PointFromLParam(GetNativeEvent().GetLParam()); }
};

class CWin32SizeEvent : public virtual ISizeEvent, public Private::CEvent
{
public:
    explicit CWin32SizeEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    Graphics::C2DSize GetSize() const override;
};

class CWin32EnableEvent : public virtual IEnableEvent, public Private::CEvent
{
public:
    explicit CWin32EnableEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    bool IsEnabled() const override { return GetNativeEvent().GetWParam() == 1; }
};

// WM_CREATE: the rectangle of the CREATESTRUCT that lParam points to.
class CWin32OpenEvent : public virtual IWindowCreateEvent, public Private::CEvent
{
public:
    explicit CWin32OpenEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    Core::C2DRectangle GetRectangle() const override;
};

class CWin32KeyEvent : public virtual IKeyEvent, public Private::CEvent
{
public:
    explicit CWin32KeyEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    int GetKey() const override;
    char GetCharacter() const override;
    bool IsModifierDown(int modifier) const override { return IsModifierKeyDown(modifier); }
    uint16_t GetRepeatCount() const override { return uint16_t(GetNativeEvent().GetLParam() & 0xFFFF); }
};

class CWin32HotKeyEvent : public virtual IHotKeyEvent, public Private::CEvent
{
public:
    explicit CWin32HotKeyEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    uint32_t GetKey() const override
    {
        return uint32_t((uint64_t(GetNativeEvent().GetLParam()) >> 16) & 0xFFFF);
    }
    uint32_t GetModifiers() const override
    {
        return uint32_t(uint64_t(GetNativeEvent().GetLParam()) & 0xFFFF);
    }
};

class CWin32MouseEvent : public virtual IMouseEvent, public Private::CEvent
{
public:
    explicit CWin32MouseEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override { return PointFromLParam(GetNativeEvent().GetLParam()); }
    bool IsModifierDown(int modifier) const override { return IsModifierKeyDown(modifier); }
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override;
};

class CWin32MouseWheelEvent : public virtual IMouseWheelEvent, public Private::CEvent
{
public:
    explicit CWin32MouseWheelEvent(INativeEvent& native) : Private::CEvent(native) {}
    INativeEvent& GetNativeEvent() const override { return Private::CEvent::GetNativeEvent(); }
    int GetDelta() const override;
    bool IsModifierDown(int modifier) const override { return IsModifierKeyDown(modifier); }
};

} // namespace Orvel::GUI
