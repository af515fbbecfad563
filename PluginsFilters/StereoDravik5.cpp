/*
 * Splits a stereo signal into one to five frequency bands, shapes the level of each band with its
 * own detectors, gain curve and band gain, sums the bands and sends the sum through an optional
 * limiter. SetInputParams converts the parameters into m_values[0] and ApplySettings hands them to
 * the processors; in a block with parameter increments, StepValues and ApplySettings repeat this
 * after each sample. ProcessPair carries one stereo sample through the whole chain and leaves
 * envelopes and gains behind, from which UpdateOutputValues and UpdateOutputCurves fill the
 * displays. Times and frequencies are converted with factors that OnInitialize derives from the
 * sample rate, so SetInputParams has to run again after it.
 */
#include "PluginsFilters/StereoDravik5.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <new>
#include <numbers>

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"
#include "Orvel/Audio/DSP/Algorithm/RatioToText.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Core/LookupTable.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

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
using Orvel::Audio::DSP::Algorithm::FastTodB;
using Orvel::Audio::DSP::Algorithm::HasFullExponent;
using Orvel::Audio::DSP::Algorithm::HasZeroExponent;
using Orvel::Audio::DSP::Algorithm::IsTinyDouble;

namespace
{

const char* const kLegalNotice = "Widening Tonvar multiband dynamics";

// ---- tables ------------------------------------------------------------------

struct SLinearTodB
{
    float Evaluate(float x) const { return float(20.0 * std::log10(double(x))); }
};

struct SdBToLinear
{
    float Evaluate(float x) const { return float(std::pow(10.0, double(x) / 20.0)); }
};

// 20 log10 over [1, 1000] (gains of 1 or more).
const Core::CLinearLookupTable& GainTodBTable()
{
    // Declared before the table, so that it exists when the table's constructor gets its address
    // and is destroyed after the table. The same order holds in the two functions below.
    static const SLinearTodB function;
    // The upper end, a gain of 1000, is 60 dB, which is also the top of the range that
    // BuildOutputs gives the gain outputs.
    static const Core::CLinearLookupTable table(2048, &function, 1.0f, 1000.0f);
    return table;
}

// 20 log10 over [1, 10^0.5] (peak-hold values of 1 or more).
const Core::CLinearLookupTable& PeakHoldTodBTable()
{
    static const SLinearTodB function;
    // The upper end is about 3.162, which is 10 dB, the maximum of the two peak-hold outputs.
    static const Core::CLinearLookupTable table(2048, &function, 1.0f, float(std::sqrt(10.0)));
    return table;
}

// 10^(dB/20) over [-120, 120] dB.
const Core::CLinearLookupTable& dBToGainTable()
{
    static const SdBToLinear function;
    static const Core::CLinearLookupTable table(4096, &function, -120.0f, 120.0f);
    return table;
}

// The table starts at 1, so smaller gains take the FastTodB route: a gain of 2 is read from the
// table as about 6.02 dB, a gain of 0.5 is not. A NaN fails the comparison and also goes to
// FastTodB.
float GainTodB(float gain)
{
    return gain >= 1.0f ? GainTodBTable().Evaluate(gain) : FastTodB(gain);
}

float PeakHoldTodB(float value)
{
    return value >= 1.0f ? PeakHoldTodBTable().Evaluate(value) : FastTodB(value);
}

// ---- descriptors -------------------------------------------------------------

CDSPParamInfo Continuous(const char* name, float min, float max, float defaultValue, const char* unit,
                         const char* format)
{
    return CDSPParamInfo(eParamContinuous, min, max, defaultValue, name, unit, "",
                         new CParamValueToText(format, "{value}"));
}

// The items are separated by semicolons and belong to the values from 0 on, so 'max' has to be the
// number of items less one: the detector list has five items and a maximum of 4. The default
// arguments fit a two-item list.
CDSPParamInfo Switch(const char* name, const char* items, float max = 1.0f, float defaultValue = 0.0f)
{
    return CDSPParamInfo(eParamSwitch, 0.0f, max, defaultValue, name, "", "", new CEnumToText(items, 0));
}

// The default of 1 is the ratio that GetTailSize treats as the plain case for the lower threshold.
CDSPParamInfo Ratio(const char* name)
{
    return CDSPParamInfo(eParamContinuous, 0.0f, 4.0f, 1.0f, name, "", "",
                         new Audio::DSP::Algorithm::CRatioToText("%.1f"));
}

// Fills the table by index, so the order of the calls is free, but an index without a call keeps a
// default-made descriptor. The ranges given here are relied on elsewhere: OnInitialize sizes the
// RMS rings for the longest window of 5000 ms.
CParamsInfoCollection BuildInputs()
{
    typedef CStereoDravik5 D;
    CParamsInfoCollection table;
    table.SetSize(D::eParamCount);
    // SetSize has to come first, since this writes into an element that must already exist.
    auto set = [&table](int index, const CDSPParamInfo& info) { table.GetElement(index) = info; };
    set(D::eInputGain, Continuous("Input Gain", -24.0f, 24.0f, 0.0f, "dB", "%+.1f"));
    // The band count reads 1 to 5.
    set(D::eBandCount,
        CDSPParamInfo(eParamSwitch, 1.0f, 5.0f, 3.0f, "Bands", "", "", new CEnumToText("1;2;3;4;5", 1)));
    // Default corner frequencies in rising order; crossover b lies between band b and band b + 1.
    const float crossovers[D::kCrossovers] = {120.0f, 800.0f, 3000.0f, 10000.0f};
    for (int b = 0; b < D::kMaxBands; ++b)
    {
        // One buffer serves all names of a band. 'named' overwrites it and returns its address, so
        // each result has to be used before the next call.
        char name[64];
        auto named = [&name, b](const char* what)
        {
            std::snprintf(name, sizeof(name), "Band %d %s", b + 1, what);
            return name;
        };
        set(D::BandParam(b, D::eBypass), Switch(named("Bypass"), "Off;On"));
        set(D::BandParam(b, D::eMute), Switch(named("Mute"), "Off;On"));
        set(D::BandParam(b, D::eSolo), Switch(named("Solo"), "Off;On"));
        set(D::BandParam(b, D::eDetectorSource),
            Switch(named("Detector"), "Input;Band 1;Band 2;Band 3;Band 4", 4.0f, 0.0f));
        set(D::BandParam(b, D::eLinkMode),
            Switch(named("Link"), "Independent;Average;Lower;Higher;Crossed;Left;Right", 6.0f, 1.0f));
        set(D::BandParam(b, D::eAmountLeft), Continuous(named("Amount L"), 0.0f, 2.0f, 1.0f, "", "%.2f"));
        set(D::BandParam(b, D::eAmountRight), Continuous(named("Amount R"), 0.0f, 2.0f, 1.0f, "", "%.2f"));
        set(D::BandParam(b, D::eBlend), Continuous(named("Peak/RMS"), 0.0f, 100.0f, 0.0f, "%", "%.0f"));
        set(D::BandParam(b, D::eAttack), Continuous(named("Attack"), 0.0f, 500.0f, 10.0f, "ms", "%.1f"));
        set(D::BandParam(b, D::eHold), Continuous(named("Hold"), 0.0f, 1000.0f, 0.0f, "ms", "%.0f"));
        set(D::BandParam(b, D::eRelease), Continuous(named("Release"), 1.0f, 5000.0f, 200.0f, "ms", "%.0f"));
        set(D::BandParam(b, D::eRmsWindow),
            Continuous(named("RMS Window"), 0.0f, 5000.0f, 50.0f, "ms", "%.0f"));
        set(D::BandParam(b, D::eUpThreshold),
            Continuous(named("Up Threshold"), -60.0f, 0.0f, -20.0f, "dB", "%+.1f"));
        set(D::BandParam(b, D::eUpRatio), Ratio(named("Up Ratio")));
        set(D::BandParam(b, D::eUpKnee), Continuous(named("Up Knee"), 0.0f, 24.0f, 6.0f, "dB", "%.1f"));
        set(D::BandParam(b, D::eDownThreshold),
            Continuous(named("Down Threshold"), -90.0f, 0.0f, -60.0f, "dB", "%+.1f"));
        set(D::BandParam(b, D::eDownRatio), Ratio(named("Down Ratio")));
        set(D::BandParam(b, D::eDownKnee), Continuous(named("Down Knee"), 0.0f, 24.0f, 6.0f, "dB", "%.1f"));
        set(D::BandParam(b, D::eBandGain), Continuous(named("Gain"), -24.0f, 24.0f, 0.0f, "dB", "%+.1f"));
        // There is one crossover fewer than there are bands at full count, so the last band gets
        // no crossover descriptors.
        if (b < D::kCrossovers)
        {
            std::snprintf(name, sizeof(name), "Crossover %d Frequency", b + 1);
            set(D::BandParam(b, D::eCrossoverFrequency),
                Continuous(name, 20.0f, 20000.0f, crossovers[b], "Hz", "%.0f"));
            std::snprintf(name, sizeof(name), "Crossover %d Order", b + 1);
            set(D::BandParam(b, D::eCrossoverOrder),
                CDSPParamInfo(eParamSwitch, 1.0f, float(D::kMaxCrossoverOrder), 4.0f, name, "", "",
                              new CEnumToText("1;2;3;4;5;6;7;8", 1)));
        }
    }
    set(D::eMix, Continuous("Mix", 0.0f, 100.0f, 100.0f, "%", "%.0f"));
    set(D::eLimiter, Switch("Limiter", "Off;On"));
    set(D::eLimiterKnee, Continuous("Limiter Knee", 0.0f, 12.0f, 3.0f, "dB", "%.1f"));
    set(D::eLimiterRelease, Continuous("Limiter Release", 1.0f, 2000.0f, 100.0f, "ms", "%.0f"));
    set(D::eOutputGain, Continuous("Output Gain", -24.0f, 24.0f, 0.0f, "dB", "%+.1f"));
    set(D::eAnalyzer, Switch("Analyzer", "Off;On", 1.0f, 1.0f));
    set(D::eInputClipReset, CDSPParamInfo(eParamTrigger, 0.0f, 1.0f, 0.0f, "Input Clip Reset", "",
                                          "Resets the input clip memory when value changes"));
    set(D::eOutputClipReset, CDSPParamInfo(eParamTrigger, 0.0f, 1.0f, 0.0f, "Output Clip Reset", "",
                                           "Resets the output clip memory when value changes"));
    return table;
}

// The ranges match the tables used for the conversion in UpdateOutputValues: levels rest at -60
// dB, gains at 0 dB.
CParamsInfoCollection BuildOutputs()
{
    typedef CStereoDravik5 D;
    CParamsInfoCollection table;
    table.SetSize(D::eOutputCount);
    auto level = [](const char* name) { return Continuous(name, -60.0f, 0.0f, -60.0f, "dB", "%+.1f"); };
    auto gain = [](const char* name) { return Continuous(name, -60.0f, 60.0f, 0.0f, "dB", "%+.1f"); };
    table.GetElement(D::eOutInputLeft) = level("Input Level L");
    table.GetElement(D::eOutInputRight) = level("Input Level R");
    // The order is a contract with UpdateOutputValues, which writes left and right at 0 and 1
    // (input), 2 and 3 (output), 4 and 5 (gain), 6 and 7 (total gain). The first four are levels,
    // the others gains, hence the test k < 4 below.
    const char* const items[8] = {"Input Level L", "Input Level R", "Output Level L", "Output Level R",
                                  "Gain L",        "Gain R",        "Total Gain L",   "Total Gain R"};
    for (int b = 0; b < D::kMaxBands; ++b)
    {
        for (int k = 0; k < 8; ++k)
        {
            char name[64];
            std::snprintf(name, sizeof(name), "Band %d %s", b + 1, items[k]);
            table.GetElement(D::BandOutput(b, k)) = k < 4 ? level(name) : gain(name);
        }
    }
    table.GetElement(D::eOutLimiterGain) = gain("Limiter Gain");
    table.GetElement(D::eOutOutputLeft) = level("Output Level L");
    table.GetElement(D::eOutOutputRight) = level("Output Level R");
    // The peak holds reach up to +10 dB, while the running levels end at 0 dB, so a peak above
    // full scale can be read here.
    table.GetElement(D::eOutInputPeakHold) =
        Continuous("Input Peak Hold", -60.0f, 10.0f, -60.0f, "dB", "%+.1f");
    table.GetElement(D::eOutSlowInputLeft) = level("Slow Input Level L");
    table.GetElement(D::eOutSlowInputRight) = level("Slow Input Level R");
    table.GetElement(D::eOutOutputPeakHold) =
        Continuous("Output Peak Hold", -60.0f, 10.0f, -60.0f, "dB", "%+.1f");
    table.GetElement(D::eOutSlowOutputLeft) = level("Slow Output Level L");
    table.GetElement(D::eOutSlowOutputRight) = level("Slow Output Level R");
    return table;
}

// Describes the axes only; the functions behind the curves are attached in WireCurves. Both must
// use the same places for a band: 0 response, 1 transfer, 2 and 3 the transfer cut at the left and
// right level.
CCurvesInfoCollection BuildCurves()
{
    typedef CStereoDravik5 D;
    const CDSPParamInfo frequency(eParamContinuous, 20.0f, 22000.0f, 20.0f, "Frequency", "Hz", "");
    const CDSPParamInfo spectrum(eParamContinuous, -120.0f, 0.0f, -120.0f, "Level", "dB", "");
    const CDSPParamInfo response(eParamContinuous, -60.0f, 24.0f, 0.0f, "Gain", "dB", "");
    const CDSPParamInfo input(eParamContinuous, -90.0f, 0.0f, -90.0f, "Input", "dB", "");
    const CDSPParamInfo output(eParamContinuous, -90.0f, 24.0f, -90.0f, "Output", "dB", "");
    CCurvesInfoCollection curves;
    curves.SetSize(D::eCurveCount);
    curves.GetElement(D::eCurveSpectrumLeft) = CCurveInfo("Output Spectrum L", "", frequency, spectrum);
    curves.GetElement(D::eCurveSpectrumRight) = CCurveInfo("Output Spectrum R", "", frequency, spectrum);
    curves.GetElement(D::eCurveTotalLeft) = CCurveInfo("Total Response L", "", frequency, response);
    curves.GetElement(D::eCurveTotalRight) = CCurveInfo("Total Response R", "", frequency, response);
    for (int b = 0; b < D::kMaxBands; ++b)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "Band %d Response", b + 1);
        curves.GetElement(D::BandCurve(b, 0)) = CCurveInfo(name, "", frequency, response);
        std::snprintf(name, sizeof(name), "Band %d Transfer", b + 1);
        curves.GetElement(D::BandCurve(b, 1)) = CCurveInfo(name, "", input, output);
        std::snprintf(name, sizeof(name), "Band %d Transfer At Level L", b + 1);
        curves.GetElement(D::BandCurve(b, 2)) = CCurveInfo(name, "", input, output);
        std::snprintf(name, sizeof(name), "Band %d Transfer At Level R", b + 1);
        curves.GetElement(D::BandCurve(b, 3)) = CCurveInfo(name, "", input, output);
    }
    return curves;
}

