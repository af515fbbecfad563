/*
 * Runs two mono equalizers, one on the mid and one on the side of a stereo block, as one
 * computation in SSE2 registers, with mid in lane 0 and side in lane 1 throughout. Process checks
 * the streams, takes a plan that is rebuilt when an equalizer or its serial changed, loads the
 * filter states, works through the block in sub-blocks and writes the states back. A sub-block is
 * encoded into a frame buffer, filtered by passes that alternate between two buffers, then gained,
 * metered and decoded. The refusals all come before the first output sample is written, so a false
 * result leaves the outputs as they were.
 */
#include "PluginsFilters/TonvarFusedPath.h"

#include <algorithm>
#include <cstddef>
#include <emmintrin.h>
#include <utility>

#include "Orvel/Audio/DSP/Filters/PeakMeterPair.h"
#include "PluginsFilters/Tonvar.h"

namespace PluginsFilters
{

using namespace Orvel;
using namespace Orvel::Audio::DSP;
using Algorithm::SBiquadPairSection;

namespace
{

// Sections per pass: their states stay in registers through the pass.
constexpr int kPassSections = 3;

// A stream's samples as the checks read them.
struct SSpan
{
    const float* data;
    // Counted in floats, not bytes; SharesNoSample scales it by sizeof(float).
    std::ptrdiff_t stride;
};

// Whether two streams of n samples hold no common sample.
bool SharesNoSample(const SSpan& a, const SSpan& b, int n)
{
    // Addresses are compared as integers because C++ leaves the order of pointers into different
    // buffers unspecified. With a negative stride the last sample lies below the first, hence the
    // min and max. Example: address 1000, stride 2 and n = 4 give sa = 8, ea = 1024 and the byte
    // range 1000 to 1028.
    const std::intptr_t pa = reinterpret_cast<std::intptr_t>(a.data);
    const std::intptr_t pb = reinterpret_cast<std::intptr_t>(b.data);
    const std::intptr_t sa = std::intptr_t(a.stride) * std::intptr_t(sizeof(float));
    const std::intptr_t sb = std::intptr_t(b.stride) * std::intptr_t(sizeof(float));
    const std::intptr_t ea = pa + sa * (n - 1);
    const std::intptr_t eb = pb + sb * (n - 1);
    const std::intptr_t loA = std::min(pa, ea), hiA = std::max(pa, ea) + std::intptr_t(sizeof(float));
    const std::intptr_t loB = std::min(pb, eb), hiB = std::max(pb, eb) + std::intptr_t(sizeof(float));
    // The upper bounds are exclusive, so ranges that merely touch count as apart. For overlapping
    // ranges the remainder decides: with a stride of 8 bytes, starts at 1000 and 1004 leave 4 and
    // never meet, while 1000 and 1008 leave 0 and are refused. Overlapping ranges with different
    // strides are refused without looking for a real collision.
    if (hiA <= loB || hiB <= loA)
        return true;
    // Interleaved channels: the same stride, starting between each other's samples.
    return sa == sb && sa != 0 && (pb - pa) % sa != 0;
}

// Same start and same stride: the in-place case, where sample k of one is sample k of the other.
bool SameStream(const SSpan& a, const SSpan& b)
{
    return a.data == b.data && a.stride == b.stride;
}

// Reads exactly two floats with no alignment requirement and clears the two upper lanes. A full
// four-float load would run past the end of an interleaved buffer at its last frame.
inline __m128 LoadFrame(const float* frame)
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame)));
}

// Writes the two lower lanes and leaves the next frame in memory alone, which matters when the
// output is also the input still to be read.
inline void StoreFrame(float* frame, __m128 v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(frame), _mm_castps_si128(v));
}

