#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"

#include "Orvel/CoreUtilities/DestroyAdapter.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvel;
using namespace Orvel::DataModel;
using Objects::CParamInfo;
using Objects::IConstParamInfo;

namespace
{

enum class EMode : int
{
    eFirst = 0,
    eSecond = 1,
    eThird = 2
};

// A property reached through a virtual base of the owner.
class IConstLevel
{
public:
    virtual int GetLevel() const = 0;
    virtual ~IConstLevel() {}
};

// An owner with properties of every type, its own events and capture hooks.
class COwner : public virtual IConstLevel
{
public:
    bool IsOn() const { return on; }
    void SetOn(bool value) { on = value; }
    int GetNumber() const { return number; }
    void SetNumber(int value) { number = value; }
    EMode GetMode() const { return mode; }
    void SetMode(EMode value) { mode = value; }
    float GetGain() const { return gain; }
    // Reports only real changes, after storing.
    void SetGain(float value)
    {
        if (value == gain)
            return;
        gain = value;
        valueChanged.Notify();
    }
    int GetLevel() const override { return 7; }
    const char* GetText() const { return text; }

    void BeginHook()
    {
        ++beginHookCalls;
        if (reportCaptures)
            captureBegin.Notify();
    }
    void EndHook()
    {
        ++endHookCalls;
        if (reportCaptures)
            captureEnd.Notify();
    }

    bool on = false;
    int number = 0;
    EMode mode = EMode::eFirst;
    float gain = 0.0f;
    const char* text = "owner text";
    int beginHookCalls = 0;
    int endHookCalls = 0;
    bool reportCaptures = true;
    Core::CEventProvider valueChanged;
    Core::CEventProvider captureBegin;
    Core::CEventProvider captureEnd;
};

// Counts its runs and records the captured flag of the object it watches.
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
    const Core::IConstCapture* watched;
    int count = 0;
    bool seenCaptured = false;
};

CParamInfo MakeInfo(float defaultValue = 0.0f)
{
    return CParamInfo(Objects::eParamInteger, -10.0f, 10.0f, defaultValue, "Name", "Unit", "Description");
}

typedef TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, bool, bool> CBoolWrapper;
typedef TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, int, int> CIntWrapper;
typedef TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, EMode, int> CModeWrapper;
typedef TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, float, float> CGainWrapper;

std::unique_ptr<CGainWrapper> MakeGainWrapper(COwner& owner, bool withValueSource)
{
    return std::make_unique<CGainWrapper>(&owner, &COwner::GetGain, &COwner::SetGain, nullptr, nullptr,
                                          withValueSource ? &owner.valueChanged : nullptr);
}

} // namespace

TEST(CaptureValueWrapperTest, BoolPropertyReadsAsOneOrZeroAndWritesNonZeroAsTrue)
{
    COwner owner;
    CBoolWrapper wrapper(&owner, &COwner::IsOn, &COwner::SetOn, nullptr, nullptr);
    struct
    {
        float written;
        bool stored;
    } rows[] = {{0.4f, true},
                {0.0f, false},
                {1.0f, true},
                {-0.0f, false},
                {-3.0f, true},
                {1e-30f, true},
                {std::numeric_limits<float>::quiet_NaN(), true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.written);
        owner.on = !row.stored;
        wrapper.SetValue(row.written);
        EXPECT_EQ(row.stored, owner.on);
        EXPECT_EQ(row.stored ? 1.0f : 0.0f, wrapper.GetValue());
    }
}

