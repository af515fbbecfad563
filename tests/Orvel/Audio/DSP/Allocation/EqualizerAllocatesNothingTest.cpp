// The equalizer allocates nothing on its processing path: the mid/side block
// with every stage on processes with and without ramps, switches every stage,
// the limiter and the oversampling (through their whole fades), rings out,
// skips samples and updates its outputs and curves under the counting
// allocator, at block sizes 1, 64 and 4096, once its buffers have reached the
// block size.

#include "PluginsFilters/StereoTonvar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Testing::CThreadAllocationsCount;
using PluginsFilters::CWideningTonvar;

volatile float g_sink = 0.0f;

class EqualizerAllocationTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        n = GetParam();
        in.resize(size_t(2 * n));
        out.assign(size_t(2 * n), 0.0f);
        for (int i = 0; i < 2 * n; ++i)
            in[size_t(i)] = 0.5f * std::sin(0.013f * float(i));
        eq.Initialize(44100.0, nullptr, true);
        const IConstParamsInfo& info = eq.GetInputParamsInfo();
        count = info.GetCount();
        on.GetEntry(0).SetSize(count, false);
        ramps.SetParamCount(count);
        for (int i = 0; i < count; ++i)
        {
            const std::string name = info.GetAt(i)->GetName();
            float v = info.GetAt(i)->GetDefault();
            if (name.find("Active") != std::string::npos || name == "Limiter")
                v = 1.0f;
            if (name.find("Gain") != std::string::npos)
                v = 6.0f;
            if (name == "Non Linear")
                v = 50.0f;
            on.GetEntry(0).SetValue(i, v);
            ramps.GetEntry(0).SetValue(i, v);
            ramps.GetEntry(1).SetValue(i, 0.0f);
            ramps.GetEntry(2).SetValue(i, 0.0f);
            if (info.GetAt(i)->GetType() == 2)
            {
                ramps.GetEntry(1).SetValue(i, 1e-4f);
                ramps.GetEntry(2).SetValue(i, -1e-9f);
            }
            if (name == "Oversample")
                oversample = i;
        }
    }

    void Process(const IParamsVariations* variations)
    {
        CAudioStream is[2] = {CAudioStream(in.data(), 0, 2 * n, 2), CAudioStream(in.data(), 1, 2 * n, 2)};
        CAudioStream os[2] = {CAudioStream(out.data(), 0, 2 * n, 2), CAudioStream(out.data(), 1, 2 * n, 2)};
        CAudioStreams inputs(2, is), outputs(2, os);
        eq.Process(inputs, outputs, n, variations);
    }

    void SetOversampling(bool value)
    {
        on.GetEntry(0).SetValue(oversample, value ? 1.0f : 0.0f);
        ramps.GetEntry(0).SetValue(oversample, value ? 1.0f : 0.0f);
    }

    // Runs blocks until the oversampling switch of both equalizers is over.
    void SwitchOversampling(bool value)
    {
        SetOversampling(value);
        Process(&on);
        int guard = 0;
        while ((eq.GetMid().GetSwitchStep() != 0.0f || eq.GetMid().IsOversampling() != value) &&
               guard++ < 100000)
            Process(nullptr);
    }

    void Script()
    {
        for (int k = 0; k < 4; ++k)
            Process(&ramps);
        Process(&on);
        Process(nullptr);
        eq.UpdateOutputs();
        // Every stage and the limiter off, then on again, through their fades.
        for (int i = 1; i < count; ++i)
            if (i != oversample && eq.GetInputParamsInfo().GetAt(i)->GetType() == 0)
                off.GetEntry(0).SetValue(i, 0.0f);
        Process(&off);
        for (int k = 0; k < 3000 / n + 1; ++k)
            Process(nullptr);
        Process(&on);
        eq.UpdateOutputs();
        SwitchOversampling(true);
        switchedOn = eq.GetMid().IsOversampling() && eq.GetSide().IsOversampling();
        for (int k = 0; k < 4; ++k)
            Process(&ramps);
        eq.UpdateOutputs();
        SwitchOversampling(false);
        CAudioStream os[2] = {CAudioStream(out.data(), 0, 2 * n, 2), CAudioStream(out.data(), 1, 2 * n, 2)};
        CAudioStreams outputs(2, os);
        for (int k = 0; k < 4; ++k)
            eq.ProcessTail(outputs, n, &ramps);
        eq.ResetTailPosition();
        eq.SkipSamples(n);
        eq.UpdateOutputs();
        g_sink = out[0];
    }

    int n = 0;
    int count = 0;
    int oversample = 0;
    bool switchedOn = false;
    std::vector<float> in, out;
    CWideningTonvar eq;
    CDynamicParamsVariations on{1, 66};
    CDynamicParamsVariations off{1, 66};
    CDynamicParamsVariations ramps{3, 66};
};

TEST_P(EqualizerAllocationTest, ProcessingAllocatesNothing)
{
    for (int i = 0; i < count; ++i)
        off.GetEntry(0).SetValue(i, on.GetEntry(0).GetValue(i));
    Script();
    for (int i = 0; i < count; ++i)
        off.GetEntry(0).SetValue(i, on.GetEntry(0).GetValue(i));
    CThreadAllocationsCount counter;
    Script();
    const uint64_t allocations = counter.Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(std::isfinite(out[0]));
    EXPECT_TRUE(switchedOn);
    EXPECT_FALSE(eq.GetMid().IsOversampling());
}

// The fused path (sections of mid and side, no limiter, no non-linear stage),
// once the limiter's tail has run out: blocks and parameter changes that
// rebuild its plan allocate nothing either.
TEST_P(EqualizerAllocationTest, FusedPathAllocatesNothing)
{
    CDynamicParamsVariations& values = off;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = eq.GetInputParamsInfo().GetAt(i)->GetName();
        float v = on.GetEntry(0).GetValue(i);
        if (name == "Limiter" || name == "Non Linear")
            v = 0.0f;
        values.GetEntry(0).SetValue(i, v);
    }
    eq.SetInputParams(values.GetEntry(0));
    for (int k = 0; k < 3 * 44100 / n + 1; ++k)
        Process(nullptr);
    ASSERT_TRUE(eq.GetFusedPath().HasPlan());
    CThreadAllocationsCount counter;
    for (int k = 0; k < 4; ++k)
        Process(nullptr);
    eq.SetInputParams(values.GetEntry(0));
    for (int k = 0; k < 4; ++k)
        Process(nullptr);
    eq.UpdateOutputs();
    const uint64_t allocations = counter.Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(eq.GetFusedPath().HasPlan());
    EXPECT_TRUE(std::isfinite(out[0]));
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, EqualizerAllocationTest, testing::Values(1, 64, 4096));

} // namespace
