// Sections side by side in the two lanes of SSE2 doubles, the exact steps and
// the quick steps with their check, against ProcessBiquadSample lane by lane,
// bit for bit: noise, silence and signed zeros, subnormal and tiny inputs,
// decays through the subnormal range, samples that overflow a float, infinite
// and NaN samples, lanes that pass their input on, every pass length.

#include "Orvel/Audio/DSP/Algorithm/BiquadPair.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP::Algorithm;

// Moves the caller's seed on by one step. The arithmetic is unsigned and wraps at 2^32 by
// definition, so the sequence is the same on all platforms.
uint32_t Next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// Maps the upper 24 bits of the next seed to [-1, 1). The integer fits a float's 24-bit precision,
// so neither the conversion nor the division by 2^23 rounds.
float Uniform(uint32_t& seed)
{
    return float(int32_t(Next(seed) >> 8) - (1 << 23)) / float(1 << 23);
}

// Compares bit patterns, so 0.0 and -0.0 count as different, which == would hide. Any two NaNs
// count as equal, whatever their payload.
bool SameBits(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SameBits(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Frames of two lanes: a mix of every kind of sample the steps treat apart.
std::vector<float> Signal(int frames, uint32_t seed)
{
    std::vector<float> x(size_t(2 * frames), 0.0f);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            float& v = x[size_t(2 * i + c)];
            // The kind of sample changes every 300 frames and repeats after 2400. Frame 700 falls
            // in part 2, frame 1500 in part 5 and frame 2000 in part 6.
            const int part = (i / 300) % 8;
            if (part == 0 || part == 4)
                v = Uniform(seed);
            else if (part == 2)
                v = (Next(seed) & 1) ? -0.0f : std::bit_cast<float>(Next(seed) & 0x807FFFFFu);
            else if (part == 6)
                v = 1e-30f * Uniform(seed);
            // parts 1, 3, 5 and 7: silence, long enough to decay
        }
    // Two neighbouring samples close to the largest float, about 3.4e38, so a section with some
    // gain overflows. The special values below hit one lane at a time, and the other lane must not
    // notice. These fixed positions need a signal of more than 2000 frames.
    x[2 * 700] = 3.0e38f;
    x[2 * 701] = 3.0e38f;
    x[2 * 1500 + 1] = std::numeric_limits<float>::infinity();
    x[2 * 2000] = std::numeric_limits<float>::quiet_NaN();
    return x;
}

// Runs N sections in series on two lanes and compares output and history with the scalar section.
// With Keep, lane 1 of the last section passes its input on; Quick selects the checked fast steps.
// It returns void, as the fatal assertions inside require.
template <int N, bool Keep, bool Quick> void CheckPass(uint32_t seed)
{
    SBiquadCoefficients c[N][2];
    for (int j = 0; j < N; ++j)
        for (int lane = 0; lane < 2; ++lane)
        {
            // Peaks of every kind of gain and bandwidth, resonant ones too.
            const float w = 0.001f + 2.5f * (0.5f + 0.5f * Uniform(seed));
            // With Uniform in [-1, 1), the bracket lies in [0, 1), so this runs from 0.005 to just
            // under 1.505 and never reaches zero.
            const float h = 0.005f + 1.5f * (0.5f + 0.5f * Uniform(seed));
            c[j][lane] = ComputePeak(w, h, PeakAmplitude(30.0f * Uniform(seed)));
        }
    const int keepSection = N - 1;
    SBiquadPairSection pairs[N];
    SBiquadState states[N][2];
    for (int j = 0; j < N; ++j)
        for (int lane = 0; lane < 2; ++lane)
        {
            const bool keep = Keep && j == keepSection && lane == 1;
            SetPairLane(pairs[j], lane, c[j][lane], states[j][lane], keep);
        }
    const std::vector<float> signal = Signal(6000, seed);
    std::vector<float> expected = signal;
    std::vector<float> frames = signal;
    std::vector<float> spare(signal.size());
    // One round covers 793 frames. Seven rounds and the sizes 256, 1 and 77 leave 115 of the 6000
    // frames, so the last block is cut from 256 to 115.
    const int blocks[] = {256, 1, 77, 256, 3, 200};
    int k = 0;
    for (int start = 0; start < 6000; ++k)
    {
        const int n = std::min(blocks[k % 6], 6000 - start);
        for (int i = start; i < start + n; ++i)
            for (int lane = 0; lane < 2; ++lane)
            {
                float v = expected[size_t(2 * i + lane)];
                // The scalar model sends each sample through all sections before the next one. The
                // kept lane skips its section, so with N = 1 its expected output is the input
                // itself.
                for (int j = 0; j < N; ++j)
                    if (!(Keep && j == keepSection && lane == 1))
                        v = ProcessBiquadSample(c[j][lane], states[j][lane], v);
                expected[size_t(2 * i + lane)] = v;
            }
        float* block = frames.data() + 2 * start;
        if (Quick)
        {
            // On true the result is in spare and is copied back. On false spare is ignored, and
            // block itself must already hold the right samples.
            if (RunBiquadPairsQuick<N, Keep>(pairs, block, spare.data(), n))
                std::copy(spare.begin(), spare.begin() + 2 * n, block);
        }
        else
            RunBiquadPairs<N, Keep>(pairs, block, n);
        start += n;
        for (int j = 0; j < N; ++j)
            for (int lane = 0; lane < 2; ++lane)
            {
                // The scalar state of the kept lane is never advanced, so there is nothing to
                // compare it with.
                if (Keep && j == keepSection && lane == 1)
                    continue;
                // Checked after each block, so a wrong history is reported at the block that
                // caused it, even if the samples still agree.
                const SBiquadState s = GetPairLaneState(pairs[j], lane);
                ASSERT_TRUE(SameBits(s.x1, states[j][lane].x1)) << start << " " << j;
                ASSERT_TRUE(SameBits(s.x2, states[j][lane].x2)) << start << " " << j;
                ASSERT_TRUE(SameBits(s.y1, states[j][lane].y1)) << start << " " << j;
                ASSERT_TRUE(SameBits(s.y2, states[j][lane].y2)) << start << " " << j;
            }
    }
    int differences = 0;
    // The counter rises only on a mismatch, because && stops at equal samples. All mismatches are
    // counted but only the first five are printed.
    for (size_t i = 0; i < frames.size(); ++i)
        if (!SameBits(frames[i], expected[i]) && differences++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << frames[i] << " vs " << expected[i];
    EXPECT_EQ(differences, 0);
}

TEST(BiquadPair, ExactStepsMatchTheSectionLaneByLane)
{
    for (uint32_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        // A fatal assertion leaves only the CheckPass call it occurs in, so the other combinations
        // still run.
        CheckPass<1, false, false>(seed);
        CheckPass<3, false, false>(seed);
        CheckPass<2, true, false>(seed);
        CheckPass<4, true, false>(seed);
    }
}

TEST(BiquadPair, QuickStepsWithTheirCheckMatchTheSectionLaneByLane)
{
    // Includes a single section with a kept lane, where one lane filters and the other only passes
    // samples through.
    for (uint32_t seed : {4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        CheckPass<1, false, true>(seed);
        CheckPass<2, false, true>(seed);
        CheckPass<3, false, true>(seed);
        CheckPass<1, true, true>(seed);
        CheckPass<3, true, true>(seed);
        CheckPass<4, true, true>(seed);
    }
}

} // namespace
