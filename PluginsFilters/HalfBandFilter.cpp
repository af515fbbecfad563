#include "PluginsFilters/HalfBandFilter.h"

#include <bit>
#include <cstdint>
#include <emmintrin.h>

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

constexpr int kInitialSections = 6;

// True for a double whose biased exponent is 0 or 1: zero, subnormal or
// below 2^-1021 in magnitude.
inline bool IsTinyDouble(double value)
{
    return ((std::bit_cast<uint64_t>(value) >> 52) & 0x7FFu) <= 1u;
}

inline double ProcessSection(SAllpassSection& s, double x)
{
    s.x2 = s.x1;
    s.x1 = s.x0;
    s.x0 = x;
    s.y2 = s.y1;
    s.y1 = s.y0;
    double y = s.a * (x - s.y2) + s.x2;
    if (IsTinyDouble(y))
        y = 0.0;
    s.y0 = y;
    return y;
}

} // namespace

CAllpassChain::CAllpassChain() : m_sections(kInitialSections) {}

void CAllpassChain::SetCoefficients(const double* coefficients, int count)
{
    if (count < 0 || coefficients == nullptr)
        count = 0;
    const int present = m_sections.GetCount();
    m_sections.SetSize(count, false);
    for (int i = present; i < count; ++i)
        m_sections[i] = SAllpassSection();
    for (int i = 0; i < count; ++i)
        m_sections[i].a = coefficients[i];
}

float CAllpassChain::Process(float sample)
{
    double v = static_cast<double>(sample);
    SAllpassSection* sections = m_sections.GetData();
    const int count = m_sections.GetCount();
    for (int i = 0; i < count; ++i)
        v = ProcessSection(sections[i], v);
    const float result = static_cast<float>(v);
    return HasZeroExponent(result) ? 0.0f : result;
}

void CAllpassChain::Reset()
{
    for (SAllpassSection& s : m_sections)
    {
        const double a = s.a;
        s = SAllpassSection();
        s.a = a;
    }
}

void CHalfBandFilter::SetCoefficients(const double* a, int countA, const double* b, int countB)
{
    m_a.SetCoefficients(a, countA);
    m_b.SetCoefficients(b, countB);
}

void CHalfBandFilter::Reset()
{
    m_a.Reset();
    m_b.Reset();
    m_p = 0.0;
}

double CHalfBandFilter::Step(float x)
{
    const double a = static_cast<double>(m_a.Process(x));
    const double h = (a + m_p) * 0.5;
    m_p = static_cast<double>(m_b.Process(x));
    return h;
}

void CHalfBandFilter::Upsample(float x, float& u0, float& u1)
{
    u0 = 2.0f * static_cast<float>(Step(x));
    u1 = 2.0f * static_cast<float>(Step(0.0f));
}

float CHalfBandFilter::Downsample(float u0, float u1)
{
    const float d = static_cast<float>(Step(u0));
    m_a.Process(u1);
    m_p = static_cast<double>(m_b.Process(u1));
    return d;
}

