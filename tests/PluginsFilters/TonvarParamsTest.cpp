// The mono equalizer's vocabulary: the 35 input parameters, the 3 output
// parameters and the 9 curves row by row, the product and process
// descriptors, the "Flat" preset, tail and latency, and what a copy keeps.

#include "PluginsFilters/Tonvar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "TonvarTestSupport.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::DataModel::Objects::IConstCurveInfo;
using Orvel::DataModel::Objects::IConstParamInfo;
using PluginsFilters::CTonvar;
using PluginsFilters::Testing::Text;
using PluginsFilters::Testing::ValueText;

// One expected descriptor, used for both the input and the output table. The index only finds the
// descriptor; ExpectParam compares the other fields.
struct SParamRow
{
    int index;
    std::string name;
    // Compared with GetType(). In these tables 0 goes with two-state parameters, 2 with numeric
    // ranges, and 3 occurs for "Clip Reset" alone.
    int kind;
    float min;
    float max;
    float defaultValue;
    std::string unit;
    // Texts of two values: (value, text).
    float value1;
    // Compared as an exact string, so sign, number of decimals and rounding all count: -12.26 on
    // "Pre" must read "-12.3".
    std::string text1;
    float value2;
    std::string text2;
};

// Builds the 35 rows in index order: 14 fixed ones, then 5 bands of 4 rows, then "Post", so 14 +
// 20 + 1.
std::vector<SParamRow> ExpectedInputs()
{
    // Many sample values need rounding, to pin the format of each unit: 42.4 % reads "42", 2500.4
    // Hz reads "2500", and a gain has one decimal and a sign even at zero, "+0.0".
    std::vector<SParamRow> rows = {
        {0, "Limiter", 0, 0, 1, 0, "", 0, "Off", 1, "On"},
        {1, "Oversample", 0, 0, 1, 0, "", 0, "Off", 1, "On"},
        {2, "Non Linear", 2, 0, 100, 0, "%", 42.4f, "42", 100, "100"},
        {3, "Comp-Dist", 2, 0, 100, 30, "%", 30, "30", 0.4f, "0"},
        {4, "Clip Reset", 3, 0, 1, 0, "", 0, "0", 1, "1"},
        {5, "Pre", 2, -40, 40, 0, "dB", 3, "+3.0", -12.26f, "-12.3"},
        {6, "Low Active", 0, 0, 1, 0, "", 0, "Off", 1, "On"},
        {7, "Low Freq", 2, 20, 10000, 100, "Hz", 100, "100", 2500.4f, "2500"},
        {8, "Low Gain", 2, -40, 40, 0, "dB", 0, "+0.0", -6, "-6.0"},
        {9, "Low Cut", 0, 0, 1, 0, "", 0, "Shelf", 1, "Cut"},
        {10, "High Active", 0, 0, 1, 0, "", 0, "Off", 1, "On"},
        {11, "High Freq", 2, 200, 20000, 7000, "Hz", 7000, "7000", 200, "200"},
        {12, "High Gain", 2, -40, 40, 0, "dB", 40, "+40.0", -40, "-40.0"},
        {13, "High Cut", 0, 0, 1, 0, "", 0, "Shelf", 1, "Cut"},
    };
    // Default band frequencies double from band to band: 200, 400, 800, 1600 and 3200 Hz.
    float frequency = 200.0f;
    for (int b = 1; b <= 5; ++b)
    {
        // Each band takes four consecutive indexes from 14 on: band 1 has 14 to 17 and band 5 has
        // 30 to 33, which puts "Post" at 34.
        const int first = 14 + 4 * (b - 1);
        const std::string n = std::to_string(b);
        rows.push_back({first, "Band " + n + " Active", 0, 0, 1, 0, "", 0, "Off", 1, "On"});
        rows.push_back({first + 1, "Freq " + n, 2, 20, 20000, frequency, "Hz", 1234.4f, "1234", 20, "20"});
        rows.push_back({first + 2, "Bandwidth " + n, 2, 0.01f, 5, 1, "Oct", 1, "1.00", 0.126f, "0.13"});
        rows.push_back({first + 3, "Gain " + n, 2, -40, 40, 0, "dB", 6, "+6.0", -0.5f, "-0.5"});
        frequency *= 2.0f;
    }
    rows.push_back({34, "Post", 2, -40, 40, 0, "dB", 1.5f, "+1.5", -3, "-3.0"});
    return rows;
}

