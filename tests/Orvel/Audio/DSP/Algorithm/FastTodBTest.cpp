// Table decibel conversion: clamping and interpolation error.

#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using Orvel::Audio::DSP::Algorithm::FastTodB;

TEST(FastTodB, KnownValuesAndClamping)
{
    EXPECT_NEAR(FastTodB(1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(FastTodB(0.1f), -20.0f, 1e-3f);
    EXPECT_NEAR(FastTodB(0.001f), -60.0f, 1e-4f);
    EXPECT_EQ(FastTodB(0.0005f), FastTodB(0.001f));
    EXPECT_EQ(FastTodB(0.0f), FastTodB(0.001f));
    EXPECT_EQ(FastTodB(-3.0f), FastTodB(0.001f));
    EXPECT_EQ(FastTodB(std::numeric_limits<float>::quiet_NaN()), FastTodB(0.001f));
    EXPECT_EQ(FastTodB(-std::numeric_limits<float>::infinity()), FastTodB(0.001f));
    EXPECT_EQ(FastTodB(2.0f), FastTodB(1.0f));
    EXPECT_EQ(FastTodB(std::numeric_limits<float>::infinity()), FastTodB(1.0f));
}

TEST(FastTodB, InterpolationErrorOverTheRange)
{
    // Linear interpolation between points h apart errs by at most
    // h^2 / 8 * |f''| with f'' = -20 / (ln 10 x^2).
    const double h = 0.999 / 2047.0;
    for (double x = 0.001; x <= 1.0; x *= 1.013)
    {
        SCOPED_TRACE(x);
        const double expected = 20.0 * std::log10(x);
        // the curvature is largest at the left end of the interval
        const double left = std::max(0.001, x - h);
        const double bound = h * h / 8.0 * 20.0 / (std::log(10.0) * left * left) + 2e-5;
        const float result = FastTodB(static_cast<float>(x));
        EXPECT_NEAR(result, expected, bound);
        EXPECT_GE(result, -60.0f - 1e-4f);
        EXPECT_LE(result, 1e-5f);
    }
}

} // namespace
