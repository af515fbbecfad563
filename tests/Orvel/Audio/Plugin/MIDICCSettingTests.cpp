/*
 * These tests pin down how a control-change setting and an automation setting behave when stored,
 * read back, changed and copied, and how incoming controller messages are mapped to parameter
 * values. Serialization cases write a setting to a recording, in-memory or XML stream, or read a
 * hand-built stream, and then compare fields and results. Notification cases attach counters or
 * recorders after the starting values are in place, so that the set-up itself is not counted. List
 * cases separate copying through the setters, which notifies and keeps the target's count, from
 * value assignment, which resizes without notifying. The mapping cases follow a status byte
 * through channel, controller number and enable checks to the response curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "MIDICCSettingTestSupport.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Audio::Plugin;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CXmlDataObject;
using OrvelTests::Plugin::CEventCounter;
using OrvelTests::Plugin::CEventRecorder;
using OrvelTests::Plugin::CRecordingWriteStream;

namespace
{

// The stored curve names in index order.
const char* const CurveNames[13] = {"Log3", "Log2",   "Log1", "Log0", "Square Root", "Log", "Linear",
                                    "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3"};

// Goes through the public setters, so a listener already attached to the setting would be called
// for each value that differs. Tests that count events fill the setting first and attach
// afterwards.
void Fill(CMIDICCSetting& setting, int channel, int number, bool enabled, int curve, float min, float max)
{
    setting.SetChannel(channel);
    setting.SetNumber(number);
    setting.SetEnabled(enabled);
    setting.SetCurve(curve);
    setting.SetMin(min);
    setting.SetMax(max);
}

// A stored setting with every field, as the stream of a file holds it.
void WriteStored(CMemDataObject& stream, int channel, int number, bool enabled, const char* curve, float min,
                 float max)
{
    // The channel comes before the version, in the same order in which a setting writes its own
    // fields.
    stream.WriteInt("channel", channel);
    stream.WriteInt("version", 1);
    stream.WriteInt("number", number);
    stream.WriteBool("enabled", enabled);
    // The curve is passed as text rather than as an index so that a test can store a name which is
    // not in the table.
    stream.WriteString("curve", curve);
    stream.WriteFloat("min", min);
    stream.WriteFloat("max", max);
}

} // namespace

TEST(MIDICCSetting, DefaultSettingWritesItsFieldsInOrder)
{
    const CMIDICCSetting setting;
    CRecordingWriteStream stream;
    EXPECT_TRUE(setting.Serialize(stream));
    // The recorder keeps one "name:type=value" entry per write, and comparing whole vectors checks
    // the order and the absence of extra fields as well as the values. std::to_string turns 0.0f
    // into "0.000000".
    const std::vector<std::string> expected = {"channel:int=0",
                                               "version:int=1",
                                               "number:int=0",
                                               "enabled:bool=false",
                                               "curve:string=Linear",
                                               "min:float=" + std::to_string(0.0f),
                                               "max:float=" + std::to_string(0.0f)};
    EXPECT_EQ(stream.writes, expected);
}

TEST(MIDICCSetting, DefaultsAndInterfaceFace)
{
    const CMIDICCSetting setting;
    EXPECT_EQ(setting.GetChannel(), 0);
    EXPECT_EQ(setting.GetNumber(), 0);
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(setting.GetMin(), 0.0f);
    EXPECT_EQ(setting.GetMax(), 0.0f);
    // The default curve is index 6, "Linear" in CurveNames, and not index 0, which is "Log3".
    EXPECT_EQ(setting.GetCurve(), 6);
    EXPECT_STREQ(setting.GetTypeId(), CMIDICCSetting::ClassGuid);
    EXPECT_EQ(std::string(CMIDICCSetting::ClassGuid).size(), 38u);
}

TEST(MIDICCSetting, EveryCurveIsStoredByItsName)
{
    for (int curve = 0; curve < 13; ++curve)
    {
        // Names the failing index in the output, since the same assertions run for all thirteen
        // curves.
        SCOPED_TRACE(curve);
        CMIDICCSetting setting;
        setting.SetCurve(curve);
        CMemDataObject stream;
        ASSERT_TRUE(setting.Serialize(stream));
        // ReadString hands back an array that the caller has to release with delete[]. The pointer
        // starts as null and is used only after the read is known to have succeeded.
        char* name = nullptr;
        ASSERT_TRUE(stream.ReadString("curve", name));
        EXPECT_STREQ(name, CurveNames[curve]);
        delete[] name;

        CMIDICCSetting read;
        // The same stream is read into a fresh setting, so the name has to lead back to the index
        // it came from. Index 8, for example, is stored as "Square" and read as 8 again.
        EXPECT_TRUE(read.DeSerialize(stream));
        EXPECT_EQ(read.GetCurve(), curve);
    }
}

TEST(MIDICCSetting, CurveOutsideTheTableIsNotWritten)
{
    // The valid indices are 0 to 12, so 13 is the first one past the end and -1 the first one
    // below the start. SetCurve accepts them; the failure shows up when the setting is serialized.
    for (const int curve : {13, 14, -1, 1000})
    {
        SCOPED_TRACE(curve);
        CMIDICCSetting setting;
        setting.SetCurve(curve);
        CMemDataObject stream;
        EXPECT_FALSE(setting.Serialize(stream));
        EXPECT_FALSE(stream.HasField("curve"));
        // The channel is written before the curve and the maximum after it, so finding both proves
        // that a bad curve makes the result false without cutting the remaining writes short.
        EXPECT_TRUE(stream.HasField("channel"));
        EXPECT_TRUE(stream.HasField("max"));
    }
}

TEST(MIDICCSetting, UnknownCurveNameGivesLinearAndFailure)
{
    // Names must match exactly. A different case, a leading or trailing space, or a number past
    // "Exp3" makes the name unknown.
    for (const char* name : {"linear", "Linear ", "LINEAR", " Exp", "Exp4", ""})
    {
        SCOPED_TRACE(name);
        CMemDataObject stream;
        WriteStored(stream, 2, 10, true, name, 1.0f, 2.0f);
        CMIDICCSetting setting;
        // Starting from 11 tells the fallback apart from an untouched field: the result has to be
        // 6, neither the old 11 nor zero.
        setting.SetCurve(11);
        EXPECT_FALSE(setting.DeSerialize(stream));
        EXPECT_EQ(setting.GetCurve(), 6);
        // The other fields are still read.
        EXPECT_EQ(setting.GetChannel(), 2);
        EXPECT_EQ(setting.GetNumber(), 10);
        EXPECT_TRUE(setting.IsEnabled());
        EXPECT_EQ(setting.GetMax(), 2.0f);
    }
}

TEST(MIDICCSetting, MissingCurveGivesLinearAndFailure)
{
    CMemDataObject stream;
    WriteStored(stream, 1, 1, false, "Exp", 0.0f, 1.0f);
    // A curve field that is absent is treated like an unknown name: it resets the curve to 6
    // instead of keeping the earlier value, which is what the other fields do.
    stream.RemoveField("curve");
    CMIDICCSetting setting;
    setting.SetCurve(2);
    EXPECT_FALSE(setting.DeSerialize(stream));
    EXPECT_EQ(setting.GetCurve(), 6);
}

TEST(MIDICCSetting, RoundTripThroughAnXmlDocument)
{
    CMIDICCSetting setting;
    // Both limits have exact binary forms and short decimal ones, so they can be compared with
    // plain equality after a trip through text.
    Fill(setting, 5, 64, true, 11, -12.5f, 3.25f);
    CXmlDataObject document("Root");
    ASSERT_TRUE(setting.Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToText(text));
    // The receiving document begins with another root name than the saved one, so loading must not
    // depend on the two names being equal.
    CXmlDataObject loaded("Other");
    // The length passed excludes the terminating zero. The text is released right after loading,
    // so the loaded document has to hold its own data by the time the setting reads from it.
    ASSERT_TRUE(loaded.LoadFromText(text, int32_t(std::string(text).size())));
    delete[] text;

    CMIDICCSetting read;
    EXPECT_TRUE(read.DeSerialize(loaded));
    EXPECT_TRUE(read == setting);
    EXPECT_EQ(read.GetCurve(), 11);
    EXPECT_EQ(read.GetMin(), -12.5f);
}

TEST(MIDICCSetting, StoredChannelOrControllerOutOfRangeIsRefused)
{
    // A "kept" flag means that the stored value is refused and the setting holds on to the value
    // it had before the read.
    struct SRow
    {
        int channel;
        int number;
        bool channelKept;
        bool numberKept;
    };
    // Channels 0 to 16 and controller numbers 0 to 127 are accepted, and the rows sit on and just
    // outside those limits. For 17/5 the channel is refused and stays 9, while the number becomes
    // 5 and the read reports failure.
    const SRow rows[] = {{17, 5, true, false}, {-1, 5, true, false},     {3, 128, false, true},
                         {3, -1, false, true}, {1000, 9999, true, true}, {16, 127, false, false},
                         {0, 0, false, false}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.channel) + "/" + std::to_string(row.number));
        CMemDataObject stream;
        WriteStored(stream, row.channel, row.number, true, "Exp", 4.0f, 8.0f);
        CMIDICCSetting setting;
        // 9 and 42 occur in none of the rows, so a kept value cannot be mistaken for one that was
        // read.
        Fill(setting, 9, 42, false, 6, 0.0f, 0.0f);
        const bool result = setting.DeSerialize(stream);
        // One refused field is enough to make the whole read return false, even though the
        // accepted fields have been applied.
        EXPECT_EQ(result, !row.channelKept && !row.numberKept);
        EXPECT_EQ(setting.GetChannel(), row.channelKept ? 9 : row.channel);
        EXPECT_EQ(setting.GetNumber(), row.numberKept ? 42 : row.number);
        // The rest of the setting is read all the same.
        EXPECT_TRUE(setting.IsEnabled());
        // The stored "Exp" is index 7, while the setting started at 6, so the curve really came
        // from the stream.
        EXPECT_EQ(setting.GetCurve(), 7);
        EXPECT_EQ(setting.GetMax(), 8.0f);
    }
}

TEST(MIDICCSetting, MissingFieldsKeepTheirValues)
{
    // The curve is left out of this list because a missing curve falls back to Linear instead of
    // keeping its value.
    for (const char* missing : {"channel", "version", "number", "enabled", "min", "max"})
    {
        SCOPED_TRACE(missing);
        CMemDataObject stream;
        WriteStored(stream, 4, 20, true, "Square", 1.5f, 2.5f);
        stream.RemoveField(missing);
        CMIDICCSetting setting;
        // Each starting value differs from its stored counterpart, so every comparison below shows
        // which of the two survived.
        Fill(setting, 7, 70, false, 3, -1.0f, -2.0f);
        // A missing version makes the read fail as well, although the fields that follow it are
        // still taken over.
        EXPECT_FALSE(setting.DeSerialize(stream));
        // With "channel" removed the channel stays 7 while the number becomes 20 and the limits
        // 1.5 and 2.5; the lines below apply the same pattern to the other fields.
        EXPECT_EQ(setting.GetChannel(), std::string(missing) == "channel" ? 7 : 4);
        EXPECT_EQ(setting.GetNumber(), std::string(missing) == "number" ? 70 : 20);
        // The setting starts disabled and the stream says enabled, so it ends up enabled unless
        // that very field is missing.
        EXPECT_EQ(setting.IsEnabled(), std::string(missing) != "enabled");
        EXPECT_EQ(setting.GetMin(), std::string(missing) == "min" ? -1.0f : 1.5f);
        EXPECT_EQ(setting.GetMax(), std::string(missing) == "max" ? -2.0f : 2.5f);
        EXPECT_EQ(setting.GetCurve(), 8);
    }
}

TEST(MIDICCSetting, ReadingNotifiesOnlyWhatChanged)
{
    struct SRow
    {
        const char* name;
        bool enabled;
        float max;
        int enableEvents;
        int changeEvents;
    };
    // The last two columns are the expected counts of the enable event and of the general change
    // event. A new enable state raises both, a new maximum raises only the general one.
    const SRow rows[] = {{"nothing changed", false, 1.0f, 0, 0},
                         {"max changed", false, 2.0f, 0, 1},
                         {"enable changed", true, 1.0f, 1, 1}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CMIDICCSetting setting;
        // The setting already equals the stream except for the field named by the row, so any
        // additional event would come from a value that did not change.
        Fill(setting, 1, 2, false, 6, 0.0f, 1.0f);
        CMemDataObject stream;
        WriteStored(stream, 1, 2, row.enabled, "Linear", 0.0f, row.max);
        CEventCounter enableEvents(setting.GetEnableChangedEvent());
        CEventCounter changeEvents(setting.GetChangedEvent());
        EXPECT_TRUE(setting.DeSerialize(stream));
        EXPECT_EQ(enableEvents.Count(), row.enableEvents);
        EXPECT_EQ(changeEvents.Count(), row.changeEvents);
    }
}

TEST(MIDICCSetting, SettersNotifyOnlyRealChanges)
{
    CMIDICCSetting setting;
    CEventCounter changes(setting.GetChangedEvent());
    // These are the default values, so none of the six calls may raise the change event.
    setting.SetChannel(0);
    setting.SetNumber(0);
    setting.SetCurve(6);
    setting.SetMin(0.0f);
    setting.SetMax(0.0f);
    setting.SetEnabled(false);
    EXPECT_EQ(changes.Count(), 0);
    setting.SetChannel(3);
    setting.SetNumber(4);
    setting.SetCurve(5);
    setting.SetMin(-1.0f);
    setting.SetMax(1.0f);
    // Five setters with new values give five events, one per call and without merging.
    EXPECT_EQ(changes.Count(), 5);
    setting.SetChannel(3);
    EXPECT_EQ(changes.Count(), 5);
}

TEST(MIDICCSetting, EnableNotifiesTheEnableEventThenTheChangeEvent)
{
    CMIDICCSetting setting;
    // Both recorders append to this one vector, which makes the order across the two separate
    // events visible.
    std::vector<std::string> log;
    {
        CEventRecorder change(setting.GetChangedEvent(), log, "change");
        CEventRecorder enable(setting.GetEnableChangedEvent(), log, "enable");
        setting.SetEnabled(true);
        // The second call repeats the current state and must add nothing, so the log ends with two
        // entries rather than four.
        setting.SetEnabled(true);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"enable", "change"}));
}

TEST(MIDICCSetting, CopiesTakeTheFieldsWithoutNotifying)
{
    CMIDICCSetting source;
    Fill(source, 12, 99, true, 2, -3.0f, 3.0f);

    const CMIDICCSetting copied(source);
    EXPECT_TRUE(copied == source);
    // The cast selects the constructor that takes the interface instead of the ordinary copy
    // constructor.
    const CMIDICCSetting fromInterface(static_cast<const IMIDICCSetting&>(source));
    EXPECT_TRUE(fromInterface == source);

    CMIDICCSetting target;
    CEventCounter changes(target.GetChangedEvent());
    CEventCounter enables(target.GetEnableChangedEvent());
    // CopyFrom takes over all fields silently, even though every one of them differs from the
    // default the target holds. Code that relies on events to follow a setting learns nothing from
    // such a copy.
    target.CopyFrom(source);
    EXPECT_TRUE(target == source);
    CMIDICCSetting assigned;
    assigned = static_cast<const IMIDICCSetting&>(source);
    EXPECT_TRUE(assigned == source);
    EXPECT_EQ(changes.Count(), 0);
    EXPECT_EQ(enables.Count(), 0);

    // The change from 3.0 to 3.5 touches a single field, which shows that equality includes the
    // maximum.
    target.SetMax(3.5f);
    EXPECT_FALSE(target == source);
}

TEST(MIDICCSetting, RegisteredWithTheObjectFactoryUnderItsClassGuid)
{
    // The class id is passed for both arguments, and the result comes back as an untyped pointer.
    void* created = Orvel::Runtime::CObjectsFactory::GetInstance().Create(CMIDICCSetting::ClassGuid,
                                                                          CMIDICCSetting::ClassGuid);
    ASSERT_NE(created, nullptr);
    // A void pointer carries no type information, so this cast holds only if the factory produced
    // the pointer from a CMIDICCSetting. The caller owns the object and deletes it through the
    // same type.
    CMIDICCSetting* setting = static_cast<CMIDICCSetting*>(created);
    EXPECT_TRUE(*setting == CMIDICCSetting());
    delete setting;
}

TEST(AutomationSetting, DefaultIsEnabledAndWritesVersionAndEnable)
{
    const CAutomationSetting setting;
    // The default is the opposite of CMIDICCSetting, which starts disabled.
    EXPECT_TRUE(setting.IsEnabled());
    CRecordingWriteStream stream;
    EXPECT_TRUE(setting.Serialize(stream));
    EXPECT_EQ(stream.writes, (std::vector<std::string>{"version:int=1", "enabled:bool=true"}));
}

TEST(AutomationSetting, ReadingNotifiesEnableThenChangeOnlyWhenChanged)
{
    // A stored true equals the default and leaves the log empty. A stored false is a real change
    // and logs "enable" before "change".
    for (const bool stored : {true, false})
    {
        SCOPED_TRACE(stored);
        CMemDataObject stream;
        stream.WriteInt("version", 1);
        stream.WriteBool("enabled", stored);
        CAutomationSetting setting;
        std::vector<std::string> log;
        {
            CEventRecorder change(setting.GetChangedEvent(), log, "change");
            CEventRecorder enable(setting.GetEnableChangedEvent(), log, "enable");
            EXPECT_TRUE(setting.DeSerialize(stream));
        }
        EXPECT_EQ(setting.IsEnabled(), stored);
        const std::vector<std::string> expected =
            stored ? std::vector<std::string>{} : std::vector<std::string>{"enable", "change"};
        EXPECT_EQ(log, expected);
    }
}

TEST(AutomationSetting, MissingEnableFails)
{
    CMemDataObject stream;
    stream.WriteInt("version", 1);
    CAutomationSetting setting;
    EXPECT_FALSE(setting.DeSerialize(stream));
    // The failed read leaves the default in place and does not switch the setting off.
    EXPECT_TRUE(setting.IsEnabled());
}

// ---- list copies ----------------------------------------------------------------

namespace
{

// Builds a list whose values follow from index plus offset, with remainders keeping channel,
// number and curve in range. With offset 3, element 0 gets channel 4, number 3, disabled, curve 3,
// minimum 3 and maximum 6. The minimum is the plain sum, so no two elements of a list are equal.
CMIDICCSettings NumberedList(int count, int offset)
{
    CMIDICCSettings list(count);
    for (int i = 0; i < count; ++i)
        Fill(list.GetElement(i), 1 + (i + offset) % 16, (i + offset) % 128, (i + offset) % 2 == 0,
             (i + offset) % 13, float(i + offset), float(2 * (i + offset)));
    return list;
}

} // namespace

TEST(MIDICCSettingLists, CopyingFortyIntoThirtyCopiesTheFirstThirty)
{
    const CMIDICCSettings source = NumberedList(40, 3);
    CMIDICCSettings destination(30);
    CopyMIDICCSettings(source, destination);
    // The destination keeps its own count; the copy stops at the shorter of the two lists.
    ASSERT_EQ(destination.GetCount(), 30);
    for (int i = 0; i < 30; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(destination.GetElement(i) == source.GetElement(i));
    }
    EXPECT_EQ(source.GetCount(), 40);
}

TEST(MIDICCSettingLists, CopyingThirtyIntoFortyLeavesTheRestAlone)
{
    const CMIDICCSettings source = NumberedList(30, 3);
    // Offset 100 gives minimums from 100 upwards while the source stays between 3 and 32, so each
    // element reveals which list it came from.
    const CMIDICCSettings before = NumberedList(40, 100);
    // The destination is a separate copy, which leaves "before" unchanged as the reference for
    // elements 30 to 39.
    CMIDICCSettings destination = before;
    CopyMIDICCSettings(source, destination);
    ASSERT_EQ(destination.GetCount(), 40);
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(destination.GetElement(i) == (i < 30 ? source.GetElement(i) : before.GetElement(i)));
    }
}

TEST(MIDICCSettingLists, CopyingGoesThroughTheSettersSoOnlyChangesNotify)
{
    const CMIDICCSettings source = NumberedList(4, 0);
    CMIDICCSettings destination = source;
    // The source holds 4 as the maximum of element 2. Setting -5 before the counters are attached
    // leaves exactly one field for the copy to restore, hence one event.
    destination.GetElement(2).SetMax(-5.0f);
    CEventCounter unchanged(destination.GetElement(1).GetChangedEvent());
    CEventCounter changed(destination.GetElement(2).GetChangedEvent());
    CopyMIDICCSettings(source, destination);
    EXPECT_EQ(unchanged.Count(), 0);
    EXPECT_EQ(changed.Count(), 1);
    EXPECT_TRUE(destination.GetElement(2) == source.GetElement(2));
}

TEST(MIDICCSettingLists, AutomationCopiesTheEnablesUpToTheShorterList)
{
    CAutomationSettings source(40);
    // Indices 0, 3, 6 and so on are switched off. New elements start enabled, so it is these that
    // prove the copying.
    for (int i = 0; i < 40; ++i)
        source.GetElement(i).SetEnabled(i % 3 != 0);
    CAutomationSettings destination(30);
    CopyAutomationSettings(source, destination);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(destination.GetElement(i).IsEnabled(), i % 3 != 0) << i;

    CAutomationSettings longer(40);
    for (int i = 0; i < 40; ++i)
        longer.GetElement(i).SetEnabled(false);
    // The ten elements keep their enabled default, so the copy switches on indices 0 to 9 of the
    // longer list and leaves 10 to 39 off.
    CAutomationSettings shorter(10);
    CopyAutomationSettings(shorter, longer);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(longer.GetElement(i).IsEnabled(), i < 10) << i;
}

TEST(MIDICCSettingLists, ValueCopiesTakeTheCountAndTheFieldsWithoutNotifying)
{
    const CMIDICCSettings source = NumberedList(12, 5);
    // The counts are equal here, and this is the case watched by a counter; the resizing case
    // further down has no listener attached.
    CMIDICCSettings destination(12);
    {
        CEventCounter changes(destination.GetElement(0).GetChangedEvent());
        AssignMIDICCSettings(destination, source);
        EXPECT_EQ(changes.Count(), 0);
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(destination.GetElement(i) == source.GetElement(i)) << i;

    // Assignment takes over the count too, growing 3 elements to 12, where CopyMIDICCSettings
    // would have stopped after the third.
    CMIDICCSettings resized(3);
    AssignMIDICCSettings(resized, source);
    ASSERT_EQ(resized.GetCount(), 12);
    EXPECT_TRUE(resized.GetElement(11) == source.GetElement(11));

    CAutomationSettings enables(2);
    CAutomationSettings from(5);
    // Index 4 lies beyond the two elements that "enables" starts with. Finding it disabled shows
    // that an added element receives the source's value and not just its default.
    from.GetElement(4).SetEnabled(false);
    AssignAutomationSettings(enables, from);
    ASSERT_EQ(enables.GetCount(), 5);
    EXPECT_TRUE(enables.GetElement(0).IsEnabled());
    EXPECT_FALSE(enables.GetElement(4).IsEnabled());
}

// ---- control-change mapping -----------------------------------------------------

namespace
{

// Returns a complete setting by value so that tests can build a constant or assign a list element
// in a single expression.
CMIDICCSetting Mapping(int channel, int number, bool enabled, int curve, float min, float max)
{
    CMIDICCSetting setting;
    Fill(setting, channel, number, enabled, curve, min, max);
    return setting;
}

} // namespace

TEST(MIDICCMapping, ChannelZeroReactsOnEveryChannel)
{
    const CMIDICCSetting any = Mapping(0, 7, true, 6, 0.0f, 1.0f);
    // The sixteen status bytes stand for channels 1 to 16. Channel 0 in the setting accepts all of
    // them, but the controller number still has to match.
    for (int status = 0xB0; status <= 0xBF; ++status)
    {
        SCOPED_TRACE(status);
        EXPECT_TRUE(MatchesControlChange(any, ChannelOfStatus(status), 7));
        EXPECT_FALSE(MatchesControlChange(any, ChannelOfStatus(status), 8));
    }
}

TEST(MIDICCMapping, ChannelThreeIgnoresChannelFour)
{
    const CMIDICCSetting three = Mapping(3, 7, true, 6, 0.0f, 1.0f);
    EXPECT_TRUE(MatchesControlChange(three, 3, 7));
    EXPECT_FALSE(MatchesControlChange(three, 4, 7));
    // The channel is the low half of the status byte plus one, so 0xB2 gives 2 + 1 = 3.
    EXPECT_EQ(ChannelOfStatus(0xB2), 3);
    EXPECT_EQ(ChannelOfStatus(0xB3), 4);
}

TEST(MIDICCMapping, DisabledSettingNeverMatches)
{
    // Channel and number would both match, which leaves the enable flag as the sole reason for the
    // refusal.
    const CMIDICCSetting off = Mapping(0, 7, false, 6, 0.0f, 1.0f);
    EXPECT_FALSE(MatchesControlChange(off, 1, 7));
}

TEST(MIDICCMapping, ValuesFollowTheResponseCurveOverTheRange)
{
    struct SRow
    {
        int curve;
        int value;
        double expected01; // f(v / 127)
    };
    auto x = [](int v) { return double(v) / 127.0; };
    // At 64 the square curve gives (64/127)², about 0.254, and so about 12.54 in the range 10 to
    // 20. At 32 the square root gives about 0.502 and so about 15.02. Curves 3 and 9 are expected
    // to return the input unchanged.
    const SRow rows[] = {{6, 0, 0.0},     {6, 127, 1.0},
                         {6, 64, x(64)},  {8, 64, x(64) * x(64)},
                         {8, 127, 1.0},   {4, 32, std::sqrt(x(32))},
                         {4, 0, 0.0},     {3, 100, x(100)},
                         {9, 100, x(100)}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.curve) + " at " + std::to_string(row.value));
        const CMIDICCSetting setting = Mapping(0, 1, true, row.curve, 10.0f, 20.0f);
        EXPECT_NEAR(ControllerValueToParameter(setting, row.value), 10.0 + row.expected01 * 10.0, 1e-4);
    }
    // A range that runs downwards.
    const CMIDICCSetting downwards = Mapping(0, 1, true, 6, 1.0f, -1.0f);
    // The same formula serves a reversed range: 1 + 1 * (-1 - 1) = -1 at the top value, and 1 at
    // zero.
    EXPECT_NEAR(ControllerValueToParameter(downwards, 127), -1.0, 1e-5);
    EXPECT_NEAR(ControllerValueToParameter(downwards, 0), 1.0, 1e-6);
}

TEST(MIDICCMapping, ApplyDrivesEveryMatchingSettingInIndexOrder)
{
    CMIDICCSettings settings(5);
    settings.GetElement(0) = Mapping(0, 7, true, 6, 0.0f, 127.0f); // any channel
    settings.GetElement(1) = Mapping(2, 7, true, 6, 0.0f, 1.0f);   // channel 2
    settings.GetElement(2) = Mapping(3, 7, true, 6, 0.0f, 1.0f);   // other channel
    settings.GetElement(3) = Mapping(2, 7, false, 6, 0.0f, 1.0f);  // disabled
    settings.GetElement(4) = Mapping(2, 8, true, 6, 0.0f, 1.0f);   // other controller

    std::vector<std::pair<int, float>> applied;
    // Status 0xB1 means channel 2, so elements 0 and 1 match and the other three each fail one
    // condition. The return value is the number of matches, and the callback receives the index
    // with the mapped value.
    const int matched = ApplyControlChange(
        settings, 0xB1, 7, 127, [&](int index, float value) { applied.emplace_back(index, value); });
    EXPECT_EQ(matched, 2);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].first, 0);
    EXPECT_NEAR(applied[0].second, 127.0f, 1e-3);
    EXPECT_EQ(applied[1].first, 1);
    EXPECT_NEAR(applied[1].second, 1.0f, 1e-5);

    // Data bytes count by their low seven bits.
    applied.clear();
    // 7 | 0x80 is masked back to controller 7 and 0x80 to value 0. The same two settings match
    // again, and both give their minimum, 0.
    EXPECT_EQ(ApplyControlChange(settings, 0xB1, 7 | 0x80, 0x80,
                                 [&](int i, float v) { applied.emplace_back(i, v); }),
              2);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].second, 0.0f);
}

TEST(MIDICCMapping, OnlyControlChangesApply)
{
    CMIDICCSettings settings(1);
    settings.GetElement(0) = Mapping(0, 7, true, 6, 0.0f, 1.0f);
    int calls = 0;
    // The upper half of each byte differs from 0xB. The setting listens on all channels to the
    // controller number used below, so the kind of status is all that can stop the call.
    for (const int status : {0x90, 0x80, 0xE0, 0xC0, 0x00, 0xF0})
    {
        SCOPED_TRACE(status);
        EXPECT_EQ(ApplyControlChange(settings, status, 7, 64, [&](int, float) { ++calls; }), 0);
    }
    EXPECT_EQ(calls, 0);
}
