// The stereo and mid/side equalizers: their 65 and 66 parameters, outputs and
// curves, product descriptors and "Flat" presets, how the host's values reach
// the two mono equalizers, and the properties users rely on: "Flat" passes
// audio unchanged at every center, silence gives silence after the tail, and
// every switch of both equalizers is free of clicks.

#include "PluginsFilters/StereoTonvar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "TonvarTestSupport.h"

namespace
{

using namespace Orvel::Audio::DSP;
using PluginsFilters::CStereoTonvar;
using PluginsFilters::CTonvar;
using PluginsFilters::CWideningTonvar;
using PluginsFilters::Testing::COneEntry;
using PluginsFilters::Testing::Defaults;
using PluginsFilters::Testing::IndexOf;
using PluginsFilters::Testing::Text;

// Two groups of tests work here: some read only the descriptors and presets of freshly built
// equalizers, others push samples through Process. The mid/side processing tests share a fixture
// that initializes one equalizer, holds a vector of parameter values and splits interleaved stereo
// into blocks. A test changes values by index or name, hands them over with SetInputParams or as a
// variations entry, runs audio and then looks at samples, meters or the two inner equalizers. The
// last test builds its own stereo and mono equalizers and feeds them the same noise in lockstep.
// This rate is used by the fixture and to turn a frequency into radians per sample.
constexpr double kRate = 44100.0;

// The mono names in index order.
std::vector<std::string> MonoNames()
{
    // A default-built equalizer is enough here, because names come from the parameter descriptors
    // and need no Initialize.
    const CTonvar mono;
    std::vector<std::string> names;
    for (int i = 0; i < mono.GetInputParamsInfo().GetCount(); ++i)
        names.push_back(Text(mono.GetInputParamsInfo().GetAt(i)->GetName()));
    return names;
}

TEST(WideningTonvarTest, InputParametersRowByRow)
{
    const CWideningTonvar eq;
    const CTonvar mono;
    const IConstParamsInfo& info = eq.GetInputParamsInfo();
    const std::vector<std::string> mono35 = MonoNames();
    // The count is asserted rather than expected, since the loop below indexes all 66 rows.
    ASSERT_EQ(info.GetCount(), 66);
    for (int index = 0; index < 66; ++index)
    {
        SCOPED_TRACE(index);
        // The layout is 1 + 5 + 30 + 30: the center, the five shared mono parameters, then mono
        // parameters 5 to 34 once for mid and once for side. Index 6 maps to source 5, "Pre (M)",
        // and index 36 maps to 36 - 31 = 5, "Pre (S)". A parameter added to the mono equalizer
        // shifts these bounds and the literal indices in the other tests.
        std::string expected;
        int source = -1;
        if (index == 0)
            expected = "Center";
        else if (index <= 5)
            source = index - 1, expected = mono35[size_t(source)];
        else if (index <= 35)
            source = index - 1, expected = mono35[size_t(source)] + " (M)";
        else
            source = index - 31, expected = mono35[size_t(source)] + " (S)";
        const auto* p = info.GetAt(index);
        EXPECT_EQ(Text(p->GetName()), expected);
        // "Center" belongs to the mid/side form alone, so it has no mono row to compare with.
        if (source < 0)
            continue;
        const auto* m = mono.GetInputParamsInfo().GetAt(source);
        EXPECT_EQ(p->GetType(), m->GetType());
        EXPECT_EQ(p->GetMin(), m->GetMin());
        EXPECT_EQ(p->GetMax(), m->GetMax());
        EXPECT_EQ(p->GetDefault(), m->GetDefault());
        EXPECT_EQ(Text(p->GetUnit()), Text(m->GetUnit()));
        EXPECT_EQ(Text(p->GetDescription()), "");
        // Comparing the formatted text of one value shows that the value-to-text conversion gives
        // the mono result too, which the range and unit checks can't show.
        EXPECT_EQ(PluginsFilters::Testing::ValueText(*p, 1.0f), PluginsFilters::Testing::ValueText(*m, 1.0f));
    }
    // The expected names above are derived from the mono equalizer and would follow a rename
    // there. These literals pin the text and position themselves, at both ends of the shared, mid
    // and side ranges and at some points inside.
    struct
    {
        int index;
        const char* name;
    } named[] = {{0, "Center"},
                 {1, "Limiter"},
                 {5, "Clip Reset"},
                 {6, "Pre (M)"},
                 {15, "Band 1 Active (M)"},
                 {18, "Gain 1 (M)"},
                 {31, "Band 5 Active (M)"},
                 {35, "Post (M)"},
                 {36, "Pre (S)"},
                 {40, "Low Cut (S)"},
                 {65, "Post (S)"}};
    for (const auto& row : named)
        EXPECT_EQ(Text(info.GetAt(row.index)->GetName()), row.name) << row.index;
}

TEST(WideningTonvarTest, StereoFormTagsLeftAndRight)
{
    const CStereoTonvar eq;
    const IConstParamsInfo& info = eq.GetInputParamsInfo();
    // With no center parameter the layout is 5 + 30 + 30, so each index is one lower than in the
    // mid/side form: "Pre" of the first channel is at 5 instead of 6, and that of the second at 35
    // instead of 36.
    ASSERT_EQ(info.GetCount(), 65);
    EXPECT_EQ(Text(info.GetAt(4)->GetName()), "Clip Reset");
    EXPECT_EQ(Text(info.GetAt(5)->GetName()), "Pre (L)");
    EXPECT_EQ(Text(info.GetAt(34)->GetName()), "Post (L)");
    EXPECT_EQ(Text(info.GetAt(35)->GetName()), "Pre (R)");
    EXPECT_EQ(Text(info.GetAt(64)->GetName()), "Post (R)");
    EXPECT_EQ(Text(eq.GetProductInfo().GetName()), "Stereo Tonvar");
    EXPECT_EQ(Text(eq.GetProductInfo().GetVersion()), "3.0");
    EXPECT_EQ(Text(eq.GetProductInfo().GetDescription()), "Stereo Parametric Equalizer");
    ASSERT_EQ(eq.GetLegacyPresets().GetCount(), 1);
    EXPECT_EQ(eq.GetLegacyPresets().GetAt(0).GetValues().GetCount(), 65);
    EXPECT_EQ(eq.GetProcessInfo().GetInputsInfo().GetCount(), 2);
}

TEST(WideningTonvarTest, OutputsCurvesProductAndPreset)
{
    CWideningTonvar eq;
    // Three outputs per mono equalizer, mid first, so output k of the side equalizer is at 3 + k.
    // Index 4 below is therefore the side "Peak", whose default is -60.
    const char* outputs[] = {"Compression (M)", "Peak (M)", "Clip (M)",
                             "Compression (S)", "Peak (S)", "Clip (S)"};
    ASSERT_EQ(eq.GetOutputParamsInfo().GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Text(eq.GetOutputParamsInfo().GetAt(i)->GetName()), outputs[i]) << i;
    EXPECT_FLOAT_EQ(eq.GetOutputParamsInfo().GetAt(4)->GetDefault(), -60.0f);

    const char* curves[] = {
        "Frequency Response (Gain)", "Frequency Response (Gain dB)", "Low Frequency Response",
        "High Frequency Response",   "Mid 1 Frequency Response",     "Mid 2 Frequency Response",
        "Mid 3 Frequency Response",  "Mid 4 Frequency Response",     "Mid 5 Frequency Response"};
    ASSERT_EQ(eq.GetOutputCurvesInfo().GetCount(), 18);
    ASSERT_EQ(eq.GetOutputCurves().GetCount(), 18);
    ASSERT_EQ(eq.GetOutputCurvesDirty().GetCount(), 18);
    // Nine curves for mid are followed by the same nine for side. Curve 10, for example, takes
    // curves[10 % 9], which is curves[1], and the suffix " (S)".
    for (int i = 0; i < 18; ++i)
    {
        const std::string expected = std::string(curves[i % 9]) + (i < 9 ? " (M)" : " (S)");
        EXPECT_EQ(Text(eq.GetOutputCurvesInfo().GetAt(i)->GetName()), expected) << i;
        EXPECT_FLOAT_EQ(eq.GetOutputCurvesInfo().GetAt(i)->GetXInfo().GetMax(), 22000.0f);
    }

    EXPECT_EQ(Text(eq.GetProductInfo().GetName()), "Widening Tonvar");
    EXPECT_EQ(Text(eq.GetProductInfo().GetVersion()), "1");
    EXPECT_EQ(Text(eq.GetProductInfo().GetDescription()), "Mid/Side Parametric Equalizer");

    ASSERT_EQ(eq.GetLegacyPresets().GetCount(), 1);
    const ILegacyPreset& flat = eq.GetLegacyPresets().GetAt(0);
    EXPECT_EQ(Text(flat.GetName()), "Flat");
    EXPECT_EQ(Text(flat.GetComment()), "");
    ASSERT_EQ(flat.GetValues().GetCount(), 66);
    // Spot checks with literal numbers, which still fail if the preset and the defaults change
    // together. Indices 8 and 38, like 12 and 42, are 30 apart and so hold the same mono parameter
    // for mid and side; index 4 is one of the shared parameters.
    EXPECT_EQ(flat.GetValues().GetValue(0), 0.0f);
    EXPECT_EQ(flat.GetValues().GetValue(4), 30.0f);
    EXPECT_EQ(flat.GetValues().GetValue(8), 100.0f);
    EXPECT_EQ(flat.GetValues().GetValue(38), 100.0f);
    EXPECT_EQ(flat.GetValues().GetValue(12), 7000.0f);
    EXPECT_EQ(flat.GetValues().GetValue(42), 7000.0f);
    // "Flat" must equal the defaults in all 66 rows, so changing a default also means changing the
    // preset.
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ(flat.GetValues().GetValue(i), eq.GetInputParamsInfo().GetAt(i)->GetDefault()) << i;
}

class WideningProcessTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so settings, filter history and meters don't
    // carry over from one test to the next. Tests edit the default values filled in here and then
    // pass them on.
    void SetUp() override
    {
        eq.Initialize(kRate, nullptr, true);
        values = Defaults(eq);
    }

