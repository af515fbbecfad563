/*
 * Checks how an editor's skin choice is stored, read back and turned into a loaded skin. The first
 * tests pass a CEditorSkinState through a CMemDataObject and look at the global flag and the path.
 * The later ones give a state and a CHost to CEditorSkinResolver; CHost answers from scripted sets
 * and logs loads, messages and chooser calls as text, so a whole run compares as one list.
 * CSettingsFixture backs the global settings with a real temporary file, which separates the value
 * in memory from the saved one. SetDefaultSettings has to be called before the resolver runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/EditorSkinState.h"
#include "Orvel/Core/TextCopy.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Serialization/MemDataObject.h"

using namespace Orvel::Audio::Plugin;
using Orvel::Serialization::CMemDataObject;
namespace fs = std::filesystem;

namespace
{

// The skin constants cover the two storage forms: the default skin lies below this folder and can
// be stored relative to it, while the global and preset skins sit on other drives and keep their
// full path.
const char* const kDataFolder = "C:\\Plug\\Name data";
const char* const kDefaultSkin = "C:\\Plug\\Name data\\Skins\\default.xml";
const char* const kGlobalSkin = "D:\\Skins\\global.xml";
const char* const kPresetSkin = "E:\\Mine\\preset.xml";

// Returns a stored string by value, or "<missing>" when the stream has no such entry, so an absent
// entry can be told from a stored empty one. ReadString hands over an array that the caller must
// free, hence the copy before delete[].
std::string ReadText(const CMemDataObject& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "<missing>";
    std::string result(text);
    delete[] text;
    return result;
}

TEST(EditorSkinState, FreshStateUsesTheGlobalSkinAndWritesNoSkinFile)
{
    CEditorSkinState state(kDataFolder);
    EXPECT_TRUE(state.UsesGlobalSkin());
    EXPECT_STREQ(state.GetSkinFile(), "");
    CMemDataObject stream;
    EXPECT_TRUE(state.Write(stream));
    bool flag = false;
    EXPECT_TRUE(stream.ReadBool("useDefault", flag));
    EXPECT_TRUE(flag);
    // While the global flag is on, the path is left out of the stream altogether, not written as
    // an empty string.
    EXPECT_EQ(ReadText(stream, "skinFile"), "<missing>");
}

TEST(EditorSkinState, SkinPathsAreStoredRelativeInsideTheDataFolderAndAbsoluteElsewhere)
{
    struct CCase
    {
        const char* skin;
        // The text expected in the stream, which is relative when the skin lies below the data
        // folder.
        const char* stored;
    };
    // The second row shows that the folder prefix matches whatever the letter case or slash
    // direction: "c:/plug/NAME DATA/Skins/x.xml" is stored as "Skins\x.xml". The last two rows,
    // another drive and a network share, stay absolute.
    const CCase cases[] = {
        {"C:\\Plug\\Name data\\Skins\\Blue\\blue.xml", "Skins\\Blue\\blue.xml"},
        {"c:/plug/NAME DATA/Skins/x.xml", "Skins\\x.xml"},
        {"E:\\Other\\skin.xml", "E:\\Other\\skin.xml"},
        {"\\\\server\\share\\skin.xml", "\\\\server\\share\\skin.xml"},
    };
    for (const CCase& c : cases)
    {
        CEditorSkinState state(kDataFolder);
        // The flag must be off, or Write would leave out the path this test looks at.
        state.SetUseGlobalSkin(false);
        state.SetSkinFile(c.skin);
        CMemDataObject stream;
        EXPECT_TRUE(state.Write(stream));
        EXPECT_EQ(ReadText(stream, "skinFile"), c.stored) << c.skin;

        // A second, fresh state reads the stream, so the path it ends with can come only from what
        // was stored.
        CEditorSkinState read(kDataFolder);
        EXPECT_TRUE(read.Read(stream, kGlobalSkin, nullptr));
        EXPECT_FALSE(read.UsesGlobalSkin());
        // An absolute path comes back in its normalized form, so the expected text goes through
        // the same normalization.
        Orvel::Core::CCharString expected(c.skin);
        expected.NormalizePath();
        // No colon and no leading backslash marks a relative entry, which is resolved against the
        // data folder. "Skins\x.xml" becomes "C:\Plug\Name data\Skins\x.xml", with the folder
        // spelled as in kDataFolder and not as in the path first set.
        if (std::string(c.stored).find(':') == std::string::npos && c.stored[0] != '\\')
            expected = (std::string(kDataFolder) + "\\" + c.stored).c_str();
        EXPECT_STREQ(read.GetSkinFile(), expected.GetText()) << c.skin;
    }
}

TEST(EditorSkinState, ReadingTheGlobalSkinFlagTakesTheGlobalSkinAndReportsChanges)
{
    CEditorSkinState state(kDataFolder);
    state.SetUseGlobalSkin(false);
    state.SetSkinFile(kPresetSkin);
    CMemDataObject stream;
    stream.WriteBool("useDefault", true);
    // This entry must have no effect: with the flag on, the path comes from the global skin passed
    // to Read.
    stream.WriteString("skinFile", "ignored.xml");
    // Read answers whether the state changed, not whether the stream was complete.
    EXPECT_TRUE(state.Read(stream, kGlobalSkin, nullptr));
    EXPECT_TRUE(state.UsesGlobalSkin());
    EXPECT_STREQ(state.GetSkinFile(), kGlobalSkin);
    // the same state again changes nothing
    EXPECT_FALSE(state.Read(stream, kGlobalSkin, nullptr));
}

TEST(EditorSkinState, AnEmptyEditorObjectOfOlderStatesMeansTheGlobalSkin)
{
    CEditorSkinState state(kDataFolder);
    state.SetUseGlobalSkin(false);
    state.SetSkinFile(kPresetSkin);
    // Nothing is written to it, so a missing flag has to count as true and replace the preset skin
    // set above.
    CMemDataObject empty;
    EXPECT_TRUE(state.Read(empty, kGlobalSkin, nullptr));
    EXPECT_TRUE(state.UsesGlobalSkin());
    EXPECT_STREQ(state.GetSkinFile(), kGlobalSkin);
}

TEST(EditorSkinState, AMissingSkinFileKeepsTheCurrentOne)
{
    CEditorSkinState state(kDataFolder);
    state.SetSkinFile(kPresetSkin);
    CMemDataObject stream;
    stream.WriteBool("useDefault", false);
    // The path stays as it was, so the reported change is that of the flag, which is on in a fresh
    // state and off in the stream.
    EXPECT_TRUE(state.Read(stream, kGlobalSkin, nullptr));
    EXPECT_FALSE(state.UsesGlobalSkin());
    EXPECT_STREQ(state.GetSkinFile(), kPresetSkin);
}

TEST(EditorSkinState, DevicePathsFromStatesAreRefusedForTheGlobalSkin)
{
    // Written without C++ escapes these are \\?\C:\skin.xml, \\.\pipe\skin, //./COM1 and /\?/x.
    // Either slash counts as a separator, even mixed within one prefix.
    const char* const paths[] = {"\\\\?\\C:\\skin.xml", "\\\\.\\pipe\\skin", "//./COM1", "/\\?/x"};
    for (const char* path : paths)
    {
        EXPECT_TRUE(IsDeviceNamespacePath(path)) << path;
        CEditorSkinState state(kDataFolder);
        CMemDataObject stream;
        // The stream asks for its own skin, so a state that ends up on the global one shows that
        // the path was refused, not that the flag was followed.
        stream.WriteBool("useDefault", false);
        stream.WriteString("skinFile", path);
        Orvel::CoreUtilities::CMemMessageLog log;
        state.Read(stream, kGlobalSkin, &log);
        EXPECT_TRUE(state.UsesGlobalSkin()) << path;
        EXPECT_STREQ(state.GetSkinFile(), kGlobalSkin) << path;
        // A refusal leaves exactly one warning in the log. Other tests pass a null log, so the log
        // is optional.
        EXPECT_EQ(log.GetMessageCount(Orvel::Core::IMessageLog::eWarning), 1u) << path;
    }
    // Near misses that must pass: a network share starts with two backslashes but has a server
    // name next, and \\? lacks the separator after the question mark that would complete the
    // prefix.
    const char* const allowed[] = {"\\\\server\\share\\a.xml", "C:\\a.xml", "\\\\?", "", "Skins\\a.xml"};
    for (const char* path : allowed)
        EXPECT_FALSE(IsDeviceNamespacePath(path)) << path;
    EXPECT_FALSE(IsDeviceNamespacePath(nullptr));
}

// ---- resolution ----

class CTestPaths : public CAudioPluginFilePathsBase
{
public:
    // Fills the path members of the base class directly, so the settings file goes to the test's
    // folder and the default skin is a name that only CHost has to know.
    CTestPaths(const std::string& globalSettings, const char* defaultSkin)
    {
        globalSettingsFile.Assign(globalSettings.c_str());
        defaultSkinFile.Assign(defaultSkin);
    }
};

// Loads only the files it is told to; the chooser answers from a list
// (an empty entry cancels). Every call is recorded.
class CHost : public IEditorSkinHost
{
public:
    bool LoadSkinFile(const char* path) override
    {
        // Logged before the outcome is known, so failed attempts appear in the event list as well.
        events.push_back(std::string("load ") + path);
        // Planned failures are used up before the loadable set is asked. With failures[path] = 1
        // and the path loadable, the first call returns false and the second true. A path without
        // an entry gets a count of 0 here and goes straight to the set.
        if (failures[path] > 0)
        {
            --failures[path];
            return false;
        }
        return loadable.count(path) != 0;
    }
    void ShowMessage(const char* text, const char* title, Orvel::GUI::EMessageBoxIcon icon) override
    {
        const char* iconName = icon == Orvel::GUI::EMessageBoxIcon::eError ? "error" : "info";
        // The "title/icon: text" form is the one that the expected strings below are built in.
        events.push_back(std::string(title) + "/" + iconName + ": " + text);
    }
    char* ChooseFile(const char* title, const char* initialFile) override
    {
        // A null initial file is logged as "-", which shows that the chooser was opened without a
        // starting point.
        events.push_back(std::string("choose '") + title + "' from " + (initialFile ? initialFile : "-"));
        // An exhausted list cancels just like an empty entry, so a resolver that keeps asking
        // after a bad choice comes to an end. An empty entry is still removed, so the next call
        // sees the answer after it.
        if (answers.empty() || answers.front().empty())
        {
            if (!answers.empty())
                answers.erase(answers.begin());
            return nullptr;
        }
        std::string answer = answers.front();
        answers.erase(answers.begin());
        // The local string ends with this call, so the answer is returned as a newly allocated
        // copy.
        return Orvel::Core::NewTextCopy(answer.c_str());
    }
    // Answered from its own set and kept out of the event list, so a file can exist without being
    // loadable and expected sequences need no entry for the query.
    bool FileExists(const char* path) override { return existing.count(path) != 0; }

    std::set<std::string> loadable;
    // loadable files that fail that many times first
    std::map<std::string, int> failures;
    std::set<std::string> existing;
    std::vector<std::string> answers;
    std::vector<std::string> events;
};

// Tells this process's folders from those of the other test processes that
// run at the same time.
std::string ProcessTag()
{
    // Drawn once and then kept, so all fixtures of one process share the tag and differ by their
    // counter.
    static const std::string tag = std::to_string(std::random_device{}());
    return tag;
}

// Global settings over a file in a folder of their own, which is created with the fixture and
// deleted with it. Nothing is saved at construction, so the settings file is absent until a test
// or the resolver saves.
struct CSettingsFixture
{
    // With savable false the settings path points into a "missing" subfolder that the body does
    // not create, so saving has no folder to write to and fails.
    explicit CSettingsFixture(bool savable = true)
        : folder(fs::temp_directory_path() /
                 ("orvel-editor-skin-" + ProcessTag() + "-" + std::to_string(++counter))),
          paths(((savable ? folder : folder / "missing") / "global.pref").string(), kDefaultSkin),
          settings(&paths, kDataFolder)
    {
        // Clears whatever an earlier run may have left under the same name, since a stale settings
        // file would pass for a saved one.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~CSettingsFixture() { fs::remove_all(folder); }

    // The global skin as the settings object holds it in memory, whether or not it was saved. A
    // null text reads as empty.
    std::string GlobalSkin() const
    {
        char* text = nullptr;
        settings.GetSkinFile(text);
        std::string result(text ? text : "");
        delete[] text;
        return result;
    }
    // The skin file of the settings file written last.
    std::string SavedGlobalSkin()
    {
        // A separate reader on the same path sees only what reached the file, not the values in
        // memory of the fixture's own settings.
        CAudioPluginDefaultSettings reader(&paths, kDataFolder);
        // A marker set before Load, so a reader whose skin was never filled in is not mistaken for
        // one that read a real path.
        reader.SetSkinFile("<none>");
        reader.Load();
        char* text = nullptr;
        reader.GetSkinFile(text);
        std::string result(text ? text : "");
        delete[] text;
        // Without a file the reader's value means nothing, so the answer is "<no file>" whatever
        // Load left behind.
        return fs::exists(paths.GetGlobalSettingsFilePath()) ? result : "<no file>";
    }

    static inline int counter = 0;
    // These three are initialized in declaration order and depend on each other: paths is built
    // from folder, and settings takes the address of paths. Reordering them would use members that
    // do not exist yet.
    fs::path folder;
    CTestPaths paths;
    CAudioPluginDefaultSettings settings;
};

// Expected events in the form that CHost::ShowMessage logs. They are built from the resolver's own
// constants, so a change of wording fails MessageTexts and not each sequence below.
const std::string kErrorSkin = std::string("Error/error: ") + CEditorSkinResolver::kCouldNotLoadSkin;
const std::string kInfoGlobal = std::string("Information/info: ") + CEditorSkinResolver::kLoadingGlobalSkin;
const std::string kErrorGlobal = std::string("Error/error: ") + CEditorSkinResolver::kCouldNotLoadGlobalSkin;
const std::string kErrorDefault =
    std::string("Error/error: ") + CEditorSkinResolver::kCouldNotLoadDefaultSkin;

TEST(EditorSkinResolution, MessageTexts)
{
    EXPECT_STREQ(CEditorSkinResolver::kCouldNotLoadSkin,
                 "Could not load skin. Please choose a valid skin file.");
    EXPECT_STREQ(CEditorSkinResolver::kLoadingGlobalSkin, "Loading global skin.");
    EXPECT_STREQ(CEditorSkinResolver::kCouldNotLoadGlobalSkin,
                 "Could not load global skin. Loading factory default skin instead.");
    EXPECT_STREQ(CEditorSkinResolver::kCouldNotLoadDefaultSkin,
                 "Could not load factory default skin. Please reinstall the software.");
}

// Runs the resolver through the whole chain of preset skin, chooser, global skin and factory
// default, and compares the exact order of events together with what is left in the state and in
// the settings.
TEST(EditorSkinResolution, FollowsThePreferenceOrder)
{
    struct CCase
    {
        const char* name;
        bool presetUsesGlobal;
        const char* presetSkin;
        // Files the host accepts; a load of any other path fails.
        std::set<std::string> loadable;
        // Replies of the chooser in order, where "" stands for cancel.
        std::vector<std::string> answers;
        std::vector<std::string> events;
        bool result;
        // Flag and path of the state after the run. They describe the skin really in use, so the
        // path can be the default skin although the flag is on.
        bool finalFlag;
        std::string finalSkin;
        // The global setting after the run. It changes when the user picks a global skin, but not
        // when the resolver merely falls back to the default.
        std::string globalAfter;
    };
    // The title follows the flag at the time of asking. Both end in "-" because host.existing is
    // empty here, so no current file is offered as a start.
    const std::string chooseP = "choose 'Choose skin for current preset' from -";
    const std::string chooseG = "choose 'Choose global skin' from -";
    const std::string lPreset = std::string("load ") + kPresetSkin;
    const std::string lGlobal = std::string("load ") + kGlobalSkin;
    const std::string lDefault = std::string("load ") + kDefaultSkin;
    // In "all fail up to the default" the preset fails, the error shows, the chooser is cancelled,
    // the global skin is announced and fails, and the default loads. A run that starts from the
    // global skin goes from the cancelled chooser straight to the default: the global skin is
    // neither announced nor tried twice, and its own error is not shown.
    const CCase cases[] = {
        {"preset skin loads",
         false,
         kPresetSkin,
         {kPresetSkin},
         {},
         {lPreset},
         true,
         false,
         kPresetSkin,
         kGlobalSkin},
        {"global flag loads the global skin",
         true,
         kPresetSkin,
         {kGlobalSkin},
         {},
         {lGlobal},
         true,
         true,
         kGlobalSkin,
         kGlobalSkin},
        {"empty preset skin uses the global skin",
         false,
         "",
         {kGlobalSkin},
         {},
         {lGlobal},
         true,
         true,
         kGlobalSkin,
         kGlobalSkin},
        {"failed preset skin, chosen file loads",
         false,
         kPresetSkin,
         {"F:\\chosen.xml"},
         {"F:\\chosen.xml"},
         {lPreset, kErrorSkin, chooseP, "load F:\\chosen.xml"},
         true,
         false,
         "F:\\chosen.xml",
         kGlobalSkin},
        {"failed preset skin, cancel, global skin",
         false,
         kPresetSkin,
         {kGlobalSkin},
         {""},
         {lPreset, kErrorSkin, chooseP, kInfoGlobal, lGlobal},
         true,
         true,
         kGlobalSkin,
         kGlobalSkin},
        {"chooser repeats until cancel",
         false,
         kPresetSkin,
         {kGlobalSkin},
         {"F:\\bad.xml", ""},
         {lPreset, kErrorSkin, chooseP, "load F:\\bad.xml", kErrorSkin,
          "choose 'Choose skin for current preset' from -", kInfoGlobal, lGlobal},
         true,
         true,
         kGlobalSkin,
         kGlobalSkin},
        {"failed global skin: chooser then default, no global message",
         true,
         "",
         {kDefaultSkin},
         {""},
         {lGlobal, kErrorSkin, chooseG, lDefault},
         true,
         true,
         kDefaultSkin,
         kGlobalSkin},
        {"failed global skin, a chosen global skin becomes the global setting",
         true,
         "",
         {"F:\\g.xml"},
         {"F:\\g.xml"},
         {lGlobal, kErrorSkin, chooseG, "load F:\\g.xml"},
         true,
         true,
         "F:\\g.xml",
         "F:\\g.xml"},
        {"all fail up to the default",
         false,
         kPresetSkin,
         {kDefaultSkin},
         {""},
         {lPreset, kErrorSkin, chooseP, kInfoGlobal, lGlobal, kErrorGlobal, lDefault},
         true,
         true,
         kDefaultSkin,
         kGlobalSkin},
        {"even the default fails",
         false,
         kPresetSkin,
         {},
         {""},
         {lPreset, kErrorSkin, chooseP, kInfoGlobal, lGlobal, kErrorGlobal, lDefault, kErrorDefault},
         false,
         true,
         kDefaultSkin,
         kGlobalSkin},
    };
    for (const CCase& c : cases)
    {
        CSettingsFixture fixture;
        fixture.settings.SetSkinFile(kGlobalSkin);
        // Saved up front so that a file exists even in the cases where the resolver writes
        // nothing; SavedGlobalSkin would otherwise answer "<no file>". A failure here ends the
        // test, as the later file checks would prove nothing.
        ASSERT_TRUE(fixture.settings.Save());
        CEditorSkinState state(kDataFolder);
        state.SetUseGlobalSkin(c.presetUsesGlobal);
        state.SetSkinFile(c.presetSkin);
        CHost host;
        host.loadable = c.loadable;
        host.answers = c.answers;
        CEditorSkinResolver resolver(state, host);
        resolver.SetDefaultSettings(&fixture.settings);
        EXPECT_EQ(resolver.LoadSkinWithFallback(), c.result) << c.name;
        EXPECT_EQ(host.events, c.events) << c.name;
        EXPECT_EQ(state.UsesGlobalSkin(), c.finalFlag) << c.name;
        // finalSkin is a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(state.GetSkinFile(), c.finalSkin) << c.name;
        EXPECT_EQ(fixture.GlobalSkin(), c.globalAfter) << c.name;
        // the user's global choice survives in the file too
        EXPECT_EQ(fixture.SavedGlobalSkin(), c.globalAfter) << c.name;
    }
}

// Covers the case where the fallback file is the very file the global setting names. The state
// then leaves the global skin and keeps the default as its own path, and the settings are not
// saved.
TEST(EditorSkinResolution, DefaultFallbackWhileTheGlobalSkinIsTheDefaultClearsTheFlagAndWritesNothing)
{
    CSettingsFixture fixture;
    fixture.settings.SetSkinFile(kDefaultSkin);
    CEditorSkinState state(kDataFolder);
    CHost host;
    host.loadable = {kDefaultSkin};
    // The same path has to fail as the global skin and then succeed as the default, so one failure
    // is planned for a file that is otherwise loadable.
    host.failures[kDefaultSkin] = 1;
    host.answers = {""};
    CEditorSkinResolver resolver(state, host);
    resolver.SetDefaultSettings(&fixture.settings);
    EXPECT_TRUE(resolver.LoadSkinWithFallback());
    const std::string load = std::string("load ") + kDefaultSkin;
    const std::vector<std::string> expected = {load, kErrorSkin, "choose 'Choose global skin' from -", load};
    EXPECT_EQ(host.events, expected);
    EXPECT_FALSE(state.UsesGlobalSkin());
    EXPECT_STREQ(state.GetSkinFile(), kDefaultSkin);
    // This test never saves the settings itself, so a file could come only from the resolver.
    EXPECT_EQ(fixture.SavedGlobalSkin(), "<no file>");
}

// With no global skin set, the fallback does change the global setting: the default is entered in
// memory and in the file, and the flag stays on. A global skin that is set but fails to load is
// kept instead, as the table above shows.
TEST(EditorSkinResolution, AnEmptyGlobalSettingTakesTheFactoryDefault)
{
    CSettingsFixture fixture;
    fixture.settings.SetSkinFile("");
    CEditorSkinState state(kDataFolder);
    CHost host;
    host.loadable = {kDefaultSkin};
    host.answers = {""};
    CEditorSkinResolver resolver(state, host);
    resolver.SetDefaultSettings(&fixture.settings);
    EXPECT_TRUE(resolver.LoadSkinWithFallback());
    EXPECT_TRUE(state.UsesGlobalSkin());
    EXPECT_EQ(fixture.GlobalSkin(), kDefaultSkin);
    EXPECT_EQ(fixture.SavedGlobalSkin(), kDefaultSkin);
}

TEST(EditorSkinResolution, EverySuccessfulGlobalLoadSavesTheSettings)
{
    CSettingsFixture fixture;
    fixture.settings.SetSkinFile(kGlobalSkin);
    CEditorSkinState state(kDataFolder);
    CHost host;
    host.loadable = {kGlobalSkin};
    CEditorSkinResolver resolver(state, host);
    resolver.SetDefaultSettings(&fixture.settings);
    EXPECT_TRUE(resolver.LoadSkinWithFallback());
    // The setting was only made in memory above, so finding it in the file shows that loading the
    // global skin saved it, even though its value did not change.
    EXPECT_EQ(fixture.SavedGlobalSkin(), kGlobalSkin);
}

TEST(EditorSkinResolution, AFailedSaveOfTheGlobalSettingsIsReported)
{
    // The unsavable fixture makes the save after the load fail.
    CSettingsFixture fixture(false);
    fixture.settings.SetSkinFile(kGlobalSkin);
    CEditorSkinState state(kDataFolder);
    CHost host;
    host.loadable = {kGlobalSkin};
    CEditorSkinResolver resolver(state, host);
    resolver.SetDefaultSettings(&fixture.settings);
    // The skin itself loaded, so the result stays true and the failed save shows up only as a
    // message after the load event.
    EXPECT_TRUE(resolver.LoadSkinWithFallback());
    const std::vector<std::string> expected = {std::string("load ") + kGlobalSkin,
                                               std::string("Error/error: ") +
                                                   CEditorSkinResolver::kCouldNotSaveSettings};
    EXPECT_EQ(host.events, expected);
}

// Without settings there is neither a global nor a default path, so nothing is passed to
// LoadSkinFile. The error, the cancelled chooser and the final message still follow in order, and
// the state keeps its empty path.
TEST(EditorSkinResolution, WithoutSettingsTheChainEndsAtTheDefaultMessage)
{
    CEditorSkinState state(kDataFolder);
    CHost host;
    host.answers = {""};
    CEditorSkinResolver resolver(state, host);
    EXPECT_FALSE(resolver.LoadSkinWithFallback());
    const std::vector<std::string> expected = {kErrorSkin, "choose 'Choose global skin' from -",
                                               kErrorDefault};
    EXPECT_EQ(host.events, expected);
    EXPECT_STREQ(state.GetSkinFile(), "");
}

TEST(EditorSkinResolution, TheChooserStartsFromTheCurrentFileWhenItExists)
{
    CEditorSkinState state(kDataFolder);
    state.SetUseGlobalSkin(false);
    // Forward and doubled slashes are normalized to kPresetSkin, the only spelling that
    // host.existing knows. Without that the file would not be found and the chooser would log "-".
    state.SetSkinFile("E:/Mine//preset.xml");
    CHost host;
    host.existing = {kPresetSkin};
    host.answers = {""};
    CEditorSkinResolver resolver(state, host);
    // A cancelled chooser gives false. Calling it directly skips the load and error events that
    // come first in a full run.
    EXPECT_FALSE(resolver.ChooseSkinFile());
    const std::vector<std::string> expected = {std::string("choose 'Choose skin for current preset' from ") +
                                               kPresetSkin};
    EXPECT_EQ(host.events, expected);
}

// A stored empty path is not the same as a missing one: it replaces the current path, whereas a
// missing entry keeps it. The resolver then takes the global skin without an error message and
// turns the flag on.
TEST(EditorSkinResolution, AStoredEmptySkinFileShowsTheGlobalSkin)
{
    CSettingsFixture fixture;
    fixture.settings.SetSkinFile(kGlobalSkin);
    CEditorSkinState state(kDataFolder);
    state.SetSkinFile(kPresetSkin);
    CMemDataObject stream;
    stream.WriteBool("useDefault", false);
    stream.WriteString("skinFile", "");
    state.Read(stream, kGlobalSkin, nullptr);
    EXPECT_STREQ(state.GetSkinFile(), "");
    CHost host;
    host.loadable = {kGlobalSkin};
    CEditorSkinResolver resolver(state, host);
    resolver.SetDefaultSettings(&fixture.settings);
    EXPECT_TRUE(resolver.LoadSkinWithFallback());
    const std::vector<std::string> expected = {std::string("load ") + kGlobalSkin};
    EXPECT_EQ(host.events, expected);
    EXPECT_TRUE(state.UsesGlobalSkin());
}

TEST(EditorSkinResolution, DevicePathsAreNeverLoaded)
{
    CEditorSkinState state(kDataFolder);
    state.SetUseGlobalSkin(false);
    state.SetSkinFile("\\\\.\\pipe\\skin");
    CHost host;
    // The host would accept this path, so the empty event list shows that the resolver refuses it
    // before the host is asked.
    host.loadable = {"\\\\.\\pipe\\skin"};
    CEditorSkinResolver resolver(state, host);
    EXPECT_FALSE(resolver.LoadSkin());
    EXPECT_TRUE(host.events.empty());
}

} // namespace