// M = (a R + b L) / 2 in lane 0 and S = (b R - a L) / 2 in lane 1, with
// encode = {a, b, b, -a}; then the pre gains when they apply.
template <bool Interleaved, bool Pre>
void EncodeFrames(const float* l, std::ptrdiff_t ls, const float* r, std::ptrdiff_t rs, float* frames, int n,
                  const float (&encode)[4], const float (&pre)[2])
{
    // The matrix is held by columns: onR has what the right sample adds to M and to S, onL what
    // the left one adds. One broadcast sample times its column then serves both lanes at once.
    const __m128 onR = _mm_setr_ps(encode[0], encode[1], 0.0f, 0.0f);
    const __m128 onL = _mm_setr_ps(encode[2], encode[3], 0.0f, 0.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 gains = _mm_setr_ps(pre[0], pre[1], 0.0f, 0.0f);
    for (int k = 0; k < n; ++k)
    {
        __m128 left, right;
        if constexpr (Interleaved)
        {
            const __m128 v = LoadFrame(l + 2 * k);
            left = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
            right = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        }
        else
        {
            left = _mm_set1_ps(l[k * ls]);
            right = _mm_set1_ps(r[k * rs]);
        }
        // The halving comes before the pre gains and stays a separate product. Folding the factors
        // together could round differently and break the match with the stages' own processing.
        __m128 e = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(onR, right), _mm_mul_ps(onL, left)), half);
        if constexpr (Pre)
            e = _mm_mul_ps(e, gains);
        StoreFrame(frames + 2 * k, e);
    }
}

// L = (b M - a S) g, R = (a M + b S) g with decode = {b, a, -a, b}.
template <bool Interleaved>
void DecodeFrames(const float* frames, float* l, std::ptrdiff_t ls, float* r, std::ptrdiff_t rs, int n,
                  const float (&decode)[4], float gain)
{
    const __m128 onM = _mm_setr_ps(decode[0], decode[1], 0.0f, 0.0f);
    const __m128 onS = _mm_setr_ps(decode[2], decode[3], 0.0f, 0.0f);
    const __m128 g = _mm_set1_ps(gain);
    for (int k = 0; k < n; ++k)
    {
        const __m128 v = LoadFrame(frames + 2 * k);
        const __m128 m = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 s = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        // Lane 0 becomes left and lane 1 right, so for interleaved outputs the register already
        // has the memory order and is stored as it is.
        const __m128 out = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(onM, m), _mm_mul_ps(onS, s)), g);
        if constexpr (Interleaved)
            StoreFrame(l + 2 * k, out);
        else
        {
            l[k * ls] = _mm_cvtss_f32(out);
            r[k * rs] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    }
}

// Works in place and takes the two gains by lane: mid first, side second.
void ScaleFrames(float* frames, int n, const float (&gains)[2])
{
    const __m128 g = _mm_setr_ps(gains[0], gains[1], 0.0f, 0.0f);
    for (int k = 0; k < n; ++k)
        StoreFrame(frames + 2 * k, _mm_mul_ps(LoadFrame(frames + 2 * k), g));
}

// The constants of the last pass.
struct SFinalPass
{
    __m128 onR, onL, half, pre, post;
    __m128 onM, onS, gain;
};

// The last pass of a sub-block: the frame (encoded from the inputs with the
// pre gains when FromInput, else read from 'frames'), the post gains, the
// frame stored back for the meters, both meters' steps and the decoding into
// the outputs. Gains: some gain is not 1.
template <bool FromInput, bool InterleavedIn, bool InterleavedOut, bool Gains, bool HoldsThrough>
void FinalFrames(const SFinalPass& p, Filters::CPeakMeterPairSteps& meters, const float* l, std::ptrdiff_t ls,
                 const float* r, std::ptrdiff_t rs, float* frames, float* lo, std::ptrdiff_t los, float* ro,
                 std::ptrdiff_t ros, int n)
{
    // The template switches are settled at compile time, so the loop has no branch per sample for
    // layout, gains or meter mode.
    for (int k = 0; k < n; ++k)
    {
        __m128 v;
        if constexpr (FromInput)
        {
            // Left and right are both read before either output is written. With in-place streams
            // lo and ro are the same memory as l and r, so writing one side early would feed it
            // into the encoding of the other.
            __m128 left, right;
            if constexpr (InterleavedIn)
            {
                const __m128 x = LoadFrame(l + 2 * k);
                left = _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 0, 0, 0));
                right = _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1));
            }
            else
            {
                left = _mm_set1_ps(l[k * ls]);
                right = _mm_set1_ps(r[k * rs]);
            }
            v = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(p.onR, right), _mm_mul_ps(p.onL, left)), p.half);
            if constexpr (Gains)
                v = _mm_mul_ps(_mm_mul_ps(v, p.pre), p.post);
            // FromInput has no earlier encoding pass, so the buffer has to be filled here:
            // RunSubBlock hands it to the meters' End after the loop.
            StoreFrame(frames + 2 * k, v);
        }
        else
        {
            v = LoadFrame(frames + 2 * k);
            if constexpr (Gains)
            {
                // Without gains the buffer already holds this very frame, so the store is needed
                // just in this branch.
                v = _mm_mul_ps(v, p.post);
                StoreFrame(frames + 2 * k, v);
            }
        }
        // The meters see the frame after the post gains and before the decoding, thus the levels
        // of mid and side, not of left and right.
        meters.Step<HoldsThrough>(v);
        const __m128 m = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 s = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 out = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(p.onM, m), _mm_mul_ps(p.onS, s)), p.gain);
        if constexpr (InterleavedOut)
            StoreFrame(lo + 2 * k, out);
        else
        {
            lo[k * los] = _mm_cvtss_f32(out);
            ro[k * ros] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    }
}

