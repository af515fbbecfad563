/*
 * Stores which skin an editor shows and finds one that loads. The state object converts between
 * the absolute path it holds and the relative path in the stream, and turns away device paths on
 * reading. The resolver works on that same state: it puts a candidate path in, tries to load it
 * through the host, and moves on to the next candidate on failure. Whatever path and flag the
 * state holds at the end describe the skin shown, and may also be saved as the global choice.
 */
#include "Orvel/Audio/Plugin/EditorSkinState.h"

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin
{

namespace
{

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

// A new[] text taken over into a string.
void TakeText(Core::CCharString& target, char* text)
{
    // Emptied first so that a null text gives an empty string and not the previous content.
    target.Assign("");
    if (text != nullptr)
        target.Attach(text);
}

} // namespace

bool IsDeviceNamespacePath(const char* path)
{
    if (path == nullptr)
        return false;
    // The tests run left to right and stop at the first mismatch, so a short text ends at its
    // terminator and is not read past it. "//./pipe" matches; "//server/share" fails at the third
    // character.
    return IsSlash(path[0]) && IsSlash(path[1]) && (path[2] == '?' || path[2] == '.') && IsSlash(path[3]);
}

CEditorSkinState::CEditorSkinState(const char* dataFolder) : dataFolder(dataFolder) {}

bool CEditorSkinState::Write(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteBool("useDefault", useGlobalSkin);
    if (!useGlobalSkin)
    {
        // Works on a copy because the held path must stay absolute. With data folder C:/Data,
        // C:/Data/Skins/a.xml is written as Skins/a.xml.
        Core::CCharString relative(skinFile);
        relative.MakeRelative(dataFolder.GetText());
        result = stream.WriteString("skinFile", relative.GetText()) && result;
    }
    return result;
}

bool CEditorSkinState::Read(const Serialization::IReadDataStream& stream, const char* globalSkin,
                            Core::IMessageLog* log)
{
    const bool oldFlag = useGlobalSkin;
    const Core::CCharString oldFile(skinFile);

    bool flag = true;
    if (!stream.ReadBool("useDefault", flag))
        flag = true;
    useGlobalSkin = flag;
    if (!useGlobalSkin)
    {
        char* text = nullptr;
        if (stream.ReadString("skinFile", text))
        {
            Core::CCharString path;
            TakeText(path, text);
            // Tested on the text as stored, before the data folder is applied to it.
            if (IsDeviceNamespacePath(path.GetText()))
            {
                if (log != nullptr)
                {
                    Core::CCharString message;
                    message.Format("%s: Skin path refused (device path). Using the global skin.",
                                   path.GetText());
                    log->LogMessage(Core::IMessageLog::eWarning, message.GetText(), 0);
                }
                // Setting the flag is enough: the block after this one then puts the global path
                // in place, so it has to stay behind this test.
                useGlobalSkin = true;
            }
            else
            {
                // an empty text names no file (the global skin then shows),
                // not the data folder
                if (!path.IsEmpty())
                    path.MakeAbsolute(dataFolder.GetText());
                skinFile.Assign(path);
            }
        }
    }
    if (useGlobalSkin)
        skinFile.Assign(globalSkin);
    // Compares with the values saved on entry, so a refused path that leads back to the same
    // global skin reports no change.
    return oldFlag != useGlobalSkin || oldFile != skinFile;
}

CEditorSkinResolver::CEditorSkinResolver(CEditorSkinState& state, IEditorSkinHost& host)
    : state(state), host(host)
{
}

bool CEditorSkinResolver::LoadSkin()
{
    const char* path = state.GetSkinFile();
    // Tested again here because SetSkinFile takes paths unchecked, among them those from the
    // dialog and the global settings.
    if (*path == '\0' || IsDeviceNamespacePath(path))
        return false;
    return host.LoadSkinFile(path);
}

bool CEditorSkinResolver::LoadSkinWithFallback()
{
    Core::CCharString globalSkin;
    GetGlobalSkinFile(globalSkin);
    // a fallback to the factory default shows it now but leaves the user's
    // global choice in the settings
    bool keepGlobalSetting = false;

    // The global path is fetched afresh, since the settings may have changed after the state was
    // read. A preset with an empty path is switched to the global skin here.
    if (*state.GetSkinFile() == '\0' || state.UsesGlobalSkin())
    {
        if (defaultSettings != nullptr)
            state.SetSkinFile(globalSkin.GetText());
        state.SetUseGlobalSkin(true);
    }
    bool loaded = LoadSkin();
    if (!loaded)
    {
        host.ShowMessage(kCouldNotLoadSkin, "Error", GUI::EMessageBoxIcon::eError);
        loaded = ChooseSkinFile();
    }
    // If the flag is already set, the global skin is what just failed, so the chain goes straight
    // to the factory default. Otherwise the path is set again, because the dialog may have left a
    // rejected file in the state.
    if (!loaded && !state.UsesGlobalSkin())
    {
        state.SetUseGlobalSkin(true);
        host.ShowMessage(kLoadingGlobalSkin, "Information", GUI::EMessageBoxIcon::eInformation);
        if (defaultSettings != nullptr)
            state.SetSkinFile(globalSkin.GetText());
        loaded = LoadSkin();
        if (!loaded)
            host.ShowMessage(kCouldNotLoadGlobalSkin, "Error", GUI::EMessageBoxIcon::eError);
    }
    if (!loaded)
    {
        Core::CCharString defaultSkin;
        GetFactoryDefaultSkinFile(defaultSkin);
        if (defaultSettings != nullptr)
            state.SetSkinFile(defaultSkin.GetText());
        state.SetUseGlobalSkin(globalSkin != state.GetSkinFile());
        // With global skin A and factory skin D, D is shown and A stays in the settings. With no
        // global skin set, D is saved as the global one below.
        keepGlobalSetting = !globalSkin.IsEmpty();
        loaded = LoadSkin();
        if (!loaded)
        {
            host.ShowMessage(kCouldNotLoadDefaultSkin, "Error", GUI::EMessageBoxIcon::eError);
            return false;
        }
    }
    // A file picked in the dialog while the flag was set becomes the new global skin here. A
    // failed save does not change the result, as the skin itself is loaded.
    if (state.UsesGlobalSkin() && !keepGlobalSetting)
        SetGlobalSkinFile(state.GetSkinFile());
    return true;
}

bool CEditorSkinResolver::ChooseSkinFile()
{
    // Taken once before the loop, so after a rejected pick the dialog starts from the original
    // file again, not from the rejected one.
    Core::CCharString remembered(state.GetSkinFile());
    remembered.NormalizePath();
    const char* title = state.UsesGlobalSkin() ? kChooseGlobalSkin : kChoosePresetSkin;
    for (;;)
    {
        const bool exists = !remembered.IsEmpty() && host.FileExists(remembered.GetText());
        char* chosen = host.ChooseFile(title, exists ? remembered.GetText() : nullptr);
        if (chosen == nullptr)
            return false;
        Core::CCharString path;
        path.Attach(chosen);
        // LoadSkin reads the path from the state, so it has to be stored before the attempt.
        state.SetSkinFile(path.GetText());
        if (LoadSkin())
            return true;
        host.ShowMessage(kCouldNotLoadSkin, "Error", GUI::EMessageBoxIcon::eError);
    }
}

void CEditorSkinResolver::GetGlobalSkinFile(Core::CCharString& path) const
{
    // Leaves path untouched; LoadSkinWithFallback passes a new string, which then stays empty.
    if (defaultSettings == nullptr)
        return;
    char* text = nullptr;
    defaultSettings->GetSkinFile(text);
    TakeText(path, text);
}

bool CEditorSkinResolver::SetGlobalSkinFile(const char* path)
{
    if (defaultSettings == nullptr)
        return true;
    // The new path is in the settings object even if saving it then fails.
    defaultSettings->SetSkinFile(path);
    if (defaultSettings->Save())
        return true;
    host.ShowMessage(kCouldNotSaveSettings, "Error", GUI::EMessageBoxIcon::eError);
    return false;
}

void CEditorSkinResolver::GetFactoryDefaultSkinFile(Core::CCharString& path) const
{
    if (defaultSettings == nullptr)
        return;
    char* text = nullptr;
    defaultSettings->GetDefaultSkinFile(text);
    TakeText(path, text);
}

} // namespace Orvel::Audio::Plugin
