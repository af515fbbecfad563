// Second-order section designs and the difference equation: responses
// against the textbook designs evaluated on the unit circle, the bound below
// half the sample rate, and the stored state (no subnormal, recovery from
// non-finite input).

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"

#include <gtest/gtest.h>

#include "Orvel/Audio/DSP/Algorithm/CookbookReference.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP::Algorithm;
namespace Ref = Orvel::Testing::Biquad;

enum class EDesign
{
    HighShelf,
    LowShelf,
    HighPass,
    LowPass,
    Peak
};

// Gives the trace messages a readable name; the final return is reached only by a value outside
// the enumeration.
const char* DesignName(EDesign design)
{
    switch (design)
    {
    case EDesign::HighShelf:
        return "high shelf";
    case EDesign::LowShelf:
        return "low shelf";
    case EDesign::HighPass:
        return "high pass";
    case EDesign::LowPass:
        return "low pass";
    case EDesign::Peak:
        return "peak";
    }
    return "?";
}

// One design in user units: hertz and decibels. The cut filters ignore the gain, and everything
// but the peak ignores the bandwidth, so the table holds 0 there.
struct SCase
{
    EDesign design;
    double frequency;
    double sampleRate;
    double gaindB;
    double bandwidth; // octaves, peak only
};

// The section as this library designs it from the user values.
SBiquadCoefficients Design(const SCase& c)
{
    // The angle is computed from a float frequency and stored as a float, while the reference
    // stays in double. The tolerances of the comparisons have to absorb that rounding.
    const float w = FrequencyToAngle(static_cast<float>(c.frequency), 1.0 / c.sampleRate);
    const float g = static_cast<float>(c.gaindB);
    switch (c.design)
    {
    case EDesign::HighShelf:
        return ComputeHighShelf(w, ShelfAmplitudeRoot(g));
    case EDesign::LowShelf:
        return ComputeLowShelf(w, ShelfAmplitudeRoot(g));
    case EDesign::HighPass:
        return ComputeHighPass(w);
    case EDesign::LowPass:
        return ComputeLowPass(w);
    case EDesign::Peak:
        // The library takes half the bandwidth, the reference a Q of 1 / bandwidth. One octave is
        // therefore 0.5 here and Q = 1 there; 2.5 octaves are 1.25 and Q = 0.4.
        return ComputePeak(w, static_cast<float>(c.bandwidth * 0.5), PeakAmplitude(g));
    }
    return {};
}

// The textbook section at the exact angle.
Ref::SSection Reference(const SCase& c, double frequency)
{
    // The design frequency comes from the parameter, not from the case, which supplies only the
    // rate, the gain and the bandwidth.
    const double w0 = Ref::Omega(frequency, c.sampleRate);
    switch (c.design)
    {
    case EDesign::HighShelf:
        return Ref::HighShelf(w0, c.gaindB);
    case EDesign::LowShelf:
        return Ref::LowShelf(w0, c.gaindB);
    case EDesign::HighPass:
        // A Q of 1 / sqrt(2), about 0.707, gives the maximally flat response with -3.01 dB at the
        // design frequency. The library's cut filters take no Q, so they must match this fixed
        // one.
        return Ref::HighPass(w0, 1.0 / std::sqrt(2.0));
    case EDesign::LowPass:
        return Ref::LowPass(w0, 1.0 / std::sqrt(2.0));
    case EDesign::Peak:
        return Ref::Peak(w0, 1.0 / c.bandwidth, c.gaindB);
    }
    return {};
}

// Runs the section from a fresh state on a single 1 followed by zeros, so the result depends on
// the coefficients alone.
std::vector<float> ImpulseResponse(const SBiquadCoefficients& coefficients, int length)
{
    SBiquadState state;
    std::vector<float> h(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n)
        h[static_cast<size_t>(n)] = ProcessBiquadSample(coefficients, state, n == 0 ? 1.0f : 0.0f);
    return h;
}

