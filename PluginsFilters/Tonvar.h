#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/BypassManager.h"
#include "Orvel/Audio/DSP/Filters/BiquadFilter.h"
#include "Orvel/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Orvel/Audio/DSP/Filters/FastCompressor.h"
#include "Orvel/Audio/DSP/Filters/Gain.h"
#include "Orvel/Audio/DSP/Filters/PassFilters.h"
#include "Orvel/Audio/DSP/Filters/PeakFilter.h"
#include "Orvel/Audio/DSP/Filters/PeakMeter.h"
#include "Orvel/Audio/DSP/Filters/ShelfFilters.h"
#include "Orvel/Audio/DSP/LegacyPresets.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Dirty.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "PluginsFilters/HalfBandFilter.h"

namespace PluginsFilters
{

class CTonvarFusedPath;

// The mono parametric equalizer: input gain ("Pre"), a low section (shelf or
// cut), five peaking bands, a high section (shelf or cut), each section and band
// followed by a fast compressor of the non-linear stage, output gain ("Post"), a
// brickwall limiter and a peak meter. The 16 stages between the gains each run
// through their own bypass manager, so every switch cross-fades (60 ms); the chain
// can run at twice the sample rate behind half-band resamplers, switched with a
// fade of the chain input (0.2 s out, 0.2 s in). One input and one output channel.
//
// Parameters outside their ranges are passed on as they are; a ramp within a
// block that would leave a parameter's range is clamped to it.
class CTonvar : public Orvel::Audio::DSP::CBaseCoreDSPFilter
{
public:
    // Input parameters; band b (0..4) has its four at eBand1Active + 4 b.
    enum EParam
    {
        eLimiter = 0,
        eOversample,
        eNonLinear,
        eCompDist,
        eClipReset,
        ePre,
        eLowActive,
        eLowFreq,
        eLowGain,
        eLowCut,
        eHighActive,
        eHighFreq,
        eHighGain,
        eHighCut,
        eBand1Active,
        eFreq1,
        eBandwidth1,
        eGain1,
        ePost = 34,
        eParamCount
    };
    enum EOutput
    {
        eCompression = 0,
        ePeak,
        eClip,
        eOutputCount
    };
    enum ECurve
    {
        eCurveGain = 0,
        eCurveGaindB,
        eCurveLow,
        eCurveHigh,
        eCurveMid1,
        eCurveCount = 9
    };
    static constexpr int kBandCount = 5;
    static constexpr int kCompressorCount = 7;
    static constexpr int kStageCount = 16;

    // One stage of the chain: its block (a member of the equalizer) and its
    // bypass manager (owned by the equalizer).
    struct FilterChainItem
    {
        Orvel::Audio::DSP::IFilter* filter = nullptr;
        Orvel::Audio::DSP::CFilterBypassManagerBase* bypass = nullptr;
    };

    CTonvar();
    // Copies the parameters, coefficients and states of every member block; the
    // copy has its own new bypass managers (active, no sample rate), cleared
    // resamplers and its own curves. Initialize it before processing.
    CTonvar(const CTonvar& other);
    CTonvar& operator=(const CTonvar&) = delete;
    ~CTonvar() override;

    Orvel::Audio::DSP::IFilter* Clone() const override;
    const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    void Terminate() override;
    // Applies all 35 values at once; an oversampling change switches at once.
    void SetInputParams(const Orvel::Containers::TIConstValueVector<float>& values) override;
    const Orvel::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override;
    const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // Stream 0 of the inputs to stream 0 of the outputs.
    void Process(const Orvel::Audio::DSP::IConstAudioStreams& inputs,
                 Orvel::Audio::DSP::IAudioStreams& outputs, int n,
                 const Orvel::Audio::DSP::IParamsVariations* variations) override;
    void SkipSamples(int n) override;
    // The longer of the meter's and the limiter's tails.
    int GetTailSize() const override;
    // The three output values, and the curves when parameters were applied since.
    void UpdateOutputs() override;
    const Orvel::Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }
    const Orvel::Audio::DSP::IConstCurves& GetOutputCurves() const override { return m_curveFunctions; }
    Orvel::Containers::TIVector<Orvel::Core::IDirty>& GetOutputCurvesDirty() override { return m_curveFlags; }

