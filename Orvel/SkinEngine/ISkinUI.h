#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Destroy.h"
#include "Orvel/Core/ICommand.h"

namespace Orvel::GUI
{
class ILightWidget;
}
namespace Orvel::Layout
{
class ILayoutCell;
}

namespace Orvel::SkinEngine
{

class CSkinModel;

// What the element handlers of a skin register: everything they create for the
// skin is kept here and released, in a fixed order, when the skin unloads.
class ISkinUI
{
public:
    // A font file loaded privately for the skin (removed from the process's
    // private fonts when the skin unloads). The path is copied.
    virtual void AddFontFile(const char* path) = 0;
    // An object that the skin owns (tooltips, light-widget adapters).
    virtual void AddOwnedObject(Core::IDestroy* object) = 0;
    // A light widget of the skin (owned; detached from its parent before the
    // skin's objects go).
    virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
    // A layout cell of the skin (owned; switched off and detached first).
    virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
    // An object destroyed after the layout cells (owned).
    virtual void AddDestroyable(Core::IDestroy* object) = 0;
    // A command that runs once when the skin disconnects (owned).
    virtual void AddDisconnectCommand(Core::ICommand* command) = 0;
    // A source whose captures count as captures of the skin (not owned).
    virtual void AddCaptureSource(Core::IConstCapture* source) = 0;
    virtual void RemoveCaptureSource(Core::IConstCapture* source) = 0;
    virtual int GetRefreshPriority() const = 0;
    // Stores the priority only.
    virtual void SetRefreshPriority(int priority) = 0;
    virtual CSkinModel& GetSkinModel() = 0;
    virtual ~ISkinUI() {}
};

} // namespace Orvel::SkinEngine
