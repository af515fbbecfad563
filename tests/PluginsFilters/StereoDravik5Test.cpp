// The multiband dynamics block: its tables, one band, a flat magnitude with
// neutral settings whatever the amounts and the mix, mute and solo fades,
// detector sources and link modes, the limiter's hard ceiling, sample rate 0,
// the tail, clones, ramps, non-finite input and the output curves.

#include "PluginsFilters/StereoDravik5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace
{

using namespace Orvel::Audio::DSP;
using PluginsFilters::CStereoDravik5;
typedef CStereoDravik5 D;

const double kPi = std::numbers::pi;

// Reads the default of each entry in the block's own input table, so a test starts from a complete
// parameter set and changes just the entries it is about. The block is only read here: nothing
// takes effect until the returned values go through SetInputParams.
CParamsValues Defaults(const D& block)
{
    const IConstParamsInfo& info = static_cast<const IFilter&>(block).GetInputParamsInfo();
    CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    return values;
}

// Every band neutral: ratios 1, gains 0 dB, limiter off.
CParamsValues Neutral(const D& block, int bands)
{
    CParamsValues v = Defaults(block);
    v.SetValue(D::eBandCount, float(bands));
    v.SetValue(D::eLimiter, 0.0f);
    // Runs to kMaxBands rather than to 'bands', so the bands above the count are neutral too.
    // Amounts, mix, thresholds and times keep their defaults; a test that depends on one of them
    // sets it itself.
    for (int b = 0; b < D::kMaxBands; ++b)
    {
        v.SetValue(D::BandParam(b, D::eUpRatio), 1.0f);
        v.SetValue(D::BandParam(b, D::eDownRatio), 1.0f);
        v.SetValue(D::BandParam(b, D::eBandGain), 0.0f);
    }
    return v;
}

// The output of both channels, as long as the inputs they came from.
struct SStereoRun
{
    std::vector<float> left;
    std::vector<float> right;
};

// Processes the two signals in blocks of 'block' samples.
SStereoRun RunStereo(IFilter& filter, std::vector<float> left, std::vector<float> right, int block = 512,
                     const IParamsVariations* variations = nullptr)
{
    std::vector<float> outL(left.size());
    std::vector<float> outR(right.size());
    // The length of 'left' drives the loop, so 'right' must be at least as long, and 'block' must
    // be above 0 or the loop would not advance. The filter is not reset here: consecutive runs on
    // one filter continue from the state the previous run left, which the fade tests rely on.
    for (size_t at = 0; at < left.size(); at += size_t(block))
    {
        // The last block takes what is left: 1000 samples at the default size run as 512 and then
        // 488.
        const int n = int(std::min(size_t(block), left.size() - at));
        CAudioStream in[2] = {CAudioStream(left.data() + at, 0, n), CAudioStream(right.data() + at, 0, n)};
        CAudioStream out[2] = {CAudioStream(outL.data() + at, 0, n), CAudioStream(outR.data() + at, 0, n)};
        CAudioStreams inputs(2, in);
        CAudioStreams outputs(2, out);
        // The same variations go to each block, so a test that wants one continuous ramp has to
        // pick a block size that covers its whole signal.
        filter.Process(inputs, outputs, n, variations);
    }
    return {outL, outR};
}

// Sums the Fourier transform of h directly at one angular frequency w, in radians per sample. That
// allows any frequency, not just the bins of an FFT, at the cost of one pass over h per call. An
// impulse of height 0.5 through a flat response gives 0.5 at every w.
double Magnitude(const std::vector<float>& h, double w)
{
    std::complex<double> sum = 0.0;
    for (size_t j = 0; j < h.size(); ++j)
        sum += double(h[j]) * std::polar(1.0, -w * double(j));
    return std::abs(sum);
}

// Gives each test a new block initialized at 44100 Hz, with no parameters set yet. Tests drive it
// through the IFilter interface and read its inner state, such as fades, gains and converted
// values, from 'block' itself.
class StereoDravik5Test : public testing::Test
{
protected:
    void SetUp() override { block.Initialize(fs, nullptr, true); }

    IFilter& Filter() { return block; }

    // Tests turn times and frequencies into samples and radians with this rate, so it must stay
    // the rate that SetUp passes to Initialize.
    double fs = 44100.0;
    D block;
};

TEST_F(StereoDravik5Test, Tables)
{
    IFilter& f = Filter();
    // These totals pin the table layout. The 51 outputs and 24 curves are repeated as literals in
    // the non-finite and clone tests, so a change to a table has to be made there as well.
    EXPECT_EQ(f.GetInputParamsInfo().GetCount(), 113);
    EXPECT_EQ(f.GetOutputParamsInfo().GetCount(), 51);
    EXPECT_EQ(f.GetOutputCurvesInfo().GetCount(), 24);
    EXPECT_EQ(f.GetOutputCurves().GetCount(), 24);
    EXPECT_EQ(f.GetOutputParamsValues().GetCount(), 51);
    EXPECT_STREQ(f.GetProductInfo().GetName(), "Stereo Dravik-5");
    EXPECT_STREQ(f.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(f.GetProductInfo().GetDescription(), "Stereo Multi Bands Dynamics Modeler");
    EXPECT_EQ(f.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(f.GetProcessInfo().GetOutputsInfo().GetCount(), 2);
}

// Checks the units the processing works in, which differ from those of the parameters: 6 dB
// becomes a factor of 1.995, 1000 Hz becomes 0.1425 radians per sample, 10 ms becomes 441 samples
// and 50 % becomes 0.5.
TEST_F(StereoDravik5Test, ConvertedParameters)
{
    CParamsValues v = Defaults(block);
    v.SetValue(D::eInputGain, 6.0f);
    v.SetValue(D::BandParam(0, D::eCrossoverFrequency), 1000.0f);
    v.SetValue(D::BandParam(1, D::eAttack), 10.0f);
    v.SetValue(D::eMix, 50.0f);
    v.SetValue(D::eLimiterKnee, 3.0f);
    Filter().SetInputParams(v);
    EXPECT_NEAR(block.GetConvertedValue(D::eInputGain), std::pow(10.0, 6.0 / 20.0), 1e-6);
    EXPECT_NEAR(block.GetConvertedValue(D::BandParam(0, D::eCrossoverFrequency)), 2.0 * kPi * 1000.0 / fs,
                1e-6);
    EXPECT_NEAR(block.GetConvertedValue(D::BandParam(1, D::eAttack)), 441.0, 1e-3);
    EXPECT_NEAR(block.GetConvertedValue(D::eMix), 0.5, 1e-7);
    // The knee is stored as the linear level where it begins, 0.33 dB below full scale per unit: 3
    // gives -0.99 dB, or 0.892. A knee of 0 gives exactly 1, the case the limiter test uses.
    EXPECT_NEAR(block.GetConvertedValue(D::eLimiterKnee), std::pow(10.0, -0.33 * 3.0 / 20.0), 1e-6);
}

// With one band no crossover is active, so nothing shifts the phase and the output can be compared
// with the input sample by sample. The test with two to five bands compares magnitudes instead.
TEST_F(StereoDravik5Test, OneBandIsTheProcessedInput)
{
    Filter().SetInputParams(Neutral(block, 1));
    EXPECT_EQ(block.GetSplitter(0).GetActiveCrossovers(), 0);
    std::vector<float> x(2000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5f * std::sin(0.05f * float(i));
    const SStereoRun y = RunStereo(Filter(), x, x);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(y.left[i], x[i], 1e-4f) << i;
}

TEST_F(StereoDravik5Test, NeutralSettingsGiveAFlatMagnitude)
{
    // Left walks these amounts upwards while right walks them downwards, so case 0 has left 0,
    // right 2 and mix 0, and case 2 has left 2, right 0 and mix 100. Unequal channels would reveal
    // an amount applied to the wrong side.
    const float amounts[3] = {0.0f, 1.0f, 2.0f};
    const float mixes[3] = {0.0f, 50.0f, 100.0f};
    for (int bands = 2; bands <= 5; ++bands)
    {
        for (int k = 0; k < 3; ++k)
        {
            SCOPED_TRACE(testing::Message() << bands << " bands, case " << k);
            // A new block per case keeps the filter states of the previous case out of this
            // impulse response.
            D fresh;
            IFilter& f = fresh;
            f.Initialize(fs, nullptr, true);
            CParamsValues v = Neutral(fresh, bands);
            for (int b = 0; b < D::kMaxBands; ++b)
            {
                v.SetValue(D::BandParam(b, D::eAmountLeft), amounts[k]);
                v.SetValue(D::BandParam(b, D::eAmountRight), amounts[2 - k]);
            }
            v.SetValue(D::eMix, mixes[k]);
            f.SetInputParams(v);
            // With neutral gains the block acts as a linear filter, so its impulse response
            // describes it fully. The length, about 0.37 s, has to hold practically the whole
            // decay, since a cut-off remainder would show up as a magnitude error.
            std::vector<float> impulse(16384, 0.0f);
            impulse[0] = 0.5f;
            const SStereoRun y = RunStereo(f, impulse, impulse);
            for (double hz : {50.0, 120.0, 500.0, 800.0, 2000.0, 3000.0, 7000.0, 10000.0, 16000.0})
            {
                SCOPED_TRACE(hz);
                const double w = 2.0 * kPi * hz / fs;
                // The tolerance is 0.1 % of the expected 0.5, or about 0.009 dB.
                EXPECT_NEAR(Magnitude(y.left, w), 0.5, 0.5e-3);
                EXPECT_NEAR(Magnitude(y.right, w), 0.5, 0.5e-3);
            }
        }
    }
}

TEST_F(StereoDravik5Test, MuteFadesOverTenMilliseconds)
{
    CParamsValues v = Neutral(block, 3);
    Filter().SetInputParams(v);
    std::vector<float> x(1000, 0.25f);
    // Lets the block settle first, so that the slow path seen below comes from the mute and not
    // from the start.
    RunStereo(Filter(), x, x);
    EXPECT_FALSE(block.IsSlowPath());
    v.SetValue(D::BandParam(1, D::eMute), 1.0f);
    Filter().SetInputParams(v);
    // The slow path is on as soon as the parameters are set, before any sample has been processed.
    EXPECT_TRUE(block.IsSlowPath());
    const int fade = int(0.01 * fs);
    // The fade takes 441 samples. Half of it is 220 after integer division, which leaves the fade
    // at about 0.501, inside the tolerance of 0.01.
    RunStereo(Filter(), std::vector<float>(size_t(fade / 2), 0.25f),
              std::vector<float>(size_t(fade / 2), 0.25f));
    EXPECT_NEAR(block.GetLevelFade(1), 0.5f, 0.01f);
    EXPECT_NEAR(block.GetProcessingFade(1), 0.5, 0.01);
    RunStereo(Filter(), std::vector<float>(size_t(fade), 0.25f), std::vector<float>(size_t(fade), 0.25f));
    // 661 samples have passed by now, more than the 441 of the fade. The exact comparison requires
    // the fade to stop on its end value and not merely come near it.
    EXPECT_EQ(block.GetLevelFade(1), 0.0f);
    EXPECT_EQ(block.GetLevelFade(0), 1.0f);
    v.SetValue(D::BandParam(1, D::eMute), 0.0f);
    Filter().SetInputParams(v);
    // Two samples beyond the nominal length leave room for rounding in the fade's step before the
    // exact comparison with 1.
    RunStereo(Filter(), std::vector<float>(size_t(fade + 2), 0.25f),
              std::vector<float>(size_t(fade + 2), 0.25f));
    EXPECT_EQ(block.GetLevelFade(1), 1.0f);
    EXPECT_EQ(block.GetProcessingFade(1), 1.0);
}

TEST_F(StereoDravik5Test, MutedBandFadesOutWithoutAStep)
{
    // One band: muting it takes the output smoothly to silence.
    CParamsValues v = Neutral(block, 1);
    Filter().SetInputParams(v);
    RunStereo(Filter(), std::vector<float>(1000, 0.5f), std::vector<float>(1000, 0.5f));
    v.SetValue(D::BandParam(0, D::eMute), 1.0f);
    Filter().SetInputParams(v);
    const SStereoRun y = RunStereo(Filter(), std::vector<float>(1000, 0.5f), std::vector<float>(1000, 0.5f));
    // Spread over 441 samples, a fall from 0.5 to 0 moves about 0.0011 per sample, so the limit of
    // 0.01 leaves ample room, while an abrupt mute would show a step of 0.5.
    float largestStep = 0.0f;
    for (size_t i = 1; i < y.left.size(); ++i)
        largestStep = std::fmax(largestStep, std::fabs(y.left[i] - y.left[i - 1]));
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_EQ(y.left.back(), 0.0f);
}

TEST_F(StereoDravik5Test, SoloFadesTheOtherBands)
{
    CParamsValues v = Neutral(block, 3);
    v.SetValue(D::BandParam(1, D::eSolo), 1.0f);
    Filter().SetInputParams(v);
    // 443 samples: the 10 ms fade plus two, as the fades are compared exactly below.
    const size_t n = size_t(0.01 * fs) + 2;
    RunStereo(Filter(), std::vector<float>(n, 0.1f), std::vector<float>(n, 0.1f));
    EXPECT_EQ(block.GetLevelFade(0), 0.0f);
    EXPECT_EQ(block.GetLevelFade(2), 0.0f);
    EXPECT_EQ(block.GetLevelFade(1), 1.0f);
    EXPECT_EQ(block.GetProcessingFade(1), 1.0);
    // Releasing the solo must bring the other bands back through the same fade, although none of
    // them was muted itself.
    v.SetValue(D::BandParam(1, D::eSolo), 0.0f);
    Filter().SetInputParams(v);
    RunStereo(Filter(), std::vector<float>(n, 0.1f), std::vector<float>(n, 0.1f));
    EXPECT_EQ(block.GetLevelFade(0), 1.0f);
    EXPECT_EQ(block.GetLevelFade(2), 1.0f);
}

// The two selectors treat values out of range differently. The detector source is clamped to 0..4,
// so 7 reads back as 4 and -3 as 0, whereas the link mode keeps a 9 as it is; the next test shows
// how such a mode behaves.
TEST_F(StereoDravik5Test, DetectorSourceAndLinkModeBounds)
{
    CParamsValues v = Neutral(block, 5);
    v.SetValue(D::BandParam(0, D::eDetectorSource), 7.0f);
    v.SetValue(D::BandParam(1, D::eDetectorSource), -3.0f);
    v.SetValue(D::BandParam(0, D::eLinkMode), 9.0f);
    Filter().SetInputParams(v);
    EXPECT_EQ(block.GetDetectorSource(0), 4);
    EXPECT_EQ(block.GetDetectorSource(1), 0);
    EXPECT_EQ(block.GetLinkMode(0), 9);
}

TEST_F(StereoDravik5Test, LinkModesOnTheGains)
{
    struct SCase
    {
        float mode;
        bool equal;
    };
    // Modes 1 and 3 give both channels one gain, mode 0 leaves them separate, and the unknown mode
    // 9 acts like 0.
    for (const SCase c : {SCase{0.0f, false}, SCase{1.0f, true}, SCase{3.0f, true}, SCase{9.0f, false}})
    {
        SCOPED_TRACE(c.mode);
        D fresh;
        IFilter& f = fresh;
        f.Initialize(fs, nullptr, true);
        CParamsValues v = Neutral(fresh, 1);
        // The eUp settings shape levels above their threshold. At 0.9 (-0.9 dB) the left channel
        // lies 29.1 dB above -30 dB, and a ratio of 0.25 keeps a quarter of that, so its settled
        // gain is about -21.8 dB, or 0.08.
        v.SetValue(D::BandParam(0, D::eUpRatio), 0.25f);
        v.SetValue(D::BandParam(0, D::eUpThreshold), -30.0f);
        v.SetValue(D::BandParam(0, D::eUpKnee), 0.0f);
        v.SetValue(D::BandParam(0, D::eLinkMode), c.mode);
        f.SetInputParams(v);
        // The right channel, at -60 dB, stays below the threshold and keeps a gain of 1 on its
        // own. With levels this far apart, equal gains can come only from linking.
        RunStereo(f, std::vector<float>(4000, 0.9f), std::vector<float>(4000, 0.001f));
        if (c.equal)
            EXPECT_EQ(fresh.GetBandGain(0, 0), fresh.GetBandGain(0, 1));
        else
        {
            EXPECT_LT(fresh.GetBandGain(0, 0), 0.5f);
            EXPECT_NEAR(fresh.GetBandGain(0, 1), 1.0f, 1e-3f);
        }
    }
}

TEST_F(StereoDravik5Test, CompressionFollowsTheCurve)
{
    CParamsValues v = Neutral(block, 1);
    v.SetValue(D::BandParam(0, D::eUpRatio), 0.5f);
    v.SetValue(D::BandParam(0, D::eUpThreshold), -20.0f);
    v.SetValue(D::BandParam(0, D::eUpKnee), 0.0f);
    // No attack time, so the gain has settled long before the last sample, the one that is
    // compared.
    v.SetValue(D::BandParam(0, D::eAttack), 0.0f);
    v.SetValue(D::BandParam(0, D::eLinkMode), 0.0f);
    Filter().SetInputParams(v);
    const SStereoRun y = RunStereo(Filter(), std::vector<float>(2000, 0.5f), std::vector<float>(2000, 0.5f));
    // Level -6.02 dB, 14 dB above the threshold: the output is 7 dB lower.
    const double levelDb = 20.0 * std::log10(0.5);
    // Level above the threshold is multiplied by the ratio: -20 + 13.98 * 0.5 = -13.01 dB, an
    // output of about 0.224.
    const double expected = 0.5 * std::pow(10.0, (-20.0 + (levelDb + 20.0) * 0.5 - levelDb) / 20.0);
    EXPECT_NEAR(y.left.back(), expected, 2e-3);
}

TEST_F(StereoDravik5Test, LimiterWithKneeStartOneIsAHardCeiling)
{
    CParamsValues v = Neutral(block, 1);
    v.SetValue(D::eLimiter, 1.0f);
    // A knee of 0 puts the start of the knee at 1.0, so levels below 1 pass unchanged and there is
    // no gradual onset beneath the ceiling.
    v.SetValue(D::eLimiterKnee, 0.0f);
    v.SetValue(D::eLimiterRelease, 0.0f);
    Filter().SetInputParams(v);
    std::vector<float> x(200, 0.5f);
    for (size_t i = 100; i < x.size(); ++i)
        x[i] = 2.0f;
    // The input steps from 0.5 to 2.0 at sample 100. Sample 50 shows the untouched part; sample
    // 199 shows the settled limit, where 2.0 times a gain of 0.5 gives 1.0.
    const SStereoRun y = RunStereo(Filter(), x, x);
    EXPECT_NEAR(y.left[50], 0.5f, 1e-4f);
    EXPECT_NEAR(y.left[199], 1.0f, 1e-3f);
    EXPECT_NEAR(block.GetLimiterGain(0), 0.5f, 1e-3f);
}

// Uses no fixture, because SetUp would already have initialized the block at 44100 Hz.
TEST(StereoDravik5, SampleRateZero)
{
    D block;
    IFilter& f = block;
    f.Initialize(0.0, nullptr, false);
    CParamsValues v = Defaults(block);
    v.SetValue(D::eInputGain, 12.0f);
    f.SetInputParams(v);
    // 12 dB would convert to 3.98. Without a rate the converted gain stays at 1, and the output
    // below is exact silence rather than the input passed through.
    EXPECT_NEAR(block.GetConvertedValue(D::eInputGain), 1.0f, 1e-6f);
    const SStereoRun y = RunStereo(f, std::vector<float>(64, 0.5f), std::vector<float>(64, 0.5f));
    for (float s : y.left)
        ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(f.GetTailSize(), 0);
}

TEST_F(StereoDravik5Test, TailSize)
{
    // Before anything has been processed there is nothing to ring out, so the tail is 0.
    EXPECT_EQ(Filter().GetTailSize(), 0);
    Filter().SetInputParams(Neutral(block, 3));
    RunStereo(Filter(), std::vector<float>(64, 0.1f), std::vector<float>(64, 0.1f));
    EXPECT_TRUE(block.IsActive());
    EXPECT_GE(Filter().GetTailSize(), int(0.7 * fs));
    // Skipping samples drops the tail at once, even though 64 samples are far fewer than the 0.7 s
    // reported just before.
    Filter().SkipSamples(64);
    EXPECT_EQ(Filter().GetTailSize(), 0);
}

TEST_F(StereoDravik5Test, CloneProcessesLikeItsSource)
{
    CParamsValues v = Defaults(block);
    v.SetValue(D::eBandCount, 4.0f);
    Filter().SetInputParams(v);
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<IFilter> clone(Filter().Clone());
    ASSERT_NE(clone, nullptr);
    // Both blocks are initialized again and given the same values, so they start from equal
    // states; the outputs can then be compared for exact equality.
    Filter().Initialize(fs, nullptr, false);
    clone->Initialize(fs, nullptr, false);
    Filter().SetInputParams(v);
    clone->SetInputParams(v);
    std::vector<float> x(3000);
    // One low and one high tone, about 140 Hz and 6.3 kHz, so that more than one part of the
    // spectrum carries signal.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.7f * std::sin(0.02f * float(i)) + 0.2f * std::sin(0.9f * float(i));
    const SStereoRun a = RunStereo(Filter(), x, x);
    const SStereoRun b = RunStereo(*clone, x, x);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(a.left[i], b.left[i]) << i;
    EXPECT_EQ(clone->GetOutputCurves().GetCount(), 24);
}

TEST_F(StereoDravik5Test, CrossoverRampReachesItsTarget)
{
    CParamsValues v = Neutral(block, 2);
    v.SetValue(D::BandParam(0, D::eCrossoverFrequency), 500.0f);
    // Entry 0 holds the start values and entry 1 the change per sample. Every slope is 0 except
    // that of the first crossover, which rises by 1 Hz per sample.
    CParamsVariations variations(2, D::eParamCount);
    for (int i = 0; i < D::eParamCount; ++i)
    {
        variations.GetEntry(0)->SetValue(i, v.GetValue(i));
        variations.GetEntry(1)->SetValue(i, 0.0f);
    }
    variations.GetEntry(1)->SetValue(D::BandParam(0, D::eCrossoverFrequency), 1.0f);
    variations.SetCount(2);
    // A block size equal to the signal length makes this a single Process call, so the ramp runs
    // once: 500 Hz plus 256 steps of 1 Hz ends at 756 Hz, or 0.1077 radians per sample.
    RunStereo(Filter(), std::vector<float>(256, 0.1f), std::vector<float>(256, 0.1f), 256, &variations);
    EXPECT_NEAR(block.GetConvertedValue(D::BandParam(0, D::eCrossoverFrequency)),
                2.0 * kPi * (500.0 + 256.0) / fs, 1e-5);
    // The crossover was redesigned after every sample: it matches a fresh
    // design at the final frequency, in both splitters.
    Orvel::Audio::DSP::Algorithm::TButterworthCrossover<double> expected;
    // Copying the filters from the first splitter gives 'expected' the same structure;
    // SetFrequency then designs it anew. The result is compared with the second splitter, so both
    // have to agree.
    expected.GetLowPassA() = block.GetSplitter(0).GetCrossover(0).GetLowPassA();
    expected.GetAllPass() = block.GetSplitter(0).GetCrossover(0).GetAllPass();
    expected.SetFrequency(block.GetConvertedValue(D::BandParam(0, D::eCrossoverFrequency)));
    EXPECT_NEAR(expected.GetLowPassA().GetSections()[0].c1,
                block.GetSplitter(1).GetCrossover(0).GetLowPassA().GetSections()[0].c1, 1e-6);
}

TEST_F(StereoDravik5Test, NonFiniteInputStaysFinite)
{
    Filter().SetInputParams(Defaults(block));
    std::vector<float> x(3000, 0.3f);
    // Both bad samples come early. In a recursive filter a NaN that reached the state would stay
    // there, so the thousands of samples after it show whether the block recovers.
    x[10] = std::numeric_limits<float>::quiet_NaN();
    x[20] = std::numeric_limits<float>::infinity();
    const SStereoRun y = RunStereo(Filter(), x, x);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE(std::isfinite(y.left[i])) << i;
    // Brings the output values up to date before they are read; a NaN caught in a meter would show
    // up here even if the audio had recovered.
    Filter().UpdateOutputs();
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(std::isfinite(Filter().GetOutputParamsValues().GetValue(i))) << i;
}

TEST_F(StereoDravik5Test, OutputValuesAndCurves)
{
    CParamsValues v = Neutral(block, 3);
    Filter().SetInputParams(v);
    RunStereo(Filter(), std::vector<float>(4096, 0.0f), std::vector<float>(4096, 0.0f));
    Filter().UpdateOutputs();
    const auto& out = Filter().GetOutputParamsValues();
    EXPECT_EQ(out.GetValue(D::eOutInputLeft), -60.0f);
    // Band index 4 lies beyond the three bands in use, and its outputs must still hold defined
    // resting values: the level floor of -60 and an exact 0.
    EXPECT_EQ(out.GetValue(D::BandOutput(4, 0)), -60.0f);
    EXPECT_EQ(out.GetValue(D::BandOutput(4, 4)), 0.0f);
    EXPECT_NEAR(out.GetValue(D::BandOutput(0, 4)), 0.0f, 1e-3f);
    // The argument of Evaluate depends on the curve: a frequency in Hz for the spectrum, the total
    // and BandCurve(b, 0), but a level in dB for BandCurve(b, 1) and BandCurve(b, 2).
    const auto& curves = Filter().GetOutputCurves();
    // Silence shows the analyzer's floor.
    EXPECT_EQ(curves.GetValue(D::eCurveSpectrumLeft).Evaluate(1000.0f), -120.0f);
    // Band 1 passes the lows, band 3 the highs; bands above the count show
    // nothing (the dB floor).
    EXPECT_NEAR(curves.GetValue(D::BandCurve(0, 0)).Evaluate(20.0f), 0.0f, 0.1f);
    EXPECT_LT(curves.GetValue(D::BandCurve(0, 0)).Evaluate(10000.0f), -40.0f);
    EXPECT_NEAR(curves.GetValue(D::BandCurve(2, 0)).Evaluate(15000.0f), 0.0f, 0.1f);
    EXPECT_EQ(curves.GetValue(D::BandCurve(4, 0)).Evaluate(1000.0f), -200.0f);
    EXPECT_TRUE(std::isfinite(curves.GetValue(D::eCurveTotalLeft).Evaluate(1000.0f)));
    // The transfer curve of a neutral band is the identity; its cut form
    // drops to -80 dB above the detected level.
    EXPECT_NEAR(curves.GetValue(D::BandCurve(0, 1)).Evaluate(-30.0f), -30.0f, 1e-4f);
    // The input was silent, so -10 dB lies above the detected level and the cut form is at its
    // floor.
    EXPECT_EQ(curves.GetValue(D::BandCurve(0, 2)).Evaluate(-10.0f), -80.0f);
    EXPECT_TRUE(Filter().GetOutputCurvesDirty().GetAt(D::BandCurve(0, 0))->IsDirty());
}

} // namespace
