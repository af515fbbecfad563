#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/GUI/MessageBox.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Audio::Plugin
{

class IAudioPluginDefaultSettings;

// True for a path in the system's device namespace ("\\?\..." or "\\.\...",
// with either kind of slash). Such paths reach devices, pipes and raw
// volumes, so skin paths read from presets and host projects never use them.
bool IsDeviceNamespacePath(const char* path);

// The editor's own state inside the plug-in state: whether the preset shows
// the global skin ("useDefault") and the preset's skin file ("skinFile",
// written only when the global skin is not used; relative to the plug-in data
// folder when it lies inside it, else absolute). The skin file held here is
// always absolute.
class CEditorSkinState
{
public:
    // 'dataFolder' is the plug-in data folder that relative skin paths are
    // based on.
    explicit CEditorSkinState(const char* dataFolder);

    bool UsesGlobalSkin() const { return useGlobalSkin; }
    void SetUseGlobalSkin(bool use) { useGlobalSkin = use; }
    const char* GetSkinFile() const { return skinFile.GetText(); }
    void SetSkinFile(const char* path) { skinFile.Assign(path); }
    const char* GetDataFolder() const { return dataFolder.GetText(); }

    // Writes "useDefault" and, when the global skin is not used, "skinFile".
    bool Write(Serialization::IWriteDataStream& stream) const;

    // Reads the state; the skin file becomes 'globalSkin' when the state uses
    // the global skin. A state without "useDefault" (an older editor wrote an
    // empty object) uses the global skin. A "skinFile" that cannot be read
    // leaves the skin file as it was, an empty one empties it (the resolution
    // then takes the global skin); one in the device namespace is refused:
    // the state then uses the global skin and a warning goes to 'log' (may be
    // null). True when the flag or the skin file (as exact text) changed.
    bool Read(const Serialization::IReadDataStream& stream, const char* globalSkin, Core::IMessageLog* log);

private:
    bool useGlobalSkin = true;
    Core::CCharString skinFile;
    Core::CCharString dataFolder;
};

// What the skin resolution needs of the editor and the user.
class IEditorSkinHost
{
public:
    // Loads the skin file into the editor's window; false when it failed.
    virtual bool LoadSkinFile(const char* path) = 0;
    // A modal message to the user.
    virtual void ShowMessage(const char* text, const char* title, GUI::EMessageBoxIcon icon) = 0;
    // Lets the user pick a skin file ("Skin Files (*.xml)"); 'initialFile' is
    // null or the file to start from. A new[] path the caller frees, or null
    // when the user cancelled.
    virtual char* ChooseFile(const char* title, const char* initialFile) = 0;
    // Whether a file of that path exists.
    virtual bool FileExists(const char* path) = 0;
    virtual ~IEditorSkinHost() {}
};

// The editor's choice of skin: the preset's skin or the global skin, then a
// file the user chooses, then the global skin, then the factory default skin,
// with a message at each failure. Everything runs on the GUI thread.
class CEditorSkinResolver
{
public:
    // Texts of the messages shown.
    static constexpr const char* kCouldNotLoadSkin = "Could not load skin. Please choose a valid skin file.";
    static constexpr const char* kLoadingGlobalSkin = "Loading global skin.";
    static constexpr const char* kCouldNotLoadGlobalSkin =
        "Could not load global skin. Loading factory default skin instead.";
    static constexpr const char* kCouldNotLoadDefaultSkin =
        "Could not load factory default skin. Please reinstall the software.";
    static constexpr const char* kCouldNotSaveSettings =
        "Could not save the global settings. The skin choice is kept for this session only.";
    static constexpr const char* kChoosePresetSkin = "Choose skin for current preset";
    static constexpr const char* kChooseGlobalSkin = "Choose global skin";

    // Over the state and the host (not owned); the global settings may be null.
    CEditorSkinResolver(CEditorSkinState& state, IEditorSkinHost& host);

    void SetDefaultSettings(IAudioPluginDefaultSettings* settings) { defaultSettings = settings; }

    // Loads the state's skin file, without fallback. A path in the device
    // namespace is not loaded (false).
    bool LoadSkin();
    // The whole chain; false when even the factory default skin failed.
    bool LoadSkinWithFallback();
    // Offers the file dialog until a chosen file loads (true) or the user
    // cancels (false; the skin file is then the last one tried).
    bool ChooseSkinFile();

    // The global settings' skin file; empty without settings.
    void GetGlobalSkinFile(Core::CCharString& path) const;
    // Sets and saves the global settings' skin file (nothing without
    // settings); a failed save is shown to the user and false is returned.
    bool SetGlobalSkinFile(const char* path);
    // The factory default skin file; empty without settings.
    void GetFactoryDefaultSkinFile(Core::CCharString& path) const;

private:
    CEditorSkinState& state;
    IEditorSkinHost& host;
    IAudioPluginDefaultSettings* defaultSettings = nullptr;
};

} // namespace Orvel::Audio::Plugin