// Built on the first call and shared from then on; each new filter assigns its own descriptor
// members from this table.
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

const CCurvesInfoCollection& Curves()
{
    static const CCurvesInfoCollection table = BuildCurves();
    return table;
}

// ---- conversions ------------------------------------------------------------

enum EConversion
{
    eRaw,
    eLinearGain,
    eKnee,
    ePercent,
    eMilliseconds,
    eAngle
};

// Tells ConvertParams which unit the processing needs. Parameters outside the bands are matched by
// index; those inside are reduced to their offset within the band, so one case covers the same
// setting of every band. A new gain, time or frequency parameter must be entered here, otherwise
// it stays in its display unit.
EConversion ConversionOf(int index)
{
    typedef CStereoDravik5 D;
    switch (index)
    {
    case D::eInputGain:
    case D::eOutputGain:
        return eLinearGain;
    case D::eLimiterKnee:
        return eKnee;
    case D::eMix:
        return ePercent;
    case D::eLimiterRelease:
        return eMilliseconds;
    default:
        break;
    }
    // What lies before the first band or from eMix on and was not matched above needs no
    // conversion. The test also keeps the remainder below from being taken of a negative number.
    if (index < D::BandParam(0, 0) || index >= D::eMix)
        return eRaw;
    const int offset = (index - D::BandParam(0, 0)) % D::kParamsPerBand;
    switch (offset)
    {
    case D::eBlend:
        return ePercent;
    case D::eAttack:
    case D::eHold:
    case D::eRelease:
    case D::eRmsWindow:
        return eMilliseconds;
    case D::eBandGain:
        return eLinearGain;
    case D::eCrossoverFrequency:
        return eAngle;
    default:
        return eRaw;
    }
}

