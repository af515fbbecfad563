/*
 * Exercises the models behind the MIDI and automation pages without any window. Each test builds a
 * model on a descriptor list and a settings list, writes to the row, "All" or use-global
 * parameters and reads the settings back, since the models edit them in place. Learning runs the
 * other way: a received message goes through the model into the settings of the learning row.
 * Build has to come before rows are used, and Release cuts the links again. One test stores
 * messages from a second thread and lets a timer proxy hand them over on the test's thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MIDICCSettingTestSupport.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/SettingsPaneModels.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/DataModel/Bool.h"

using namespace Orvel::Audio::Plugin;
using Orvel::DataModel::CBool;
using Orvel::DataModel::Objects::CParamInfo;
using OrvelTests::Plugin::CManualTimerProvider;

namespace
{

// A parameter list of descriptors only.
class CDescriptors : public virtual IParamDescriptors
{
public:
    // The minimum also serves as the default, so a descriptor for 20 to 20000 has the default 20.
    void Add(const char* name, float min, float max, const char* unit = "")
    {
        auto info = std::make_unique<CParamInfo>();
        info->SetType(Orvel::DataModel::Objects::eParamContinuous);
        info->SetName(name);
        info->SetMin(min);
        info->SetMax(max);
        info->SetDefault(min);
        info->SetUnit(unit);
        infos.push_back(std::move(info));
    }
    int GetCount() const override { return int(infos.size()); }
    // The index must lie in 0 to GetCount() - 1. The list keeps ownership, and the pointer stays
    // valid when more descriptors are added, because only the owning pointers move.
    const TPaneParamInfo* GetAt(int index) const override { return infos[size_t(index)].get(); }

private:
    std::vector<std::unique_ptr<CParamInfo>> infos;
};

// Fills a scratch message first and hands it over with one Set, so that listeners get channel,
// controller and value together and not a half-changed message.
void SendMessage(CMIDICCMessage& message, int channel, int cc, int value)
{
    CMIDICCMessage values;
    values.SetChannel(channel);
    values.SetCC(cc);
    values.SetValue(value);
    message.Set(values, true);
}

// A clicked check box: one capture around the write.
void Press(Orvel::DataModel::Objects::CCaptureParam& learn, float value)
{
    // Writing 1 makes a row learn, writing 0 releases it.
    learn.BeginCapture();
    learn.SetValue(value);
    learn.EndCapture();
}

class MIDICCSettingsPaneModelTest : public ::testing::Test
{
protected:
    // One setting for each of the four parameters added below, matched by index: row 1 is "Freq",
    // row 2 is "Q".
    MIDICCSettingsPaneModelTest() : settings(4)
    {
        params.Add("Gain", -12.0f, 12.0f, "dB");
        params.Add("Freq", 20.0f, 20000.0f, "Hz");
        params.Add("Q", 0.1f, 10.0f);
        params.Add("Mode", 0.0f, 3.0f);
    }

    // The models are locals of the tests and refer to these members, so they are gone before the
    // members are.
    CDescriptors params;
    CMIDICCSettings settings;
    CMIDICCMessage message;
};

} // namespace

TEST(SettingsPaneTexts, ResponseNamesAndChannelRanges)
{
    // The index is the curve value stored in a setting: 0 is "Fast 5", 6 is "Linear" and 12 is
    // "Slow 5".
    const char* const expected[13] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
                                      "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};
    for (int i = 0; i < 13; ++i)
        EXPECT_STREQ(expected[i], GetResponseCurveListName(i)) << i;
    // One step past either end gives null and not a neighbouring name.
    EXPECT_EQ(nullptr, GetResponseCurveListName(13));
    EXPECT_EQ(nullptr, GetResponseCurveListName(-1));
    EXPECT_STREQ("(0-16)", GetChannelRangeText(false));
    EXPECT_STREQ("(1-16)", GetChannelRangeText(true));
}

TEST_F(MIDICCSettingsPaneModelTest, RowsFollowTheShorterListWithTheirRanges)
{
    // Four parameters against three settings give three rows, so no row is left without a setting
    // to edit.
    CMIDICCSettings three(3);
    CMIDICCSettingsPaneModel model(message, params, three, nullptr);
    model.Build();
    ASSERT_EQ(3, model.GetRowCount());

    struct SCase
    {
        bool output;
        float channelMin;
    };
    for (const SCase& c : {SCase{false, 0.0f}, SCase{true, 1.0f}})
    {
        CMIDICCSettingsPaneModel page(message, params, settings, nullptr);
        // The mode is set ahead of Build, and the rows' lowest channel depends on it: 0 for input,
        // 1 for output.
        page.SetOutput(c.output);
        page.Build();
        ASSERT_EQ(4, page.GetRowCount());
        const auto& row = page.GetRow(1);
        EXPECT_EQ(c.channelMin, row.channel->GetInfo().GetMin());
        EXPECT_EQ(16.0f, row.channel->GetInfo().GetMax());
        EXPECT_EQ(0.0f, row.number->GetInfo().GetMin());
        EXPECT_EQ(127.0f, row.number->GetInfo().GetMax());
        EXPECT_EQ(12.0f, row.curve->GetInfo().GetMax());
        // The "All" parameters start at the page's lowest channel, switched off and at curve 6,
        // whatever the rows hold.
        EXPECT_EQ(c.channelMin, page.GetAllChannel().GetValue());
        EXPECT_EQ(c.channelMin, page.GetAllChannel().GetInfo().GetMin());
        EXPECT_EQ(0.0f, page.GetAllEnable().GetValue());
        EXPECT_EQ(6.0f, page.GetAllResponse().GetValue());
        EXPECT_STREQ("Min Freq", row.minimum->GetInfo().GetName());
        EXPECT_STREQ("Max Freq", row.maximum->GetInfo().GetName());
        // Each end of the range defaults to its own limit. The maximum gives 20000 although the
        // descriptor's default is 20.
        EXPECT_EQ(20.0f, row.minimum->GetInfo().GetDefault());
        EXPECT_EQ(20000.0f, row.maximum->GetInfo().GetDefault());
        EXPECT_STREQ("Hz", row.maximum->GetInfo().GetUnit());
        // Both range values may move over the parameter's whole range, here 20 to 20000.
        EXPECT_EQ(20.0f, row.minimum->GetInfo().GetMin());
        EXPECT_EQ(20000.0f, row.minimum->GetInfo().GetMax());
        EXPECT_EQ(-1, page.GetLearningRow());
    }
}

TEST_F(MIDICCSettingsPaneModelTest, RowValuesEditTheSettingsInPlace)
{
    CMIDICCSettingsPaneModel model(message, params, settings, nullptr);
    model.Build();
    // Row 2 is "Q" with a range of 0.1 to 10, so 0.5 and 4 are taken as they are and not limited.
    const auto& row = model.GetRow(2);
    row.channel->SetValue(5.0f);
    row.number->SetValue(74.0f);
    row.enabled->SetValue(1.0f);
    row.curve->SetValue(11.0f);
    row.minimum->SetValue(0.5f);
    row.maximum->SetValue(4.0f);
    const IMIDICCSetting* setting = settings.GetAt(2);
    EXPECT_EQ(5, setting->GetChannel());
    EXPECT_EQ(74, setting->GetNumber());
    EXPECT_TRUE(setting->IsEnabled());
    EXPECT_EQ(11, setting->GetCurve());
    EXPECT_EQ(0.5f, setting->GetMin());
    EXPECT_EQ(4.0f, setting->GetMax());
    // The neighbouring row keeps its channel: a row writes to the setting of its own index.
    EXPECT_EQ(0, settings.GetAt(1)->GetChannel());
}

TEST_F(MIDICCSettingsPaneModelTest, AllParametersSetEveryRowOnlyWhenChanged)
{
    // These values differ from the starting values of the "All" parameters (curve 6, channel 0,
    // off), so a push during Build would show.
    settings.GetAt(0)->SetCurve(2);
    settings.GetAt(3)->SetChannel(7);
    settings.GetAt(1)->SetEnabled(true);
    CMIDICCSettingsPaneModel model(message, params, settings, nullptr);
    model.Build();
    // building pushes nothing into the rows
    EXPECT_EQ(2, settings.GetAt(0)->GetCurve());
    EXPECT_EQ(7, settings.GetAt(3)->GetChannel());
    EXPECT_TRUE(settings.GetAt(1)->IsEnabled());

    model.GetAllResponse().SetValue(9.0f);
    model.GetAllChannel().SetValue(3.0f);
    model.GetAllEnable().SetValue(1.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(9, settings.GetAt(i)->GetCurve()) << i;
        EXPECT_EQ(3, settings.GetAt(i)->GetChannel()) << i;
        EXPECT_TRUE(settings.GetAt(i)->IsEnabled()) << i;
        // The row's parameter has to follow along with the setting, or the page would show an old
        // value.
        EXPECT_EQ(9.0f, model.GetRow(i).curve->GetValue());
    }
    // a row change leaves the "All" values alone
    model.GetRow(1).curve->SetValue(4.0f);
    EXPECT_EQ(9.0f, model.GetAllResponse().GetValue());
    EXPECT_EQ(9, settings.GetAt(0)->GetCurve());

    // a page built later starts at "Linear" while the rows keep "Slow 2"
    CMIDICCSettingsPaneModel later(message, params, settings, nullptr);
    // The rows are read from the shared settings, while the "All" values belong to a model and are
    // not stored there.
    later.Build();
    EXPECT_EQ(6.0f, later.GetAllResponse().GetValue());
    EXPECT_EQ(9.0f, later.GetRow(0).curve->GetValue());
}

TEST_F(MIDICCSettingsPaneModelTest, LearnBeforeAnyMessageTakesChannelZeroOrOne)
{
    for (bool output : {false, true})
    {
        CMIDICCSettings fresh(4);
        // Values that learning has to replace: with 0 in place beforehand, the check could not
        // tell a learnt 0 from an untouched one.
        fresh.GetAt(0)->SetChannel(9);
        fresh.GetAt(0)->SetNumber(33);
        CMIDICCSettingsPaneModel model(message, params, fresh, nullptr);
        model.SetOutput(output);
        model.Build();
        Press(*model.GetRow(0).learn, 1.0f);
        // A message that was never set has channel 0. The input page takes it as it is, the output
        // page raises it to its lowest channel, 1.
        EXPECT_EQ(output ? 1 : 0, fresh.GetAt(0)->GetChannel()) << output;
        EXPECT_EQ(0, fresh.GetAt(0)->GetNumber()) << output;
        EXPECT_EQ(0, model.GetLearningRow());
    }
}

TEST_F(MIDICCSettingsPaneModelTest, OneRowLearnsAtATimeAndFollowsEveryMessage)
{
    CMIDICCSettingsPaneModel model(message, params, settings, nullptr);
    model.Build();
    // Sent before any row learns. The message object keeps it, and pressing "Learn" picks it up
    // without waiting for the next one.
    SendMessage(message, 4, 20, 64);

    Press(*model.GetRow(0).learn, 1.0f);
    EXPECT_EQ(4, settings.GetAt(0)->GetChannel());
    EXPECT_EQ(20, settings.GetAt(0)->GetNumber());
    // Each row has one link for the channel and one for the controller; they are enabled while the
    // row learns.
    EXPECT_TRUE(model.GetRow(0).channelLearnLink->IsEnabled());

    SendMessage(message, 6, 21, 1);
    EXPECT_EQ(6, settings.GetAt(0)->GetChannel());
    EXPECT_EQ(21, settings.GetAt(0)->GetNumber());

    // pressing row 2 releases row 0 and takes the last message at once
    Press(*model.GetRow(2).learn, 1.0f);
    EXPECT_EQ(0.0f, model.GetRow(0).learn->GetValue());
    EXPECT_FALSE(model.GetRow(0).channelLearnLink->IsEnabled());
    EXPECT_FALSE(model.GetRow(0).numberLearnLink->IsEnabled());
    EXPECT_EQ(1.0f, model.GetRow(2).learn->GetValue());
    EXPECT_EQ(2, model.GetLearningRow());
    EXPECT_EQ(6, settings.GetAt(2)->GetChannel());
    EXPECT_EQ(21, settings.GetAt(2)->GetNumber());

    // a value typed meanwhile is overwritten by the next message; the same
    // message again is learnt again
    model.GetRow(2).number->SetValue(99.0f);
    EXPECT_EQ(99, settings.GetAt(2)->GetNumber());
    SendMessage(message, 6, 21, 1);
    EXPECT_EQ(21, settings.GetAt(2)->GetNumber());

    // Only the learning row moves to 11 and 7; row 0 keeps the 6 and 21 it learnt earlier.
    SendMessage(message, 11, 7, 3);
    EXPECT_EQ(6, settings.GetAt(0)->GetChannel());
    EXPECT_EQ(21, settings.GetAt(0)->GetNumber());
    EXPECT_EQ(11, settings.GetAt(2)->GetChannel());
    EXPECT_EQ(7, settings.GetAt(2)->GetNumber());

    // released: messages change nothing any more
    Press(*model.GetRow(2).learn, 0.0f);
    EXPECT_EQ(-1, model.GetLearningRow());
    // No row holds controller 2 at this point, so finding it afterwards would mean that a released
    // row still listened.
    SendMessage(message, 2, 2, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(2, settings.GetAt(i)->GetNumber()) << i;
}

TEST_F(MIDICCSettingsPaneModelTest, UseGlobalFlagLocksTheTargets)
{
    CBool flag(true);
    // Both start enabled, so that being disabled can only come from the flag.
    Orvel::Core::CEnable first(true);
    Orvel::Core::CEnable second(true);
    CMIDICCSettingsPaneModel model(message, params, settings, &flag);
    model.Build();
    ASSERT_NE(nullptr, model.GetUseGlobalSwitch());
    EXPECT_EQ(1.0f, model.GetUseGlobalSwitch()->GetValue());
    // A target takes on the flag's state when it is added and does not wait for the next change.
    model.AddUseGlobalTarget(first);
    model.AddUseGlobalTarget(second);
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_FALSE(second.IsEnabled());

    // the page's check box writes the switch, which writes the flag
    model.GetUseGlobalSwitch()->SetValue(0.0f);
    EXPECT_FALSE(flag.GetValue());
    EXPECT_TRUE(first.IsEnabled());
    EXPECT_TRUE(second.IsEnabled());
    model.GetUseGlobalSwitch()->SetValue(1.0f);
    EXPECT_FALSE(first.IsEnabled());

    // released, the controls are on their own again
    model.Release();
    first.SetEnabled(true);
    // With the link still in place this write would disable the first control again.
    flag.SetValue(true);
    EXPECT_TRUE(first.IsEnabled());
}

TEST_F(MIDICCSettingsPaneModelTest, WithoutFlagEveryControlStaysEnabled)
{
    Orvel::Core::CEnable control(true);
    CMIDICCSettingsPaneModel model(message, params, settings, nullptr);
    model.Build();
    EXPECT_EQ(nullptr, model.GetUseGlobalSwitch());
    model.AddUseGlobalTarget(control);
    EXPECT_TRUE(control.IsEnabled());
    // Without a flag there is nothing to follow, so the target offered above is not registered at
    // all.
    EXPECT_EQ(0, model.GetUseGlobalLink()->GetTargetCount());
}

TEST_F(MIDICCSettingsPaneModelTest, ReleasedPageLeavesTheSettingsAloneAndCanBeBuiltAgain)
{
    CMIDICCSettingsPaneModel model(message, params, settings, nullptr);
    model.Build();
    Press(*model.GetRow(1).learn, 1.0f);
    model.Release();
    EXPECT_EQ(0, model.GetRowCount());
    // Row 1 was still learning when the page was released. Had its links survived, its number
    // would become 30.
    SendMessage(message, 3, 30, 0);
    EXPECT_EQ(0, settings.GetAt(1)->GetNumber());

    model.Build();
    EXPECT_EQ(4, model.GetRowCount());
    // Learning is not carried over into the rebuilt page, so the next message leaves row 1 at 0 as
    // well.
    EXPECT_EQ(-1, model.GetLearningRow());
    SendMessage(message, 5, 50, 0);
    EXPECT_EQ(0, settings.GetAt(1)->GetNumber());
}

// The streaming thread stores control changes while the GUI thread's timer
// republishes them and a row learns: the row only ever holds the channel and
// controller of one message.
TEST_F(MIDICCSettingsPaneModelTest, LearningWhileMessagesArriveOnAnotherThread)
{
    // This timer fires when the test calls Tick, so the proxy passes messages on, and the row is
    // written, on the test's thread alone.
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(message, timer);
    // The model listens to the proxy and not to the message itself; otherwise the streaming thread
    // would write the settings directly.
    CMIDICCSettingsPaneModel model(proxy, params, settings, nullptr);
    model.Build();
    Press(*model.GetRow(3).learn, 1.0f);

    constexpr int Messages = 20000;
    std::atomic<bool> done{false};
    // controller = 7 * channel, so a pair from two messages shows
    std::thread streaming(
        [&]
        {
            for (int i = 0; i < Messages; ++i)
            {
                // Channels run from 1 to 16, so the controller is at most 7 * 16 = 112 and stays
                // below the limit of 127. For i = 17 the pair is channel 2 and controller 14.
                const int channel = 1 + i % 16;
                SendMessage(message, channel, 7 * channel, i % 128);
            }
            // Set after the last message, so the loop below goes on ticking for as long as
            // messages are being stored.
            done.store(true);
        });
    int mismatches = 0;
    int ticks = 0;
    // Two ticks at least, even if the other thread finishes before the loop is entered.
    while (!done.load() || ticks < 2)
    {
        timer.Tick();
        ++ticks;
        const IMIDICCSetting* setting = settings.GetAt(3);
        // Channel 0 means that nothing has been learnt yet, since the thread sends no channel
        // below 1. Channel 3 with controller 14, for example, would mix two messages and count as
        // a mismatch.
        if (setting->GetChannel() != 0 && setting->GetNumber() != 7 * setting->GetChannel())
            ++mismatches;
    }
    streaming.join();
    // The last message may have been stored after the loop's last tick, so one more tick delivers
    // it before the final check.
    timer.Tick();
    EXPECT_EQ(0, mismatches);
    // 19999 % 16 is 15, so the last message has channel 16 and controller 112.
    const int lastChannel = 1 + (Messages - 1) % 16;
    EXPECT_EQ(lastChannel, settings.GetAt(3)->GetChannel());
    EXPECT_EQ(7 * lastChannel, settings.GetAt(3)->GetNumber());
}

TEST(AutomationSettingsPaneModel, AllParametersAndUseGlobal)
{
    CDescriptors params;
    params.Add("Peak", 0.0f, 1.0f);
    params.Add("Gain", 0.0f, 1.0f);
    params.Add("Level", 0.0f, 1.0f);
    CAutomationSettings two(2);
    CAutomationSettingsPaneModel small(params, two, nullptr);
    small.Build();
    EXPECT_EQ(2, small.GetRowCount());

    CAutomationSettings settings(3);
    // The pattern on, off, on would be disturbed by a push of either value during Build.
    for (int i = 0; i < 3; ++i)
        settings.GetAt(i)->SetEnabled(i != 1);
    CBool flag(false);
    CAutomationSettingsPaneModel model(params, settings, &flag);
    model.Build();
    ASSERT_EQ(3, model.GetRowCount());
    EXPECT_STREQ("Level", model.GetRow(2).param->GetName());
    // building pushes nothing
    EXPECT_EQ(0.0f, model.GetAllEnable().GetValue());
    EXPECT_TRUE(settings.GetAt(0)->IsEnabled());
    EXPECT_FALSE(settings.GetAt(1)->IsEnabled());

    model.GetAllEnable().SetValue(1.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(settings.GetAt(i)->IsEnabled()) << i;
    // The link runs one way: switching off a row leaves "All" at 1. Writing 0 to "All" below is
    // therefore a real change and reaches the rows.
    model.GetRow(0).enabled->SetValue(0.0f);
    EXPECT_FALSE(settings.GetAt(0)->IsEnabled());
    EXPECT_EQ(1.0f, model.GetAllEnable().GetValue());
    model.GetAllEnable().SetValue(0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(settings.GetAt(i)->IsEnabled()) << i;

    Orvel::Core::CEnable control(true);
    // The flag is still clear, so adding the control changes nothing; it is locked when the switch
    // is set.
    model.AddUseGlobalTarget(control);
    EXPECT_TRUE(control.IsEnabled());
    model.GetUseGlobalSwitch()->SetValue(1.0f);
    EXPECT_TRUE(flag.GetValue());
    EXPECT_FALSE(control.IsEnabled());
}

TEST(MIDICCMessageValues, OneWordKeepsTheThreeValuesWithTheirSigns)
{
    CMIDICCMessage message;
    SendMessage(message, 16, 127, 127);
    SMIDICCMessageValues values = message.GetValues();
    EXPECT_EQ(16, values.channel);
    EXPECT_EQ(127, values.cc);
    EXPECT_EQ(127, values.value);
    // The message stores what it is given, without the 0 to 127 limit of the page's controller
    // parameter. Writing one value must leave the other two alone: the channel is still 16
    // afterwards.
    message.SetCC(-5);
    message.SetValue(1048575);
    values = message.GetValues();
    EXPECT_EQ(16, values.channel);
    EXPECT_EQ(-5, values.cc);
    EXPECT_EQ(1048575, values.value);
    EXPECT_EQ(-5, message.GetCC());
}
