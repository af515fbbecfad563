#pragma once

#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/ButterworthFilters.h"
#include "Orvel/Audio/DSP/Algorithm/DoubleEnvelopeFollowers.h"
#include "Orvel/Audio/DSP/Algorithm/FFTAnalyzer.h"
#include "Orvel/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"
#include "Orvel/Audio/DSP/Algorithm/LevelFunctions.h"
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Dirty.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Math/JoinedFunctions.h"

namespace PluginsFilters
{

// A stereo multiband dynamics processor: the signal is split into up to five
// bands by Butterworth crossovers whose bands sum to an all-pass; every band
// has a level detector (peak, mean square or a blend, with a stereo link) and
// a gain curve with one ratio above an up threshold and another below a down
// threshold; each processed band is mixed with its unprocessed signal, the
// bands are summed, and an optional soft-knee limiter, an output gain,
// meters and two spectrum analyzers follow.
//
// 113 input parameters (see the enums), 51 output values and 24 output
// curves. Samples that are not finite enter as 0. Part of the system's code,
// never created by the product.
class CStereoDravik5 : public Orvel::Audio::DSP::CBaseCoreDSPFilter
{
public:
    static constexpr int kMaxBands = 5;
    static constexpr int kCrossovers = 4;
    static constexpr int kParamsPerBand = 21;
    static constexpr int kMaxCrossoverOrder = 8;

    enum EParam
    {
        eInputGain = 0,
        eBandCount = 1,
        eMix = 105,
        eLimiter = 106,
        eLimiterKnee = 107,
        eLimiterRelease = 108,
        eOutputGain = 109,
        eAnalyzer = 110,
        eInputClipReset = 111,
        eOutputClipReset = 112,
        eParamCount = 113
    };
    // Offsets of a band's parameters from BandParam (band, 0).
    enum EBandParam
    {
        eBypass = 0,
        eMute,
        eSolo,
        eDetectorSource,
        eLinkMode,
        eAmountLeft,
        eAmountRight,
        eBlend,
        eAttack,
        eHold,
        eRelease,
        eRmsWindow,
        eUpThreshold,
        eUpRatio,
        eUpKnee,
        eDownThreshold,
        eDownRatio,
        eDownKnee,
        eBandGain,
        eCrossoverFrequency,
        eCrossoverOrder
    };
    enum EOutput
    {
        eOutInputLeft = 0,
        eOutInputRight = 1,
        eOutBandFirst = 2,
        eOutLimiterGain = 42,
        eOutOutputLeft = 43,
        eOutOutputRight = 44,
        eOutInputPeakHold = 45,
        eOutSlowInputLeft = 46,
        eOutSlowInputRight = 47,
        eOutOutputPeakHold = 48,
        eOutSlowOutputLeft = 49,
        eOutSlowOutputRight = 50,
        eOutputCount = 51
    };
    enum ECurve
    {
        eCurveSpectrumLeft = 0,
        eCurveSpectrumRight = 1,
        eCurveTotalLeft = 2,
        eCurveTotalRight = 3,
        eCurveBandFirst = 4,
        eCurveCount = 24
    };

    static constexpr int BandParam(int band, int offset) { return 2 + kParamsPerBand * band + offset; }
    // Output value 'offset' (0 to 7) of band 'band'.
    static constexpr int BandOutput(int band, int offset) { return eOutBandFirst + 8 * band + offset; }
    // Curve 'offset' (0 response, 1 transfer, 2 and 3 cut transfer) of a band.
    static constexpr int BandCurve(int band, int offset) { return eCurveBandFirst + 4 * band + offset; }

    CStereoDravik5();
    // Copies the descriptors, the sample rate, the band count, both splitters,
    // the switches, the parameter values, the output values and the flags;
    // band processors, limiter, meters and analyzers start fresh.
    CStereoDravik5(const CStereoDravik5& other);
    CStereoDravik5& operator=(const CStereoDravik5&) = delete;
    ~CStereoDravik5() override;

    Orvel::Audio::DSP::IFilter* Clone() const override;
    const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // Nothing while the sample rate is 0 or with fewer than eParamCount values.
    void SetInputParams(const Orvel::Containers::TIConstValueVector<float>& values) override;
    // Two inputs and two outputs at least, else nothing; silence while the
    // sample rate is 0.
    void Process(const Orvel::Audio::DSP::IConstAudioStreams& inputs,
                 Orvel::Audio::DSP::IAudioStreams& outputs, int n,
                 const Orvel::Audio::DSP::IParamsVariations* variations) override;
    void SkipSamples(int n) override;
    int GetTailSize() const override;
    const Orvel::Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }
    const Orvel::Audio::DSP::IConstCurves& GetOutputCurves() const override { return m_curveFunctions; }
    Orvel::Containers::TIVector<Orvel::Core::IDirty>& GetOutputCurvesDirty() override { return m_curveFlags; }

