/*
 * Processes one channel through pre gain, a chain of filter and compressor stages, post gain,
 * limiter and peak meter, in that order. BeginBlock applies parameters, pre gain and the
 * oversampling switch, PrepareStage and RunStage handle one stage, and EndBlock does the rest;
 * Process walks these steps for one equalizer, ProcessPair for two at once. Stages work in place,
 * on the output stream or on a buffer of twice the length when oversampling. Variation lists share
 * one scratch member, so a prepared list must be used before the next is prepared. UpdateOutputs
 * refreshes readings and response curves.
 */
#include "PluginsFilters/Tonvar.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"
#include "Orvel/Audio/DSP/ParamsRamps.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/Math/Function.h"

namespace PluginsFilters
{

using namespace Orvel;
using namespace Orvel::Audio::DSP;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::eParamContinuous;
using DataModel::Objects::eParamSwitch;
using DataModel::Objects::eParamTrigger;

namespace
{

constexpr const char* kLegalNotice = "Widening Tonvar equalizer";
// Given to each stage's bypass and to the limiter's in OnInitialize, so that switching one on or
// off is a ramp and not a jump.
constexpr float kStageRampMs = 60.0f;
// Length of each half of a rate switch: 0.2 s of fading out, the change of rate, then 0.2 s of
// fading in.
constexpr double kOversamplingFadeSeconds = 0.2;
constexpr int kCompressorUpdateExponent = 4;
// Both limiter constants are stored once in BuildFilterChain and sent with every
// ApplySwitchParams; no input parameter changes them.
constexpr float kLimiterDecay = 0.5f;
constexpr float kLimiterKnee = 3.0f;

// The half-band coefficients of both resamplers, three sections per chain.
constexpr double kHalfBandA[3] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
constexpr double kHalfBandB[3] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};

// Value i, or 0.0 beyond the end of a short vector.
inline float Value(const Containers::TIConstValueVector<float>& values, int i)
{
    return i < values.GetCount() ? values.GetValue(i) : 0.0f;
}

// An infinite or NaN sample as 0: the resamplers' recursive histories would
// otherwise keep it for good and silence the chain.
inline float Finite(float x)
{
    return Algorithm::HasFullExponent(x) ? 0.0f : x;
}

inline bool On(const Containers::TIConstValueVector<float>& values, int i)
{
    // A missing value reads as 0 and a NaN fails the comparison, so both count as off.
    return Value(values, i) > 0.5f;
}

// Takes the place of a null variation entry; every index then reads as 0.0 through Value.
const CParamsValues& EmptyValues()
{
    static const CParamsValues empty;
    return empty;
}

CDSPParamInfo Switch(const char* name, const char* list)
{
    // The texts stand in value order: for "Shelf;Cut", 0 is the shelf and 1 the cut, which is how
    // IsStageOn reads the switch.
    return CDSPParamInfo(eParamSwitch, 0.0f, 1.0f, 0.0f, name, "", "", new CEnumToText(list));
}

CDSPParamInfo Continuous(const char* name, float min, float max, float defaultValue, const char* unit,
                         const char* format)
{
    return CDSPParamInfo(eParamContinuous, min, max, defaultValue, name, unit, "",
                         new CParamValueToText(format, "{value}"));
}

CParamsInfoCollection BuildOutputParams()
{
    CParamsInfoCollection table;
    table.SetSize(CTonvar::eOutputCount);
    table.GetElement(CTonvar::eCompression) =
        CDSPParamInfo(eParamContinuous, -60.0f, 0.0f, 0.0f, "Compression", "dB", "");
    // The peak rests at the bottom of its scale, while no compression is 0 dB, the top of its own.
    table.GetElement(CTonvar::ePeak) =
        CDSPParamInfo(eParamContinuous, -60.0f, 0.0f, -60.0f, "Peak", "dB", "");
    table.GetElement(CTonvar::eClip) = CDSPParamInfo(eParamSwitch, 0.0f, 1.0f, 0.0f, "Clip", "", "");
    return table;
}

CCurvesInfoCollection BuildCurves()
{
    const CDSPParamInfo frequency(eParamContinuous, 20.0f, 22000.0f, 20.0f, "Frequency", "Hz", "");
    // The linear range 0.01 to 100 spans the same as the dB range below: 20 * log10(100) = 40.
    const CDSPParamInfo gain(eParamContinuous, std::pow(10.0f, -2.0f), std::pow(10.0f, 2.0f),
                             std::pow(10.0f, 0.0f), "Gain", "", "");
    const CDSPParamInfo gaindB(eParamContinuous, -40.0f, 40.0f, 0.0f, "Gain", "dB", "");
    CCurvesInfoCollection curves;
    curves.SetSize(CTonvar::eCurveCount);
    curves.GetElement(CTonvar::eCurveGain) = CCurveInfo("Frequency Response (Gain)", "", frequency, gain);
    curves.GetElement(CTonvar::eCurveGaindB) =
        CCurveInfo("Frequency Response (Gain dB)", "", frequency, gaindB);
    curves.GetElement(CTonvar::eCurveLow) = CCurveInfo("Low Frequency Response", "", frequency, gaindB);
    curves.GetElement(CTonvar::eCurveHigh) = CCurveInfo("High Frequency Response", "", frequency, gaindB);
    for (int b = 0; b < CTonvar::kBandCount; ++b)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "Mid %d Frequency Response", b + 1);
        curves.GetElement(CTonvar::eCurveMid1 + b) = CCurveInfo(name, "", frequency, gaindB);
    }
    return curves;
}

const CParamsInfoCollection& OutputParams()
{
    static const CParamsInfoCollection table = BuildOutputParams();
    return table;
}

const CCurvesInfoCollection& Curves()
{
    static const CCurvesInfoCollection table = BuildCurves();
    return table;
}

// The stage kinds of the chain.
enum EStageKind
{
    eKindLowShelf,
    eKindLowCut,
    eKindPeak,
    eKindCompressor,
    eKindHighShelf,
    eKindHighCut
};

// Fixes the order of the chain: low shelf 0, low cut 1 and their compressor 2, five pairs of peak
// and compressor at 3 to 12, then high shelf 13, high cut 14 and their compressor 15. BandOf,
// IsStageOn, BuildFilterChain and UpdateOutputs rely on the same numbers, so a new order has to
// reach them all.
EStageKind KindOf(int stage)
{
    switch (stage)
    {
    case 0:
        return eKindLowShelf;
    case 1:
        return eKindLowCut;
    case 13:
        return eKindHighShelf;
    case 14:
        return eKindHighCut;
    case 2:
    case 15:
        return eKindCompressor;
    default:
        return (stage % 2 == 1) ? eKindPeak : eKindCompressor;
    }
}