// FinalFrames with its switches from run-time flags.
template <bool FromInput, bool InterleavedIn>
void DispatchFinal(bool interleavedOut, bool gains, const SFinalPass& p, Filters::CPeakMeterPairSteps& meters,
                   const float* l, std::ptrdiff_t ls, const float* r, std::ptrdiff_t rs, float* frames,
                   float* lo, std::ptrdiff_t los, float* ro, std::ptrdiff_t ros, int n)
{
    // Asked once per sub-block, after Begin has set the meters up; the answer then holds for all n
    // steps.
    const bool holds = meters.HoldsThrough();
#define ORVEL_FINAL(io, g, h)                                                                                \
    FinalFrames<FromInput, InterleavedIn, io, g, h>(p, meters, l, ls, r, rs, frames, lo, los, ro, ros, n)
    if (interleavedOut)
    {
        if (gains)
            holds ? ORVEL_FINAL(true, true, true) : ORVEL_FINAL(true, true, false);
        else
            holds ? ORVEL_FINAL(true, false, true) : ORVEL_FINAL(true, false, false);
    }
    else
    {
        if (gains)
            holds ? ORVEL_FINAL(false, true, true) : ORVEL_FINAL(false, true, false);
        else
            holds ? ORVEL_FINAL(false, false, true) : ORVEL_FINAL(false, false, false);
    }
#undef ORVEL_FINAL
}

// One pass of N sections from 'in' into 'out'; false when the pass left 'out'
// untouched because its output equals its input (silence).
template <int N> bool RunPass(SBiquadPairSection* sections, bool keep, const float* in, float* out, int n)
{
    // Turns the run-time flag into a template argument, so the choice is made once per pass
    // instead of once per frame.
    if (keep)
        return Algorithm::RunBiquadPairsQuick<N, true>(sections, in, out, n);
    return Algorithm::RunBiquadPairsQuick<N, false>(sections, in, out, n);
}

// Gathers one state field of both lanes, mid in the low half and side in the high half. A null
// lane, where that equalizer has the stage off, reads as 0.0.
inline __m128d LanePair(const Filters::CBiquadFilter* a, const Filters::CBiquadFilter* b,
                        double Algorithm::SBiquadState::*field)
{
    return _mm_setr_pd(a ? a->GetState().*field : 0.0, b ? b->GetState().*field : 0.0);
}

} // namespace