TEST(CaptureValueWrapperTest, IntPropertyTruncatesTowardZeroAndSaturates)
{
    COwner owner;
    CIntWrapper wrapper(&owner, &COwner::GetNumber, &COwner::SetNumber, nullptr, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    struct
    {
        float written;
        int stored;
    } rows[] = {{2.9f, 2},
                {-0.5f, 0},
                {-2.9f, -2},
                {0.99f, 0},
                {1e10f, INT_MAX},
                {-1e10f, INT_MIN},
                {2147483648.0f, INT_MAX},
                {-2147483648.0f, INT_MIN},
                {2147483520.0f, 2147483520},
                {inf, INT_MAX},
                {-inf, INT_MIN},
                {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.written);
        owner.number = 12345;
        wrapper.SetValue(row.written);
        EXPECT_EQ(row.stored, owner.number);
        EXPECT_EQ(static_cast<float>(row.stored), wrapper.GetValue());
    }
}

TEST(CaptureValueWrapperTest, EnumerationPropertyIsWrittenAsAWholeNumberWithoutRangeCheck)
{
    COwner owner;
    CModeWrapper wrapper(&owner, &COwner::GetMode, &COwner::SetMode, nullptr, nullptr);
    wrapper.SetValue(1.7f);
    EXPECT_EQ(EMode::eSecond, owner.mode);
    EXPECT_EQ(1.0f, wrapper.GetValue());
    wrapper.SetValue(-0.5f);
    EXPECT_EQ(EMode::eFirst, owner.mode);
    wrapper.SetValue(5.2f);
    EXPECT_EQ(5, static_cast<int>(owner.mode));
    EXPECT_EQ(5.0f, wrapper.GetValue());
}

TEST(CaptureValueWrapperTest, FloatPropertyPassesOutOfRangeValuesUnchanged)
{
    COwner owner;
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> wrapper(CreateCaptureValueWrapper(
        &owner, MakeInfo(), &COwner::GetGain, &COwner::SetGain, nullptr, nullptr, &owner.valueChanged));
    wrapper->SetValue(123.25f);
    EXPECT_EQ(123.25f, owner.gain);
    EXPECT_EQ(123.25f, wrapper->GetValue());
}

TEST(CaptureValueWrapperTest, GetterOfAVirtualBaseAndCallablesAreAccepted)
{
    COwner owner;
    std::unique_ptr<TIConstCaptureObjectWrapper<float, IConstParamInfo>> level(
        CreateConstCaptureValueWrapper(&owner, MakeInfo(), &IConstLevel::GetLevel));
    EXPECT_EQ(7.0f, level->GetValue());

    std::unique_ptr<TIConstCaptureObjectWrapper<float, IConstParamInfo>> twice(
        CreateConstCaptureValueWrapper(&owner, MakeInfo(), [](COwner& o) { return o.number * 2; }));
    owner.number = 4;
    EXPECT_EQ(8.0f, twice->GetValue());
}

TEST(CaptureValueWrapperTest, WithoutValueSourceEveryWriteNotifies)
{
    COwner owner;
    auto wrapper = MakeGainWrapper(owner, false);
    CCounter listener;
    wrapper->GetValueChangedEvent().AddListener(&listener);

    wrapper->SetValue(0.5f);
    wrapper->SetValue(0.5f);
    EXPECT_EQ(2, listener.count);

    // a change made on the owner in another way is not reported
    owner.SetGain(0.75f);
    EXPECT_EQ(2, listener.count);
    EXPECT_EQ(0.75f, wrapper->GetValue());

    wrapper->Disconnect();
    wrapper->SetValue(0.1f);
    EXPECT_EQ(3, listener.count);
    EXPECT_EQ(0.75f, owner.gain);
}

TEST(CaptureValueWrapperTest, WithValueSourceTheOwnerReports)
{
    COwner owner;
    auto wrapper = MakeGainWrapper(owner, true);
    CCounter listener;
    wrapper->GetValueChangedEvent().AddListener(&listener);

    wrapper->SetValue(0.5f);
    EXPECT_EQ(1, listener.count);
    // the owner keeps its value and stays silent
    wrapper->SetValue(0.5f);
    EXPECT_EQ(1, listener.count);
    owner.SetGain(0.25f);
    EXPECT_EQ(2, listener.count);

    // once disconnected, the wrapper reports its own writes
    wrapper->Disconnect();
    owner.SetGain(0.3f);
    EXPECT_EQ(2, listener.count);
    wrapper->SetValue(0.4f);
    wrapper->SetValue(0.4f);
    EXPECT_EQ(4, listener.count);
    EXPECT_EQ(0.3f, owner.gain);
}

TEST(CaptureValueWrapperTest, DisconnectAnswersTheDefaultAndKeepsTheProviders)
{
    auto ownerObject = std::make_unique<COwner>();
    COwner& owner = *ownerObject;
    owner.on = true;
    auto* wrapper =
        new CBoolWrapper(&owner, &COwner::IsOn, &COwner::SetOn, &COwner::BeginHook, &COwner::EndHook,
                         &owner.valueChanged, &owner.captureBegin, &owner.captureEnd);
    wrapper->GetOwnInfo().Set(MakeInfo(3.0f));
    EXPECT_EQ(1.0f, wrapper->GetValue());

    Core::IEventProvider* valueEvent = &wrapper->GetValueChangedEvent();
    Core::IEventProvider* beginEvent = &wrapper->GetCaptureBeginEvent();
    Core::IEventProvider* endEvent = &wrapper->GetCaptureEndEvent();
    CCounter value, begin, end;
    valueEvent->AddListener(&value);
    beginEvent->AddListener(&begin);
    endEvent->AddListener(&end);

    wrapper->Disconnect();
    wrapper->Disconnect();
    EXPECT_EQ(3.0f, wrapper->GetValue());
    EXPECT_EQ(valueEvent, &wrapper->GetValueChangedEvent());
    EXPECT_EQ(beginEvent, &wrapper->GetCaptureBeginEvent());
    EXPECT_EQ(endEvent, &wrapper->GetCaptureEndEvent());

    // former sources reach nobody
    owner.valueChanged.Notify();
    owner.captureBegin.Notify();
    owner.captureEnd.Notify();
    EXPECT_EQ(0, value.count + begin.count + end.count);

    // the wrapper runs its own capture handling, without calling the hooks
    wrapper->BeginCapture();
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(1, begin.count);
    EXPECT_EQ(0, owner.beginHookCalls);
    wrapper->EndCapture();
    EXPECT_EQ(1, end.count);

    wrapper->SetValue(0.0f);
    EXPECT_TRUE(owner.on);
    EXPECT_EQ(1, value.count);

    // the owner dies first; the disconnected wrapper does not touch it
    ownerObject.reset();
    wrapper->SetValue(1.0f);
    wrapper->BeginCapture();
    wrapper->EndCapture();
    EXPECT_EQ(3.0f, wrapper->GetValue());
    delete wrapper;
}

TEST(CaptureValueWrapperTest, DestructionRemovesTheListenersFromTheSources)
{
    COwner owner;
    CCounter ownerListener;
    owner.valueChanged.AddListener(&ownerListener);
    {
        std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> wrapper(CreateCaptureValueWrapper(
            &owner, MakeInfo(), &COwner::IsOn, &COwner::SetOn, &COwner::BeginHook, &COwner::EndHook,
            &owner.valueChanged, &owner.captureBegin, &owner.captureEnd));
        wrapper->BeginCapture();
        ASSERT_TRUE(wrapper->IsCaptured());
    }
    // under ASan a forwarder left behind would be a use after free
    owner.valueChanged.Notify();
    owner.captureBegin.Notify();
    owner.captureEnd.Notify();
    EXPECT_EQ(1, ownerListener.count);
}

TEST(CaptureValueWrapperTest, DeletionThroughEveryFaceRunsTheWholeDestructor)
{
    COwner owner;
    CCounter ownerListener;
    owner.valueChanged.AddListener(&ownerListener);
    auto make = [&owner]
    {
        return CreateCaptureValueWrapper(&owner, MakeInfo(), &COwner::GetGain, &COwner::SetGain, nullptr,
                                         nullptr, &owner.valueChanged);
    };
    delete static_cast<Core::IDisconnect*>(make());
    delete static_cast<TIConstCaptureObjectWrapper<float, IConstParamInfo>*>(make());
    delete static_cast<TICaptureObject<float, IConstParamInfo>*>(make());
    delete static_cast<Core::IConstCapture*>(make());
    delete static_cast<Core::IValueChangedEventProvider*>(make());
    {
        CoreUtilities::TDestroyAdapter<TICaptureObjectWrapper<float, IConstParamInfo>> adapter(make());
    }
    {
        CoreUtilities::TDestroyAdapter<TICaptureObjectWrapper<float, IConstParamInfo>> empty(nullptr);
    }
    owner.valueChanged.Notify();
    EXPECT_EQ(1, ownerListener.count);
}

TEST(CaptureValueWrapperTest, HookWithSourceWaitsForTheOwner)
{
    COwner owner;
    owner.reportCaptures = false;
    CBoolWrapper wrapper(&owner, &COwner::IsOn, &COwner::SetOn, &COwner::BeginHook, &COwner::EndHook, nullptr,
                         &owner.captureBegin, &owner.captureEnd);
    CCounter begin(&wrapper), end(&wrapper);
    wrapper.GetCaptureBeginEvent().AddListener(&begin);
    wrapper.GetCaptureEndEvent().AddListener(&end);

    // an owner that never reports leaves the wrapper uncaptured
    wrapper.BeginCapture();
    EXPECT_EQ(1, owner.beginHookCalls);
    EXPECT_FALSE(wrapper.IsCaptured());
    EXPECT_EQ(0, begin.count);

    owner.reportCaptures = true;
    wrapper.BeginCapture();
    EXPECT_EQ(2, owner.beginHookCalls);
    EXPECT_TRUE(wrapper.IsCaptured());
    EXPECT_EQ(1, begin.count);
    EXPECT_TRUE(begin.seenCaptured);

    // a second begin calls the hook again; the owner reports again
    wrapper.BeginCapture();
    EXPECT_EQ(3, owner.beginHookCalls);
    EXPECT_EQ(2, begin.count);

    wrapper.EndCapture();
    EXPECT_EQ(1, owner.endHookCalls);
    EXPECT_FALSE(wrapper.IsCaptured());
    EXPECT_EQ(1, end.count);
    EXPECT_FALSE(end.seenCaptured);
}

TEST(CaptureValueWrapperTest, WithoutHookTheWrapperCapturesOnce)
{
    COwner owner;
    // a capture-begin source without hook: the wrapper handles the capture and
    // also follows the owner's reports
    CBoolWrapper wrapper(&owner, &COwner::IsOn, &COwner::SetOn, nullptr, nullptr, nullptr,
                         &owner.captureBegin, &owner.captureEnd);
    CCounter begin(&wrapper), end(&wrapper);
    wrapper.GetCaptureBeginEvent().AddListener(&begin);
    wrapper.GetCaptureEndEvent().AddListener(&end);

    wrapper.EndCapture();
    EXPECT_EQ(0, end.count);

    wrapper.BeginCapture();
    wrapper.BeginCapture();
    EXPECT_EQ(1, begin.count);
    EXPECT_TRUE(begin.seenCaptured);
    wrapper.EndCapture();
    wrapper.EndCapture();
    EXPECT_EQ(1, end.count);
    EXPECT_FALSE(wrapper.IsCaptured());

    // every report of the owner is passed on
    owner.captureBegin.Notify();
    owner.captureBegin.Notify();
    EXPECT_EQ(3, begin.count);
    EXPECT_TRUE(wrapper.IsCaptured());
    owner.captureEnd.Notify();
    EXPECT_EQ(2, end.count);
    EXPECT_FALSE(wrapper.IsCaptured());
}

TEST(CaptureValueWrapperTest, DisconnectAndDestructionOfACapturedWrapperNotifyNothing)
{
    COwner owner;
    auto wrapper = MakeGainWrapper(owner, false);
    CCounter end;
    wrapper->GetCaptureEndEvent().AddListener(&end);
    wrapper->BeginCapture();
    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(0, end.count);

    wrapper->BeginCapture();
    wrapper.reset();
    EXPECT_EQ(0, end.count);
}

TEST(CaptureValueWrapperTest, TwoWrappersCapturingEachOtherBeginAndEndOnce)
{
    COwner owner;
    auto a = MakeGainWrapper(owner, false);
    auto b = MakeGainWrapper(owner, false);
    CCounter aBegin, aEnd, bBegin, bEnd;
    Core::TCommand<CGainWrapper> aStartsB(b.get(), &CGainWrapper::BeginCapture);
    Core::TCommand<CGainWrapper> bStartsA(a.get(), &CGainWrapper::BeginCapture);
    Core::TCommand<CGainWrapper> aEndsB(b.get(), &CGainWrapper::EndCapture);
    Core::TCommand<CGainWrapper> bEndsA(a.get(), &CGainWrapper::EndCapture);
    a->GetCaptureBeginEvent().AddListener(&aStartsB);
    a->GetCaptureBeginEvent().AddListener(&aBegin);
    b->GetCaptureBeginEvent().AddListener(&bStartsA);
    b->GetCaptureBeginEvent().AddListener(&bBegin);
    a->GetCaptureEndEvent().AddListener(&aEndsB);
    a->GetCaptureEndEvent().AddListener(&aEnd);
    b->GetCaptureEndEvent().AddListener(&bEndsA);
    b->GetCaptureEndEvent().AddListener(&bEnd);

    a->BeginCapture();
    EXPECT_TRUE(a->IsCaptured());
    EXPECT_TRUE(b->IsCaptured());
    EXPECT_EQ(1, aBegin.count);
    EXPECT_EQ(1, bBegin.count);

    b->EndCapture();
    EXPECT_FALSE(a->IsCaptured());
    EXPECT_FALSE(b->IsCaptured());
    EXPECT_EQ(1, aEnd.count);
    EXPECT_EQ(1, bEnd.count);
}

TEST(CaptureValueWrapperTest, DescriptorIsAnOwnCopy)
{
    COwner owner;
    CParamInfo callers(Objects::eParamSwitch, 0.0f, 1.0f, 1.0f, "Switch", "u", "A switch",
                       new Objects::CEnumToText("Off;On"));
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> wrapper(
        CreateCaptureValueWrapper(&owner, callers, &COwner::IsOn, &COwner::SetOn));
    const IConstParamInfo& info = wrapper->GetInfo();
    EXPECT_NE(static_cast<const IConstParamInfo*>(&callers), &info);
    EXPECT_EQ(Objects::eParamSwitch, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_EQ(1.0f, info.GetDefault());
    EXPECT_STREQ("Switch", info.GetName());
    EXPECT_STREQ("u", info.GetUnit());
    EXPECT_STREQ("A switch", info.GetDescription());
    ASSERT_NE(nullptr, info.GetValueToText());
    EXPECT_NE(callers.GetValueToText(), info.GetValueToText());
    char* text = nullptr;
    info.GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ("On", text);
    delete[] text;

    callers.SetMax(5.0f);
    callers.SetName("Other");
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_STREQ("Switch", info.GetName());

    // both GetInfo slots give the same descriptor
    const TIConstCaptureObject<float, IConstParamInfo>& constFace = *wrapper;
    EXPECT_EQ(&constFace.GetInfo(), &info);
}

TEST(CaptureValueWrapperTest, BothFacesShowOneObject)
{
    COwner owner;
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> wrapper(
        CreateCaptureValueWrapper(&owner, MakeInfo(), &COwner::GetGain, &COwner::SetGain));
    TIConstCaptureObjectWrapper<float, IConstParamInfo>& constFace = *wrapper;
    TICaptureObject<float, IConstParamInfo>& writer = *wrapper;
    writer.SetValue(0.5f);
    EXPECT_EQ(0.5f, constFace.GetValue());
    EXPECT_EQ(&writer.GetValueChangedEvent(), &constFace.GetValueChangedEvent());
    EXPECT_EQ(&writer.GetCaptureBeginEvent(), &constFace.GetCaptureBeginEvent());
    writer.BeginCapture();
    EXPECT_TRUE(constFace.IsCaptured());
}

TEST(CaptureValueWrapperTest, NullOwnerIsANormalConfiguration)
{
    CGainWrapper wrapper(nullptr, &COwner::GetGain, &COwner::SetGain, &COwner::BeginHook, &COwner::EndHook);
    wrapper.GetOwnInfo().SetDefault(0.125f);
    CCounter listener;
    wrapper.GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ(0.125f, wrapper.GetValue());
    wrapper.SetValue(3.0f);
    EXPECT_EQ(1, listener.count);
    wrapper.BeginCapture();
    EXPECT_TRUE(wrapper.IsCaptured());
}

TEST(CaptureValueWrapperTest, TextPropertyGivesAReadOnlyStringObject)
{
    COwner owner;
    Objects::CStringInfo callers;
    callers.SetName("vendor");
    callers.SetDefaultValue("unknown");
    std::unique_ptr<TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>> wrapper(
        CreateConstCaptureValueWrapper(&owner, callers, &COwner::GetText));
    CCounter listener;
    wrapper->GetValueChangedEvent().AddListener(&listener);

    EXPECT_STREQ("owner text", wrapper->GetValue());
    EXPECT_STREQ("vendor", wrapper->GetInfo().GetName());
    EXPECT_STREQ("unknown", wrapper->GetInfo().GetDefaultValue());
    owner.text = nullptr;
    ASSERT_NE(nullptr, wrapper->GetValue());
    EXPECT_STREQ("", wrapper->GetValue());

    wrapper->Disconnect();
    EXPECT_STREQ("unknown", wrapper->GetValue());
    EXPECT_EQ(0, listener.count);
}

namespace
{

// A model that owns destroyable objects and destroys them in hand-over order.
class CFakeModel
{
public:
    ~CFakeModel()
    {
        for (Core::IDestroy* object : owned)
            delete object;
    }
    void AddOwnedObject(Core::IDestroy* object) { owned.push_back(object); }
    std::vector<Core::IDestroy*> owned;
};

// A wrapper that writes its name into a log when it is destroyed.
class CLoggedWrapper : public CGainWrapper
{
public:
    CLoggedWrapper(COwner& owner, std::string& log, char name)
        : CGainWrapper(&owner, &COwner::GetGain, &COwner::SetGain, nullptr, nullptr, &owner.valueChanged),
          log(log), name(name)
    {
    }
    ~CLoggedWrapper() override { log += name; }
    std::string& log;
    char name;
};

} // namespace

TEST(CaptureValueWrapperTest, HandedOverWrappersAreDestroyedOnceInHandOverOrder)
{
    COwner owner;
    std::string log;
    {
        CFakeModel model;
        TICaptureObjectWrapper<float, IConstParamInfo>* a = new CLoggedWrapper(owner, log, 'a');
        TIConstCaptureObjectWrapper<float, IConstParamInfo>* b = new CLoggedWrapper(owner, log, 'b');
        CoreUtilities::AddOwnedObject(model, a);
        CoreUtilities::AddOwnedObject(model, b);
        // a registration that failed: the creator deletes the object at once
        TICaptureObjectWrapper<float, IConstParamInfo>* refused = new CLoggedWrapper(owner, log, 'x');
        delete static_cast<Core::IDisconnect*>(refused);
        EXPECT_EQ("x", log);
    }
    EXPECT_EQ("xab", log);
    owner.valueChanged.Notify();
}
