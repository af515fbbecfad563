/*
 * Drives the boolean switches and integer periods of capture objects as float values through
 * capture value wrappers. Each test puts an object on a hand-moved timer, binds a wrapper to one
 * getter and setter pair, writes floats through the wrapper and reads the effect back from the
 * object itself. Notifications are checked as well, since their source depends on how the wrapper
 * was built: with an event of the object, or without one. The explicit instantiations ahead of the
 * tests make the compiler build wrapper members that no test calls.
 */
#include "Orvel/DataModel/Objects/RecordingPropertyWrappers.h"

#include "ManualTimer.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvel/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/PropertyWrappers.h"

#include <gtest/gtest.h>

#include <memory>

// Every member of every row compiles.
template class Orvel::DataModel::TConstCaptureValueWrapper<
    Orvel::DataModel::Objects::CCurveFromParamOverTime, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CCurveFromParamOverTime, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TConstCaptureValueWrapper<
    Orvel::DataModel::Objects::CCaptureSurfaceFromCurveOverTime, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CCaptureSurfaceFromCurveOverTime, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelTest::CManualTimer;

namespace
{

// The count is not reset anywhere, so the tests compare running totals since AddListener.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Owns the wrapper that CreateCaptureValueWrapper returns and deletes it through the interface
// type.
typedef std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> TWritable;

// The info must carry a converter, as it is used unchecked. The text comes back through the
// reference argument as an array owned by the caller, hence the copy and the delete[].
std::string TextOf(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result(text);
    delete[] text;
    return result;
}

} // namespace

TEST(RecordingPropertyWrappersTest, PausedOfACurveOverTime)
{
    CManualTimer timer;
    CCaptureParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    CCurveFromParamOverTimePausedCaptureValueWrapper paused(
        &curve, &CCurveFromParamOverTime::IsPaused, &CCurveFromParamOverTime::SetPaused, nullptr, nullptr);
    // A wrapper built by its constructor gets its range and texts here; the entries of the list
    // belong to the values 0 and 1 in that order.
    paused.GetOwnInfo().Set(CParamInfo(eParamSwitch, 0.0f, 1.0f, 0.0f, "paused", nullptr, nullptr,
                                       new CEnumToText("running;paused")));
    CCounter listener;
    paused.GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ(0.0f, paused.GetValue());
    EXPECT_EQ("running", TextOf(paused.GetInfo(), 0.0f));
    EXPECT_EQ("paused", TextOf(paused.GetInfo(), 1.0f));

    // Any value other than zero turns into true for the bool setter, so 0.5 pauses the curve and
    // reads back as 1, not as 0.5.
    paused.SetValue(0.5f);
    EXPECT_TRUE(curve.IsPaused());
    EXPECT_EQ(1.0f, paused.GetValue());
    timer.Advance(200);
    EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
    // no source: every write is reported, a change made elsewhere is not
    paused.SetValue(1.0f);
    // The writes of 0.5 and 1 both count, although the second one found the curve paused already.
    EXPECT_EQ(2, listener.count);
    curve.SetPaused(false);
    EXPECT_EQ(2, listener.count);
    // The getter is asked on each read, so the value is right even though no event announced the
    // change.
    EXPECT_EQ(0.0f, paused.GetValue());
}

TEST(RecordingPropertyWrappersTest, PausedOfASurfaceOverTime)
{
    CManualTimer timer;
    CCaptureCurve source;
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer, &timer);
    TWritable paused(CreateCaptureValueWrapper(&surface, CParamInfo(eParamSwitch, 0.0f, 1.0f),
                                               &CCaptureSurfaceFromCurveOverTime::IsPaused,
                                               &CCaptureSurfaceFromCurveOverTime::SetPaused));
    paused->SetValue(1.0f);
    EXPECT_TRUE(surface.IsPaused());
    paused->SetValue(0.0f);
    EXPECT_FALSE(surface.IsPaused());
    // The switch is back at 0 before any time passes, so recording goes on as if it had never been
    // paused.
    timer.Advance(100);
    EXPECT_EQ(1, surface.GetHistory().GetPointsCount());
}

TEST(RecordingPropertyWrappersTest, RefreshTimeOfTheTimeDrivenObjects)
{
    CManualTimer timer;
    CCaptureParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    CCaptureParamTimeLink link(&timer, &timer);
    CCaptureParamAnimation animator(&timer, &timer);
    // One wrapper type serves three unrelated classes because it binds to the interface they
    // share.
    Core::IRefreshTime* owners[] = {&curve, &link, &animator};
    for (Core::IRefreshTime* owner : owners)
    {
        CRefreshTimeCaptureValueWrapper wrapper(owner, &Core::IRefreshTime::GetRefreshTime,
                                                &Core::IRefreshTime::SetRefreshTime, nullptr, nullptr);
        // The conversion to int cuts off the fraction: 20.9 becomes 20 rather than 21, and the
        // wrapper then reads 20 as well.
        wrapper.SetValue(20.9f);
        EXPECT_EQ(20, owner->GetRefreshTime());
        EXPECT_EQ(20.0f, wrapper.GetValue());
    }
    // 10000 ms at 20 ms: 500, rounded up to 512
    EXPECT_EQ(512, curve.GetHistory().GetSlotsCount());
}

TEST(RecordingPropertyWrappersTest, EnabledOfAnAnimator)
{
    CManualTimer timer;
    CCaptureParamAnimation animator(&timer, &timer);
    // Passing the animator's own event makes notifications follow real changes of state instead of
    // writes.
    CEnableCaptureValueWrapper enabled(&animator, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled,
                                       nullptr, nullptr, &animator.GetEnableChangedEvent());
    CCounter listener;
    enabled.GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ(1.0f, enabled.GetValue());
    enabled.SetValue(0.0f);
    EXPECT_FALSE(animator.IsEnabled());
    enabled.SetValue(0.0f);
    // The second write of 0 changes nothing in the animator, so the total stays at 1.
    EXPECT_EQ(1, listener.count);
}
