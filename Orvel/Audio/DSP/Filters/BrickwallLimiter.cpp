/*
 * Limits one channel by following its peak level and scaling each sample with a gain taken from a
 * soft-knee curve. User values pass through ConvertParams into m_sets, and UseSet0 puts set 0 into
 * force as knee factor and follower release. Process then runs ProcessSample per sample and, on a
 * ramp, advances the sets in between. The gain of the latest sample stays in m_gain, from which
 * UpdateOutputValues derives the "Compression" output.
 */
#include "Orvel/Audio/DSP/Filters/BrickwallLimiter.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvel/Audio/DSP/Filters/FilterParams.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace Orvel::Audio::DSP::Filters
{

namespace
{

CParamsInfoCollection BuildInputs()
{
    CParamsInfoCollection table;
    // Sized by the enum, whose eDecay and eKnee are the row numbers used to index both value
    // vectors and parameter sets.
    table.SetSize(CBrickwallLimiter::eParamCount);
    table.GetElement(0) = ContinuousParam(0.0f, 5.0f, 0.7f, "Decay Time", "s");
    table.GetElement(1) = ContinuousParam(0.0f, 30.0f, 0.0f, "Knee", "dB");
    return table;
}

CParamsInfoCollection BuildOutputs()
{
    CParamsInfoCollection table;
    table.SetSize(1);
    table.GetElement(0) = ContinuousParam(-60.0f, 0.0f, 0.0f, "Compression", "dB");
    return table;
}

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

CBrickwallLimiter::CBrickwallLimiter()
{
    ProcessInfo();
    // Assigned in the body because the descriptor collections are inherited members, which an
    // initializer list cannot name.
    m_inputParamsInfo = Inputs();
    m_outputParamsInfo = Outputs();
}

CBrickwallLimiter::CBrickwallLimiter(const CBrickwallLimiter& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_knee(other.m_knee), m_follower(other.m_follower),
      m_gain(other.m_gain), m_outputValues(other.m_outputValues)
{
    // Arrays cannot be copied from another array in the initializer list, hence the loop over all
    // three sets.
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < eParamCount; ++i)
            m_sets[s][i] = other.m_sets[s][i];
}

CBrickwallLimiter::~CBrickwallLimiter() {}

IFilter* CBrickwallLimiter::Clone() const
{
    return new (std::nothrow) CBrickwallLimiter(*this);
}

const DataModel::Objects::IConstProductInfo& CBrickwallLimiter::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Brickwall Limiter", "1",
                                                       "Widening Tonvar DSP library", "");
    return info;
}

const IProcessInfo& CBrickwallLimiter::GetProcessInfo() const
{
    return ProcessInfo();
}

void CBrickwallLimiter::ConvertParams(const Containers::TIConstValueVector<float>& values, int i)
{
    if (i < 0 || i > 2 || values.GetCount() < eParamCount)
        return;
    // Seconds become samples: 0.7 s at 48000 Hz gives 33600. This is why conversion needs a
    // nonzero sample rate.
    m_sets[i][eDecay] =
        static_cast<float>(static_cast<double>(RampEntryValue(values, eDecay, i)) * m_sampleRate);
    // A knee of 6 dB gives 10^(-0.3), about 0.501. For an increment set the result is a factor per
    // sample, so a step of 0 dB gives 1 and leaves the knee where it is.
    m_sets[i][eKnee] = std::pow(10.0f, (-RampEntryValue(values, eKnee, i)) * 0.05f);
}

void CBrickwallLimiter::UseSet0()
{
    const float k = m_sets[0][eKnee];
    // With k = 1 both thresholds in ProcessSample, k and 2 - k, meet at full scale and the soft
    // section vanishes. Only the value in use is replaced; the set keeps its NaN.
    m_knee = std::isnan(k) ? 1.0f : k;
    m_follower.SetTimes(0.0f, 0, m_sets[0][eDecay]);
}

void CBrickwallLimiter::SetInputParams(const Containers::TIConstValueVector<float>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < eParamCount)
        return;
    ConvertParams(values, 0);
    UseSet0();
}

int CBrickwallLimiter::GetTailSize() const
{
    const double tail = static_cast<double>(m_sets[0][eDecay]) * 4.0;
    // Written as a negation so that a NaN decay also ends here. A decay of 33600 samples gives a
    // tail of 134400.
    if (!(tail > 0.0))
        return 0;
    // Converting a double beyond the int range is undefined in C++, so the bound is tested before
    // the cast.
    if (tail >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(tail);
}

void CBrickwallLimiter::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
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
        // Stride 0 reads the same zero for each sample, so the follower keeps releasing while the
        // input has no data.
        x = &silence;
        xs = 0;
    }

    int k = 0;
    // Capped at 3, the number of parameter sets; further entries are ignored.
    if (variations != nullptr)
        k = variations->GetCount() < 3 ? variations->GetCount() : 3;
    for (int i = 1; i < k; ++i)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(i))
            ConvertParams(*entry, i);
    // Entry 0 goes through the virtual SetInputParams, so an override in a derived class also sees
    // the block's starting values.
    if (k > 0)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(0))
            static_cast<IFilter*>(this)->SetInputParams(*entry);

    if (k <= 1)
    {
        for (int i = 0; i < n; ++i)
            y[i * ys] = ProcessSample(x[i * xs]);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        // The sample is processed before the sets move, so the first one uses exactly the values
        // of entry 0.
        y[i * ys] = ProcessSample(x[i * xs]);
        // Runs from the highest increment down, so set 1 takes its step before set 0 uses it. With
        // decays 100, 10 and 2, the first pass gives set 1 = 12 and set 0 = 112, the second 14 and
        // 126. Knee factors multiply, which moves the knee linearly in dB. The sets change in
        // place, so the end of the ramp stays in force for the next block.
        for (int j = k - 2; j >= 0; --j)
        {
            m_sets[j][eDecay] += m_sets[j + 1][eDecay];
            m_sets[j][eKnee] *= m_sets[j + 1][eKnee];
        }
        UseSet0();
    }
}

void CBrickwallLimiter::UpdateOutputValues()
{
    // Reflects only the last processed sample: a gain of 0.5 reads about -6 dB.
    m_outputValues.SetValue(0, Algorithm::FastTodB(m_gain));
}

void CBrickwallLimiter::ResetState()
{
    m_follower.SetEnvelope(0.0f);
    m_follower.SetHoldCounter(0);
    // Matches the emptied envelope, so "Compression" reads no gain reduction after a reset. The
    // parameter sets are left alone.
    m_gain = 1.0f;
}

} // namespace Orvel::Audio::DSP::Filters
