// Display response functions: values against the transfer functions
// evaluated on the unit circle, the level functions, copies, and stored
// forms read back through the object factory.

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Orvel/Audio/DSP/Algorithm/BiquadResponse.h"
#include "Orvel/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"
#include "Orvel/Audio/DSP/Algorithm/LevelFunctions.h"
#include "Orvel/Audio/DSP/Algorithm/MonoQuadResponse.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include "Orvel/Audio/DSP/Algorithm/CookbookReference.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{

using namespace Orvel::Audio::DSP::Algorithm;
using Orvel::Math::IFunction;
namespace Ref = Orvel::Testing::Biquad;

// Half of this rate, 22050 Hz, is the upper edge of the responses tested here.
constexpr double kRate = 44100.0;

// The phase lag -arg H in turns, in [0, 1).
double LagTurns(std::complex<double> h)
{
    // std::arg returns at most half a turn either way, so a lead shows up negative here.
    // Subtracting the floor wraps it: an argument of pi / 2 gives -0.25 and then 0.75.
    double t = -std::arg(h) / (2.0 * Ref::kPi);
    t -= std::floor(t);
    return t;
}

// a - b brought into (-0.5, 0.5].
double TurnsDifference(double a, double b)
{
    // Two lags on either side of the wrap are close although their plain difference is not: 0.99 -
    // 0.01 = 0.98 becomes -0.02.
    double d = a - b;
    d -= std::floor(d + 0.5);
    return d;
}

// Supplies four different filter shapes. Indices 0 to 2 are also used as stages of the cascade in
// Sample, and any other index yields the high-pass.
SBiquadCoefficients Sections(int i)
{
    const double inv = 1.0 / kRate;
    switch (i)
    {
    case 0:
        return ComputePeak(FrequencyToAngle(1000.0f, inv), 0.5f, PeakAmplitude(9.0f));
    case 1:
        return ComputeLowPass(FrequencyToAngle(3000.0f, inv));
    case 2:
        return ComputeHighShelf(FrequencyToAngle(8000.0f, inv), ShelfAmplitudeRoot(-12.0f));
    default:
        return ComputeHighPass(FrequencyToAngle(120.0f, inv));
    }
}

// The list includes both ends of the valid range, 0 Hz and exactly half of kRate, where off-by-one
// limits would show.
const float kFrequencies[] = {0.0f, 20.0f, 100.0f, 999.0f, 1000.0f, 3000.0f, 7000.0f, 15000.0f, 22050.0f};

TEST(BiquadGain, IsTheMagnitudeOfTheTransferFunction)
{
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        CBiquadGain gain;
        gain.SetCoefficients(Sections(i));
        gain.SetInvSampleRate(1.0 / kRate);
        // The coefficients are read back from the object, so the reference is computed from what
        // the object actually stores.
        const SBiquadCoefficients& k = gain.GetCoefficients();
        for (float f : kFrequencies)
        {
            SCOPED_TRACE(f);
            const double w = 2.0 * Ref::kPi * f / kRate;
            const double expected = std::abs(Ref::EquationResponse(k.b0, k.b1, k.b2, k.o1, k.o2, w));
            // The tolerance is relative for gains above 1 and absolute below, so a gain near zero
            // does not demand impossible precision.
            EXPECT_NEAR(gain.Evaluate(f), expected, 1e-6 * std::max(1.0, expected));
        }
    }
}

TEST(BiquadPhaseShift, IsThePhaseLagInTurns)
{
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        CBiquadPhaseShift phase;
        phase.SetCoefficients(Sections(i));
        phase.SetInvSampleRate(1.0 / kRate);
        const SBiquadCoefficients& k = phase.GetCoefficients();
        for (float f : kFrequencies)
        {
            // At both ends the response is real, so its phase can only be zero or half a turn, and
            // where the filter has a zero there is no phase to compare.
            if (f == 0.0f || f == 22050.0f)
                continue;
            SCOPED_TRACE(f);
            const double w = 2.0 * Ref::kPi * f / kRate;
            const float value = phase.Evaluate(f);
            // Evaluate may return a negative equivalent of the lag, so only the open range of one
            // turn either way is required here; the comparison below ignores whole turns.
            EXPECT_GT(value, -1.0f);
            EXPECT_LT(value, 1.0f);
            EXPECT_NEAR(
                TurnsDifference(value, LagTurns(Ref::EquationResponse(k.b0, k.b1, k.b2, k.o1, k.o2, w))), 0.0,
                1e-6);
        }
    }
}

