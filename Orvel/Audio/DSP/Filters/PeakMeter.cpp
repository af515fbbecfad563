/*
 * Tracks the peak level of a channel in linear terms and turns it into dB only when the outputs
 * are updated. Each sample steps the level detector, whose envelope then raises the maximum and
 * feeds the hold detector. ProcessStream does this for one meter, ProcessPair for two in one loop,
 * and ProcessFrames for two in the lanes of SSE registers. CPeakMeterPairSteps offers a further
 * route: Begin loads two meters into registers, and End writes the results back or has
 * ProcessFrames measure the block when the shortcut does not hold.
 */
#include "Orvel/Audio/DSP/Filters/PeakMeter.h"
#include "Orvel/Audio/DSP/Filters/PeakMeterPair.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <new>

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace Orvel::Audio::DSP::Filters
{

namespace
{

using DataModel::Objects::CParamValueToText;
using DataModel::Objects::eParamContinuous;
using DataModel::Objects::eParamSwitch;
using DataModel::Objects::eParamTrigger;

CDSPParamInfo Milliseconds(float max, float defaultValue, const char* name)
{
    return CDSPParamInfo(eParamContinuous, 0.0f, max, defaultValue, name, "ms", "",
                         new CParamValueToText("%.0f", "{value}"));
}

CDSPParamInfo Level(float floor, float ceiling, const char* name)
{
    return CDSPParamInfo(eParamContinuous, floor, ceiling, floor, name, "dB", "",
                         new CParamValueToText("%+.1f", "{value}"));
}

// The element order has to follow the input enum of CPeakMeter, because SetInputParams picks its
// values by those indices.
CParamsInfoCollection BuildInputs()
{
    CParamsInfoCollection table;
    table.SetSize(CPeakMeter::eParamCount);
    table.GetElement(0) = Milliseconds(1000.0f, 0.0f, "Attack");
    table.GetElement(1) = Milliseconds(500.0f, 0.0f, "Hold");
    table.GetElement(2) = Milliseconds(3000.0f, 400.0f, "Release");
    table.GetElement(3) = Milliseconds(3000.0f, 1500.0f, "Meter Hold");
    table.GetElement(4) = CDSPParamInfo(eParamContinuous, 0.0f, 60.0f, 15.0f, "Hold Reset Speed", "dB/s", "");
    table.GetElement(5) = CDSPParamInfo(eParamTrigger, 0.0f, 1.0f, 0.0f, "Clip Reset", nullptr,
                                        "Resets the Clip Memory when value changes");
    table.GetElement(6) = CDSPParamInfo(eParamTrigger, 0.0f, 1.0f, 0.0f, "Max Peak Reset", nullptr,
                                        "Resets the Max Value Memory when value changes");
    return table;
}

CParamsInfoCollection BuildOutputs(float floor, float ceiling, float maxCeiling)
{
    CParamsInfoCollection table;
    table.SetSize(CPeakMeter::eOutputCount);
    table.GetElement(0) = Level(floor, ceiling, "Peak");
    table.GetElement(1) = Level(floor, ceiling, "Peak Hold");
    table.GetElement(2) = Level(floor, maxCeiling, "Peak Max");
    table.GetElement(3) = CDSPParamInfo(eParamSwitch, 0.0f, 1.0f, 0.0f, "Clipped", nullptr, "",
                                        new DataModel::Objects::CEnumToText("No Clip;Clip", 0));
    return table;
}

const CParamsInfoCollection& Inputs()
{
    static const CParamsInfoCollection table = BuildInputs();
    return table;
}

// Built on the first construction, with that block's bounds.
const CParamsInfoCollection& Outputs(float floor, float ceiling, float maxCeiling)
{
    static const CParamsInfoCollection table = BuildOutputs(floor, ceiling, maxCeiling);
    return table;
}

// A sample count from a time in samples: truncated, within 0..INT_MAX (NaN 0).
int32_t BoundedCount(double samples)
{
    if (!(samples > 0.0))
        return 0;
    // The limit is tested before the cast, because converting a double beyond the int32_t range is
    // undefined behavior.
    if (samples >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(samples);
}

// The channel layout, built by the first construction, never on the
// processing path.
const CProcessInfo& ProcessInfo()
{
    static const CProcessInfo info(1, 0);
    return info;
}

} // namespace

CPeakMeter::CPeakMeter(float floor, float ceiling, float maxCeiling)
    : m_floor(floor), m_ceiling(ceiling), m_maxCeiling(maxCeiling)
{
    ProcessInfo();
    m_inputParamsInfo = Inputs();
    m_outputParamsInfo = Outputs(floor, ceiling, maxCeiling);
    // A block whose bounds differ from those of the shared table describes
    // its own.
    const float uppers[3] = {ceiling, ceiling, maxCeiling};
    // Only the first construction fills the shared table. If that meter had a floor of -60 and
    // this one has -90, the table still says -60, and the loop sets the minimum and default of the
    // three levels to -90.
    for (int i = 0; i < 3; ++i)
    {
        CDSPParamInfo& info = m_outputParamsInfo.GetElement(i);
        if (info.GetMin() != floor)
            info.SetMin(floor);
        if (info.GetDefault() != floor)
            info.SetDefault(floor);
        if (info.GetMax() != uppers[i])
            info.SetMax(uppers[i]);
    }
}

// The copy takes over the running measurement as well as the settings: envelopes, maximum, clip
// memory and the last reset states, so a clone goes on where its source stood.
CPeakMeter::CPeakMeter(const CPeakMeter& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_level(other.m_level), m_maximum(other.m_maximum),
      m_hold(other.m_hold), m_lastClipReset(other.m_lastClipReset), m_lastMaxReset(other.m_lastMaxReset),
      m_floor(other.m_floor), m_ceiling(other.m_ceiling), m_maxCeiling(other.m_maxCeiling),
      m_outputValues(other.m_outputValues)
{
}

CPeakMeter::~CPeakMeter() {}

IFilter* CPeakMeter::Clone() const
{
    return new (std::nothrow) CPeakMeter(*this);
}

const DataModel::Objects::IConstProductInfo& CPeakMeter::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Peak Meter", "1.0", "Widening Tonvar DSP library",
                                                       "Peak Level Meter");
    return info;
}

const IProcessInfo& CPeakMeter::GetProcessInfo() const
{
    return ProcessInfo();
}

void CPeakMeter::SetInputParams(const Containers::TIConstValueVector<float>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < eParamCount)
        return;
    const double fs = m_sampleRate;
    // Milliseconds to samples: value * rate * 0.001, in double.
    auto samples = [&](int index) { return static_cast<double>(values.GetValue(index)) * fs * 0.001; };
    // At 48000 Hz a release of 400 ms becomes 400 * 48000 * 0.001 = 19200 samples. The added 0.5
    // makes the truncation in BoundedCount round the hold time to the nearest sample.
    m_level.SetTimes(static_cast<float>(samples(eAttack)), BoundedCount(samples(eHold) + 0.5),
                     static_cast<float>(samples(eRelease)));
    // The meter hold is truncated instead. Dividing dB per second by the rate gives dB per sample,
    // and dividing by 20 gives the step in log10 of the amplitude: 15 dB/s at 48000 Hz is 15 /
    // 960000 = 0.000015625.
    m_hold.SetHoldAndDecayRate(
        BoundedCount(samples(eMeterHold)),
        static_cast<float>(static_cast<double>(values.GetValue(eHoldResetSpeed)) / (fs * 20.0)));

    // A trigger acts on a change, not on a level, so the last state has to be kept. Starting from
    // off, the values 0, 1, 1, 0 clear the memory twice, at the first 1 and at the last 0.
    const bool clipReset = values.GetValue(eClipReset) > 0.5f;
    if (clipReset != m_lastClipReset)
    {
        m_lastClipReset = clipReset;
        m_level.SetOver(false);
    }
    const bool maxReset = values.GetValue(eMaxPeakReset) > 0.5f;
    if (maxReset != m_lastMaxReset)
    {
        m_lastMaxReset = maxReset;
        m_maximum = 0.0f;
    }
}

