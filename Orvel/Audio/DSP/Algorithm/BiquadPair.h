#pragma once

#include <cstdint>
#include <emmintrin.h>

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"

// Two second-order sections side by side, one in each lane of an SSE2 double
// register (lane 0 and lane 1), run over frames of two floats. Each lane takes
// exactly the steps of ProcessBiquadSample: the same products summed in the
// same order in double, the result rounded to float, the same rule for a
// rounded result that is 0, subnormal, infinite or NaN. SSE2 is the baseline
// of x86-64, so there is no other path.

namespace Orvel::Audio::DSP::Algorithm
{

// One pair of sections: per-lane coefficients and state, and 'keep', all ones
// in a lane that has no section there and passes its input on unchanged (its
// coefficients are 0, so its state stays 0).
struct alignas(16) SBiquadPairSection
{
    __m128d b0 = _mm_setzero_pd(), b1 = _mm_setzero_pd(), b2 = _mm_setzero_pd();
    __m128d o1 = _mm_setzero_pd(), o2 = _mm_setzero_pd();
    __m128d x1 = _mm_setzero_pd(), x2 = _mm_setzero_pd(), y1 = _mm_setzero_pd(), y2 = _mm_setzero_pd();
    __m128d keep = _mm_setzero_pd();
};

namespace Detail
{

// Below this magnitude a double rounds to a float with a zero exponent: the
// midpoint between the largest subnormal and the smallest normal float (a tie
// rounds up to the normal one).
constexpr double kPairTinyBound = 0x1.fffffep-127; // 2^-126 - 2^-150
// From this magnitude on a double rounds to an infinite float: the midpoint
// between the largest float and 2^128 (a tie rounds up).
constexpr double kPairHugeBound = 0x1.ffffffp127; // 2^128 - 2^103

struct SPairRegisters
{
    __m128d b0, b1, b2, o1, o2;
    __m128d x1, x2, y1, y2;
    __m128d keep;
};

inline void LoadPair(const SBiquadPairSection& s, SPairRegisters& r)
{
    r.b0 = s.b0;
    r.b1 = s.b1;
    r.b2 = s.b2;
    r.o1 = s.o1;
    r.o2 = s.o2;
    r.x1 = s.x1;
    r.x2 = s.x2;
    r.y1 = s.y1;
    r.y2 = s.y2;
    r.keep = s.keep;
}

inline void StorePairState(const SPairRegisters& r, SBiquadPairSection& s)
{
    s.x1 = r.x1;
    s.x2 = r.x2;
    s.y1 = r.y1;
    s.y2 = r.y2;
}

// One step of both lanes; x holds the inputs (floats as doubles), the result
// the outputs as doubles of their floats.
template <bool Keep> inline __m128d StepPair(SPairRegisters& r, __m128d x)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    __m128d y = _mm_add_pd(_mm_mul_pd(r.b0, x), _mm_mul_pd(r.b1, r.x1));
    y = _mm_add_pd(y, _mm_mul_pd(r.b2, r.x2));
    y = _mm_add_pd(y, _mm_mul_pd(r.o1, r.y1));
    y = _mm_add_pd(y, _mm_mul_pd(r.o2, r.y2));
    r.x2 = r.x1;
    r.x1 = x;
    r.y2 = r.y1;
    const __m128d t = _mm_and_pd(y, absMask);
    const __m128d tiny = _mm_cmplt_pd(t, _mm_set1_pd(kPairTinyBound));
    const __m128d finite = _mm_cmplt_pd(t, _mm_set1_pd(kPairHugeBound));
    // y[n-1] keeps y only when its float is normal and finite.
    r.y1 = _mm_and_pd(y, _mm_andnot_pd(tiny, finite));
    // A tiny result comes out as +0; an infinite or NaN one is passed on.
    __m128d out = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_andnot_pd(tiny, y)));
    if constexpr (Keep)
        out = _mm_or_pd(_mm_and_pd(r.keep, x), _mm_andnot_pd(r.keep, out));
    return out;
}

