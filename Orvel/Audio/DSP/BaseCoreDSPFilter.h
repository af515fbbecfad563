#pragma once

#include <cstdint>

#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsInfo.h"

namespace Orvel::Audio::DSP
{

// The base of the DSP blocks: descriptor collections, sample rate, tail size,
// latency and tail position, the initialization order and the tail processing.
// Derived blocks fill the input, output and curve descriptors in their
// constructor and set the tail size where they have a tail.
class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    CBaseCoreDSPFilter() = default;
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other);
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter& other);
    ~CBaseCoreDSPFilter() override {}

    IParamsInfo& GetInitParamsInfo() override { return m_initParamsInfo; }
    const IConstParamsInfo& GetInitParamsInfo() const override { return m_initParamsInfo; }
    // Stores the rate, hands the initialization values (the defaults when null) to
    // OnInitialize, resets the inputs to their defaults when asked, resets the tail
    // position and the state, and recomputes the outputs.
    void Initialize(double sampleRate, const Containers::TIConstValueVector<float>* initValues,
                    bool resetInputs) override;
    void Terminate() override {}
    IParamsInfo& GetInputParamsInfo() override { return m_inputParamsInfo; }
    const IConstParamsInfo& GetInputParamsInfo() const override { return m_inputParamsInfo; }
    void SetInputParams(const Containers::TIConstValueVector<float>&) override {}
    // The shared empty list.
    const ILegacyPresets& GetLegacyPresets() const override;
    // Runs Process on silent inputs while the tail lasts; afterwards applies entry 0
    // of the variations, skips the samples and writes silence.
    bool ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations) override;
    void SkipSamples(int) override {}
    int GetTailSize() const override { return m_tailSize; }
    int GetLatency() const override { return m_latency; }
    void ResetTailPosition() override { m_tailPosition = 0; }
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    void UpdateOutputs() override
    {
        UpdateOutputValues();
        UpdateOutputCurves();
    }
    IParamsInfo& GetOutputParamsInfo() override { return m_outputParamsInfo; }
    const IConstParamsInfo& GetOutputParamsInfo() const override { return m_outputParamsInfo; }
    // The shared empty vector.
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override;
    ICurvesInfo& GetOutputCurvesInfo() override { return m_curvesInfo; }
    const IConstCurvesInfo& GetOutputCurvesInfo() const override { return m_curvesInfo; }
    // The shared empty vector.
    const IConstCurves& GetOutputCurves() const override;
    // The shared empty collection.
    Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() override;

    double GetSampleRate() const { return m_sampleRate; }
    int64_t GetTailPosition() const { return m_tailPosition; }

protected:
    virtual void UpdateOutputValues() {}
    virtual void UpdateOutputCurves() {}
    // Called by Initialize after the sample rate is stored.
    virtual void OnInitialize(const Containers::TIConstValueVector<float>&) {}
    // Called by Initialize after the tail position is reset: clears the processing state.
    virtual void ResetState() {}

    double m_sampleRate = 0.0;
    int32_t m_tailSize = 0;
    int32_t m_latency = 0;
    CParamsInfoCollection m_initParamsInfo;
    CParamsInfoCollection m_inputParamsInfo;
    CParamsInfoCollection m_outputParamsInfo;
    CCurvesInfoCollection m_curvesInfo;
    int64_t m_tailPosition = 0;
};

} // namespace Orvel::Audio::DSP
