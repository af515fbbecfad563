#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/CoreUtilities/Collection.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Audio::DSP
{

CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other)
    : IFilter(), m_sampleRate(other.m_sampleRate), m_tailSize(other.m_tailSize), m_latency(other.m_latency),
      m_initParamsInfo(other.m_initParamsInfo), m_inputParamsInfo(other.m_inputParamsInfo),
      m_outputParamsInfo(other.m_outputParamsInfo), m_curvesInfo(other.m_curvesInfo),
      m_tailPosition(other.m_tailPosition)
{
}

CBaseCoreDSPFilter& CBaseCoreDSPFilter::operator=(const CBaseCoreDSPFilter& other)
{
    if (this == &other)
        return *this;
    m_sampleRate = other.m_sampleRate;
    m_tailSize = other.m_tailSize;
    m_latency = other.m_latency;
    m_initParamsInfo = other.m_initParamsInfo;
    m_inputParamsInfo = other.m_inputParamsInfo;
    m_outputParamsInfo = other.m_outputParamsInfo;
    m_curvesInfo = other.m_curvesInfo;
    m_tailPosition = other.m_tailPosition;
    return *this;
}

void CBaseCoreDSPFilter::Initialize(double sampleRate,
                                    const Containers::TIConstValueVector<float>* initValues, bool resetInputs)
{
    // A rate that is not a positive finite number leaves the block uninitialized.
    m_sampleRate = (std::isfinite(sampleRate) && sampleRate > 0.0) ? sampleRate : 0.0;

    const IConstParamsInfo& initInfo = std::as_const(*this).GetInitParamsInfo();
    CParamsValues defaults(initInfo.GetCount());
    if (!initValues)
    {
        for (int i = 0; i < defaults.GetCount(); ++i)
            if (const DataModel::Objects::IConstParamInfo* info = initInfo.GetAt(i))
                defaults.SetValue(i, info->GetDefault());
        initValues = &defaults;
    }
    OnInitialize(*initValues);

    if (resetInputs)
    {
        const IConstParamsInfo& inputInfo = std::as_const(*this).GetInputParamsInfo();
        CParamsValues inputs(inputInfo.GetCount());
        for (int i = 0; i < inputs.GetCount(); ++i)
            if (const DataModel::Objects::IConstParamInfo* info = inputInfo.GetAt(i))
                inputs.SetValue(i, info->GetDefault());
        SetInputParams(inputs);
    }

    ResetTailPosition();
    ResetState();
    UpdateOutputValues();
    UpdateOutputCurves();
}

const ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets() const
{
    static const CLegacyPresets empty;
    return empty;
}

bool CBaseCoreDSPFilter::ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations)
{
    if (n < 0)
        n = 0;
    if (m_tailPosition < int64_t(GetTailSize()))
    {
        m_tailPosition += n;
        CEmptyStreams silence(GetProcessInfo().GetInputsInfo().GetCount(), n);
        Process(silence, outputs, n, variations);
        return true;
    }
    if (variations && variations->GetCount() >= 1)
        if (const Containers::TIConstValueVector<float>* values = variations->GetAt(0))
            SetInputParams(*values);
    SkipSamples(n);
    ZeroStreams(outputs);
    if (m_tailPosition < std::numeric_limits<int64_t>::max() - n)
        m_tailPosition += n;
    return false;
}

const Containers::TIConstValueVector<float>& CBaseCoreDSPFilter::GetOutputParamsValues() const
{
    static const CParamsValues empty;
    return empty;
}

const IConstCurves& CBaseCoreDSPFilter::GetOutputCurves() const
{
    static const Containers::TPointersValueVector<const Math::IFunction> empty(0);
    return empty;
}

Containers::TIVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputCurvesDirty()
{
    static CoreUtilities::TCollection<Core::CDirty, Core::IDirty> empty(0);
    return empty;
}

} // namespace Orvel::Audio::DSP