namespace
{

constexpr int kMaxPairSections = 8;

// The sections of two chains of the same length in the lanes of SSE2 doubles.
struct SPairChain
{
    int count = 0;
    __m128d a[kMaxPairSections];
    __m128d x0[kMaxPairSections], x1[kMaxPairSections], x2[kMaxPairSections];
    __m128d y0[kMaxPairSections], y1[kMaxPairSections], y2[kMaxPairSections];
};

inline __m128d Lanes(double a, double b)
{
    return _mm_setr_pd(a, b);
}

inline double Lane(__m128d v, int lane)
{
    return lane == 0 ? _mm_cvtsd_f64(v) : _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}

void LoadChains(const CAllpassChain& a, const CAllpassChain& b, SPairChain& c)
{
    c.count = a.GetCount();
    for (int i = 0; i < c.count; ++i)
    {
        const SAllpassSection& p = a.GetSection(i);
        const SAllpassSection& q = b.GetSection(i);
        c.a[i] = Lanes(p.a, q.a);
        c.x0[i] = Lanes(p.x0, q.x0);
        c.x1[i] = Lanes(p.x1, q.x1);
        c.x2[i] = Lanes(p.x2, q.x2);
        c.y0[i] = Lanes(p.y0, q.y0);
        c.y1[i] = Lanes(p.y1, q.y1);
        c.y2[i] = Lanes(p.y2, q.y2);
    }
}

void StoreLane(const SPairChain& c, int lane, SAllpassSection* sections)
{
    for (int i = 0; i < c.count; ++i)
    {
        SAllpassSection& s = sections[i];
        s.x0 = Lane(c.x0[i], lane);
        s.x1 = Lane(c.x1[i], lane);
        s.x2 = Lane(c.x2[i], lane);
        s.y0 = Lane(c.y0[i], lane);
        s.y1 = Lane(c.y1[i], lane);
        s.y2 = Lane(c.y2[i], lane);
    }
}

// CAllpassChain::Process in both lanes: v holds the two samples (floats as
// doubles); the result the two outputs as doubles of their floats.
template <int Count> inline __m128d ProcessPairChain(SPairChain& c, __m128d v)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    // Exponent field 0 or 1: below 2^-1021.
    const __m128d tinyBound = _mm_set1_pd(0x1p-1021);
    const int count = Count > 0 ? Count : c.count;
#pragma GCC unroll 8
    for (int i = 0; i < count; ++i)
    {
        c.x2[i] = c.x1[i];
        c.x1[i] = c.x0[i];
        c.x0[i] = v;
        c.y2[i] = c.y1[i];
        c.y1[i] = c.y0[i];
        __m128d y = _mm_add_pd(_mm_mul_pd(c.a[i], _mm_sub_pd(v, c.y2[i])), c.x2[i]);
        y = _mm_andnot_pd(_mm_cmplt_pd(_mm_and_pd(y, absMask), tinyBound), y);
        c.y0[i] = y;
        v = y;
    }
    // The float result, 0 where its exponent is 0.
    const __m128d r = _mm_cvtps_pd(_mm_cvtpd_ps(v));
    return _mm_andnot_pd(_mm_cmplt_pd(_mm_and_pd(r, absMask), _mm_set1_pd(0x1p-126)), r);
}

// Step in both lanes: the average of chain A's output for x and chain B's
// output for the previous sample (p); chain B then takes x.
template <int Count> inline __m128d StepPair(SPairChain& chainA, SPairChain& chainB, __m128d& p, __m128d x)
{
    const __m128d a = ProcessPairChain<Count>(chainA, x);
    const __m128d h = _mm_mul_pd(_mm_add_pd(a, p), _mm_set1_pd(0.5));
    p = ProcessPairChain<Count>(chainB, x);
    return h;
}

// One phase of the chain in both lanes. The sections are in z^-2, so the
// even and the odd samples run through histories of their own: between
// frames of two samples, x1 and y1 hold the even phase's last input and
// output, x0 and y0 the odd phase's, x2 and y2 the odd phase's before. A
// phase step takes the steps ProcessPairChain takes for a sample of that
// phase and leaves the other phase's history alone.
template <int Count, bool Odd> inline __m128d ProcessPairPhase(SPairChain& c, __m128d v)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d tinyBound = _mm_set1_pd(0x1p-1021);
    const int count = Count > 0 ? Count : c.count;
#pragma GCC unroll 8
    for (int i = 0; i < count; ++i)
    {
        const __m128d xp = Odd ? c.x0[i] : c.x1[i];
        const __m128d yp = Odd ? c.y0[i] : c.y1[i];
        __m128d y = _mm_add_pd(_mm_mul_pd(c.a[i], _mm_sub_pd(v, yp)), xp);
        y = _mm_andnot_pd(_mm_cmplt_pd(_mm_and_pd(y, absMask), tinyBound), y);
        if constexpr (Odd)
        {
            c.x2[i] = c.x0[i];
            c.y2[i] = c.y0[i];
            c.x0[i] = v;
            c.y0[i] = y;
        }
        else
        {
            c.x1[i] = v;
            c.y1[i] = y;
        }
        v = y;
    }
    const __m128d r = _mm_cvtps_pd(_mm_cvtpd_ps(v));
    return _mm_andnot_pd(_mm_cmplt_pd(_mm_and_pd(r, absMask), _mm_set1_pd(0x1p-126)), r);
}

// Whether the odd phase's histories are +0 in both lanes, as an
// interpolator's are: its odd samples are the inserted zeros, whose steps
// from histories of +0 give +0 again.
bool OddPhaseSilent(const SPairChain& c)
{
    __m128i bits = _mm_setzero_si128();
    for (int i = 0; i < c.count; ++i)
        bits = _mm_or_si128(bits,
                            _mm_or_si128(_mm_or_si128(_mm_castpd_si128(c.x0[i]), _mm_castpd_si128(c.x2[i])),
                                         _mm_or_si128(_mm_castpd_si128(c.y0[i]), _mm_castpd_si128(c.y2[i]))));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) == 0xFFFF;
}