bool CTonvarFusedPath::IsFusable(const CTonvar& eq)
{
    // The fused loops have no counterpart for oversampling, a running switch step or a pending
    // meter, so any of them refuses the plan. The conditions in this method are read just when a
    // plan is built: a change to one must come with a new m_configSerial, or Prepare keeps giving
    // the old answer.
    if (eq.m_sampleRate == 0.0 || eq.m_oversampling || eq.m_switchStep != 0.0f || eq.m_meterPending)
        return false;
    if (eq.m_preGain.GetSampleRate() == 0.0 || eq.m_postGain.GetSampleRate() == 0.0 ||
        eq.m_meter.GetSampleRate() == 0.0)
        return false;
    // The limiter at rest with its tail run out costs nothing.
    if (eq.m_limiterBypass.IsActive() || eq.m_limiterBypass.IsFading() ||
        eq.m_limiter.GetTailPosition() < int64_t(eq.m_limiter.GetTailSize()))
        return false;
    // A stage passes in two ways: active with a section and a nonzero sample rate, or inactive and
    // marked as resting. An inactive stage that is not resting refuses the plan, as does a fade in
    // either direction.
    for (int s = 0; s < CTonvar::kStageCount; ++s)
    {
        const CFilterBypassManagerBase& bypass = *eq.m_chain[s].bypass;
        if (bypass.IsFading())
            return false;
        if (bypass.IsActive())
        {
            if (!eq.m_stageSections[s] || eq.m_stageBlocks[s]->GetSampleRate() == 0.0)
                return false;
        }
        else if (!eq.m_stageResting[s])
            return false;
    }
    return true;
}

// The addresses are compared as well as the serials, since another equalizer could carry the same
// number. A refusal is remembered too: an unsuitable configuration costs a few comparisons per
// block until a serial moves.
inline bool CTonvarFusedPath::Prepare(CTonvar& mid, CTonvar& side)
{
    if (m_built && m_mid == &mid && m_side == &side && m_serialMid == mid.m_configSerial &&
        m_serialSide == side.m_configSerial)
        return m_fusable;
    return Rebuild(mid, side);
}

bool CTonvarFusedPath::Rebuild(CTonvar& mid, CTonvar& side)
{
    m_built = true;
    // The section list may change below, so states left in m_sections could belong to other
    // filters. Clearing the flag makes Process load them anew from the filters.
    m_statesHeld = false;
    m_mid = &mid;
    m_side = &side;
    m_serialMid = mid.m_configSerial;
    m_serialSide = side.m_configSerial;
    m_fusable = IsFusable(mid) && IsFusable(side);
    m_sectionCount = 0;
    m_passCount = 0;
    if (!m_fusable)
        return false;
    CTonvar* lanes[2] = {&mid, &side};
    for (int s = 0; s < CTonvar::kStageCount; ++s)
    {
        if (!mid.m_stageSections[s])
            continue;
        const bool on[2] = {mid.m_chain[s].bypass->IsActive(), side.m_chain[s].bypass->IsActive()};
        if (!on[0] && !on[1])
            continue;
        // Stages that are off on both sides take no slot, so the sections are packed in stage
        // order: with stages 2 and 5 active they become sections 0 and 1.
        const int i = m_sectionCount++;
        SBiquadPairSection& pair = m_sections[i];
        pair = SBiquadPairSection();
        // Set when just one side runs this stage; the other lane then gets default coefficients
        // and a default state, and m_lanes stays null for it.
        m_keep[i] = !on[0] || !on[1];
        for (int lane = 0; lane < 2; ++lane)
        {
            Filters::CBiquadFilter* section = on[lane] ? lanes[lane]->m_stageSections[s] : nullptr;
            m_lanes[i][lane] = section;
            // As the bypass manager does before each block; nothing moves it
            // while the fused path runs the section.
            if (section)
                section->CBaseCoreDSPFilter::ResetTailPosition();
            if (section)
                Algorithm::SetPairLane(pair, lane, section->GetCoefficients(), section->GetState(), false);
            else
                Algorithm::SetPairLane(pair, lane, Algorithm::SBiquadCoefficients(),
                                       Algorithm::SBiquadState(), true);
        }
    }
    // Passes of at most kPassSections, as even as possible (7: 3, 2, 2).
    m_passCount = (m_sectionCount + kPassSections - 1) / kPassSections;
    // The first passes take the remainder. Four sections make two passes of 2 and 2 rather than 3
    // and 1. With no sections m_passCount is 0 and the loop, with its divisions, does not run.
    for (int pass = 0, i = 0; pass < m_passCount; ++pass)
    {
        m_passSections[pass] = m_sectionCount / m_passCount + (pass < m_sectionCount % m_passCount ? 1 : 0);
        m_passKeep[pass] = false;
        // One section with an idle lane is enough to run the whole pass in the keep variant, as
        // the choice is a template argument for all its sections.
        for (int j = i; j < i + m_passSections[pass]; ++j)
            m_passKeep[pass] = m_passKeep[pass] || m_keep[j];
        i += m_passSections[pass];
    }
    m_pre[0] = mid.m_preGain.GetFactor(0);
    m_pre[1] = side.m_preGain.GetFactor(0);
    m_post[0] = mid.m_postGain.GetFactor(0);
    m_post[1] = side.m_postGain.GetFactor(0);
    // x 1.0 changes no sample.
    m_applyPre = !(m_pre[0] == 1.0f && m_pre[1] == 1.0f);
    // One factor other than 1 switches the product on for both lanes; the lane with 1.0 comes
    // through unchanged.
    m_applyPost = !(m_post[0] == 1.0f && m_post[1] == 1.0f);
    return true;
}

