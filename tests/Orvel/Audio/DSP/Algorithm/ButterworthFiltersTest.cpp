// Butterworth cascades and the band splitter: the magnitude of the designs
// against the bilinear Butterworth formula, the all-pass, the bands summing
// back to a flat magnitude, the orders and the copies, and the frequency
// bound below half the sample rate.

#include "Orvel/Audio/DSP/Algorithm/ButterworthFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"

namespace
{

using namespace Orvel::Audio::DSP::Algorithm;
using Cascade = TFiltersCascade<double>;
using Filter = TButterworthFilter<double>;
using Crossover = TButterworthCrossover<double>;
using Splitter = TBandSplitter<double>;
typedef std::complex<double> Complex;

const double kPi = std::numbers::pi;

// The cascade's response at w from its coefficients (y = b x + c y form).
Complex Response(const Cascade& cascade, double w)
{
    // This is z^-1 on the unit circle. Squaring it gives z^-2, so both delays come from a single
    // polar evaluation.
    const Complex z1 = std::polar(1.0, -w);
    const Complex z2 = z1 * z1;
    Complex h = 1.0;
    for (int k = 0; k < cascade.GetCount(); ++k)
    {
        const SCascadeSection& s = cascade.GetSections()[k];
        // The recursion adds its feedback terms, so moving them to the output side turns their
        // signs and the denominator is 1 - c1 z^-1 - c2 z^-2. The sections run in series, hence
        // the product.
        h *= (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 - s.c1 * z1 - s.c2 * z2);
    }
    // GetCount covers the second-order sections only. An odd order carries one more real pole in
    // the separate first-order section, and leaving it out would give order 5 the response of its
    // two pairs alone.
    if (cascade.IsOdd())
    {
        const SCascadeFirstOrderSection& f = cascade.GetFirstOrderSection();
        h *= (f.b0 + f.b1 * z1) / (1.0 - f.c1 * z1);
    }
    return h;
}

// The bilinear Butterworth low-pass of order n at cut-off wc, at w.
double ButterworthMagnitude(int n, double wc, double w)
{
    // The tangents carry the frequency warping of the bilinear transform. At w = wc their ratio is
    // 1, so the result is 1/sqrt(2), about 0.7071, whatever the order; at w = 0 it is 1.
    return 1.0 / std::sqrt(1.0 + std::pow(std::tan(w / 2.0) / std::tan(wc / 2.0), 2.0 * n));
}

// Magnitude of a finite response at w.
double Magnitude(const std::vector<double>& h, double w)
{
    // The sum is the Fourier transform of the samples given, so it equals the filter's response
    // only if h is long enough for the tail to have died out.
    Complex sum = 0.0;
    for (size_t j = 0; j < h.size(); ++j)
        sum += h[j] * std::polar(1.0, -w * double(j));
    return std::abs(sum);
}

// The angle w is in radians per sample and is narrowed to float on the way in, so an expected
// value has to be computed from double(float(w)) to agree closely. The capacity is given as an
// order, not as a number of sections: 8 makes room for four second-order sections.
Crossover MakeCrossover(int order, int capacity, double w)
{
    Crossover crossover;
    const Filter model(capacity);
    // The three filters get their storage before SetOrder, because an order can only activate
    // sections that the capacity provides. The frequency follows last, when the sections to be
    // designed are known.
    crossover.GetLowPassA() = model;
    crossover.GetLowPassB() = model;
    crossover.GetAllPass() = model;
    crossover.SetOrder(order);
    crossover.SetFrequency(float(w));
    return crossover;
}

TEST(ButterworthCascade, ConstructionFromOrder)
{
    // Order 5 splits into two conjugate pole pairs and one real pole, which gives two second-order
    // sections plus the first-order one. The pole step is pi divided by the order.
    const Cascade five(5);
    EXPECT_TRUE(five.IsOdd());
    EXPECT_EQ(five.GetCapacity(), 2);
    EXPECT_EQ(five.GetCount(), 2);
    EXPECT_DOUBLE_EQ(five.GetPoleStep(), kPi / 5.0);
    const Filter standard;
    EXPECT_EQ(standard.GetCapacity(), 2);
    EXPECT_FALSE(standard.IsOdd());
}

TEST(ButterworthCrossover, LowPassMatchesTheButterworthMagnitude)
{
    // The first two cut-offs are 100 Hz and 1 kHz as angles. The last two are given directly, and
    // 2.9 lies close to pi, where the warping is strong.
    const double cutoffs[] = {2.0 * kPi * 100.0 / 44100.0, 2.0 * kPi * 1000.0 / 48000.0, 1.3, 2.9};
    for (int order = 1; order <= 8; ++order)
    {
        for (double wc : cutoffs)
        {
            SCOPED_TRACE(testing::Message() << "order " << order << " wc " << wc);
            const Crossover x = MakeCrossover(order, 8, wc);
            for (double ratio : {0.1, 0.5, 1.0, 1.5, 2.0})
            {
                // The clamp keeps w below pi, where the tangent in the reference has its pole. For
                // wc = 2.9 and ratio 1.5 the product 4.35 becomes 3.1.
                const double w = std::fmin(wc * ratio, 3.1);
                // The reference uses the cut-off after its rounding to float, as the crossover
                // received it. Otherwise the difference between float and double would enter the
                // comparison.
                const double wcUsed = double(float(wc));
                EXPECT_NEAR(std::abs(Response(x.GetLowPassA(), w)), ButterworthMagnitude(order, wcUsed, w),
                            1e-6);
                EXPECT_NEAR(std::abs(Response(x.GetLowPassB(), w)), ButterworthMagnitude(order, wcUsed, w),
                            1e-6);
                // The all-pass may turn the phase but not the magnitude, so its expected value
                // does not depend on the order or the cut-off.
                EXPECT_NEAR(std::abs(Response(x.GetAllPass(), w)), 1.0, 1e-9);
            }
            EXPECT_NEAR(std::abs(Response(x.GetLowPassA(), 0.0)), 1.0, 1e-9);
        }
    }
}

TEST(ButterworthCrossover, OrderTwoIsOneSectionWithQuarterPiPole)
{
    const Crossover x = MakeCrossover(2, 8, 0.5);
    ASSERT_EQ(x.GetLowPassA().GetCount(), 1);
    EXPECT_FALSE(x.GetLowPassA().IsOdd());
    // For order 2 the usual sin(w) / (2 Q) with Q = 1/sqrt(2) equals sin(pi/4) sin(w), about 0.339
    // at w = 0.5.
    const double alpha = std::sin(kPi / 4.0) * std::sin(double(0.5f));
    // Dividing by 1 + alpha normalizes the leading denominator coefficient to 1. The feedback pair
    // then becomes c1 = 2 cos(w) g and c2 = (alpha - 1) g, with the signs of the additive
    // recursion.
    const double g = 1.0 / (1.0 + alpha);
    EXPECT_NEAR(x.GetLowPassA().GetSections()[0].c2, (alpha - 1.0) * g, 1e-15);
    EXPECT_NEAR(x.GetLowPassA().GetSections()[0].c1, 2.0 * std::cos(double(0.5f)) * g, 1e-15);
}

TEST(ButterworthCrossover, FrequencyAtOrAboveHalfTheSampleRateIsBounded)
{
    // A 20 kHz crossover at 32 kHz and at 22.05 kHz.
    for (double fs : {32000.0, 22050.0})
    {
        SCOPED_TRACE(fs);
        // The requested angles are about 3.93 and 5.70, both above pi. They must end in exactly
        // the coefficients that kMaxAngle gives, so the comparison is for equality.
        Crossover high = MakeCrossover(4, 8, 2.0 * kPi * 20000.0 / fs);
        const Crossover bound = MakeCrossover(4, 8, double(kMaxAngle));
        EXPECT_EQ(high.GetLowPassA().GetSections()[0].c1, bound.GetLowPassA().GetSections()[0].c1);
        EXPECT_EQ(high.GetLowPassA().GetSections()[1].c2, bound.GetLowPassA().GetSections()[1].c2);
        // An impulse followed by zeros shows that the poles stay inside the unit circle at the
        // bound: the output has to decay to nothing instead of growing or ringing on.
        double last = 0.0;
        for (int i = 0; i < 20000; ++i)
            last = high.GetLowPassA().ProcessSample(i == 0 ? 1.0 : 0.0);
        EXPECT_TRUE(std::isfinite(last));
        EXPECT_LT(std::fabs(last), 1e-12);
    }
    // Order 3 has one second-order and one first-order section, so a NaN frequency is checked in
    // both kinds of design.
    Crossover nan = MakeCrossover(3, 8, std::nan(""));
    EXPECT_TRUE(std::isfinite(nan.GetLowPassA().GetSections()[0].c1));
    EXPECT_TRUE(std::isfinite(nan.GetAllPass().GetFirstOrderSection().b0));
}

TEST(ButterworthFilter, OrderZeroAndOrderOne)
{
    // With no section active the sample passes through untouched, which is why exact equality
    // holds.
    Crossover zero = MakeCrossover(0, 8, 0.3);
    EXPECT_EQ(zero.GetLowPassA().ProcessSample(0.7), 0.7);

    Crossover one = MakeCrossover(1, 8, 0.3);
    EXPECT_EQ(one.GetLowPassA().GetCount(), 0);
    EXPECT_TRUE(one.GetLowPassA().IsOdd());
    const SCascadeFirstOrderSection& f = one.GetLowPassA().GetFirstOrderSection();
    // The state is still clear, so the first output for an input of 1 is the feed-forward
    // coefficient b0 alone.
    EXPECT_DOUBLE_EQ(one.GetLowPassA().ProcessSample(1.0), f.b0);
}

TEST(ButterworthFilter, ConstantPassesWithUnitGain)
{
    // At zero frequency the low-pass has gain 1. The 5000 samples let the start-up transient fade
    // before the output is compared.
    Crossover x = MakeCrossover(5, 8, 0.2);
    double y = 0.0;
    for (int i = 0; i < 5000; ++i)
        y = x.GetLowPassA().ProcessSample(0.25);
    EXPECT_NEAR(y, 0.25, 1e-12);
}

TEST(ButterworthFilter, SetOrderKeepsTheCapacityAndClearsNewSections)
{
    Filter f(4);
    // Capacity 4 holds two sections, so the count stops at 2, while the pole step still follows
    // the requested order: pi/20.
    f.SetOrder(20);
    EXPECT_EQ(f.GetCount(), 2);
    EXPECT_DOUBLE_EQ(f.GetPoleStep(), kPi / 20.0);
    f.SetOrder(2);
    EXPECT_EQ(f.GetCount(), 1);
    // Section 1 is inactive at order 2 but still allocated, so it can be filled with marks that
    // show what the next SetOrder clears.
    f.GetSections()[1].y1 = 5.0;
    f.GetSections()[1].b0 = 3.0;
    f.GetFirstOrderSection().x1 = 4.0;
    f.SetOrder(5);
    EXPECT_EQ(f.GetCount(), 2);
    // A section that becomes active again starts with clear state, so old samples cannot leak into
    // the output. Its coefficients are left as they were, and a caller has to set the frequency or
    // copy coefficients after changing the order.
    EXPECT_EQ(f.GetSections()[1].y1, 0.0);
    EXPECT_EQ(f.GetSections()[1].b0, 3.0);
    EXPECT_TRUE(f.IsOdd());
    EXPECT_EQ(f.GetFirstOrderSection().x1, 0.0);
}

TEST(ButterworthFilter, CopyCoefficientsCopiesTheCommonSections)
{
    // Order 7 has three second-order sections and a first-order one, while the target at order 4
    // has only two second-order ones. The copy covers those two.
    Crossover source = MakeCrossover(7, 8, 0.4);
    Filter target(8);
    target.SetOrder(4);
    target.GetSections()[0].x1 = 9.0;
    target.CopyCoefficients(source.GetLowPassA());
    EXPECT_EQ(target.GetSections()[0].b0, source.GetLowPassA().GetSections()[0].b0);
    EXPECT_EQ(target.GetSections()[1].c2, source.GetLowPassA().GetSections()[1].c2);
    // Section 2 and the first-order section lie outside the target's order and keep their zeros.
    // The state x1 = 9 survives too, so coefficients can be exchanged while the filter runs.
    EXPECT_EQ(target.GetSections()[2].c2, 0.0);
    EXPECT_EQ(target.GetSections()[0].x1, 9.0);
    EXPECT_EQ(target.GetFirstOrderSection().b0, 0.0);
}

TEST(ButterworthCascade, AssignmentReallocatesToTheSourceCapacity)
{
    const Crossover source = MakeCrossover(6, 6, 0.4);
    // The default filter has room for two sections and the source has three, so the assignment has
    // to replace the storage before section 2 can be read.
    Filter target;
    target = source.GetLowPassA();
    EXPECT_EQ(target.GetCapacity(), 3);
    EXPECT_EQ(target.GetCount(), 3);
    EXPECT_EQ(target.GetSections()[2].b1, source.GetLowPassA().GetSections()[2].b1);
}

TEST(ButterworthFilter, TinyOutputsAreStoredAsZero)
{
    Crossover x = MakeCrossover(2, 8, 0.5);
    // The input is below the smallest normal double, about 2.2e-308, and the output is smaller
    // still. Storing zero keeps such values out of the feedback path.
    x.GetLowPassA().ProcessSample(1e-310);
    EXPECT_EQ(x.GetLowPassA().GetSections()[0].y1, 0.0);
    // A non-finite input is passed on, the section recovers afterwards.
    x.GetLowPassA().ProcessSample(std::nan(""));
    // A NaN kept in y1 or y2 would feed back into each later output. After 100 zero inputs the
    // result has to be exactly zero.
    double y = 0.0;
    for (int i = 0; i < 100; ++i)
        y = x.GetLowPassA().ProcessSample(0.0);
    EXPECT_EQ(y, 0.0);
}

// Splits an impulse into bands and sums them back; returns the sum and
// band 0.
void SplitImpulse(Splitter& splitter, int length, std::vector<double>& sum, std::vector<double>& band0)
{
    sum.assign(size_t(length), 0.0);
    band0.assign(size_t(length), 0.0);
    // Five is the largest band count used in these tests, so the array has room for each split.
    double bands[5];
    for (int i = 0; i < length; ++i)
    {
        splitter.Split(i == 0 ? 1.0 : 0.0, bands);
        band0[size_t(i)] = bands[0];
        sum[size_t(i)] = splitter.SumBands(bands);
    }
}

// The block's set-up order for B bands at the given orders and frequencies.
void SetUpSplitter(Splitter& splitter, int bands, const int* orders, const double* frequencies, double fs)
{
    // B bands need B - 1 crossovers and B - 2 compensation filters, so the count comes first.
    // Compensation filter i - 1 belongs to crossover i; crossover 0 has none.
    splitter.SetBandCount(bands);
    for (int i = 0; i < bands - 1; ++i)
    {
        splitter.GetCrossover(i).SetOrder(orders[i]);
        if (i >= 1)
            splitter.GetCompensationFilter(i - 1).SetOrder(orders[i]);
    }
    // Frequencies come after the orders because SetOrder does not design coefficients. Within the
    // loop SetFrequency must precede the copy, which takes the all-pass just computed.
    for (int i = 0; i < bands - 1; ++i)
    {
        splitter.GetCrossover(i).SetFrequency(float(2.0 * kPi * frequencies[i] / fs));
        if (i >= 1)
            splitter.GetCompensationFilter(i - 1).CopyCoefficients(splitter.GetCrossover(i).GetAllPass());
    }
}

TEST(BandSplitter, BandsSumToAFlatMagnitude)
{
    const double fs = 44100.0;
    const int orders[4] = {2, 3, 4, 8};
    const double frequencies[4] = {150.0, 1000.0, 4000.0, 12000.0};
    for (int bands = 1; bands <= 5; ++bands)
    {
        SCOPED_TRACE(bands);
        Splitter splitter;
        SetUpSplitter(splitter, bands, orders, frequencies, fs);
        EXPECT_EQ(splitter.GetActiveCrossovers(), bands - 1);
        // One band would give -1 by the plain formula, so the expected count is held at 0.
        EXPECT_EQ(splitter.GetActiveCompensationFilters(), bands >= 2 ? bands - 2 : 0);
        std::vector<double> sum;
        std::vector<double> band0;
        // The response must be long enough for the 150 Hz crossover, the slowest one here, to
        // decay, or the truncated tail would disturb the measured magnitude.
        SplitImpulse(splitter, 32768, sum, band0);
        for (double f : {20.0, 150.0, 700.0, 1000.0, 3000.0, 4000.0, 9000.0, 12000.0, 18000.0})
        {
            SCOPED_TRACE(f);
            const double w = 2.0 * kPi * f / fs;
            // Only the magnitude is flat. The sum still has the phase of the all-pass filters, so
            // it is not compared with the impulse itself.
            EXPECT_NEAR(Magnitude(sum, w), 1.0, 1e-6);
            if (bands >= 2)
            {
                // The first band is the first low-pass applied twice.
                const double l = ButterworthMagnitude(orders[0], double(float(2.0 * kPi * 150.0 / fs)), w);
                // Two equal low-passes in series square the magnitude: at 150 Hz it is 0.7071 *
                // 0.7071 = 0.5, about -6 dB.
                EXPECT_NEAR(Magnitude(band0, w), l * l, 1e-6);
            }
        }
    }
}

TEST(BandSplitter, OneBandIsTheInputAndAConstantSettles)
{
    Splitter splitter;
    splitter.SetBandCount(1);
    double bands[5] = {};
    splitter.Split(0.3, bands);
    // A single band involves no crossover, so the input comes back bit for bit.
    EXPECT_EQ(bands[0], 0.3);
    EXPECT_EQ(splitter.SumBands(bands), 0.3);

    const int orders[4] = {4, 4, 4, 4};
    const double frequencies[4] = {200.0, 2000.0, 6000.0, 15000.0};
    SetUpSplitter(splitter, 5, orders, frequencies, 48000.0);
    double s = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        splitter.Split(0.5, bands);
        s = splitter.SumBands(bands);
    }
    EXPECT_NEAR(s, 0.5, 1e-9);
}