TEST(BiquadGain, EdgeCases)
{
    // Coefficients that were never set give a gain of 0, not a pass-through.
    CBiquadGain zero;
    zero.SetInvSampleRate(1.0 / kRate);
    EXPECT_EQ(zero.Evaluate(1000.0f), 0.0f);

    CBiquadGain unit;
    unit.SetCoefficients({1.0, 0.0, 0.0, 0.0, 0.0});
    unit.SetInvSampleRate(1.0 / kRate);
    EXPECT_EQ(unit.Evaluate(20.0f), 1.0f);
    EXPECT_EQ(unit.Evaluate(22050.0f), 1.0f);
    // Half the sample rate itself still belongs to the range; just above it the gain is reported
    // as 0, even for a filter that passes everything.
    EXPECT_EQ(unit.Evaluate(22051.0f), 0.0f);

    // Without a sample rate every frequency is 0 Hz.
    CBiquadGain noRate;
    // Section 1 is the low-pass, whose gain at 0 Hz is 1, so the expected value is known without a
    // sample rate.
    noRate.SetCoefficients(Sections(1));
    EXPECT_EQ(noRate.Evaluate(15000.0f), noRate.Evaluate(0.0f));
    EXPECT_NEAR(noRate.Evaluate(15000.0f), 1.0f, 1e-6f);
}

TEST(BiquadPhaseShift, PureGainAndDelay)
{
    CBiquadPhaseShift gain;
    gain.SetCoefficients({2.0, 0.0, 0.0, 0.0, 0.0});
    gain.SetInvSampleRate(1.0 / kRate);
    CBiquadPhaseShift delay;
    // With only b1 set the output is the input one sample late. That lag is f / kRate turns, for
    // example a quarter turn at 11025 Hz.
    delay.SetCoefficients({0.0, 1.0, 0.0, 0.0, 0.0});
    delay.SetInvSampleRate(1.0 / kRate);
    for (float f = 10.0f; f < 22050.0f; f *= 1.5f)
    {
        SCOPED_TRACE(f);
        EXPECT_EQ(gain.Evaluate(f), 0.0f);
        EXPECT_NEAR(delay.Evaluate(f), f / kRate, 1e-6);
    }
    EXPECT_EQ(delay.Evaluate(30000.0f), 0.0f);
}

TEST(MonoQuadResponse, FirstOrderSections)
{
    // A one-pole low-pass y = (1 - p) x + p y1 and a first-order all-pass.
    struct SSection
    {
        double b0, b1, o1;
    };
    // The o1 coefficient is added in the difference equation, not subtracted. The first row
    // therefore has gain 0.2 / (1 - 0.8) = 1 at 0 Hz, and in the second the mirrored pair -0.5, 1
    // against 0.5 gives gain 1 throughout.
    const SSection sections[] = {{0.2, 0.0, 0.8}, {-0.5, 1.0, 0.5}, {0.3, 0.3, 0.4}};
    for (const SSection& s : sections)
    {
        CMonoQuadGain gain;
        gain.SetCoefficients(s.b0, s.b1, s.o1);
        gain.SetInvSampleRate(1.0 / kRate);
        CMonoQuadPhaseShift phase;
        phase.SetCoefficients(s.b0, s.b1, s.o1);
        phase.SetInvSampleRate(1.0 / kRate);
        for (float f = 15.0f; f < 22050.0f; f *= 1.7f)
        {
            SCOPED_TRACE(f);
            const double w = 2.0 * Ref::kPi * f / kRate;
            // Zeros for the second-order terms reduce the biquad reference to a first-order
            // section.
            const std::complex<double> h = Ref::EquationResponse(s.b0, s.b1, 0.0, s.o1, 0.0, w);
            EXPECT_NEAR(gain.Evaluate(f), std::abs(h), 1e-6 * std::max(1.0, std::abs(h)));
            EXPECT_NEAR(TurnsDifference(phase.Evaluate(f), LagTurns(h)), 0.0, 1e-6);
        }
        EXPECT_EQ(gain.Evaluate(22051.0f), 0.0f);
        EXPECT_EQ(phase.Evaluate(22051.0f), 0.0f);
    }
}

