// The five biquad blocks: responses against the textbook designs (measured
// through Process and read from the published curves), parameter tables,
// ramps, state handling, copies, curve flags and the safe behaviours (frequency
// bound below half the sample rate, non-finite input, sample rate 0).

#include "Orvel/Audio/DSP/Filters/PassFilters.h"
#include "Orvel/Audio/DSP/Filters/PeakFilter.h"
#include "Orvel/Audio/DSP/Filters/ShelfFilters.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include "FilterTestSupport.h"

#include <cfloat>
#include <cstdint>
#include <initializer_list>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using namespace Orvel::Audio::DSP::Testing;
namespace Ref = Orvel::Testing::Biquad;

// The order of these values carries meaning: several tests cast 0 to 4 to this type and choose
// parameters by number. Below 2 is a shelf with frequency and gain, 2 and 3 are the passes with a
// frequency alone, and 4 is the peak with three values. Reordering them would hand a block the
// wrong list.
enum class EKind
{
    HighShelf,
    LowShelf,
    HighPass,
    LowPass,
    Peak
};

// Gives the caller a fresh block, not yet initialized, through the common base, so one loop can
// drive all five kinds. A number outside the enum ends in a null pointer, which the callers do not
// test for, so loops over kinds have to stop at 4.
std::unique_ptr<CBiquadFilter> Make(EKind kind)
{
    switch (kind)
    {
    case EKind::HighShelf:
        return std::make_unique<CHighShelfFilter>();
    case EKind::LowShelf:
        return std::make_unique<CLowShelfFilter>();
    case EKind::HighPass:
        return std::make_unique<CHighPassFilter>();
    case EKind::LowPass:
        return std::make_unique<CLowPassFilter>();
    case EKind::Peak:
        return std::make_unique<CPeakFilter>();
    }
    return nullptr;
}

// One block with its user values and rate. The number of values must fit the kind, because
// Reference reads values[1] for shelves and values[2] for the peak without checking the size.
struct SCase
{
    EKind kind;
    std::vector<float> values; // in the order of the block's table
    double sampleRate;
};

// The textbook section for the user values; the frequency is bounded at
// 0.499 of the rate.
Ref::SSection Reference(const SCase& c)
{
    double f = c.values[0];
    // The same bound the block is expected to apply, so cases above half the rate still have a
    // defined answer. 20000 Hz at 32000 becomes 15968 Hz, while 20000 Hz at 44100 lies below
    // 22005.9 and stays as it is.
    if (f > 0.499 * c.sampleRate)
        f = 0.499 * c.sampleRate;
    const double w0 = Ref::Omega(f, c.sampleRate);
    // The pass filters have no user control for the resonance, so they are compared with the fixed
    // value 0.7071.
    const double q = 1.0 / std::sqrt(2.0);
    switch (c.kind)
    {
    case EKind::HighShelf:
        return Ref::HighShelf(w0, c.values[1]);
    case EKind::LowShelf:
        return Ref::LowShelf(w0, c.values[1]);
    case EKind::HighPass:
        return Ref::HighPass(w0, q);
    case EKind::LowPass:
        return Ref::LowPass(w0, q);
    case EKind::Peak:
        // The peak's second value is a bandwidth, and its reciprocal goes to the reference: 0.25
        // becomes 4, a narrow peak, and 3 becomes about 0.33, a wide one.
        return Ref::Peak(w0, 1.0 / c.values[1], c.values[2]);
    }
    return {};
}

// Labels a failure with the kind as its enum number, then the rate and the values, so the failing
// row can be found in kCases.
std::string Name(const SCase& c)
{
    std::string s = std::to_string(static_cast<int>(c.kind)) + " @" + std::to_string(c.sampleRate) + ":";
    for (float v : c.values)
        s += " " + std::to_string(v);
    return s;
}

// Each row lists its values in the parameter order that the Tables test checks. The last group
// puts the frequency at or above half the rate, or close enough below it to be bounded as well.
const SCase kCases[] = {
    {EKind::HighShelf, {500.0f, 6.0f}, 44100.0},
    {EKind::HighShelf, {4000.0f, -15.0f}, 48000.0},
    {EKind::HighShelf, {12000.0f, 30.0f}, 96000.0},
    {EKind::LowShelf, {500.0f, 6.0f}, 44100.0},
    {EKind::LowShelf, {150.0f, -24.0f}, 48000.0},
    {EKind::LowShelf, {2500.0f, 12.0f}, 32000.0},
    {EKind::HighPass, {60.0f}, 44100.0},
    {EKind::HighPass, {900.0f}, 48000.0},
    {EKind::HighPass, {9000.0f}, 22050.0},
    {EKind::LowPass, {300.0f}, 44100.0},
    {EKind::LowPass, {7000.0f}, 48000.0},
    {EKind::LowPass, {20000.0f}, 44100.0},
    {EKind::Peak, {1000.0f, 1.0f, 6.0f}, 44100.0},
    {EKind::Peak, {400.0f, 0.25f, -18.0f}, 48000.0},
    {EKind::Peak, {6000.0f, 3.0f, 10.0f}, 44100.0},
    {EKind::Peak, {12000.0f, 0.5f, -40.0f}, 96000.0},
    // at or above half the rate: bounded just below it
    {EKind::HighShelf, {20000.0f, 9.0f}, 32000.0},
    {EKind::LowPass, {20000.0f}, 22050.0},
    {EKind::Peak, {16000.0f, 0.5f, 12.0f}, 22050.0},
    {EKind::HighPass, {22000.0f}, 32000.0},
    {EKind::LowShelf, {20000.0f, -12.0f}, 32000.0},
};

