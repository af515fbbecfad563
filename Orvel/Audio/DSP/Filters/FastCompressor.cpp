/*
 * Turns the level of one channel into a gain and multiplies the same samples by it, alone or for
 * two channels at once in SSE lanes. Parameter values pass through ConvertParams into set 0, and
 * ApplyParams hands that set to the follower and the curve constants. Process then either runs a
 * local copy of this state over the block or, with ramp increments, advances the sets after each
 * sample. The pair and chain routines work in place: they load the state of several compressors
 * into registers, step them together and store the state back. The follower and the last gain
 * carry over between blocks, so each path has to write both back.
 */
#include "Orvel/Audio/DSP/Filters/FastCompressor.h"

#include <cfloat>
#include <cmath>
#include <emmintrin.h>
#include <new>
#include <type_traits>

#include "Orvel/Audio/DSP/Algorithm/BiquadPair.h"
#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvel/Audio/DSP/Filters/BiquadFilter.h"
#include "Orvel/Audio/DSP/Filters/FilterParams.h"
#include "Orvel/Audio/DSP/Filters/PeakMeterPair.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace Orvel::Audio::DSP::Filters
{

namespace
{

// Row order has to match the parameter enum, because ConvertParams reads values by those indices:
// row 3, labelled "Knee", is read as eSlope, and the nameless row 4 as eKnee. The nameless row's
// default of 0 dB is a knee factor of 1, which makes the knee's half width 0, a hard corner at the
// threshold.
CParamsInfoCollection BuildInputs()
{
    CParamsInfoCollection table;
    table.SetSize(CFastCompressor::eParamCount);
    table.GetElement(0) = ContinuousParam(0.0f, 5000.0f, 100.0f, "Attack Time", "ms");
    table.GetElement(1) = ContinuousParam(0.0f, 5000.0f, 700.0f, "Decay Time", "ms");
    table.GetElement(2) = ContinuousParam(-60.0f, 0.0f, 0.0f, "Threshold", "dB");
    table.GetElement(3) = ContinuousParam(0.0f, 30.0f, 0.0f, "Knee", "dB");
    table.GetElement(4) = ContinuousParam(0.0f, 0.0f, 0.0f, "", "");
    return table;
}

CParamsInfoCollection BuildOutputs()
{
    CParamsInfoCollection table;
    table.SetSize(1);
    table.GetElement(0) = ContinuousParam(-60.0f, 0.0f, 0.0f, "Compression", "dB");
    return table;
}

// The table is a function-local static: the first call builds it, also when threads race for it,
// and later calls return the same object.
const CParamsInfoCollection& Inputs()
{
    static const CParamsInfoCollection table = BuildInputs();
    return table;
}

const CParamsInfoCollection& Outputs()
{
    static const CParamsInfoCollection table = BuildOutputs();
    return table;
}

// The channel layout, built by the first construction, never on the
// processing path.
const CProcessInfo& ProcessInfo()
{
    static const CProcessInfo info(1, 1);
    return info;
}

} // namespace

CFastCompressor::CFastCompressor()
{
    ProcessInfo();
    m_inputParamsInfo = Inputs();
    m_outputParamsInfo = Outputs();
}

// IFilter is named here because it is a virtual base, which the most derived class has to
// initialise itself. The parameter sets are an array and are copied element by element in the
// body. A new member has to be added to this list by hand, or a clone starts with its default.
CFastCompressor::CFastCompressor(const CFastCompressor& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_follower(other.m_follower), m_slope(other.m_slope),
      m_kneeHalfWidth(other.m_kneeHalfWidth), m_threshold(other.m_threshold), m_gain(other.m_gain),
      m_outputValues(other.m_outputValues), m_updateIntervalExponent(other.m_updateIntervalExponent)
{
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < eParamCount; ++i)
            m_sets[s][i] = other.m_sets[s][i];
}

CFastCompressor& CFastCompressor::operator=(const CFastCompressor& other)
{
    if (this == &other)
        return *this;
    CBaseCoreDSPFilter::operator=(other);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < eParamCount; ++i)
            m_sets[s][i] = other.m_sets[s][i];
    return *this;
}