// Expects the encoded frames in m_frames. Three passes that all write go frames, spare, frames,
// spare, so the result may be in either buffer and the caller must use the returned pointer.
inline float* CTonvarFusedPath::RunSections(int n)
{
    float* in = m_frames;
    float* out = m_spare;
    int i = 0;
    for (int pass = 0; pass < m_passCount; ++pass)
    {
        const int count = m_passSections[pass];
        const bool keep = m_passKeep[pass];
        bool ran = false;
        switch (count)
        {
        case 1:
            ran = RunPass<1>(m_sections + i, keep, in, out, n);
            break;
        case 2:
            ran = RunPass<2>(m_sections + i, keep, in, out, n);
            break;
        case 3:
            ran = RunPass<3>(m_sections + i, keep, in, out, n);
            break;
        default:
            ran = RunPass<kPassSections>(m_sections + i, keep, in, out, n);
            break;
        }
        // After the swap 'in' is the newest result. A pass that wrote nothing leaves its input as
        // the result, so swapping then would hand stale data on.
        if (ran)
            std::swap(in, out);
        i += count;
    }
    return in;
}

// n must not exceed kSubBlock, the number of frames the two buffers hold. The streams must have
// passed the checks in Process.
void CTonvarFusedPath::RunSubBlock(const float* l, std::ptrdiff_t ls, const float* r, std::ptrdiff_t rs,
                                   float* lo, std::ptrdiff_t los, float* ro, std::ptrdiff_t ros, int n,
                                   const float (&encode)[4], const float (&decode)[4], float gain)
{
    const bool interleavedIn = r == l + 1 && ls == 2 && rs == 2;
    const bool interleavedOut = ro == lo + 1 && los == 2 && ros == 2;
    Filters::CPeakMeterPairSteps meters;
    // When Begin accepts, End must follow once the frames are final. When it refuses,
    // ProcessFrames does the metering and End is not called.
    if (!meters.Begin(m_mid->m_meter, m_side->m_meter, n))
    {
        // Meters with other parameters: pass by pass, the meters' own steps.
        if (interleavedIn)
            m_applyPre ? EncodeFrames<true, true>(l, ls, r, rs, m_frames, n, encode, m_pre)
                       : EncodeFrames<true, false>(l, ls, r, rs, m_frames, n, encode, m_pre);
        else
            m_applyPre ? EncodeFrames<false, true>(l, ls, r, rs, m_frames, n, encode, m_pre)
                       : EncodeFrames<false, false>(l, ls, r, rs, m_frames, n, encode, m_pre);
        float* frames = RunSections(n);
        if (m_applyPost)
            ScaleFrames(frames, n, m_post);
        Filters::CPeakMeter::ProcessFrames(m_mid->m_meter, m_side->m_meter, frames, n);
        if (interleavedOut)
            DecodeFrames<true>(frames, lo, los, ro, ros, n, decode, gain);
        else
            DecodeFrames<false>(frames, lo, los, ro, ros, n, decode, gain);
        return;
    }
    SFinalPass p;
    p.onR = _mm_setr_ps(encode[0], encode[1], 0.0f, 0.0f);
    p.onL = _mm_setr_ps(encode[2], encode[3], 0.0f, 0.0f);
    p.half = _mm_set1_ps(0.5f);
    p.pre = _mm_setr_ps(m_pre[0], m_pre[1], 1.0f, 1.0f);
    p.post = _mm_setr_ps(m_post[0], m_post[1], 1.0f, 1.0f);
    p.onM = _mm_setr_ps(decode[0], decode[1], 0.0f, 0.0f);
    p.onS = _mm_setr_ps(decode[2], decode[3], 0.0f, 0.0f);
    p.gain = _mm_set1_ps(gain);
    float* frames = m_frames;
    if (m_sectionCount == 0)
    {
        // Encoding, gains, meters and decoding in one pass (x 1.0 where a gain is 0 dB).
        const bool gains = m_applyPre || m_applyPost;
        // Both gains are applied here if either is needed, so p.pre and p.post must be valid even
        // when their own flag is false.
        if (interleavedIn)
            DispatchFinal<true, true>(interleavedOut, gains, p, meters, l, ls, r, rs, m_frames, lo, los, ro,
                                      ros, n);
        else
            DispatchFinal<true, false>(interleavedOut, gains, p, meters, l, ls, r, rs, m_frames, lo, los, ro,
                                       ros, n);
    }
    else
    {
        if (interleavedIn)
            m_applyPre ? EncodeFrames<true, true>(l, ls, r, rs, m_frames, n, encode, m_pre)
                       : EncodeFrames<true, false>(l, ls, r, rs, m_frames, n, encode, m_pre);
        else
            m_applyPre ? EncodeFrames<false, true>(l, ls, r, rs, m_frames, n, encode, m_pre)
                       : EncodeFrames<false, false>(l, ls, r, rs, m_frames, n, encode, m_pre);
        frames = RunSections(n);
        // The pre gains went in with the encoding, so the post gains alone decide the switch. With
        // FromInput false, l and r are not read again.
        DispatchFinal<false, false>(interleavedOut, m_applyPost, p, meters, l, ls, r, rs, frames, lo, los, ro,
                                    ros, n);
    }
    // 'frames' must be the buffer the final pass worked on, which after RunSections can be
    // m_spare.
    meters.End(frames, n);
}