// Band 0..4 of a peak stage (3, 5, ..., 11) or of the compressor after it (4, ..., 12).
inline int BandOf(int stage)
{
    // Integer division puts a peak and its compressor on one band: (5 - 3) / 2 = 1 and (6 - 3) / 2
    // = 1.
    return (stage - 3) / 2;
}

inline int BandParam(int band, int offset)
{
    // A band owns four consecutive parameters: active, frequency, bandwidth and gain at offsets 0
    // to 3. The bandwidth of band 1, the second band, is at eBand1Active + 4 * 1 + 2 =
    // eBand1Active + 6.
    return CTonvar::eBand1Active + 4 * band + offset;
}

// One input and one output channel. Built with the first equalizer, never on
// the audio thread (the base's ProcessTail asks for it while a tail rings).
const CProcessInfo& TonvarProcessInfo()
{
    static const CProcessInfo info(1, 1);
    return info;
}

} // namespace

// ---- construction ----------------------------------------------------------

CTonvar::CTonvar()
    : m_limiterBypass(&m_bypassScratch), m_meter(-60.0f, 0.0f, 0.0f), m_oversamplingBuffer(1),
      m_bypassScratch(1), m_currentLow(&m_lowShelf), m_currentHigh(&m_highShelf),
      m_pendingValues(eParamCount), m_outputValues(eOutputCount), m_curveFunctions(eCurveCount),
      m_overallGain(0, 0), m_overalldB(2, 0), m_lowCurve(1, 0), m_highCurve(1, 0), m_curveFlags(eCurveCount),
      m_meterValues(Filters::CPeakMeter::eParamCount),
      m_limiterValues(Filters::CBrickwallLimiter::eParamCount), m_scratchValues(5)
{
    m_outputParamsInfo = OutputParams();
    m_curvesInfo = Curves();
    TonvarProcessInfo();
    BuildFilterChain();
}