CFastCompressor::~CFastCompressor() {}

IFilter* CFastCompressor::Clone() const
{
    // A failed allocation gives a null pointer instead of an exception, so the caller has to check
    // the result.
    return new (std::nothrow) CFastCompressor(*this);
}

const DataModel::Objects::IConstProductInfo& CFastCompressor::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Fast Compressor", "1", "Widening Tonvar DSP library",
                                                       "");
    return info;
}

const IProcessInfo& CFastCompressor::GetProcessInfo() const
{
    return ProcessInfo();
}

// Times become sample counts: 0.1 at 48000 Hz gives 4800. Threshold and knee become linear
// factors: -20 dB gives 10^(-20 * 0.05) = 0.1. The same formulas serve the increment sets, since a
// step that is added in dB is a step that is multiplied in linear terms. An increment of 0
// therefore becomes 0 for times and slope and 1 for threshold and knee, in both cases no change.
void CFastCompressor::ConvertParams(const Containers::TIConstValueVector<float>& values, int i)
{
    // Keeps the index inside the three sets and the reads inside the value vector; a call that
    // fails the test leaves the set as it was.
    if (i < 0 || i > 2 || values.GetCount() < eParamCount)
        return;
    float* set = m_sets[i];
    set[eAttack] = static_cast<float>(static_cast<double>(RampEntryValue(values, eAttack, i)) * m_sampleRate);
    set[eDecay] = static_cast<float>(static_cast<double>(RampEntryValue(values, eDecay, i)) * m_sampleRate);
    set[eThreshold] = std::pow(10.0f, RampEntryValue(values, eThreshold, i) * 0.05f);
    set[eSlope] = RampEntryValue(values, eSlope, i);
    set[eKnee] = std::pow(10.0f, RampEntryValue(values, eKnee, i) * 0.05f);
}

// Threshold and half width have to be updated together, since the gain curve relies on T - W being
// T/C and so not negative.
void CFastCompressor::ApplyParams()
{
    const float* set = m_sets[0];
    m_follower.SetTimes(set[eAttack], 0, set[eDecay]);
    m_slope = set[eSlope];
    m_threshold = set[eThreshold];
    // With T = 0.5 and C = 2 the half width is 0.5 - 0.25 = 0.25, so the knee runs from 0.25 to
    // 0.75. C = 1 gives 0 and no knee.
    m_kneeHalfWidth = set[eThreshold] - set[eThreshold] / set[eKnee];
}

void CFastCompressor::SetInputParams(const Containers::TIConstValueVector<float>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < eParamCount)
        return;
    // Writes set 0 only; the increments in sets 1 and 2 stay as they are.
    ConvertParams(values, 0);
    ApplyParams();
}