// Gains and the knee are powers of ten of the dB value, so adding dB means multiplying the
// converted value. Their increments are therefore factors with the neutral value 1, while all
// other increments are added and have the neutral value 0.
bool IsMultiplied(int index)
{
    const EConversion c = ConversionOf(index);
    return c == eLinearGain || c == eKnee;
}

// A rounded integer parameter within [low, high]; NaN gives low.
int32_t RoundedWithin(float p, int32_t low, int32_t high)
{
    // Half is added and the cast at the end cuts off the fraction, so 2.6 becomes 3.1 and then 3.
    // Both limits are tested before the cast, because converting a float outside the integer's
    // range is undefined.
    const float r = p + 0.5f;
    if (!(r >= float(low)))
        return low;
    if (r >= float(high))
        return high;
    return int32_t(r);
}

// Cuts off the fraction, so callers that want rounding add 0.5 first: 2.7 + 0.5 gives 3. Zero,
// negative and NaN inputs give 0, and values too large for the type give INT32_MAX instead of an
// undefined cast.
int32_t BoundedCount(double samples)
{
    if (!(samples > 0.0))
        return 0;
    if (samples >= 2147483647.0)
        return INT32_MAX;
    return int32_t(samples);
}

// The block's analyzer frame length: fs/30 rounded up to a power of two.
int AnalyzerFrameLength(double fs)
{
    // At 48000 Hz the target is 1600 samples, so n doubles up to 2048. Doubling also ends once n
    // has reached kMaxFrameLength, whatever the rate.
    int n = 2;
    while (double(n) < fs / 30.0 && n < Audio::DSP::Algorithm::CFFTAnalyzer::kMaxFrameLength)
        n *= 2;
    return n;
}

// The pseudo-random sequence of the C runtime's classic generator (values 0
// to 32767).
class CShortRandom
{
public:
    explicit CShortRandom(uint32_t seed) : m_state(seed) {}
    void Seed(uint32_t seed) { m_state = seed; }
    int Next()
    {
        // The state wraps modulo 2^32, as unsigned arithmetic guarantees. The result is taken from
        // bits 16 to 30, since the low bits of such a generator repeat after short periods.
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFFu);
    }

private:
    uint32_t m_state;
};

const CProcessInfo& StereoProcessInfo()
{
    static const CProcessInfo info(2, 2);
    return info;
}

// The shared tables and the channel layout are built by the first
// construction, never on the processing path.
void BuildSharedTables()
{
    GainTodBTable();
    PeakHoldTodBTable();
    dBToGainTable();
    StereoProcessInfo();
}

} // namespace

// ---- construction ------------------------------------------------------------

CStereoDravik5::CStereoDravik5()
{
    BuildSharedTables();
    m_inputParamsInfo = Inputs();
    m_outputParamsInfo = Outputs();
    m_curvesInfo = Curves();
    // One band is the smallest count; SetInputParams sets the real one.
    for (int c = 0; c < 2; ++c)
        m_splitters[c].SetBandCount(1);
    // The defaults, converted as for a sample rate of 0.
    CParamsValues defaults(eParamCount);
    for (int i = 0; i < eParamCount; ++i)
        defaults.SetValue(i, m_inputParamsInfo.GetElement(i).GetDefault());
    // Gives m_values[0] usable contents before any host values arrive. They don't reach the
    // processors here; ApplySettings, called from SetInputParams, does that.
    ConvertParams(defaults, 0);
    ResetFades();
    WireCurves();
    // No curve has been drawn yet, so all count as changed.
    for (int i = 0; i < eCurveCount; ++i)
        m_curveFlags.GetElement(i).SetDirty();
}

// Copies settings and shown values by hand. A member that is neither in the list nor in the body
// starts from its own default, as the band processors, meters and limiter followers do here. A new
// member that must survive cloning has to be added to this constructor.
CStereoDravik5::CStereoDravik5(const CStereoDravik5& other)
    : IFilter(), CBaseCoreDSPFilter(other),
      m_bandCount(other.m_bandCount), m_splitters{other.m_splitters[0], other.m_splitters[1]},
      m_inputClipReset(other.m_inputClipReset), m_outputClipReset(other.m_outputClipReset),
      m_angleFactor(other.m_angleFactor), m_msFactor(other.m_msFactor), m_analyzerOn(other.m_analyzerOn),
      m_outputValues(other.m_outputValues), m_active(other.m_active), m_curvesDirty(other.m_curvesDirty)
{
    for (int e = 0; e < 3; ++e)
        for (int i = 0; i < eParamCount; ++i)
            m_values[e][i] = other.m_values[e][i];
    for (int b = 0; b < kMaxBands; ++b)
        m_detectorSource[b] = other.m_detectorSource[b];
    m_limiterOn = other.m_limiterOn;
    m_fadeStep = other.m_fadeStep;
    // The curve functions refer to one another by address. They have to be wired to the members of
    // this object, or the copy would draw from the filter it was made from.
    WireCurves();
    for (int i = 0; i < eCurveCount; ++i)
        m_curveFlags.GetElement(i).SetDirty();
    // The copy starts with all fades complete and at rest, even if the other filter is in the
    // middle of one.
    ResetFades();

    // Seeds the generator from the clock, passes the seed through it once and skips 0 to 9 more
    // values. Each channel's analyzer then draws its own start fraction from 0 to 1, for example
    // 8192 / 32767, about 0.25.
    CShortRandom random(uint32_t(std::clock()));
    random.Seed(uint32_t(random.Next()));
    const int skipped = random.Next() % 10;
    for (int i = 0; i < skipped; ++i)
        random.Next();
    for (int c = 0; c < 2; ++c)
    {
        m_analyzers[c].SetResizeFlag(false);
        m_analyzers[c].SetFrameStartFraction(float(random.Next()) / 32767.0f);
    }
}

CStereoDravik5::~CStereoDravik5() {}

// Gives null when the memory can't be had, because of std::nothrow. No reference to the copy is
// kept here, so the caller is responsible for it.
IFilter* CStereoDravik5::Clone() const
{
    return new (std::nothrow) CStereoDravik5(*this);
}

const DataModel::Objects::IConstProductInfo& CStereoDravik5::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Stereo Dravik-5", "1.0", kLegalNotice,
                                                       "Stereo Multi Bands Dynamics Modeler");
    return info;
}

const IProcessInfo& CStereoDravik5::GetProcessInfo() const
{
    return StereoProcessInfo();
}

// Each band has two fades: m_processingFade is the share of the processed signal, m_levelFade the
// level of the band itself. Both at 1 with steps of 0 is the state in which ProcessPair may take
// its short path, hence the cleared flag at the end.
void CStereoDravik5::ResetFades()
{
    for (int b = 0; b < kMaxBands; ++b)
    {
        m_processingFade[b] = 1.0;
        m_processingStep[b] = 0.0;
        m_levelFade[b] = 1.0f;
        m_levelStep[b] = 0.0f;
    }
    m_slowPath = false;
}

