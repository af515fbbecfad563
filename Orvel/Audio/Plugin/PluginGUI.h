#pragma once

#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/System/IdleListener.h"

namespace Orvel::Audio::Plugin
{

class IPluginGUIConnections;

// The plug-in's editor as the plug-in core and the host adapter see it. The
// editor is owned by the plug-in core and destroyed through this interface.
//
// Its ISerialize / IDeSerialize faces hold the editor's own state (the core
// writes it under "GUI"); reading an empty stream returns the editor to its
// defaults. Its idle face is called regularly by the host's property page.
// Window handles are native handles passed as void*.
class IPluginGUI : public virtual Serialization::ISerializable, public virtual System::IIdleListener
{
public:
    // The core's connections, kept by the editor (not owned); null detaches it.
    virtual void SetGUIConnections(IPluginGUIConnections* connections) = 0;
    // Opens the editor window inside parentWindow at rect; false when no window
    // could be made.
    virtual bool Open(void* parentWindow, const Core::C2DRectangle& rect) = 0;
    // Closes the window (nothing when none is open).
    virtual void Close() = 0;
    virtual void Show(bool visible) = 0;
    // Moves and sizes the window to rect.
    virtual void Move(const Core::C2DRectangle& rect) = 0;
    virtual bool IsOpen() const = 0;
    // The size the editor wants (or has), in pixels.
    virtual void GetSize(int& width, int& height) const = 0;
    // The window's title; never null.
    virtual const char* GetTitle() const = 0;
    // The native handle of the open window, or null.
    virtual void* GetWindowHandle() const = 0;
    // A notification that the property page passes on to its page site.
    virtual Core::IEventProvider& GetStatusEvent() = 0;
    // Notified when the editor's own state changed.
    virtual Core::IEventProvider& GetStateChangedEvent() = 0;
    ~IPluginGUI() override {}
};

} // namespace Orvel::Audio::Plugin