// Entry 0 of the variations holds the values for the start of the block, entries 1 and 2 the first
// and second increments per sample. With no entry or just one, the parameters stay constant and
// the faster loop runs; with two or three the ramp loop runs.
void CFastCompressor::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                              const IParamsVariations* variations)
{
    if (inputs.GetCount() <= 0 || outputs.GetCount() <= 0)
        return;
    const IAudioStream* input = inputs.GetAt(0);
    IAudioStream* output = outputs.GetAt(0);
    if (input == nullptr || output == nullptr)
        return;
    float* y = output->GetData();
    if (y == nullptr)
        return;
    const int ys = output->GetStride();
    if (m_sampleRate == 0.0)
    {
        for (int i = 0; i < n; ++i)
            y[i * ys] = 0.0f;
        return;
    }
    static const float silence = 0.0f;
    const float* x = input->GetData();
    int xs = input->GetStride();
    if (x == nullptr)
    {
        // A missing input counts as silence: with stride 0 each read hits the same zero sample.
        // The loops still run, so the envelope goes on releasing as it would on real silence.
        x = &silence;
        xs = 0;
    }

    // Limited to 3, the number of parameter sets; further entries are ignored.
    int k = 0;
    if (variations != nullptr)
        k = variations->GetCount() < 3 ? variations->GetCount() : 3;
    for (int i = 1; i < k; ++i)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(i))
            ConvertParams(*entry, i);
    if (k > 0)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(0))
            static_cast<IFilter*>(this)->SetInputParams(*entry);

    // Nothing changes the parameters during the block here, so a local copy of the state can run
    // the whole loop. The store afterwards is what carries envelope and gain into the next block.
    if (k <= 1)
    {
        SConstantStep step = LoadConstantStep();
        for (int i = 0; i < n; ++i)
            y[i * ys] = step.Run(x[i * xs]);
        StoreConstantStep(step);
        return;
    }
    // With an exponent of 3 the mask is 7, so the parameters are applied after samples 0, 8, 16
    // and so on, counted from the start of the block. An exponent of 0 gives mask 0 and applies
    // them after each sample. The shift is done unsigned so that 31 is still valid.
    const uint32_t mask =
        m_updateIntervalExponent <= 0 ? 0u : (uint32_t(1) << m_updateIntervalExponent) - uint32_t(1);
    for (int i = 0; i < n; ++i)
    {
        y[i * ys] = ProcessSample(x[i * xs]);
        // Runs from the highest set down, so that the second increment reaches set 1 before set 1
        // is added to set 0. With slope 1, increment 0.1 and second increment 0.02, the slope goes
        // to 1.12 and then to 1.26. The sets advance on each sample even if the result is applied
        // less often, so the interval does not change the speed of the ramp.
        for (int j = k - 2; j >= 0; --j)
        {
            float* set = m_sets[j];
            const float* step = m_sets[j + 1];
            // Times and slope are linear and take a sum; threshold and knee are stored as linear
            // factors of dB values and take a product.
            set[eAttack] += step[eAttack];
            set[eDecay] += step[eDecay];
            set[eSlope] += step[eSlope];
            set[eThreshold] *= step[eThreshold];
            set[eKnee] *= step[eKnee];
        }
        if ((static_cast<uint32_t>(i) & mask) == 0u)
            ApplyParams();
    }
}

// The same curve as ProcessSample, which has to be changed along with it and with SLanes::Step.
// Take T = 0.5, W = 0.25, S = 0.5. An envelope of 1 gives (0.5 * 0.5 + 0.5) / 1 = 0.75. An
// envelope of 0.5 lies in the knee: d = 0.25, and (-0.5 * 0.0625 / 1 + 0.5) / 0.5 = 0.9375. At the
// upper edge, 0.75, both formulas have the numerator 0.625, so the gain does not jump.
inline float CFastCompressor::SConstantStep::Run(float x)
{
    follower.ProcessSampleSelecting(x);
    const float e = follower.GetEnvelope();
    const float t = threshold;
    const float w = kneeHalfWidth;
    float g = 1.0f;
    // With W = 0 the two limits coincide, so an envelope above the threshold is taken here and the
    // knee branch, which divides by 4W, is not reached.
    if (e > w + t && e > 0.0f)
        g = ((e - t) * slope + t) / e;
    else if (e > t - w)
    {
        const float d = e - t + w;
        g = ((slope - 1.0f) * d * d / (4.0f * w) + e) / e;
    }
    gain = g;
    float out = x * g;
    // Flushes subnormal results to 0, so that later stages do not have to calculate with them.
    if (Algorithm::HasZeroExponent(out))
        out = 0.0f;
    return out;
}