    // Read access for drivers and tests.
    // Changes whenever the configuration may have changed: parameters set, an
    // initialization, a block processed through the stages, samples skipped.
    uint64_t GetConfigSerial() const { return m_configSerial; }
    bool IsOversampling() const { return m_oversampling; }
    float GetSwitchStep() const { return m_switchStep; }
    float GetSwitchGain() const { return m_switchGain; }
    // A stage's block and bypass manager, read only: a change goes through
    // SetInputParams, which the fused block path of the mid/side form sees.
    struct SConstStage
    {
        const Orvel::Audio::DSP::IFilter* filter = nullptr;
        const Orvel::Audio::DSP::CFilterBypassManagerBase* bypass = nullptr;
    };
    SConstStage GetStage(int stage) const { return {m_chain[stage].filter, m_chain[stage].bypass}; }
    const Orvel::Audio::DSP::CFilterBypassManagerBase& GetLimiterBypass() const { return m_limiterBypass; }
    const Orvel::Audio::DSP::IFilter* GetCurrentLowFilter() const { return m_currentLow; }
    const Orvel::Audio::DSP::IFilter* GetCurrentHighFilter() const { return m_currentHigh; }
    const Orvel::Audio::DSP::Filters::CLowShelfFilter& GetLowShelf() const { return m_lowShelf; }
    const Orvel::Audio::DSP::Filters::CHighPassFilter& GetLowCut() const { return m_lowCut; }
    const Orvel::Audio::DSP::Filters::CHighShelfFilter& GetHighShelf() const { return m_highShelf; }
    const Orvel::Audio::DSP::Filters::CLowPassFilter& GetHighCut() const { return m_highCut; }
    const Orvel::Audio::DSP::Filters::CPeakFilter& GetPeak(int band) const { return m_peaks[band]; }
    const Orvel::Audio::DSP::Filters::CFastCompressor& GetCompressor(int i) const { return m_compressors[i]; }
    const Orvel::Audio::DSP::Filters::CGain& GetPreGain() const { return m_preGain; }
    const Orvel::Audio::DSP::Filters::CGain& GetPostGain() const { return m_postGain; }
    const Orvel::Audio::DSP::Filters::CBrickwallLimiter& GetLimiter() const { return m_limiter; }
    const Orvel::Audio::DSP::Filters::CPeakMeter& GetMeter() const { return m_meter; }
    // The overall linear gain curve's operands in use (2 plus the stages on).
    int GetOverallGainOperandCount() const { return m_activeOperands; }

    // While deferred, Process leaves the meter's measuring of its output to
    // MeasureDeferred, which a driver calls for both of its channels once
    // their blocks are processed (the meter only reads the final output).
    void SetMeterDeferred(bool deferred) { m_meterDeferred = deferred; }
    // Runs the measuring each equalizer left pending, both meters side by
    // side; the same result as measuring each right after its block.
    static void MeasureDeferred(CTonvar& a, CTonvar& b);

    // Process of a block without variations for two equalizers (the two
    // channels of a stereo form), with the same results as one after the
    // other; sections that both run plainly run side by side.
    static void ProcessPair(CTonvar& a, const Orvel::Audio::DSP::IConstAudioStreams& inputsA,
                            Orvel::Audio::DSP::IAudioStreams& outputsA, CTonvar& b,
                            const Orvel::Audio::DSP::IConstAudioStreams& inputsB,
                            Orvel::Audio::DSP::IAudioStreams& outputsB, int n);

