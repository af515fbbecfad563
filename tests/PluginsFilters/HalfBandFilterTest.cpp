// The half-band resampler: the all-pass chain's sections, impulse and step
// responses against the transfer functions of the equalizer's coefficients
// (computed here in double), pass band, stop band and delay of up- then
// down-sampling, subnormal flushing and reset.

#include "PluginsFilters/HalfBandFilter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <numbers>
#include <complex>
#include <cstring>
#include <tuple>
#include <vector>

namespace
{

constexpr double kPi = std::numbers::pi;

using Orvel::Audio::DSP::Algorithm::CAllpassChain;
using Orvel::Audio::DSP::Algorithm::CHalfBandFilter;

const double kA[3] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
const double kB[3] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};

CHalfBandFilter MakeFilter()
{
    CHalfBandFilter f;
    f.SetCoefficients(kA, 3, kB, 3);
    return f;
}

// A chain's transfer function as polynomials in z^-1: the product of the
// sections (a + z^-2) / (1 + a z^-2).
struct CPolynomialFilter
{
    explicit CPolynomialFilter(const double* coefficients, int count) : b{1.0}, a{1.0}
    {
        for (int i = 0; i < count; ++i)
        {
            b = Multiply(b, {coefficients[i], 0.0, 1.0});
            a = Multiply(a, {1.0, 0.0, coefficients[i]});
        }
        x.assign(b.size(), 0.0);
        y.assign(a.size(), 0.0);
    }
    static std::vector<double> Multiply(const std::vector<double>& p, const std::vector<double>& q)
    {
        std::vector<double> r(p.size() + q.size() - 1, 0.0);
        for (size_t i = 0; i < p.size(); ++i)
            for (size_t j = 0; j < q.size(); ++j)
                r[i + j] += p[i] * q[j];
        return r;
    }
    // Direct form: y[n] = sum b[k] x[n-k] - sum_{k>0} a[k] y[n-k].
    double Step(double input)
    {
        for (size_t k = x.size() - 1; k > 0; --k)
            x[k] = x[k - 1];
        x[0] = input;
        for (size_t k = y.size() - 1; k > 0; --k)
            y[k] = y[k - 1];
        double out = 0.0;
        for (size_t k = 0; k < b.size(); ++k)
            out += b[k] * x[k];
        for (size_t k = 1; k < a.size(); ++k)
            out -= a[k] * y[k];
        y[0] = out;
        return out;
    }
    std::vector<double> b, a, x, y;
};

// Up-sampling as a filter at the doubled rate: H(z) = A(z) + z^-1 B(z) on
// the input with a zero after each sample.
std::vector<double> ReferenceUpsample(const std::vector<double>& input)
{
    CPolynomialFilter a(kA, 3), b(kB, 3);
    std::vector<double> out;
    double previousB = 0.0;
    for (double v : input)
        for (double w : {v, 0.0})
        {
            out.push_back(a.Step(w) + previousB);
            previousB = b.Step(w);
        }
    return out;
}

// Down-sampling: (A(z) + z^-1 B(z)) / 2 at the doubled rate, every second
// output kept.
std::vector<double> ReferenceDownsample(const std::vector<double>& input)
{
    CPolynomialFilter a(kA, 3), b(kB, 3);
    std::vector<double> out;
    double previousB = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        const double h = 0.5 * (a.Step(input[i]) + previousB);
        previousB = b.Step(input[i]);
        if (i % 2 == 0)
            out.push_back(h);
    }
    return out;
}

std::complex<double> Allpass(const double* c, double w)
{
    const std::complex<double> z2 = std::polar(1.0, -2.0 * w);
    std::complex<double> r = 1.0;
    for (int i = 0; i < 3; ++i)
        r *= (c[i] + z2) / (1.0 + c[i] * z2);
    return r;
}

// The half-band response (A + z^-1 B) / 2 at the doubled rate's angle w.
std::complex<double> HalfBand(double w)
{
    return 0.5 * (Allpass(kA, w) + std::polar(1.0, -w) * Allpass(kB, w));
}