// Frequencies in Hz shared by both response tests. Those at or above half a case's rate are
// skipped there, so at 22050 Hz the list ends with 9000.
const double kProbes[] = {25.0, 90.0, 300.0, 1000.0, 2000.0, 5000.0, 9000.0, 14000.0, 19000.0};

TEST(BiquadBlocks, ProcessedResponseMatchesTheTextbookDesign)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(Name(c));
        std::unique_ptr<CBiquadFilter> block = Make(c.kind);
        block->Initialize(c.sampleRate, nullptr, true);
        // An empty list comes first and must do no harm: the values set right after it still have
        // to give the full response.
        block->SetInputParams(Values({}));
        const CParamsValues values(static_cast<int>(c.values.size()), c.values.data());
        block->SetInputParams(values);
        // The response is computed from these samples alone, so the impulse response has to die
        // away within the 65536 samples. A new case with a very low frequency or a very narrow
        // peak may need a longer run.
        const std::vector<float> h = RunBlock(*block, Impulse(1 << 16));
        const Ref::SSection reference = Reference(c);
        for (double f : kProbes)
        {
            if (f >= c.sampleRate / 2)
                continue;
            SCOPED_TRACE(f);
            const double w = Ref::Omega(f, c.sampleRate);
            const std::complex<double> expected = Ref::Response(reference, w);
            const std::complex<double> measured = Ref::MeasuredResponse(h, w);
            // The limit is absolute for responses up to 1 and relative above that. A response of
            // 10 may be off by 2e-4, one of 0.001 still by 2e-5.
            EXPECT_LT(std::abs(measured - expected), 2e-5 * std::max(1.0, std::abs(expected)));
            // Decibels and phase are compared only above -40 dB. Near a zero of the response a
            // tiny absolute error turns into a large error in both, and the complex comparison
            // above already covers that region.
            if (std::abs(expected) > 1e-2)
            {
                EXPECT_NEAR(Ref::ToDecibels(std::abs(measured)), Ref::ToDecibels(std::abs(expected)), 2e-4);
                EXPECT_NEAR(Ref::AngleDifference(std::arg(measured), std::arg(expected)), 0.0, 2e-4);
            }
        }
    }
}

TEST(BiquadBlocks, PublishedCurvesShowTheResponse)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(Name(c));
        std::unique_ptr<CBiquadFilter> block = Make(c.kind);
        block->Initialize(c.sampleRate, nullptr, true);
        const CParamsValues values(static_cast<int>(c.values.size()), c.values.data());
        block->SetInputParams(values);
        // The curves are read only after this call, which carries pending parameter changes over
        // to them.
        block->UpdateOutputs();
        const IConstCurves& curves = block->GetOutputCurves();
        // A fatal check, since the lines below read curves 0, 1 and 2 by index.
        ASSERT_EQ(curves.GetCount(), 3);
        const Ref::SSection reference = Reference(c);
        for (double f : kProbes)
        {
            if (f >= c.sampleRate / 2)
                continue;
            SCOPED_TRACE(f);
            const std::complex<double> h = Ref::Response(reference, Ref::Omega(f, c.sampleRate));
            const float x = static_cast<float>(f);
            EXPECT_NEAR(curves.GetValue(0).Evaluate(x), std::abs(h), 1e-5 * std::max(1.0, std::abs(h)));
            EXPECT_NEAR(curves.GetValue(1).Evaluate(x), Ref::ToDecibels(std::abs(h)), 2e-3);
            // The phase curve counts lag in whole turns, not radians. A response that trails by 90
            // degrees has an argument of -pi/2 and so a lag of 0.25.
            double lag = -std::arg(h) / (2.0 * Ref::kPi);
            double d = curves.GetValue(2).Evaluate(x) - lag;
            // Removes whole turns from the difference, because the same phase can be written as
            // 0.75 or -0.25. With a curve value of 0.75 and a lag of -0.25, d is 1.0, floor(1.5)
            // is 1 and the result is 0.
            d -= std::floor(d + 0.5);
            EXPECT_NEAR(d, 0.0, 1e-5);
        }
        // Above half the rate nothing is drawn.
        EXPECT_EQ(curves.GetValue(0).Evaluate(static_cast<float>(c.sampleRate * 0.51)), 0.0f);
    }
}