namespace
{

// The follower's step without a hold time (hold length 0 or less, counter at
// or above it: the hold never starts), its recurrence kept short: the
// coefficient is selected before the one multiplication, which gives the
// value that selecting between the attacked and the released values gives.
// The counter only ever becomes 0 (on a rise); 'risen' collects the lanes
// where that happened.
inline void StepFollowersWithoutHold(CPeakMeterPairSteps::SFollowers& f, __m128& risen, __m128 x)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 a = _mm_and_ps(x, absMask);
    // "Not less or equal" is also true for NaN, so one comparison catches both NaN and infinity.
    // Such a lane takes the level 1 instead, which keeps the envelope finite, and is marked as
    // over below.
    const __m128 full = _mm_cmpnle_ps(a, _mm_set1_ps(FLT_MAX));
    a = _mm_or_ps(_mm_andnot_ps(full, a), _mm_and_ps(full, one));
    const __m128 envelope = f.envelope;
    // Strictly greater: a level equal to the envelope uses the release coefficient, which gives
    // the same value, and does not count as a rise for the hold counter.
    const __m128 rise = _mm_cmpgt_ps(a, envelope);
    const __m128 coefficient = _mm_or_ps(_mm_and_ps(rise, f.attack), _mm_andnot_ps(rise, f.release));
    // The coefficient is the share of the old distance that remains: envelope 0.2, level 1 and
    // coefficient 0.9 give -0.8 * 0.9 + 1 = 0.28. A coefficient of 0 jumps straight to the level.
    const __m128 next = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(envelope, a), coefficient), a);
    risen = _mm_or_ps(risen, rise);
    // The over flag only accumulates; no step clears it.
    f.over = _mm_or_ps(f.over, _mm_or_ps(full, _mm_cmpgt_ps(a, one)));
    f.envelope = _mm_and_ps(next, _mm_cmpge_ps(_mm_and_ps(next, absMask), _mm_set1_ps(FLT_MIN)));
}

// Testing this once before a block is enough: a rise sets the counter to 0, which is still not
// below a hold length of 0 or less, so the condition cannot turn false on the way.
bool HoldNeverStarts(const Algorithm::TPeakEnvelopeFollower<float>& follower)
{
    return follower.GetHoldLength() <= 0 && follower.GetHoldCounter() >= follower.GetHoldLength();
}

} // namespace

