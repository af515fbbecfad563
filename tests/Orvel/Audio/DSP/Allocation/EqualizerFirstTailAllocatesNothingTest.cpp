// A new mono equalizer rings out its first tail without allocating: what the
// tail asks of the block (its channel layout) exists before any processing.
// Only the scratch buffers may grow, on the first block of a size, as every
// block's do.

#include "PluginsFilters/Tonvar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Testing::CThreadAllocationsCount;
using PluginsFilters::CTonvar;

TEST(EqualizerFirstTail, ANewEqualizerRingsOutWithoutAllocating)
{
    const int n = 64;
    std::vector<float> out(size_t(n), 0.0f);
    CAudioStream outStream;
    outStream.Set(out.data(), 0, n);
    CTonvar eq;
    eq.Initialize(44100.0, nullptr, true);
    std::vector<float> in(size_t(n), 0.25f);
    CAudioStream inStream;
    inStream.Set(in.data(), 0, n);
    CAudioStreams inputs(1, &inStream), outputs(1, &outStream);
    eq.Process(inputs, outputs, n, nullptr); // scratch buffers reach the block size
    eq.ResetTailPosition();

    uint64_t allocations = 0;
    {
        CThreadAllocationsCount count;
        eq.ProcessTail(outputs, n, nullptr);
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
    for (float v : out)
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