// Each design appears at several rates, and the shelves and the peak with both boost and cut. All
// frequencies lie below the bound near half the rate, so these cases compare the unbounded
// designs.
const SCase kCases[] = {
    {EDesign::HighShelf, 500.0, 44100.0, 6.0, 0.0},    {EDesign::HighShelf, 3000.0, 48000.0, -12.0, 0.0},
    {EDesign::HighShelf, 10000.0, 96000.0, 24.0, 0.0}, {EDesign::LowShelf, 500.0, 44100.0, 6.0, 0.0},
    {EDesign::LowShelf, 120.0, 48000.0, -18.0, 0.0},   {EDesign::LowShelf, 2000.0, 32000.0, 40.0, 0.0},
    {EDesign::HighPass, 80.0, 44100.0, 0.0, 0.0},      {EDesign::HighPass, 1000.0, 48000.0, 0.0, 0.0},
    {EDesign::HighPass, 12000.0, 44100.0, 0.0, 0.0},   {EDesign::LowPass, 200.0, 44100.0, 0.0, 0.0},
    {EDesign::LowPass, 5000.0, 48000.0, 0.0, 0.0},     {EDesign::LowPass, 18000.0, 44100.0, 0.0, 0.0},
    {EDesign::Peak, 1000.0, 44100.0, 6.0, 1.0},        {EDesign::Peak, 250.0, 48000.0, -15.0, 0.3},
    {EDesign::Peak, 8000.0, 44100.0, 12.0, 2.5},       {EDesign::Peak, 3000.0, 96000.0, -40.0, 0.1},
};

// Probes at or above half the rate of a case are skipped by the tests: at 32000 Hz both 16000 and
// 21000 drop out, at 44100 Hz all nine remain.
const double kProbeFrequencies[] = {30.0, 100.0, 440.0, 1000.0, 2500.0, 6000.0, 11000.0, 16000.0, 21000.0};

TEST(BiquadDesign, MagnitudeAndPhaseFollowTheTextbookDesigns)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(std::string(DesignName(c.design)) + " at " + std::to_string(c.frequency) + " Hz, " +
                     std::to_string(c.sampleRate) + " Hz, " + std::to_string(c.gaindB) + " dB");
        const SBiquadCoefficients k = Design(c);
        const Ref::SSection reference = Reference(c, c.frequency);
        std::vector<double> probes(std::begin(kProbeFrequencies), std::end(kProbeFrequencies));
        // The design frequency is probed too, since a peak has its full gain there and a cut
        // filter its -3 dB point, which the fixed probes can miss.
        probes.push_back(c.frequency);
        for (double f : probes)
        {
            if (f >= c.sampleRate / 2)
                continue;
            SCOPED_TRACE("probe " + std::to_string(f) + " Hz");
            const double w = Ref::Omega(f, c.sampleRate);
            const std::complex<double> expected = Ref::Response(reference, w);
            const std::complex<double> actual = Ref::EquationResponse(k.b0, k.b1, k.b2, k.o1, k.o2, w);
            // A difference in decibels is a relative error: 1e-4 dB is a factor of about
            // 1.0000115, as strict deep in a stop band as at full gain.
            EXPECT_NEAR(Ref::ToDecibels(std::abs(actual)), Ref::ToDecibels(std::abs(expected)), 1e-4);
            // std::arg jumps between pi and -pi, so subtracting directly could give nearly 2 pi
            // for two almost equal phases.
            EXPECT_NEAR(Ref::AngleDifference(std::arg(actual), std::arg(expected)), 0.0, 1e-5);
        }
    }
}