// StepPairToFloats with the histories' roles taken from where the previous
// step left them: Swapped, x2 and y2 hold x[n-1] and y[n-1] (and x1, y1 the
// older ones). The newest values overwrite the oldest, so the roles swap with
// every step and no history moves; two steps, unswapped then swapped, leave
// the registers as two steps of StepPairToFloats do.
template <bool Swapped> inline __m128 StepPairToFloatsAlternating(SPairRegisters& r, __m128d x)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    __m128d& x1 = Swapped ? r.x2 : r.x1;
    __m128d& x2 = Swapped ? r.x1 : r.x2;
    __m128d& y1 = Swapped ? r.y2 : r.y1;
    __m128d& y2 = Swapped ? r.y1 : r.y2;
    __m128d y = _mm_add_pd(_mm_mul_pd(r.b0, x), _mm_mul_pd(r.b1, x1));
    y = _mm_add_pd(y, _mm_mul_pd(r.b2, x2));
    y = _mm_add_pd(y, _mm_mul_pd(r.o1, y1));
    y = _mm_add_pd(y, _mm_mul_pd(r.o2, y2));
    const __m128d t = _mm_and_pd(y, absMask);
    const __m128d tiny = _mm_cmplt_pd(t, _mm_set1_pd(kPairTinyBound));
    const __m128d finite = _mm_cmplt_pd(t, _mm_set1_pd(kPairHugeBound));
    x2 = x;
    y2 = _mm_and_pd(y, _mm_andnot_pd(tiny, finite));
    return _mm_cvtpd_ps(_mm_andnot_pd(tiny, y));
}

// StepPair's outputs as floats, in lanes 0 and 1 (lanes 2 and 3 are 0),
// for a consumer that works in floats.
inline __m128 StepPairToFloats(SPairRegisters& r, __m128d x)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    __m128d y = _mm_add_pd(_mm_mul_pd(r.b0, x), _mm_mul_pd(r.b1, r.x1));
    y = _mm_add_pd(y, _mm_mul_pd(r.b2, r.x2));
    y = _mm_add_pd(y, _mm_mul_pd(r.o1, r.y1));
    y = _mm_add_pd(y, _mm_mul_pd(r.o2, r.y2));
    r.x2 = r.x1;
    r.x1 = x;
    r.y2 = r.y1;
    const __m128d t = _mm_and_pd(y, absMask);
    const __m128d tiny = _mm_cmplt_pd(t, _mm_set1_pd(kPairTinyBound));
    const __m128d finite = _mm_cmplt_pd(t, _mm_set1_pd(kPairHugeBound));
    r.y1 = _mm_and_pd(y, _mm_andnot_pd(tiny, finite));
    return _mm_cvtpd_ps(_mm_andnot_pd(tiny, y));
}

// The step without the rule for tiny and non-finite results: y[n-1] takes
// y, the output is y rounded; 'magnitude' is |y| (+infinity in a lane
// without a section). Wherever every |y| is at least kPairTinyBound and every
// result is finite as a float, these are the steps of StepPair.
template <bool Keep> inline __m128d StepPairUnchecked(SPairRegisters& r, __m128d x, __m128d& magnitude)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    __m128d y = _mm_add_pd(_mm_mul_pd(r.b0, x), _mm_mul_pd(r.b1, r.x1));
    y = _mm_add_pd(y, _mm_mul_pd(r.b2, r.x2));
    y = _mm_add_pd(y, _mm_mul_pd(r.o1, r.y1));
    y = _mm_add_pd(y, _mm_mul_pd(r.o2, r.y2));
    r.x2 = r.x1;
    r.x1 = x;
    r.y2 = r.y1;
    r.y1 = y;
    magnitude = _mm_and_pd(y, absMask);
    // A lane that passes its input on reads as +infinity (and a NaN as 0).
    if constexpr (Keep)
        magnitude = _mm_max_pd(magnitude, _mm_and_pd(r.keep, _mm_set1_pd(__builtin_huge_val())));
    __m128d out = _mm_cvtps_pd(_mm_cvtpd_ps(y));
    if constexpr (Keep)
        out = _mm_or_pd(_mm_and_pd(r.keep, x), _mm_andnot_pd(r.keep, out));
    return out;
}