    // Runs interleaved stereo through the block in blocks of 'block' frames;
    // 'variations' goes with the first block only.
    std::vector<float> Run(const std::vector<float>& interleaved, int block,
                           const IParamsVariations* variations = nullptr)
    {
        // The streams take a writable pointer, so the caller's const input is copied first.
        std::vector<float> in = interleaved;
        std::vector<float> out(in.size(), 0.0f);
        const int frames = int(in.size() / 2);
        for (int start = 0; start < frames; start += block)
        {
            const int n = std::min(block, frames - start);
            // Both channels are views into one interleaved buffer: the offset selects the channel,
            // the step of 2 skips the other one, and the length counts buffer samples, hence 2 * n
            // for n frames. For start = 512 the left view begins at sample 1024 and the right one
            // at 1025. Process itself is given frames.
            CAudioStream is[2] = {CAudioStream(in.data(), 2 * start, 2 * n, 2),
                                  CAudioStream(in.data(), 2 * start + 1, 2 * n, 2)};
            CAudioStream os[2] = {CAudioStream(out.data(), 2 * start, 2 * n, 2),
                                  CAudioStream(out.data(), 2 * start + 1, 2 * n, 2)};
            CAudioStreams inputs(2, is), outputs(2, os);
            eq.Process(inputs, outputs, n, start == 0 ? variations : nullptr);
        }
        return out;
    }
    // Repeatable noise: the same seed gives the same samples, and consecutive values go to left
    // and right, so the channels differ and both mid and side get a signal.
    static std::vector<float> Noise(int frames, unsigned seed)
    {
        std::vector<float> x(size_t(2 * frames));
        for (float& v : x)
        {
            // Unsigned arithmetic wraps by definition, so this step is well defined. The shift
            // keeps the upper 24 bits, 0 to 2^24 - 1; subtracting 2^23 and dividing by it gives -1
            // up to just below 1, and the factor keeps the result within 0.9 of zero.
            seed = seed * 1664525u + 1013904223u;
            v = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23) * 0.9f;
        }
        return x;
    }

    CWideningTonvar eq;
    // Empty until SetUp assigns the full set of defaults.
    CParamsValues values{0};
};