TEST(BiquadBlocks, FrequenciesAboveHalfTheRateGiveStableFinitePaths)
{
    // A 20 kHz band at 32 and 22.05 kHz.
    const double rates[] = {32000.0, 22050.0};
    // The fixed seed repeats the same noise on each run, so a failure can be reproduced.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> x(48000);
    for (float& v : x)
        v = noise(random);
    for (double rate : rates)
    {
        for (int kind = 0; kind < 5; ++kind)
        {
            SCOPED_TRACE(std::to_string(rate) + " kind " + std::to_string(kind));
            std::unique_ptr<CBiquadFilter> block = Make(static_cast<EKind>(kind));
            block->Initialize(rate, nullptr, true);
            // Each kind gets a list of its own length. The peak's 20000 Hz is also above its table
            // maximum of 16000, so the block has to cope with a value outside its published range.
            const CParamsValues values = kind == 4   ? Values({20000.0f, 0.2f, 24.0f})
                                         : kind >= 2 ? Values({20000.0f})
                                                     : Values({20000.0f, 24.0f});
            block->SetInputParams(values);
            const auto& k = block->GetCoefficients();
            // A section is stable when its poles lie inside the unit circle. Testing the
            // coefficients also catches a pole so close to the circle that the noise run would be
            // too short to show the growth.
            EXPECT_LT(Ref::PoleRadius(k.o1, k.o2), 1.0);
            const std::vector<float> y = RunBlock(*block, x);
            float peak = 0.0f;
            for (float v : y)
                peak = std::max(peak, std::fabs(v));
            EXPECT_TRUE(std::isfinite(peak));
            EXPECT_LT(peak, 100.0f);
        }
    }
}

TEST(BiquadBlocks, Tables)
{
    // One block's expected parameter table. The vectors run in parallel, one entry per parameter,
    // and the length of names is the expected parameter count, so a new parameter has to be added
    // to all five.
    struct SRow
    {
        EKind kind;
        const char* product;
        std::vector<const char*> names;
        std::vector<const char*> units;
        std::vector<float> mins, maxs, defaults;
    };
    const SRow rows[] = {
        {EKind::HighShelf,
         "High Shelf Filter",
         {"Frequency", "Gain"},
         {"Hz", "dB"},
         {10, -40},
         {22000, 40},
         {500, 0}},
        {EKind::LowShelf,
         "Low Shelf Filter",
         {"Frequency", "Gain"},
         {"Hz", "dB"},
         {10, -40},
         {22000, 40},
         {500, 0}},
        {EKind::HighPass, "High Pass Filter", {"Frequency"}, {"Hz"}, {10}, {22000}, {500}},
        {EKind::LowPass, "Low Pass Filter", {"Frequency"}, {"Hz"}, {10}, {22000}, {500}},
        {EKind::Peak,
         "Peak Filter",
         {"Frequency", "Bandwidth", "Gain"},
         {"Hz", "Octave", "dB"},
         {20, 0.01f, -40},
         {16000, 5, 40},
         {500, 1, 0}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.product);
        std::unique_ptr<CBiquadFilter> block = Make(row.kind);
        EXPECT_STREQ(block->GetProductInfo().GetName(), row.product);
        EXPECT_STREQ(block->GetProductInfo().GetVersion(), "1.0");
        EXPECT_STREQ(block->GetProductInfo().GetDescription(), "");
        const IParamsInfo& inputs = block->GetInputParamsInfo();
        // Stops the test on a wrong count, because the loop below uses the block's own count to
        // index the vectors of the row.
        ASSERT_EQ(inputs.GetCount(), static_cast<int>(row.names.size()));
        for (int i = 0; i < inputs.GetCount(); ++i)
        {
            SCOPED_TRACE(i);
            const auto* info = inputs.GetAt(i);
            EXPECT_EQ(info->GetType(), 2);
            EXPECT_STREQ(info->GetName(), row.names[size_t(i)]);
            EXPECT_STREQ(info->GetUnit(), row.units[size_t(i)]);
            EXPECT_EQ(info->GetMin(), row.mins[size_t(i)]);
            EXPECT_EQ(info->GetMax(), row.maxs[size_t(i)]);
            EXPECT_EQ(info->GetDefault(), row.defaults[size_t(i)]);
        }
        EXPECT_EQ(block->GetInitParamsInfo().GetCount(), 0);
        EXPECT_EQ(block->GetOutputParamsInfo().GetCount(), 0);
        EXPECT_EQ(block->GetTailSize(), 0);
        EXPECT_EQ(block->GetLatency(), 0);
        EXPECT_EQ(block->GetProcessInfo().GetInputsInfo().GetCount(), 1);
        EXPECT_EQ(block->GetProcessInfo().GetOutputsInfo().GetCount(), 1);
        // One dirty flag for each published curve, in the same order as the curves.
        EXPECT_EQ(block->GetOutputCurvesDirty().GetCount(), 3);

        const ICurvesInfo& curves = block->GetOutputCurvesInfo();
        ASSERT_EQ(curves.GetCount(), 3);
        // This order is what callers index by: 0 is the linear gain, 1 the gain in decibels and 2
        // the phase. PublishedCurvesShowTheResponse relies on it.
        const char* curveNames[] = {"Frequency Response (Gain)", "Frequency Response (Gain dB)",
                                    "Frequency Response (Phase)"};
        const char* yNames[] = {"Gain", "Gain", "Phase"};
        const char* yUnits[] = {"dB", "dB", ""};
        // The first two ranges are the same span on two scales: -40 dB is 10^(-40/20) = 0.01 and
        // 40 dB is 100, with 0 dB and 1 as the defaults. The phase runs over one turn, from 0 to
        // 1.
        const float yMin[] = {0.01f, -40.0f, 0.0f}, yMax[] = {100.0f, 40.0f, 1.0f},
                    yDef[] = {1.0f, 0.0f, 0.0f};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const auto* curve = curves.GetAt(i);
            EXPECT_STREQ(curve->GetName(), curveNames[i]);
            EXPECT_STREQ(curve->GetXInfo().GetName(), "Frequency");
            EXPECT_STREQ(curve->GetXInfo().GetUnit(), "Hz");
            EXPECT_EQ(curve->GetXInfo().GetMin(), 20.0f);
            EXPECT_EQ(curve->GetXInfo().GetMax(), 22000.0f);
            EXPECT_EQ(curve->GetXInfo().GetDefault(), 20.0f);
            EXPECT_STREQ(curve->GetYInfo().GetName(), yNames[i]);
            EXPECT_STREQ(curve->GetYInfo().GetUnit(), yUnits[i]);
            EXPECT_EQ(curve->GetYInfo().GetMin(), yMin[i]);
            EXPECT_EQ(curve->GetYInfo().GetMax(), yMax[i]);
            EXPECT_EQ(curve->GetYInfo().GetDefault(), yDef[i]);
        }
    }
}

