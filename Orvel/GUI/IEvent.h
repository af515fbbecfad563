#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/GUI/NativeTypes.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::GUI
{

class INativeEvent;

// The toolkit's key codes (IKeyEvent::GetKey).
enum EKeyCode : int
{
    eKeyCharacter = 0,
    eKeyReturn = 1,
    eKeySpace = 2,
    eKeyTab = 3,
    eKeyEscape = 4,
    eKeyShift = 5,
    eKeyAlt = 6,
    eKeyUp = 7,
    eKeyDown = 8,
    eKeyLeft = 9,
    eKeyRight = 10,
    eKeyPageUp = 11,
    eKeyPageDown = 12,
    eKeyDelete = 13,
    eKeyBackspace = 14,
    eKeyOther = 15
};

// Modifier indexes of IsModifierDown.
enum EModifier : int
{
    eModifierAlt = 0,
    eModifierShift = 1,
    eModifierControl = 2
};

// Button indexes of IMouseEvent::IsButtonDown.
enum EMouseButton : int
{
    eButtonLeft = 0,
    eButtonRight = 1,
    eButtonMiddle = 2,
    eButtonExtra = 3
};

// A window message as the toolkit hands it to its users. Events live on the
// stack of the message handler for one target call: targets must not keep them.
class IEvent
{
public:
    virtual INativeEvent& GetNativeEvent() const = 0;
    virtual ~IEvent() {}
};

// The message itself, with the result the window procedure returns.
class INativeEvent
{
public:
    virtual uint32_t GetMessage() const = 0;
    virtual WPARAM GetWParam() const = 0;
    virtual LPARAM GetLParam() const = 0;
    virtual HWND GetHandle() const = 0;
    virtual LRESULT GetResult() const = 0;
    virtual void SetResult(LRESULT result) = 0;
    virtual ~INativeEvent() {}
};

class IPositionEvent : public virtual IEvent
{
public:
    virtual Core::C2DPoint GetPosition() const = 0;
    ~IPositionEvent() override {}
};

class ISizeEvent : public virtual IEvent
{
public:
    virtual Graphics::C2DSize GetSize() const = 0;
    ~ISizeEvent() override {}
};

class IEnableEvent : public virtual IEvent
{
public:
    virtual bool IsEnabled() const = 0;
    ~IEnableEvent() override {}
};

class IWindowCreateEvent : public virtual IEvent
{
public:
    virtual Core::C2DRectangle GetRectangle() const = 0;
    ~IWindowCreateEvent() override {}
};

class IKeyEvent : public virtual IEvent
{
public:
    // An EKeyCode.
    virtual int GetKey() const = 0;
    // The character of a character message, else -1.
    virtual char GetCharacter() const = 0;
    // An EModifier; the key state when the message was queued.
    virtual bool IsModifierDown(int modifier) const = 0;
    virtual uint16_t GetRepeatCount() const = 0;
    ~IKeyEvent() override {}
};

class IHotKeyEvent : public virtual IEvent
{
public:
    // The virtual key.
    virtual uint32_t GetKey() const = 0;
    // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN as the system gives them.
    virtual uint32_t GetModifiers() const = 0;
    ~IHotKeyEvent() override {}
};

class IMouseEvent : public virtual IPositionEvent
{
public:
    virtual bool IsModifierDown(int modifier) const = 0;
    // An EMouseButton.
    virtual bool IsButtonDown(int button) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
    ~IMouseEvent() override {}
};

class IMouseWheelEvent : public virtual IEvent
{
public:
    // Whole notches, truncated toward zero.
    virtual int GetDelta() const = 0;
    virtual bool IsModifierDown(int modifier) const = 0;
    ~IMouseWheelEvent() override {}
};

} // namespace Orvel::GUI