// Amplitude and phase of a sine of angle w in samples first..end-1 (all
// samples from first on when end is 0), by least squares on sin and cos.
void FitSine(const std::vector<float>& y, size_t first, double w, double& amplitude, double& phase,
             size_t end = 0)
{
    if (end == 0)
        end = y.size();
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t n = first; n < end; ++n)
    {
        const double s = std::sin(w * double(n)), c = std::cos(w * double(n));
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[n] * s;
        yc += y[n] * c;
    }
    const double det = ss * cc - sc * sc;
    const double p = (ys * cc - yc * sc) / det; // sin part
    const double q = (yc * ss - ys * sc) / det; // cos part
    amplitude = std::hypot(p, q);
    phase = std::atan2(q, p); // y ~ amplitude * sin(w n + phase)
}

TEST(AllpassChain, ANewChainHasSixZeroSections)
{
    CAllpassChain chain;
    ASSERT_EQ(chain.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chain.GetSection(i).a, 0.0);
    // Six sections with a = 0 are z^-12.
    std::vector<float> y;
    for (int n = 0; n < 14; ++n)
        y.push_back(chain.Process(n == 0 ? 1.0f : 0.0f));
    for (int n = 0; n < 14; ++n)
        EXPECT_EQ(y[size_t(n)], n == 12 ? 1.0f : 0.0f) << n;
}

TEST(AllpassChain, SetCoefficientsSizesTheChainAndKeepsHistories)
{
    CAllpassChain chain;
    chain.SetCoefficients(kA, 3);
    ASSERT_EQ(chain.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chain.GetSection(i).a, kA[i]);
    chain.Process(0.5f);
    const double x0 = chain.GetSection(0).x0;
    EXPECT_EQ(x0, 0.5);
    // Growing keeps the histories of the sections that stay; new ones start at 0.
    const double five[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
    chain.SetCoefficients(five, 5);
    ASSERT_EQ(chain.GetCount(), 5);
    EXPECT_EQ(chain.GetSection(0).x0, 0.5);
    EXPECT_EQ(chain.GetSection(0).a, 0.1);
    for (int i = 3; i < 5; ++i)
    {
        EXPECT_EQ(chain.GetSection(i).a, five[i]);
        EXPECT_EQ(chain.GetSection(i).x0, 0.0);
        EXPECT_EQ(chain.GetSection(i).y0, 0.0);
    }
    // Sections dropped and then taken back start from 0.
    chain.Process(0.25f);
    chain.SetCoefficients(five, 2);
    chain.SetCoefficients(five, 5);
    EXPECT_EQ(chain.GetSection(4).x0, 0.0);
    EXPECT_NE(chain.GetSection(1).x0, 0.0);
    chain.SetCoefficients(nullptr, -1);
    EXPECT_EQ(chain.GetCount(), 0);
}

TEST(AllpassChain, SectionRealizesTheAllpassInZSquared)
{
    const double a = 0.3;
    CAllpassChain chain;
    chain.SetCoefficients(&a, 1);
    // y[n] = a (x[n] - y[n-2]) + x[n-2]
    const std::vector<float> x = {1.0f, 0.5f, -0.25f, 0.0f, 0.75f, 0.0f, 0.0f, 0.0f};
    double y1 = 0, y2 = 0, x1 = 0, x2 = 0;
    for (float v : x)
    {
        const double y = a * (v - y2) + x2;
        EXPECT_FLOAT_EQ(chain.Process(v), static_cast<float>(y));
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
    }
}

TEST(AllpassChain, EmptyChainPassesAndSubnormalsBecomeZero)
{
    CAllpassChain chain;
    chain.SetCoefficients(nullptr, 0);
    EXPECT_EQ(chain.Process(0.75f), 0.75f);
    EXPECT_EQ(chain.Process(1e-40f), 0.0f);
    CAllpassChain full;
    full.SetCoefficients(kB, 3);
    const float out = full.Process(1e-40f);
    EXPECT_EQ(out, 0.0f);
    EXPECT_FALSE(std::signbit(out));
}

TEST(HalfBandFilter, ImpulseGivesTheCoefficientProducts)
{
    CHalfBandFilter f = MakeFilter();
    float u0 = 0, u1 = 0;
    f.Upsample(1.0f, u0, u1);
    EXPECT_FLOAT_EQ(u0, static_cast<float>(kA[0] * kA[1] * kA[2]));
    EXPECT_FLOAT_EQ(u1, static_cast<float>(kB[0] * kB[1] * kB[2]));
}

TEST(HalfBandFilter, UpsampledImpulseAndStepFollowTheTransferFunction)
{
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "impulse" : "step");
        std::vector<double> x(200, kind == 0 ? 0.0 : 1.0);
        x[0] = 1.0;
        const std::vector<double> expected = ReferenceUpsample(x);
        CHalfBandFilter f = MakeFilter();
        for (size_t n = 0; n < x.size(); ++n)
        {
            float u0 = 0, u1 = 0;
            f.Upsample(static_cast<float>(x[n]), u0, u1);
            ASSERT_NEAR(u0, expected[2 * n], 1e-6) << n;
            ASSERT_NEAR(u1, expected[2 * n + 1], 1e-6) << n;
        }
        if (kind == 1)
        {
            // Settled: every pair is (1, 1).
            float u0 = 0, u1 = 0;
            f.Upsample(1.0f, u0, u1);
            EXPECT_NEAR(u0, 1.0f, 1e-6);
            EXPECT_NEAR(u1, 1.0f, 1e-6);
        }
    }
}