// Checks the sample loop itself, where the test before it evaluates only the coefficients. The
// impulse response is measured at the probes and compared with the textbook response.
TEST(BiquadDesign, TheDifferenceEquationHasTheDesignedResponse)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(std::string(DesignName(c.design)) + " at " + std::to_string(c.frequency) + " Hz");
        // 65536 samples, about 1.5 s at 44100 Hz. The response has to die away within them,
        // because whatever is cut off would appear as an error in the measurement.
        const std::vector<float> h = ImpulseResponse(Design(c), 1 << 16);
        const Ref::SSection reference = Reference(c, c.frequency);
        for (double f : kProbeFrequencies)
        {
            if (f >= c.sampleRate / 2)
                continue;
            SCOPED_TRACE("probe " + std::to_string(f) + " Hz");
            const double w = Ref::Omega(f, c.sampleRate);
            const std::complex<double> expected = Ref::Response(reference, w);
            const std::complex<double> measured = Ref::MeasuredResponse(h, w);
            // The limit is absolute up to a gain of 1 and relative above it: where a 40 dB shelf
            // reaches a gain of 100, it is 1e-3.
            EXPECT_LT(std::abs(measured - expected), 1e-5 * std::max(1.0, std::abs(expected)));
            // For a very small response the remaining error is large next to the value and would
            // turn its phase, so phase is compared only above 0.01, which is -40 dB.
            if (std::abs(expected) > 1e-2)
            {
                EXPECT_NEAR(Ref::AngleDifference(std::arg(measured), std::arg(expected)), 0.0, 1e-4);
            }
        }
    }
}

TEST(BiquadDesign, KnownPoints)
{
    const double rate = 48000.0;
    const double inv = 1.0 / rate;
    // Linear gain at a frequency in hertz, taken from the coefficients without running any
    // samples; it is tied to the 48000 Hz rate above.
    auto gainAt = [&](const SBiquadCoefficients& k, double f)
    { return std::abs(Ref::EquationResponse(k.b0, k.b1, k.b2, k.o1, k.o2, Ref::Omega(f, rate))); };

    // Cut filters are -3.01 dB at their frequency.
    EXPECT_NEAR(Ref::ToDecibels(gainAt(ComputeHighPass(FrequencyToAngle(1000.0f, inv)), 1000.0)), -3.0103,
                1e-3);
    EXPECT_NEAR(Ref::ToDecibels(gainAt(ComputeLowPass(FrequencyToAngle(1000.0f, inv)), 1000.0)), -3.0103,
                1e-3);
    // A one-octave peak has Q = 1 and the full gain at its centre.
    EXPECT_NEAR(gainAt(ComputePeak(FrequencyToAngle(2000.0f, inv), 0.5f, PeakAmplitude(9.0f)), 2000.0),
                std::pow(10.0, 9.0 / 20.0), 1e-5);
    // A +6 dB high shelf is about 2 near half the rate and 1 near 0 Hz; a low
    // shelf the reverse.
    const SBiquadCoefficients high =
        ComputeHighShelf(FrequencyToAngle(1000.0f, inv), ShelfAmplitudeRoot(6.0f));
    // 6 dB is 10^(6 / 20) = 10^0.3, about 1.995. The probe lies 10 Hz below half the rate, where
    // the shelf has reached its plateau.
    EXPECT_NEAR(gainAt(high, 23990.0), std::pow(10.0, 0.3), 1e-3);
    EXPECT_NEAR(gainAt(high, 1.0), 1.0, 1e-5);
    const SBiquadCoefficients low = ComputeLowShelf(FrequencyToAngle(1000.0f, inv), ShelfAmplitudeRoot(6.0f));
    EXPECT_NEAR(gainAt(low, 1.0), std::pow(10.0, 0.3), 1e-5);
    EXPECT_NEAR(gainAt(low, 23990.0), 1.0, 1e-3);
    // Near 0 Hz a high-pass and near half the rate a low-pass pass the signal.
    EXPECT_NEAR(gainAt(ComputeHighPass(FrequencyToAngle(1.0f, inv)), 10000.0), 1.0, 1e-6);
    // 23900 / 48000 is 0.498 of the rate, still under the bound of 0.499, so the requested
    // frequency is used unchanged.
    EXPECT_NEAR(gainAt(ComputeLowPass(FrequencyToAngle(23900.0f, inv)), 100.0), 1.0, 1e-6);
}