// Copies the processing blocks, but nothing that points into the other object. The selected low
// and high sections are compared with the other equalizer's members and mapped to this one's,
// since a copied pointer would still lead there. The oversampling buffer starts empty, as
// BeginChain sizes it for each oversampled block.
CTonvar::CTonvar(const CTonvar& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_lowShelf(other.m_lowShelf), m_lowCut(other.m_lowCut),
      m_highShelf(other.m_highShelf),
      m_highCut(other.m_highCut), m_peaks{other.m_peaks[0], other.m_peaks[1], other.m_peaks[2],
                                          other.m_peaks[3], other.m_peaks[4]},
      m_compressors{other.m_compressors[0], other.m_compressors[1], other.m_compressors[2],
                    other.m_compressors[3], other.m_compressors[4], other.m_compressors[5],
                    other.m_compressors[6]},
      m_preGain(other.m_preGain), m_postGain(other.m_postGain), m_limiter(other.m_limiter),
      m_limiterBypass(&m_bypassScratch), m_meter(other.m_meter), m_oversamplingBuffer(1), m_bypassScratch(1),
      m_currentLow(other.m_currentLow == &other.m_lowCut ? static_cast<IFilter*>(&m_lowCut) : &m_lowShelf),
      m_currentHigh(other.m_currentHigh == &other.m_highCut ? static_cast<IFilter*>(&m_highCut)
                                                            : &m_highShelf),
      m_oversampling(other.m_oversampling), m_switchStep(other.m_switchStep),
      m_switchGain(other.m_switchGain), m_pendingValues(other.m_pendingValues),
      m_outputValues(other.m_outputValues), m_curveFunctions(eCurveCount), m_overallGain(0, 0),
      m_overalldB(2, 0), m_lowCurve(1, 0), m_highCurve(1, 0), m_parametersApplied(other.m_parametersApplied),
      m_curveFlags(eCurveCount), m_meterValues(other.m_meterValues), m_limiterValues(other.m_limiterValues),
      m_scratchValues(5)
{
    // Curves marked as changed in the source count as changed in the copy too.
    for (int i = 0; i < eCurveCount; ++i)
        if (other.m_curveFlags.GetElement(i).IsDirty())
            m_curveFlags.GetElement(i).SetDirty();
    // Gives the copy its own bypass managers, chain pointers and curve wiring. It also replaces
    // the meter values just copied with the meter's defaults.
    BuildFilterChain();
}

CTonvar::~CTonvar() {}

// The last step of both constructors. The chain refers to the member blocks by raw pointer, so
// these pointers hold only while the equalizer stays where it was built.
void CTonvar::BuildFilterChain()
{
    m_chain.SetSize(kStageCount, false);
    for (int s = 0; s < kStageCount; ++s)
    {
        // All bypass managers, the limiter's included, share one scratch stream, which works
        // because the stages of an equalizer run one after another.
        m_stageBypass[s] = std::make_unique<CFilterBypassManagerBase>(&m_bypassScratch);
        CBaseCoreDSPFilter* block = nullptr;
        switch (KindOf(s))
        {
        case eKindLowShelf:
            block = &m_lowShelf;
            break;
        case eKindLowCut:
            block = &m_lowCut;
            break;
        case eKindHighShelf:
            block = &m_highShelf;
            break;
        case eKindHighCut:
            block = &m_highCut;
            break;
        case eKindPeak:
            block = &m_peaks[BandOf(s)];
            break;
        case eKindCompressor:
            // Compressor 0 belongs to the low end, 1 to 5 to the bands and 6 to the high end:
            // stage 8 gives BandOf(8) + 1 = 3.
            block = &m_compressors[s == 2 ? 0 : (s == 15 ? 6 : BandOf(s) + 1)];
            break;
        }
        m_stageBlocks[s] = block;
        // Typed views of the same block, of which one is null for each stage; PlainSection and
        // PlainCompressor tell the kinds apart by that. The cast to a biquad holds because every
        // stage other than a compressor is one.
        m_stageSections[s] =
            KindOf(s) == eKindCompressor ? nullptr : static_cast<Filters::CBiquadFilter*>(block);
        m_stageCompressors[s] =
            KindOf(s) == eKindCompressor ? static_cast<Filters::CFastCompressor*>(block) : nullptr;
        m_chain[s].filter = block;
        m_chain[s].bypass = m_stageBypass[s].get();
    }
    for (Filters::CFastCompressor& compressor : m_compressors)
        compressor.SetUpdateIntervalExponent(kCompressorUpdateExponent);

    // The preset reads its values from the parameter list, so the list has to be filled first.
    BuildParamsInfo();
    BuildLegacyPresets();
    WireCurves();

    // Set once, since half-band coefficients don't depend on the sample rate; OnInitialize only
    // resets the histories.
    m_upsampler.SetCoefficients(kHalfBandA, 3, kHalfBandB, 3);
    m_downsampler.SetCoefficients(kHalfBandA, 3, kHalfBandB, 3);

    const IConstParamsInfo& meterInfo = static_cast<const IFilter&>(m_meter).GetInputParamsInfo();
    for (int i = 0; i < m_meterValues.GetCount(); ++i)
        if (const DataModel::Objects::IConstParamInfo* info = meterInfo.GetAt(i))
            m_meterValues.SetValue(i, info->GetDefault());
    m_limiterValues.SetValue(Filters::CBrickwallLimiter::eDecay, kLimiterDecay);
    m_limiterValues.SetValue(Filters::CBrickwallLimiter::eKnee, kLimiterKnee);
}

void CTonvar::BuildParamsInfo()
{
    m_inputParamsInfo.SetSize(eParamCount);
    // Each parameter lands at its enum index, so the order of the calls below doesn't matter.
    auto set = [this](int index, const CDSPParamInfo& info) { m_inputParamsInfo.GetElement(index) = info; };
    set(eLimiter, Switch("Limiter", "Off;On"));
    set(eOversample, Switch("Oversample", "Off;On"));
    set(eNonLinear, Continuous("Non Linear", 0.0f, 100.0f, 0.0f, "%", "%.0f"));
    set(eCompDist, Continuous("Comp-Dist", 0.0f, 100.0f, 30.0f, "%", "%.0f"));
    set(eClipReset, CDSPParamInfo(eParamTrigger, 0.0f, 1.0f, 0.0f, "Clip Reset", "", ""));
    set(ePre, Continuous("Pre", -40.0f, 40.0f, 0.0f, "dB", "%+.1f"));
    set(eLowActive, Switch("Low Active", "Off;On"));
    set(eLowFreq, Continuous("Low Freq", 20.0f, 10000.0f, 100.0f, "Hz", "%.0f"));
    set(eLowGain, Continuous("Low Gain", -40.0f, 40.0f, 0.0f, "dB", "%+.1f"));
    set(eLowCut, Switch("Low Cut", "Shelf;Cut"));
    set(eHighActive, Switch("High Active", "Off;On"));
    set(eHighFreq, Continuous("High Freq", 200.0f, 20000.0f, 7000.0f, "Hz", "%.0f"));
    set(eHighGain, Continuous("High Gain", -40.0f, 40.0f, 0.0f, "dB", "%+.1f"));
    set(eHighCut, Switch("High Cut", "Shelf;Cut"));
    // The default centres lie one octave apart: 200, 400, 800, 1600 and 3200 Hz.
    float frequency = 200.0f;
    for (int b = 1; b <= kBandCount; ++b)
    {
        char name[32];
        const int first = BandParam(b - 1, 0);
        std::snprintf(name, sizeof(name), "Band %d Active", b);
        set(first, Switch(name, "Off;On"));
        std::snprintf(name, sizeof(name), "Freq %d", b);
        set(first + 1, Continuous(name, 20.0f, 20000.0f, frequency, "Hz", "%.0f"));
        std::snprintf(name, sizeof(name), "Bandwidth %d", b);
        set(first + 2, Continuous(name, 0.01f, 5.0f, 1.0f, "Oct", "%.2f"));
        std::snprintf(name, sizeof(name), "Gain %d", b);
        set(first + 3, Continuous(name, -40.0f, 40.0f, 0.0f, "dB", "%+.1f"));
        frequency *= 2.0f;
    }
    set(ePost, Continuous("Post", -40.0f, 40.0f, 0.0f, "dB", "%+.1f"));
}

void CTonvar::BuildLegacyPresets()
{
    m_presets.reset();
    CParamsValues defaults(m_inputParamsInfo.GetCount());
    for (int i = 0; i < defaults.GetCount(); ++i)
        defaults.SetValue(i, m_inputParamsInfo.GetElement(i).GetDefault());
    // One object serves all equalizers. It takes the defaults of the first one, and
    // BuildParamsInfo writes the same constants for each.
    static const CLegacyPreset flat(0, defaults, "Flat", "");
    m_presets = std::make_unique<CLegacyPresets>(1, &flat);
}

// Connects the curves to this object's blocks by address, which is why a copy has to run it for
// itself. The overall gain gets 2 + 2 + 5 = 9 slots: two gains, the low and high sections and five
// bands. Only the gains are set here; UpdateOutputs fills in the others.
void CTonvar::WireCurves()
{
    m_overallGain.SetCount(2 + 2 + kBandCount);
    m_overallGain.SetFunction(0, &m_preGain.GetOutputCurves().GetValue(0));
    m_overallGain.SetFunction(1, &m_postGain.GetOutputCurves().GetValue(0));
    // The dB curve is the overall gain passed through TodB, so it follows a change of operands
    // without being rewired.
    m_overalldB.SetFunction(0, &m_overallGain);
    m_overalldB.SetFunction(1, &Math::TFunction<&Math::FunctionsLibrary::TodB>::GetSharedInstance());
    // Curve 1 of a section goes into the curves given in dB, curve 0 into the overall gain
    // product.
    m_lowCurve.SetFunction(0, &m_currentLow->GetOutputCurves().GetValue(1));
    m_highCurve.SetFunction(0, &m_currentHigh->GetOutputCurves().GetValue(1));
    m_curveFunctions.SetPointer(eCurveGain, &m_overallGain);
    m_curveFunctions.SetPointer(eCurveGaindB, &m_overalldB);
    m_curveFunctions.SetPointer(eCurveLow, &m_lowCurve);
    m_curveFunctions.SetPointer(eCurveHigh, &m_highCurve);
    for (int b = 0; b < kBandCount; ++b)
        m_curveFunctions.SetPointer(eCurveMid1 + b, &m_peaks[b].GetOutputCurves().GetValue(1));
}

// ---- descriptors -----------------------------------------------------------

IFilter* CTonvar::Clone() const
{
    // Gives null when there is no memory for the object, so the caller has to check the result.
    return new (std::nothrow) CTonvar(*this);
}

const DataModel::Objects::IConstProductInfo& CTonvar::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Tonvar", "3.0", kLegalNotice, "Parametric Equalizer");
    return info;
}

const ILegacyPresets& CTonvar::GetLegacyPresets() const
{
    return *m_presets;
}

const IProcessInfo& CTonvar::GetProcessInfo() const
{
    return TonvarProcessInfo();
}

// Limiter and meter work on the same samples, so the longer tail covers the shorter one.
int CTonvar::GetTailSize() const
{
    const int meter = m_meter.GetTailSize();
    const int limiter = m_limiter.GetTailSize();
    return meter > limiter ? meter : limiter;
}

// ---- parameters ------------------------------------------------------------