bool PositiveZero(__m128d v)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castpd_si128(v), _mm_setzero_si128())) == 0xFFFF;
}

// Up- and down-sampling loops; Count: the sections per chain (0: any).
template <int Count>
void UpsampleLanes(SPairChain& chainA, SPairChain& chainB, __m128d& p, const float* xa, std::ptrdiff_t sa,
                   float* ua, const float* xb, std::ptrdiff_t sb, float* ub, int n);
template <int Count>
void DownsampleLanes(SPairChain& chainA, SPairChain& chainB, __m128d& p, const float* ua, float* ya,
                     std::ptrdiff_t sa, const float* ub, float* yb, std::ptrdiff_t sb, int n);

// An infinite or NaN sample as 0.
inline float FiniteSample(float x)
{
    return HasFullExponent(x) ? 0.0f : x;
}

// Two samples as doubles, an infinite or NaN one as +0.
inline __m128d FinitePair(float a, float b)
{
    const __m128d v = _mm_cvtps_pd(_mm_setr_ps(a, b, 0.0f, 0.0f));
    const __m128d t = _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll)));
    return _mm_and_pd(v, _mm_cmple_pd(t, _mm_set1_pd(0x1.fffffffffffffp1023)));
}

bool SameShape(const CHalfBandFilter& a, const CHalfBandFilter& b)
{
    return a.GetChainA().GetCount() == b.GetChainA().GetCount() &&
           a.GetChainB().GetCount() == b.GetChainB().GetCount() &&
           a.GetChainA().GetCount() <= kMaxPairSections && a.GetChainB().GetCount() <= kMaxPairSections;
}

template <int Count>
void UpsampleLanes(SPairChain& chainA, SPairChain& chainB, __m128d& p, const float* xa, std::ptrdiff_t sa,
                   float* ua, const float* xb, std::ptrdiff_t sb, float* ub, int n)
{
    const __m128 two = _mm_set1_ps(2.0f);
    for (int i = 0; i < n; ++i)
    {
        const __m128d x = FinitePair(xa[i * sa], xb[i * sb]);
        const __m128 h0 = _mm_mul_ps(two, _mm_cvtpd_ps(StepPair<Count>(chainA, chainB, p, x)));
        const __m128 h1 = _mm_mul_ps(two, _mm_cvtpd_ps(StepPair<Count>(chainA, chainB, p, _mm_setzero_pd())));
        alignas(16) float u0[4], u1[4];
        _mm_store_ps(u0, h0);
        _mm_store_ps(u1, h1);
        ua[2 * i] = u0[0];
        ua[2 * i + 1] = u1[0];
        ub[2 * i] = u0[1];
        ub[2 * i + 1] = u1[1];
    }
}

// The interpolation with odd histories of +0 and p +0: chain A's and chain
// B's odd steps (on the inserted zeros) give +0 and keep their histories, so
// only the even phase runs; u1 is then (+0 + B's even output) / 2, and p
// stays +0.
template <int Count>
void UpsampleEvenLanes(SPairChain& chainA, SPairChain& chainB, __m128d p, const float* xa, std::ptrdiff_t sa,
                       float* ua, const float* xb, std::ptrdiff_t sb, float* ub, int n)
{
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128d half = _mm_set1_pd(0.5);
    for (int i = 0; i < n; ++i)
    {
        const __m128d x = FinitePair(xa[i * sa], xb[i * sb]);
        const __m128d a = ProcessPairPhase<Count, false>(chainA, x);
        const __m128d h0 = _mm_mul_pd(_mm_add_pd(a, p), half);
        const __m128d b = ProcessPairPhase<Count, false>(chainB, x);
        const __m128d h1 = _mm_mul_pd(_mm_add_pd(_mm_setzero_pd(), b), half);
        const __m128 u0 = _mm_mul_ps(two, _mm_cvtpd_ps(h0));
        const __m128 u1 = _mm_mul_ps(two, _mm_cvtpd_ps(h1));
        alignas(16) float v0[4], v1[4];
        _mm_store_ps(v0, u0);
        _mm_store_ps(v1, u1);
        ua[2 * i] = v0[0];
        ua[2 * i + 1] = v1[0];
        ub[2 * i] = v0[1];
        ub[2 * i + 1] = v1[1];
    }
}