// Connects the functions behind the curves into a graph, once per object: crossover responses feed
// band responses, these are weighted, combined into the totals and converted to dB. Later updates
// change only values inside the nodes, except for RelinkBandResponses, which follows the band
// count. The nodes hold addresses of members, so these must not move.
void CStereoDravik5::WireCurves()
{
    for (int k = 0; k < kCrossovers; ++k)
    {
        // Asks for the largest section count first and then empties the list; UpdateOutputCurves
        // later sets it to the count of the actual low-pass filter.
        m_lowPassResponse[k].GetSections().SetSize(kMaxCrossoverOrder / 2, false);
        m_lowPassResponse[k].GetSections().SetSize(0, false);
        m_passResponse[k].SetCount(2);
        // The same low-pass response takes both places, since a crossover's pass side is made of
        // two equal low-pass stages. The reject side below is derived from the pass side through
        // m_oneMinus instead of from filters of its own.
        m_passResponse[k].SetFunction(0, &m_lowPassResponse[k]);
        m_passResponse[k].SetFunction(1, &m_lowPassResponse[k]);
        m_rejectResponse[k].SetCount(2);
        m_rejectResponse[k].SetFunction(0, &m_passResponse[k]);
        m_rejectResponse[k].SetFunction(1, &m_oneMinus);
    }
    for (int c = 0; c < 2; ++c)
        m_total[c].SetCount(kMaxBands);
    for (int b = 0; b < kMaxBands; ++b)
    {
        m_bandResponse[b].SetCount(2);
        // Weights 0 and 1 scale the band within the left and right totals, weight 2 scales the
        // band's own curve. They start at 0, and UpdateOutputCurves compares against them to
        // notice a change.
        for (int w = 0; w < 3; ++w)
        {
            m_weights[w][b].SetValue(0.0f);
            m_weighted[w][b].SetCount(2);
            m_weighted[w][b].SetFunction(0, &m_bandResponse[b]);
            m_weighted[w][b].SetFunction(1, &m_weights[w][b]);
        }
        m_total[0].SetFunction(b, &m_weighted[0][b]);
        m_total[1].SetFunction(b, &m_weighted[1][b]);
        m_banddB[b].SetCount(2);
        m_banddB[b].SetFunction(0, &m_weighted[2][b]);
        m_banddB[b].SetFunction(1, &m_todB);
        // The curve works in dB while bandGain is a linear factor: 2 becomes about 6.02 dB.
        // UpdateOutputCurves repeats this after parameter changes.
        m_transferGain[b].SetValue(float(20.0 * std::log10(m_bands[b].bandGain)));
        m_transfer[b].SetCount(2);
        m_transfer[b].SetFunction(0, &m_bands[b].curve);
        m_transfer[b].SetFunction(1, &m_transferGain[b]);
        for (int c = 0; c < 2; ++c)
        {
            m_cutTransfer[b][c].SetCount(2);
            m_cutTransfer[b][c].SetFunction(0, &m_transfer[b]);
            m_cutTransfer[b][c].SetFunction(1, &m_minus80);
            // Only a starting point. UpdateOutputCurves moves the joint to the level last detected
            // in the channel, so that the curve changes over there from the transfer curve to
            // m_minus80.
            m_cutTransfer[b][c].SetJoinPoint(-60.0f);
        }
        m_curveFunctions.SetPointer(BandCurve(b, 0), &m_banddB[b]);
        m_curveFunctions.SetPointer(BandCurve(b, 1), &m_transfer[b]);
        m_curveFunctions.SetPointer(BandCurve(b, 2), &m_cutTransfer[b][0]);
        m_curveFunctions.SetPointer(BandCurve(b, 3), &m_cutTransfer[b][1]);
    }
    for (int c = 0; c < 2; ++c)
    {
        m_totaldB[c].SetCount(2);
        m_totaldB[c].SetFunction(0, &m_total[c]);
        m_totaldB[c].SetFunction(1, &m_todB);
        m_curveFunctions.SetPointer(eCurveTotalLeft + c, &m_totaldB[c]);
        m_curveFunctions.SetPointer(eCurveSpectrumLeft + c, &m_analyzers[c].GetCurrentCurve());
    }
    m_linkedBandCount = -1;
    RelinkBandResponses();
}

// Chooses for each band the factors of its response. With three bands, band 0 is pass 0, band 1 is
// reject 0 times pass 1, band 2 is reject 1, and the bands above are zero; a single band is
// constantly one. The unused second place is set to null each time, since an earlier band count
// may have left a crossover there.
void CStereoDravik5::RelinkBandResponses()
{
    const int last = m_bandCount - 1;
    for (int b = 0; b < kMaxBands; ++b)
    {
        Math::CFunctionsProduct& r = m_bandResponse[b];
        if (b > last)
        {
            r.SetFunction(0, &m_zero);
            r.SetFunction(1, nullptr);
        }
        else if (last == 0)
        {
            r.SetFunction(0, &m_one);
            r.SetFunction(1, nullptr);
        }
        else if (b == 0)
        {
            r.SetFunction(0, &m_passResponse[0]);
            r.SetFunction(1, nullptr);
        }
        else if (b < last)
        {
            r.SetFunction(0, &m_rejectResponse[b - 1]);
            r.SetFunction(1, &m_passResponse[b]);
        }
        else
        {
            r.SetFunction(0, &m_rejectResponse[b - 1]);
            r.SetFunction(1, nullptr);
        }
    }
    m_linkedBandCount = m_bandCount;
}

// ---- initialization and parameters --------------------------------------------

void CStereoDravik5::OnInitialize(const Containers::TIConstValueVector<float>&)
{
    const double fs = m_sampleRate;
    // The divisor is replaced by 1 when there is no valid rate, which only avoids a division by
    // zero; the factor is set to 0 just below. At 48000 Hz, 1000 Hz becomes about 0.131 radians
    // per sample.
    m_angleFactor = float(2.0 * std::numbers::pi / (fs > 0.0 ? fs : 1.0));
    m_msFactor = float(fs / 1000.0);
    // A fade takes 10 ms whatever the rate: at 48000 Hz the step is 1/480, so 480 samples lead
    // from 0 to 1.
    m_fadeStep = fs > 0.0 ? float(1.0 / (0.01 * fs)) : 0.0f;
    if (fs <= 0.0)
    {
        m_angleFactor = 0.0f;
        return;
    }
    const float f = float(fs);
    for (int c = 0; c < 2; ++c)
    {
        m_analyzers[c].Setup(fs, AnalyzerFrameLength(fs), float(0.2 * fs));
        // The arguments are attack, hold and release in samples. The slow meters hold a peak for
        // 1.5 s and then fall with 0.8 s; the fast ones have no hold and fall with 0.6 s.
        m_slowInputMeters[c].SetTimes(0.0f, BoundedCount(1.5 * fs), 0.8f * f);
        m_slowOutputMeters[c].SetTimes(0.0f, BoundedCount(1.5 * fs), 0.8f * f);
        m_inputMeters[c].SetTimes(0.0f, 0, 0.6f * f);
        m_outputMeters[c].SetTimes(0.0f, 0, 0.6f * f);
    }
    for (int b = 0; b < kMaxBands; ++b)
    {
        for (int c = 0; c < 2; ++c)
        {
            m_bands[b].meters[c].SetTimes(0.0f, 0, 0.6f * f);
            // The ring must hold the longest RMS window, 5000 ms, plus one sample: 240001 at 48000
            // Hz. Sizing it here lets SetLength change the window later within that size. Raising
            // the parameter's maximum means raising this 5.0 too.
            m_bands[b].rms[c].SetRingSize(1 + BoundedCount(5.0 * fs));
        }
    }
}

// Entry 0 holds the current values, entry 1 the change per sample and entry 2 the change of that
// change. Times and angles are proportional to the parameter, so their increments take the same
// factor. For gains a dB increment becomes a multiplier: 0.01 dB gives about 1.00115.
void CStereoDravik5::ConvertParams(const Containers::TIConstValueVector<float>& values, int entry)
{
    float* out = m_values[entry];
    const float angle = m_angleFactor;
    const float ms = m_msFactor;
    for (int i = 0; i < eParamCount; ++i)
    {
        const float p = values.GetValue(i);
        float v = p;
        switch (ConversionOf(i))
        {
        case eLinearGain:
            v = float(std::pow(10.0, double(p) / 20.0));
            break;
        case eKnee:
            // Gives the level at which the limiter's knee begins, below full scale: 3 dB gives
            // about 0.892, 0 dB gives 1 and so no knee.
            v = float(std::pow(10.0, -0.33 * double(p) / 20.0));
            break;
        case ePercent:
            v = p * 0.01f;
            break;
        case eMilliseconds:
            v = p * ms;
            break;
        case eAngle:
            v = p * angle;
            break;
        case eRaw:
            break;
        }
        // A value that is not finite leaves the parameter unchanged (entry 0)
        // or without ramp.
        if (HasFullExponent(v))
            v = entry == 0 ? out[i] : (IsMultiplied(i) ? 1.0f : 0.0f);
        out[i] = v;
    }
}