bool CTonvarFusedPath::Process(CTonvar& mid, CTonvar& side, float center, const IConstAudioStreams& inputs,
                               IAudioStreams& outputs, int n)
{
    // A positive n is also a precondition of SharesNoSample, which computes the last sample from n
    // - 1.
    if (n <= 0 || inputs.GetCount() < 2 || outputs.GetCount() < 2)
        return false;
    SSpan in[2], out[2];
    float* outData[2];
    for (int c = 0; c < 2; ++c)
    {
        const IAudioStream* input = inputs.GetAt(c);
        IAudioStream* output = outputs.GetAt(c);
        if (!input || !output)
            return false;
        in[c] = {input->GetData(), input->GetStride()};
        outData[c] = output->GetData();
        out[c] = {outData[c], output->GetStride()};
        if (!in[c].data || !outData[c])
            return false;
    }
    // Each output is its own input (in place) or shares no sample with an input;
    // the outputs share none with each other. Interleaved inputs and outputs
    // (the usual host buffers) pass when they are the same buffer or apart.
    const bool interleavedIn = in[1].data == in[0].data + 1 && in[0].stride == 2 && in[1].stride == 2;
    const bool interleavedOut = out[1].data == out[0].data + 1 && out[0].stride == 2 && out[1].stride == 2;
    const std::intptr_t pi = reinterpret_cast<std::intptr_t>(in[0].data);
    const std::intptr_t po = reinterpret_cast<std::intptr_t>(out[0].data);
    const std::intptr_t bytes = 2 * std::intptr_t(n) * std::intptr_t(sizeof(float));
    // A shortcut for two interleaved pairs: one range test covers both channels. For n = 256 the
    // pair spans 2048 bytes, and the buffers must be identical or at least that far apart.
    const bool apart = interleavedIn && interleavedOut && (po == pi || po + bytes <= pi || pi + bytes <= po);
    if (!apart)
    {
        // Later sub-blocks read inputs after earlier ones have written outputs, so an output
        // shifted against an input, or lying on the other channel's input, would overwrite samples
        // not yet read.
        for (int c = 0; c < 2; ++c)
            if (!(SameStream(out[c], in[c]) || SharesNoSample(out[c], in[c], n)) ||
                !SharesNoSample(out[c], in[1 - c], n))
                return false;
        if (!SharesNoSample(out[0], out[1], n))
            return false;
    }
    // Comes after the stream checks because a rebuild resets tail positions in the sections; a
    // block refused for its streams leaves the equalizers alone.
    if (!Prepare(mid, side))
        return false;

    // The states as the sections hold them; still in the plan when nothing
    // touched the equalizers since the last block (their serials unchanged).
    for (int i = 0; i < m_sectionCount && !m_statesHeld; ++i)
    {
        const Filters::CBiquadFilter* a = m_lanes[i][0];
        const Filters::CBiquadFilter* b = m_lanes[i][1];
        SBiquadPairSection& pair = m_sections[i];
        pair.x1 = LanePair(a, b, &Algorithm::SBiquadState::x1);
        pair.x2 = LanePair(a, b, &Algorithm::SBiquadState::x2);
        pair.y1 = LanePair(a, b, &Algorithm::SBiquadState::y1);
        pair.y2 = LanePair(a, b, &Algorithm::SBiquadState::y2);
    }

    const float c = center;
    // Decoding undoes encoding because (a * a + b * b) / 2 is 1 + c * c, which the gain divides
    // out. With c = 0.5, a = 1.5, b = 0.5 and gain = 0.8: L = 1, R = 0 gives M = 0.25 and S =
    // -0.75, then L = (0.125 + 1.125) * 0.8 = 1 and R = (0.375 - 0.375) * 0.8 = 0.
    const float a = 1.0f + c;
    const float b = 1.0f - c;
    const float encode[4] = {a, b, b, -a};
    const float decode[4] = {b, a, -a, b};
    const float gain = 1.0f / (c * c + 1.0f);
    const float* l = in[0].data;
    const float* r = in[1].data;
    float* lo = outData[0];
    float* ro = outData[1];
    const std::ptrdiff_t ls = in[0].stride, rs = in[1].stride;
    const std::ptrdiff_t los = out[0].stride, ros = out[1].stride;
    // For n = 600 the sub-blocks have 256, 256 and 88 frames. The filter states carry over between
    // them in m_sections.
    for (int k = 0; k < n; k += kSubBlock)
    {
        const int m = std::min(kSubBlock, n - k);
        RunSubBlock(l + k * ls, ls, r + k * rs, rs, lo + k * los, los, ro + k * ros, ros, m, encode, decode,
                    gain);
    }

    // Lane 0 is {x1, x2} and {y1, y2} from the low halves, lane 1 from the high.
    static_assert(
        offsetof(Algorithm::SBiquadState, x2) == offsetof(Algorithm::SBiquadState, x1) + sizeof(double) &&
        offsetof(Algorithm::SBiquadState, y2) == offsetof(Algorithm::SBiquadState, y1) + sizeof(double));
    for (int i = 0; i < m_sectionCount; ++i)
    {
        const SBiquadPairSection& pair = m_sections[i];
        Algorithm::SBiquadState state;
        if (Filters::CBiquadFilter* section = m_lanes[i][0])
        {
            // Each store writes two doubles from the address of the first field, filling x2 and y2
            // as well; the assertion above guards that layout. With x1 = {3, 7} and x2 = {4, 8},
            // the low halves give {3, 4} for mid and the high halves {7, 8} for side.
            _mm_storeu_pd(&state.x1, _mm_unpacklo_pd(pair.x1, pair.x2));
            _mm_storeu_pd(&state.y1, _mm_unpacklo_pd(pair.y1, pair.y2));
            section->SetState(state);
        }
        if (Filters::CBiquadFilter* section = m_lanes[i][1])
        {
            _mm_storeu_pd(&state.x1, _mm_unpackhi_pd(pair.x1, pair.x2));
            _mm_storeu_pd(&state.y1, _mm_unpackhi_pd(pair.y1, pair.y2));
            section->SetState(state);
        }
    }
    // From here the plan and the filters agree, and the next block skips the loading. Code that
    // alters a section's state between blocks must therefore advance the serial, or its change is
    // ignored and then overwritten.
    m_statesHeld = true;
    return true;
}

} // namespace PluginsFilters