// Compares one descriptor with its row. The checks are EXPECTs, so one mismatch does not hide the
// others, and the caller's SCOPED_TRACE tells which row failed. An empty description is demanded
// of every parameter passed in.
void ExpectParam(const IConstParamInfo& info, const SParamRow& row)
{
    EXPECT_EQ(Text(info.GetName()), row.name);
    EXPECT_EQ(info.GetType(), row.kind);
    EXPECT_FLOAT_EQ(info.GetMin(), row.min);
    EXPECT_FLOAT_EQ(info.GetMax(), row.max);
    EXPECT_FLOAT_EQ(info.GetDefault(), row.defaultValue);
    EXPECT_EQ(Text(info.GetUnit()), row.unit);
    EXPECT_EQ(Text(info.GetDescription()), "");
    EXPECT_EQ(ValueText(info, row.value1), row.text1);
    EXPECT_EQ(ValueText(info, row.value2), row.text2);
}

TEST(TonvarParamsTest, InputParametersRowByRow)
{
    const CTonvar eq;
    // Reads the table through the IFilter interface, the view of code that holds only the base
    // type.
    const IConstParamsInfo& info = static_cast<const Orvel::Audio::DSP::IFilter&>(eq).GetInputParamsInfo();
    const std::vector<SParamRow> rows = ExpectedInputs();
    ASSERT_EQ(info.GetCount(), 35);
    ASSERT_EQ(rows.size(), 35u);
    for (const SParamRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Must be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(info.GetAt(row.index), nullptr);
        ExpectParam(*info.GetAt(row.index), row);
    }
}

// Ties the enum constants to positions in the table. Callers address a band as a band 1 constant
// plus a multiple of 4, so a shifted constant would silently set a different parameter.
TEST(TonvarParamsTest, NamedIndexesOfTheTable)
{
    const CTonvar eq;
    struct
    {
        int index;
        const char* name;
    } rows[] = {{CTonvar::eBand1Active, "Band 1 Active"},
                {CTonvar::eGain1, "Gain 1"},
                {30, "Band 5 Active"},
                {31, "Freq 5"},
                {CTonvar::ePost, "Post"},
                {CTonvar::eHighCut, "High Cut"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(eq.GetInputParamsInfo().GetAt(row.index)->GetName()), row.name);
    }
    // Index 31 is 14 + 4 * 4 + 1, the frequency of band 5, and its default is 200 Hz doubled four
    // times.
    EXPECT_FLOAT_EQ(eq.GetInputParamsInfo().GetAt(31)->GetDefault(), 3200.0f);
}

TEST(TonvarParamsTest, OutputParametersRowByRow)
{
    const CTonvar eq;
    const IConstParamsInfo& info = eq.GetOutputParamsInfo();
    // Output texts differ from input texts: dB values have two decimals, and the two-state "Clip"
    // reads "0" or "1" instead of "Off" or "On". "Peak" rests at the bottom of its range,
    // "Compression" at the top.
    const SParamRow rows[] = {
        {0, "Compression", 2, -60, 0, 0, "dB", -6, "-6.00", 0, "0.00"},
        {1, "Peak", 2, -60, 0, -60, "dB", -60, "-60.00", -1.5f, "-1.50"},
        {2, "Clip", 0, 0, 1, 0, "", 0, "0", 1, "1"},
    };
    ASSERT_EQ(info.GetCount(), 3);
    for (const SParamRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        ExpectParam(*info.GetAt(row.index), row);
    }
    EXPECT_EQ(eq.GetOutputParamsValues().GetCount(), 3);
}

