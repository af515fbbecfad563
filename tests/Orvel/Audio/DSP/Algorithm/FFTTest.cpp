// The real FFT: every size the analyzer uses against a direct DFT computed
// here, the packing of the real spectrum, and when the tables are rebuilt.

#include "Orvel/Audio/DSP/Algorithm/FFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace
{

using Engine = Orvel::Audio::DSP::Algorithm::TFFT<double>;

// R[k] and I[k] of the packing, by the definition, in long double.
void DirectDFT(const std::vector<double>& x, std::vector<long double>& re, std::vector<long double>& im)
{
    const int n = int(x.size());
    // A real input of n points is fully described by bins 0 to n/2, hence n/2 + 1 entries. The
    // clearing matters because the sums below accumulate into these elements.
    re.assign(size_t(n / 2 + 1), 0.0L);
    im.assign(size_t(n / 2 + 1), 0.0L);
    // cos and sin of 2 pi q / n; j k is reduced modulo n so the angle stays
    // exact.
    std::vector<long double> c(static_cast<size_t>(n));
    // One table of n angles serves the whole double loop, so the sine and cosine are computed n
    // times instead of once per pair of j and k.
    std::vector<long double> s(static_cast<size_t>(n));
    for (int q = 0; q < n; ++q)
    {
        const long double angle = 2.0L * std::numbers::pi_v<long double> * (long double)q / (long double)n;
        c[size_t(q)] = std::cos(angle);
        s[size_t(q)] = std::sin(angle);
    }
    for (int k = 0; k <= n / 2; ++k)
    {
        for (int j = 0; j < n; ++j)
        {
            // Example with n = 8, j = 5, k = 3: the product 15 becomes 7, and entry 7 holds the
            // same angle as 15 up to a whole turn.
            const size_t q = size_t((int64_t(j) * k) % n);
            re[size_t(k)] += (long double)x[size_t(j)] * c[q];
            // The sine sum is added with a plus sign, so I[k] is the negated imaginary part of a
            // DFT defined with exp(-i angle).
            im[size_t(k)] += (long double)x[size_t(j)] * s[q];
        }
    }
}

// The engine works in place, so the data is taken by value and the caller's input stays intact for
// comparison. SetCount has to come before Transform, because Transform receives only a pointer.
std::vector<double> Transform(Engine& engine, std::vector<double> data)
{
    engine.SetCount(int(data.size()));
    engine.Transform(data.data());
    return data;
}

TEST(RealFFT, MatchesDirectDFTAtEverySize)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    // One engine serves the whole loop, so each doubling also tests that tables left from the
    // previous size are not reused.
    Engine engine;
    for (int n = 2; n <= 8192; n *= 2)
    {
        SCOPED_TRACE(n);
        std::vector<double> x(static_cast<size_t>(n));
        for (double& v : x)
            v = uniform(random);
        std::vector<long double> re;
        std::vector<long double> im;
        DirectDFT(x, re, im);
        const std::vector<double> y = Transform(engine, x);
        // The allowance grows with the number of summed terms: 2e-12 at n = 2 and about 8.2e-9 at
        // n = 8192.
        const double tolerance = 1e-12 * double(n);
        EXPECT_NEAR(y[0], double(re[0]), tolerance);
        // The sine sums of bins 0 and n/2 are zero for real input, so slot 1, where I[0] would go,
        // carries R[n/2] instead. The pairs R[k], I[k] follow from slot 2 on.
        EXPECT_NEAR(y[1], double(re[size_t(n / 2)]), tolerance);
        // Mismatches are counted, so a broken size reports one failure instead of thousands.
        int bad = 0;
        for (int k = 1; k < n / 2; ++k)
        {
            if (std::fabs(y[size_t(2 * k)] - double(re[size_t(k)])) > tolerance ||
                std::fabs(y[size_t(2 * k + 1)] - double(im[size_t(k)])) > tolerance)
                ++bad;
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST(RealFFT, TwoAndFourPoints)
{
    Engine engine;
    // The two real bins are the sum 3 + 5 = 8 and the difference 3 - 5 = -2. No pairs follow at
    // this size.
    const std::vector<double> two = Transform(engine, {3.0, 5.0});
    EXPECT_DOUBLE_EQ(two[0], 8.0);
    EXPECT_DOUBLE_EQ(two[1], -2.0);

    const double a0 = 1.0, a1 = 2.0, a2 = 4.0, a3 = 8.0;
    const std::vector<double> four = Transform(engine, {a0, a1, a2, a3});
    EXPECT_DOUBLE_EQ(four[0], a0 + a1 + a2 + a3);
    EXPECT_DOUBLE_EQ(four[1], a0 - a1 + a2 - a3);
    EXPECT_DOUBLE_EQ(four[2], a0 - a2);
    // This fixes the sign of the sine sum: sin is 1 at j = 1 and -1 at j = 3, giving 2 - 8 = -6.
    // The opposite convention would give 6.
    EXPECT_DOUBLE_EQ(four[3], a1 - a3);
}

TEST(RealFFT, ImpulseConstantAndSine)
{
    const int n = 2048;
    Engine engine;
    std::vector<double> impulse(size_t(n), 0.0);
    impulse[0] = 1.0;
    // Only j = 0 contributes, where the cosine is 1 and the sine is 0 for every k, so the spectrum
    // is flat and real.
    const std::vector<double> flat = Transform(engine, impulse);
    EXPECT_DOUBLE_EQ(flat[0], 1.0);
    EXPECT_DOUBLE_EQ(flat[1], 1.0);
    for (int k = 1; k < n / 2; ++k)
    {
        ASSERT_NEAR(flat[size_t(2 * k)], 1.0, 1e-12) << k;
        ASSERT_NEAR(flat[size_t(2 * k + 1)], 0.0, 1e-12) << k;
    }

    const std::vector<double> constant = Transform(engine, std::vector<double>(size_t(n), 0.75));
    // The sum is 2048 * 0.75 = 1536. In the other slots, including slot 1 with R[n/2], the terms
    // cancel.
    EXPECT_NEAR(constant[0], n * 0.75, 1e-9);
    for (int i = 1; i < n; ++i)
        ASSERT_NEAR(constant[size_t(i)], 0.0, 1e-9) << i;

    const int k0 = 37;
    std::vector<double> sine(static_cast<size_t>(n));
    // Reducing k0 * j modulo n keeps the angle within one turn, so the sine argument does not lose
    // precision as j grows.
    for (int j = 0; j < n; ++j)
        sine[size_t(j)] = std::sin(2.0 * std::numbers::pi * double((k0 * j) % n) / double(n));
    const std::vector<double> line = Transform(engine, sine);
    for (int k = 1; k < n / 2; ++k)
    {
        ASSERT_NEAR(line[size_t(2 * k)], 0.0, 1e-9) << k;
        // Over 37 whole cycles the squared sine sums to n/2 = 1024. It lands in the sine slot of
        // bin 37 with a positive sign.
        ASSERT_NEAR(line[size_t(2 * k + 1)], k == k0 ? n / 2.0 : 0.0, 1e-9) << k;
    }
}

TEST(RealFFT, TablesRebuiltOnlyAfterASizeChange)
{
    Engine engine;
    EXPECT_EQ(engine.GetCount(), 0);
    engine.SetCount(1024);
    EXPECT_EQ(engine.GetCount(), 1024);
    // A zero in the first work entry marks tables not yet built for this size. SetCount leaves it
    // zero, and the first Transform builds them and stores n/4, here 1024 / 4 = 256.
    EXPECT_EQ(engine.GetWorkArea()[0], 0);
    std::vector<double> data(1024, 0.5);
    engine.Transform(data.data());
    EXPECT_EQ(engine.GetWorkArea()[0], 256);

    // A marker the transform would overwrite on a rebuild stays in place.
    engine.GetTable()[1023] = 12345.0;
    // Setting the same size again must not clear the mark, otherwise the next Transform would
    // rebuild and wipe the marker.
    engine.SetCount(1024);
    EXPECT_EQ(engine.GetWorkArea()[0], 256);
    engine.Transform(data.data());
    EXPECT_EQ(engine.GetTable()[1023], 12345.0);

    engine.SetCount(512);
    // A smaller size also invalidates the tables, even though the existing storage would be large
    // enough. The next Transform then stores 512 / 4 = 128.
    EXPECT_EQ(engine.GetWorkArea()[0], 0);
    std::vector<double> small(512, 1.0);
    engine.Transform(small.data());
    EXPECT_EQ(engine.GetWorkArea()[0], 128);
    EXPECT_NEAR(small[0], 512.0, 1e-9);
}

} // namespace