// Up to four compressors' steps in the lanes of SSE registers, without
// branches: the follower's step, both gain branches computed and one selected
// (one division each), the same operations in the same order as Run. An idle
// lane (no compressor) has threshold, knee and slope 0 and gain 1, and takes
// input 0.
template <bool WithoutHold> struct CFastCompressor::SLanes
{
    CPeakMeterPairSteps::SFollowers follower;
    // All but 'risen' and 'gain' are constants of the block that Load derives once. 'upper' is T +
    // W and 'lower' is T - W, the two ends of the knee.
    __m128 risen, t, w, slope, upper, lower, slopeLess1, kneeDivisor, gain;

    // Leaves the registers uninitialised, so that an array of lanes can be declared; Load has to
    // run before the first Step.
    SLanes() = default;
    explicit SLanes(const CFastCompressor* const (&c)[4]) { Load(c); }

    void Load(const CFastCompressor* const (&c)[4])
    {
        // These starting values are what an idle lane keeps. With input 0 its envelope stays at 0,
        // which is not above the lower limit 0, so its gain stays 1.
        alignas(16) float attack[4] = {}, release[4] = {}, envelope[4] = {}, threshold[4] = {}, width[4] = {},
                          slopes[4] = {}, gains[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        alignas(16) int32_t over[4] = {}, holdLength[4] = {}, counter[4] = {};
        for (int k = 0; k < 4; ++k)
        {
            if (!c[k])
                continue;
            const Algorithm::TPeakEnvelopeFollower<float>& f = c[k]->m_follower;
            attack[k] = f.GetAttackCoefficient();
            release[k] = f.GetReleaseCoefficient();
            envelope[k] = f.GetEnvelope();
            // A flag becomes a full lane mask, all bits set or none, because the step combines it
            // with comparison results by bitwise OR.
            over[k] = f.IsOver() ? -1 : 0;
            holdLength[k] = f.GetHoldLength();
            counter[k] = f.GetHoldCounter();
            threshold[k] = c[k]->m_threshold;
            width[k] = c[k]->m_kneeHalfWidth;
            slopes[k] = c[k]->m_slope;
            gains[k] = c[k]->m_gain;
        }
        follower.attack = _mm_load_ps(attack);
        follower.release = _mm_load_ps(release);
        follower.envelope = _mm_load_ps(envelope);
        follower.over = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(over)));
        follower.holdLength = _mm_load_si128(reinterpret_cast<const __m128i*>(holdLength));
        follower.counter = _mm_load_si128(reinterpret_cast<const __m128i*>(counter));
        const __m128 one = _mm_set1_ps(1.0f);
        risen = _mm_setzero_ps();
        t = _mm_load_ps(threshold);
        w = _mm_load_ps(width);
        slope = _mm_load_ps(slopes);
        upper = _mm_add_ps(w, t);
        lower = _mm_sub_ps(t, w);
        slopeLess1 = _mm_sub_ps(slope, one);
        // The knee's quotient counts only where the knee has a width; where it
        // has none (and in the idle lanes) it divides by 1 instead of 0.
        const __m128 fourW = _mm_mul_ps(_mm_set1_ps(4.0f), w);
        // A half width of 0.25 divides by 1, and a half width of 0 also divides by 1, through the
        // replacement. The quotient of such a lane is not selected, but a division by 0 would
        // still be carried out, as both branches are computed.
        const __m128 wide = _mm_cmpneq_ps(fourW, _mm_setzero_ps());
        kneeDivisor = _mm_or_ps(_mm_and_ps(wide, fourW), _mm_andnot_ps(wide, one));
        gain = _mm_load_ps(gains);
    }

    __m128 Step(__m128 x)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        if constexpr (WithoutHold)
            StepFollowersWithoutHold(follower, risen, x);
        else
            CPeakMeterPairSteps::StepFollowers(follower, x);
        const __m128 e = follower.envelope;
        // The second comparison keeps an envelope of 0 out of the division when T + W is negative,
        // as in Run.
        const __m128 above = _mm_and_ps(_mm_cmpgt_ps(e, upper), _mm_cmpgt_ps(e, _mm_setzero_ps()));
        const __m128 knee = _mm_cmpgt_ps(e, lower);
        const __m128 d = _mm_add_ps(_mm_sub_ps(e, t), w);
        const __m128 kneeNumerator =
            _mm_add_ps(_mm_div_ps(_mm_mul_ps(_mm_mul_ps(slopeLess1, d), d), kneeDivisor), e);
        const __m128 aboveNumerator = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(e, t), slope), t);
        // 'above' wins where both conditions hold, which reproduces the if / else-if order of Run.
        const __m128 numerator =
            _mm_or_ps(_mm_and_ps(above, aboveNumerator), _mm_andnot_ps(above, kneeNumerator));
        const __m128 compressed = _mm_or_ps(above, knee);
        // a lane that is not compressed divides 1 by 1 (its envelope may be 0)
        gain = _mm_div_ps(_mm_or_ps(_mm_and_ps(compressed, numerator), _mm_andnot_ps(compressed, one)),
                          _mm_or_ps(_mm_and_ps(compressed, e), _mm_andnot_ps(compressed, one)));
        // The gain comes from an envelope that already includes this sample, so there is no
        // look-ahead and no delay.
        const __m128 y = _mm_mul_ps(x, gain);
        // A result with a zero exponent is 0 (a NaN stays).
        return _mm_and_ps(y, _mm_cmpnlt_ps(_mm_and_ps(y, absMask), _mm_set1_ps(FLT_MIN)));
    }

    // The lanes set in 'old' take back the state of 'before' (a step they
    // did not take).
    void Restore(const SLanes& before, __m128 old)
    {
        // Covers just what Step changes: envelope, over mask, counter, risen mask and gain. Any
        // further state that Step gains has to be added here, or idle pipeline steps would alter
        // it.
        const __m128i oldBits = _mm_castps_si128(old);
        auto pick = [old](__m128 kept, __m128 stepped)
        { return _mm_or_ps(_mm_and_ps(old, kept), _mm_andnot_ps(old, stepped)); };
        follower.envelope = pick(before.follower.envelope, follower.envelope);
        follower.over = pick(before.follower.over, follower.over);
        follower.counter = _mm_or_si128(_mm_and_si128(oldBits, before.follower.counter),
                                        _mm_andnot_si128(oldBits, follower.counter));
        risen = pick(before.risen, risen);
        gain = pick(before.gain, gain);
    }

    void Store(CFastCompressor* const (&c)[4])
    {
        // The step without a hold leaves the counter alone and only notes rises. Setting the
        // counter to 0 once at the end gives the same final value, since nothing else changes it
        // during the block.
        if constexpr (WithoutHold)
            follower.counter = _mm_andnot_si128(_mm_castps_si128(risen), follower.counter);
        alignas(16) float envelope[4], gains[4];
        alignas(16) int32_t counter[4], over[4];
        _mm_store_ps(envelope, follower.envelope);
        _mm_store_ps(gains, gain);
        _mm_store_si128(reinterpret_cast<__m128i*>(counter), follower.counter);
        _mm_store_si128(reinterpret_cast<__m128i*>(over), _mm_castps_si128(follower.over));
        for (int k = 0; k < 4; ++k)
        {
            if (!c[k])
                continue;
            c[k]->m_follower.SetEnvelope(envelope[k]);
            c[k]->m_follower.SetHoldCounter(counter[k]);
            c[k]->m_follower.SetOver(over[k] != 0);
            c[k]->m_gain = gains[k];
        }
    }
};

