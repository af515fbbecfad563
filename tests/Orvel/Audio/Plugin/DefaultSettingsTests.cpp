/*
 * Tests CAudioPluginDefaultSettings: the MIDI assignments it computes per parameter, the events of
 * its setters, its stream format, its file on disk and its behaviour under two threads. Tests
 * mostly go through SFixture, which wires paths, settings and two parameter tables together and
 * copies lists out, so that a test compares and edits a list of its own. Tests that touch the disk
 * add a CSettingsFolder and hand its file name to one or more fixtures, so that one object saves
 * and another loads. CFollower listens to the input list and reads the settings back from inside
 * the notification.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "MIDICCSettingTestSupport.h"
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Audio::Plugin;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CXmlDataObject;
using OrvelTests::Plugin::CEventCounter;
namespace fs = std::filesystem;

namespace
{

// Every settings object here gets this data folder. A skin path below it is written without this
// prefix, so the default skin is stored as Skins\default.xml.
const char* const DataFolder = "C:\\Plug\\Name data";
const char* const DefaultSkin = "C:\\Plug\\Name data\\Skins\\default.xml";

// Sets two members of the base and leaves its other paths as the base makes them. An empty
// globalSettings means that there is no settings file.
class CTestPaths : public CAudioPluginFilePathsBase
{
public:
    CTestPaths(const std::string& globalSettings, const char* defaultSkin)
    {
        globalSettingsFile.Assign(globalSettings.c_str());
        defaultSkinFile.Assign(defaultSkin);
    }
};

// A parameter table; parameter i has the range -i to 2i + 1.
class CInfos : public virtual Orvel::Containers::TIConstVector<IConstParamInfo>
{
public:
    // The range differs from parameter to parameter, so a range taken from the wrong one is
    // noticed: parameter 3 has -3 to 7, parameter 4 has -4 to 9. The unique_ptr keeps each info at
    // a fixed address while the vector grows.
    explicit CInfos(int count)
    {
        for (int i = 0; i < count; ++i)
            infos.push_back(std::make_unique<CParamInfo>(2, Min(i), Max(i), 0.0f, "p"));
    }
    // Static, so that ExpectAssignment can work out the expected range without a table at hand.
    static float Min(int i) { return -float(i); }
    static float Max(int i) { return 2.0f * float(i) + 1.0f; }

    int GetCount() const override { return int(infos.size()); }
    // The index is not checked and must lie in 0 to GetCount() - 1. The table keeps ownership, so
    // the pointer is good only as long as the table lives.
    const IConstParamInfo* GetAt(int index) const override { return infos[size_t(index)].get(); }

private:
    std::vector<std::unique_ptr<CParamInfo>> infos;
};

// A folder below the system's temporary folder that carries the name of the running test, so tests
// of different names do not meet in it. It can only be made inside a test body, because
// current_test_info() is null elsewhere.
class CSettingsFolder
{
public:
    CSettingsFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() / (std::string("orvel_p1_settings_") + info->name());
        std::error_code ignored;
        // Clears what an earlier run may have left behind. A failure is passed over here, but
        // create_directories below throws if the folder cannot be made.
        fs::remove_all(path, ignored);
        fs::create_directories(path);
    }
    ~CSettingsFolder()
    {
        std::error_code ignored;
        // AFailedSaveLeavesTheOldFile makes the file read-only, and Windows may refuse to delete
        // such a file, so the write permission comes back before the folder is removed.
        if (fs::exists(File()))
            fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    // Only builds the name. The file exists once a test has called Save or WriteText.
    std::string File() const { return (path / "global.pref").string(); }
    fs::path path;
};

// Reads in binary mode, so line ends arrive as they are stored. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces earlier content. The stream closes at the end of the function, so the text can be read
// back right after the call.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A settings object sized for the tables.
struct SFixture
{
    SFixture(int inputs, int outputs, const std::string& globalSettings = std::string())
        : paths(globalSettings, DefaultSkin), settings(&paths, DataFolder), inputInfos(inputs),
          outputInfos(outputs)
    {
        // The tables are declared after settings, so they can only be handed over here, when all
        // members exist. SFixture(36, 3) then has 36 input settings, 3 output settings and 3
        // automation settings.
        settings.SetParameterInfos(inputInfos, outputInfos);
    }

    // Returns a separate list. A test may change it freely and the settings object sees nothing of
    // that until the list goes back through SetInputCCSettings.
    CMIDICCSettings Inputs() const
    {
        CMIDICCSettings list(inputInfos.GetCount());
        settings.CopyInputCCSettingsTo(list);
        return list;
    }
    CMIDICCSettings Outputs() const
    {
        CMIDICCSettings list(outputInfos.GetCount());
        settings.CopyOutputCCSettingsTo(list);
        return list;
    }
    CAutomationSettings Automation() const
    {
        // Automation has one switch per output parameter, hence the output count and not the input
        // count.
        CAutomationSettings list(outputInfos.GetCount());
        settings.CopyAutomationSettingsTo(list);
        return list;
    }
    std::string Skin() const
    {
        char* text = nullptr;
        settings.GetSkinFile(text);
        // GetSkinFile hands over an array that the caller has to delete. The returned string is
        // built before owned is destroyed, so text is still valid in the return statement.
        const std::unique_ptr<char[]> owned(text);
        return text;
    }

    // Must stay declared ahead of settings: members are built in declaration order, and settings
    // takes the address of paths in the initializer list.
    CTestPaths paths;
    CAudioPluginDefaultSettings settings;
    CInfos inputInfos;
    CInfos outputInfos;
};

// Checks an untouched default: disabled, and with the range of its own parameter. The parameter is
// passed apart from the number because the two differ, as for input 128 of 200, which has number 0
// but the range -128 to 257. The ranges are whole numbers that a float holds exactly, so they can
// be compared with EXPECT_EQ.
void ExpectAssignment(const IMIDICCSetting& setting, int channel, int number, int parameter)
{
    EXPECT_EQ(setting.GetChannel(), channel);
    EXPECT_EQ(setting.GetNumber(), number);
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(setting.GetMin(), CInfos::Min(parameter));
    EXPECT_EQ(setting.GetMax(), CInfos::Max(parameter));
}

} // namespace

// ---- default assignments --------------------------------------------------------

TEST(DefaultSettings, ThirtySixInputsGetControllersOnAnyChannel)
{
    // With up to 128 inputs the controller number alone tells them apart, so the channel stays 0,
    // which stands for any channel. Input 35 gets channel 0, controller 35.
    const SFixture fixture(36, 3);
    const CMIDICCSettings inputs = fixture.Inputs();
    for (int i = 0; i < 36; ++i)
    {
        SCOPED_TRACE(i);
        ExpectAssignment(inputs.GetElement(i), 0, i, i);
    }
}

TEST(DefaultSettings, ThreeOutputsGetChannelOneControllersOneToThree)
{
    // Outputs need a fixed channel to send on and start at controller 1, so output 2 gets channel
    // 1, controller 3, while its range is still that of parameter 2.
    const SFixture fixture(36, 3);
    const CMIDICCSettings outputs = fixture.Outputs();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ExpectAssignment(outputs.GetElement(i), 1, i + 1, i);
    }
    const CAutomationSettings automation = fixture.Automation();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(automation.GetElement(i).IsEnabled()) << i;
}

TEST(DefaultSettings, TwoHundredInputsRunOverTwoChannels)
{
    // 200 inputs need more than the 128 controller numbers, so the channel has to tell them apart:
    // input 128 gets channel 2, controller 0, and input 199 gets channel 2, controller 71. The
    // first 128 move from channel 0 to channel 1 too, as on channel 0 they would also answer to
    // the controllers of channel 2.
    const SFixture fixture(200, 1);
    const CMIDICCSettings inputs = fixture.Inputs();
    for (int i = 0; i < 200; ++i)
    {
        SCOPED_TRACE(i);
        if (i < 128)
            ExpectAssignment(inputs.GetElement(i), 1, i, i);
        else
            ExpectAssignment(inputs.GetElement(i), 2, i - 128, i);
    }
}

TEST(DefaultSettings, OneHundredTwentyEightInputsStayOnAnyChannel)
{
    // The largest count whose controller numbers, 0 to 127, are unique without a channel.
    const SFixture fixture(128, 1);
    const CMIDICCSettings inputs = fixture.Inputs();
    ExpectAssignment(inputs.GetElement(127), 0, 127, 127);
}

TEST(DefaultSettings, ChannelSixteenWrapsToOne)
{
    // 16 channels of 128 controllers, then channel 1 again.
    const SFixture fixture(16 * 128 + 3, 16 * 128 + 2);
    // Input i gets channel (i / 128) % 16 + 1 and controller i % 128. Input 2047 gives 15 + 1 = 16
    // and 127. Input 2048 gives 16 % 16 + 1 = 1 and 0, so from there on the assignments of the
    // first inputs repeat.
    const CMIDICCSettings inputs = fixture.Inputs();
    ExpectAssignment(inputs.GetElement(16 * 128 - 1), 16, 127, 16 * 128 - 1);
    ExpectAssignment(inputs.GetElement(16 * 128), 1, 0, 16 * 128);
    ExpectAssignment(inputs.GetElement(16 * 128 + 2), 1, 2, 16 * 128 + 2);

    // Outputs start at controller 1, so every block of 128 is shifted by one.
    const CMIDICCSettings outputs = fixture.Outputs();
    // Output i gets what the formula gives for i + 1. Output 127 counts as 128: channel 2,
    // controller 0. Output 2047 counts as 2048: channel 1, controller 0, a pair that no earlier
    // output has.
    ExpectAssignment(outputs.GetElement(126), 1, 127, 126);
    ExpectAssignment(outputs.GetElement(127), 2, 0, 127);
    ExpectAssignment(outputs.GetElement(16 * 128 - 2), 16, 127, 16 * 128 - 2);
    ExpectAssignment(outputs.GetElement(16 * 128 - 1), 1, 0, 16 * 128 - 1);
}

TEST(DefaultSettings, ResetOfALongerListStopsAtTheParameterCount)
{
    const SFixture fixture(4, 2);
    // Two elements longer than the 4 inputs. Element 5 has no parameter behind it and is given
    // values that the defaults would not produce, so a reset that ran too far would show.
    CMIDICCSettings list(6);
    list.GetElement(5).SetNumber(99);
    list.GetElement(5).SetEnabled(true);
    fixture.settings.ResetInputCCSettings(list);
    ExpectAssignment(list.GetElement(3), 0, 3, 3);
    EXPECT_EQ(list.GetElement(5).GetNumber(), 99);
    EXPECT_TRUE(list.GetElement(5).IsEnabled());

    // A new automation list starts with its switches on. The reset turns off the two that belong
    // to an output and leaves element 2 on.
    CAutomationSettings automation(4);
    fixture.settings.ResetAutomationSettings(automation);
    EXPECT_FALSE(automation.GetElement(1).IsEnabled());
    EXPECT_TRUE(automation.GetElement(2).IsEnabled());
}

// ---- list setters and their events ----------------------------------------------

TEST(DefaultSettings, SettingAListCopiesItAndNotifiesItsEvent)
{
    SFixture fixture(10, 3);
    CMIDICCSettings mine = fixture.Inputs();
    mine.GetElement(4).SetEnabled(true);
    mine.GetElement(4).SetChannel(9);
    mine.GetElement(4).SetCurve(2);

    // The counters are attached after the fixture is built, so they see just the one call. The
    // output counter shows that the lists notify separately.
    CEventCounter inputEvents(fixture.settings.GetInputCCSettingsEvent());
    CEventCounter outputEvents(fixture.settings.GetOutputCCSettingsEvent());
    fixture.settings.SetInputCCSettings(mine);
    EXPECT_EQ(inputEvents.Count(), 1);
    EXPECT_EQ(outputEvents.Count(), 0);
    const CMIDICCSettings copy = fixture.Inputs();
    EXPECT_TRUE(copy.GetElement(4) == mine.GetElement(4));

    // Starts switched on, the opposite of the defaults in the fixture, so an enabled element read
    // back can only come from this list.
    CAutomationSettings automation(3);
    CEventCounter automationEvents(fixture.settings.GetAutomationSettingsEvent());
    fixture.settings.SetAutomationSettings(automation);
    EXPECT_EQ(automationEvents.Count(), 1);
    EXPECT_TRUE(fixture.Automation().GetElement(2).IsEnabled());
}

namespace
{

// A listener like the plug-in core's: copies the global list into a preset
// inside the notification, on the notifying thread.
class CFollower
{
public:
    // The count has to match the number of inputs, since preset is the target of the copy in
    // OnChanged.
    CFollower(CAudioPluginDefaultSettings& settings, int count) : settings(settings), preset(count)
    {
        command =
            Orvel::Core::NewListenerCommand(settings.GetInputCCSettingsEvent(), this, &CFollower::OnChanged);
    }
    // Uses the settings to let go of the command, so the settings must outlive the follower. In a
    // test the follower is therefore declared after the fixture.
    ~CFollower() { settings.GetInputCCSettingsEvent().ReleaseListener(command, true); }

    // Runs while SetInputCCSettings is still on the stack and reads the same list again. If the
    // setter holds its lock while it notifies, that lock has to let the same thread in a second
    // time, or this call would hang.
    void OnChanged()
    {
        settings.CopyInputCCSettingsTo(preset);
        ++copies;
    }

    CAudioPluginDefaultSettings& settings;
    CMIDICCSettings preset;
    Orvel::Core::ICommand* command = nullptr;
    // Atomic because the notification comes on the thread that sets the list, which need not be
    // the one that reads the count.
    std::atomic<int> copies{0};
};

} // namespace

TEST(DefaultSettings, ListenersTakeTheListLockAgainInsideTheNotification)
{
    SFixture fixture(8, 1);
    CFollower follower(fixture.settings, 8);
    CMIDICCSettings mine = fixture.Inputs();
    // The default maximum of input 7 is 15, so 123 in the follower's copy proves that the new list
    // was already in place when the notification came.
    mine.GetElement(7).SetMax(123.0f);
    fixture.settings.SetInputCCSettings(mine);
    EXPECT_EQ(follower.copies.load(), 1);
    EXPECT_EQ(follower.preset.GetElement(7).GetMax(), 123.0f);
}

TEST(DefaultSettings, SkinPathsAndTheirCopies)
{
    SFixture fixture(1, 1);
    EXPECT_EQ(fixture.Skin(), DefaultSkin);
    fixture.settings.SetSkinFile("D:\\Skins\\mine.xml");
    EXPECT_EQ(fixture.Skin(), "D:\\Skins\\mine.xml");
    char* text = nullptr;
    fixture.settings.GetDefaultSkinFile(text);
    EXPECT_STREQ(text, DefaultSkin);
    // GetDefaultSkinFile gives the caller an array to delete, as GetSkinFile does. It still
    // returns the default after SetSkinFile has changed the current path.
    delete[] text;

    // SetSkinFile changes the path without raising the event, unlike the list setters. Code that
    // changes the skin cannot count on listeners hearing of it.
    CEventCounter skinEvents(fixture.settings.GetSkinFileEvent());
    fixture.settings.SetSkinFile("D:\\other.xml");
    EXPECT_EQ(skinEvents.Count(), 0);
}

// ---- serialization --------------------------------------------------------------

TEST(DefaultSettings, SkinInsideTheDataFolderIsStoredRelativeToIt)
{
    // One path as it is set, as the stream holds it, and as a second object with the same data
    // folder reads it.
    struct SRow
    {
        const char* skin;
        const char* stored;
        const char* readBack;
    };
    // The folder is matched without regard to case and only up to a separator: "Name data2" begins
    // with the text of "Name data", yet is stored in full. In the second row just the relative
    // part is stored, so the path comes back with the data folder's own spelling and not the one
    // that was set.
    const SRow rows[] = {
        {"C:\\Plug\\Name data\\Skins\\Mine\\mine.xml", "Skins\\Mine\\mine.xml",
         "C:\\Plug\\Name data\\Skins\\Mine\\mine.xml"},
        {"c:\\plug\\NAME DATA\\Skins\\a.xml", "Skins\\a.xml", "C:\\Plug\\Name data\\Skins\\a.xml"},
        {"D:\\Elsewhere\\skin.xml", "D:\\Elsewhere\\skin.xml", "D:\\Elsewhere\\skin.xml"},
        {"\\\\server\\share\\skin.xml", "\\\\server\\share\\skin.xml", "\\\\server\\share\\skin.xml"},
        {"C:\\Plug\\Name data2\\skin.xml", "C:\\Plug\\Name data2\\skin.xml",
         "C:\\Plug\\Name data2\\skin.xml"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.skin);
        SFixture fixture(2, 1);
        fixture.settings.SetSkinFile(row.skin);
        CMemDataObject stream;
        EXPECT_TRUE(fixture.settings.Serialize(stream));
        char* stored = nullptr;
        ASSERT_TRUE(stream.ReadString("skinFile", stored));
        EXPECT_STREQ(stored, row.stored);
        delete[] stored;
        // The setting itself keeps the full path.
        EXPECT_EQ(fixture.Skin(), row.skin);

        // A second object reads the stream, so the path has to come from the stored text and not
        // from what the first object remembers.
        SFixture other(2, 1);
        EXPECT_TRUE(other.settings.DeSerialize(stream));
        EXPECT_EQ(other.Skin(), row.readBack);
    }
}

TEST(DefaultSettings, WritesVersionSkinAndTheThreeListsButNoRefreshRate)
{
    SFixture fixture(3, 2);
    // Records each write as name, type and value. Comparing the whole list fixes the order of the
    // fields as well and shows that no refresh rate is written.
    OrvelTests::Plugin::CRecordingWriteStream stream;
    EXPECT_TRUE(fixture.settings.Serialize(stream));
    const std::vector<std::string> expected = {
        "version:int=2", "skinFile:string=Skins\\default.xml",
        "inputCCSettings:object=", "outputCCSettings:object=", "outputAutomationSettings:object="};
    EXPECT_EQ(stream.writes, expected);

    // The lists in the vector format: a count, then one object per setting.
    CXmlDataObject document("GlobalSettings");
    ASSERT_TRUE(fixture.settings.Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToText(text));
    const std::string xml = text;
    delete[] text;
    // The searched text runs over several tags without a gap, so it also pins the nesting and the
    // field order. The counts 3 and 2 tell the inputs from the outputs.
    EXPECT_NE(xml.find("<inputCCSettings><itemCount>3</itemCount><item0><channel>0</channel>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<item2><channel>0</channel><version>1</version><number>2</number>"),
              std::string::npos);
    EXPECT_NE(xml.find("<outputCCSettings><itemCount>2</itemCount><item0><channel>1</channel>"),
              std::string::npos);
    EXPECT_NE(xml.find("<outputAutomationSettings><itemCount>2</itemCount><item0><version>1</version>"),
              std::string::npos);
}

TEST(DefaultSettings, VersionOneResetsTheAutomationList)
{
    // 0 stands for a stream with no version field at all. The read then reports failure, but the
    // automation list is reset as for version 1, because the last check holds for it too.
    for (const int version : {0, 1, 2})
    {
        SCOPED_TRACE(version);
        SFixture source(2, 3);
        CAutomationSettings on(3);
        source.settings.SetAutomationSettings(on);
        CMemDataObject stream;
        ASSERT_TRUE(source.settings.Serialize(stream));
        if (version == 0)
            stream.RemoveField("version");
        else
            stream.WriteInt("version", version);

        SFixture target(2, 3);
        // Element 0 is off and the others are on. This equals neither result, all on or all off,
        // so a read that left the list alone would be noticed.
        CAutomationSettings mixed(3);
        mixed.GetElement(0).SetEnabled(false);
        target.settings.SetAutomationSettings(mixed);
        // Version 2: the stored list (all on) is read. Below: every choice is off.
        EXPECT_EQ(target.settings.DeSerialize(stream), version != 0);
        const CAutomationSettings automation = target.Automation();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(automation.GetElement(i).IsEnabled(), version == 2) << i;
    }
}

TEST(DefaultSettings, MissingListsMakeTheReadFail)
{
    // Each of the five fields is required, the version and the skin path as much as the lists. New
    // objects are made in each round, so one removal does not carry over into the next.
    for (const char* missing :
         {"version", "skinFile", "inputCCSettings", "outputCCSettings", "outputAutomationSettings"})
    {
        SCOPED_TRACE(missing);
        SFixture source(2, 2);
        CMemDataObject stream;
        ASSERT_TRUE(source.settings.Serialize(stream));
        stream.RemoveField(missing);
        SFixture target(2, 2);
        EXPECT_FALSE(target.settings.DeSerialize(stream));
    }
}

// ---- the global settings file ---------------------------------------------------

TEST(DefaultSettings, SaveAndLoadRoundTrip)
{
    CSettingsFolder folder;
    SFixture fixture(5, 2, folder.File());
    CMIDICCSettings mine = fixture.Inputs();
    mine.GetElement(2).SetEnabled(true);
    mine.GetElement(2).SetChannel(11);
    mine.GetElement(2).SetCurve(12);
    fixture.settings.SetInputCCSettings(mine);
    CAutomationSettings automation(2);
    fixture.settings.SetAutomationSettings(automation);
    // Lies in the data folder, so the file holds a relative path and the loading object has to put
    // the folder back in front.
    fixture.settings.SetSkinFile("C:\\Plug\\Name data\\Skins\\x.xml");
    fixture.settings.Save();

    const std::string text = ReadText(folder.File());
    EXPECT_NE(text.find("<GlobalSettings"), std::string::npos);
    EXPECT_NE(text.find("Skins\\x.xml"), std::string::npos);

    // A new object starts from the defaults, so the changed values can only come from the file.
    SFixture loaded(5, 2, folder.File());
    loaded.settings.Load();
    EXPECT_TRUE(loaded.Inputs().GetElement(2) == mine.GetElement(2));
    EXPECT_TRUE(loaded.Automation().GetElement(1).IsEnabled());
    EXPECT_EQ(loaded.Skin(), "C:\\Plug\\Name data\\Skins\\x.xml");
}

TEST(DefaultSettings, RefreshRateIsReadFromTheFileButNotWrittenBack)
{
    CSettingsFolder folder;
    {
        SFixture source(2, 1, folder.File());
        source.settings.Save();
    }
    std::string text = ReadText(folder.File());
    // Save does not write the rate, so the entry is put into the text by hand, as the last child
    // of the root.
    const size_t end = text.find("</GlobalSettings>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "<outputRefreshRate>10</outputRefreshRate>");
    WriteText(folder.File(), text);

    SFixture fixture(2, 1, folder.File());
    EXPECT_EQ(fixture.settings.GetOutputRefreshRate(), 20.0);
    fixture.settings.Load();
    EXPECT_EQ(fixture.settings.GetOutputRefreshRate(), 10.0);
    // Loading changes the rate in use but not the default rate, which stays at 20.
    EXPECT_EQ(fixture.settings.GetDefaultOutputRefreshRate(), 20.0);

    // The file is written anew from the object, so the entry made by hand is gone after the first
    // Save.
    fixture.settings.Save();
    EXPECT_EQ(ReadText(folder.File()).find("outputRefreshRate"), std::string::npos);
}

TEST(DefaultSettings, LoadingAMissingFileKeepsTheDefaults)
{
    CSettingsFolder folder;
    SFixture fixture(4, 2, (folder.path / "missing.pref").string());
    // Differs from the built-in 20, so the check below shows that Load falls back to the default
    // set here.
    fixture.settings.SetDefaultOutputRefreshRate(25.0);
    CMIDICCSettings changed = fixture.Inputs();
    changed.GetElement(1).SetEnabled(true);
    changed.GetElement(1).SetNumber(77);
    fixture.settings.SetInputCCSettings(changed);
    CAutomationSettings on(2);
    fixture.settings.SetAutomationSettings(on);
    fixture.settings.SetSkinFile("D:\\x.xml");

    // Load goes back to the defaults even though there is nothing to read. The changes made above
    // are lost, and no file is created.
    fixture.settings.Load();
    EXPECT_EQ(fixture.Skin(), DefaultSkin);
    ExpectAssignment(fixture.Inputs().GetElement(1), 0, 1, 1);
    EXPECT_FALSE(fixture.Automation().GetElement(0).IsEnabled());
    EXPECT_EQ(fixture.settings.GetOutputRefreshRate(), 25.0);
    EXPECT_FALSE(fs::exists(folder.path / "missing.pref"));
}

TEST(DefaultSettings, AFileWithAnotherRootIsReadAllTheSame)
{
    CSettingsFolder folder;
    // The lists are absent too, which makes DeSerialize report failure, yet Load uses the values
    // that it did find.
    WriteText(folder.File(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Other><version>2</version>"
              "<skinFile>D:\\s.xml</skinFile><outputRefreshRate>5</outputRefreshRate></Other>");
    SFixture fixture(2, 1, folder.File());
    fixture.settings.Load();
    EXPECT_EQ(fixture.Skin(), "D:\\s.xml");
    EXPECT_EQ(fixture.settings.GetOutputRefreshRate(), 5.0);
}

TEST(DefaultSettings, HostileValuesInTheFileAreRefused)
{
    CSettingsFolder folder;
    // Item 0 lies outside what is accepted: channel 99, number -4 and an unknown curve name. Item
    // 1 sits on the upper limits, channel 16 and number 127, and has to be taken as it is.
    WriteText(folder.File(), "<GlobalSettings><version>2</version><inputCCSettings><itemCount>2</itemCount>"
                             "<item0><channel>99</channel><number>-4</number><enabled>1</enabled>"
                             "<curve>Exp9</curve><min>0</min><max>1</max></item0>"
                             "<item1><channel>16</channel><number>127</number><enabled>1</enabled>"
                             "<curve>Exp3</curve><min>0</min><max>1</max></item1>"
                             "</inputCCSettings></GlobalSettings>");
    SFixture fixture(2, 1, folder.File());
    fixture.settings.Load();
    const CMIDICCSettings inputs = fixture.Inputs();
    // Item 0 keeps its default assignment; the stored enable is taken.
    EXPECT_EQ(inputs.GetElement(0).GetChannel(), 0);
    EXPECT_EQ(inputs.GetElement(0).GetNumber(), 0);
    EXPECT_TRUE(inputs.GetElement(0).IsEnabled());
    // The unknown name Exp9 ends as curve 6, whereas Exp3 in item 1 is read as curve 12.
    EXPECT_EQ(inputs.GetElement(0).GetCurve(), 6);
    EXPECT_EQ(inputs.GetElement(1).GetChannel(), 16);
    EXPECT_EQ(inputs.GetElement(1).GetNumber(), 127);
    EXPECT_EQ(inputs.GetElement(1).GetCurve(), 12);
}

TEST(DefaultSettings, AFailedSaveLeavesTheOldFile)
{
    CSettingsFolder folder;
    const std::string old = "<GlobalSettings><version>2</version></GlobalSettings>";
    WriteText(folder.File(), old);
    // Replaces the permissions with read access alone, which is what makes the Save below fail.
    // Save has no result to check, so the test looks at the file and the folder.
    fs::permissions(folder.File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    SFixture fixture(3, 2, folder.File());
    fixture.settings.SetSkinFile("D:\\new.xml");
    fixture.settings.Save();
    EXPECT_EQ(ReadText(folder.File()), old);
    // Counts what is in the folder afterwards: a failed save must not leave a second file, such as
    // a temporary one, beside the old one.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(DefaultSettings, WithoutAGlobalSettingsPathNothingIsReadOrWritten)
{
    CSettingsFolder folder;
    // A relative or empty file name would end up in the current folder, so the test moves into an
    // empty one where a stray file would show. The old folder is restored before CSettingsFolder
    // removes this one, as Windows does not delete a folder that is current.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path);
    {
        SFixture fixture(2, 1, std::string());
        fixture.settings.SetSkinFile("D:\\kept.xml");
        fixture.settings.Save();
        fixture.settings.Load();
        // With an empty path Load leaves the current values alone. That differs from a path whose
        // file is missing, where the defaults come back.
        EXPECT_EQ(fixture.Skin(), "D:\\kept.xml");
    }
    fs::current_path(previous);
    // A directory_iterator made without a path is the end iterator, so equality means that the
    // folder is empty.
    EXPECT_TRUE(fs::directory_iterator(folder.path) == fs::directory_iterator());

    // Without paths at all every path reads as empty.
    CAudioPluginDefaultSettings bare(nullptr, DataFolder);
    bare.Save();
    bare.Load();
    // Even without paths GetSkinFile allocates an array, one that holds just the terminator, and
    // the caller still has to delete it.
    char* skin = nullptr;
    bare.GetSkinFile(skin);
    EXPECT_STREQ(skin, "");
    delete[] skin;
}

// ---- two threads ----------------------------------------------------------------

// One thread sets the global input list over and over (with a listener that
// copies it inside the notification), another copies it out and changes the
// skin path: every copy is one whole list, never a mix.
TEST(DefaultSettings, ListLocksKeepEveryCopyWhole)
{
    constexpr int Count = 24;
    constexpr int Rounds = 2000;
    SFixture fixture(Count, 1);
    CFollower follower(fixture.settings, Count);

    CMIDICCSettings first(Count);
    CMIDICCSettings second(Count);
    // Each list has one channel throughout, 1 in first and 2 in second, so a copy that holds both
    // was taken in the middle of a write.
    for (int i = 0; i < Count; ++i)
    {
        first.GetElement(i).SetChannel(1);
        second.GetElement(i).SetChannel(2);
    }

    // The threads only count. The checks wait until both have ended.
    std::atomic<int> mixed{0};
    std::thread writer(
        [&]
        {
            for (int round = 0; round < Rounds; ++round)
                fixture.settings.SetInputCCSettings(round % 2 ? second : first);
        });
    std::thread reader(
        [&]
        {
            CMIDICCSettings copy(Count);
            for (int round = 0; round < Rounds; ++round)
            {
                fixture.settings.CopyInputCCSettingsTo(copy);
                // Compares the elements with each other and not with 1 or 2, because a copy made
                // before the first write holds the defaults, which are all on channel 0.
                const int channel = copy.GetElement(0).GetChannel();
                for (int i = 1; i < Count; ++i)
                    if (copy.GetElement(i).GetChannel() != channel)
                        ++mixed;
                // The skin path is written and read beside the list writes. Its value is not
                // checked here, only that the calls can run next to each other.
                fixture.settings.SetSkinFile(round % 2 ? "D:\\a.xml" : "D:\\b.xml");
                char* skin = nullptr;
                fixture.settings.GetSkinFile(skin);
                delete[] skin;
            }
        });
    // The follower's preset is plain data filled on the writer thread, so it may be read only
    // after this join.
    writer.join();
    reader.join();

    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(follower.copies.load(), Rounds);
    // The last round is 1999, an odd one, which set second. With an even number of rounds the
    // follower therefore ends on channel 2.
    EXPECT_EQ(follower.preset.GetElement(Count - 1).GetChannel(), Rounds % 2 ? 1 : 2);
}
