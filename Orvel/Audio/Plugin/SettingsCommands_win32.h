#pragma once

#include <memory>

#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::Audio::Plugin
{

class CPluginSettingsDialog;

// What the settings commands use of the editor. Everything runs on the GUI
// thread that owns the editor's windows.
class ISettingsCommandsHost
{
public:
    // The plug-in core's connections, or null.
    virtual IPluginGUIConnections* GetSettingsConnections() = 0;
    // The skin window's native window (the dialog's owner) and its GUI timers
    // (they refresh the learn source); null while there is no window.
    virtual void* GetSettingsOwnerWindow() = 0;
    virtual System::ITimerProvider* GetSettingsTimerProvider() = 0;
    // Notified when the skin window's native window goes: an open dialog
    // then closes as cancelled. Null while there is no window.
    virtual Core::IEventProvider* GetSettingsOwnerDestroyedEvent() = 0;
    // Expires when the host goes; checked after the dialog's modal loop,
    // which dispatches every message of the thread.
    virtual std::weak_ptr<void> GetSettingsLifeToken() = 0;
    virtual bool UsesGlobalSkin() = 0;
    virtual void SetUseGlobalSkin(bool useGlobal) = 0;
    virtual void GetSkinFile(Core::CCharString& path) = 0;
    virtual void SetSkinFile(const char* path) = 0;
    virtual bool LoadSkinWithFallback() = 0;
    // The editor's state-changed event.
    virtual void NotifyStateChanged() = 0;
    // An error message box over the editor.
    virtual void ReportError(const char* text, const char* title) = 0;
    virtual ~ISettingsCommandsHost() {}
};

// The message shown when the global settings file could not be written.
constexpr const char* GlobalSettingsSaveError = "The global settings could not be saved.";

// Opens the settings dialog modally on copies of the global settings and, on
// "Ok", writes them back, saves the global settings file (a failed save is
// reported) and reloads the skin when the preset follows the global skin and
// that skin changed. Does nothing without a window, global settings, MIDI
// controller or parameter lists.
void OpenGlobalSettings(ISettingsCommandsHost& host);

// Opens the settings dialog modally on copies of the current preset's
// settings and its use-global switches and, on "Ok", writes them back (a
// list whose switch is on takes the global list), sets the skin (reloaded
// when it changed), takes an undo snapshot and notifies the state change.
// Does nothing without a window, MIDI controller, parameter lists or the
// three use-global switches.
void OpenPresetSettings(ISettingsCommandsHost& host);

// Called with every settings dialog once it is shown, before its modal loop
// runs (tests drive the dialog from there); null: none. Returns the previous.
typedef void (*SettingsDialogObserver)(CPluginSettingsDialog& dialog);
SettingsDialogObserver SetSettingsDialogObserver(SettingsDialogObserver observer);

} // namespace Orvel::Audio::Plugin
