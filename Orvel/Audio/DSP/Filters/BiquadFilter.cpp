/*
 * Implements the state, copying and response curves shared by the biquad blocks. New coefficients
 * raise m_curvesChanged on the processing side; UpdateOutputCurves later hands them to the
 * response functions and marks the affected curves dirty for the reader. The published curves are
 * pointers into the block itself, so each constructor wires them to its own members. Descriptors,
 * curve pointers and dirty flags share one index order: gain, gain in dB, phase.
 */
#include "Orvel/Audio/DSP/Filters/BiquadFilter.h"

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Math/Function.h"

namespace Orvel::Audio::DSP::Filters
{

namespace
{

// The shared dB function of the gain-in-dB curves.
const Math::IFunction& TodBFunction()
{
    return Math::TFunction<&Math::FunctionsLibrary::TodB>::GetSharedInstance();
}

CCurvesInfoCollection BuildResponseCurvesInfo()
{
    using DataModel::Objects::eParamContinuous;
    const CDSPParamInfo frequency(eParamContinuous, 20.0f, 22000.0f, 20.0f, "Frequency", "Hz", "");
    const CDSPParamInfo gain(eParamContinuous, 0.01f, 100.0f, 1.0f, "Gain", "dB", "");
    const CDSPParamInfo gaindB(eParamContinuous, -40.0f, 40.0f, 0.0f, "Gain", "dB", "");
    // The range 0 to 1 is one full turn, since the phase curve is given in turns: a lag of 90
    // degrees reads 0.25.
    const CDSPParamInfo phase(eParamContinuous, 0.0f, 1.0f, 0.0f, "Phase", "", "");
    CCurvesInfoCollection curves;
    curves.SetSize(3);
    curves.GetElement(0) = DataModel::Objects::CCurveInfo("Frequency Response (Gain)", "", frequency, gain);
    curves.GetElement(1) =
        DataModel::Objects::CCurveInfo("Frequency Response (Gain dB)", "", frequency, gaindB);
    curves.GetElement(2) = DataModel::Objects::CCurveInfo("Frequency Response (Phase)", "", frequency, phase);
    return curves;
}

// The channel layout, built by the first construction, never on the
// processing path.
const CProcessInfo& ProcessInfo()
{
    static const CProcessInfo info(1, 1);
    return info;
}

} // namespace

const CCurvesInfoCollection& CBiquadFilter::GetResponseCurvesInfo()
{
    static const CCurvesInfoCollection curves = BuildResponseCurvesInfo();
    return curves;
}

CBiquadFilter::CBiquadFilter() : m_gainResponsedB(2, 0), m_curvesDirty(3), m_outputCurves(3)
{
    // The result is dropped on purpose: the call builds the static here, so that a later
    // GetProcessInfo has nothing left to construct.
    ProcessInfo();
    m_curvesInfo = GetResponseCurvesInfo();
    WireCurves();
}

// The dB composition and the curve list are built fresh instead of copied, because the other
// block's versions point at that block's members and would dangle once it is deleted. IFilter is a
// virtual base, so it is named in this list too.
CBiquadFilter::CBiquadFilter(const CBiquadFilter& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_coefficients(other.m_coefficients), m_state(other.m_state),
      m_invSampleRate(other.m_invSampleRate), m_gainResponse(other.m_gainResponse), m_gainResponsedB(2, 0),
      m_phaseResponse(other.m_phaseResponse), m_curvesDirty(3), m_outputCurves(3)
{
    WireCurves();
}

CBiquadFilter& CBiquadFilter::operator=(const CBiquadFilter& other)
{
    if (this == &other)
        return *this;
    // Only values are assigned from here on. The curve pointers already refer to this block's own
    // members and stay valid, so no rewiring is needed.
    CBaseCoreDSPFilter::operator=(other);
    m_coefficients = other.m_coefficients;
    m_state = other.m_state;
    m_invSampleRate = other.m_invSampleRate;
    m_gainResponse = other.m_gainResponse;
    m_phaseResponse = other.m_phaseResponse;
    return *this;
}

CBiquadFilter::~CBiquadFilter() {}

void CBiquadFilter::WireCurves()
{
    // Slot 0 is the linear gain and slot 1 the dB conversion applied to it, so the dB curve
    // follows m_gainResponse without coefficients of its own.
    m_gainResponsedB.SetFunction(0, &m_gainResponse);
    m_gainResponsedB.SetFunction(1, &TodBFunction());
    m_outputCurves.SetPointer(0, &m_gainResponse);
    m_outputCurves.SetPointer(1, &m_gainResponsedB);
    m_outputCurves.SetPointer(2, &m_phaseResponse);
}

const IProcessInfo& CBiquadFilter::GetProcessInfo() const
{
    return ProcessInfo();
}

void CBiquadFilter::SkipSamples(int n)
{
    // The stored x[n-1] to y[n-2] no longer adjoin the next sample after a gap, so filtering
    // restarts from zero. With n of 0 or less there was no gap and the state is kept.
    if (n > 0)
        m_state = Algorithm::SBiquadState();
}

void CBiquadFilter::UpdateOutputCurves()
{
    if (!m_curvesChanged)
        return;
    m_curvesChanged = false;
    // Comparing first keeps the flags untouched when a recomputation gave the same coefficients,
    // which spares readers a redraw. Curves 0 and 1 are flagged together because both derive from
    // m_gainResponse.
    if (!(m_gainResponse.GetCoefficients() == m_coefficients))
    {
        m_gainResponse.SetCoefficients(m_coefficients);
        m_curvesDirty.GetElement(0).SetDirty();
        m_curvesDirty.GetElement(1).SetDirty();
    }
    if (!(m_phaseResponse.GetCoefficients() == m_coefficients))
    {
        m_phaseResponse.SetCoefficients(m_coefficients);
        m_curvesDirty.GetElement(2).SetDirty();
    }
}

void CBiquadFilter::OnInitialize(const Containers::TIConstValueVector<float>&)
{
    // A rate of 0 gives 0 rather than a division by zero; 48000 Hz gives about 0.0000208.
    // Parameter conversion and both responses use this cached value, so it must be refreshed with
    // the rate.
    m_invSampleRate = m_sampleRate != 0.0 ? 1.0 / m_sampleRate : 0.0;
    m_gainResponse.SetInvSampleRate(m_invSampleRate);
    m_phaseResponse.SetInvSampleRate(m_invSampleRate);
}

void CBiquadFilter::ResetState()
{
    m_state = Algorithm::SBiquadState();
}

} // namespace Orvel::Audio::DSP::Filters