bool CTonvar::IsStageOn(int stage, const Containers::TIConstValueVector<float>& values)
{
    // Non Linear at 0 turns every compressor off; above 0, each follows the switch of its own
    // section or band.
    const bool nonLinear = Value(values, eNonLinear) > 0.0f;
    switch (stage)
    {
    case 0:
        // Shelf and cut exclude each other, so at most one of stages 0 and 1 is on. Stages 13 and
        // 14 work likewise.
        return On(values, eLowActive) && !On(values, eLowCut);
    case 1:
        return On(values, eLowActive) && On(values, eLowCut);
    case 2:
        return On(values, eLowActive) && nonLinear;
    case 13:
        return On(values, eHighActive) && !On(values, eHighCut);
    case 14:
        return On(values, eHighActive) && On(values, eHighCut);
    case 15:
        return On(values, eHighActive) && nonLinear;
    default:
        if (stage < 3 || stage > 12)
            return false;
        if (stage % 2 == 1)
            return On(values, BandParam(BandOf(stage), 0));
        return On(values, BandParam(BandOf(stage), 0)) && nonLinear;
    }
}

// Turns Non Linear and Comp-Dist into compressor settings. With increment set, the source holds
// changes and not values, so the constants drop out and only the factors remain: a threshold of 5
// - 6n changes by -6 per unit of n.
void CTonvar::MapCompressorParams(const Containers::TIConstValueVector<float>& values, bool increment,
                                  CDynamicParamsValues& destination)
{
    using Filters::CFastCompressor;
    destination.SetSize(CFastCompressor::eParamCount, false);
    const float n = Value(values, eNonLinear) * 0.01f;
    if (increment)
    {
        // Both depend on the fourth power of Comp-Dist, which has no constant increment, so they
        // hold still during a ramp.
        destination.SetValue(CFastCompressor::eAttack, 0.0f);
        destination.SetValue(CFastCompressor::eDecay, 0.0f);
        destination.SetValue(CFastCompressor::eThreshold, -6.0f * n);
        destination.SetValue(CFastCompressor::eSlope, -0.4f * n);
        destination.SetValue(CFastCompressor::eKnee, 5.0f * n);
        return;
    }
    const float c = Value(values, eCompDist) * 0.01f;
    // Squaring twice gives the fourth power. At the default of 30 %, t = 0.7^4 = 0.2401, so attack
    // is 0.25 * 0.2401 = 0.06 and decay 0.12; at 100 % both are 0.
    float t = 1.0f - c;
    t = t * t;
    t = t * t;
    destination.SetValue(CFastCompressor::eAttack, 0.25f * t);
    destination.SetValue(CFastCompressor::eDecay, 0.5f * t);
    // With Non Linear at 50 %, n is 0.5: threshold 5 - 3 = 2, slope 0.5 - 0.2 = 0.3 and knee 2.5.
    destination.SetValue(CFastCompressor::eThreshold, 5.0f - 6.0f * n);
    destination.SetValue(CFastCompressor::eSlope, 0.5f - 0.4f * n);
    destination.SetValue(CFastCompressor::eKnee, 5.0f * n);
}

// Picks a stage's own parameters out of the equalizer's list and sizes the destination to fit.
// Entry 0 holds values, later entries increments. The sections' numbers pass through unscaled, so
// both are copied alike; only the compressors need to know the difference.
void CTonvar::DispatchStageParams(int stage, const Containers::TIConstValueVector<float>& source,
                                  CDynamicParamsValues& destination, int entry) const
{
    switch (KindOf(stage))
    {
    case eKindLowShelf:
        destination.SetSize(2, false);
        destination.SetValue(0, Value(source, eLowFreq));
        destination.SetValue(1, Value(source, eLowGain));
        break;
    case eKindLowCut:
        destination.SetSize(1, false);
        destination.SetValue(0, Value(source, eLowFreq));
        break;
    case eKindHighShelf:
        destination.SetSize(2, false);
        destination.SetValue(0, Value(source, eHighFreq));
        destination.SetValue(1, Value(source, eHighGain));
        break;
    case eKindHighCut:
        destination.SetSize(1, false);
        destination.SetValue(0, Value(source, eHighFreq));
        break;
    case eKindPeak:
    {
        // The band's active switch, at offset 0, is left out because the bypass takes care of it.
        const int band = BandOf(stage);
        destination.SetSize(3, false);
        destination.SetValue(0, Value(source, BandParam(band, 1)));
        destination.SetValue(1, Value(source, BandParam(band, 2)));
        destination.SetValue(2, Value(source, BandParam(band, 3)));
        break;
    }
    case eKindCompressor:
        MapCompressorParams(source, entry != 0, destination);
        break;
    }
}

// Applies what doesn't ramp: oversampling, bypasses and the choice of shelf or cut. From
// SetInputParams the rate changes at once; from BeginBlock this only starts or reverses a fade,
// which ProcessOversamplingSwitch then carries out.
void CTonvar::ApplySwitchParams(const Containers::TIConstValueVector<float>& values, bool fromProcess)
{
    // Makes the next UpdateOutputs refresh the curves.
    m_parametersApplied = true;

    // During a fade-out m_switchStep is negative and m_oversampling still holds the old setting.
    // Asking for the old setting again flips the sign, which fades back in from the present gain
    // without a change of rate. A new setting starts a fade-out with a step of -1 / (0.2 * 48000)
    // = -1/9600 at 48 kHz.
    const bool oversample = On(values, eOversample);
    // Without a sample rate a fade has no length: the switch then happens at once.
    if (!fromProcess || !(m_sampleRate > 0.0))
    {
        if (oversample != m_oversampling)
        {
            m_switchStep = 0.0f;
            // Changed before OnInitialize, which derives the chain's rate from it.
            m_oversampling = oversample;
            OnInitialize(values);
        }
    }
    else if (m_switchStep < 0.0f && m_oversampling == oversample)
        m_switchStep = -m_switchStep;
    else if (m_switchStep >= 0.0f && m_oversampling != oversample)
        m_switchStep = float(-1.0 / (kOversamplingFadeSeconds * m_sampleRate));

    m_limiter.SetInputParams(m_limiterValues);
    // Exactly 0.5 counts as on here, while On() needs more. A NaN leaves the limiter bypassed.
    m_limiterBypass.SetBypass(!(Value(values, eLimiter) >= 0.5f));
    for (int s = 0; s < kStageCount; ++s)
        m_chain[s].bypass->SetBypass(!IsStageOn(s, values));
    // Chosen even while the section is off, so that UpdateOutputs has a curve to show.
    m_currentLow = On(values, eLowCut) ? static_cast<IFilter*>(&m_lowCut) : &m_lowShelf;
    m_currentHigh = On(values, eHighCut) ? static_cast<IFilter*>(&m_highCut) : &m_highShelf;

    // At the end of the fade-out all blocks are initialized at the new rate and need their full
    // parameters again, so the latest set is kept. The address test avoids copying the list onto
    // itself.
    if (m_switchStep < 0.0f && &values != &m_pendingValues)
        for (int i = 0; i < eParamCount; ++i)
            m_pendingValues.SetValue(i, Value(values, i));
}

