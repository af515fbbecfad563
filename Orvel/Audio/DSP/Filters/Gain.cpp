/*
 * Scales one audio channel by a gain given in dB and publishes the linear gain as a flat response
 * curve. Values become linear factors in ConvertParams, reached either from SetInputParams or from
 * the variations handed to Process. Process multiplies the samples and, with two or more entries,
 * moves the factors along a ramp and stores them back, so the next block goes on from there.
 * UpdateOutputCurves copies the factor in force into the curve object that WireCurves has linked
 * to the published list.
 */
#include "Orvel/Audio/DSP/Filters/Gain.h"

#include <cmath>
#include <new>

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace Orvel::Audio::DSP::Filters
{

namespace
{

using DataModel::Objects::eParamContinuous;

CParamsInfoCollection BuildGainParams()
{
    CParamsInfoCollection table;
    table.SetSize(1);
    table.GetElement(0) = CDSPParamInfo(eParamContinuous, -60.0f, 60.0f, 0.0f, "Gain", "dB", "",
                                        new DataModel::Objects::CParamValueToText("%+.1f", "{value}"));
    return table;
}

CCurvesInfoCollection BuildGainCurves()
{
    const CDSPParamInfo frequency(eParamContinuous, 20.0f, 22000.0f, 20.0f, "Frequency", "Hz", "");
    const CDSPParamInfo gain(eParamContinuous, 0.01f, 100.0f, 1.0f, "Gain", "dB", "");
    const CDSPParamInfo phase(eParamContinuous, 0.0f, 1.0f, 0.0f, "Phase", "", "");
    CCurvesInfoCollection curves;
    curves.SetSize(2);
    // The order matches WireCurves: descriptor 0 belongs to the gain curve, descriptor 1 to the
    // phase curve.
    curves.GetElement(0) = DataModel::Objects::CCurveInfo("Frequency Response (Gain)", "", frequency, gain);
    curves.GetElement(1) = DataModel::Objects::CCurveInfo("Frequency Response (Phase)", "", frequency, phase);
    return curves;
}

const CParamsInfoCollection& GainParams()
{
    static const CParamsInfoCollection table = BuildGainParams();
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

const CCurvesInfoCollection& CGain::GetGainCurvesInfo()
{
    static const CCurvesInfoCollection curves = BuildGainCurves();
    return curves;
}

CGain::CGain() : m_outputCurves(2), m_curvesDirty(2)
{
    ProcessInfo();
    m_inputParamsInfo = GainParams();
    m_curvesInfo = GetGainCurvesInfo();
    WireCurves();
}

// IFilter is a virtual base, so this constructor has to initialize it itself. The curve list is
// built anew rather than copied: its pointers must lead to this object's curves, not to those of
// other, which may be destroyed first.
CGain::CGain(const CGain& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_gainCurve(other.m_gainCurve), m_phaseCurve(other.m_phaseCurve),
      m_outputCurves(2), m_curvesDirty(2)
{
    for (int i = 0; i < 3; ++i)
        m_factors[i] = other.m_factors[i];
    WireCurves();
}

// The curve list keeps its pointers to this object's own curves. The curve values are not taken
// over; UpdateOutputCurves later sees a differing factor and raises the flag then.
CGain& CGain::operator=(const CGain& other)
{
    if (this == &other)
        return *this;
    CBaseCoreDSPFilter::operator=(other);
    for (int i = 0; i < 3; ++i)
        m_factors[i] = other.m_factors[i];
    return *this;
}

CGain::~CGain() {}

void CGain::WireCurves()
{
    m_outputCurves.SetPointer(0, &m_gainCurve);
    m_outputCurves.SetPointer(1, &m_phaseCurve);
}

IFilter* CGain::Clone() const
{
    return new (std::nothrow) CGain(*this);
}

const DataModel::Objects::IConstProductInfo& CGain::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Gain", "1", "Widening Tonvar DSP library", "");
    return info;
}

const IProcessInfo& CGain::GetProcessInfo() const
{
    return ProcessInfo();
}

void CGain::ConvertParams(const Containers::TIConstValueVector<float>& values, int i)
{
    // 20 dB is a factor of ten: 20 dB gives 10, -20 dB gives 0.1 and 0 dB gives 1.
    if (values.GetCount() == 1)
        m_factors[i] = std::pow(10.0f, values.GetValue(0) * 0.05f);
}

void CGain::SetInputParams(const Containers::TIConstValueVector<float>& values)
{
    if (m_sampleRate != 0.0)
        ConvertParams(values, 0);
}

void CGain::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                    const IParamsVariations* variations)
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
    static const float silence = 0.0f;
    const float* x = input->GetData();
    int xs = input->GetStride();
    if (x == nullptr)
    {
        // With stride 0 each read returns this one zero, so the output is still written and a ramp
        // still advances.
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
    for (int i = 0; i < k; ++i)
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(i))
            ConvertParams(*entry, i);

    float g0 = m_factors[0];
    if (k <= 1)
    {
        for (int i = 0; i < n; ++i)
            y[i * ys] = x[i * xs] * g0;
        return;
    }
    float g1 = m_factors[1];
    const float g2 = m_factors[2];
    // The sample is scaled before the factors move. With entries of -20 dB and 20 dB the gains run
    // 0.1, 1, 10. With a third entry g1 first grows by g2, so factors 1, 1, 2 give the gains 1, 2,
    // 8.
    for (int i = 0; i < n; ++i)
    {
        y[i * ys] = x[i * xs] * g0;
        if (k > 2)
            g1 = g1 * g2;
        g0 = g0 * g1;
    }
    m_factors[0] = g0;
    m_factors[1] = g1;
}

void CGain::UpdateOutputCurves()
{
    if (m_factors[0] != m_gainCurve.GetValue())
    {
        m_gainCurve.SetValue(m_factors[0]);
        m_curvesDirty.GetElement(0).SetDirty();
    }
    m_phaseCurve.SetValue(0.0f);
}

} // namespace Orvel::Audio::DSP::Filters