inline bool AllFinite(__m128d v)
{
    const __m128d t = _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll)));
    return _mm_movemask_pd(_mm_cmplt_pd(t, _mm_set1_pd(__builtin_huge_val()))) == 3;
}

// Whether every float of n frames is finite.
inline bool FramesFinite(const float* frames, int n)
{
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    __m128i full = _mm_setzero_si128();
    int k = 0;
    for (; k + 2 <= n; k += 2)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + 2 * k));
        full = _mm_or_si128(full, _mm_cmpeq_epi32(_mm_and_si128(v, exponent), exponent));
    }
    if (k < n)
    {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames + 2 * k));
        full = _mm_or_si128(full, _mm_cmpeq_epi32(_mm_and_si128(v, exponent), exponent));
    }
    return _mm_movemask_epi8(full) == 0;
}

// Whether every float of n frames is +0.
inline bool FramesPositiveZero(const float* frames, int n)
{
    __m128i bits = _mm_setzero_si128();
    int k = 0;
    for (; k + 2 <= n; k += 2)
        bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + 2 * k)));
    if (k < n)
        bits = _mm_or_si128(bits, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames + 2 * k)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) == 0xFFFF;
}

inline bool StatePositiveZero(const SBiquadPairSection& s)
{
    const __m128i bits = _mm_or_si128(_mm_or_si128(_mm_castpd_si128(s.x1), _mm_castpd_si128(s.x2)),
                                      _mm_or_si128(_mm_castpd_si128(s.y1), _mm_castpd_si128(s.y2)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) == 0xFFFF;
}

} // namespace Detail

// N consecutive pairs of sections (the output of one feeds the next) over n
// frames of 'frames', in place: frame k is frames[2 k] (lane 0) and
// frames[2 k + 1] (lane 1). Keep: some section has a lane that passes its
// input on.
template <int N, bool Keep> void RunBiquadPairs(SBiquadPairSection* sections, float* frames, int n)
{
    Detail::SPairRegisters r[N];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j)
        Detail::LoadPair(sections[j], r[j]);
    for (int k = 0; k < n; ++k)
    {
        float* frame = frames + 2 * k;
        __m128d v = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame))));
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            v = Detail::StepPair<Keep>(r[j], v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(frame), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j)
        Detail::StorePairState(r[j], sections[j]);
}

// The steps of RunBiquadPairs from 'in' into 'out' (n frames each, separate
// buffers) taken the quick way: without the rule for tiny and non-finite
// results, then checked; where some |y| fell below kPairTinyBound or some
// state or output is not finite, the states go back and the exact steps run.
// Inputs and states that are all +0 give outputs +0 and keep the states
// (whatever the coefficients, the exact steps do the same): then nothing runs
// and false is returned, 'out' untouched; else true.
template <int N, bool Keep>
bool RunBiquadPairsQuick(SBiquadPairSection* sections, const float* in, float* out, int n)
{
    bool silent = true;
    for (int j = 0; j < N && silent; ++j)
        silent = Detail::StatePositiveZero(sections[j]);
    if (silent && Detail::FramesPositiveZero(in, n))
        return false;
    Detail::SPairRegisters r[N];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j)
        Detail::LoadPair(sections[j], r[j]);
    __m128d smallest = _mm_set1_pd(__builtin_huge_val());
    // Without lanes that pass their input on: the largest |y| of the last
    // section (a result that overflows a float), else the outputs are scanned.
    __m128d largest = _mm_setzero_pd();
    for (int k = 0; k < n; ++k)
    {
        __m128d v =
            _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 2 * k))));
        __m128d magnitudes[N];
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            v = Detail::StepPairUnchecked<Keep>(r[j], v, magnitudes[j]);
        if constexpr (!Keep)
            largest = _mm_max_pd(magnitudes[N - 1], largest);
            // The frame's smallest first: one minimum carried from frame to frame.