TEST(BiquadBlocks, NeverInitializedOutputsSilenceAndIgnoresParameters)
{
    for (int kind = 0; kind < 5; ++kind)
    {
        SCOPED_TRACE(kind);
        std::unique_ptr<CBiquadFilter> block = Make(static_cast<EKind>(kind));
        // Three values are enough for any of the five kinds, so the list cannot be turned down for
        // being short. Only the absent Initialize call explains why the coefficients stay at their
        // defaults.
        block->SetInputParams(Values({1000.0f, 1.0f, 6.0f}));
        EXPECT_EQ(block->GetCoefficients(), Orvel::Audio::DSP::Algorithm::SBiquadCoefficients());
        // The ramp tries the other way in: parameters that arrive with Process must be ignored as
        // well, which the second coefficient check confirms.
        const CVariations ramp({{1000.0f, 1.0f, 6.0f}, {1.0f, 0.0f, 0.1f}});
        // The input is not silent, so zeros at the output show that the block wrote silence and
        // did not pass its input on.
        const std::vector<float> y = RunBlock(*block, std::vector<float>(64, 0.5f), &ramp);
        for (float v : y)
            EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(block->GetCoefficients(), Orvel::Audio::DSP::Algorithm::SBiquadCoefficients());
        EXPECT_EQ(block->GetInvSampleRate(), 0.0);
    }
}

TEST(BiquadBlocks, InitializeAppliesTheDefaultsAndAZeroRateProcessesNothing)
{
    CPeakFilter peak;
    peak.Initialize(48000.0, nullptr, true);
    EXPECT_EQ(peak.GetInvSampleRate(), 1.0 / 48000.0);
    // Initialize with true applies the table defaults of 500 Hz, 1 octave and 0 dB. Here 500 Hz at
    // 48000 gives 500 / 48000 * 2 pi, about 0.0654.
    EXPECT_FLOAT_EQ(peak.GetParams(0).w, static_cast<float>(500.0 / 48000.0 * 2.0 * Ref::kPi));
    EXPECT_EQ(peak.GetParams(0).h, 0.5f);
    EXPECT_EQ(peak.GetParams(0).a, 1.0f);
    // Re-initialized at another rate without resetting the inputs, the block
    // keeps its coefficients until the next parameters.
    peak.SetInputParams(Values({2000.0f, 1.0f, 6.0f}));
    // Taken after values other than the defaults, so the comparison below would also notice a
    // silent return to the defaults.
    const auto before = peak.GetCoefficients();
    peak.Initialize(96000.0, nullptr, false);
    EXPECT_EQ(peak.GetCoefficients(), before);
    EXPECT_EQ(peak.GetInvSampleRate(), 1.0 / 96000.0);
    // Both response objects keep an inverse rate of their own. It has to follow the new rate at
    // once, although the coefficients wait for the next parameters.
    EXPECT_EQ(peak.GetGainResponse().GetInvSampleRate(), 1.0 / 96000.0);
    EXPECT_EQ(peak.GetPhaseResponse().GetInvSampleRate(), 1.0 / 96000.0);
    // A rate of 0 processes nothing and divides by nothing.
    peak.Initialize(0.0, nullptr, false);
    EXPECT_EQ(peak.GetInvSampleRate(), 0.0);
    const std::vector<float> y = RunBlock(peak, std::vector<float>(32, 1.0f));
    for (float v : y)
        EXPECT_EQ(v, 0.0f);
}

TEST(BiquadBlocks, SkipSamplesAndTail)
{
    CLowPassFilter block;
    block.Initialize(44100.0, nullptr, true);
    RunBlock(block, std::vector<float>(16, 1.0f));
    const auto state = block.GetState();
    // Skipping nothing must leave the history alone, while skipping a single sample already clears
    // it completely.
    block.SkipSamples(0);
    EXPECT_EQ(block.GetState(), state);
    block.SkipSamples(1);
    EXPECT_EQ(block.GetState(), Orvel::Audio::DSP::Algorithm::SBiquadState());
    // With the history cleared, the first output depends on the current input alone, so it must
    // equal b0 times 0.5 exactly. Any remainder of the earlier ones would change it.
    const std::vector<float> y = RunBlock(block, std::vector<float>{0.5f});
    EXPECT_EQ(y[0], static_cast<float>(block.GetCoefficients().b0 * 0.5));

    // Tail size 0: the tail writes silence and clears the state.
    RunBlock(block, std::vector<float>(16, 1.0f));
    // Filled with 3 so that zeros afterwards prove the tail call wrote to the buffer and did not
    // just leave it.
    std::vector<float> out(8, 3.0f);
    CAudioStream stream(out.data(), 0, 8);
    CAudioStreams outputs(1, &stream);
    // The result false says that no tail is left to fetch after this call.
    EXPECT_FALSE(block.ProcessTail(outputs, 8, nullptr));
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(block.GetState(), Orvel::Audio::DSP::Algorithm::SBiquadState());
}

