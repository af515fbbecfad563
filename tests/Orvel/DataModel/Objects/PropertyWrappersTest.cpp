/*
 * Tests wrappers that present a property of another object, such as the maximum of a descriptor or
 * the value of a parameter, as a capture object of its own. A wrapper is given a pointer to its
 * owner, the member functions to read and write through, and the owner's events to pass on. Writes
 * go to the owner and come back as its events, so a change made directly on the owner is heard in
 * the same way. The owner must outlive the wrapper or the wrapper must be disconnected first.
 */
#include "Orvel/DataModel/Objects/PropertyWrappers.h"

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"

#include <gtest/gtest.h>

#include <memory>

// Every member of every row compiles.
template class Orvel::DataModel::TConstCaptureValueWrapper<
    const Orvel::DataModel::Objects::IConstParamInfo, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, float, Orvel::Core::CEventProvider>;
// Explicit instantiation is what makes this a check: ordinary use of a template compiles only the
// members that are called.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::IParamInfo, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, float, float, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CCaptureParam, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, float, float, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;

namespace
{

// Counts events and, if given an object to watch, notes whether that object was captured at the
// moment of the call. This shows the state listeners see during an event, not just after it.
class CCounter : public virtual Core::ICommand
{
public:
    explicit CCounter(const Core::IConstCapture* watched = nullptr) : watched(watched) {}
    void Execute() override
    {
        ++count;
        if (watched)
            seenCaptured = watched->IsCaptured();
    }
    // Not owned; null means that events are only counted.
    const Core::IConstCapture* watched;
    int count = 0;
    bool seenCaptured = false;
};

typedef std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> TWritable;

} // namespace

// All three wrappers listen to the one changed event of the descriptor, so a change through any of
// them is heard by the listeners of all three.
TEST(ObjectsPropertyWrappersTest, MinMaxAndDefaultShareTheDescriptorEvent)
{
    CParamInfo descriptor(eParamContinuous, 0.0f, 1.0f, 0.5f, "Gain");
    IParamInfo* owner = &descriptor;
    Core::IEventProvider* changed = &descriptor.GetInfoChangedEvent();
    // The two nulls are in the places where WrapParam passes the capture functions; here there are
    // none to forward.
    CParamInfoCaptureValueWrapper min(owner, &IConstParamInfo::GetMin, &IParamInfo::SetMin, nullptr, nullptr,
                                      changed);
    TWritable max(CreateCaptureValueWrapper(owner, CParamInfo(), &IConstParamInfo::GetMax,
                                            &IParamInfo::SetMax, nullptr, nullptr, changed));
    TWritable def(CreateCaptureValueWrapper(owner, CParamInfo(), &IConstParamInfo::GetDefault,
                                            &IParamInfo::SetDefault, nullptr, nullptr, changed));
    CCounter minListener, maxListener, defListener;
    min.GetValueChangedEvent().AddListener(&minListener);
    max->GetValueChangedEvent().AddListener(&maxListener);
    def->GetValueChangedEvent().AddListener(&defListener);

    max->SetValue(4.0f);
    EXPECT_EQ(4.0f, descriptor.GetMax());
    EXPECT_EQ(4.0f, max->GetValue());
    EXPECT_EQ(1, minListener.count);
    EXPECT_EQ(1, maxListener.count);
    EXPECT_EQ(1, defListener.count);

    // the current maximum again: nobody hears of it
    max->SetValue(4.0f);
    EXPECT_EQ(1, minListener.count);
    EXPECT_EQ(1, maxListener.count);
    EXPECT_EQ(1, defListener.count);

    // Two more changes, of the minimum and of the default, take the count from 1 to 3.
    min.SetValue(-1.0f);
    def->SetValue(2.0f);
    EXPECT_EQ(-1.0f, descriptor.GetMin());
    EXPECT_EQ(2.0f, descriptor.GetDefault());
    EXPECT_EQ(3, defListener.count);
}