TEST(HalfBandFilter, DownsampledImpulseAndStepFollowTheTransferFunction)
{
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "impulse" : "step");
        std::vector<double> x(400, kind == 0 ? 0.0 : 1.0);
        x[0] = 1.0;
        x[1] = kind == 0 ? 0.5 : 1.0; // the second sample of the pair counts too
        const std::vector<double> expected = ReferenceDownsample(x);
        CHalfBandFilter f = MakeFilter();
        for (size_t n = 0; n < x.size() / 2; ++n)
        {
            const float d = f.Downsample(static_cast<float>(x[2 * n]), static_cast<float>(x[2 * n + 1]));
            ASSERT_NEAR(d, expected[n], 1e-6) << n;
        }
        if (kind == 1)
        {
            EXPECT_NEAR(f.Downsample(1.0f, 1.0f), 1.0f, 1e-6);
        }
    }
}

TEST(HalfBandFilter, UpThenDownStepRisesOvershootsAndSettles)
{
    CHalfBandFilter up = MakeFilter(), down = MakeFilter();
    std::vector<double> reference = ReferenceDownsample(ReferenceUpsample(std::vector<double>(300, 1.0)));
    std::vector<float> y;
    for (int n = 0; n < 300; ++n)
    {
        float u0 = 0, u1 = 0;
        up.Upsample(1.0f, u0, u1);
        y.push_back(down.Downsample(u0, u1));
        ASSERT_NEAR(y.back(), reference[size_t(n)], 2e-6) << n;
    }
    EXPECT_LT(std::fabs(y[0]), 0.01f);
    EXPECT_NEAR(y[4], 1.25f, 0.05f);
    for (int n = 0; n < 4; ++n)
        EXPECT_LT(y[size_t(n)], y[4]) << n;
    for (int n = 200; n < 300; ++n)
        EXPECT_NEAR(y[size_t(n)], 1.0f, 1e-6) << n;
}

// A low-rate sine of frequency f (cycles per low-rate sample) up- and then
// down-sampled.
std::vector<float> UpThenDown(double f, int n)
{
    CHalfBandFilter up = MakeFilter(), down = MakeFilter();
    std::vector<float> y;
    for (int i = 0; i < n; ++i)
    {
        float u0 = 0, u1 = 0;
        up.Upsample(static_cast<float>(std::sin(2.0 * kPi * f * i)), u0, u1);
        y.push_back(down.Downsample(u0, u1));
    }
    return y;
}