// The descriptors, the curves and the dirty flags must have the same count, since one curve index
// is used for all three lists.
TEST(TonvarParamsTest, CurvesRowByRow)
{
    const CTonvar eq;
    const IConstCurvesInfo& curves = eq.GetOutputCurvesInfo();
    struct SCurveRow
    {
        std::string name;
        float min, max, defaultValue;
        std::string unit;
    };
    // The first two rows describe the same range in two scales: factors 0.01 to 100 are -40 to +40
    // dB, as 20 * log10(100) = 40.
    std::vector<SCurveRow> rows = {
        {"Frequency Response (Gain)", 0.01f, 100.0f, 1.0f, ""},
        {"Frequency Response (Gain dB)", -40, 40, 0, "dB"},
        {"Low Frequency Response", -40, 40, 0, "dB"},
        {"High Frequency Response", -40, 40, 0, "dB"},
    };
    for (int b = 1; b <= 5; ++b)
        rows.push_back({"Mid " + std::to_string(b) + " Frequency Response", -40, 40, 0, "dB"});
    ASSERT_EQ(curves.GetCount(), 9);
    ASSERT_EQ(eq.GetOutputCurves().GetCount(), 9);
    ASSERT_EQ(const_cast<CTonvar&>(eq).GetOutputCurvesDirty().GetCount(), 9);
    for (int i = 0; i < 9; ++i)
    {
        const SCurveRow& row = rows[size_t(i)];
        SCOPED_TRACE(row.name);
        const IConstCurveInfo& curve = *curves.GetAt(i);
        EXPECT_EQ(Text(curve.GetName()), row.name);
        EXPECT_EQ(Text(curve.GetDescription()), "");
        // The frequency axis is the same for every curve; only the y axis varies with the row.
        const IConstParamInfo& x = curve.GetXInfo();
        EXPECT_EQ(Text(x.GetName()), "Frequency");
        EXPECT_EQ(x.GetType(), 2);
        EXPECT_FLOAT_EQ(x.GetMin(), 20.0f);
        EXPECT_FLOAT_EQ(x.GetMax(), 22000.0f);
        EXPECT_FLOAT_EQ(x.GetDefault(), 20.0f);
        EXPECT_EQ(Text(x.GetUnit()), "Hz");
        EXPECT_EQ(Text(x.GetDescription()), "");
        const IConstParamInfo& y = curve.GetYInfo();
        EXPECT_EQ(Text(y.GetName()), "Gain");
        EXPECT_EQ(y.GetType(), 2);
        EXPECT_FLOAT_EQ(y.GetMin(), row.min);
        EXPECT_FLOAT_EQ(y.GetMax(), row.max);
        EXPECT_FLOAT_EQ(y.GetDefault(), row.defaultValue);
        EXPECT_EQ(Text(y.GetUnit()), row.unit);
        // Curve values show two decimals and no plus sign, on the linear axis as well as on the dB
        // axes.
        EXPECT_EQ(ValueText(y, 1.0f), "1.00");
    }
}

TEST(TonvarParamsTest, ProductProcessPresetTailAndLatency)
{
    CTonvar eq;
    const auto& product = eq.GetProductInfo();
    EXPECT_EQ(Text(product.GetName()), "Tonvar");
    EXPECT_EQ(Text(product.GetVersion()), "3.0");
    EXPECT_EQ(Text(product.GetDescription()), "Parametric Equalizer");
    EXPECT_EQ(eq.GetProcessInfo().GetInputsInfo().GetCount(), 1);
    EXPECT_EQ(eq.GetProcessInfo().GetOutputsInfo().GetCount(), 1);

    const ILegacyPresets& presets = eq.GetLegacyPresets();
    ASSERT_EQ(presets.GetCount(), 1);
    const ILegacyPreset& flat = presets.GetAt(0);
    EXPECT_EQ(Text(flat.GetName()), "Flat");
    EXPECT_EQ(Text(flat.GetComment()), "");
    EXPECT_EQ(flat.GetFlag(), 0);
    ASSERT_EQ(flat.GetValues().GetCount(), 35);
    const float bandFrequencies[5] = {200, 400, 800, 1600, 3200};
    for (int i = 0; i < 35; ++i)
    {
        SCOPED_TRACE(i);
        // The preset must repeat the defaults of the parameter table. Inside the bands (i - 14) %
        // 4 gives the role, 1 for frequency and 2 for bandwidth, and (i - 14) / 4 the band. For i
        // = 27 that is 13 % 4 = 1 and 13 / 4 = 3, so 1600 Hz. Switches and gains stay at 0.
        float expected = 0.0f;
        if (i == CTonvar::eCompDist)
            expected = 30.0f;
        else if (i == CTonvar::eLowFreq)
            expected = 100.0f;
        else if (i == CTonvar::eHighFreq)
            expected = 7000.0f;
        else if (i >= 14 && i < 34 && (i - 14) % 4 == 1)
            expected = bandFrequencies[(i - 14) / 4];
        else if (i >= 14 && i < 34 && (i - 14) % 4 == 2)
            expected = 1.0f;
        EXPECT_FLOAT_EQ(flat.GetValues().GetValue(i), expected);
    }

    eq.Initialize(44100.0, nullptr, true);
    // The reported tail is the longer of the meter's and the limiter's, even while the limiter is
    // switched off, as it is by default.
    EXPECT_EQ(eq.GetTailSize(), std::max(eq.GetMeter().GetTailSize(), eq.GetLimiter().GetTailSize()));
    EXPECT_GT(eq.GetTailSize(), 0);
    CParamsValues values = PluginsFilters::Testing::Defaults(eq);
    values.SetValue(CTonvar::eOversample, 1.0f);
    // SetInputParams applies the oversampling switch without a fade, so the state can be checked
    // before any block is processed.
    eq.SetInputParams(values);
    EXPECT_TRUE(eq.IsOversampling());
    EXPECT_EQ(eq.GetLatency(), 0);
}

