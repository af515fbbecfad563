#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/System/ModuleInfo.h"

using namespace Orvel::Audio::Plugin;
namespace fs = std::filesystem;

namespace
{

// The separator that joins components: the system's own.
#ifdef _WIN32
const std::string S = "\\";
#else
const std::string S = "/";
#endif

std::string Take(char* text)
{
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

// A new empty folder for one test, removed afterwards.
class CDataPathFolder
{
public:
    CDataPathFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() / (std::string("orvel_p1_paths_") + info->name());
        std::error_code ignored;
        fs::remove_all(path, ignored);
        fs::create_directories(path);
    }
    ~CDataPathFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string Text() const { return path.string(); }
    fs::path path;
};

// Changes the working folder for the lifetime of the object.
class CWorkingFolder
{
public:
    explicit CWorkingFolder(const fs::path& folder) : previous(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~CWorkingFolder()
    {
        std::error_code ignored;
        fs::current_path(previous, ignored);
    }

private:
    fs::path previous;
};

bool IsEmptyFolder(const fs::path& folder)
{
    return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

} // namespace

TEST(DataPath, SixPathsOfAPluginFile)
{
    CDataPathFolder appData;
    const CAudioPluginDllFilePaths paths("C:\\A\\B\\Name.dll", appData.Text().c_str());
    const IAudioPluginDataPath& face = paths;
    // the module's own folder as it stands, the joined components with the separator
    EXPECT_EQ(std::string(face.GetModelFilePath()), "C:\\A\\B\\Name data" + S + "Model" + S + "model.model");
    EXPECT_EQ(std::string(face.GetSharedModelFilePath()),
              "C:\\A\\B\\Name data" + S + "Model" + S + "shared.model");
    EXPECT_EQ(std::string(face.GetManualFilePath()), "C:\\A\\B\\Name data" + S + "manual.pdf");
    EXPECT_EQ(std::string(face.GetGlobalSettingsFilePath()),
              appData.Text() + S + "Zelkor Audio" + S + "Name" + S + "global.pref");
    EXPECT_EQ(std::string(face.GetDefaultSkinFilePath()),
              "C:\\A\\B\\Name data" + S + "Skins" + S + "default.xml");
    EXPECT_EQ(std::string(face.GetFactoryPresetsFilePath()),
              "C:\\A\\B\\Name data" + S + "Presets" + S + "factory.presets");
}

TEST(DataPath, ConstructionCreatesThePerUserFolders)
{
    CDataPathFolder appData;
    const CAudioPluginDllFilePaths paths("C:\\A\\B\\Name.dll", appData.Text().c_str());
    EXPECT_TRUE(fs::is_directory(appData.path / "Zelkor Audio"));
    EXPECT_TRUE(IsEmptyFolder(appData.path / "Zelkor Audio" / "Name"));
    // Nothing is saved by building the paths.
    EXPECT_FALSE(fs::exists(appData.path / "Zelkor Audio" / "Name" / "global.pref"));
}

TEST(DataPath, TitleCutsOnlyFromTheLastDot)
{
    struct SRow
    {
        const char* module;
        const char* title;
        const char* dataFolder;
    };
    const SRow rows[] = {
        {"C:\\A\\B\\My.Plug.dll", "My.Plug", "C:\\A\\B\\My.Plug data"},
        {"C:\\A\\B\\Plugin", "Plugin", "C:\\A\\B\\Plugin data"},
        {"C:\\A.B\\Name.dll", "Name", "C:\\A.B\\Name data"},
        {"Name.dll", "Name", "Name data"},
        {"/usr/lib/x/Name.so", "Name", "/usr/lib/x/Name data"},
        {"/opt/My.Plug.dll", "My.Plug", "/opt/My.Plug data"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.module);
        EXPECT_EQ(Take(GetPluginFileTitle(row.module)), row.title);
        EXPECT_EQ(Take(GetPluginDataFolder(row.module)), row.dataFolder);
    }
}

TEST(DataPath, SlashSeparatedModulePathGivesTheSameLayout)
{
    CDataPathFolder appData;
    const CAudioPluginDllFilePaths paths("/usr/lib/plugins/Name.so", appData.Text().c_str());
    EXPECT_EQ(std::string(paths.GetModelFilePath()),
              "/usr/lib/plugins/Name data" + S + "Model" + S + "model.model");
    EXPECT_EQ(std::string(paths.GetManualFilePath()), "/usr/lib/plugins/Name data" + S + "manual.pdf");
    EXPECT_EQ(std::string(paths.GetGlobalSettingsFilePath()),
              appData.Text() + S + "Zelkor Audio" + S + "Name" + S + "global.pref");
}

TEST(DataPath, RenamingThePluginFileMovesBothFolders)
{
    CDataPathFolder appData;
    const CAudioPluginDllFilePaths first("C:\\A\\B\\Name.dll", appData.Text().c_str());
    const CAudioPluginDllFilePaths renamed("C:\\A\\B\\Other.dll", appData.Text().c_str());
    EXPECT_EQ(std::string(renamed.GetModelFilePath()),
              "C:\\A\\B\\Other data" + S + "Model" + S + "model.model");
    EXPECT_EQ(std::string(renamed.GetGlobalSettingsFilePath()),
              appData.Text() + S + "Zelkor Audio" + S + "Other" + S + "global.pref");
    EXPECT_TRUE(fs::is_directory(appData.path / "Zelkor Audio" / "Other"));
    EXPECT_STRNE(first.GetGlobalSettingsFilePath(), renamed.GetGlobalSettingsFilePath());
}

TEST(DataPath, WithoutAnAppDataFolderTheGlobalSettingsPathIsEmpty)
{
    CDataPathFolder work;
    const CWorkingFolder inside(work.path);
    for (const char* appData : {"", static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(appData ? "empty" : "null");
        const CAudioPluginDllFilePaths paths("C:\\A\\B\\Name.dll", appData);
        EXPECT_STREQ(paths.GetGlobalSettingsFilePath(), "");
        // The other paths do not depend on it.
        EXPECT_EQ(std::string(paths.GetModelFilePath()),
                  "C:\\A\\B\\Name data" + S + "Model" + S + "model.model");
        EXPECT_EQ(Take(GetUserDataFolder("C:\\A\\B\\Name.dll", appData)), "");
        EXPECT_EQ(Take(CreateDataFolderChain(appData, "Name")), "");
    }
    // No folder was made relative to the working folder.
    EXPECT_TRUE(IsEmptyFolder(work.path));
}

TEST(DataPath, EmptyModuleFileNameGivesEmptyPaths)
{
    CDataPathFolder appData;
    const CAudioPluginDllFilePaths paths("", appData.Text().c_str());
    const IAudioPluginDataPath& face = paths;
    for (const char* path :
         {face.GetModelFilePath(), face.GetSharedModelFilePath(), face.GetManualFilePath(),
          face.GetGlobalSettingsFilePath(), face.GetDefaultSkinFilePath(), face.GetFactoryPresetsFilePath()})
        EXPECT_STREQ(path, "");
    EXPECT_TRUE(IsEmptyFolder(appData.path));
}

TEST(DataPath, FolderChainJoinsTheMakerAndTheSubfolder)
{
    CDataPathFolder appData;
    EXPECT_EQ(Take(CreateDataFolderChain(appData.Text().c_str(), "Sub")),
              appData.Text() + S + "Zelkor Audio" + S + "Sub");
    EXPECT_TRUE(fs::is_directory(appData.path / "Zelkor Audio" / "Sub"));
    // An existing chain is fine.
    EXPECT_EQ(Take(CreateDataFolderChain(appData.Text().c_str(), "Sub")),
              appData.Text() + S + "Zelkor Audio" + S + "Sub");
    // A base that ends with a separator (either kind) gets none added.
    const std::string withSeparator = (appData.path / "").string();
    EXPECT_EQ(Take(CreateDataFolderChain(withSeparator.c_str(), "Sub")),
              withSeparator + "Zelkor Audio" + S + "Sub");
    const std::string withBackslash = appData.Text() + "\\";
    EXPECT_EQ(Take(CreateDataFolderChain(withBackslash.c_str(), "Sub")).substr(withBackslash.size()),
              "Zelkor Audio" + S + "Sub");
}

TEST(DataPath, DefaultBaseReturnsEmptyTextsForAllSix)
{
    const CAudioPluginFilePathsBase paths;
    const IAudioPluginDataPath& face = paths;
    for (const char* path :
         {face.GetModelFilePath(), face.GetSharedModelFilePath(), face.GetManualFilePath(),
          face.GetGlobalSettingsFilePath(), face.GetDefaultSkinFilePath(), face.GetFactoryPresetsFilePath()})
    {
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, "");
    }
}

// The joined paths name the files where the folder functions put them: a
// file written into the folder that the chain created is found under the
// global settings path, and one written into the data folder's "Presets"
// under the factory presets path.
TEST(DataPath, FilesAreFoundWhereTheFoldersWereCreated)
{
    CDataPathFolder root;
    const std::string module = root.Text() + S + "Name.dll";
    const std::string appData = root.Text() + S + "appdata";
    fs::create_directories(appData);
    const CAudioPluginDllFilePaths paths(module.c_str(), appData.c_str());
    const fs::path userFolder = fs::path(appData) / "Zelkor Audio" / "Name";
    ASSERT_TRUE(fs::is_directory(userFolder));
    const fs::path presetsFolder = root.path / "Name data" / "Presets";
    fs::create_directories(presetsFolder);
    for (const fs::path& file : {userFolder / "global.pref", presetsFolder / "factory.presets"})
    {
        std::FILE* written = std::fopen(file.string().c_str(), "w");
        ASSERT_NE(written, nullptr) << file.string();
        std::fclose(written);
    }
    EXPECT_TRUE(fs::exists(paths.GetGlobalSettingsFilePath())) << paths.GetGlobalSettingsFilePath();
    EXPECT_TRUE(fs::exists(paths.GetFactoryPresetsFilePath())) << paths.GetFactoryPresetsFilePath();
    EXPECT_TRUE(fs::equivalent(paths.GetGlobalSettingsFilePath(), userFolder / "global.pref"));
    EXPECT_TRUE(fs::equivalent(paths.GetFactoryPresetsFilePath(), presetsFolder / "factory.presets"));
}

TEST(DataPath, DataFolderOfThisModuleIsNamedAfterItsFile)
{
    const Orvel::System::CModuleInfo module;
    const std::string fileName = module.GetFileName();
    ASSERT_FALSE(fileName.empty());
    const std::string folder = Take(GetPluginDataFolder());
    const std::string stem = fs::path(fileName).stem().string();
    EXPECT_NE(folder.find(stem + " data"), std::string::npos) << folder;
    EXPECT_EQ(folder.size() - folder.rfind(stem + " data"), stem.size() + 5);
}