// With 0 dB the amplitude is 1 and the zeros of a shelf or peak fall on its poles, so they cancel
// at any angle. The largest angle used, 3.1, is still below the bound.
TEST(BiquadDesign, ZeroDecibelsPassesEverything)
{
    const float angles[] = {0.001f, 0.1f, 1.0f, 2.5f, 3.1f};
    for (float w : angles)
    {
        SCOPED_TRACE(w);
        const SBiquadCoefficients designs[] = {ComputeHighShelf(w, ShelfAmplitudeRoot(0.0f)),
                                               ComputeLowShelf(w, ShelfAmplitudeRoot(0.0f)),
                                               ComputePeak(w, 0.5f, PeakAmplitude(0.0f))};
        for (const SBiquadCoefficients& k : designs)
        {
            EXPECT_DOUBLE_EQ(k.b0, 1.0);
            EXPECT_NEAR(k.b1, -k.o1, 1e-15);
            EXPECT_NEAR(k.b2, -k.o2, 1e-15);
            // Evaluates the cancelled section across the band as well, from 0.01 in steps of 0.37
            // up to 2.97 radians.
            for (double probe = 0.01; probe < 3.14; probe += 0.37)
                EXPECT_NEAR(std::abs(Ref::EquationResponse(k.b0, k.b1, k.b2, k.o1, k.o2, probe)), 1.0, 1e-12);
        }
    }
}

TEST(BiquadDesign, ShelfAndPeakAmplitudes)
{
    const float gains[] = {-40.0f, -6.0f, 0.0f, 3.0f, 40.0f};
    for (float g : gains)
    {
        SCOPED_TRACE(g);
        // The two helpers differ by a square root: 40 dB gives 10^0.5, about 3.162, for the
        // shelves and 10 for the peak. Mixing them up would halve or double the gain in decibels.
        EXPECT_FLOAT_EQ(ShelfAmplitudeRoot(g), static_cast<float>(std::pow(10.0, g / 80.0)));
        EXPECT_FLOAT_EQ(PeakAmplitude(g), static_cast<float>(std::pow(10.0, g / 40.0)));
    }
}

TEST(BiquadDesign, FrequenciesAtOrAboveHalfTheRateAreBoundJustBelowIt)
{
    struct SBound
    {
        double frequency;
        double sampleRate;
    };
    // A 20 kHz band at 32 and 22.05 kHz, half the rate itself, and beyond.
    const SBound bounds[] = {{20000.0, 32000.0}, {20000.0, 22050.0}, {22050.0, 44100.0}, {1e6, 44100.0}};
    for (const SBound& b : bounds)
    {
        SCOPED_TRACE(std::to_string(b.frequency) + " Hz at " + std::to_string(b.sampleRate));
        // The conversion does not limit the angle: 20000 Hz at 32000 Hz gives 2 pi * 0.625, about
        // 3.93. The limit is applied within the design functions.
        const float w = FrequencyToAngle(static_cast<float>(b.frequency), 1.0 / b.sampleRate);
        // Confirms that the case really exceeds the bound; otherwise the comparison below would
        // not exercise it.
        ASSERT_GT(w, kMaxAngle);
        const SBiquadCoefficients designs[] = {
            ComputeHighShelf(w, ShelfAmplitudeRoot(12.0f)), ComputeLowShelf(w, ShelfAmplitudeRoot(-12.0f)),
            ComputeHighPass(w), ComputeLowPass(w), ComputePeak(w, 0.005f, PeakAmplitude(40.0f))};
        // Same designs in the same order as above, since the two arrays are compared index by
        // index.
        const SBiquadCoefficients bounded[] = {ComputeHighShelf(kMaxAngle, ShelfAmplitudeRoot(12.0f)),
                                               ComputeLowShelf(kMaxAngle, ShelfAmplitudeRoot(-12.0f)),
                                               ComputeHighPass(kMaxAngle), ComputeLowPass(kMaxAngle),
                                               ComputePeak(kMaxAngle, 0.005f, PeakAmplitude(40.0f))};
        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(i);
            // Exact equality is right here, because a bounded angle must lead to the very same
            // computation as the bound itself.
            EXPECT_EQ(designs[i], bounded[i]);
            EXPECT_LT(Ref::PoleRadius(designs[i].o1, designs[i].o2), 1.0);
        }
        // The bound is 0.499 of the rate: the low-pass is the textbook one there.
        const Ref::SSection reference = Ref::LowPass(2.0 * Ref::kPi * 0.499, 1.0 / std::sqrt(2.0));
        const std::complex<double> expected = Ref::Response(reference, 1.0);
        // Index 3 is the low-pass in the order of the array above; reordering the designs has to
        // change this index too.
        const SBiquadCoefficients& k = designs[3];
        EXPECT_NEAR(std::abs(Ref::EquationResponse(k.b0, k.b1, k.b2, k.o1, k.o2, 1.0)), std::abs(expected),
                    1e-5);
    }
    // Below the bound nothing changes.
    EXPECT_EQ(BoundAngle(1.0f), 1.0f);
    // The bound maps to itself and stays below pi, where the sine is 0 and the poles of a textbook
    // cut filter would lie on the unit circle.
    EXPECT_EQ(BoundAngle(kMaxAngle), kMaxAngle);
    EXPECT_LT(static_cast<double>(kMaxAngle), Ref::kPi);
}

