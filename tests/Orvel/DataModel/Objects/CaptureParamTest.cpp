#include "Orvel/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;

namespace
{

// Counts its runs and records the parameter's value and flag at that moment.
class CProbe : public virtual Core::ICommand
{
public:
    explicit CProbe(const CCaptureParam& param) : param(param) {}
    void Execute() override
    {
        ++count;
        seenValue = param.GetValue();
        seenCaptured = param.IsCaptured();
    }
    const CCaptureParam& param;
    int count = 0;
    float seenValue = -1.0f;
    bool seenCaptured = false;
};

} // namespace

TEST(CaptureParamTest, StartsEmpty)
{
    CCaptureParam param;
    EXPECT_EQ(0.0f, param.GetValue());
    EXPECT_FALSE(param.IsCaptured());
    const IConstParamInfo& info = param.GetInfo();
    EXPECT_EQ(eParamContinuous, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(0.0f, info.GetMax());
    EXPECT_EQ(0.0f, info.GetDefault());
    char* text = nullptr;
    info.GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ("1.00", text);
    delete[] text;
}

TEST(CaptureParamTest, SetValueClampsAndNotifiesBothEvents)
{
    CCaptureParam param;
    param.GetOwnInfo().SetMax(1.0f);
    CProbe first(param), second(param);
    param.GetValueChangedEvent().AddListener(&first);
    param.GetSecondValueChangedEvent().AddListener(&second);

    struct
    {
        float set;
        float stored;
        int notifications;
    } rows[] = {
        {2.0f, 1.0f, 1},  // clamped to the maximum
        {1.0f, 1.0f, 1},  // equal to the stored value: silent
        {2.0f, 1.0f, 2},  // 2 differs from the stored 1
        {-1.0f, 0.0f, 3}, // clamped to the minimum
        {0.5f, 0.5f, 4},
        {0.5f, 0.5f, 4},
        {std::numeric_limits<float>::quiet_NaN(), 0.5f, 4}, // NaN never counts as a change
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.set);
        param.SetValue(row.set);
        EXPECT_EQ(row.stored, param.GetValue());
        EXPECT_EQ(row.notifications, first.count);
        EXPECT_EQ(row.notifications, second.count);
        if (row.notifications > 0)
        {
            EXPECT_EQ(row.stored, first.seenValue);
        }
    }
}

TEST(CaptureParamTest, EmptyRangeKeepsZeroButStillNotifies)
{
    CCaptureParam param;
    CProbe probe(param);
    param.GetValueChangedEvent().AddListener(&probe);
    param.SetValue(3.0f);
    param.SetValue(-3.0f);
    EXPECT_EQ(0.0f, param.GetValue());
    EXPECT_EQ(2, probe.count);
    param.SetValue(0.0f);
    EXPECT_EQ(2, probe.count);
}

TEST(CaptureParamTest, CaptureProtocol)
{
    CCaptureParam param;
    CProbe begin(param), end(param);
    param.GetCaptureBeginEvent().AddListener(&begin);
    param.GetCaptureEndEvent().AddListener(&end);

    param.EndCapture();
    EXPECT_EQ(0, end.count);
    param.BeginCapture();
    param.BeginCapture();
    EXPECT_EQ(1, begin.count);
    EXPECT_TRUE(begin.seenCaptured);
    // values are accepted during a capture
    param.GetOwnInfo().SetMax(1.0f);
    param.SetValue(0.25f);
    EXPECT_EQ(0.25f, param.GetValue());
    param.EndCapture();
    param.EndCapture();
    EXPECT_EQ(1, end.count);
    EXPECT_FALSE(end.seenCaptured);
}

TEST(CaptureParamTest, NestedSetFromTheListenerIsNotReentered)
{
    CCaptureParam param;
    param.GetOwnInfo().SetMax(10.0f);
    struct CResetter : public virtual Core::ICommand
    {
        explicit CResetter(CCaptureParam& param) : param(param) {}
        void Execute() override
        {
            ++count;
            param.SetValue(param.GetValue() + 1.0f);
        }
        CCaptureParam& param;
        int count = 0;
    } resetter(param);
    param.GetValueChangedEvent().AddListener(&resetter);
    param.SetValue(1.0f);
    EXPECT_EQ(1, resetter.count);
    EXPECT_EQ(2.0f, param.GetValue());
}

TEST(CaptureParamTest, TwoParametersCapturingEachOtherBeginAndEndOnce)
{
    CCaptureParam a, b;
    Core::TCommand<CCaptureParam> aStartsB(&b, &CCaptureParam::BeginCapture);
    Core::TCommand<CCaptureParam> bStartsA(&a, &CCaptureParam::BeginCapture);
    Core::TCommand<CCaptureParam> aEndsB(&b, &CCaptureParam::EndCapture);
    Core::TCommand<CCaptureParam> bEndsA(&a, &CCaptureParam::EndCapture);
    CProbe aBegin(a), bBegin(b), aEnd(a), bEnd(b);
    a.GetCaptureBeginEvent().AddListener(&aStartsB);
    a.GetCaptureBeginEvent().AddListener(&aBegin);
    b.GetCaptureBeginEvent().AddListener(&bStartsA);
    b.GetCaptureBeginEvent().AddListener(&bBegin);
    a.GetCaptureEndEvent().AddListener(&aEndsB);
    a.GetCaptureEndEvent().AddListener(&aEnd);
    b.GetCaptureEndEvent().AddListener(&bEndsA);
    b.GetCaptureEndEvent().AddListener(&bEnd);

    b.BeginCapture();
    EXPECT_TRUE(a.IsCaptured());
    EXPECT_EQ(1, aBegin.count);
    EXPECT_EQ(1, bBegin.count);
    a.EndCapture();
    EXPECT_FALSE(b.IsCaptured());
    EXPECT_EQ(1, aEnd.count);
    EXPECT_EQ(1, bEnd.count);
}