// Takes over a complete set of values at the start of a block or between blocks. Without a sample
// rate, or with a vector that is too short, nothing changes at all. Switches, orders and the band
// count are read straight from 'values'; continuous settings go through ConvertParams and reach
// the processors in ApplySettings at the end.
void CStereoDravik5::SetInputParams(const Containers::TIConstValueVector<float>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < eParamCount)
        return;

    const bool analyzer = values.GetValue(eAnalyzer) > 0.5f;
    if (analyzer != m_analyzerOn)
    {
        m_analyzerOn = analyzer;
        // Switching off clears the analyzers, since ProcessPair no longer feeds them and they
        // would keep samples from before the pause.
        if (!analyzer)
            for (int c = 0; c < 2; ++c)
                m_analyzers[c].Reset();
    }

    const int32_t bands = RoundedWithin(values.GetValue(eBandCount), 1, kMaxBands);
    if (bands != m_bandCount)
    {
        // Clears what the bands that drop out left behind. A detector may still name such a band
        // as its source, and would otherwise follow the last sample that band had.
        for (int c = 0; c < 2; ++c)
            for (int b = bands; b < kMaxBands; ++b)
            {
                m_bandValues[c][b] = 0.0;
                m_processed[c][b] = 0.0;
            }
        m_bandCount = bands;
        m_curvesDirty = true;
    }
    for (int c = 0; c < 2; ++c)
        m_splitters[c].SetBandCount(bands);

    // Has to come before ApplySettings, which reads the converted values.
    ConvertParams(values, 0);

    for (int i = 0; i + 1 < bands; ++i)
    {
        const int order =
            RoundedWithin(values.GetValue(BandParam(i, eCrossoverOrder)), 0, kMaxCrossoverOrder);
        for (int c = 0; c < 2; ++c)
        {
            // The orders must be in place before ApplySettings designs the filters for their
            // frequencies. Compensation filter i - 1 gets the order of crossover i because it
            // later receives that crossover's all-pass coefficients.
            m_splitters[c].GetCrossover(i).SetOrder(order);
            if (i >= 1)
                m_splitters[c].GetCompensationFilter(i - 1).SetOrder(order);
        }
    }

    // Solo has to be known over all bands before any band's fades can be set, which is why there
    // are two loops.
    bool soloed = false;
    for (int b = 0; b < kMaxBands; ++b)
    {
        m_detectorSource[b] = RoundedWithin(values.GetValue(BandParam(b, eDetectorSource)), 0, 4);
        const float link = values.GetValue(BandParam(b, eLinkMode)) + 0.5f;
        // The range is tested before the cast, and NaN fails the test and gives 0. Numbers beyond
        // the list get through but match no case in RunBandProcessor, which then leaves the
        // channels independent.
        m_bands[b].linkMode = (link >= 0.0f && link < 1000.0f) ? int32_t(link) : 0;
        if (values.GetValue(BandParam(b, eSolo)) > 0.5f)
            soloed = true;
    }
    for (int b = 0; b < kMaxBands; ++b)
    {
        const bool bypassed = values.GetValue(BandParam(b, eBypass)) > 0.5f;
        const bool muted = values.GetValue(BandParam(b, eMute)) > 0.5f;
        const bool soloOut = soloed && !(values.GetValue(BandParam(b, eSolo)) > 0.5f);
        const bool out = bypassed || muted || soloOut;
        // Bypass fades out only the processing, so the band stays audible unprocessed. Mute, or a
        // solo elsewhere, also fades the level to silence. Only the direction is set here;
        // ProcessPair moves the fades, so a switch flipped midway turns back from where the fade
        // stands.
        m_processingStep[b] = out ? -double(m_fadeStep) : double(m_fadeStep);
        m_levelStep[b] = (muted || soloOut) ? -m_fadeStep : m_fadeStep;
    }
    UpdateSlowPath();

    const bool limiter = values.GetValue(eLimiter) > 0.5f;
    if (limiter != m_limiterOn)
    {
        m_limiterOn = limiter;
        // Limit isn't called any more once the limiter is off. Without this the shown limiter gain
        // would stay at its last value, and switching on again would start from an old envelope.
        if (!limiter)
        {
            for (int c = 0; c < 2; ++c)
            {
                m_limiterFollowers[c].SetEnvelope(0.0f);
                m_limiterFollowers[c].SetHoldCounter(0);
                m_limiterGains[c] = 1.0f;
            }
        }
    }

    const bool inputReset = values.GetValue(eInputClipReset) > 0.5f;
    // Any change of the switch clears the peak memory, from 0 to 1 as well as back, and a value
    // that stays the same does nothing. The output reset below works alike.
    if (inputReset != m_inputClipReset)
    {
        m_inputClipReset = inputReset;
        m_inputMaxHold[0] = m_inputMaxHold[1] = 0.0f;
    }
    const bool outputReset = values.GetValue(eOutputClipReset) > 0.5f;
    if (outputReset != m_outputClipReset)
    {
        m_outputClipReset = outputReset;
        m_outputMaxHold[0] = m_outputMaxHold[1] = 0.0f;
    }

    ApplySettings(false);
    m_curvesDirty = true;
}

// The slow path is needed while a fade is below 1 or is about to leave 1, which a negative step
// tells. A fade at 1 with a positive step is at rest. A muted or bypassed band keeps the slow path
// on, because its step stays negative.
void CStereoDravik5::UpdateSlowPath()
{
    bool slow = false;
    for (int b = 0; b < kMaxBands; ++b)
        if (m_processingFade[b] != 1.0 || m_levelFade[b] != 1.0f || m_processingStep[b] < 0.0 ||
            m_levelStep[b] < 0.0f)
            slow = true;
    m_slowPath = slow;
}

// Passes the converted values to the filters and band processors. The full pass follows
// SetInputParams. With dirtyOnly it runs after each sample of a ramp and touches just the
// crossovers and bands that Process has marked, since filter design is costly. Mix, amounts and
// the input and output gain don't appear here, as ProcessPair reads them directly from
// m_values[0].
void CStereoDravik5::ApplySettings(bool dirtyOnly)
{
    const float* v = m_values[0];
    Audio::DSP::Algorithm::TBandSplitter<double>& left = m_splitters[0];
    for (int i = 0; i < kCrossovers; ++i)
    {
        if (dirtyOnly && !m_crossoverDirty[i])
            continue;
        left.GetCrossover(i).SetFrequency(v[BandParam(i, eCrossoverFrequency)]);
        // The compensation filter must carry the same all-pass as crossover i, so it is copied
        // right after the frequency has changed the coefficients. The first crossover has none,
        // because no bands were split off before it.
        if (i >= 1)
            left.GetCompensationFilter(i - 1).CopyCoefficients(left.GetCrossover(i).GetAllPass());
        // Only the left channel's filters are designed; the right one takes over the finished
        // coefficients, so both always split alike.
        Audio::DSP::Algorithm::CopyBandSplitFilters(m_splitters[1], i, left);
    }
    for (int b = 0; b < kMaxBands; ++b)
    {
        if (dirtyOnly && !m_bandDirty[b])
            continue;
        SBandProcessor& band = m_bands[b];
        band.blend = v[BandParam(b, eBlend)];
        band.detectors[0].SetTimes(v[BandParam(b, eAttack)],
                                   BoundedCount(double(v[BandParam(b, eHold)]) + 0.5),
                                   v[BandParam(b, eRelease)]);
        band.detectors[1].CopyTimes(band.detectors[0]);
        for (int c = 0; c < 2; ++c)
            band.rms[c].SetLength(double(v[BandParam(b, eRmsWindow)]));
        band.curve.SetUp(v[BandParam(b, eUpRatio)], v[BandParam(b, eUpThreshold)], v[BandParam(b, eUpKnee)]);
        band.curve.SetDown(v[BandParam(b, eDownRatio)], v[BandParam(b, eDownThreshold)],
                           v[BandParam(b, eDownKnee)]);
        band.bandGain = double(v[BandParam(b, eBandGain)]);
    }
    // The limiter's knee and release are taken over only in the full pass, not from sample to
    // sample.
    if (!dirtyOnly)
    {
        // A knee start above 1 would raise quiet samples: it counts as 1.
        m_limiterKneeStart = v[eLimiterKnee] <= 1.0f ? v[eLimiterKnee] : 1.0f;
        for (int c = 0; c < 2; ++c)
            m_limiterFollowers[c].SetTimes(0.0f, 0, v[eLimiterRelease]);
        // A link of 1 makes Limit give both channels the smaller of the two gains.
        m_limiterLink = 1.0f;
    }
}

// Advances each parameter along a quadratic curve by forward differences. The first difference
// must be updated before the value: from value 10, step 1 and second step 0.5 the next values are
// 11.5 and 13.5. Multiplied parameters do the same with products: 1 with factor 1.01 becomes 1.01,
// then 1.0201.
void CStereoDravik5::StepValues()
{
    float* v0 = m_values[0];
    float* v1 = m_values[1];
    const float* v2 = m_values[2];
    for (int i = 0; i < eParamCount; ++i)
    {
        // The RMS window keeps its length during the block; only the value set at the block's
        // start counts.
        if (i >= BandParam(0, 0) && i < eMix && (i - BandParam(0, 0)) % kParamsPerBand == eRmsWindow)
            continue;
        if (IsMultiplied(i))
        {
            v1[i] = v1[i] * v2[i];
            v0[i] = v0[i] * v1[i];
        }
        else
        {
            v1[i] = v1[i] + v2[i];
            v0[i] = v0[i] + v1[i];
        }
    }
}

// ---- processing ----------------------------------------------------------------