    int GetBandCount() const { return m_bandCount; }
    const Orvel::Audio::DSP::Algorithm::TBandSplitter<double>& GetSplitter(int channel) const
    {
        return m_splitters[channel];
    }
    double GetProcessingFade(int band) const { return m_processingFade[band]; }
    float GetLevelFade(int band) const { return m_levelFade[band]; }
    bool IsSlowPath() const { return m_slowPath; }
    bool IsActive() const { return m_active; }
    // The converted value of parameter 'index' (entry 0).
    float GetConvertedValue(int index) const { return m_values[0][index]; }
    const Orvel::Audio::DSP::Algorithm::CFFTAnalyzer& GetAnalyzer(int channel) const
    {
        return m_analyzers[channel];
    }
    float GetBandGain(int band, int channel) const { return m_bands[band].gains[channel]; }
    float GetLimiterGain(int channel) const { return m_limiterGains[channel]; }
    int GetDetectorSource(int band) const { return m_detectorSource[band]; }
    int GetLinkMode(int band) const { return m_bands[band].linkMode; }

protected:
    void OnInitialize(const Orvel::Containers::TIConstValueVector<float>& initValues) override;
    void ResetState() override;
    void UpdateOutputValues() override;
    void UpdateOutputCurves() override;

private:
    struct SBandProcessor
    {
        float blend = 0.0f;
        double bandGain = 1.0;
        int32_t linkMode = 0;
        Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<double> meters[2];
        Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<double> detectors[2];
        Orvel::Audio::DSP::Algorithm::TRmsEnvelopeFollower<double> rms[2];
        Orvel::Audio::DSP::Algorithm::CdBCompFunction curve;
        float gains[2] = {1.0f, 1.0f};
        float levels[2] = {0.0f, 0.0f};
    };

    void ConvertParams(const Orvel::Containers::TIConstValueVector<float>& values, int entry);
    void ApplySettings(bool dirtyOnly);
    void StepValues();
    void ProcessPair(double& l, double& r);
    // Runs band processor 'band' on (l, r) with the detector keys; with
    // 'output' false only the meters and detectors follow.
    void RunBandProcessor(int band, double& l, double& r, double kl, double kr, bool output);
    void Limit(double& l, double& r);
    void WireCurves();
    void RelinkBandResponses();
    void ResetFades();
    void UpdateSlowPath();

    int32_t m_bandCount = 1;
    Orvel::Audio::DSP::Algorithm::TBandSplitter<double> m_splitters[2];
    // Per channel: the input sample, the band samples and the processed band
    // samples of the current sample.
    double m_input[2] = {0.0, 0.0};
    double m_bandValues[2][kMaxBands] = {};
    double m_processed[2][kMaxBands] = {};
    double m_processingFade[kMaxBands];
    double m_processingStep[kMaxBands];
    float m_levelFade[kMaxBands];
    float m_levelStep[kMaxBands];
    float m_fadeStep = 0.0f;
    bool m_slowPath = false;
    int32_t m_detectorSource[kMaxBands] = {};
    SBandProcessor m_bands[kMaxBands];
    bool m_limiterOn = false;
    float m_limiterKneeStart = 1.0f;
    float m_limiterLink = 1.0f;
    Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> m_limiterFollowers[2];
    float m_limiterGains[2] = {1.0f, 1.0f};
    Orvel::Audio::DSP::Algorithm::CFFTAnalyzer m_analyzers[2];
    Orvel::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower<float> m_inputMeters[2];
    float m_inputMaxHold[2] = {0.0f, 0.0f};
    Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> m_slowInputMeters[2];
    Orvel::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower<float> m_outputMeters[2];
    float m_outputMaxHold[2] = {0.0f, 0.0f};
    Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> m_slowOutputMeters[2];
    bool m_inputClipReset = false;
    bool m_outputClipReset = false;
    float m_values[3][eParamCount] = {};
    bool m_crossoverDirty[kCrossovers] = {};
    bool m_bandDirty[kMaxBands] = {};
    float m_angleFactor = 0.0f;
    float m_msFactor = 0.0f;
    bool m_analyzerOn = false;
    bool m_hasIncrements = false;
    Orvel::Audio::DSP::CParamsValues m_outputValues{eOutputCount};
    Orvel::Containers::TPointersValueVector<const Orvel::Math::IFunction> m_curveFunctions{eCurveCount};
    Orvel::CoreUtilities::TDynamicCollection<Orvel::Core::CDirty, Orvel::Core::IDirty> m_curveFlags{
        eCurveCount};
    bool m_active = false;
    bool m_curvesDirty = true;

    // The network of the display curves.
    Orvel::Audio::DSP::Algorithm::CFilterCascadeGainResponse m_lowPassResponse[kCrossovers];
    Orvel::Math::CFunctionsProduct m_passResponse[kCrossovers];
    Orvel::Math::CFunctionsComposition m_rejectResponse[kCrossovers];
    Orvel::Math::CAffineFunction m_oneMinus{-1.0f, 1.0f};
    Orvel::Math::CConstantFunction m_one{1.0f};
    Orvel::Math::CConstantFunction m_zero{0.0f};
    Orvel::Math::CConstantFunction m_minus80{-80.0f};
    Orvel::Audio::DSP::Algorithm::CTodBFunction m_todB{-200.0f, 200.0f};
    Orvel::Math::CFunctionsProduct m_bandResponse[kMaxBands];
    Orvel::Math::CConstantFunction m_weights[3][kMaxBands];
    Orvel::Math::CFunctionsProduct m_weighted[3][kMaxBands];
    Orvel::Math::CFunctionsSum m_total[2];
    Orvel::Math::CFunctionsComposition m_totaldB[2];
    Orvel::Math::CFunctionsComposition m_banddB[kMaxBands];
    Orvel::Math::CConstantFunction m_transferGain[kMaxBands];
    Orvel::Math::CFunctionsSum m_transfer[kMaxBands];
    Orvel::Math::CJoinedFunctions m_cutTransfer[kMaxBands][2];
    int32_t m_linkedBandCount = -1;
};

} // namespace PluginsFilters
