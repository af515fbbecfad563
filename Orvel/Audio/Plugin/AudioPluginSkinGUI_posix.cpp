/*
 * Keeps only the editor's state where no window can exist: window operations do nothing, or report
 * failure or fixed values. The skin file and the choice between global and own skin live in
 * skinState. SetGUIConnections, WriteState and ReadState change or read them under the editor's
 * lock. The global and factory skin paths come straight from the default settings of the current
 * connections.
 */
#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Core/AutoLock.h"

namespace Orvel::Audio::Plugin
{

// Without a windowing system the editor never has a window: it keeps its
// state only.
class CAudioPluginSkinGUI::CWindowPart
{
};

namespace
{

Core::CCharString DataFolder()
{
    Core::CCharString folder;
    folder.Attach(GetPluginDataFolder());
    return folder;
}

} // namespace

// The temporary folder string ends once skinState is constructed. windowPart stays null in this
// build, so no method here may dereference it.
CAudioPluginSkinGUI::CAudioPluginSkinGUI() : skinState(DataFolder().GetText()) {}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    SetGUIConnections(nullptr);
}

void CAudioPluginSkinGUI::SetGUIConnections(IPluginGUIConnections* newConnections)
{
    Core::CAutoLock hold(lock);
    // Assigned first, so that GetDefaultSettings and GetGlobalSkinFile below answer for the new
    // connections.
    connections.Assign(newConnections);
    // a preset's own skin stays
    if (newConnections != nullptr && connections.GetDefaultSettings() != nullptr &&
        (skinState.UsesGlobalSkin() || *skinState.GetSkinFile() == '\0'))
    {
        Core::CCharString global;
        GetGlobalSkinFile(global);
        skinState.SetSkinFile(global.GetText());
    }
}

bool CAudioPluginSkinGUI::Open(void*, const Core::C2DRectangle&)
{
    return false;
}

void CAudioPluginSkinGUI::Close() {}

void CAudioPluginSkinGUI::Show(bool) {}

void CAudioPluginSkinGUI::SetRect(const Core::C2DRectangle&) {}

void CAudioPluginSkinGUI::Redraw() {}

bool CAudioPluginSkinGUI::IsOpen() const
{
    return false;
}

void CAudioPluginSkinGUI::GetSize(int& width, int& height) const
{
    width = DefaultWidth;
    height = DefaultHeight;
}

void* CAudioPluginSkinGUI::GetWindowHandle() const
{
    return nullptr;
}

float CAudioPluginSkinGUI::GetOpacity() const
{
    return 1.0f;
}

Core::IEventProvider& CAudioPluginSkinGUI::GetOpacityChangedEvent()
{
    // One static provider serves every editor; the opacity is constant here, so nothing notifies
    // it.
    static Core::CEventProvider never;
    return never;
}

bool CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& stream) const
{
    Core::CAutoLock hold(lock);
    return skinState.Write(stream);
}

bool CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream& stream)
{
    Core::CAutoLock hold(lock);
    Core::CCharString global;
    GetGlobalSkinFile(global);
    // Refused paths go to the log and the result is still true. Whether the skin changed does not
    // matter here, as there is no window to reload.
    skinState.Read(stream, global.GetText(), &log);
    return true;
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    return false;
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback()
{
    return false;
}

bool CAudioPluginSkinGUI::ChooseSkinFile()
{
    return false;
}

void CAudioPluginSkinGUI::GetGlobalSkinFile(Core::CCharString& path) const
{
    // Without default settings path keeps what the caller passed in. With them the old text is
    // dropped before the new one is attached, so a null result leaves nothing stale behind.
    if (IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings())
    {
        char* text = nullptr;
        settings->GetSkinFile(text);
        path.Assign("");
        if (text != nullptr)
            path.Attach(text);
    }
}

bool CAudioPluginSkinGUI::SetGlobalSkinFile(const char* path)
{
    IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings();
    // With no settings to store the path in, the call counts as a success; otherwise the result is
    // that of the save.
    if (settings == nullptr)
        return true;
    settings->SetSkinFile(path);
    return settings->Save();
}

void CAudioPluginSkinGUI::GetFactoryDefaultSkinFile(Core::CCharString& path) const
{
    if (IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings())
    {
        char* text = nullptr;
        settings->GetDefaultSkinFile(text);
        path.Assign("");
        if (text != nullptr)
            path.Attach(text);
    }
}

void CAudioPluginSkinGUI::SetEditorUI(IAudioPluginEditorUI*) {}

SkinEngine::CGUISkinWindow* CAudioPluginSkinGUI::GetSkinWindow()
{
    return nullptr;
}

CAudioPluginEditorCommands* CAudioPluginSkinGUI::GetCommands()
{
    return nullptr;
}

} // namespace Orvel::Audio::Plugin