void CPeakMeter::Process(const IConstAudioStreams& inputs, IAudioStreams&, int n,
                         const IParamsVariations* variations)
{
    if (inputs.GetCount() <= 0 || m_sampleRate == 0.0)
        return;
    const IAudioStream* input = inputs.GetAt(0);
    if (input == nullptr)
        return;
    if (variations != nullptr && variations->GetCount() >= 1)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(0))
            static_cast<IFilter*>(this)->SetInputParams(*entry);
    ProcessStream(input->GetData(), input->GetStride(), n);
}

namespace
{

const float kSilence = 0.0f;

} // namespace

// The detectors work on local copies, so their fields stay in registers
// through the loop instead of being stored back after every sample.
void CPeakMeter::ProcessStream(const float* x, std::ptrdiff_t xs, int n)
{
    if (m_sampleRate == 0.0)
        return;
    // A null stream is measured as zeros instead of being skipped, so that the detectors go on
    // stepping through the silence.
    if (x == nullptr)
    {
        x = &kSilence;
        xs = 0;
    }
    Algorithm::TMemPeakEnvelopeFollower<float> levelDetector = m_level;
    Algorithm::TPeakEnvelopeFollower<float> holdDetector = m_hold;
    float maximum = m_maximum;
    // The hold detector gets the envelope, not the raw sample, so the attack smoothing shows in
    // the held peak too. A NaN envelope fails the comparison and leaves the maximum as it was.
    for (int i = 0; i < n; ++i)
    {
        levelDetector.ProcessSample(x[i * xs]);
        const float level = levelDetector.GetEnvelope();
        if (level > maximum)
            maximum = level;
        holdDetector.ProcessSample(level);
    }
    m_level = levelDetector;
    m_hold = holdDetector;
    m_maximum = maximum;
}