    // Whether 'stage' is on for the values (the chain's switch conditions).
    static bool IsStageOn(int stage, const Orvel::Containers::TIConstValueVector<float>& values);
    // The compressor parameters for the values: entry 0 (absolute) or an increment.
    static void MapCompressorParams(const Orvel::Containers::TIConstValueVector<float>& values,
                                    bool increment, Orvel::Audio::DSP::CDynamicParamsValues& destination);

protected:
    void OnInitialize(const Orvel::Containers::TIConstValueVector<float>& initValues) override;

private:
    friend class CTonvarFusedPath;

    void BuildFilterChain();
    void BuildParamsInfo();
    void BuildLegacyPresets();
    void WireCurves();
    void ApplySwitchParams(const Orvel::Containers::TIConstValueVector<float>& values, bool fromProcess);
    void DispatchStageParams(int stage, const Orvel::Containers::TIConstValueVector<float>& source,
                             Orvel::Audio::DSP::CDynamicParamsValues& destination, int entry) const;
    // m_stageVariations for one gain (parameter 'index') or stage.
    void PrepareGainVariations(int index, const Orvel::Audio::DSP::IParamsVariations* variations);
    void PrepareStageVariations(int stage, const Orvel::Audio::DSP::IParamsVariations* variations);
    // One block's processing state, from BeginBlock to EndBlock.
    struct SBlock
    {
        SBlock(Orvel::Audio::DSP::IAudioStream* output, Orvel::Audio::DSP::IAudioStream* buffer)
            : output(output), out(output), bufferList(buffer)
        {
        }
        Orvel::Audio::DSP::IAudioStream* output;
        Orvel::Audio::DSP::CAudioStreamToStreams out;
        Orvel::Audio::DSP::CAudioStreamToStreams bufferList;
        const Orvel::Audio::DSP::IParamsVariations* v = nullptr;
        int count = 0;
        int n = 0;
        // The chain's streams and sample count (2 n while oversampling).
        Orvel::Audio::DSP::IAudioStreams* chain = nullptr;
        int m = 0;
        float* chainData = nullptr;
        std::ptrdiff_t chainStride = 0;
        bool hasVariations = false;
        // Set by the caller: the up-sampling is left to it (then pending) and
        // a pending block's down-sampling as well.
        bool pairedResampling = false;
        bool resamplingPending = false;
    };
    // The switch parameters, the pre gain, the oversampling switch and the
    // up-sampling; false when there is no output to process.
    bool BeginBlock(SBlock& block, const Orvel::Audio::DSP::IConstAudioStreams& inputs, int n,
                    const Orvel::Audio::DSP::IParamsVariations* variations);
    void ProcessOversamplingSwitch(SBlock& block);
    void BeginChain(SBlock& block);
    // The up-sampling of a block that left it pending.
    void Upsample(SBlock& block);
    // The stage's variations and its rest; true when its bypass manager runs.
    bool PrepareStage(SBlock& block, int s);
    void RunStage(SBlock& block, int s);
    // The stage's section when its manager would only run it, without
    // variations, over the chain's samples; else null.
    Orvel::Audio::DSP::Filters::CBiquadFilter* PlainSection(const SBlock& block, int s) const;
    // The same for a compressor stage.
    Orvel::Audio::DSP::Filters::CFastCompressor* PlainCompressor(const SBlock& block, int s) const;
    // Whether the stage's manager would only run its block over the chain.
    bool RunsPlainly(const SBlock& block, int s) const;
    // The down-sampling, the post gain, the limiter and the meter.
    void EndBlock(SBlock& block);