// ApplySwitchParams has to come first: it may initialize every block for a new rate, and the
// parameters must reach the blocks after that.
void CTonvar::SetInputParams(const Containers::TIConstValueVector<float>& values)
{
    // Also raised when a block begins and on initialization, skipping and termination, so a
    // changed number shows that settings or states may have moved.
    ++m_configSerial;
    ApplySwitchParams(values, false);
    m_scratchValues.SetSize(1, false);
    m_scratchValues.SetValue(0, Value(values, ePre));
    m_preGain.SetInputParams(m_scratchValues);
    m_scratchValues.SetValue(0, Value(values, ePost));
    m_postGain.SetInputParams(m_scratchValues);
    for (int s = 0; s < kStageCount; ++s)
    {
        DispatchStageParams(s, values, m_scratchValues, 0);
        m_chain[s].filter->SetInputParams(m_scratchValues);
    }
}

// ---- processing ------------------------------------------------------------

namespace
{

inline int EntryCount(const IParamsVariations* variations)
{
    if (!variations)
        return 0;
    const int count = variations->GetCount();
    // At most three entries are used, the values and two sets of increments; a negative count
    // reads as none.
    return count < 0 ? 0 : (count > 3 ? 3 : count);
}

inline const Containers::TIConstValueVector<float>& EntryOf(const IParamsVariations& variations, int k)
{
    const Containers::TIConstValueVector<float>* entry = variations.GetAt(k);
    return entry ? *entry : EmptyValues();
}

} // namespace

// Builds the one-parameter list of a gain block, in the same scratch list that the stages use.
// There is no HalveStep here, because both gains run at the base rate even when the chain is
// oversampled.
void CTonvar::PrepareGainVariations(int index, const IParamsVariations* variations)
{
    const int v = EntryCount(variations);
    m_stageVariations.SetSize(v, false);
    for (int k = 0; k < v; ++k)
    {
        CDynamicParamsValues& entry = m_stageVariations.GetEntry(k);
        entry.SetSize(1, false);
        entry.SetValue(0, Value(EntryOf(*variations, k), index));
    }
    m_stageVariations.TrimUnchanged();
}

void CTonvar::PrepareStageVariations(int stage, const IParamsVariations* variations)
{
    const int v = EntryCount(variations);
    m_stageVariations.SetSize(v, false);
    for (int k = 0; k < v; ++k)
        DispatchStageParams(stage, EntryOf(*variations, k), m_stageVariations.GetEntry(k), k);
    m_stageVariations.TrimUnchanged();
    // An oversampled chain has two samples for each original one. A ramp over 64 samples takes 128
    // there, so half the step reaches the same end value.
    if (m_oversampling)
        m_stageVariations.HalveStep();
}

void CTonvar::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                      const IParamsVariations* variations)
{
    SBlock block(outputs.GetCount() > 0 ? outputs.GetAt(0) : nullptr, &m_oversamplingBuffer.GetElement(0));
    if (!BeginBlock(block, inputs, n, variations))
        return;
    // Preparing and running alternate on purpose: PrepareStage overwrites the shared variation
    // list that RunStage reads.
    for (int s = 0; s < kStageCount; ++s)
        if (PrepareStage(block, s))
            RunStage(block, s);
    EndBlock(block);
}