TEST(BiquadBlocks, OneEntryChangesTheCoefficientsBeforeTheFirstSample)
{
    CPeakFilter a, b;
    a.Initialize(44100.0, nullptr, true);
    b.Initialize(44100.0, nullptr, true);
    // A single entry holds values without increments, so block a has to behave as if
    // SetInputParams had been called just before the samples.
    const CVariations one({{3000.0f, 0.7f, 9.0f}});
    // Feeds b from the same entry that a receives, so both work from identical floats and the
    // outputs can be compared for exact equality.
    b.SetInputParams(*one.GetAt(0));
    std::vector<float> x(512);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin(0.05f * static_cast<float>(i));
    EXPECT_EQ(RunBlock(a, x, &one), RunBlock(b, x));
    // The values outlast the call: a keeps the coefficients of the entry after Process returns.
    EXPECT_EQ(a.GetCoefficients(), b.GetCoefficients());
}

// Values at sample m of a ramp in user units: v0 + m d1 + m (m + 1) / 2 d2.
std::vector<float> RampValues(const std::vector<float>& v0, const std::vector<float>& d1,
                              const std::vector<float>& d2, int m)
{
    std::vector<float> v(v0.size());
    // The second increment is added to the first before the first is added to the value, hence m
    // (m + 1) / 2. Starting at 4000 with -5 and 0.01, sample 2 has 4000 - 10 + 3 * 0.01 = 3990.03.
    // Sample 0 has v0 itself, and an empty d2 counts as zero.
    for (size_t p = 0; p < v0.size(); ++p)
        v[p] = static_cast<float>(v0[p] + m * static_cast<double>(d1[p]) +
                                  0.5 * m * (m + 1.0) * (d2.empty() ? 0.0 : static_cast<double>(d2[p])));
    return v;
}

TEST(BiquadBlocks, RampsFilterSampleMWithTheValuesAfterMIncrements)
{
    // Start values and per-sample increments in user units. An empty d2 means a linear ramp and
    // leads to a variation list with two entries.
    struct SRamp
    {
        EKind kind;
        std::vector<float> v0, d1, d2;
    };
    const SRamp ramps[] = {
        {EKind::Peak, {500.0f, 1.0f, -12.0f}, {10.0f, 0.002f, 0.05f}, {}},
        // (a float factor of a quadratic gain ramp is too coarse to compare)
        {EKind::Peak, {4000.0f, 2.0f, 12.0f}, {-5.0f, -0.001f, -0.02f}, {0.01f, 0.00001f, 0.0f}},
        {EKind::HighShelf, {1000.0f, 0.0f}, {3.0f, 0.03f}, {}},
        {EKind::LowShelf, {200.0f, 10.0f}, {-0.2f, -0.02f}, {0.0f, -0.0001f}},
        {EKind::HighPass, {1000.0f}, {5.0f}, {}},
        {EKind::LowPass, {9000.0f}, {-8.0f}, {0.005f}},
    };
    // The ramps are sized for this length and stay inside the parameter ranges up to their last
    // sample. The first one ends at sample 299 with 500 + 2990 = 3490 Hz, a bandwidth of 1.598 and
    // 2.95 dB. A longer run needs smaller increments.
    const int n = 300;
    std::vector<float> x(static_cast<size_t>(n));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (float& v : x)
        v = noise(random);
    for (const SRamp& r : ramps)
    {
        SCOPED_TRACE(static_cast<int>(r.kind));
        std::unique_ptr<CBiquadFilter> ramped = Make(r.kind);
        std::unique_ptr<CBiquadFilter> stepped = Make(r.kind);
        ramped->Initialize(44100.0, nullptr, true);
        stepped->Initialize(44100.0, nullptr, true);
        std::unique_ptr<CVariations> variations;
        if (r.d2.empty())
            variations.reset(new CVariations({r.v0, r.d1}));
        else
            variations.reset(new CVariations({r.v0, r.d1, r.d2}));
        const std::vector<float> y = RunBlock(*ramped, x, variations.get());
        for (int m = 0; m < n; ++m)
        {
            // The stepped block gets its values worked out directly for sample m, so no rounding
            // builds up in them as it does in the ramped block.
            const std::vector<float> v = RampValues(r.v0, r.d1, r.d2, m);
            const CVariations one({v});
            // One sample per call with one entry: the coefficients change before the sample, and
            // the history carries over from the call before. This makes the stepped block a slow
            // but direct model of the ramp.
            const std::vector<float> ym = RunBlock(*stepped, std::vector<float>{x[size_t(m)]}, &one);
            // float parameter sets: a factor's rounding adds up over the ramp
            ASSERT_NEAR(y[size_t(m)], ym[0], 1e-3f * std::max(1.0f, std::fabs(ym[0]))) << m;
        }
        // A ramp moves the coefficients without any SetInputParams call, and the curves still have
        // to be marked as out of date.
        EXPECT_TRUE(ramped->AreCurvesChanged());
    }
}