template <bool WithoutHold>
void CFastCompressor::ProcessPairLanes(CFastCompressor& a, float* xa, std::ptrdiff_t sa, CFastCompressor& b,
                                       float* xb, std::ptrdiff_t sb, int n)
{
    CFastCompressor* const c[4] = {&a, &b, nullptr, nullptr};
    SLanes<WithoutHold> lanes(c);
    for (int i = 0; i < n; ++i)
    {
        // Both samples are read before either result is written, and the unused lanes get the
        // input 0 that idle lanes need.
        const __m128 y = lanes.Step(_mm_setr_ps(xa[i * sa], xb[i * sb], 0.0f, 0.0f));
        xa[i * sa] = _mm_cvtss_f32(y);
        xb[i * sb] = _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
    }
    lanes.Store(c);
}

void CFastCompressor::ProcessPair(CFastCompressor& a, float* xa, std::ptrdiff_t sa, CFastCompressor& b,
                                  float* xb, std::ptrdiff_t sb, int n)
{
    // One register holds both followers and takes one kind of step, so a single follower that may
    // hold sends both through the general version.
    if (HoldNeverStarts(a.m_follower) && HoldNeverStarts(b.m_follower))
        ProcessPairLanes<true>(a, xa, sa, b, xb, sb, n);
    else
        ProcessPairLanes<false>(a, xa, sa, b, xb, sb, n);
}