// Gives the result of processing both equalizers in turn, provided that neither reads what the
// other writes, which the caller has to ensure. It tries one pipeline for the whole chain, then
// pairs stage by stage, then each stage alone. Both blocks run without variations.
void CTonvar::ProcessPair(CTonvar& a, const IConstAudioStreams& inputsA, IAudioStreams& outputsA, CTonvar& b,
                          const IConstAudioStreams& inputsB, IAudioStreams& outputsB, int n)
{
    SBlock blockA(outputsA.GetCount() > 0 ? outputsA.GetAt(0) : nullptr,
                  &a.m_oversamplingBuffer.GetElement(0));
    SBlock blockB(outputsB.GetCount() > 0 ? outputsB.GetAt(0) : nullptr,
                  &b.m_oversamplingBuffer.GetElement(0));
    // While both oversample, their resamplers run side by side too.
    blockA.pairedResampling = true;
    blockB.pairedResampling = true;
    // With the flags set, BeginChain sizes the buffers but leaves the upsampling pending, so that
    // it can be done here for both.
    const bool runA = a.BeginBlock(blockA, inputsA, n, nullptr);
    const bool runB = b.BeginBlock(blockB, inputsB, n, nullptr);
    // Holds only when both run and both oversample. The pending flags then stay set to the end,
    // which tells EndBlock that the downsampling is already done.
    const bool pairedResampling =
        runA && runB && blockA.resamplingPending && blockB.resamplingPending && blockA.n == blockB.n;
    if (pairedResampling)
    {
        const float* xa = blockA.output->GetData();
        const float* xb = blockB.output->GetData();
        const std::ptrdiff_t sa = blockA.output->GetStride();
        const std::ptrdiff_t sb = blockB.output->GetStride();
        Algorithm::CHalfBandFilter::UpsamplePair(a.m_upsampler, xa, sa, blockA.chainData, b.m_upsampler, xb,
                                                 sb, blockB.chainData, blockA.n);
    }
    else
    {
        // An equalizer that oversamples alone also resamples alone; clearing the flags hands the
        // downsampling back to EndBlock.
        if (runA && blockA.resamplingPending)
            a.Upsample(blockA);
        if (runB && blockB.resamplingPending)
            b.Upsample(blockB);
        blockA.resamplingPending = false;
        blockB.resamplingPending = false;
    }
    // Without variations a stage's preparing reads and changes nothing that
    // an earlier stage's processing touches: every stage is prepared first.
    bool runsA[kStageCount], runsB[kStageCount];
    for (int s = 0; s < kStageCount; ++s)
    {
        runsA[s] = runA && a.PrepareStage(blockA, s);
        runsB[s] = runB && b.PrepareStage(blockB, s);
    }
    // When the stages that run are, in both, sections each followed by a
    // compressor, all running plainly, the chain runs as one pipeline.
    const bool chain = [&]
    {
        // Both channels advance by the same count, but with only one oversampled, m is 2n against
        // n. No sample or state changes before the last check, so a false result leaves everything
        // ready for the loop below.
        if (!runA || !runB || blockA.m != blockB.m || !blockA.chainData || !blockB.chainData)
            return false;
        Filters::CFastCompressor::SChainUnit unitsA[kStageCount], unitsB[kStageCount];
        int units = 0;
        // Running stages must alternate, section then compressor. With bands 1 and 3 on and Non
        // Linear above 0, stages 3, 4, 7 and 8 run and make two units. With Non Linear at 0,
        // section 7 comes where a compressor is due and the pipeline is refused.
        bool sectionNext = true;
        for (int s = 0; s < kStageCount; ++s)
        {
            if (runsA[s] != runsB[s])
                return false;
            if (!runsA[s])
                continue;
            if (sectionNext)
            {
                unitsA[units].section = a.PlainSection(blockA, s);
                unitsB[units].section = b.PlainSection(blockB, s);
                if (!unitsA[units].section || !unitsB[units].section)
                    return false;
            }
            else
            {
                unitsA[units].compressor = a.PlainCompressor(blockA, s);
                unitsB[units].compressor = b.PlainCompressor(blockB, s);
                if (!unitsA[units].compressor || !unitsB[units].compressor)
                    return false;
                ++units;
            }
            sectionNext = !sectionNext;
        }
        // A last section without its compressor, or a chain in which nothing runs, is no pipeline.
        if (!sectionNext || units == 0)
            return false;
        for (int j = 0; j < units; ++j)
            for (const Filters::CFastCompressor::SChainUnit* u : {&unitsA[j], &unitsB[j]})
            {
                // The direct calls go round the bypass managers, so the tail counters are reset
                // here. PrepareStage reads them later to see whether a stage that was turned off
                // has rung out.
                u->section->ResetTailPosition();
                u->compressor->ResetTailPosition();
            }
        Filters::CFastCompressor::ProcessChainPair(unitsA, unitsB, units, blockA.chainData,
                                                   blockA.chainStride, blockB.chainData, blockB.chainStride,
                                                   blockA.m);
        return true;
    }();
    for (int s = 0; s < kStageCount && !chain; ++s)
    {
        // A stage may still pair up here when the whole chain could not, for instance sections
        // without compressors.
        const bool stageA = runsA[s];
        const bool stageB = runsB[s];
        Filters::CBiquadFilter* sectionA = stageA ? a.PlainSection(blockA, s) : nullptr;
        Filters::CBiquadFilter* sectionB = stageB ? b.PlainSection(blockB, s) : nullptr;
        if (sectionA && sectionB && blockA.m == blockB.m)
        {
            sectionA->ResetTailPosition();
            sectionB->ResetTailPosition();
            Filters::CBiquadFilter::ProcessPair(*sectionA, blockA.chainData, blockA.chainStride, *sectionB,
                                                blockB.chainData, blockB.chainStride, blockA.m);
            continue;
        }
        Filters::CFastCompressor* compressorA = stageA ? a.PlainCompressor(blockA, s) : nullptr;
        Filters::CFastCompressor* compressorB = stageB ? b.PlainCompressor(blockB, s) : nullptr;
        if (compressorA && compressorB && blockA.m == blockB.m)
        {
            compressorA->ResetTailPosition();
            compressorB->ResetTailPosition();
            Filters::CFastCompressor::ProcessPair(*compressorA, blockA.chainData, blockA.chainStride,
                                                  *compressorB, blockB.chainData, blockB.chainStride,
                                                  blockA.m);
            continue;
        }
        // Reached when the two sides differ or the stage isn't running plainly, as during a fade;
        // the bypass manager of each then takes over.
        if (stageA)
            a.RunStage(blockA, s);
        if (stageB)
            b.RunStage(blockB, s);
    }
    if (pairedResampling)
    {
        // Has to come before EndBlock, whose post gain, limiter and meter work on the output at
        // the base rate.
        float* ya = blockA.output->GetData();
        float* yb = blockB.output->GetData();
        const std::ptrdiff_t sa = blockA.output->GetStride();
        const std::ptrdiff_t sb = blockB.output->GetStride();
        Algorithm::CHalfBandFilter::DownsamplePair(a.m_downsampler, blockA.chainData, ya, sa, b.m_downsampler,
                                                   blockB.chainData, yb, sb, blockA.n);
    }
    if (runA)
        a.EndBlock(blockA);
    if (runB)
        b.EndBlock(blockB);
}

// Writes two chain samples for each input sample, at 2i and 2i + 1, which fills exactly the 2n
// samples that BeginChain made room for.
void CTonvar::Upsample(SBlock& block)
{
    const float* data = block.output->GetData();
    const std::ptrdiff_t stride = block.output->GetStride();
    float* u = block.chainData;
    for (int i = 0; i < block.n; ++i)
        m_upsampler.Upsample(Finite(data[i * stride]), u[2 * i], u[2 * i + 1]);
}

// Takes a block to the point where the chain can start. It returns false when there is no output
// to write to, and the callers then leave out the stages and EndBlock for this equalizer.
bool CTonvar::BeginBlock(SBlock& block, const IConstAudioStreams& inputs, int n,
                         const IParamsVariations* variations)
{
    ++m_configSerial;
    if (n < 0)
        n = 0;
    block.n = n;
    // Later steps read this clamped list through block.v, not the one passed in.
    const IParamsVariations* v = ClampVariationRamps(variations, m_inputParamsInfo, n, m_clampedVariations);
    block.v = v;
    block.count = EntryCount(v);
    // Switches take their value at the start of the block. This comes before the output check, so
    // they are applied even when there is nothing to write to.
    if (block.count > 0)
        ApplySwitchParams(EntryOf(*v, 0), true);

    if (!block.output || !block.output->GetData())
        return false;
    // A missing input is processed as silence and not skipped, so that tails and fades go on.
    const CEmptyStreams silence(1, n);
    const bool hasInput = inputs.GetCount() > 0 && inputs.GetAt(0) != nullptr;
    const IConstAudioStreams& in = hasInput ? inputs : static_cast<const IConstAudioStreams&>(silence);

    if (block.count > 0)
        PrepareGainVariations(ePre, v);
    // Carries the signal from input to output; the later steps start from the output stream.
    m_preGain.Process(in, block.out, n, block.count > 0 ? m_stageVariationsFace : nullptr);

    ProcessOversamplingSwitch(block);
    return true;
}

// Puts the change of rate where the signal is silent, as it initializes every block. From full
// gain at 48 kHz with blocks of 512 samples, the fade-out needs 9600 / 512 = 18.75 blocks, so the
// change comes in the 19th.
void CTonvar::ProcessOversamplingSwitch(SBlock& block)
{
    if (m_switchStep != 0.0f)
    {
        Fade(block.out, block.out, block.n, m_switchGain, m_switchStep);
        if (m_switchStep < 0.0f && m_switchGain <= 0.0f)
        {
            // Must precede both calls below: OnInitialize needs the new setting, and
            // SetInputParams would otherwise see a difference and cancel the fade-in by setting
            // the step to 0.
            m_oversampling = !m_oversampling;
            m_switchStep = -m_switchStep;
            OnInitialize(m_pendingValues);
            SetInputParams(m_pendingValues);
        }
        else if (m_switchStep > 0.0f && m_switchGain >= 1.0f)
            m_switchStep = 0.0f;
    }
    // Comes after the switch, because the length and place of the chain's data depend on the
    // setting as it now stands.
    BeginChain(block);
}