// Two independent meters in one loop: each one's steps keep their order, and
// the two recursions overlap.
void CPeakMeter::ProcessPair(CPeakMeter& a, const float* xa, std::ptrdiff_t sa, CPeakMeter& b,
                             const float* xb, std::ptrdiff_t sb, int n)
{
    if (a.m_sampleRate == 0.0 || b.m_sampleRate == 0.0)
    {
        if (a.m_sampleRate != 0.0)
            a.ProcessStream(xa, sa, n);
        if (b.m_sampleRate != 0.0)
            b.ProcessStream(xb, sb, n);
        return;
    }
    if (xa == nullptr)
    {
        xa = &kSilence;
        sa = 0;
    }
    if (xb == nullptr)
    {
        xb = &kSilence;
        sb = 0;
    }
    // a and b must be different objects: both states are copied out here, and the stores to b
    // after the loop would otherwise overwrite those to a.
    Algorithm::TMemPeakEnvelopeFollower<float> levelA = a.m_level;
    Algorithm::TPeakEnvelopeFollower<float> holdA = a.m_hold;
    float maximumA = a.m_maximum;
    Algorithm::TMemPeakEnvelopeFollower<float> levelB = b.m_level;
    Algorithm::TPeakEnvelopeFollower<float> holdB = b.m_hold;
    float maximumB = b.m_maximum;
    for (int i = 0; i < n; ++i)
    {
        levelA.ProcessSample(xa[i * sa]);
        levelB.ProcessSample(xb[i * sb]);
        const float envelopeA = levelA.GetEnvelope();
        const float envelopeB = levelB.GetEnvelope();
        if (envelopeA > maximumA)
            maximumA = envelopeA;
        if (envelopeB > maximumB)
            maximumB = envelopeB;
        holdA.ProcessSample(envelopeA);
        holdB.ProcessSample(envelopeB);
    }
    a.m_level = levelA;
    a.m_hold = holdA;
    a.m_maximum = maximumA;
    b.m_level = levelB;
    b.m_hold = holdB;
    b.m_maximum = maximumB;
}

