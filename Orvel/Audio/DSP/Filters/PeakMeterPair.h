#pragma once

#include <cfloat>
#include <emmintrin.h>

#include "Orvel/Audio/DSP/Filters/PeakMeter.h"

namespace Orvel::Audio::DSP::Filters
{

// Two meters measured frame by frame inside a driver's own loop, meter a in
// lane 0 and meter b in lane 1 of SSE registers, for meters whose level
// detector attacks at once and has no hold time (the defaults): Begin, then
// Step for each of the n frames, then End with the frames measured. The
// level then follows max(|x|, release step), which is its own step for finite
// samples without the subnormal rule; End measures the block again with the
// meters' own steps (ProcessFrames) when a level fell into the subnormal
// range or a sample was not finite, so the results are always those of
// ProcessFrames. Begin and the steps only read the meters, End writes them:
// nothing else may change them in between. The hold detectors run their own steps,
// or, where neither can reach its hold length within the block, only raise
// the held level and count (the hold cannot expire inside the block).
class CPeakMeterPairSteps
{
public:
    // False, with nothing changed, when the meters cannot be measured so (no
    // sample rate, another attack, a hold time); ProcessFrames then applies.
    bool Begin(CPeakMeter& a, CPeakMeter& b, int n);
    // Whether the hold detectors cannot expire in this block.
    bool HoldsThrough() const { return m_holdsThrough; }
    template <bool HoldsThrough> void Step(__m128 x)
    {
        const __m128 a = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
        m_largestInput = _mm_max_ps(a, m_largestInput);
        // An infinite or NaN sample makes the level NaN up to the end of the
        // block (max(a, r) passes a NaN r on), and End measures again.
        const __m128 released = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(m_level, a), m_release), a);
        const __m128 level = _mm_max_ps(a, released);
        m_level = level;
        // A positive subnormal level: bits 1 .. 0x7FFFFF, below 0x80000000 + 0x7FFFFF after adding
        // 0x7FFFFFFF.
        const __m128i bits = _mm_add_epi32(_mm_castps_si128(level), _mm_set1_epi32(0x7FFFFFFF));
        m_tiny = _mm_or_si128(m_tiny, _mm_cmplt_epi32(bits, _mm_set1_epi32(int(0x807FFFFFu))));
        m_maximum = _mm_max_ps(level, m_maximum);
        if constexpr (HoldsThrough)
        {
            const __m128 rise = _mm_cmpgt_ps(level, m_hold.envelope);
            m_hold.envelope = _mm_max_ps(level, m_hold.envelope);
            m_hold.counter =
                _mm_andnot_si128(_mm_castps_si128(rise), _mm_add_epi32(m_hold.counter, _mm_set1_epi32(1)));
        }
        else
            StepFollowers(m_hold, level);
    }
    // Stores both meters' states after the n frames (which hold the samples
    // measured) and measures again where needed.
    void End(const float* frames, int n);

    // Two followers in lanes 0 and 1 (lanes 2 and 3 idle at 0).
    struct SFollowers
    {
        __m128 attack, release, envelope, over;
        __m128i holdLength, counter;
    };
    static SFollowers LoadFollowers(const Algorithm::TPeakEnvelopeFollower<float>& a,
                                    const Algorithm::TPeakEnvelopeFollower<float>& b);
    static void StoreFollowers(const SFollowers& f, Algorithm::TPeakEnvelopeFollower<float>& a,
                               Algorithm::TPeakEnvelopeFollower<float>& b);
    // The follower's ProcessSample in every lane, without branches.
    static void StepFollowers(SFollowers& f, __m128 x)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        __m128 a = _mm_and_ps(x, absMask);
        const __m128 full = _mm_cmpnle_ps(a, _mm_set1_ps(FLT_MAX));
        a = _mm_or_ps(_mm_andnot_ps(full, a), _mm_and_ps(full, one));
        const __m128 envelope = f.envelope;
        const __m128 rise = _mm_cmpgt_ps(a, envelope);
        const __m128 hold = _mm_andnot_ps(rise, _mm_castsi128_ps(_mm_cmplt_epi32(f.counter, f.holdLength)));
        const __m128 d = _mm_sub_ps(envelope, a);
        const __m128 attacked = _mm_add_ps(_mm_mul_ps(d, f.attack), a);
        const __m128 released = _mm_add_ps(_mm_mul_ps(d, f.release), a);
        const __m128 kept = _mm_or_ps(_mm_and_ps(hold, envelope), _mm_andnot_ps(hold, released));
        const __m128 next = _mm_or_ps(_mm_and_ps(rise, attacked), _mm_andnot_ps(rise, kept));
        f.counter =
            _mm_andnot_si128(_mm_castps_si128(rise), _mm_sub_epi32(f.counter, _mm_castps_si128(hold)));
        f.over = _mm_or_ps(f.over, _mm_or_ps(full, _mm_cmpgt_ps(a, one)));
        f.envelope = _mm_and_ps(next, _mm_cmpge_ps(_mm_and_ps(next, absMask), _mm_set1_ps(FLT_MIN)));
    }

private:
    CPeakMeter* m_a = nullptr;
    CPeakMeter* m_b = nullptr;
    bool m_holdsThrough = false;
    __m128 m_level, m_release, m_largestInput, m_maximum;
    __m128i m_tiny;
    SFollowers m_hold;
};

} // namespace Orvel::Audio::DSP::Filters