TEST(BiquadDesign, EveryDesignIsStableUpToTheBound)
{
    // Grows by 7 percent per step, which gives low angles as many points per octave as high ones.
    // It starts at 0.0005, about 3.8 Hz at 48000 Hz, and runs past pi, so bounded angles are
    // included.
    for (float w = 0.0005f; w < 4.0f; w *= 1.07f)
    {
        SCOPED_TRACE(w);
        const SBiquadCoefficients designs[] = {ComputeHighShelf(w, ShelfAmplitudeRoot(40.0f)),
                                               ComputeHighShelf(w, ShelfAmplitudeRoot(-40.0f)),
                                               ComputeLowShelf(w, ShelfAmplitudeRoot(40.0f)),
                                               ComputeLowShelf(w, ShelfAmplitudeRoot(-40.0f)),
                                               ComputeHighPass(w),
                                               ComputeLowPass(w),
                                               ComputePeak(w, 0.005f, PeakAmplitude(40.0f)),
                                               ComputePeak(w, 2.5f, PeakAmplitude(-40.0f))};
        // Poles inside the unit circle make the section decay. The list takes the extremes: 40 dB
        // either way, and peaks from 0.01 to 5 octaves wide.
        for (const SBiquadCoefficients& k : designs)
            EXPECT_LT(Ref::PoleRadius(k.o1, k.o2), 1.0);
    }
}

