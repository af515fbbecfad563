/*
 * Derives the plug-in's file paths from two inputs, the module's file name and the user's
 * application-data folder. The module name gives a title, and the title names both the data folder
 * beside the module and the per-user folder. The path object's constructors run both derivations
 * once through Build and keep the joined results. Empty text stands for failure all the way: an
 * empty title or base folder yields an empty folder, and that leaves the paths under it unset.
 */
#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"

#include <cstring>
#include <memory>

#include "Orvel/Core/TextCopy.h"
#include "Orvel/System/ModuleInfo.h"

namespace Orvel::Audio::Plugin
{

namespace
{

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Index just past the last separator of the path (0 without one).
size_t FileNameStart(const char* path)
{
    size_t start = 0;
    for (size_t i = 0; path[i]; ++i)
        if (IsSeparator(path[i]))
            start = i + 1;
    return start;
}

// The separator put between joined components: the system's own, so that
// the files are found where the folder functions create them.
#ifdef _WIN32
constexpr const char* kJoinSeparator = "\\";
#else
constexpr const char* kJoinSeparator = "/";
#endif

// Joins a component with the separator, as CCharString::AppendPath does with
// a backslash: none is put after an empty path or one that already ends with
// a separator.
void JoinPath(Core::CCharString& path, const char* component)
{
    const int length = path.GetLength();
    // The length test comes first because an empty path has no last character to look at.
    if (length > 0 && !IsSeparator(path.GetText()[length - 1]))
        path.Append(kJoinSeparator);
    path.Append(component);
}

// Hands a new[] text over to a string object, so the callers here need no delete[] on any return
// path.
Core::CCharString TakeText(char* text)
{
    Core::CCharString result;
    result.Attach(text);
    return result;
}

Core::CCharString UserAppDataFolder()
{
    char* folder = nullptr;
    const int status = System::GetUserAppDataFolder(folder);
    // Owned before the status is tested, so a buffer handed out together with a failure status is
    // freed too.
    std::unique_ptr<char[]> owned(folder);
    if (status != 0 || !folder)
        return Core::CCharString();
    // Ends the text at the buffer's last element, so the copy below can't read past the buffer
    // even if the text fills it.
    folder[System::UserAppDataFolderLength - 1] = 0;
    return Core::CCharString(folder);
}

void SetPath(Core::CCharString& path, const Core::CCharString& base, const char* first, const char* second)
{
    // Leaves the path as it was, which during construction means empty. Joining onto an empty base
    // would give a path relative to the working folder.
    if (base.IsEmpty())
        return;
    path = base;
    JoinPath(path, first);
    if (second)
        JoinPath(path, second);
}

} // namespace

char* GetPluginFileTitle(const char* moduleFileName)
{
    if (!moduleFileName)
        return Core::NewTextCopy("", 0);
    const char* name = moduleFileName + FileNameStart(moduleFileName);
    // Searches the name only, so a dot in a folder name can't cut the title.
    // "C:\Plug\My.Synth.dll" has its name at index 8 and gives "My.Synth"; ".dll" gives an empty
    // title.
    const char* dot = std::strrchr(name, '.');
    const size_t length = dot ? size_t(dot - name) : std::strlen(name);
    return Core::NewTextCopy(name, length);
}

char* GetPluginDataFolder(const char* moduleFileName)
{
    const Core::CCharString title = TakeText(GetPluginFileTitle(moduleFileName));
    if (title.IsEmpty())
        return Core::NewTextCopy("", 0);
    Core::CCharString folder;
    // The copied part keeps its closing separator, so JoinPath adds none: "C:\Plug\" and "Synth
    // data" become "C:\Plug\Synth data".
    folder.Append(moduleFileName, int(FileNameStart(moduleFileName)));
    Core::CCharString name(title);
    name.Append(" data");
    JoinPath(folder, name.GetText());
    return folder.GetTextCopy();
}

char* GetPluginDataFolder()
{
    const System::CModuleInfo module;
    return GetPluginDataFolder(module.GetFileName());
}

char* GetUserDataFolder(const char* moduleFileName, const char* appDataFolder)
{
    const Core::CCharString title = TakeText(GetPluginFileTitle(moduleFileName));
    // Tested before the chain is built, so a module without a title leaves no folders behind.
    if (title.IsEmpty())
        return Core::NewTextCopy("", 0);
    return CreateDataFolderChain(appDataFolder, title.GetText());
}

char* GetUserDataFolder()
{
    const System::CModuleInfo module;
    const Core::CCharString appData = UserAppDataFolder();
    return GetUserDataFolder(module.GetFileName(), appData.GetText());
}

char* GetAppDataFolder(const char* subfolder)
{
    const Core::CCharString appData = UserAppDataFolder();
    return CreateDataFolderChain(appData.GetText(), subfolder);
}

char* CreateDataFolderChain(const char* baseFolder, const char* subfolder)
{
    if (!baseFolder || !*baseFolder)
        return Core::NewTextCopy("", 0);
    Core::CCharString path(baseFolder);
    // Parents come before children, so that each folder has a place to be created in.
    System::CreateFolder(path.GetText());
    JoinPath(path, MakerFolderName);
    System::CreateFolder(path.GetText());
    // A null or empty subfolder adds just a separator, so the result is then the maker's folder
    // with a separator at its end.
    JoinPath(path, subfolder ? subfolder : "");
    System::CreateFolder(path.GetText());
    return path.GetTextCopy();
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
{
    const System::CModuleInfo module;
    const Core::CCharString appData = UserAppDataFolder();
    Build(module.GetFileName(), appData.GetText());
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const char* moduleFileName, const char* appDataFolder)
{
    Build(moduleFileName, appDataFolder);
}

void CAudioPluginDllFilePaths::Build(const char* moduleFileName, const char* appDataFolder)
{
    const Core::CCharString dataFolder = TakeText(GetPluginDataFolder(moduleFileName));
    // Creates the per-user folders as a side effect, unlike the line above, which only composes
    // text.
    const Core::CCharString userFolder = TakeText(GetUserDataFolder(moduleFileName, appDataFolder));
    SetPath(modelFile, dataFolder, "Model", "model.model");
    SetPath(sharedModelFile, dataFolder, "Model", "shared.model");
    SetPath(manualFile, dataFolder, "manual.pdf", nullptr);
    SetPath(globalSettingsFile, userFolder, "global.pref", nullptr);
    SetPath(defaultSkinFile, dataFolder, "Skins", "default.xml");
    SetPath(factoryPresetsFile, dataFolder, "Presets", "factory.presets");
}

} // namespace Orvel::Audio::Plugin