namespace
{

using Follower = Algorithm::TPeakEnvelopeFollower<float>;
using SFollowerLanes = CPeakMeterPairSteps::SFollowers;

inline void StepLanes(SFollowerLanes& f, __m128 x)
{
    CPeakMeterPairSteps::StepFollowers(f, x);
}

// FastHold: the hold detectors attack at once and neither can reach its hold
// length inside the block, so each sample only raises the held level or
// counts; the over flag is taken from the block's largest level at the end.
template <bool FastHold>
void MeterFrames(SFollowerLanes& level, SFollowerLanes& hold, __m128& maximum, const float* frames, int n)
{
    __m128 blockMaximum = _mm_setzero_ps();
    const __m128i oneStep = _mm_set1_epi32(1);
    for (int k = 0; k < n; ++k)
    {
        // Loads 8 bytes, one float for each meter, into lanes 0 and 1 and zeroes the other two;
        // frames needs no 16-byte alignment.
        const __m128 x = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames + 2 * k)));
        StepLanes(level, x);
        const __m128 envelope = level.envelope;
        // The operand order matters: the instruction returns its second operand when either is
        // NaN, so the maximum is kept just as by the comparison in ProcessStream.
        maximum = _mm_max_ps(envelope, maximum);
        if constexpr (FastHold)
        {
            // The mask is all ones where the level rose, and andnot then zeroes that counter;
            // elsewhere it goes up by one. With 0.5 held, an envelope of 0.4 adds 1 to the
            // counter, and a following 0.6 becomes the held level and sets the counter to 0.
            const __m128 rise = _mm_cmpgt_ps(envelope, hold.envelope);
            hold.envelope = _mm_max_ps(envelope, hold.envelope);
            hold.counter = _mm_andnot_si128(_mm_castps_si128(rise), _mm_add_epi32(hold.counter, oneStep));
            blockMaximum = _mm_max_ps(envelope, blockMaximum);
        }
        else
            StepLanes(hold, envelope);
    }
    if constexpr (FastHold)
        hold.over = _mm_or_ps(hold.over, _mm_cmpgt_ps(blockMaximum, _mm_set1_ps(1.0f)));
}

// Whether a hold detector attacks at once and cannot reach its hold length
// within n samples.
bool HoldCannotExpire(const Follower& hold, int n)
{
    // Added in 64 bits, because a hold length can be as large as INT32_MAX and a 32-bit sum could
    // overflow. With a length of 72000 samples and n = 512, a counter of 100 passes (612) while
    // 71600 does not (72112).
    return hold.GetAttackCoefficient() == 0.0f &&
           int64_t(hold.GetHoldCounter()) + int64_t(n) <= int64_t(hold.GetHoldLength());
}

} // namespace

void CPeakMeter::ProcessFrames(CPeakMeter& a, CPeakMeter& b, const float* frames, int n)
{
    // ProcessStream sorts these cases out per meter: it returns without a sample rate and reads
    // null as silence. The offset of 1 is added only to a pointer that is not null.
    if (a.m_sampleRate == 0.0 || b.m_sampleRate == 0.0 || frames == nullptr)
    {
        a.ProcessStream(frames, 2, n);
        b.ProcessStream(frames ? frames + 1 : nullptr, 2, n);
        return;
    }
    if (n <= 0)
        return;
    SFollowerLanes level = CPeakMeterPairSteps::LoadFollowers(a.m_level, b.m_level);
    SFollowerLanes hold = CPeakMeterPairSteps::LoadFollowers(a.m_hold, b.m_hold);
    __m128 maximum = _mm_setr_ps(a.m_maximum, b.m_maximum, 0.0f, 0.0f);
    if (HoldCannotExpire(a.m_hold, n) && HoldCannotExpire(b.m_hold, n))
        MeterFrames<true>(level, hold, maximum, frames, n);
    else
        MeterFrames<false>(level, hold, maximum, frames, n);
    CPeakMeterPairSteps::StoreFollowers(level, a.m_level, b.m_level);
    CPeakMeterPairSteps::StoreFollowers(hold, a.m_hold, b.m_hold);
    alignas(16) float maxima[4];
    _mm_store_ps(maxima, maximum);
    a.m_maximum = maxima[0];
    b.m_maximum = maxima[1];
}