void CTonvar::BeginChain(SBlock& block)
{
    const int n = block.n;
    float* data = block.output->GetData();
    const std::ptrdiff_t stride = block.output->GetStride();
    block.chain = &block.out;
    block.m = n;
    block.chainData = data;
    block.chainStride = stride;
    if (m_oversampling)
    {
        // The chain's stages count in block.m, everything around them in block.n.
        block.m = 2 * n;
        CDynamicAudioStream& buffer = m_oversamplingBuffer.GetElement(0);
        // Done before the data pointer is taken, as a change of size may move the samples.
        buffer.SetSize(block.m, false);
        float* u = buffer.GetData();
        if (block.pairedResampling)
            block.resamplingPending = true;
        else
            for (int i = 0; i < n; ++i)
                m_upsampler.Upsample(Finite(data[i * stride]), u[2 * i], u[2 * i + 1]);
        block.chain = &block.bufferList;
        block.chainData = u;
        block.chainStride = 1;
    }
    // Without variations every stage gets none (the same as an empty list).
    block.hasVariations = EntryCount(block.v) > 0;
}

// Decides whether a stage has to run in this block and builds its variation list if there is one.
// Active and fading stages run, and so does a bypassed one whose tail hasn't ended.
bool CTonvar::PrepareStage(SBlock& block, int s)
{
    if (block.hasVariations)
        PrepareStageVariations(s, block.v);
    CFilterBypassManagerBase& bypass = *m_chain[s].bypass;
    CBaseCoreDSPFilter& stageBlock = *m_stageBlocks[s];
    // A stage at rest off only takes the block's parameters and forgets its
    // state, as its tail processing would, without touching any sample.
    // Its state stays clear from then on, so the skip is needed only once.
    if (!bypass.IsActive() && !bypass.IsFading() &&
        (m_stageResting[s] || stageBlock.GetTailPosition() >= int64_t(stageBlock.GetTailSize())))
    {
        // A resting stage still follows the parameters, so it has the present ones when it is
        // turned on.
        if (block.hasVariations && m_stageVariations.GetCount() > 0)
            stageBlock.SetInputParams(m_stageVariations.GetEntry(0));
        // An empty block skips nothing, so the stage isn't marked and gets its skip in a later
        // block.
        if (!m_stageResting[s] && block.m > 0)
        {
            stageBlock.SkipSamples(block.m);
            m_stageResting[s] = true;
        }
        return false;
    }
    // A stage that runs gathers state again, so its next rest needs a new skip.
    m_stageResting[s] = false;
    return true;
}

// True when a direct call to the stage can replace its bypass manager: fully active, no fade, no
// variations and a sample rate set. ProcessPair depends on this before it pairs stages.
bool CTonvar::RunsPlainly(const SBlock& block, int s) const
{
    const CFilterBypassManagerBase& bypass = *m_chain[s].bypass;
    return !block.hasVariations && block.chainData && bypass.IsActive() && !bypass.IsFading() &&
           m_stageBlocks[s]->GetSampleRate() != 0.0;
}

Filters::CBiquadFilter* CTonvar::PlainSection(const SBlock& block, int s) const
{
    return m_stageSections[s] && RunsPlainly(block, s) ? m_stageSections[s] : nullptr;
}

Filters::CFastCompressor* CTonvar::PlainCompressor(const SBlock& block, int s) const
{
    return m_stageCompressors[s] && RunsPlainly(block, s) ? m_stageCompressors[s] : nullptr;
}

void CTonvar::RunStage(SBlock& block, int s)
{
    // Input and output are the same streams, so the stage works in place. The variation list is
    // the one that PrepareStage built just before.
    m_chain[s].bypass->Process(*m_chain[s].filter, *block.chain, *block.chain, block.m,
                               block.hasVariations ? m_stageVariationsFace : nullptr);
}

void CTonvar::EndBlock(SBlock& block)
{
    const int n = block.n;
    // After paired resampling the flag is still set and the output already written; a second pass
    // would feed the downsampler's history twice.
    if (m_oversampling && !block.resamplingPending)
    {
        float* data = block.output->GetData();
        const std::ptrdiff_t stride = block.output->GetStride();
        const float* u = m_oversamplingBuffer.GetElement(0).GetData();
        for (int i = 0; i < n; ++i)
            data[i * stride] = m_downsampler.Downsample(Finite(u[2 * i]), Finite(u[2 * i + 1]));
    }

    const IParamsVariations* v = block.v;
    const int count = block.count;
    // The stages have overwritten the shared list since the pre gain, so it is built anew for the
    // post gain.
    if (count > 0)
        PrepareGainVariations(ePost, v);
    m_postGain.Process(block.out, block.out, n, count > 0 ? m_stageVariationsFace : nullptr);

    // A limiter at rest off costs nothing once its tail has run out.
    if (m_limiterBypass.IsActive() || m_limiterBypass.IsFading() ||
        m_limiter.GetTailPosition() < int64_t(m_limiter.GetTailSize()))
        m_limiterBypass.Process(m_limiter, block.out, block.out, n, nullptr);
    else
        m_limiter.SkipSamples(n);

    if (count > 0)
    {
        // The clip reset is the only meter value taken from the equalizer's parameters, read at
        // the start of the block.
        m_meterValues.SetValue(Filters::CPeakMeter::eClipReset, Value(EntryOf(*v, 0), eClipReset));
        m_meter.SetInputParams(m_meterValues);
    }
    // When deferred, the meter keeps a bare pointer to the output, so the buffer must stay valid
    // and unaltered until MeasureDeferred has read it.
    if (m_meterDeferred)
    {
        m_meterPending = true;
        m_meterData = block.output->GetData();
        m_meterStride = block.output->GetStride();
        m_meterCount = n;
    }
    else
        m_meter.Process(block.out, block.out, n, nullptr);
}

// Measures what EndBlock left pending, together when both counts agree, else one by one. An
// equalizer that had no output isn't pending and is passed over. The flags are cleared at the end,
// so a second call does nothing.
void CTonvar::MeasureDeferred(CTonvar& a, CTonvar& b)
{
    if (a.m_meterPending && b.m_meterPending && a.m_meterCount == b.m_meterCount)
        Filters::CPeakMeter::ProcessPair(a.m_meter, a.m_meterData, a.m_meterStride, b.m_meter, b.m_meterData,
                                         b.m_meterStride, a.m_meterCount);
    else
        for (CTonvar* eq : {&a, &b})
            if (eq->m_meterPending)
                eq->m_meter.ProcessStream(eq->m_meterData, eq->m_meterStride, eq->m_meterCount);
    a.m_meterPending = false;
    b.m_meterPending = false;
}