void CStereoDravik5::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                             const IParamsVariations* variations)
{
    if (inputs.GetCount() < 2 || outputs.GetCount() < 2 || n <= 0)
        return;
    const IAudioStream* in[2] = {inputs.GetAt(0), inputs.GetAt(1)};
    IAudioStream* out[2] = {outputs.GetAt(0), outputs.GetAt(1)};
    if (in[0] == nullptr || in[1] == nullptr || out[0] == nullptr || out[1] == nullptr)
        return;
    float* y[2] = {out[0]->GetData(), out[1]->GetData()};
    const int ys[2] = {out[0]->GetStride(), out[1]->GetStride()};
    if (y[0] == nullptr || y[1] == nullptr)
        return;
    if (m_sampleRate == 0.0)
    {
        // Without a sample rate nothing has been set up, so the output is silence instead of
        // whatever the buffers held.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                y[c][i * ys[c]] = 0.0f;
        return;
    }

    // Cleared for every block, so increments left in m_values by an earlier block have no effect
    // when this one brings none.
    m_hasIncrements = false;
    if (variations != nullptr && variations->GetCount() >= 1)
    {
        const int count = variations->GetCount() < 3 ? variations->GetCount() : 3;
        // Entries 1 and 2 are the increments. One that is missing or too short is replaced by the
        // neutral one, 1 for multiplied and 0 for added parameters, so StepValues can use both
        // rows without asking.
        for (int e = 1; e < 3; ++e)
        {
            const Containers::TIConstValueVector<float>* entry = e < count ? variations->GetAt(e) : nullptr;
            if (entry != nullptr && entry->GetCount() >= eParamCount)
            {
                ConvertParams(*entry, e);
                m_hasIncrements = true;
            }
            else
                for (int i = 0; i < eParamCount; ++i)
                    m_values[e][i] = IsMultiplied(i) ? 1.0f : 0.0f;
        }
        if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(0))
            static_cast<IFilter*>(this)->SetInputParams(*entry);
        if (m_hasIncrements)
        {
            for (int i = 0; i < kCrossovers; ++i)
            {
                const int p = BandParam(i, eCrossoverFrequency);
                // A crossover frequency is an added parameter, so an increment of 0 means no
                // movement. Unmoved crossovers are then skipped by ApplySettings in every sample.
                m_crossoverDirty[i] = m_values[1][p] != 0.0f || m_values[2][p] != 0.0f;
            }
            for (int b = 0; b < kMaxBands; ++b)
            {
                bool dirty = false;
                // The loop counts on the order of the enumerators: the continuous settings of a
                // band that ApplySettings hands over must lie between eAmountLeft and eBandGain.
                for (int o = eAmountLeft; o <= eBandGain; ++o)
                {
                    const int p = BandParam(b, o);
                    const float neutral = IsMultiplied(p) ? 1.0f : 0.0f;
                    if (m_values[1][p] != neutral || m_values[2][p] != neutral)
                        dirty = true;
                }
                m_bandDirty[b] = dirty;
            }
        }
    }

    const float* x[2] = {in[0]->GetData(), in[1]->GetData()};
    const int xs[2] = {in[0]->GetStride(), in[1]->GetStride()};
    for (int i = 0; i < n; ++i)
    {
        // Both channels are read before either is written, so the output buffers may be the input
        // buffers. A missing input buffer counts as silence.
        double l = x[0] != nullptr ? double(x[0][i * xs[0]]) : 0.0;
        double r = x[1] != nullptr ? double(x[1][i * xs[1]]) : 0.0;
        ProcessPair(l, r);
        y[0][i * ys[0]] = float(l);
        y[1][i * ys[1]] = float(r);
        // The step follows the sample, so the first sample of the block uses the start values
        // unchanged.
        if (m_hasIncrements)
        {
            StepValues();
            ApplySettings(true);
        }
    }
    for (int i = 0; i < kCrossovers; ++i)
        m_crossoverDirty[i] = false;
    for (int b = 0; b < kMaxBands; ++b)
        m_bandDirty[b] = false;
    // Looks once per block whether all fades have arrived. Staying on the slow path until then is
    // harmless, as with both fades at 1 it calculates the same result as the short one.
    if (m_slowPath)
        UpdateSlowPath();
    // From now on there may be history left, which SkipSamples has to clear and GetTailSize has to
    // report.
    m_active = true;
}

// Takes the band's samples in l and r and the detector's samples in kl and kr, which may come from
// another band or the input. Levels and gains are always updated; with 'output' false l and r stay
// as they are, so a faded-out band keeps its detectors running and returns with a current gain.
void CStereoDravik5::RunBandProcessor(int b, double& l, double& r, double kl, double kr, bool output)
{
    SBandProcessor& band = m_bands[b];
    band.meters[0].ProcessSample(l);
    band.meters[1].ProcessSample(r);
    band.detectors[0].ProcessSample(kl);
    band.detectors[1].ProcessSample(kr);
    band.rms[0].ProcessSample(kl);
    band.rms[1].ProcessSample(kr);

    double level[2];
    for (int c = 0; c < 2; ++c)
    {
        const Audio::DSP::Algorithm::TRmsEnvelopeFollower<double>& rms = band.rms[c];
        double meanSquare = 0.0;
        // A window of length 0 would divide by zero, so it gives an RMS level of 0. The test for a
        // positive mean below also keeps a running sum that rounding has made slightly negative
        // out of the square root.
        if (rms.GetLength() > 0)
            meanSquare = rms.GetSum() / rms.GetLengthValue();
        const double rmsLevel = meanSquare > 0.0 ? std::sqrt(meanSquare) : 0.0;
        double peak = band.detectors[c].GetEnvelope();
        if (IsTinyDouble(peak))
            peak = 0.0;
        // Blend 0 is pure peak and 1 pure RMS: with peak 0.8, RMS 0.5 and blend 0.25 the level is
        // 0.725.
        level[c] = (rmsLevel - peak) * double(band.blend) + peak;
    }
    // The cases follow the items of the Link parameter, and 0 leaves the channels independent.
    // With levels of 0.2 left and 0.6 right, both become 0.4, 0.2 or 0.6 for cases 1 to 3; case 4
    // swaps them, case 5 gives 0.2 to both and case 6 gives 0.6.
    switch (band.linkMode)
    {
    case 1:
        level[0] = level[1] = (level[0] + level[1]) * 0.5;
        break;
    case 2:
        level[0] = level[1] = level[0] < level[1] ? level[0] : level[1];
        break;
    case 3:
        level[0] = level[1] = level[0] > level[1] ? level[0] : level[1];
        break;
    case 4:
    {
        const double t = level[0];
        level[0] = level[1];
        level[1] = t;
        break;
    }
    case 5:
        level[1] = level[0];
        break;
    case 6:
        level[0] = level[1];
        break;
    default:
        break;
    }
    const Core::CLinearLookupTable& gainTable = dBToGainTable();
    for (int c = 0; c < 2; ++c)
    {
        double lv = level[c];
        // The floor of 1e-10 is -200 dB and keeps the logarithm finite in silence. Written as a
        // negation, the test also catches NaN.
        if (!(lv >= 1e-10))
            lv = 1e-10;
        band.levels[c] = float(lv);
        const float levelDb = float(20.0 * std::log10(lv));
        // The curve gives the wanted output level, so the difference from the input level is the
        // gain: -10 dB mapped to -15 dB is a gain of -5 dB, or about 0.562. Naming the class makes
        // this a direct call without virtual dispatch.
        const float gainDb = band.curve.Audio::DSP::Algorithm::CdBCompFunction::Evaluate(levelDb) - levelDb;
        band.gains[c] = gainTable.Evaluate(gainDb);
    }
    if (!output)
        return;
    l = double(band.gains[0]) * band.bandGain * l;
    r = double(band.gains[1]) * band.bandGain * r;
    // Very small values are made 0 before they go on, since arithmetic on subnormal numbers can be
    // very slow.
    if (IsTinyDouble(l))
        l = 0.0;
    if (IsTinyDouble(r))
        r = 0.0;
}