TEST_F(WideningProcessTest, FlatPresetPassesAudioUnchangedAtEveryCenter)
{
    const auto& flat = eq.GetLegacyPresets().GetAt(0).GetValues();
    // Nine centers from -100 to 100. Multiples of 25 are exact in float, so the loop does reach
    // 100.
    for (float center = -100.0f; center <= 100.0f; center += 25.0f)
    {
        SCOPED_TRACE(center);
        CParamsValues v(flat);
        v.SetValue(0, center);
        eq.SetInputParams(v);
        Run(std::vector<float>(2 * 8192, 0.0f), 512); // the switch fades settle
        const std::vector<float> in = Noise(4096, 7u + unsigned(center + 100.0f));
        // 333 doesn't divide 4096: twelve full blocks cover 3996 frames and a last one of 100
        // follows, so a short block is tested as well.
        const std::vector<float> out = Run(in, 333);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out[i], in[i], 1e-6f) << i;
    }
}

TEST_F(WideningProcessTest, HostValuesReachTheRightMonoEqualizer)
{
    values.SetValue(IndexOf(eq, "Oversample"), 1.0f);
    eq.SetInputParams(values);
    EXPECT_TRUE(eq.GetMid().IsOversampling());
    EXPECT_TRUE(eq.GetSide().IsOversampling());
    // Setting a side-only parameter must change the low filter of the side equalizer and leave mid
    // on its shelf. An offset error in the index mapping would show up in one of the two checks
    // below.
    values.SetValue(40, 1.0f); // "Low Cut (S)"
    eq.SetInputParams(values);
    EXPECT_EQ(eq.GetSide().GetCurrentLowFilter(), &eq.GetSide().GetLowCut());
    EXPECT_EQ(eq.GetMid().GetCurrentLowFilter(), &eq.GetMid().GetLowShelf());
    EXPECT_EQ(IndexOf(eq, "Low Gain (S)"), 39);
    // Output 4 is the side equalizer's "Peak".
    values.SetValue(IndexOf(eq, "Oversample"), 0.0f);
    eq.SetInputParams(values);
    std::vector<float> in(2 * 1024);
    for (size_t i = 0; i < in.size(); i += 2)
    {
        in[i] = 0.5f; // L = 0.5, R = -0.5: mid 0, side -0.5
        in[i + 1] = -0.5f;
    }
    Run(in, 256);
    // Output values are read after this call, once the audio has run.
    eq.UpdateOutputs();
    // The side level of 0.5 is 20 * log10(0.5), about -6.02 dB. Mid gets exact silence and must
    // read -60 without tolerance, which also shows that no side signal leaks into it.
    EXPECT_NEAR(eq.GetOutputParamsValues().GetValue(4), 20.0f * std::log10(0.5f), 1.0f);
    EXPECT_EQ(eq.GetOutputParamsValues().GetValue(1), -60.0f);
    EXPECT_EQ(eq.GetOutputParamsValues().GetValue(4), eq.GetSide().GetOutputParamsValues().GetValue(1));
}