// Meter a goes to lane 0 and b to lane 1; the two upper lanes are zero. The over flag becomes a
// full mask of ones or zeros, so that comparison results can be ORed into it.
CPeakMeterPairSteps::SFollowers CPeakMeterPairSteps::LoadFollowers(const Follower& a, const Follower& b)
{
    SFollowers f;
    f.attack = _mm_setr_ps(a.GetAttackCoefficient(), b.GetAttackCoefficient(), 0.0f, 0.0f);
    f.release = _mm_setr_ps(a.GetReleaseCoefficient(), b.GetReleaseCoefficient(), 0.0f, 0.0f);
    f.envelope = _mm_setr_ps(a.GetEnvelope(), b.GetEnvelope(), 0.0f, 0.0f);
    f.over = _mm_castsi128_ps(_mm_setr_epi32(a.IsOver() ? -1 : 0, b.IsOver() ? -1 : 0, 0, 0));
    f.holdLength = _mm_setr_epi32(a.GetHoldLength(), b.GetHoldLength(), 0, 0);
    f.counter = _mm_setr_epi32(a.GetHoldCounter(), b.GetHoldCounter(), 0, 0);
    return f;
}

// Writes back the envelope, the counter and the over flag only; the coefficients and hold lengths
// stay as the followers have them.
void CPeakMeterPairSteps::StoreFollowers(const SFollowers& f, Follower& a, Follower& b)
{
    alignas(16) float envelope[4];
    alignas(16) int32_t counter[4];
    alignas(16) int32_t over[4];
    _mm_store_ps(envelope, f.envelope);
    _mm_store_si128(reinterpret_cast<__m128i*>(counter), f.counter);
    _mm_store_si128(reinterpret_cast<__m128i*>(over), _mm_castps_si128(f.over));
    a.SetEnvelope(envelope[0]);
    b.SetEnvelope(envelope[1]);
    a.SetHoldCounter(counter[0]);
    b.SetHoldCounter(counter[1]);
    a.SetOver(over[0] != 0);
    b.SetOver(over[1] != 0);
}

namespace
{

// A level detector that attacks at once, has no hold time and a release
// coefficient of at least 0, with an envelope that is 0 or normal: its step
// is max(release step, |x|) up to the subnormal rule.
bool FollowsByMaximum(const Follower& level)
{
    // A NaN envelope fails both tests on it and so rules out the shortcut, as does a negative one.
    // FLT_MIN is the smallest normal float, so a subnormal envelope is turned down too.
    const float envelope = level.GetEnvelope();
    return level.GetAttackCoefficient() == 0.0f && level.GetHoldLength() == 0 &&
           level.GetHoldCounter() == 0 && level.GetReleaseCoefficient() >= 0.0f &&
           (envelope == 0.0f || envelope >= FLT_MIN);
}

} // namespace

// On false nothing has been loaded, and the caller has to measure the block in another way. On
// true the meters themselves are still untouched; they must stay alive and unchanged until End,
// which has to receive the same block.
bool CPeakMeterPairSteps::Begin(CPeakMeter& a, CPeakMeter& b, int n)
{
    if (a.m_sampleRate == 0.0 || b.m_sampleRate == 0.0 || n <= 0 || !FollowsByMaximum(a.m_level) ||
        !FollowsByMaximum(b.m_level))
        return false;
    m_a = &a;
    m_b = &b;
    m_level = _mm_setr_ps(a.m_level.GetEnvelope(), b.m_level.GetEnvelope(), 0.0f, 0.0f);
    m_release = _mm_setr_ps(a.m_level.GetReleaseCoefficient(), b.m_level.GetReleaseCoefficient(), 0.0f, 0.0f);
    m_largestInput = _mm_setzero_ps();
    m_maximum = _mm_setr_ps(a.m_maximum, b.m_maximum, 0.0f, 0.0f);
    m_tiny = _mm_setzero_si128();
    m_hold = LoadFollowers(a.m_hold, b.m_hold);
    m_holdsThrough = HoldCannotExpire(a.m_hold, n) && HoldCannotExpire(b.m_hold, n);
    return true;
}