TEST(TonvarParamsTest, EachInstanceOwnsItsDescriptorCopies)
{
    CTonvar a;
    CTonvar b;
    // The cast reaches the concrete type, which has SetName. Renaming a descriptor of one instance
    // must not show in another.
    auto* info = dynamic_cast<CDSPParamInfo*>(a.GetOutputParamsInfo().GetAt(0));
    ASSERT_NE(info, nullptr);
    info->SetName("Renamed");
    EXPECT_EQ(Text(a.GetOutputParamsInfo().GetAt(0)->GetName()), "Renamed");
    EXPECT_EQ(Text(b.GetOutputParamsInfo().GetAt(0)->GetName()), "Compression");
    // The product descriptor is the exception: both instances return the same object.
    EXPECT_EQ(&a.GetProductInfo(), &b.GetProductInfo());
    EXPECT_NE(a.GetOutputCurvesInfo().GetAt(0), b.GetOutputCurvesInfo().GetAt(0));
}

TEST(TonvarParamsTest, CloneWithLowCutReportsItsOwnLowCut)
{
    CTonvar eq;
    eq.Initialize(44100.0, nullptr, true);
    CParamsValues values = PluginsFilters::Testing::Defaults(eq);
    values.SetValue(CTonvar::eLowActive, 1.0f);
    values.SetValue(CTonvar::eLowCut, 1.0f);
    values.SetValue(CTonvar::eHighCut, 1.0f);
    eq.SetInputParams(values);
    // Filters are compared by address. A clone that merely copied the pointer would still refer to
    // the filter inside its source, which the checks below would reveal.
    ASSERT_EQ(eq.GetCurrentLowFilter(), &eq.GetLowCut());
    std::unique_ptr<IFilter> copy(eq.Clone());
    auto* clone = dynamic_cast<CTonvar*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCurrentLowFilter(), &clone->GetLowCut());
    // The high section was never activated, so the choice between shelf and cut depends on the
    // "Cut" switch and not on "Active".
    EXPECT_EQ(clone->GetCurrentHighFilter(), &clone->GetHighCut());
    EXPECT_NE(&clone->GetLegacyPresets(), &eq.GetLegacyPresets());
    // New bypass managers: active, without sample rate, until initialized.
    for (int s = 0; s < CTonvar::kStageCount; ++s)
    {
        SCOPED_TRACE(s);
        EXPECT_NE(clone->GetStage(s).bypass, eq.GetStage(s).bypass);
        EXPECT_TRUE(clone->GetStage(s).bypass->IsActive());
        EXPECT_EQ(clone->GetStage(s).bypass->GetSampleRate(), 0.0);
    }
    // Parameters come along.
    EXPECT_EQ(clone->GetLowCut().GetCoefficients().b0, eq.GetLowCut().GetCoefficients().b0);
}

} // namespace
