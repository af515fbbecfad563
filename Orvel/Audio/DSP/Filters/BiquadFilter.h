#pragma once

#include <cstddef>

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Orvel/Audio/DSP/Algorithm/BiquadResponse.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Dirty.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Math/FunctionsComposition.h"

namespace Orvel::Audio::DSP::Filters
{

// The common base of the one-section filter blocks: one second-order section
// (normalized coefficients b0, b1, b2, o1, o2 and the state x[n-1], x[n-2],
// y[n-1], y[n-2], all double), the cached inverse sample rate and the three
// response curves: [0] linear gain, [1] gain in dB, [2] phase lag in turns,
// over the frequency in Hz. One input and one output channel; no tail.
//
// A new block has all coefficients at 0: it outputs silence until it is
// initialized and given parameters. While the sample rate is 0 it processes
// nothing: Process writes silence and converts no parameter.
class CBiquadFilter : public CBaseCoreDSPFilter
{
public:
    CBiquadFilter();
    // Copies the base, the section and both response functions; the copy's
    // curves point at its own members and its dirty flags start clear.
    CBiquadFilter(const CBiquadFilter& other);
    // Copies the base, the section and both response functions; the
    // curves-changed flag and the dirty flags stay as they are.
    CBiquadFilter& operator=(const CBiquadFilter& other);
    ~CBiquadFilter() override;

    // The shared one-in, one-out process info.
    const IProcessInfo& GetProcessInfo() const override;
    // n > 0 clears the state.
    void SkipSamples(int n) override;
    const IConstCurves& GetOutputCurves() const override { return m_outputCurves; }
    Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() override { return m_curvesDirty; }

    // One step of the difference equation (see Algorithm::ProcessBiquadSample).
    float ProcessSample(float x) { return Algorithm::ProcessBiquadSample(m_coefficients, m_state, x); }

    const Algorithm::SBiquadCoefficients& GetCoefficients() const { return m_coefficients; }
    const Algorithm::SBiquadState& GetState() const { return m_state; }
    // For drivers that run the section's steps themselves (the same steps as
    // ProcessSample) and hand the state back.
    void SetState(const Algorithm::SBiquadState& state) { m_state = state; }
    double GetInvSampleRate() const { return m_invSampleRate; }
    const Algorithm::CBiquadGain& GetGainResponse() const { return m_gainResponse; }
    const Algorithm::CBiquadPhaseShift& GetPhaseResponse() const { return m_phaseResponse; }
    bool AreCurvesChanged() const { return m_curvesChanged; }

    // Two blocks over n samples each, in place, side by side: the same steps
    // as a's Process of (xa, sa) and b's of (xb, sb) without parameter
    // variations. Both blocks have a sample rate and their own samples; the
    // caller resets their tail positions.
    static void ProcessPair(CBiquadFilter& a, float* xa, std::ptrdiff_t sa, CBiquadFilter& b, float* xb,
                            std::ptrdiff_t sb, int n)
    {
        const Algorithm::SBiquadCoefficients ca = a.m_coefficients;
        const Algorithm::SBiquadCoefficients cb = b.m_coefficients;
        Algorithm::SBiquadState stateA = a.m_state;
        Algorithm::SBiquadState stateB = b.m_state;
        for (int i = 0; i < n; ++i)
        {
            const float ya = Algorithm::ProcessBiquadSample(ca, stateA, xa[i * sa]);
            const float yb = Algorithm::ProcessBiquadSample(cb, stateB, xb[i * sb]);
            xa[i * sa] = ya;
            xb[i * sb] = yb;
        }
        a.m_state = stateA;
        b.m_state = stateB;
    }

    // The three curve descriptors every biquad block publishes.
    static const CCurvesInfoCollection& GetResponseCurvesInfo();

protected:
    // When the coefficients were recomputed since the last call: copies them
    // into each response function that differs and sets its dirty flags.
    void UpdateOutputCurves() override;
    // Caches 1 / sample rate (0 while the rate is 0) for the block and both
    // response functions.
    void OnInitialize(const Containers::TIConstValueVector<float>& initValues) override;
    void ResetState() override;

    // Process for a design D (see BiquadDesigns.h): the parameter entries are
    // converted into the sets, entry 0 reaches the block through its
    // SetInputParams, then stream 0 is filtered; with a ramp (two entries or
    // more) the sets advance and the coefficients are recomputed after every
    // sample, otherwise they stay constant through the block.
    template <class D>
    void ProcessDesign(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                       const IParamsVariations* variations, typename D::TSet (&sets)[3]);

    Algorithm::SBiquadCoefficients m_coefficients;
    Algorithm::SBiquadState m_state;
    double m_invSampleRate = 0.0;
    Algorithm::CBiquadGain m_gainResponse;
    Math::CFunctionsComposition m_gainResponsedB;
    Algorithm::CBiquadPhaseShift m_phaseResponse;
    bool m_curvesChanged = false;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curvesDirty;
    Containers::TPointersValueVector<const Math::IFunction> m_outputCurves;

private:
    void WireCurves();
};

// An increment set from a value vector: the identity step for a vector
// shorter than the design's table.
template <class D>
void ConvertStep(const Containers::TIConstValueVector<float>& values, typename D::TSet& set,
                 double invSampleRate)
{
    if (values.GetCount() >= D::kValueCount)
        D::Convert(values, set, invSampleRate);
    else
        set = D::Identity();
}

template <class D>
void CBiquadFilter::ProcessDesign(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                                  const IParamsVariations* variations, typename D::TSet (&sets)[3])
{
    if (inputs.GetCount() <= 0 || outputs.GetCount() <= 0)
        return;
    IAudioStream* output = outputs.GetAt(0);
    const IAudioStream* input = inputs.GetAt(0);
    if (output == nullptr || input == nullptr)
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
        x = &silence;
        xs = 0;
    }

    int k = 0;
    if (variations != nullptr)
    {
        k = variations->GetCount();
        if (k > 3)
            k = 3;
    }
    for (int i = 1; i < k; ++i)
    {
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(i))
            ConvertStep<D>(*entry, sets[i], m_invSampleRate);
        else
            sets[i] = D::Identity();
    }
    if (k > 0)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(0))
            static_cast<IFilter*>(this)->SetInputParams(*entry);

    Algorithm::SBiquadState state = m_state;
    if (k <= 1)
    {
        const Algorithm::SBiquadCoefficients c = m_coefficients;
        for (int i = 0; i < n; ++i)
            y[i * ys] = Algorithm::ProcessBiquadSample(c, state, x[i * xs]);
    }
    else
    {
        Algorithm::SBiquadCoefficients c = m_coefficients;
        typename D::TSet set0 = sets[0];
        typename D::TSet set1 = sets[1];
        const typename D::TSet set2 = sets[2];
        for (int i = 0; i < n; ++i)
        {
            y[i * ys] = Algorithm::ProcessBiquadSample(c, state, x[i * xs]);
            if (k > 2)
                D::Advance(set1, set2);
            D::Advance(set0, set1);
            c = D::Coefficients(set0);
        }
        sets[0] = set0;
        sets[1] = set1;
        m_coefficients = c;
        if (n > 0)
            m_curvesChanged = true;
    }
    m_state = state;
}

} // namespace Orvel::Audio::DSP::Filters