#pragma GCC unroll 8
        for (int j = 1; j < N; ++j)
            magnitudes[0] = _mm_min_pd(magnitudes[j], magnitudes[0]);
        smallest = _mm_min_pd(magnitudes[0], smallest);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * k), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
    // One test for all: a tiny result, a state that is not finite (!(|y| <
    // infinity) also holds for a NaN), a result that overflows a float.
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d infinity = _mm_set1_pd(__builtin_huge_val());
    __m128d failed = _mm_cmplt_pd(smallest, _mm_set1_pd(Detail::kPairTinyBound));
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j)
        failed = _mm_or_pd(failed, _mm_or_pd(_mm_cmpnlt_pd(_mm_and_pd(r[j].y1, absMask), infinity),
                                             _mm_cmpnlt_pd(_mm_and_pd(r[j].y2, absMask), infinity)));
    if constexpr (!Keep)
        failed = _mm_or_pd(failed, _mm_cmpnlt_pd(largest, _mm_set1_pd(Detail::kPairHugeBound)));
    bool exact = _mm_movemask_pd(failed) == 0;
    if constexpr (Keep)
        exact = exact && Detail::FramesFinite(out, n);
    if (exact)
    {
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            Detail::StorePairState(r[j], sections[j]);
        return true;
    }
    // The rare case (decays into the subnormal range, overflows, infinite or
    // NaN samples): the exact steps from the states the pass started with.
    for (int k = 0; k < 2 * n; ++k)
        out[k] = in[k];
    RunBiquadPairs<N, Keep>(sections, out, n);
    return true;
}

// A pair's lane from a section's coefficients and state (lane 0 or 1).
inline void SetPairLane(SBiquadPairSection& pair, int lane, const SBiquadCoefficients& c,
                        const SBiquadState& s, bool keep)
{
    auto set = [lane](__m128d& v, double value)
    {
        alignas(16) double lanes[2];
        _mm_store_pd(lanes, v);
        lanes[lane] = value;
        v = _mm_load_pd(lanes);
    };
    set(pair.b0, keep ? 0.0 : c.b0);
    set(pair.b1, keep ? 0.0 : c.b1);
    set(pair.b2, keep ? 0.0 : c.b2);
    set(pair.o1, keep ? 0.0 : c.o1);
    set(pair.o2, keep ? 0.0 : c.o2);
    set(pair.x1, keep ? 0.0 : s.x1);
    set(pair.x2, keep ? 0.0 : s.x2);
    set(pair.y1, keep ? 0.0 : s.y1);
    set(pair.y2, keep ? 0.0 : s.y2);
    alignas(16) uint64_t mask[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(mask), _mm_castpd_si128(pair.keep));
    mask[lane] = keep ? ~uint64_t(0) : 0;
    pair.keep = _mm_castsi128_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

// A lane's state (lane 0 or 1).
inline SBiquadState GetPairLaneState(const SBiquadPairSection& pair, int lane)
{
    alignas(16) double x1[2], x2[2], y1[2], y2[2];
    _mm_store_pd(x1, pair.x1);
    _mm_store_pd(x2, pair.x2);
    _mm_store_pd(y1, pair.y1);
    _mm_store_pd(y2, pair.y2);
    SBiquadState s;
    s.x1 = x1[lane];
    s.x2 = x2[lane];
    s.y1 = y1[lane];
    s.y2 = y2[lane];
    return s;
}

} // namespace Orvel::Audio::DSP::Algorithm