TEST(FilterCascadeGainResponse, ProductOfItsStages)
{
    CFilterCascadeGainResponse cascade;
    // Without sections and with the odd stage off, the product is empty and the gain is 1.
    EXPECT_EQ(cascade.Evaluate(1000.0f), 1.0f);

    CBiquadGain section;
    section.SetCoefficients(Sections(0));
    section.SetInvSampleRate(1.0 / kRate);
    cascade.GetSections().SetSize(2, true);
    cascade.GetSections()[0] = section;
    cascade.GetSections()[1] = section;
    // The odd stage is set up before it is switched on, so the first loop also shows that its
    // settings have no effect while the flag is off.
    cascade.GetOddStage().SetCoefficients(0.2, 0.0, 0.8);
    cascade.GetOddStage().SetInvSampleRate(1.0 / kRate);
    for (float f : kFrequencies)
    {
        SCOPED_TRACE(f);
        const double one = section.Evaluate(f);
        // The product is formed in double and narrowed once at the end. EXPECT_FLOAT_EQ leaves a
        // few units in the last place for another order of rounding.
        EXPECT_FLOAT_EQ(cascade.Evaluate(f), static_cast<float>(one * one));
    }
    cascade.SetUseOddStage(true);
    for (float f : kFrequencies)
    {
        SCOPED_TRACE(f);
        const double one = section.Evaluate(f);
        EXPECT_FLOAT_EQ(
            cascade.Evaluate(f),
            static_cast<float>(static_cast<double>(cascade.GetOddStage().Evaluate(f)) * one * one));
    }
}