void CTonvar::OnInitialize(const Containers::TIConstValueVector<float>&)
{
    ++m_configSerial;
    const double rate = m_sampleRate;
    m_preGain.Initialize(rate, nullptr, false);
    // Only the chain's stages run at the doubled rate, 96000 for 48000; gains, limiter and meter
    // stay outside the resampling.
    const double chainRate = m_oversampling ? 2.0 * rate : rate;
    for (int s = 0; s < kStageCount; ++s)
    {
        m_chain[s].bypass->Initialize(chainRate);
        m_chain[s].bypass->SetRampTime(kStageRampMs);
        m_chain[s].filter->Initialize(chainRate, nullptr, false);
    }
    m_limiter.Initialize(rate, nullptr, false);
    m_limiterBypass.Initialize(rate);
    m_limiterBypass.SetRampTime(kStageRampMs);
    // The meter's parameters back to their defaults (the same as an initialization
    // with reset inputs, without building a default vector).
    m_meter.Initialize(rate, nullptr, false);
    const IConstParamsInfo& meterInfo = static_cast<const IFilter&>(m_meter).GetInputParamsInfo();
    if (const DataModel::Objects::IConstParamInfo* clip = meterInfo.GetAt(Filters::CPeakMeter::eClipReset))
        m_meterValues.SetValue(Filters::CPeakMeter::eClipReset, clip->GetDefault());
    m_meter.SetInputParams(m_meterValues);
    m_postGain.Initialize(rate, nullptr, false);
    // Samples of the earlier signal left in the histories would otherwise sound at the start of
    // the next one.
    m_upsampler.Reset();
    m_downsampler.Reset();
}

void CTonvar::SkipSamples(int n)
{
    ++m_configSerial;
    m_preGain.SkipSamples(n);
    m_postGain.SkipSamples(n);
    // Goes through the pointer that ApplySwitchParams sets, so of shelf and cut only the selected
    // one gets the call.
    m_currentLow->SkipSamples(n);
    for (Filters::CPeakFilter& peak : m_peaks)
        peak.SkipSamples(n);
    m_currentHigh->SkipSamples(n);
    for (Filters::CFastCompressor& compressor : m_compressors)
        compressor.SkipSamples(n);
    m_limiter.SkipSamples(n);
    m_meter.SkipSamples(n);
}

void CTonvar::Terminate()
{
    ++m_configSerial;
    m_preGain.Terminate();
    for (int s = 0; s < kStageCount; ++s)
        m_chain[s].filter->Terminate();
    m_limiter.Terminate();
    m_meter.Terminate();
    m_postGain.Terminate();
    // BeginChain sizes the buffer again at the next oversampled block.
    m_oversamplingBuffer.GetElement(0).SetSize(0, true);
}

// ---- outputs ---------------------------------------------------------------

void CTonvar::UpdateOutputs()
{
    m_limiter.UpdateOutputs();
    m_outputValues.SetValue(eCompression, m_limiter.GetOutputParamsValues().GetValue(0));
    m_meter.UpdateOutputs();
    m_outputValues.SetValue(ePeak, m_meter.GetOutputParamsValues().GetValue(Filters::CPeakMeter::ePeak));
    m_outputValues.SetValue(eClip, m_meter.GetOutputParamsValues().GetValue(Filters::CPeakMeter::eClipped));

    // The readings above are refreshed on each call, the curves below only when parameters were
    // applied since the last refresh.
    if (!m_parametersApplied)
        return;
    m_parametersApplied = false;

    m_preGain.UpdateOutputs();
    m_postGain.UpdateOutputs();
    m_currentLow->UpdateOutputs();
    m_currentHigh->UpdateOutputs();
    for (Filters::CPeakFilter& peak : m_peaks)
        peak.UpdateOutputs();

    // Shelf and cut may have changed places, so the curve is pointed at the selected section again
    // and marked as changed even if that section's own flag is clear.
    m_lowCurve.SetFunction(0, &m_currentLow->GetOutputCurves().GetValue(1));
    m_curveFlags.GetElement(eCurveLow).SetDirty();
    if (Core::IDirty* flag = m_currentLow->GetOutputCurvesDirty().GetAt(1))
        flag->ClearDirty();
    m_highCurve.SetFunction(0, &m_currentHigh->GetOutputCurves().GetValue(1));
    m_curveFlags.GetElement(eCurveHigh).SetDirty();
    if (Core::IDirty* flag = m_currentHigh->GetOutputCurvesDirty().GetAt(1))
        flag->ClearDirty();
    // A band's curve stays with the same peak filter, so the filter's flag is just passed on and
    // then cleared.
    for (int b = 0; b < kBandCount; ++b)
        if (Core::IDirty* flag = m_peaks[b].GetOutputCurvesDirty().GetAt(1))
            if (flag->IsDirty())
            {
                m_curveFlags.GetElement(eCurveMid1 + b).SetDirty();
                flag->ClearDirty();
            }
    m_curveFlags.GetElement(eCurveGaindB).SetDirty();
    m_curveFlags.GetElement(eCurveGain).SetDirty();

    // The operands in order: both gains, the sections and the bands that are on.
    // Unused slots stay empty (the product skips them), so the operand list never
    // reallocates.
    int slot = 0;
    m_overallGain.SetFunction(slot++, &m_preGain.GetOutputCurves().GetValue(0));
    m_overallGain.SetFunction(slot++, &m_postGain.GetOutputCurves().GetValue(0));
    // Shelf and cut share one slot, since m_currentLow is whichever of them is selected.
    if (m_chain[0].bypass->IsActive() || m_chain[1].bypass->IsActive())
        m_overallGain.SetFunction(slot++, &m_currentLow->GetOutputCurves().GetValue(0));
    if (m_chain[13].bypass->IsActive() || m_chain[14].bypass->IsActive())
        m_overallGain.SetFunction(slot++, &m_currentHigh->GetOutputCurves().GetValue(0));
    for (int b = 0; b < kBandCount; ++b)
        if (m_chain[3 + 2 * b].bypass->IsActive())
            m_overallGain.SetFunction(slot++, &m_peaks[b].GetOutputCurves().GetValue(0));
    // With the low section and bands 2 and 4 on, slots 0 and 1 hold the gains, 2 the low section,
    // 3 and 4 the bands. The count is then 5, and slots 5 to 8 are emptied so that no operand of
    // an earlier setting stays in the product.
    m_activeOperands = slot;
    while (slot < m_overallGain.GetCount())
        m_overallGain.SetFunction(slot++, nullptr);
}

} // namespace PluginsFilters