    Orvel::Core::TDynamicVector<FilterChainItem, Orvel::Core::CStepGrowthStrategy,
                                Orvel::Core::TEqualOperatorCopier<FilterChainItem>>
        m_chain;
    Orvel::Audio::DSP::Filters::CLowShelfFilter m_lowShelf;
    Orvel::Audio::DSP::Filters::CHighPassFilter m_lowCut;
    Orvel::Audio::DSP::Filters::CHighShelfFilter m_highShelf;
    Orvel::Audio::DSP::Filters::CLowPassFilter m_highCut;
    Orvel::Audio::DSP::Filters::CPeakFilter m_peaks[kBandCount];
    Orvel::Audio::DSP::Filters::CFastCompressor m_compressors[kCompressorCount];
    Orvel::Audio::DSP::Filters::CGain m_preGain;
    Orvel::Audio::DSP::Filters::CGain m_postGain;
    Orvel::Audio::DSP::Filters::CBrickwallLimiter m_limiter;
    Orvel::Audio::DSP::CFilterBypassManagerBase m_limiterBypass;
    Orvel::Audio::DSP::Filters::CPeakMeter m_meter;
    Orvel::Audio::DSP::CDynamicParamsVariations m_stageVariations;
    Orvel::Audio::DSP::CDynamicAudioStreams m_oversamplingBuffer;
    Orvel::Audio::DSP::CDynamicAudioStreams m_bypassScratch;
    Orvel::Audio::DSP::IFilter* m_currentLow;
    Orvel::Audio::DSP::IFilter* m_currentHigh;
    bool m_oversampling = false;
    float m_switchStep = 0.0f;
    float m_switchGain = 1.0f;
    Orvel::Audio::DSP::CDynamicParamsValues m_pendingValues;
    Orvel::Audio::DSP::Algorithm::CHalfBandFilter m_upsampler;
    Orvel::Audio::DSP::Algorithm::CHalfBandFilter m_downsampler;
    Orvel::Audio::DSP::CParamsValues m_outputValues;
    Orvel::Containers::TPointersValueVector<const Orvel::Math::IFunction> m_curveFunctions;
    Orvel::Math::CFunctionsProduct m_overallGain;
    Orvel::Math::CFunctionsComposition m_overalldB;
    Orvel::Math::CFunctionsComposition m_lowCurve;
    Orvel::Math::CFunctionsComposition m_highCurve;
    std::unique_ptr<Orvel::Audio::DSP::CLegacyPresets> m_presets;
    bool m_parametersApplied = false;
    Orvel::CoreUtilities::TDynamicCollection<Orvel::Core::CDirty, Orvel::Core::IDirty> m_curveFlags;
    // The chain's bypass managers, owned.
    std::unique_ptr<Orvel::Audio::DSP::CFilterBypassManagerBase> m_stageBypass[kStageCount];
    // The caller's variations with ramps kept inside the parameter ranges.
    Orvel::Audio::DSP::CDynamicParamsVariations m_clampedVariations;
    // The meter's parameters at their defaults ("Clip Reset" set per block) and
    // the limiter's fixed parameters.
    Orvel::Audio::DSP::CParamsValues m_meterValues;
    Orvel::Audio::DSP::CParamsValues m_limiterValues;
    // One block's values for one member, and the stage blocks as base blocks.
    Orvel::Audio::DSP::CDynamicParamsValues m_scratchValues;
    Orvel::Audio::DSP::CBaseCoreDSPFilter* m_stageBlocks[kStageCount] = {};
    // The stage blocks that are filter sections (null for the compressors).
    Orvel::Audio::DSP::Filters::CBiquadFilter* m_stageSections[kStageCount] = {};
    Orvel::Audio::DSP::Filters::CFastCompressor* m_stageCompressors[kStageCount] = {};
    int m_activeOperands = 2;
    // Stages at rest off whose block state has been cleared.
    bool m_stageResting[kStageCount] = {};
    // The meter's measuring left pending by a deferred Process: its stream
    // (the block's output) and sample count.
    bool m_meterDeferred = false;
    bool m_meterPending = false;
    const float* m_meterData = nullptr;
    std::ptrdiff_t m_meterStride = 0;
    int m_meterCount = 0;
    // The stage variations through their interface (set once).
    const Orvel::Audio::DSP::IParamsVariations* m_stageVariationsFace = &m_stageVariations;
    uint64_t m_configSerial = 0;
};

} // namespace PluginsFilters