TEST(BiquadBlocks, OnlyTheFirstThreeEntriesAreUsed)
{
    CPeakFilter a, b;
    a.Initialize(44100.0, nullptr, true);
    b.Initialize(44100.0, nullptr, true);
    const CVariations three({{800.0f, 1.0f, 3.0f}, {1.0f, 0.001f, 0.01f}, {0.01f, 0.0f, 0.0f}});
    // The fourth entry is far larger than the others, so using it in any way would break the exact
    // equality below.
    const CVariations four(
        {{800.0f, 1.0f, 3.0f}, {1.0f, 0.001f, 0.01f}, {0.01f, 0.0f, 0.0f}, {100.0f, 100.0f, 100.0f}});
    const std::vector<float> x(200, 0.3f);
    EXPECT_EQ(RunBlock(a, x, &three), RunBlock(b, x, &four));
}

TEST(BiquadBlocks, InPlaceEqualsSeparateBuffers)
{
    CHighShelfFilter a, b;
    a.Initialize(48000.0, nullptr, true);
    b.Initialize(48000.0, nullptr, true);
    const CVariations ramp({{2000.0f, -6.0f}, {1.0f, 0.01f}});
    std::vector<float> x(256);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::cos(0.3f * static_cast<float>(i));
    const std::vector<float> separate = RunBlock(a, x, &ramp);
    std::vector<float> buffer = x;
    CAudioStream stream(buffer.data(), 0, static_cast<int>(buffer.size()));
    CAudioStreams list(1, &stream);
    // The same list is both input and output. A section that wrote a sample before it had read it
    // would feed its own output back and differ from the run with separate buffers.
    b.Process(list, list, static_cast<int>(buffer.size()), &ramp);
    EXPECT_EQ(buffer, separate);
}

TEST(BiquadBlocks, ManySmallBlocksGiveTheSameSamplesAsOne)
{
    std::vector<float> x(4096);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (float& v : x)
        v = noise(random);
    for (int kind = 0; kind < 5; ++kind)
    {
        SCOPED_TRACE(kind);
        std::unique_ptr<CBiquadFilter> whole = Make(static_cast<EKind>(kind));
        std::unique_ptr<CBiquadFilter> parts = Make(static_cast<EKind>(kind));
        whole->Initialize(44100.0, nullptr, true);
        parts->Initialize(44100.0, nullptr, true);
        const CParamsValues values = Values({1200.0f, 0.8f, 7.0f});
        const CParamsValues shelf = Values({1200.0f, 7.0f});
        // Shelves take the gain as their second value, so they get a list of their own. With the
        // three-value list their gain would be 0.8 dB and not 7, and the test would hardly
        // exercise them.
        whole->SetInputParams(kind < 2 ? shelf : values);
        parts->SetInputParams(kind < 2 ? shelf : values);
        const std::vector<float> expected = RunBlock(*whole, x);
        std::vector<float> y;
        // Uneven sizes, down to a single sample, so that block borders fall at many different
        // places in the signal.
        const int sizes[] = {1, 7, 64, 129, 500};
        size_t at = 0;
        for (int i = 0; at < x.size(); ++i)
        {
            // Cuts the last part to what is left. Five rounds of 701 samples and the sizes 1, 7,
            // 64 and 129 leave 390 of the 4096, so the final 500 shrinks to 390.
            const size_t size = std::min(static_cast<size_t>(sizes[i % 5]), x.size() - at);
            const std::vector<float> part(x.begin() + static_cast<long>(at),
                                          x.begin() + static_cast<long>(at + size));
            const std::vector<float> out = RunBlock(*parts, part);
            y.insert(y.end(), out.begin(), out.end());
            at += size;
        }
        // Exact equality holds only if the whole history is kept between calls, with no rounding
        // or reset at a block border.
        EXPECT_EQ(y, expected);
    }
}