TEST_F(WideningProcessTest, CloneHasItsOwnEqualizersAndPresets)
{
    // Clone returns an object that the caller owns; the unique_ptr deletes it through IFilter.
    std::unique_ptr<IFilter> copy(eq.Clone());
    auto* clone = dynamic_cast<CWideningTonvar*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // Different addresses show that the copy has its own mid, side and preset objects, so that
    // using or destroying one equalizer can't disturb the other through them.
    EXPECT_NE(&clone->GetMid(), &eq.GetMid());
    EXPECT_NE(&clone->GetSide(), &eq.GetSide());
    EXPECT_NE(&clone->GetLegacyPresets(), &eq.GetLegacyPresets());
    EXPECT_EQ(clone->GetLegacyPresets().GetAt(0).GetValues().GetCount(), 66);
    EXPECT_EQ(clone->GetInputParamsInfo().GetCount(), 66);
}

TEST_F(WideningProcessTest, SilenceAfterTheTailWithEveryStageOn)
{
    // Parameters are picked by name, so a new "Active" or "Gain" row is included without editing
    // this loop. It starts at 1 because the center is set separately below.
    for (int i = 1; i < 66; ++i)
    {
        const std::string name = Text(eq.GetInputParamsInfo().GetAt(i)->GetName());
        if (name.find("Active") != std::string::npos || name == "Limiter" || name == "Oversample")
            values.SetValue(i, 1.0f);
        if (name.find("Gain") != std::string::npos)
            values.SetValue(i, 12.0f);
    }
    values.SetValue(IndexOf(eq, "Non Linear"), 100.0f);
    values.SetValue(0, 30.0f);
    eq.SetInputParams(values);
    Run(Noise(22050, 3u), 512);
    std::vector<float> out(2 * 4096);
    CAudioStream os[2] = {CAudioStream(out.data(), 0, 2 * 4096, 2), CAudioStream(out.data(), 1, 2 * 4096, 2)};
    CAudioStreams outputs(2, os);
    // The tail position is reset once after the last Process and before the first ProcessTail. The
    // loop then runs until ProcessTail reports that nothing is left.
    eq.ResetTailPosition();
    int rung = 0;
    while (eq.ProcessTail(outputs, 4096, nullptr))
    {
        rung += 4096;
        // The tail is counted in whole blocks and may overshoot by up to one: a tail of 5000 would
        // end at 8192, under the limit of 9096. The assertion also stops the loop if the tail
        // never ends.
        ASSERT_LE(rung, eq.GetTailSize() + 4096);
    }
    // Filling the buffer with ones proves that the zeros found afterwards were written by
    // ProcessTail, even though it returns false.
    out.assign(out.size(), 1.0f);
    EXPECT_FALSE(eq.ProcessTail(outputs, 4096, nullptr));
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
}