TEST(TodBFunction, DefaultsAndBounds)
{
    const CTodBFunction f;
    EXPECT_NEAR(f.Evaluate(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(f.Evaluate(0.1f), -20.0f, 1e-5f);
    // The logarithm has no finite value at or below zero, so these inputs and NaN map to the lower
    // bound.
    EXPECT_EQ(f.Evaluate(0.0f), -200.0f);
    EXPECT_EQ(f.Evaluate(-1.0f), -200.0f);
    EXPECT_EQ(f.Evaluate(std::numeric_limits<float>::quiet_NaN()), -200.0f);
    // The unclamped value would be 20 * 11 = 220 dB, above the default upper bound.
    EXPECT_EQ(f.Evaluate(1e11f), 200.0f);
    // Crossed bounds: the upper one wins.
    const CTodBFunction crossed(10.0f, -10.0f);
    EXPECT_EQ(crossed.Evaluate(1.0f), -10.0f);
    EXPECT_EQ(crossed.Evaluate(0.0f), -10.0f);
}

TEST(dBCompFunction, Stages)
{
    // Unless SetUp or SetDown has been called, the curve returns its input unchanged, bit for bit.
    const CdBCompFunction identity;
    for (float x = -120.0f; x <= 20.0f; x += 7.5f)
        EXPECT_EQ(identity.Evaluate(x), x);

    CdBCompFunction up;
    // The arguments are slope, threshold and knee. Above -20 the slope is 0.5, so -10 gives -20 +
    // 10 * 0.5 = -15; below the threshold the level passes unchanged.
    up.SetUp(0.5f, -20.0f, 0.0f);
    EXPECT_EQ(up.Evaluate(-30.0f), -30.0f);
    EXPECT_EQ(up.Evaluate(-10.0f), -15.0f);
    up.SetUp(0.5f, -20.0f, 5.0f);
    // The knee value is a half width, so the curve bends from -25 to -15. In the middle the
    // quadratic adds -0.5 * 5^2 / (4 * 5) = -0.625, giving -20.625.
    EXPECT_FLOAT_EQ(up.Evaluate(-20.0f), -20.0f + (-0.5f) * 25.0f / 20.0f);
    EXPECT_LT(up.Evaluate(-20.0f), -20.6f);
    // The knee meets both straight parts.
    EXPECT_NEAR(up.Evaluate(-25.0f), -25.0f, 1e-5f);
    // At the upper end of the knee the straight part applies again: -20 + 5 * 0.5 = -17.5.
    EXPECT_NEAR(up.Evaluate(-15.0f), -17.5f, 1e-5f);

    CdBCompFunction down;
    // The downward stage acts below its threshold: 10 dB under -60 become 20 dB with slope 2, so
    // -70 gives -80.
    down.SetDown(2.0f, -60.0f, 0.0f);
    EXPECT_EQ(down.Evaluate(-70.0f), -80.0f);
    EXPECT_EQ(down.Evaluate(-50.0f), -50.0f);
    down.SetDown(2.0f, -60.0f, 4.0f);
    EXPECT_NEAR(down.Evaluate(-56.0f), -56.0f, 1e-5f);
    // The knee reaches from -64 to -56. Its lower end must meet the steep line: -60 - 4 * 2 = -68.
    EXPECT_NEAR(down.Evaluate(-64.0f), -68.0f, 1e-5f);
}

// One of each class with non-default values.
std::unique_ptr<IFunction> Sample(int i)
{
    // The indices are relied on elsewhere: the round-trip test runs through 0 to 6, and the
    // stored-key test picks 0, 4, 5 and 6 by number. Reordering the cases or adding one means
    // changing those uses too.
    switch (i)
    {
    case 0:
    {
        auto f = std::make_unique<CBiquadGain>();
        f->SetCoefficients(Sections(0));
        f->SetInvSampleRate(1.0 / kRate);
        return f;
    }
    case 1:
    {
        auto f = std::make_unique<CBiquadPhaseShift>();
        f->SetCoefficients(Sections(2));
        f->SetInvSampleRate(1.0 / 48000.0);
        return f;
    }
    case 2:
    {
        auto f = std::make_unique<CMonoQuadGain>();
        f->SetCoefficients(0.2, 0.1, 0.7);
        f->SetInvSampleRate(1.0 / kRate);
        return f;
    }
    case 3:
    {
        auto f = std::make_unique<CMonoQuadPhaseShift>();
        f->SetCoefficients(-0.5, 1.0, 0.5);
        f->SetInvSampleRate(1.0 / kRate);
        return f;
    }
    case 4:
    {
        // Three different sections plus an active odd stage, so a lost section, a changed count or
        // a dropped flag alters the curve.
        auto f = std::make_unique<CFilterCascadeGainResponse>();
        f->GetSections().SetSize(3, true);
        for (int s = 0; s < 3; ++s)
        {
            f->GetSections()[s].SetCoefficients(Sections(s));
            f->GetSections()[s].SetInvSampleRate(1.0 / kRate);
        }
        f->SetUseOddStage(true);
        f->GetOddStage().SetCoefficients(0.2, 0.0, 0.8);
        f->GetOddStage().SetInvSampleRate(1.0 / kRate);
        return f;
    }
    case 5:
        return std::make_unique<CTodBFunction>(-90.0f, 12.0f);
    default:
    {
        auto f = std::make_unique<CdBCompFunction>();
        f->SetUp(0.25f, -18.0f, 3.0f);
        f->SetDown(3.0f, -50.0f, 2.0f);
        return f;
    }
    }
}

// One list serves classes with different inputs: negative values suit the level curve, small
// positive ones the decibel conversion and the rest the frequency responses. 30000 lies above half
// of either sample rate used.
const float kProbes[] = {-70.0f, -19.0f,  0.0f,    0.05f,    0.7f,    20.0f,
                         440.0f, 1000.0f, 9000.0f, 21000.0f, 30000.0f};

TEST(ResponseFunctions, ClonesAndXmlRoundTripsKeepEveryValue)
{
    for (int i = 0; i < 7; ++i)
    {
        const std::unique_ptr<IFunction> original = Sample(i);
        SCOPED_TRACE(original->GetTypeId());
        const std::unique_ptr<IFunction> clone(original->Clone());
        ASSERT_NE(clone, nullptr);
        // STREQ compares the characters of the identifiers; EXPECT_EQ would compare their
        // addresses.
        EXPECT_STREQ(clone->GetTypeId(), original->GetTypeId());

        Orvel::Serialization::CXmlDataObject document("Preset");
        const Orvel::Serialization::CTypeSerializer writer(original.get());
        ASSERT_TRUE(document.WriteObject("curve", writer));
        char* text = nullptr;
        // SaveToText allocates the buffer and leaves it to the caller, so it is copied into a
        // string and released with delete[].
        ASSERT_TRUE(document.SaveToText(text));
        const std::string saved = text;
        delete[] text;

        Orvel::Serialization::CXmlDataObject loaded("Preset");
        ASSERT_TRUE(loaded.LoadFromText(saved.c_str(), static_cast<int32_t>(saved.size())));
        // The reader is given only the interface type, so the concrete class has to come from the
        // stored text. Detach then passes ownership of the created object to the unique_ptr.
        Orvel::Serialization::TRuntimeDeSerializer<IFunction> reader;
        ASSERT_TRUE(loaded.ReadObject("curve", reader)) << saved;
        const std::unique_ptr<IFunction> read(reader.Detach());
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), original->GetTypeId());
        for (float x : kProbes)
        {
            SCOPED_TRACE(x);
            // Exact equality means the text form must write enough digits to restore each
            // coefficient without loss; a rounded last digit would show up here.
            EXPECT_EQ(clone->Evaluate(x), original->Evaluate(x));
            EXPECT_EQ(read->Evaluate(x), original->Evaluate(x));
        }
    }
}