// At order zero the low-pass passes the sample unchanged, so band 0 takes the whole 0.8 and
// nothing remains for band 1.
TEST(BandSplitter, OrderZeroCrossoverGivesTheWholeBand)
{
    Splitter splitter;
    const int orders[4] = {0, 0, 0, 0};
    const double frequencies[4] = {200.0, 0, 0, 0};
    SetUpSplitter(splitter, 2, orders, frequencies, 48000.0);
    double bands[5] = {};
    splitter.Split(0.8, bands);
    EXPECT_EQ(bands[0], 0.8);
    EXPECT_EQ(bands[1], 0.0);
}

TEST(BandSplitter, CopiesAndCopiedCoefficients)
{
    Splitter left;
    const int orders[4] = {3, 4, 5, 6};
    const double frequencies[4] = {100.0, 800.0, 3000.0, 9000.0};
    SetUpSplitter(left, 5, orders, frequencies, 44100.0);
    Splitter copy(left);
    EXPECT_EQ(copy.GetActiveCrossovers(), 4);
    // Crossover 3 has order 6 and thus three sections; index 2 is the last, so the copy must have
    // reached the end of the storage.
    EXPECT_EQ(copy.GetCrossover(3).GetAllPass().GetSections()[2].c1,
              left.GetCrossover(3).GetAllPass().GetSections()[2].c1);

    Splitter right;
    right.SetBandCount(5);
    for (int i = 0; i < 4; ++i)
    {
        // The orders are set first because the copy covers only sections present in the target. No
        // frequency is set on this splitter; its coefficients come from the left one.
        right.GetCrossover(i).SetOrder(orders[i]);
        if (i >= 1)
            right.GetCompensationFilter(i - 1).SetOrder(orders[i]);
        CopyBandSplitFilters(right, i, left);
    }
    double a[5];
    double b[5];
    for (int i = 0; i < 200; ++i)
    {
        const double x = std::sin(0.05 * i);
        left.Split(x, a);
        right.Split(x, b);
        // Equal coefficients and equally clear starting states make both channels compute the same
        // operations, so the sums must match exactly.
        ASSERT_EQ(left.SumBands(a), right.SumBands(b)) << i;
    }
    left.ResetState();
    // Crossover 0 has order 3 and compensation filter 0 has order 4, so the reset is checked on a
    // first-order and on a second-order section.
    EXPECT_EQ(left.GetCrossover(0).GetLowPassA().GetFirstOrderSection().y1, 0.0);
    EXPECT_EQ(left.GetCompensationFilter(0).GetSections()[0].x1, 0.0);
}

} // namespace