TEST(BiquadBlocks, CurveFlagsFollowRealChanges)
{
    CPeakFilter block;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(block.GetOutputCurvesDirty().GetAt(i)->IsDirty());
    block.Initialize(44100.0, nullptr, true);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(block.GetOutputCurvesDirty().GetAt(i)->IsDirty());
        // The flags stay up until the reader clears them. Without this, the checks after the next
        // UpdateOutputs would still see the change made by Initialize.
        block.GetOutputCurvesDirty().GetAt(i)->ClearDirty();
    }
    // The same values again: nothing to redraw.
    block.SetInputParams(Values({500.0f, 1.0f, 0.0f}));
    // The pending mark and the dirty flags are separate. The mark is up here although the values
    // equal the defaults; UpdateOutputs takes it down and leaves the flags clear, because the
    // curves did not really change.
    EXPECT_TRUE(block.AreCurvesChanged());
    block.UpdateOutputs();
    EXPECT_FALSE(block.AreCurvesChanged());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(block.GetOutputCurvesDirty().GetAt(i)->IsDirty());
    // New values: all three curves changed.
    block.SetInputParams(Values({900.0f, 1.0f, 3.0f}));
    block.UpdateOutputs();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(block.GetOutputCurvesDirty().GetAt(i)->IsDirty());
    EXPECT_EQ(block.GetGainResponse().GetCoefficients(), block.GetCoefficients());
    EXPECT_EQ(block.GetPhaseResponse().GetCoefficients(), block.GetCoefficients());

    // A copy starts with clear flags and its own curves.
    const CPeakFilter copy(block);
    // The source's flags are still up at this point, so clear flags here show that they were not
    // copied.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(const_cast<CPeakFilter&>(copy).GetOutputCurvesDirty().GetAt(i)->IsDirty());
    // The copy's curve list must point at the copy's own response object. A pointer taken over
    // from the source would show the source's later changes and dangle once the source is
    // destroyed. The cast brings both sides to the same base type before the addresses are
    // compared.
    EXPECT_EQ(&copy.GetOutputCurves().GetValue(0),
              static_cast<const Orvel::Math::IFunction*>(&copy.GetGainResponse()));
    EXPECT_EQ(copy.GetOutputCurves().GetValue(0).Evaluate(900.0f),
              block.GetOutputCurves().GetValue(0).Evaluate(900.0f));
    EXPECT_EQ(copy.GetOutputCurves().GetValue(1).Evaluate(900.0f),
              block.GetOutputCurves().GetValue(1).Evaluate(900.0f));
}

TEST(BiquadBlocks, CopiesProcessExactlyAsTheirSource)
{
    CPeakFilter source;
    source.Initialize(44100.0, nullptr, true);
    const CVariations ramp({{700.0f, 0.5f, -9.0f}, {0.5f, 0.0f, 0.01f}});
    std::vector<float> x(300);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin(0.02f * static_cast<float>(i * i % 97));
    // Runs a ramp first, so that the copies have to take over history and coefficients that differ
    // from those of a fresh block.
    RunBlock(source, x, &ramp);

    CPeakFilter constructed(source);
    CPeakFilter assigned;
    assigned = source;
    // Clone hands over a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    std::unique_ptr<IFilter> cloned(source.Clone());
    const CVariations next({{900.0f, 0.6f, -3.0f}, {-0.5f, 0.001f, 0.02f}});
    // The source may run on only after all three copies are made, since this call moves its
    // history forward.
    const std::vector<float> expected = RunBlock(source, x, &next);
    EXPECT_EQ(RunBlock(constructed, x, &next), expected);
    EXPECT_EQ(RunBlock(assigned, x, &next), expected);
    EXPECT_EQ(RunBlock(*cloned, x, &next), expected);
}

TEST(BiquadBlocks, NonFiniteInputDoesNotStayInTheFilter)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float b : bad)
    {
        for (int kind = 0; kind < 5; ++kind)
        {
            SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(b));
            std::unique_ptr<CBiquadFilter> block = Make(static_cast<EKind>(kind));
            block->Initialize(44100.0, nullptr, true);
            // The frequency of 19000 Hz lies close to half the rate of 44100, and the value lists
            // differ in length by kind as in the tests above.
            const CParamsValues values = kind == 4   ? Values({19000.0f, 0.3f, 12.0f})
                                         : kind >= 2 ? Values({19000.0f})
                                                     : Values({19000.0f, 12.0f});
            block->SetInputParams(values);
            std::vector<float> x(20000, 0.25f);
            x[100] = b;
            const std::vector<float> y = RunBlock(*block, x);
            // The bad sample at 100 may reach the outputs 100, 101 and 102 directly, as a
            // second-order section looks back two inputs. From 103 on it could survive only
            // through the feedback, which is what must not happen.
            for (size_t i = 103; i < y.size(); ++i)
                ASSERT_TRUE(std::isfinite(y[i])) << i;
            // The stored history is checked as well as the output, because a bad value left there
            // would come back in a later block.
            const auto& s = block->GetState();
            EXPECT_TRUE(std::isfinite(s.x1) && std::isfinite(s.x2) && std::isfinite(s.y1) &&
                        std::isfinite(s.y2));
        }
    }
}

TEST(BiquadBlocks, ABurstThenSilenceLeavesExactZeroState)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> burst(2048);
    for (float& v : burst)
        v = noise(random);
    // 131072 samples, about 2.7 seconds at 48000 Hz, give even the slow settings below time to run
    // out.
    const std::vector<float> silence(1 << 17, 0.0f);
    for (int kind = 0; kind < 5; ++kind)
    {
        SCOPED_TRACE(kind);
        std::unique_ptr<CBiquadFilter> block = Make(static_cast<EKind>(kind));
        block->Initialize(48000.0, nullptr, true);
        // Low frequencies with gains of 40 dB make the shelves and the peak ring for long, so the
        // decay passes slowly through the range of very small numbers.
        const CParamsValues values = kind == 4   ? Values({100.0f, 2.0f, 40.0f})
                                     : kind >= 2 ? Values({40.0f})
                                                 : Values({60.0f, 40.0f});
        block->SetInputParams(values);
        RunBlock(*block, burst);
        const std::vector<float> tail = RunBlock(*block, silence);
        // FLT_MIN is the smallest normal float, so an output is either exactly zero or a normal
        // number. Subnormal outputs, which are slow to process on many processors, are not
        // allowed.
        for (float v : tail)
            ASSERT_TRUE(v == 0.0f || std::fabs(v) >= FLT_MIN);
        // A recursive decay only approaches zero in theory. An exactly cleared state therefore
        // requires the block to drop tiny values itself.
        EXPECT_EQ(block->GetState(), Orvel::Audio::DSP::Algorithm::SBiquadState());
    }
}

