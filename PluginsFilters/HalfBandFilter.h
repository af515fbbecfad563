#pragma once

#include <cstddef>

#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"

namespace Orvel::Audio::DSP::Algorithm
{

// One all-pass section in z^-2, (a + z^-2) / (1 + a z^-2): its coefficient
// and the three latest inputs and outputs (x0 and y0 the newest).
struct SAllpassSection
{
    double a = 0.0;
    double x0 = 0.0, x1 = 0.0, x2 = 0.0;
    double y0 = 0.0, y1 = 0.0, y2 = 0.0;
};

// A cascade of all-pass sections in z^-2, computed in double precision. A
// new chain holds six sections, every value 0.
class CAllpassChain
{
public:
    CAllpassChain();

    // Exactly 'count' sections from now on, section i with coefficient
    // coefficients[i]: sections beyond the present count are added with all
    // values 0, a longer chain keeps its storage and uses the first 'count';
    // the histories of the sections that stay are kept. A negative count
    // counts as 0.
    void SetCoefficients(const double* coefficients, int count);
    // One sample through every section. A result that is 0 or subnormal as
    // a float is returned as 0; a chain without sections passes the sample.
    float Process(float sample);
    // Every section's history 0; the coefficients stay.
    void Reset();

    int GetCount() const { return m_sections.GetCount(); }
    const SAllpassSection& GetSection(int i) const { return m_sections[i]; }

private:
    friend class CHalfBandFilter;

    Core::TDynamicVector<SAllpassSection, Core::CStepGrowthStrategy,
                         Core::TEqualOperatorCopier<SAllpassSection>>
        m_sections;
};

// The polyphase IIR half-band low-pass filter for 2x oversampling: two
// all-pass chains whose outputs are averaged with a one-sample offset. One
// filter interpolates (Upsample), another decimates (Downsample). A plain
// value class; nothing allocates once the coefficients are set.
class CHalfBandFilter
{
public:
    // Both chains with six sections, every value 0.
    CHalfBandFilter() = default;

    // The coefficients of chain A and chain B.
    void SetCoefficients(const double* a, int countA, const double* b, int countB);
    // Every history and the last chain B output 0; the coefficients stay.
    void Reset();
    // Interpolation by 2: x becomes the pair (u0, u1), at the input's level.
    void Upsample(float x, float& u0, float& u1);
    // Decimation by 2: the pair (u0, u1) becomes one sample.
    float Downsample(float u0, float u1);

    const CAllpassChain& GetChainA() const { return m_a; }
    const CAllpassChain& GetChainB() const { return m_b; }

    // Two filters side by side in the lanes of SSE2 doubles, with the results
    // of Upsample and Downsample of each, every infinite or NaN input taken
    // as 0 (as the equalizer feeds its resamplers): n inputs of a (xa[i * sa])
    // and of b become the pairs ua[2 i], ua[2 i + 1] and ub[...], and back.
    // Filters whose chains differ in length run one after the other. The
    // decimation computes only what reaches its output (chain A's even and
    // chain B's odd samples: the chains are in z^-2, so each phase has a
    // history of its own); the other phases' histories stay as they were.
    static void UpsamplePair(CHalfBandFilter& a, const float* xa, std::ptrdiff_t sa, float* ua,
                             CHalfBandFilter& b, const float* xb, std::ptrdiff_t sb, float* ub, int n);
    static void DownsamplePair(CHalfBandFilter& a, const float* ua, float* ya, std::ptrdiff_t sa,
                               CHalfBandFilter& b, const float* ub, float* yb, std::ptrdiff_t sb, int n);

private:
    // One half-band step: the average of chain A's output for x and chain
    // B's output for the previous sample; chain B then takes x.
    double Step(float x);

    CAllpassChain m_a;
    CAllpassChain m_b;
    double m_p = 0.0;
};

} // namespace Orvel::Audio::DSP::Algorithm
