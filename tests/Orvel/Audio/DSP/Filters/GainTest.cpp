// The gain stage: conversion, ramps in dB, curves, tables and the block
// that has no sample rate yet.

#include "Orvel/Audio/DSP/Filters/Gain.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/IParamValueToText.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include "FilterTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using namespace Orvel::Audio::DSP::Testing;

// A value in dB becomes the factor 10^(dB/20), so 6 dB gives 10^0.3, about 1.995, and an
// initialized block with no vector set keeps the factor 1.
TEST(Gain, MultipliesByTheLinearGain)
{
    CGain gain;
    gain.Initialize(44100.0, nullptr, true);
    EXPECT_EQ(gain.GetFactor(0), 1.0f);
    gain.SetInputParams(Values({6.0f}));
    EXPECT_FLOAT_EQ(gain.GetFactor(0), static_cast<float>(std::pow(10.0, 0.3)));
    const std::vector<float> x = {1.0f, -0.5f, 0.25f};
    const std::vector<float> y = RunBlock(gain, x);
    // Exact equality holds because the expected value is the same single float product that the
    // block should form per sample.
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(y[i], x[i] * gain.GetFactor(0));
    // Vectors of any other length are ignored.
    gain.SetInputParams(Values({-6.0f, 3.0f}));
    EXPECT_FLOAT_EQ(gain.GetFactor(0), static_cast<float>(std::pow(10.0, 0.3)));
    gain.SetInputParams(Values({}));
    EXPECT_FLOAT_EQ(gain.GetFactor(0), static_cast<float>(std::pow(10.0, 0.3)));
}

// Entry 0 is the start value in dB and entry 1 the step per sample. With an input of ones the
// output is the factor itself, so sample 60 must read 0 + 60 * 0.1 = 6 dB.
TEST(Gain, RampsMoveLinearlyInDecibels)
{
    CGain gain;
    gain.Initialize(44100.0, nullptr, true);
    const CVariations ramp({{0.0f}, {0.1f}});
    const std::vector<float> y = RunBlock(gain, std::vector<float>(61, 1.0f), &ramp);
    for (int m = 0; m <= 60; ++m)
        EXPECT_NEAR(20.0 * std::log10(y[size_t(m)]), 0.1 * m, 1e-4) << m;
    EXPECT_NEAR(20.0 * std::log10(y[60]), 6.0, 1e-4);

    // A quadratic ramp: the ratio itself grows by a factor per sample.
    CGain quadratic;
    quadratic.Initialize(44100.0, nullptr, true);
    // Entry 2 raises the step before the step is used, which gives the m * (m + 1) / 2 term.
    // Sample 0 is at -12 dB, sample 1 at -12 + 0.06 = -11.94 dB, sample 2 at -11.94 + 0.07 =
    // -11.87 dB.
    const CVariations curve({{-12.0f}, {0.05f}, {0.01f}});
    const std::vector<float> z = RunBlock(quadratic, std::vector<float>(40, 1.0f), &curve);
    for (int m = 0; m < 40; ++m)
        EXPECT_NEAR(20.0 * std::log10(z[size_t(m)]), -12.0 + 0.05 * m + 0.01 * m * (m + 1) / 2.0, 1e-3) << m;
}

// The variations alone set the gain here: entry 0 of -20 dB must act from the first sample on,
// with the factor 10^-1 = 0.1.
TEST(Gain, EntriesApplyWithoutSetInputParams)
{
    CGain gain;
    gain.Initialize(48000.0, nullptr, true);
    const CVariations one({{-20.0f}});
    const std::vector<float> y = RunBlock(gain, std::vector<float>(4, 1.0f), &one);
    for (float v : y)
        EXPECT_FLOAT_EQ(v, 0.1f);
    // Nothing without a stream.
    CAudioStreams none(0, nullptr);
    // The lists hold no stream while the count is still 4, so the block must not reach for a first
    // stream. The check is that the call returns.
    gain.Process(none, none, 4, &one);
}

