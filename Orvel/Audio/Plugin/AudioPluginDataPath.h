#pragma once

#include "Orvel/Core/CharString.h"

namespace Orvel::Audio::Plugin
{

// The six files that the plug-in reads or writes outside the host project.
// Every getter returns a NUL-terminated text, never null: an unset path reads
// as "". The texts stay valid as long as the object lives; the paths do not
// change after construction, so any thread may read them.
class IAudioPluginDataPath
{
public:
    virtual const char* GetModelFilePath() const = 0;
    virtual const char* GetSharedModelFilePath() const = 0;
    virtual const char* GetManualFilePath() const = 0;
    virtual const char* GetGlobalSettingsFilePath() const = 0;
    virtual const char* GetDefaultSkinFilePath() const = 0;
    virtual const char* GetFactoryPresetsFilePath() const = 0;
    virtual ~IAudioPluginDataPath() {}
};

// Six owned paths, empty after construction; derived classes fill them.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath
{
public:
    CAudioPluginFilePathsBase() = default;
    CAudioPluginFilePathsBase(const CAudioPluginFilePathsBase&) = delete;
    CAudioPluginFilePathsBase& operator=(const CAudioPluginFilePathsBase&) = delete;
    ~CAudioPluginFilePathsBase() override {}

    const char* GetModelFilePath() const override { return Text(modelFile); }
    const char* GetSharedModelFilePath() const override { return Text(sharedModelFile); }
    const char* GetManualFilePath() const override { return Text(manualFile); }
    const char* GetGlobalSettingsFilePath() const override { return Text(globalSettingsFile); }
    const char* GetDefaultSkinFilePath() const override { return Text(defaultSkinFile); }
    const char* GetFactoryPresetsFilePath() const override { return Text(factoryPresetsFile); }

protected:
    static const char* Text(const Core::CCharString& path) { return path.IsEmpty() ? "" : path.GetText(); }

    Core::CCharString modelFile;
    Core::CCharString sharedModelFile;
    Core::CCharString manualFile;
    Core::CCharString globalSettingsFile;
    Core::CCharString defaultSkinFile;
    Core::CCharString factoryPresetsFile;
};

// The paths of the plug-in file: five files in the data folder beside it
// (see GetPluginDataFolder), which is never created, and the global settings
// file "global.pref" in the per-user folder (see GetUserDataFolder), which the
// constructor creates. Without a per-user application-data folder the global
// settings path stays empty.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
    // For the module that holds this code and the user's application-data
    // folder.
    CAudioPluginDllFilePaths();
    // For a plug-in file and an application-data folder given by the caller
    // (either may be null or empty).
    CAudioPluginDllFilePaths(const char* moduleFileName, const char* appDataFolder);

private:
    void Build(const char* moduleFileName, const char* appDataFolder);
};

// The maker's folder under the application-data folder.
constexpr const char* MakerFolderName = "Zelkor Audio";

// Every function below returns a new[] text that the caller frees with
// delete[]; none returns null. Components are joined with the system's
// separator (a backslash on Windows, a slash elsewhere); a module path may
// separate its folders with '\' or '/'.

// The title of a plug-in file: its file name without the folder and without
// the part from the last '.' (the whole file name when it has no '.').
char* GetPluginFileTitle(const char* moduleFileName);

// The plug-in data folder: the folder of the plug-in file joined with its
// title and " data". Nothing is created or tested.
char* GetPluginDataFolder(const char* moduleFileName);
// The same for the module that holds this code.
char* GetPluginDataFolder();

// The per-user data folder of a plug-in file: the application-data folder,
// the maker's folder and the plug-in file's title, each level created when
// missing. Empty (nothing created) when the application-data folder is empty.
char* GetUserDataFolder(const char* moduleFileName, const char* appDataFolder);
// The same for the module that holds this code and the user's
// application-data folder.
char* GetUserDataFolder();

// The user's application-data folder, the maker's folder and the subfolder,
// each level created when missing; empty when the system has no
// application-data folder for the user.
char* GetAppDataFolder(const char* subfolder);

// Creates the base folder, the base joined with the maker's folder and that
// joined with the subfolder (failures are ignored: an existing folder is
// fine) and returns the last path. An empty base gives the empty text and
// creates nothing, so that no folder is made relative to the working folder.
char* CreateDataFolderChain(const char* baseFolder, const char* subfolder);

} // namespace Orvel::Audio::Plugin
