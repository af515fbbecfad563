/*
 * Checks wrappers that present a bool or int property of an owner as a float value with a change
 * event. Each gets the owner, pointers to its getter and setter and, if there is one, the owner's
 * own change event. With that event, listeners hear what the owner reports: writes that change
 * nothing stay silent, and changes made directly on the owner are heard. Without it, each write
 * through the wrapper is reported and direct changes are not. Writing converts the float to the
 * property's type, so 0.3 turns a switch on and 3.9 becomes a count of 3.
 */
#include "Orvel/DataModel/PropertyWrappers.h"

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Every member of every row compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::Core::IEnable, Orvel::DataModel::Objects::IConstParamInfo, Orvel::DataModel::Objects::CParamInfo,
    bool, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::Core::IEnable, Orvel::DataModel::Objects::IConstParamInfo, Orvel::DataModel::Objects::CParamInfo,
    bool, bool, Orvel::System::CMTEventProvider>;
template class Orvel::DataModel::TConstCaptureValueWrapper<
    Orvel::Core::IConstEnable, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::IBool, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TConstCaptureValueWrapper<
    Orvel::Containers::IConstCount, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, int, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::Containers::ICount, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, int, int, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::Core::IRefreshTime, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, int, int, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using Objects::CParamInfo;
using Objects::IConstParamInfo;

namespace
{

// Counts its calls and keeps the thread of the latest one, which tells where a notification was
// delivered. Neither field is locked, so a test that notifies from another thread has to join it
// before reading them.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override
    {
        ++count;
        thread = std::this_thread::get_id();
    }
    int count = 0;
    // Equal to no running thread's id until the first Execute.
    std::thread::id thread;
};

// A collection's count with its change event.
class CCount : public virtual Containers::ICount
{
public:
    int GetCount() const override { return count; }
    void SetCount(int newCount) override
    {
        // A negative or unchanged count leaves without notifying; with 3 stored, both 3 and -2 end
        // here.
        if (newCount < 0 || newCount == count)
            return;
        // Stored before the notification, so that a listener asking for the count gets the new
        // one.
        count = newCount;
        countChanged.Notify();
    }
    int count = 0;
    Core::CEventProvider countChanged;
};

// Has no change event, so a wrapper over it can only report its own writes.
class CRefreshTime : public virtual Core::IRefreshTime
{
public:
    void SetRefreshTime(int milliseconds) override { period = milliseconds; }
    int GetRefreshTime() const override { return period; }
    int period = 50;
};

// An enable switch whose event is the locked provider.
class CMTEnable : public virtual Core::IEnable
{
public:
    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return changed; }
    void SetEnabled(bool value) override
    {
        // Only a real change passes, which is why a repeated write through the wrapper is not
        // heard twice.
        if (value == enabled)
            return;
        enabled = value;
        changed.Notify();
    }
    // A plain bool is enough here: the test that sets it from a second thread joins that thread
    // before it reads on.
    bool enabled = false;
    System::CMTEventProvider changed;
};

// Describes a two-state switch from 0 to 1. The list holds the two texts, the one for 0 first, so
// "Off;On" gives "On" for 1.
CParamInfo SwitchInfo(const char* list)
{
    return CParamInfo(Objects::eParamSwitch, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr,
                      new Objects::CEnumToText(list));
}

std::string TextOf(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result(text);
    delete[] text;
    return result;
}

} // namespace

TEST(PropertyWrappersTest, EnabledFollowsTheSwitch)
{
    Core::CEnable owner(false);
    // The getter comes from the read-only interface and the setter from the writable one; the last
    // argument makes the owner's event the source of the notifications.
    CEnableCaptureValueWrapper wrapper(&owner, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled,
                                       nullptr, nullptr, &owner.GetEnableChangedEvent());
    wrapper.GetOwnInfo().Set(SwitchInfo("disabled;enabled"));
    CCounter listener;
    wrapper.GetValueChangedEvent().AddListener(&listener);

    wrapper.SetValue(1.0f);
    EXPECT_TRUE(owner.IsEnabled());
    EXPECT_EQ(1.0f, wrapper.GetValue());
    EXPECT_EQ(1, listener.count);
    // the switch notifies only real changes
    wrapper.SetValue(0.3f);
    // 0.3 is not zero and so converts to true, which the owner already holds; its event does not
    // fire and the count stays at 1.
    EXPECT_EQ(1, listener.count);
    owner.SetEnabled(false);
    EXPECT_EQ(2, listener.count);
    // The wrapper reads the owner, so a change that did not pass through it shows as well.
    EXPECT_EQ(0.0f, wrapper.GetValue());
    EXPECT_EQ("disabled", TextOf(wrapper.GetInfo(), wrapper.GetValue()));
}

TEST(PropertyWrappersTest, SettingsSwitchWithoutSourceReportsEveryWrite)
{
    Core::CEnable owner(true);
    // The factory's result is owned by the caller. No event is passed, which leaves the reporting
    // to the wrapper.
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> wrapper(
        CreateCaptureValueWrapper(static_cast<Core::IEnable*>(&owner), CParamInfo(),
                                  &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled));
    CCounter listener;
    wrapper->GetValueChangedEvent().AddListener(&listener);
    wrapper->SetValue(1.0f);
    wrapper->SetValue(1.0f);
    // The owner was on from the start, so neither write changed it, yet both are counted.
    EXPECT_EQ(2, listener.count);
    owner.SetEnabled(false);
    EXPECT_EQ(2, listener.count);
    // The direct change was not announced, but the value is still current, since it is read from
    // the owner.
    EXPECT_EQ(0.0f, wrapper->GetValue());
}