TEST(HalfBandFilter, PassBandOfUpThenDownSampling)
{
    for (double f : {0.01, 0.1, 0.2, 0.3, 0.4, 0.44})
    {
        SCOPED_TRACE(f);
        const std::vector<float> y = UpThenDown(f, 4096);
        double amplitude = 0, phase = 0;
        FitSine(y, 512, 2.0 * kPi * f, amplitude, phase);
        // Both passes at the doubled rate's angle pi f.
        const double expected = std::norm(HalfBand(kPi * f));
        EXPECT_NEAR(20.0 * std::log10(amplitude), 20.0 * std::log10(expected), 0.001);
        EXPECT_NEAR(20.0 * std::log10(amplitude), 0.0, 0.01);
    }
    // At half the low rate the response is down 6 dB (3 dB per pass).
    EXPECT_NEAR(20.0 * std::log10(std::norm(HalfBand(kPi * 0.5))), -6.02, 0.01);
}

TEST(HalfBandFilter, StopBandOfUpSamplingAndOfDownSampling)
{
    // The image of a low-rate sine at f lies at 1 - f of the low rate, that
    // is at the doubled rate's angle pi (1 - f). The frequencies make whole
    // periods of both in the 4096 samples fitted, so that the strong
    // component does not leak into the fit of the image.
    for (double f : {102.0 / 2048.0, 410.0 / 2048.0, 738.0 / 2048.0})
    {
        SCOPED_TRACE(f);
        CHalfBandFilter up = MakeFilter();
        std::vector<float> u;
        for (int i = 0; i < 4096; ++i)
        {
            float u0 = 0, u1 = 0;
            up.Upsample(static_cast<float>(std::sin(2.0 * kPi * f * i)), u0, u1);
            u.push_back(u0);
            u.push_back(u1);
        }
        double amplitude = 0, phase = 0;
        FitSine(u, 1024, kPi * (1.0 - f), amplitude, phase, 1024 + 4096);
        const double expected = std::abs(HalfBand(kPi * (1.0 - f)));
        EXPECT_LT(20.0 * std::log10(amplitude), -75.0);
        EXPECT_NEAR(20.0 * std::log10(amplitude), 20.0 * std::log10(expected), 1.0);
        FitSine(u, 1024, kPi * f, amplitude, phase, 1024 + 4096);
        EXPECT_NEAR(amplitude, std::abs(HalfBand(kPi * f)), 1e-4);
    }
    // A doubled-rate sine above the low rate's Nyquist frequency (angle pi g,
    // g > 0.5) folds to 1 - g of the low rate, attenuated by the filter.
    for (double g : {0.6, 0.75, 0.9})
    {
        SCOPED_TRACE(g);
        CHalfBandFilter down = MakeFilter();
        std::vector<float> d;
        for (int i = 0; i < 4096; ++i)
            d.push_back(down.Downsample(static_cast<float>(std::sin(kPi * g * (2 * i))),
                                        static_cast<float>(std::sin(kPi * g * (2 * i + 1)))));
        double amplitude = 0, phase = 0;
        FitSine(d, 512, 2.0 * kPi * (1.0 - g), amplitude, phase);
        const double expected = std::abs(HalfBand(kPi * g));
        EXPECT_LT(20.0 * std::log10(amplitude), -75.0);
        EXPECT_NEAR(20.0 * std::log10(amplitude), 20.0 * std::log10(expected), 1.0);
    }
}