void CPeakMeterPairSteps::End(const float* frames, int n)
{
    CPeakMeter& a = *m_a;
    CPeakMeter& b = *m_b;
    const int nan = _mm_movemask_ps(_mm_cmpunord_ps(m_level, m_level)) & 3;
    // The byte mask has one bit per byte, so 0xFF covers the 8 bytes of lanes 0 and 1. Measuring
    // from the start counts no sample twice, because Begin only copied the state; frames must
    // therefore still hold the block's input.
    if ((_mm_movemask_epi8(m_tiny) & 0xFF) != 0 || nan != 0)
    {
        // A level fell into the subnormal range, or a sample was infinite or
        // NaN: the meters' own steps (the meters are still as Begin found them).
        CPeakMeter::ProcessFrames(a, b, frames, n);
        return;
    }
    alignas(16) float level[4], maximum[4], largest[4];
    _mm_store_ps(level, m_level);
    _mm_store_ps(maximum, m_maximum);
    _mm_store_ps(largest, m_largestInput);
    CPeakMeter* meters[2] = {&a, &b};
    for (int lane = 0; lane < 2; ++lane)
    {
        CPeakMeter& meter = *meters[lane];
        meter.m_level.SetEnvelope(level[lane]);
        // The flag is raised here but not cleared, so an earlier clip stays remembered; a largest
        // input of exactly 1.0 does not count.
        if (largest[lane] > 1.0f)
            meter.m_level.SetOver(true);
        meter.m_maximum = maximum[lane];
    }
    if (m_holdsThrough)
    {
        // The held level is the largest level it took: above 1 only when a
        // level above 1 reached it (and set its over flag then or now).
        const __m128 over = _mm_cmpgt_ps(m_hold.envelope, _mm_set1_ps(1.0f));
        m_hold.over = _mm_or_ps(m_hold.over, over);
    }
    StoreFollowers(m_hold, a.m_hold, b.m_hold);
}

// Full scale 1.0 is 0 dB and 0.5 is about -6.02 dB. Zero has no finite logarithm and goes straight
// to the floor, as does NaN, which fails the comparison.
float CPeakMeter::ToDisplay(float level, float upper) const
{
    double d = level > 0.0f ? 20.0 * std::log10(static_cast<double>(level)) : static_cast<double>(m_floor);
    if (d < m_floor)
        d = m_floor;
    float result = static_cast<float>(d);
    if (result > upper)
        result = upper;
    // The floor is tested last, so it wins if upper lies below it.
    if (result < m_floor)
        result = m_floor;
    return result;
}

void CPeakMeter::UpdateOutputs()
{
    m_outputValues.SetValue(ePeak, ToDisplay(m_level.GetEnvelope(), m_ceiling));
    m_outputValues.SetValue(ePeakHold, ToDisplay(m_hold.GetEnvelope(), m_ceiling));
    m_outputValues.SetValue(ePeakMax, ToDisplay(m_maximum, m_maxCeiling));
    m_outputValues.SetValue(eClipped, m_level.IsOver() ? 1.0f : 0.0f);
}

int CPeakMeter::GetTailSize() const
{
    const double range = std::fabs(static_cast<double>(m_ceiling) - static_cast<double>(m_floor));
    double level = 0.0;
    // The release length is taken as the samples for a fall of 20 dB, hence the factor 0.05. With
    // bounds of -60 and 0 and a length of 19200, the level gets (60 + 10) * 19200 / 20 = 67200
    // samples, enough for 10 dB more than the range.
    if (m_level.GetReleaseLength() != 0)
        level = std::trunc((range + 10.0) * m_level.GetReleaseLength() * 0.05);
    level += m_level.GetHoldLength();
    double hold = 0.0;
    if (m_hold.GetReleaseLength() != 0)
        hold = std::trunc(range * m_hold.GetReleaseLength() * 0.05);
    hold += m_hold.GetHoldLength();
    double tail = level > hold ? level : hold;
    const double cap = std::trunc(m_sampleRate * 10.0);
    if (tail > cap)
        tail = cap;
    return BoundedCount(tail);
}

// The maximum and the clip memory are cleared through the reset inputs in SetInputParams instead.
void CPeakMeter::ResetState()
{
    m_level.SetEnvelope(0.0f);
    m_level.SetHoldCounter(0);
    m_hold.SetEnvelope(0.0f);
    m_hold.SetHoldCounter(0);
}

} // namespace Orvel::Audio::DSP::Filters