// The chain as a pipeline: unit j works on frame i - j while frame i enters,
// so every unit reads only what the units before it gave one step earlier and
// the units' steps of one step overlap. Sections run in the two lanes of a
// double register (channel a, channel b); compressors 2 g and 2 g + 1 share
// one float register (lanes 0, 1 and 2, 3). Each unit still takes its frames
// in order with its own steps, so the results are those of the units one
// after the other. At the ends of the block some units have no frame: their
// sections do not step and their compressor lanes take their state back.
template <int Count, bool WithoutHold>
void CFastCompressor::ProcessChainPairLanes(const SChainUnit* a, const SChainUnit* b, float* xa,
                                            std::ptrdiff_t sa, float* xb, std::ptrdiff_t sb, int n)
{
    // Rounded up: five units need three groups, and the last one has its upper two lanes idle,
    // marked by null compressors.
    constexpr int kGroups = (Count + 1) / 2;
    Algorithm::Detail::SPairRegisters sections[Count];
    for (int j = 0; j < Count; ++j)
    {
        Algorithm::SBiquadPairSection pair;
        Algorithm::SetPairLane(pair, 0, a[j].section->GetCoefficients(), a[j].section->GetState(), false);
        Algorithm::SetPairLane(pair, 1, b[j].section->GetCoefficients(), b[j].section->GetState(), false);
        Algorithm::Detail::LoadPair(pair, sections[j]);
    }
    CFastCompressor* compressors[kGroups][4];
    for (int g = 0; g < kGroups; ++g)
    {
        compressors[g][0] = a[2 * g].compressor;
        compressors[g][1] = b[2 * g].compressor;
        compressors[g][2] = 2 * g + 1 < Count ? a[2 * g + 1].compressor : nullptr;
        compressors[g][3] = 2 * g + 1 < Count ? b[2 * g + 1].compressor : nullptr;
    }
    SLanes<WithoutHold> lanes[kGroups];
    for (int g = 0; g < kGroups; ++g)
        lanes[g].Load(compressors[g]);
    // Each unit's last output (frame i - 1 - j) in lanes 0 and 1.
    __m128 carry[Count];
    for (int j = 0; j < Count; ++j)
        carry[j] = _mm_setzero_ps();

    // Swapped: the sections' histories in swapped roles (see
    // StepPairToFloatsAlternating); only in steps of the middle, in pairs.
    auto step = [&](int i, auto edge, auto swapped)
    {
        __m128 out[Count];
        // Whether unit j has a frame at step i (only checked at the ends).
        auto active = [i, n](int j) { return i - j >= 0 && i - j < n; };
#pragma GCC unroll 8
        // All sections read 'carry' before any compressor below overwrites it. Merging the two
        // loops would let a unit see the output of the current step, which belongs to the wrong
        // frame.
        for (int j = 0; j < Count; ++j)
        {
            __m128d x;
            // Once the input has run out, the last steps only drain the pipeline, so nothing is
            // read past the end.
            if (j == 0)
                x = i < n ? _mm_setr_pd(double(xa[i * sa]), double(xb[i * sb])) : _mm_setzero_pd();
            else
                x = _mm_cvtps_pd(carry[j - 1]);
            if constexpr (!decltype(edge)::value)
                out[j] =
                    Algorithm::Detail::StepPairToFloatsAlternating<decltype(swapped)::value>(sections[j], x);
            else if (active(j))
                out[j] = Algorithm::Detail::StepPairToFloats(sections[j], x);
            else
                out[j] = _mm_setzero_ps();
        }
#pragma GCC unroll 4
        for (int g = 0; g < kGroups; ++g)
        {
            const __m128 x = 2 * g + 1 < Count ? _mm_movelh_ps(out[2 * g], out[2 * g + 1]) : out[2 * g];
            if constexpr (decltype(edge)::value)
            {
                // Step always moves all four lanes, so the state is saved first and given back to
                // the lanes whose unit has no frame. With Count = 3, step 0 has a frame for unit 0
                // only; units 1 and 2 keep their state.
                const SLanes<WithoutHold> before = lanes[g];
                const __m128 y = lanes[g].Step(x);
                const bool lowActive = active(2 * g);
                const bool highActive = 2 * g + 1 < Count && active(2 * g + 1);
                const __m128 old = _mm_castsi128_ps(_mm_setr_epi32(lowActive ? 0 : -1, lowActive ? 0 : -1,
                                                                   highActive ? 0 : -1, highActive ? 0 : -1));
                lanes[g].Restore(before, old);
                // An idle unit also leaves a value here, but it is not used: unit j + 1 at step i
                // + 1 works on frame i - j, the very frame of unit j at step i, so it is active
                // exactly when unit j was.
                carry[2 * g] = y;
                if (2 * g + 1 < Count)
                    carry[2 * g + 1] = _mm_movehl_ps(y, y);
            }
            else
            {
                const __m128 y = lanes[g].Step(x);
                carry[2 * g] = y;
                if (2 * g + 1 < Count)
                    carry[2 * g + 1] = _mm_movehl_ps(y, y);
            }
        }
        // The last unit finishes a frame Count - 1 steps after it entered: with Count = 3, step 5
        // writes frame 3. As the written frame is never ahead of the one already read, working in
        // place loses no input.
        const int frame = i - (Count - 1);
        if (!edge || (frame >= 0 && frame < n))
        {
            const __m128 y = carry[Count - 1];
            xa[frame * sa] = _mm_cvtss_f32(y);
            xb[frame * sb] = _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    };
    // For n = 10 and Count = 3 there are 12 steps: 0 and 1 fill the pipeline, 2 to 9 are the
    // middle, 10 and 11 drain it. With n = 2 and Count = 5 the middle is empty and all 6 steps are
    // edge steps. An n of 0 or less gives no step.
    const int steps = n > 0 ? n + Count - 1 : 0;
    // Steps Count - 1 .. n - 1 have a frame for every unit.
    const int fullBegin = Count - 1 < steps ? Count - 1 : steps;
    const int fullEnd = n > fullBegin ? n : fullBegin;
    int i = 0;
    for (; i < fullBegin; ++i)
        step(i, std::true_type(), std::false_type());
    // The middle in pairs of steps (histories swapped in the second).
    if ((fullEnd - fullBegin) % 2 != 0)
        step(i++, std::true_type(), std::false_type());
    // An odd middle has given its first step to the edge version, where all units are active, so
    // an even number remains. Ending on a complete pair puts the histories back in their normal
    // roles, as the edge steps and the final store expect.
    for (; i < fullEnd; i += 2)
    {
        step(i, std::false_type(), std::false_type());
        step(i + 1, std::false_type(), std::true_type());
    }
    for (; i < steps; ++i)
        step(i, std::true_type(), std::false_type());

    // Writes the filter histories back to the sections; without this the next block would start
    // from the old ones.
    for (int j = 0; j < Count; ++j)
    {
        Algorithm::SBiquadPairSection pair;
        Algorithm::Detail::StorePairState(sections[j], pair);
        a[j].section->SetState(Algorithm::GetPairLaneState(pair, 0));
        b[j].section->SetState(Algorithm::GetPairLaneState(pair, 1));
    }
    for (int g = 0; g < kGroups; ++g)
        lanes[g].Store(compressors[g]);
}

template <int Count>
void CFastCompressor::ProcessChainPairCount(const SChainUnit* a, const SChainUnit* b, float* xa,
                                            std::ptrdiff_t sa, float* xb, std::ptrdiff_t sb, int n)
{
    // The choice holds for all groups, so the followers of both chains have to qualify.
    bool withoutHold = true;
    for (int j = 0; j < Count; ++j)
        withoutHold = withoutHold && HoldNeverStarts(a[j].compressor->m_follower) &&
                      HoldNeverStarts(b[j].compressor->m_follower);
    if (withoutHold)
        ProcessChainPairLanes<Count, true>(a, b, xa, sa, xb, sb, n);
    else
        ProcessChainPairLanes<Count, false>(a, b, xa, sa, xb, sb, n);
}

void CFastCompressor::ProcessChainPair(const SChainUnit* a, const SChainUnit* b, int count, float* xa,
                                       std::ptrdiff_t sa, float* xb, std::ptrdiff_t sb, int n)
{
    // Turns the run-time count into a template argument, so that the arrays and loops over the
    // units have a fixed size.
    switch (count)
    {
    case 1:
        return ProcessChainPairCount<1>(a, b, xa, sa, xb, sb, n);
    case 2:
        return ProcessChainPairCount<2>(a, b, xa, sa, xb, sb, n);
    case 3:
        return ProcessChainPairCount<3>(a, b, xa, sa, xb, sb, n);
    case 4:
        return ProcessChainPairCount<4>(a, b, xa, sa, xb, sb, n);
    case 5:
        return ProcessChainPairCount<5>(a, b, xa, sa, xb, sb, n);
    case 6:
        return ProcessChainPairCount<6>(a, b, xa, sa, xb, sb, n);
    case 7:
        return ProcessChainPairCount<7>(a, b, xa, sa, xb, sb, n);
    // Sixteen units run as 7, 7 and 2, each run covering the whole block before the next starts on
    // its output. A count of 0 or less does nothing.
    default:
        // Longer chains in runs of up to seven units, one after the other.
        for (int j = 0; j < count; j += kMaxChainUnits)
            ProcessChainPair(a + j, b + j, count - j < kMaxChainUnits ? count - j : kMaxChainUnits, xa, sa,
                             xb, sb, n);
        return;
    }
}

void CFastCompressor::UpdateOutputValues()
{
    // The value reported is the gain of the last sample processed, not the strongest reduction in
    // the block.
    m_outputValues.SetValue(0, Algorithm::FastTodB(m_gain));
}

// Parameters and curve constants stay in force, so processing can go on without setting them
// again.
void CFastCompressor::ResetState()
{
    m_gain = 1.0f;
    m_follower.SetEnvelope(0.0f);
    m_follower.SetHoldCounter(0);
}

} // namespace Orvel::Audio::DSP::Filters