// Calculates a gain for each channel from its envelope and then links the two. Up to t the gain is
// 1, and above 2 - t it holds the envelope at exactly 1. Between them a parabola joins both parts
// without a kink: with t = 0.8, an envelope of 1 comes out as 0.95 and one of 1.2 as 1.
void CStereoDravik5::Limit(double& l, double& r)
{
    m_limiterFollowers[0].ProcessSample(float(std::fabs(l)));
    m_limiterFollowers[1].ProcessSample(float(std::fabs(r)));
    const float t = m_limiterKneeStart;
    float gains[2];
    for (int c = 0; c < 2; ++c)
    {
        const float e = m_limiterFollowers[c].GetEnvelope();
        // Asked first for a reason: when t is 1, every envelope above 1 ends here and the middle
        // case, whose divisor would be 0, can't be reached.
        if (e > 2.0f - t)
            gains[c] = 1.0f / e;
        else if (e > t)
            gains[c] = (e - (e - t) * (e - t) / (4.0f * (1.0f - t))) / e;
        else
            gains[c] = 1.0f;
    }
    const float m = gains[0] < gains[1] ? gains[0] : gains[1];
    for (int c = 0; c < 2; ++c)
    {
        const float g = gains[c];
        // With a full link both channels take the smaller gain, so limiting doesn't shift the
        // stereo image. Smaller link values would move each gain only part of the way towards m,
        // and 0 would leave it alone.
        m_limiterGains[c] = m_limiterLink == 1.0f ? m : g * std::pow(m / g, m_limiterLink);
    }
    float lo = float(l * double(m_limiterGains[0]));
    float ro = float(r * double(m_limiterGains[1]));
    if (HasZeroExponent(lo))
        lo = 0.0f;
    if (HasZeroExponent(ro))
        ro = 0.0f;
    l = lo;
    r = ro;
}

