#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/GUI/IEvent.h"
#include "Orvel/GUI/NativeTypes.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/I2DGraphics.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::GUI
{

// What native widgets, windows and light widgets have in common. The size is
// the I2DSize face.
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
    // The first window up the parent chain that is not a child; null without window.
    virtual HWND GetTopLevelHandle() = 0;
    virtual void SetVisible(bool visible) = 0;
    // The requested visibility.
    virtual bool IsVisible() = 0;
    // Visible on screen.
    virtual bool IsShown() = 0;
    virtual Core::IEventProvider& GetVisibilityChangedEvent() = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    virtual void MoveBy(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetPosition() = 0;
    virtual void BringToFront() = 0;
    virtual bool IsTranslucent() = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() = 0;
    // Notified when the object gains or loses the keyboard focus.
    virtual Core::IEventProvider& GetFocusChangedEvent() = 0;
    // Clamped to 0..1.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
    // Every native message the object receives.
    virtual Core::TIArgEventProvider<const IEvent&>& GetNativeEvents() = 0;
    ~IObject() override {}
};

// An object backed by a native window.
class ISystemObject
{
public:
    // Destroys the native window; the object remains and can create another.
    virtual void Destroy() = 0;
    virtual Core::IEventProvider& GetDestroyedEvent() = 0;
    virtual bool IsCreated() = 0;
    virtual Graphics::C2DSize GetClientSize() = 0;
    virtual Core::C2DRectangle GetRectangle() = 0;
    // Window timers run on the GUI thread.
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    // Runs commands on the GUI thread that owns the window.
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    virtual ~ISystemObject() {}
};

} // namespace Orvel::GUI