TEST_F(WideningProcessTest, SwitchesOfMidAndSideAreFreeOfClicks)
{
    const float frequency = 700.0f;
    const float omega = 2.0f * std::numbers::pi_v<float> * frequency / float(kRate);
    const char* switches[] = {"Band 2 Active (M)", "Band 4 Active (S)", "High Active (S)",
                              "Low Active (M)",    "Limiter",           "Oversample"};
    // All the filters under test are tuned to the frequency of the test sine, where switching one
    // in has a clear effect on the level.
    values.SetValue(IndexOf(eq, "Gain 2 (M)"), 9.0f);
    values.SetValue(IndexOf(eq, "Freq 2 (M)"), 700.0f);
    values.SetValue(IndexOf(eq, "Gain 4 (S)"), -9.0f);
    values.SetValue(IndexOf(eq, "Freq 4 (S)"), 700.0f);
    values.SetValue(IndexOf(eq, "High Gain (S)"), 12.0f);
    values.SetValue(IndexOf(eq, "High Freq (S)"), 700.0f);
    values.SetValue(IndexOf(eq, "Low Gain (M)"), 12.0f);
    values.SetValue(IndexOf(eq, "Low Freq (M)"), 700.0f);
    values.SetValue(IndexOf(eq, "Pre (M)"), 12.0f);
    eq.SetInputParams(values);
    const int frames = 22050;
    int done = 0;
    std::vector<float> all;
    for (const char* name : switches)
    {
        SCOPED_TRACE(name);
        std::vector<float> in(size_t(2 * frames));
        for (int i = 0; i < frames; ++i)
        {
            // The phase runs on from one switch to the next, so the joined input is one unbroken
            // sine and a jump in the output can't come from the signal. The offset of 1 radian and
            // the different level on the right keep both mid and side nonzero.
            const float phase = omega * float(done + i);
            in[size_t(2 * i)] = 0.3f * std::sin(phase);
            in[size_t(2 * i + 1)] = 0.2f * std::sin(phase + 1.0f);
        }
        done += frames;
        // Switches stay on once set, so each one is tested on top of those before it. The new
        // values arrive as a variations entry with the first block, while audio is running, and
        // not through SetInputParams.
        values.SetValue(IndexOf(eq, name), 1.0f);
        const COneEntry entry(values);
        const std::vector<float> out = Run(in, 128, &entry);
        all.insert(all.end(), out.begin(), out.end());
    }
    for (int c = 0; c < 2; ++c)
    {
        float peak = 0.0f, step = 0.0f;
        // Starts at the second frame of channel c, so that i - 2 is the previous sample of the
        // same channel.
        for (size_t i = size_t(c) + 2; i < all.size(); i += 2)
        {
            peak = std::max(peak, std::fabs(all[i]));
            step = std::max(step, std::fabs(all[i] - all[i - 2]));
        }
        // A sine of amplitude A moves by at most omega * A per sample; a click would exceed that.
        // Here omega is about 0.0997, so a peak of 1 allows a step of about 0.107 including the
        // slack.
        EXPECT_LE(step, omega * peak * 1.05f + 0.002f) << c;
    }
}

} // namespace