// Runs one stereo sample through input gain, band split, band processing, sum, limiter and output
// gain, updating the meters on the way. l and r are both input and result.
void CStereoDravik5::ProcessPair(double& l, double& r)
{
    const float* v = m_values[0];
    // A sample that is not finite enters as silence.
    if (Audio::DSP::Algorithm::IsNonFiniteDouble(l))
        l = 0.0;
    if (Audio::DSP::Algorithm::IsNonFiniteDouble(r))
        r = 0.0;
    const double inputGain = double(v[eInputGain]);
    l *= inputGain;
    r *= inputGain;

    double channels[2] = {l, r};
    // Both channels are split completely before any band is processed, because a detector may
    // listen to a higher band or, through the link, to the other channel.
    for (int c = 0; c < 2; ++c)
    {
        m_inputMeters[c].ProcessSample(float(channels[c]));
        const float e = m_inputMeters[c].GetEnvelope();
        if (e > m_inputMaxHold[c])
            m_inputMaxHold[c] = e;
        // The slow meter follows the envelope of the fast one and not the sample itself.
        m_slowInputMeters[c].ProcessSample(e);
        m_input[c] = channels[c];
        m_splitters[c].Split(channels[c], m_bandValues[c]);
    }

    const double mix = double(v[eMix]);
    const int bands = m_bandCount;
    for (int b = 0; b < bands; ++b)
    {
        const int source = m_detectorSource[b];
        // Source 0 is the input after the input gain, source s is band s - 1. The detectors get
        // the bands before the fades, so they don't react to a band being muted.
        const double kl = source == 0 ? m_input[0] : m_bandValues[0][source - 1];
        const double kr = source == 0 ? m_input[1] : m_bandValues[1][source - 1];
        const double amountL = double(v[BandParam(b, eAmountLeft)]);
        const double amountR = double(v[BandParam(b, eAmountRight)]);
        const double bandL = m_bandValues[0][b];
        const double bandR = m_bandValues[1][b];
        if (!m_slowPath)
        {
            double pl = bandL;
            double pr = bandR;
            RunBandProcessor(b, pl, pr, kl, kr, true);
            // Scales the difference between processed and unprocessed band, so an amount of 0
            // leaves the band as it was and 2 doubles the effect: a band value of 0.5 processed to
            // 0.4 ends at 0.3 with a full mix.
            m_processed[0][b] = bandL + (pl - bandL) * amountL * mix;
            m_processed[1][b] = bandR + (pr - bandR) * amountR * mix;
        }
        else
        {
            const double g = double(m_levelFade[b]);
            const double d = m_processingFade[b];
            const double xl = g * bandL;
            const double xr = g * bandR;
            double pl = xl;
            double pr = xr;
            // When either fade has reached 0 nothing of the processed signal would be heard, so
            // the detectors run alone and the level-faded band is passed on.
            if (g != 0.0 && d != 0.0)
            {
                RunBandProcessor(b, pl, pr, kl, kr, true);
                // The faded band is the dry part, so a band that fades out
                // (mute, solo) reaches silence without a step.
                m_processed[0][b] = xl + (pl - xl) * amountL * mix * d;
                m_processed[1][b] = xr + (pr - xr) * amountR * mix * d;
            }
            else
            {
                RunBandProcessor(b, pl, pr, kl, kr, false);
                m_processed[0][b] = xl;
                m_processed[1][b] = xr;
            }
            // The fades move after use and are held within 0 and 1. Exact end values matter, as
            // UpdateSlowPath and the test above compare with 1 and 0.
            float f = m_levelFade[b] + m_levelStep[b];
            m_levelFade[b] = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            double pd = m_processingFade[b] + m_processingStep[b];
            m_processingFade[b] = pd < 0.0 ? 0.0 : (pd > 1.0 ? 1.0 : pd);
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        float s = float(m_splitters[c].SumBands(m_processed[c]));
        if (HasZeroExponent(s))
            s = 0.0f;
        channels[c] = s;
    }
    l = channels[0];
    r = channels[1];

    // The limiter comes before the output gain, so its ceiling of 1 holds for the sum of the bands
    // and the output gain can raise the signal above it.
    if (m_limiterOn)
        Limit(l, r);

    const double outputGain = double(v[eOutputGain]);
    l *= outputGain;
    r *= outputGain;
    channels[0] = l;
    channels[1] = r;

    for (int c = 0; c < 2; ++c)
    {
        const float o = float(channels[c]);
        // Analyzer and output meters see the final signal, after limiter and output gain.
        if (m_analyzerOn)
            m_analyzers[c].PushSample(o);
        m_outputMeters[c].ProcessSample(o);
        float e = m_outputMeters[c].GetEnvelope();
        if (HasZeroExponent(e))
            e = 0.0f;
        if (e > m_outputMaxHold[c])
            m_outputMaxHold[c] = e;
        m_slowOutputMeters[c].ProcessSample(e);
    }
}

// The number of samples plays no part: after a gap the old history no longer fits, so it is
// cleared. A second call in a row does nothing, since ResetState also clears m_active.
void CStereoDravik5::SkipSamples(int)
{
    if (m_active)
        ResetState();
}

// Takes the longest time, in samples, that any part needs to settle, starting from 0.7 s. Before
// the first block and after a reset there is nothing left to run out, so it is 0.
int CStereoDravik5::GetTailSize() const
{
    if (!m_active)
        return 0;
    const float* v = m_values[0];
    double tail = 0.7 * m_sampleRate;
    for (int b = 0; b < kMaxBands; ++b)
    {
        const double ratioFactor = v[BandParam(b, eDownRatio)] != 1.0f ? 200.0 : 80.0;
        // The factors 80 and 200 times 0.05 are 4 and 10 release times. A release of 9600 samples
        // therefore counts as 38400 with a lower ratio of 1 and as 96000 with any other, plus the
        // rounded hold time.
        const double detector = ratioFactor * double(v[BandParam(b, eRelease)]) * 0.05 +
                                double(BoundedCount(double(v[BandParam(b, eHold)]) + 0.5));
        const double window = double(v[BandParam(b, eRmsWindow)]);
        if (detector > tail)
            tail = detector;
        if (window > tail)
            tail = window;
    }
    const double limiter = 4.0 * double(v[eLimiterRelease]);
    if (limiter > tail)
        tail = limiter;
    // The slow meter counts with its hold time and 3.5 release times (70 times 0.05), so that its
    // display can fall before processing stops.
    const double meter = double(m_slowInputMeters[0].GetHoldLength()) +
                         double(BoundedCount(70.0 * double(m_slowInputMeters[0].GetReleaseLength()) * 0.05));
    if (meter > tail)
        tail = meter;
    return BoundedCount(std::round(tail));
}

// Clears the history of the signal: envelopes, filters, windows, peak holds and analyzers.
// Settings and fades stay, so processing can go on without SetInputParams. A new member that
// remembers samples has to be cleared here as well.
void CStereoDravik5::ResetState()
{
    for (int c = 0; c < 2; ++c)
    {
        m_inputMeters[c].SetEnvelope(0.0f);
        m_inputMeters[c].SetHoldCounter(0);
        m_slowInputMeters[c].SetEnvelope(0.0f);
        m_slowInputMeters[c].SetHoldCounter(0);
        m_outputMeters[c].SetEnvelope(0.0f);
        m_outputMeters[c].SetHoldCounter(0);
        m_slowOutputMeters[c].SetEnvelope(0.0f);
        m_slowOutputMeters[c].SetHoldCounter(0);
        m_inputMaxHold[c] = 0.0f;
        m_outputMaxHold[c] = 0.0f;
        m_splitters[c].ResetState();
        m_limiterFollowers[c].SetEnvelope(0.0f);
        m_limiterFollowers[c].SetHoldCounter(0);
        m_limiterGains[c] = 1.0f;
        m_analyzers[c].Reset();
        m_input[c] = 0.0;
        for (int b = 0; b < kMaxBands; ++b)
        {
            m_bandValues[c][b] = 0.0;
            m_processed[c][b] = 0.0;
        }
    }
    for (int b = 0; b < kMaxBands; ++b)
    {
        SBandProcessor& band = m_bands[b];
        for (int c = 0; c < 2; ++c)
        {
            band.meters[c].ResetState();
            band.detectors[c].ResetState();
            band.rms[c].ResetState();
            band.gains[c] = 1.0f;
            band.levels[c] = 0.0f;
        }
    }
    m_active = false;
}

// ---- outputs ---------------------------------------------------------------------

void CStereoDravik5::UpdateOutputValues()
{
    CParamsValues& o = m_outputValues;
    for (int c = 0; c < 2; ++c)
    {
        o.SetValue(eOutInputLeft + c, FastTodB(m_inputMeters[c].GetEnvelope()));
        o.SetValue(eOutOutputLeft + c, FastTodB(m_outputMeters[c].GetEnvelope()));
        o.SetValue(eOutSlowInputLeft + c, FastTodB(m_slowInputMeters[c].GetEnvelope()));
        o.SetValue(eOutSlowOutputLeft + c, FastTodB(m_slowOutputMeters[c].GetEnvelope()));
    }
    const float* v = m_values[0];
    for (int b = 0; b < kMaxBands; ++b)
    {
        const SBandProcessor& band = m_bands[b];
        for (int c = 0; c < 2; ++c)
        {
            // Bands not in use aren't processed, so their meters and gains would show old values;
            // they get the rest values of the descriptors instead.
            if (b >= m_bandCount)
            {
                o.SetValue(BandOutput(b, 0 + c), -60.0f);
                o.SetValue(BandOutput(b, 2 + c), -60.0f);
                o.SetValue(BandOutput(b, 4 + c), 0.0f);
                o.SetValue(BandOutput(b, 6 + c), 0.0f);
                continue;
            }
            const float amount = v[BandParam(b, eAmountLeft + c)];
            // The gain as it is really applied, with the band's amount and fade but without the
            // mix: a gain of 0.5 at amount 0.5 and full fade is 0.75, about -2.5 dB. The band gain
            // enters only the total gain below.
            const float effective = 1.0f + (band.gains[c] - 1.0f) * amount * float(m_processingFade[b]);
            const float meter = float(band.meters[c].GetEnvelope());
            o.SetValue(BandOutput(b, 0 + c), FastTodB(meter));
            o.SetValue(BandOutput(b, 2 + c), FastTodB(meter * effective));
            o.SetValue(BandOutput(b, 4 + c), GainTodB(effective));
            o.SetValue(BandOutput(b, 6 + c), GainTodB(effective * float(band.bandGain)));
        }
    }
    // The left gain stands for both, as the full link makes them equal.
    o.SetValue(eOutLimiterGain, GainTodB(m_limiterGains[0]));
    const float inputHold = m_inputMaxHold[0] > m_inputMaxHold[1] ? m_inputMaxHold[0] : m_inputMaxHold[1];
    const float outputHold =
        m_outputMaxHold[0] > m_outputMaxHold[1] ? m_outputMaxHold[0] : m_outputMaxHold[1];
    o.SetValue(eOutInputPeakHold, PeakHoldTodB(inputHold));
    o.SetValue(eOutOutputPeakHold, PeakHoldTodB(outputHold));
}

// Brings the curve functions up to date with the current filters and gains, and marks only the
// curves whose values have changed, so that the others needn't be drawn again.
void CStereoDravik5::UpdateOutputCurves()
{
    const double inverseRate = m_sampleRate > 0.0 ? 1.0 / m_sampleRate : 0.0;
    for (int k = 0; k < kCrossovers; ++k)
    {
        // Reading the left channel is enough, because ApplySettings gives both splitters the same
        // coefficients.
        const Audio::DSP::Algorithm::TButterworthFilter<double>& lowPass =
            m_splitters[0].GetCrossover(k).GetLowPassA();
        Audio::DSP::Algorithm::CFilterCascadeGainResponse& response = m_lowPassResponse[k];
        response.GetSections().SetSize(lowPass.GetCount(), false);
        for (int s = 0; s < lowPass.GetCount(); ++s)
        {
            const Audio::DSP::Algorithm::SCascadeSection& section = lowPass.GetSections()[s];
            Audio::DSP::Algorithm::SBiquadCoefficients coefficients;
            coefficients.b0 = section.b0;
            coefficients.b1 = section.b1;
            coefficients.b2 = section.b2;
            coefficients.o1 = section.c1;
            coefficients.o2 = section.c2;
            response.GetSections()[s].SetCoefficients(coefficients);
            response.GetSections()[s].SetInvSampleRate(inverseRate);
        }
        response.SetUseOddStage(lowPass.IsOdd());
        const Audio::DSP::Algorithm::SCascadeFirstOrderSection& odd = lowPass.GetFirstOrderSection();
        response.GetOddStage().SetCoefficients(odd.b0, odd.b1, odd.c1);
        response.GetOddStage().SetInvSampleRate(inverseRate);
    }

    const float* v = m_values[0];
    bool totalChanged = false;
    for (int b = 0; b < kMaxBands; ++b)
    {
        const SBandProcessor& band = m_bands[b];
        float w[3];
        // A fading band is shown at its destination right away: 0 when it goes silent, 1 when only
        // its processing is bypassed. Otherwise weights 0 and 1 contain the current gain, band
        // gain, amount and fade, so a gain of 0.5 with a band gain of 2 gives 1, while the band's
        // own curve shows just the band gain.
        if (b >= m_bandCount || m_levelStep[b] < 0.0f)
            w[0] = w[1] = w[2] = 0.0f;
        else if (m_processingStep[b] < 0.0)
            w[0] = w[1] = w[2] = 1.0f;
        else
        {
            const float d = float(m_processingFade[b]);
            const float g = float(band.bandGain);
            w[0] = (band.gains[0] * g - 1.0f) * (v[BandParam(b, eAmountLeft)] * d) + 1.0f;
            w[1] = (band.gains[1] * g - 1.0f) * (v[BandParam(b, eAmountRight)] * d) + 1.0f;
            w[2] = g;
        }
        for (int k = 0; k < 3; ++k)
        {
            // Weights 0 and 1 only appear in the totals and weight 2 only in the band's own curve,
            // so each change marks just the curves it reaches.
            if (m_weights[k][b].GetValue() != w[k])
            {
                m_weights[k][b].SetValue(w[k]);
                if (k < 2)
                    totalChanged = true;
                else
                    m_curveFlags.GetElement(BandCurve(b, 0)).SetDirty();
            }
        }
    }
    // Set by SetInputParams. The band count may have changed, so the responses are linked anew
    // before the curves are marked.
    if (m_curvesDirty)
    {
        RelinkBandResponses();
        for (int b = 0; b < kMaxBands; ++b)
        {
            m_transferGain[b].SetValue(float(20.0 * std::log10(m_bands[b].bandGain)));
            m_curveFlags.GetElement(BandCurve(b, 0)).SetDirty();
            m_curveFlags.GetElement(BandCurve(b, 1)).SetDirty();
        }
        totalChanged = true;
        m_curvesDirty = false;
    }
    if (totalChanged)
    {
        m_curveFlags.GetElement(eCurveTotalLeft).SetDirty();
        m_curveFlags.GetElement(eCurveTotalRight).SetDirty();
    }
    for (int b = 0; b < kMaxBands; ++b)
    {
        for (int c = 0; c < 2; ++c)
        {
            const float level = FastTodB(m_bands[b].levels[c]);
            // The detected level moves with the signal, so the cut curves are marked only when the
            // joint really shifts.
            if (m_cutTransfer[b][c].GetJoinPoint() != level)
            {
                m_cutTransfer[b][c].SetJoinPoint(level);
                m_curveFlags.GetElement(BandCurve(b, 2 + c)).SetDirty();
            }
        }
    }
    for (int c = 0; c < 2; ++c)
        if (m_analyzers[c].UpdateCurves())
            m_curveFlags.GetElement(eCurveSpectrumLeft + c).SetDirty();
}

} // namespace PluginsFilters