// Without a setter the wrapper only reads; changes are made on the descriptor and arrive through
// its event.
TEST(ObjectsPropertyWrappersTest, ReadOnlyDescriptorRow)
{
    CParamInfo descriptor(eParamContinuous, -2.0f, 2.0f, 1.0f);
    const IConstParamInfo& owner = descriptor;
    std::unique_ptr<TIConstCaptureObjectWrapper<float, IConstParamInfo>> def(CreateConstCaptureValueWrapper(
        &owner, CParamInfo(), &IConstParamInfo::GetDefault, &owner.GetInfoChangedEvent()));
    CConstParamInfoCaptureValueWrapper min(&owner, &IConstParamInfo::GetMin, &owner.GetInfoChangedEvent());
    CCounter listener;
    def->GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ(1.0f, def->GetValue());
    EXPECT_EQ(-2.0f, min.GetValue());
    descriptor.SetDefault(0.5f);
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(0.5f, def->GetValue());
}

namespace
{

// A wrapper in front of a parameter, with the pane's descriptor.
TWritable WrapParam(CCaptureParam& param, const IConstParamInfo& info)
{
    // Writes and captures go through to the parameter, while info is what the wrapper shows as its
    // own descriptor. The caller must keep param alive for as long as the wrapper is connected.
    return TWritable(CreateCaptureValueWrapper(
        &param, info, &CCaptureParam::GetValue, &CCaptureParam::SetValue, &CCaptureParam::BeginCapture,
        &CCaptureParam::EndCapture, &param.GetSecondValueChangedEvent(), &param.GetCaptureBeginEvent(),
        &param.GetCaptureEndEvent()));
}

} // namespace

TEST(ObjectsPropertyWrappersTest, SecondParameterInFrontOfTheSameValue)
{
    CCaptureParam param;
    param.GetOwnInfo().SetMax(1.0f);
    TWritable wrapper = WrapParam(param, CParamInfo(eParamContinuous, 0.0f, 100.0f, 50.0f, "Pane"));
    EXPECT_STREQ("Pane", wrapper->GetInfo().GetName());

    // The counters watch the wrapper, so seenCaptured tells whether it already reports the capture
    // while its begin event is running.
    CCounter value(wrapper.get()), begin(wrapper.get()), end(wrapper.get());
    wrapper->GetValueChangedEvent().AddListener(&value);
    wrapper->GetCaptureBeginEvent().AddListener(&begin);
    wrapper->GetCaptureEndEvent().AddListener(&end);

    wrapper->BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(1, begin.count);
    EXPECT_TRUE(begin.seenCaptured);

    // the parameter keeps its own range
    wrapper->SetValue(3.0f);
    // 3 fits the wrapper's range of 0 to 100, but the parameter's maximum of 1 decides what is
    // stored, and the wrapper reads that back.
    EXPECT_EQ(1.0f, param.GetValue());
    EXPECT_EQ(1.0f, wrapper->GetValue());
    EXPECT_EQ(1, value.count);
    param.SetValue(0.25f);
    EXPECT_EQ(2, value.count);

    wrapper->EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(1, end.count);

    // a capture started on the parameter reaches the wrapper
    param.BeginCapture();
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(2, begin.count);
    param.EndCapture();
}

// Both orders of destruction are tried while a capture is open.
TEST(ObjectsPropertyWrappersTest, WrapperDestroyedBeforeAndAfterTheParameter)
{
    // wrapper first: the parameter's events reach nobody afterwards
    {
        CCaptureParam param;
        param.GetOwnInfo().SetMax(1.0f);
        TWritable wrapper = WrapParam(param, CParamInfo());
        wrapper->BeginCapture();
        wrapper.reset();
        param.SetValue(0.5f);
        param.EndCapture();
        param.BeginCapture();
    }
    // parameter first: the wrapper is disconnected before its owner goes away
    {
        auto param = std::make_unique<CCaptureParam>();
        TWritable wrapper = WrapParam(*param, CParamInfo(eParamContinuous, 0.0f, 1.0f, 0.75f));
        CCounter value;
        wrapper->GetValueChangedEvent().AddListener(&value);
        wrapper->BeginCapture();
        // Must come before the parameter is destroyed, as the wrapper has only a pointer to it.
        // From then on the wrapper is not captured and reads the default of its own descriptor,
        // 0.75.
        wrapper->Disconnect();
        param.reset();
        EXPECT_FALSE(wrapper->IsCaptured());
        EXPECT_EQ(0.75f, wrapper->GetValue());
        wrapper->SetValue(0.1f);
        // One event in total since the listener was added, over both Disconnect and the SetValue
        // that has no owner to write to.
        EXPECT_EQ(1, value.count);
        // Capture calls without an owner must do nothing rather than follow the old pointer.
        wrapper->BeginCapture();
        wrapper->EndCapture();
    }
}