TEST(HalfBandFilter, UpThenDownDelaysByTheAllpassGroupDelays)
{
    // A section (a + z^-2) / (1 + a z^-2) delays low frequencies by
    // 2 (1 - a) / (1 + a) samples of the doubled rate; branch B adds one.
    // Each pass delays by the mean of its branches; two passes at the
    // doubled rate make that many samples of the low rate.
    double delayA = 0, delayB = 1.0;
    for (int i = 0; i < 3; ++i)
    {
        delayA += 2.0 * (1.0 - kA[i]) / (1.0 + kA[i]);
        delayB += 2.0 * (1.0 - kB[i]) / (1.0 + kB[i]);
    }
    const double expected = 0.5 * (delayA + delayB);
    EXPECT_NEAR(expected, 2.86, 0.01);
    const double f = 0.002;
    const std::vector<float> y = UpThenDown(f, 8000);
    double amplitude = 0, phase = 0;
    FitSine(y, 1000, 2.0 * kPi * f, amplitude, phase);
    EXPECT_NEAR(amplitude, 1.0, 1e-4);
    const double measured = -phase / (2.0 * kPi * f);
    EXPECT_NEAR(measured, expected, 0.01);
}

TEST(HalfBandFilter, ResetMakesItLikeNew)
{
    CHalfBandFilter used = MakeFilter();
    for (int i = 0; i < 50; ++i)
    {
        float u0, u1;
        used.Upsample(std::sin(0.3f * float(i)), u0, u1);
        used.Downsample(u0, u1);
    }
    used.Reset();
    EXPECT_EQ(used.GetChainA().GetCount(), 3);
    EXPECT_EQ(used.GetChainA().GetSection(2).a, kA[2]);
    CHalfBandFilter fresh = MakeFilter();
    for (int i = 0; i < 40; ++i)
    {
        const float x = std::cos(0.2f * float(i));
        float a0, a1, b0, b1;
        used.Upsample(x, a0, a1);
        fresh.Upsample(x, b0, b1);
        ASSERT_EQ(a0, b0) << i;
        ASSERT_EQ(a1, b1) << i;
        ASSERT_EQ(used.Downsample(x, -x), fresh.Downsample(x, -x)) << i;
    }
}

TEST(HalfBandFilter, SilenceAfterASignalLeavesNoSubnormalState)
{
    CHalfBandFilter up = MakeFilter(), down = MakeFilter();
    for (int i = 0; i < 40000; ++i)
    {
        float u0, u1;
        up.Upsample(i < 100 ? 1.0f : 0.0f, u0, u1);
        down.Downsample(u0, u1);
    }
    for (const CHalfBandFilter* f : {&up, &down})
        for (const CAllpassChain* chain : {&f->GetChainA(), &f->GetChainB()})
            for (int s = 0; s < chain->GetCount(); ++s)
            {
                const auto& section = chain->GetSection(s);
                for (double v : {section.x0, section.x1, section.x2, section.y0, section.y1, section.y2})
                    EXPECT_EQ(v, 0.0);
            }
}