namespace
{

// The stereo equalizer measures both channels' meters after both blocks; its
// samples and output values stay those of two mono equalizers run one after
// the other, block after block, with and without the limiter clipping.
TEST(StereoTonvarProcess, SamplesAndMetersMatchTwoMonoEqualizers)
{
    // With the same stages on in both channels (band 1 in the right one too),
    // the sections and compressors of both run as one pipeline.
    struct SCase
    {
        float limiter, oversample;
        bool sameStages;
    };
    for (const auto& [limiter, oversample, sameStages] :
         {SCase{0.0f, 0.0f, false}, SCase{1.0f, 0.0f, false}, SCase{1.0f, 1.0f, false},
          SCase{1.0f, 0.0f, true}, SCase{1.0f, 1.0f, true}})
    {
        // Packs the case into one number for the failure message: 101 means limiter on, no
        // oversampling, same stages.
        SCOPED_TRACE(limiter + 10.0f * oversample + 100.0f * float(sameStages));
        CStereoTonvar stereo;
        CTonvar left, right;
        CParamsValues stereoValues = Defaults(stereo);
        CParamsValues leftValues = Defaults(left), rightValues = Defaults(right);
        stereoValues.SetValue(IndexOf(stereo, "Limiter"), limiter);
        leftValues.SetValue(IndexOf(left, "Limiter"), limiter);
        rightValues.SetValue(IndexOf(right, "Limiter"), limiter);
        // In the cases without sameStages, band 1 runs in the left channel only, so the two
        // channels have different stages to process.
        stereoValues.SetValue(IndexOf(stereo, "Band 1 Active (L)"), 1.0f);
        stereoValues.SetValue(IndexOf(stereo, "Gain 1 (L)"), 6.0f);
        leftValues.SetValue(IndexOf(left, "Band 1 Active"), 1.0f);
        leftValues.SetValue(IndexOf(left, "Gain 1"), 6.0f);
        if (sameStages)
        {
            stereoValues.SetValue(IndexOf(stereo, "Band 1 Active (R)"), 1.0f);
            // The gains differ between the channels even where the stages match, so mixing up
            // their coefficients would change the samples.
            stereoValues.SetValue(IndexOf(stereo, "Gain 1 (R)"), -4.0f);
            rightValues.SetValue(IndexOf(right, "Band 1 Active"), 1.0f);
            rightValues.SetValue(IndexOf(right, "Gain 1"), -4.0f);
        }
        stereoValues.SetValue(IndexOf(stereo, "Pre (R)"), 9.0f);
        rightValues.SetValue(IndexOf(right, "Pre"), 9.0f);
        // Sections on in both channels (run side by side) and on one only.
        for (const char* name : {"Low Active", "Band 3 Active"})
        {
            stereoValues.SetValue(IndexOf(stereo, (std::string(name) + " (L)").c_str()), 1.0f);
            stereoValues.SetValue(IndexOf(stereo, (std::string(name) + " (R)").c_str()), 1.0f);
            leftValues.SetValue(IndexOf(left, name), 1.0f);
            rightValues.SetValue(IndexOf(right, name), 1.0f);
        }
        stereoValues.SetValue(IndexOf(stereo, "Gain 3 (R)"), -5.0f);
        rightValues.SetValue(IndexOf(right, "Gain 3"), -5.0f);
        stereoValues.SetValue(IndexOf(stereo, "Oversample"), oversample);
        // The compressors after the sections with the limiter rows.
        stereoValues.SetValue(IndexOf(stereo, "Non Linear"), 100.0f * limiter);
        leftValues.SetValue(IndexOf(left, "Non Linear"), 100.0f * limiter);
        rightValues.SetValue(IndexOf(right, "Non Linear"), 100.0f * limiter);
        leftValues.SetValue(IndexOf(left, "Oversample"), oversample);
        rightValues.SetValue(IndexOf(right, "Oversample"), oversample);
        // All three go through the same calls in the same order before the first block, so they
        // start from matching states, as the exact comparisons below require.
        stereo.Initialize(44100.0, nullptr, true);
        stereo.SetInputParams(stereoValues);
        left.Initialize(44100.0, nullptr, true);
        left.SetInputParams(leftValues);
        right.Initialize(44100.0, nullptr, true);
        right.SetInputParams(rightValues);

        const int n = 300;
        std::vector<float> in(2 * n), out(2 * n), monoIn(n), monoOut(n);
        uint32_t seed = 7u;
        for (int block = 0; block < 40; ++block)
        {
            for (float& x : in)
            {
                seed = seed * 1664525u + 1013904223u;
                // Dividing by 2^22 instead of 2^23 gives noise between -2 and 2, loud enough to
                // pass full scale. The last 20 blocks are silent, so the decay of filters and
                // meters is compared too.
                x = block < 20 ? float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 22) : 0.0f;
            }
            CAudioStream inStreams[2], outStreams[2];
            for (int c = 0; c < 2; ++c)
            {
                inStreams[c].Set(in.data(), c, 2 * n, 2);
                outStreams[c].Set(out.data(), c, 2 * n, 2);
            }
            CAudioStreams inputs(2, inStreams), outputs(2, outStreams);
            stereo.Process(inputs, outputs, n, nullptr);
            // Meters are updated after each block on both sides, since their values are compared
            // block by block.
            stereo.UpdateOutputs();
            int c = 0;
            for (CTonvar* mono : {&left, &right})
            {
                for (int i = 0; i < n; ++i)
                    monoIn[size_t(i)] = in[size_t(2 * i + c)];
                CAudioStream monoInStream(monoIn.data(), 0, n), monoOutStream(monoOut.data(), 0, n);
                CAudioStreams monoInputs(1, &monoInStream), monoOutputs(1, &monoOutStream);
                mono->Process(monoInputs, monoOutputs, n, nullptr);
                mono->UpdateOutputs();
                // Equality is exact: the joint processing of two channels must give the same
                // floats as the mono path, not merely close ones.
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(out[size_t(2 * i + c)], monoOut[size_t(i)]) << block << " " << c << " " << i;
                // Outputs of channel c start at 3 * c, so output 1 of the right equalizer is
                // stereo output 4.
                for (int k = 0; k < CTonvar::eOutputCount; ++k)
                    ASSERT_EQ(stereo.GetOutputParamsValues().GetValue(3 * c + k),
                              mono->GetOutputParamsValues().GetValue(k))
                        << block << " " << c << " " << k;
                ++c;
            }
        }
        // The loud channel clips unless the limiter holds it at full scale.
        if (oversample < 0.5f)
        {
            // This is read after 20 silent blocks, so an expected 1 also shows that the clip flag
            // holds after the loud part has ended.
            EXPECT_EQ(right.GetOutputParamsValues().GetValue(CTonvar::eClip), limiter > 0.5f ? 0.0f : 1.0f);
        }
    }
}

} // namespace