// The decimation computes what reaches its output: chain A's even phase
// (its odd outputs are dropped) and chain B's odd phase (its even output is
// replaced by the odd one before anyone reads it). The other phases'
// histories stay as they were: they feed no output.
template <int Count>
void DownsampleLanes(SPairChain& chainA, SPairChain& chainB, __m128d& p, const float* ua, float* ya,
                     std::ptrdiff_t sa, const float* ub, float* yb, std::ptrdiff_t sb, int n)
{
    const __m128d half = _mm_set1_pd(0.5);
    for (int i = 0; i < n; ++i)
    {
        const __m128d u0 = FinitePair(ua[2 * i], ub[2 * i]);
        const __m128d u1 = FinitePair(ua[2 * i + 1], ub[2 * i + 1]);
        const __m128d a = ProcessPairPhase<Count, false>(chainA, u0);
        const __m128 d = _mm_cvtpd_ps(_mm_mul_pd(_mm_add_pd(a, p), half));
        p = ProcessPairPhase<Count, true>(chainB, u1);
        alignas(16) float out[4];
        _mm_store_ps(out, d);
        ya[i * sa] = out[0];
        yb[i * sb] = out[1];
    }
}

} // namespace

void CHalfBandFilter::UpsamplePair(CHalfBandFilter& a, const float* xa, std::ptrdiff_t sa, float* ua,
                                   CHalfBandFilter& b, const float* xb, std::ptrdiff_t sb, float* ub, int n)
{
    if (!SameShape(a, b))
    {
        for (int i = 0; i < n; ++i)
            a.Upsample(FiniteSample(xa[i * sa]), ua[2 * i], ua[2 * i + 1]);
        for (int i = 0; i < n; ++i)
            b.Upsample(FiniteSample(xb[i * sb]), ub[2 * i], ub[2 * i + 1]);
        return;
    }
    SPairChain chainA, chainB;
    LoadChains(a.m_a, b.m_a, chainA);
    LoadChains(a.m_b, b.m_b, chainB);
    __m128d p = Lanes(a.m_p, b.m_p);
    const bool even = OddPhaseSilent(chainA) && OddPhaseSilent(chainB) && PositiveZero(p);
    if (even && chainA.count == 3 && chainB.count == 3)
        UpsampleEvenLanes<3>(chainA, chainB, p, xa, sa, ua, xb, sb, ub, n);
    else if (even)
        UpsampleEvenLanes<0>(chainA, chainB, p, xa, sa, ua, xb, sb, ub, n);
    else if (chainA.count == 3 && chainB.count == 3)
        UpsampleLanes<3>(chainA, chainB, p, xa, sa, ua, xb, sb, ub, n);
    else
        UpsampleLanes<0>(chainA, chainB, p, xa, sa, ua, xb, sb, ub, n);
    StoreLane(chainA, 0, a.m_a.m_sections.GetData());
    StoreLane(chainA, 1, b.m_a.m_sections.GetData());
    StoreLane(chainB, 0, a.m_b.m_sections.GetData());
    StoreLane(chainB, 1, b.m_b.m_sections.GetData());
    a.m_p = Lane(p, 0);
    b.m_p = Lane(p, 1);
}

void CHalfBandFilter::DownsamplePair(CHalfBandFilter& a, const float* ua, float* ya, std::ptrdiff_t sa,
                                     CHalfBandFilter& b, const float* ub, float* yb, std::ptrdiff_t sb, int n)
{
    if (!SameShape(a, b))
    {
        for (int i = 0; i < n; ++i)
            ya[i * sa] = a.Downsample(FiniteSample(ua[2 * i]), FiniteSample(ua[2 * i + 1]));
        for (int i = 0; i < n; ++i)
            yb[i * sb] = b.Downsample(FiniteSample(ub[2 * i]), FiniteSample(ub[2 * i + 1]));
        return;
    }
    SPairChain chainA, chainB;
    LoadChains(a.m_a, b.m_a, chainA);
    LoadChains(a.m_b, b.m_b, chainB);
    __m128d p = Lanes(a.m_p, b.m_p);
    if (chainA.count == 3 && chainB.count == 3)
        DownsampleLanes<3>(chainA, chainB, p, ua, ya, sa, ub, yb, sb, n);
    else
        DownsampleLanes<0>(chainA, chainB, p, ua, ya, sa, ub, yb, sb, n);
    StoreLane(chainA, 0, a.m_a.m_sections.GetData());
    StoreLane(chainA, 1, b.m_a.m_sections.GetData());
    StoreLane(chainB, 0, a.m_b.m_sections.GetData());
    StoreLane(chainB, 1, b.m_b.m_sections.GetData());
    a.m_p = Lane(p, 0);
    b.m_p = Lane(p, 1);
}

} // namespace Orvel::Audio::DSP::Algorithm