TEST(ResponseFunctions, StoredKeys)
{
    Orvel::Serialization::CMemDataObject data;
    const std::unique_ptr<IFunction> biquad = Sample(0);
    ASSERT_TRUE(biquad->Serialize(data));
    double value = 0.0;
    // These names are part of the stored format: renaming one would leave data saved under the old
    // name unreadable.
    const char* keys[] = {"inputCoeff0",  "inputCoeff1",  "inputCoeff2",
                          "outputCoeff1", "outputCoeff2", "invSampleRate"};
    for (const char* key : keys)
        EXPECT_TRUE(data.ReadDouble(key, value)) << key;
    EXPECT_TRUE(data.ReadDouble("invSampleRate", value));
    EXPECT_EQ(value, 1.0 / kRate);

    Orvel::Serialization::CMemDataObject cascadeData;
    ASSERT_TRUE(Sample(4)->Serialize(cascadeData));
    bool use = false;
    EXPECT_TRUE(cascadeData.ReadBool("useOddStage", use));
    EXPECT_TRUE(use);
    // It starts with default contents, so the section count of 3 and the flag can only come from
    // the stored data.
    CFilterCascadeGainResponse read;
    EXPECT_TRUE(read.DeSerialize(cascadeData));
    EXPECT_EQ(read.GetSections().GetCount(), 3);
    EXPECT_TRUE(read.GetUseOddStage());

    Orvel::Serialization::CMemDataObject compData;
    ASSERT_TRUE(Sample(6)->Serialize(compData));
    const char* floatKeys[] = {"upRatio", "upThres", "upKnee", "downRatio", "downThres", "downKnee"};
    float f = 0.0f;
    for (const char* key : floatKeys)
        EXPECT_TRUE(compData.ReadFloat(key, f)) << key;
    Orvel::Serialization::CMemDataObject todBData;
    ASSERT_TRUE(Sample(5)->Serialize(todBData));
    EXPECT_TRUE(todBData.ReadFloat("mindB", f));
    EXPECT_EQ(f, -90.0f);
    EXPECT_TRUE(todBData.ReadFloat("maxdB", f));
    EXPECT_EQ(f, 12.0f);
}

TEST(ResponseFunctions, AMissingKeyFailsAndTheOthersAreStillRead)
{
    Orvel::Serialization::CMemDataObject data;
    ASSERT_TRUE(data.WriteDouble("inputCoeff0", 0.5));
    ASSERT_TRUE(data.WriteDouble("invSampleRate", 0.25));
    CBiquadGain gain;
    // Four of the six keys are absent, so the call reports failure. The two present values must
    // still arrive, which rules out stopping at the first missing key.
    EXPECT_FALSE(gain.DeSerialize(data));
    EXPECT_EQ(gain.GetCoefficients().b0, 0.5);
    EXPECT_EQ(gain.GetInvSampleRate(), 0.25);

    Orvel::Serialization::CMemDataObject levels;
    ASSERT_TRUE(levels.WriteFloat("maxdB", 6.0f));
    CTodBFunction todB;
    EXPECT_FALSE(todB.DeSerialize(levels));
    EXPECT_EQ(todB.GetMaxdB(), 6.0f);
    // A member whose key is missing keeps the value it had before the call, here the default lower
    // bound.
    EXPECT_EQ(todB.GetMindB(), -200.0f);
}

} // namespace