// Two filters side by side (the equalizer's mid and side resamplers) against
// each filter's own Upsample and Downsample, bit for bit, with infinite and
// NaN inputs taken as 0: noise, loud and tiny samples, signed zeros,
// subnormals, silence long enough for the histories to decay through the
// subnormal range of the doubles; chains of different lengths too.
TEST(HalfBandFilter, PairsMatchEachFilterStepByStep)
{
    const int n = 16000;
    std::vector<float> x(size_t(2 * n), 0.0f);
    uint32_t seed = 31u;
    for (int i = 0; i < 2 * n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
        const int frame = i / 2;
        if (frame < 400)
            x[size_t(i)] = noise * (frame == 300 && i % 2 ? 1e30f : 0.7f);
        else if (frame >= 14000 && frame < 14100)
            x[size_t(i)] = (seed & 1) ? -0.0f : std::bit_cast<float>(seed & 0x807FFFFFu);
        else if (frame >= 14500)
            x[size_t(i)] = 1e-36f * noise;
    }
    x[2 * 100] = std::numeric_limits<float>::infinity();
    x[2 * 200 + 1] = std::numeric_limits<float>::quiet_NaN();
    const double shortB[2] = {0.3, 0.8};
    for (bool sameShape : {true, false})
    {
        SCOPED_TRACE(sameShape);
        CHalfBandFilter upA = MakeFilter(), upB = MakeFilter(), downA = MakeFilter(), downB = MakeFilter();
        if (!sameShape)
        {
            upB.SetCoefficients(kA, 3, shortB, 2);
            downB.SetCoefficients(kA, 3, shortB, 2);
        }
        CHalfBandFilter soloUpA = upA, soloUpB = upB, soloDownA = downA, soloDownB = downB;
        std::vector<float> ua(size_t(2 * n)), ub(size_t(2 * n)), y(size_t(2 * n));
        std::vector<float> soloUa(size_t(2 * n)), soloUb(size_t(2 * n)), soloY(size_t(2 * n));
        auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
        for (int start = 0; start < n; start += 1000)
        {
            const int m = 1000;
            CHalfBandFilter::UpsamplePair(upA, x.data() + 2 * start, 2, ua.data() + 2 * start, upB,
                                          x.data() + 2 * start + 1, 2, ub.data() + 2 * start, m);
            CHalfBandFilter::DownsamplePair(downA, ua.data() + 2 * start, y.data() + 2 * start, 2, downB,
                                            ub.data() + 2 * start, y.data() + 2 * start + 1, 2, m);
            for (int i = start; i < start + m; ++i)
            {
                soloUpA.Upsample(finite(x[size_t(2 * i)]), soloUa[size_t(2 * i)], soloUa[size_t(2 * i + 1)]);
                soloUpB.Upsample(finite(x[size_t(2 * i + 1)]), soloUb[size_t(2 * i)],
                                 soloUb[size_t(2 * i + 1)]);
                soloY[size_t(2 * i)] =
                    soloDownA.Downsample(finite(soloUa[size_t(2 * i)]), finite(soloUa[size_t(2 * i + 1)]));
                soloY[size_t(2 * i + 1)] =
                    soloDownB.Downsample(finite(soloUb[size_t(2 * i)]), finite(soloUb[size_t(2 * i + 1)]));
            }
            // The interpolators' histories all match; the decimators' as far
            // as they reach the output: chain A's even phase (x1, y1) and
            // chain B's odd phase (x0, y0, x2, y2).
            auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
            for (const auto& [pair, solo, decimator] :
                 {std::tuple{&upA, &soloUpA, false}, std::tuple{&upB, &soloUpB, false},
                  std::tuple{&downA, &soloDownA, true}, std::tuple{&downB, &soloDownB, true}})
                for (int chain = 0; chain < 2; ++chain)
                {
                    const auto& pc = chain == 0 ? pair->GetChainA() : pair->GetChainB();
                    const auto& sc = chain == 0 ? solo->GetChainA() : solo->GetChainB();
                    const bool even = !decimator || chain == 0;
                    const bool odd = !decimator || chain == 1;
                    for (int k = 0; k < pc.GetCount(); ++k)
                    {
                        const auto& ps = pc.GetSection(k);
                        const auto& ss = sc.GetSection(k);
                        if (even)
                        {
                            ASSERT_EQ(bits(ps.x1), bits(ss.x1)) << start << " " << chain << " " << k;
                            ASSERT_EQ(bits(ps.y1), bits(ss.y1)) << start << " " << chain << " " << k;
                        }
                        if (odd)
                        {
                            ASSERT_EQ(bits(ps.x0), bits(ss.x0)) << start << " " << chain << " " << k;
                            ASSERT_EQ(bits(ps.y0), bits(ss.y0)) << start << " " << chain << " " << k;
                            ASSERT_EQ(bits(ps.x2), bits(ss.x2)) << start << " " << chain << " " << k;
                            ASSERT_EQ(bits(ps.y2), bits(ss.y2)) << start << " " << chain << " " << k;
                        }
                    }
                }
        }
        for (size_t i = 0; i < y.size(); ++i)
        {
            ASSERT_EQ(std::bit_cast<uint32_t>(ua[i]), std::bit_cast<uint32_t>(soloUa[i])) << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(ub[i]), std::bit_cast<uint32_t>(soloUb[i])) << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(y[i]), std::bit_cast<uint32_t>(soloY[i])) << i;
        }
    }
}

} // namespace