TEST(Gain, CurvesShowTheGainAsAFlatLine)
{
    CGain gain;
    // The reference is kept for the whole test, so later reads through it show the state after
    // each Initialize or UpdateOutputs.
    const IConstCurves& curves = gain.GetOutputCurves();
    ASSERT_EQ(curves.GetCount(), 2);
    EXPECT_EQ(curves.GetValue(0).Evaluate(1000.0f), 0.0f);
    EXPECT_FALSE(gain.GetOutputCurvesDirty().GetAt(0)->IsDirty());
    gain.Initialize(44100.0, nullptr, true);
    EXPECT_TRUE(gain.GetOutputCurvesDirty().GetAt(0)->IsDirty());
    EXPECT_FALSE(gain.GetOutputCurvesDirty().GetAt(1)->IsDirty());
    EXPECT_EQ(curves.GetValue(0).Evaluate(1000.0f), 1.0f);
    // The flag stays set until it is cleared by hand. Without this the next check could not tell
    // an old mark from a new one made by UpdateOutputs, which must leave an unchanged gain
    // unmarked.
    gain.GetOutputCurvesDirty().GetAt(0)->ClearDirty();
    gain.UpdateOutputs();
    EXPECT_FALSE(gain.GetOutputCurvesDirty().GetAt(0)->IsDirty());
    gain.SetInputParams(Values({20.0f}));
    gain.UpdateOutputs();
    EXPECT_TRUE(gain.GetOutputCurvesDirty().GetAt(0)->IsDirty());
    // The curve holds the linear factor, not dB: 20 dB reads 10 at both ends of the band, while
    // the second curve stays at 0.
    EXPECT_FLOAT_EQ(curves.GetValue(0).Evaluate(50.0f), 10.0f);
    EXPECT_FLOAT_EQ(curves.GetValue(0).Evaluate(20000.0f), 10.0f);
    EXPECT_EQ(curves.GetValue(1).Evaluate(500.0f), 0.0f);

    // The source is still marked dirty at this point. A copy takes over the factor and the curve
    // values but starts with a clear flag.
    const CGain copy(gain);
    EXPECT_FALSE(const_cast<CGain&>(copy).GetOutputCurvesDirty().GetAt(0)->IsDirty());
    EXPECT_FLOAT_EQ(copy.GetOutputCurves().GetValue(0).Evaluate(50.0f), 10.0f);
    EXPECT_EQ(copy.GetFactor(0), gain.GetFactor(0));
    // Clone hands over ownership, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<IFilter> clone(gain.Clone());
    EXPECT_EQ(RunBlock(*clone, std::vector<float>{0.5f}), RunBlock(gain, std::vector<float>{0.5f}));
}

// Without a sample rate SetInputParams changes nothing, but the entries of
// Process are converted directly: a never-initialized block given +6 dB
// multiplies by 10^(6/20), and with no entry it passes its gain of 1.
TEST(Gain, WithoutASampleRateProcessEntriesStillApply)
{
    CGain gain;
    // The 12 dB would be a factor of about 3.98. It is dropped rather than kept for later, so the
    // block passes its input unchanged.
    gain.SetInputParams(Values({12.0f}));
    EXPECT_EQ(gain.GetFactor(0), 1.0f);
    const std::vector<float> x = {1.0f, -0.5f, 0.25f, 0.125f};
    EXPECT_EQ(RunBlock(gain, x), x);
    const CVariations one({{6.0f}});
    const std::vector<float> y = RunBlock(gain, x, &one);
    const float expected = static_cast<float>(std::pow(10.0, 6.0 / 20.0));
    ASSERT_EQ(y.size(), x.size());
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_FLOAT_EQ(y[i], x[i] * expected) << i;
    // The gain from the entry remains the block's own gain after Process returns.
    EXPECT_FLOAT_EQ(gain.GetFactor(0), expected);
}

TEST(Gain, Tables)
{
    CGain gain;
    EXPECT_STREQ(gain.GetProductInfo().GetName(), "Gain");
    EXPECT_STREQ(gain.GetProductInfo().GetVersion(), "1");
    ASSERT_EQ(gain.GetInputParamsInfo().GetCount(), 1);
    const auto* info = gain.GetInputParamsInfo().GetAt(0);
    EXPECT_STREQ(info->GetName(), "Gain");
    EXPECT_STREQ(info->GetUnit(), "dB");
    EXPECT_EQ(info->GetType(), 2);
    EXPECT_EQ(info->GetMin(), -60.0f);
    EXPECT_EQ(info->GetMax(), 60.0f);
    EXPECT_EQ(info->GetDefault(), 0.0f);
    // ValueToText allocates the string and stores it in this pointer; the caller releases it with
    // delete[].
    char* text = nullptr;
    info->GetValueToText()->ValueToText(3.0f, text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "+3.0");
    delete[] text;
    EXPECT_EQ(gain.GetProcessInfo().GetInputsInfo().GetCount(), 1);
    EXPECT_EQ(gain.GetProcessInfo().GetOutputsInfo().GetCount(), 1);
    EXPECT_EQ(gain.GetTailSize(), 0);
    ASSERT_EQ(gain.GetOutputCurvesInfo().GetCount(), 2);
    EXPECT_STREQ(gain.GetOutputCurvesInfo().GetAt(0)->GetName(), "Frequency Response (Gain)");
    EXPECT_STREQ(gain.GetOutputCurvesInfo().GetAt(1)->GetName(), "Frequency Response (Phase)");
    EXPECT_STREQ(gain.GetOutputCurvesInfo().GetAt(1)->GetYInfo().GetName(), "Phase");
    // The axis is linear like the curve, so its upper end of 100 corresponds to +40 dB.
    EXPECT_EQ(gain.GetOutputCurvesInfo().GetAt(0)->GetYInfo().GetMax(), 100.0f);
}

} // namespace