// Entries of their own lengths.
class CUnevenVariations : public IParamsVariations
{
public:
    // Copies both vectors into members, so temporaries can be passed in. The two may differ in
    // length, which is the point of the class.
    CUnevenVariations(const CParamsValues& first, const CParamsValues& second)
        : m_first(first), m_second(second)
    {
    }
    int GetCount() const override { return 2; }
    // Index 0 gives the first entry and any other index the second, without a range check. The
    // pointers refer to members, so they are valid only while this object lives.
    const Orvel::Containers::TIConstValueVector<float>* GetAt(int index) const override
    {
        const Orvel::Containers::TIConstValueVector<float>& entry = m_first;
        const Orvel::Containers::TIConstValueVector<float>& other = m_second;
        if (index == 0)
            return &entry;
        return &other;
    }

private:
    CParamsValues m_first;
    CParamsValues m_second;
};

TEST(BiquadBlocks, ShortValueVectorsAreIgnored)
{
    CPeakFilter block;
    block.Initialize(44100.0, nullptr, true);
    const auto before = block.GetCoefficients();
    // The peak needs three values. A list of two is dropped as a whole, so not even its valid
    // frequency takes effect.
    block.SetInputParams(Values({1000.0f, 2.0f}));
    EXPECT_EQ(block.GetCoefficients(), before);
    // The start values are complete and only the increments are short, so the block has to check
    // the length of each entry and not just of the first.
    const CUnevenVariations shortRamp(Values({1000.0f, 1.0f, 6.0f}), Values({1.0f}));
    const std::vector<float> y = RunBlock(block, std::vector<float>(10, 0.5f), &shortRamp);
    // The short entry must not be taken over in part: its frequency increment of 1 would otherwise
    // show up here.
    EXPECT_EQ(block.GetParams(1).w, 0.0f);
    for (float v : y)
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace

namespace
{

// Two sections run side by side give, sample for sample, what each block's
// Process gives on its own, and end in the same state: interleaved streams,
// a peak and a low cut, over several blocks.
TEST(BiquadPair, SideBySideMatchesEachBlocksProcess)
{
    using namespace Orvel::Audio::DSP;
    using namespace Orvel::Audio::DSP::Filters;
    CPeakFilter peakPair, peakSolo;
    CHighPassFilter cutPair, cutSolo;
    // All four blocks start from the same rate and defaults, so a later difference can come only
    // from the way they are run.
    for (CBiquadFilter* f : std::initializer_list<CBiquadFilter*>{&peakPair, &peakSolo, &cutPair, &cutSolo})
        f->Initialize(44100.0, nullptr, true);
    CParamsValues peakValues(3), cutValues(1);
    peakValues.SetValue(0, 1000.0f);
    peakValues.SetValue(1, 1.0f);
    peakValues.SetValue(2, 9.0f);
    cutValues.SetValue(0, 300.0f);
    peakPair.SetInputParams(peakValues);
    peakSolo.SetInputParams(peakValues);
    cutPair.SetInputParams(cutValues);
    cutSolo.SetInputParams(cutValues);
    const int n = 500;
    // Both buffers hold 500 frames of two interleaved channels: even indices belong to the peak,
    // odd ones to the low cut.
    std::vector<float> pair(2 * n), solo(2 * n);
    uint32_t seed = 31u;
    for (int block = 0; block < 6; ++block)
    {
        for (int i = 0; i < 2 * n; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits of the seed, less 2^23, divided by 2^23, give a float in [-1, 1)
            // without rounding. Upper bits of 0 give -1, and 2^23 gives 0. Both buffers receive
            // the same sample.
            pair[size_t(i)] = solo[size_t(i)] = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
        }
        // Two views of one buffer, starting at 0 and 1 with a step of 2, so each solo block
        // touches only its own channel.
        CAudioStream left(solo.data(), 0, 2 * n, 2), right(solo.data(), 1, 2 * n, 2);
        CAudioStreams leftList(1, &left), rightList(1, &right);
        peakSolo.Process(leftList, leftList, n, nullptr);
        cutSolo.Process(rightList, rightList, n, nullptr);
        // Works in place on the interleaved buffer: each section gets its own start pointer and
        // step, and the last argument counts samples per section, not floats in the buffer.
        CBiquadFilter::ProcessPair(peakPair, pair.data(), 2, cutPair, pair.data() + 1, 2, n);
        // The buffers are refilled for each block while the histories run on, so an error in the
        // state left by one block shows up in the next.
        for (int i = 0; i < 2 * n; ++i)
            ASSERT_EQ(pair[size_t(i)], solo[size_t(i)]) << block << " " << i;
    }
    EXPECT_EQ(peakPair.GetState(), peakSolo.GetState());
    EXPECT_EQ(cutPair.GetState(), cutSolo.GetState());
}

} // namespace
