/*
 * These tests check the wrappers that present a setting's fields and the last message's values as
 * float properties. A wrapper is built from an object and pointers to its getter and setter, so a
 * write is converted and passed to the object, and a read asks the object afresh. Whether the
 * wrapper's event follows the object depends on the event source given at construction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/MIDISettingPropertyWrappers.h"
#include "Orvel/Core/Command.h"

using Orvel::Audio::Plugin::CMIDICCMessage;
using Orvel::Audio::Plugin::CMIDICCMessageIntWrapper;
using Orvel::Audio::Plugin::CMIDICCSetting;
using Orvel::Audio::Plugin::CMIDICCSettingFloatWrapper;
using Orvel::Audio::Plugin::CMIDICCSettingIntWrapper;
using Orvel::Audio::Plugin::IConstMIDICCMessage;
using Orvel::Audio::Plugin::IMIDICCSetting;
using Orvel::DataModel::Objects::CParamInfo;

namespace
{

struct SCounter
{
    void Count() { ++count; }
    int count = 0;
};

} // namespace

TEST(MIDISettingPropertyWrappers, TheResponseCurveIsWrittenAsAWholeNumberWithoutRangeCheck)
{
    CMIDICCSetting setting;
    const CParamInfo info(Orvel::DataModel::Objects::eParamInteger, 0.0f, 12.0f, 6.0f, "Response");
    // The factory function returns an object that the caller owns. It refers to the setting, which
    // therefore has to outlive it.
    std::unique_ptr<Orvel::Audio::Plugin::CMIDICCSettingCurveWrapper> curve(
        Orvel::Audio::Plugin::NewResponseCurveWrapper(setting, info));
    EXPECT_STREQ(curve->GetInfo().GetName(), "Response");
    EXPECT_EQ(curve->GetValue(), 6.0f);
    SCounter changes;
    Orvel::Core::TCommand<SCounter> count(&changes, &SCounter::Count);
    curve->GetValueChangedEvent().AddListener(&count);
    struct SCase
    {
        float written;
        int stored;
    };
    // Writing drops the fraction towards zero: 1.7 becomes 1, 7.99 becomes 7 and -0.5 becomes 0.
    // Reading back gives the stored whole number, not the written one.
    for (const SCase& c : {SCase{1.7f, 1}, SCase{-0.5f, 0}, SCase{12.0f, 12}, SCase{7.99f, 7}})
    {
        curve->SetValue(c.written);
        EXPECT_EQ(setting.GetCurve(), c.stored) << c.written;
        EXPECT_EQ(curve->GetValue(), float(c.stored)) << c.written;
    }
    // no source: every write through the wrapper is reported, a change of the
    // setting itself is not
    curve->SetValue(7.0f);
    // Four writes in the loop and one after it. The last one stores 7 where 7 was already held, so
    // the wrapper reports a write even if the setting does not change.
    EXPECT_EQ(changes.count, 5);
    setting.SetCurve(3);
    EXPECT_EQ(changes.count, 5);
    EXPECT_EQ(curve->GetValue(), 3.0f);
    // The command is destroyed before the wrapper, so it has to be taken off the event while both
    // exist.
    curve->GetValueChangedEvent().RemoveListener(&count);
}

TEST(MIDISettingPropertyWrappers, ChannelNumberAndRangeRowsWriteThroughTheSetters)
{
    CMIDICCSetting setting;
    const CParamInfo info(Orvel::DataModel::Objects::eParamInteger, 0.0f, 16.0f, 0.0f);
    CMIDICCSettingIntWrapper channel(&setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel,
                                     nullptr, nullptr);
    CMIDICCSettingIntWrapper number(&setting, &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber, nullptr,
                                    nullptr);
    CMIDICCSettingFloatWrapper minimum(&setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, nullptr,
                                       nullptr);
    // Only this wrapper is given an info of its own; its maximum of 16 is read back at the end.
    channel.GetOwnInfo().Set(info);
    channel.SetValue(5.9f);
    number.SetValue(64.2f);
    minimum.SetValue(-2.5f);
    // The whole-number rows drop the fraction, 5.9 to 5 and 64.2 to 64, while the float row keeps
    // -2.5 as written.
    EXPECT_EQ(setting.GetChannel(), 5);
    EXPECT_EQ(setting.GetNumber(), 64);
    EXPECT_EQ(setting.GetMin(), -2.5f);
    EXPECT_EQ(channel.GetValue(), 5.0f);
    EXPECT_EQ(channel.GetInfo().GetMax(), 16.0f);
}

TEST(MIDISettingPropertyWrappers, TheLastMessageRowsFollowTheMessage)
{
    CMIDICCMessage message;
    const IConstMIDICCMessage& face = message;
    // The message's event provider is passed as the source, so changes made directly on the
    // message reach listeners of the wrapper.
    CMIDICCMessageIntWrapper channel(&face, &IConstMIDICCMessage::GetChannel, &face.GetEventProvider());
    CMIDICCMessageIntWrapper cc(&face, &IConstMIDICCMessage::GetCC, &face.GetEventProvider());
    SCounter changes;
    Orvel::Core::TCommand<SCounter> count(&changes, &SCounter::Count);
    cc.GetValueChangedEvent().AddListener(&count);
    message.SetChannel(3);
    message.SetCC(21);
    EXPECT_EQ(channel.GetValue(), 3.0f);
    EXPECT_EQ(cc.GetValue(), 21.0f);
    // A lower bound, because both rows share the message's one event: the channel change may be
    // reported through the controller row as well.
    EXPECT_GE(changes.count, 1);
    cc.GetValueChangedEvent().RemoveListener(&count);
}