TEST(BiquadSample, KeepsTheUnroundedOutputAndFlushesSubnormals)
{
    SBiquadCoefficients k;
    k.b0 = 1.0 / 3.0;
    SBiquadState s;
    // The returned sample is rounded to float, but the state must hold the double 1/3. Storing the
    // rounded value would feed the rounding error back into later samples.
    EXPECT_EQ(ProcessBiquadSample(k, s, 1.0f), static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(s.y1, 1.0 / 3.0);
    EXPECT_EQ(s.x1, 1.0);

    // A result whose float is subnormal comes out as exactly 0, and so is the
    // stored previous output.
    k.b0 = 1e-10;
    // The product is about 1e-40: below FLT_MIN, about 1.18e-38, yet large enough that a float
    // would hold it as a subnormal instead of rounding it to 0.
    const float r = ProcessBiquadSample(k, s, 1e-30f);
    EXPECT_EQ(r, 0.0f);
    // Negative zero compares equal to 0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(r));
    EXPECT_EQ(s.y1, 0.0);
    EXPECT_EQ(s.y2, 1.0 / 3.0);
    EXPECT_EQ(s.x2, 1.0);
    // The small input is itself a normal float and is kept unflushed; the cast makes the
    // comparison use the float nearest to 1e-30, not the double.
    EXPECT_EQ(s.x1, static_cast<double>(1e-30f));
}

struct SNonFinite
{
    const char* name;
    float value;
};

const SNonFinite kNonFinite[] = {{"NaN", std::numeric_limits<float>::quiet_NaN()},
                                 {"+inf", std::numeric_limits<float>::infinity()},
                                 {"-inf", -std::numeric_limits<float>::infinity()}};

bool Finite(const SBiquadState& s)
{
    return std::isfinite(s.x1) && std::isfinite(s.x2) && std::isfinite(s.y1) && std::isfinite(s.y2);
}

TEST(BiquadSample, RecoversFromNonFiniteInput)
{
    // Sections with both feedback coefficients negative (high frequencies)
    // kept an infinite sample circulating as a cycle of infinities and NaNs.
    const SBiquadCoefficients sections[] = {
        ComputeLowPass(FrequencyToAngle(20000.0f, 1.0 / 44100.0)),
        ComputePeak(FrequencyToAngle(18000.0f, 1.0 / 44100.0), 0.1f, PeakAmplitude(12.0f)),
        ComputeHighShelf(FrequencyToAngle(100.0f, 1.0 / 44100.0), ShelfAmplitudeRoot(-6.0f))};
    for (const SNonFinite& bad : kNonFinite)
    {
        SCOPED_TRACE(bad.name);
        for (const SBiquadCoefficients& k : sections)
        {
            SBiquadState s;
            // Fills the state with ordinary signal first, so the bad sample meets a running
            // section and not an empty one.
            for (int i = 0; i < 10; ++i)
                ProcessBiquadSample(k, s, 0.5f);
            ProcessBiquadSample(k, s, bad.value);
            // The output side must be finite at once, because feedback would carry a bad value on
            // indefinitely. The whole state is checked only after two more samples, once the input
            // history has moved past the bad one.
            EXPECT_TRUE(std::isfinite(s.y1));
            ProcessBiquadSample(k, s, 0.0f);
            ProcessBiquadSample(k, s, 0.0f);
            EXPECT_TRUE(Finite(s));
            // About 2.3 s at 44100 Hz, so a disturbance that grows slowly or comes back in a cycle
            // would show up as well.
            for (int i = 0; i < 100000; ++i)
            {
                const float out = ProcessBiquadSample(k, s, 0.25f);
                ASSERT_TRUE(std::isfinite(out)) << i;
            }
            EXPECT_TRUE(Finite(s));
        }
    }
}

// 0 or a normal value: what the state may hold.
bool ZeroOrNormal(double v)
{
    // The state is double, but it is held to the float limit: 1e-40 is a normal double and still
    // fails here. A NaN fails both comparisons.
    return v == 0.0 || std::fabs(v) >= static_cast<double>(FLT_MIN);
}

TEST(BiquadSample, ABurstThenSilenceDecaysToExactZeroWithoutSubnormals)
{
    const double rate = 48000.0;
    const SBiquadCoefficients sections[] = {
        ComputeLowPass(FrequencyToAngle(20.0f, 1.0 / rate)),
        ComputeHighPass(FrequencyToAngle(30.0f, 1.0 / rate)),
        ComputePeak(FrequencyToAngle(200.0f, 1.0 / rate), 0.5f, PeakAmplitude(40.0f)),
        ComputePeak(FrequencyToAngle(9000.0f, 1.0 / rate), 0.05f, PeakAmplitude(-40.0f)),
        ComputeLowShelf(FrequencyToAngle(40.0f, 1.0 / rate), ShelfAmplitudeRoot(-40.0f)),
        ComputeHighShelf(FrequencyToAngle(15000.0f, 1.0 / rate), ShelfAmplitudeRoot(40.0f))};
    // The fixed seed repeats the engine's sequence on every run. The generator is not reset
    // between sections, so each one gets a different stretch of noise.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (const SBiquadCoefficients& k : sections)
    {
        SBiquadState s;
        for (int i = 0; i < 4096; ++i)
            ProcessBiquadSample(k, s, noise(random));
        bool clean = true;
        // Stops at the first subnormal, once the state equals a fresh one, or after 1048576
        // samples, about 22 s at 48000 Hz. A failed check ends the loop, so no later sample can
        // overwrite the result.
        for (int i = 0; i < (1 << 20) && clean && !(s == SBiquadState()); ++i)
        {
            const float out = ProcessBiquadSample(k, s, 0.0f);
            clean = (out == 0.0f || std::fabs(out) >= FLT_MIN) && ZeroOrNormal(s.x1) && ZeroOrNormal(s.x2) &&
                    ZeroOrNormal(s.y1) && ZeroOrNormal(s.y2);
        }
        EXPECT_TRUE(clean);
        // Separates real decay from a state stuck at some small normal value: that would pass the
        // checks in the loop, run to the sample limit and fail here.
        EXPECT_EQ(s, SBiquadState());
    }
}

} // namespace
