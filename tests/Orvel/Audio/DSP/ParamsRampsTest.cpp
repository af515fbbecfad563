// Ramps kept inside the parameter ranges: ramps that stay inside are passed as
// they are, ramps that would leave the range end on its bound, curved ramps are
// checked at their turning point, and entry 0 is never changed.

#include "Orvel/Audio/DSP/ParamsRamps.h"

#include <gtest/gtest.h>

#include "Orvel/Audio/DSP/ParamsInfo.h"

namespace
{

using namespace Orvel::Audio::DSP;

class ParamsRampsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        info.SetSize(2);
        info.GetElement(0) = CDSPParamInfo(2, -40.0f, 40.0f, 0.0f, "Gain", "dB", "");
        info.GetElement(1) = CDSPParamInfo(2, 20.0f, 20000.0f, 100.0f, "Freq", "Hz", "");
    }

    // The value after n samples of entry 0 advanced by entries 1 and 2.
    static double End(const IParamsVariations& v, int index, int n)
    {
        double value = v.GetAt(0)->GetValue(index);
        double step = v.GetCount() > 1 ? v.GetAt(1)->GetValue(index) : 0.0;
        const double curve = v.GetCount() > 2 ? v.GetAt(2)->GetValue(index) : 0.0;
        for (int i = 0; i < n; ++i)
        {
            step += curve;
            value += step;
        }
        return value;
    }

    CParamsInfoCollection info;
    CDynamicParamsVariations scratch;
};

TEST_F(ParamsRampsTest, RampsInsideTheRangePassUnchanged)
{
    CDynamicParamsVariations v(2, 2);
    v.GetEntry(0).SetValue(0, 0.0f);
    v.GetEntry(1).SetValue(0, 0.1f);
    v.GetEntry(0).SetValue(1, 1000.0f);
    EXPECT_EQ(ClampVariationRamps(&v, info, 100, scratch), &v);
    EXPECT_EQ(ClampVariationRamps(nullptr, info, 100, scratch), nullptr);
    CDynamicParamsVariations single(1, 2);
    single.GetEntry(0).SetValue(0, 90.0f); // entry 0 outside the range is not a ramp
    EXPECT_EQ(ClampVariationRamps(&single, info, 100, scratch), &single);
}

TEST_F(ParamsRampsTest, RampsLeavingTheRangeEndOnTheBound)
{
    struct
    {
        float start, step;
        int n;
        double end;
    } rows[] = {{30.0f, 0.5f, 64, 40.0}, {-30.0f, -1.0f, 4096, -40.0}, {39.0f, 2.0f, 1, 40.0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.start);
        CDynamicParamsVariations v(2, 2);
        v.GetEntry(0).SetValue(0, row.start);
        v.GetEntry(1).SetValue(0, row.step);
        v.GetEntry(0).SetValue(1, 500.0f);
        v.GetEntry(1).SetValue(1, 1.0f); // stays inside
        const IParamsVariations* result = ClampVariationRamps(&v, info, row.n, scratch);
        ASSERT_EQ(result, &scratch);
        EXPECT_EQ(result->GetAt(0)->GetValue(0), row.start);
        EXPECT_NEAR(End(*result, 0, row.n), row.end, 1e-3);
        EXPECT_EQ(result->GetAt(1)->GetValue(1), 1.0f);
    }
}

TEST_F(ParamsRampsTest, CurvedRampsAreCheckedAtTheirTurningPoint)
{
    // Rises from 0 to about +50 dB mid-block and comes back to 0 at the end.
    const int n = 100;
    CDynamicParamsVariations v(3, 2);
    v.GetEntry(0).SetValue(0, 0.0f);
    v.GetEntry(1).SetValue(0, 2.0f);
    v.GetEntry(2).SetValue(0, -0.04f);
    v.GetEntry(0).SetValue(1, 100.0f);
    const IParamsVariations* result = ClampVariationRamps(&v, info, n, scratch);
    ASSERT_EQ(result, &scratch);
    double value = result->GetAt(0)->GetValue(0);
    const double step = result->GetAt(1)->GetValue(0);
    const double curve = result->GetCount() > 2 ? result->GetAt(2)->GetValue(0) : 0.0;
    EXPECT_EQ(curve, 0.0);
    for (int i = 0; i < n; ++i)
    {
        value += step;
        EXPECT_LE(value, 40.0 + 1e-4);
        EXPECT_GE(value, -40.0 - 1e-4);
    }
}

} // namespace