TEST(PropertyWrappersTest, LockedEnableBehavesLikeThePlainOne)
{
    CMTEnable owner;
    CMTEnableCaptureValueWrapper wrapper(&owner, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled,
                                         nullptr, nullptr, &owner.GetEnableChangedEvent());
    wrapper.GetOwnInfo().Set(SwitchInfo("Off;On"));
    CCounter listener;
    wrapper.GetValueChangedEvent().AddListener(&listener);

    // 2 is above the range of the switch but converts to true like any value other than zero, and
    // reads back as 1, whose text is "On".
    wrapper.SetValue(2.0f);
    wrapper.SetValue(2.0f);
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ("On", TextOf(wrapper.GetInfo(), wrapper.GetValue()));

    // a change made on another thread is reported on that thread
    std::thread other([&owner] { owner.SetEnabled(false); });
    // Taken before the join, because a joined thread object no longer has an id.
    const std::thread::id otherId = other.get_id();
    // Joining also makes the listener's count and thread, written over there, valid to read here.
    other.join();
    EXPECT_EQ(2, listener.count);
    EXPECT_EQ(otherId, listener.thread);
    EXPECT_EQ(0.0f, wrapper.GetValue());
}

TEST(PropertyWrappersTest, AliveIsReadOnly)
{
    Core::CEnable owner(true);
    // Takes no setter, only the getter and the event: this wrapper follows the owner and cannot
    // write to it.
    CConstEnableCaptureValueWrapper wrapper(static_cast<Core::IConstEnable*>(&owner),
                                            &Core::IConstEnable::IsEnabled, &owner.GetEnableChangedEvent());
    wrapper.GetOwnInfo().Set(SwitchInfo("asleep;alive"));
    CCounter listener;
    wrapper.GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ("alive", TextOf(wrapper.GetInfo(), wrapper.GetValue()));
    owner.SetEnabled(false);
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(0.0f, wrapper.GetValue());
}

TEST(PropertyWrappersTest, CheckBoxOverAFlag)
{
    CBool owner(false);
    CBoolCaptureValueWrapper wrapper(&owner, &IConstBool::GetValue, &IBool::SetValue, nullptr, nullptr);
    CCounter listener;
    wrapper.GetValueChangedEvent().AddListener(&listener);
    // 0.5 must become true; converted through an integer it would be cut to 0 and leave the flag
    // off.
    wrapper.SetValue(0.5f);
    EXPECT_TRUE(owner.GetValue());
    wrapper.SetValue(0.5f);
    // Without an event source the second, unchanged write is reported too.
    EXPECT_EQ(2, listener.count);
    wrapper.SetValue(0.0f);
    EXPECT_FALSE(owner.GetValue());
}

TEST(PropertyWrappersTest, CountOfACollection)
{
    CCount owner;
    // the getter belongs to the virtual base IConstCount
    CCountCaptureValueWrapper writable(&owner, &Containers::IConstCount::GetCount,
                                       &Containers::ICount::SetCount, nullptr, nullptr, &owner.countChanged);
    // Both wrappers listen to the one event of the owner, so a write through the first also
    // reaches the listener of the second.
    CConstCountCaptureValueWrapper readOnly(&owner, &Containers::IConstCount::GetCount, &owner.countChanged);
    CCounter writableListener, readOnlyListener;
    writable.GetValueChangedEvent().AddListener(&writableListener);
    readOnly.GetValueChangedEvent().AddListener(&readOnlyListener);

    // Converted to int, 3.9 loses its fraction and the owner stores 3, which both wrappers then
    // read.
    writable.SetValue(3.9f);
    EXPECT_EQ(3, owner.count);
    EXPECT_EQ(3.0f, readOnly.GetValue());
    EXPECT_EQ(1, writableListener.count);
    EXPECT_EQ(1, readOnlyListener.count);
    // the same count again, and a count the collection refuses, stay silent
    writable.SetValue(3.0f);
    writable.SetValue(-2.0f);
    EXPECT_EQ(1, writableListener.count);
    EXPECT_EQ(3, owner.count);
}

TEST(PropertyWrappersTest, RefreshTimeWithoutSource)
{
    CRefreshTime owner;
    CRefreshTimeCaptureValueWrapper wrapper(&owner, &Core::IRefreshTime::GetRefreshTime,
                                            &Core::IRefreshTime::SetRefreshTime, nullptr, nullptr);
    CCounter listener;
    wrapper.GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ(50.0f, wrapper.GetValue());
    wrapper.SetValue(20.7f);
    // The fraction of 20.7 is cut off, not rounded to 21. The next write of 20 therefore changes
    // nothing in the owner, but is still counted as the second report.
    EXPECT_EQ(20, owner.period);
    wrapper.SetValue(20.0f);
    EXPECT_EQ(2, listener.count);
}
