/*
 * Checks how the names a skin asks for turn into request masks for parameters, strings, curves and
 * surfaces. Each test fills a fresh exposure through RequestName, then asks whether a single name
 * is requested or which mask an object id gets. A mask is put together from the id and its derived
 * names, so asking for a derived name alone gives a mask without the object bit. Requests add up.
 */
#include <gtest/gtest.h>

#include "Orvel/SkinEngine/SkinModelExposure.h"

using Orvel::SkinEngine::CSkinModelExposure;

TEST(SkinModelExposure, NothingRequestedAnswersZero)
{
    CSkinModelExposure exposure;
    EXPECT_FALSE(exposure.IsNameRequested("gain"));
    EXPECT_FALSE(exposure.IsNameRequested(""));
    EXPECT_FALSE(exposure.IsNameRequested(nullptr));
    EXPECT_EQ(0u, exposure.GetParamRequestMask("gain"));
    EXPECT_EQ(0u, exposure.GetStringRequestMask("gain"));
    EXPECT_EQ(0u, exposure.GetCurveRequestMask("gain"));
    EXPECT_EQ(0u, exposure.GetSurfaceRequestMask("gain"));
}

TEST(SkinModelExposure, ParameterMaskCollectsTheDerivedNames)
{
    CSkinModelExposure exposure;
    exposure.RequestName("gain");
    EXPECT_EQ(1u, exposure.GetParamRequestMask("gain"));
    EXPECT_EQ(0u, exposure.GetParamRequestMask("gain.max"));
    exposure.RequestName("gain.max");
    // The object bit 1 plus 16 for ".max" makes 17. Adding 2 for ".info", 4 for ".default" and 8
    // for ".min" brings the mask to 31.
    EXPECT_EQ(17u, exposure.GetParamRequestMask("gain"));
    exposure.RequestName("gain.info");
    exposure.RequestName("gain.default");
    exposure.RequestName("gain.min");
    EXPECT_EQ(31u, exposure.GetParamRequestMask("gain"));
}

TEST(SkinModelExposure, EachSuffixGivesItsBit)
{
    // Each row makes one request and compares three masks for the id "p". A curve takes its
    // descriptor bit from x or y, a surface from x, y or z, which is why "p.z_info" gives 0 and 2.
    // "P" and " p" give zeros because a name is neither case-folded nor trimmed.
    const struct
    {
        const char* requested;
        unsigned param;
        unsigned curve;
        unsigned surface;
    } rows[] = {
        {"p", 1, 1, 1},         {"p.info", 2, 0, 0},   {"p.default", 4, 0, 0}, {"p.min", 8, 0, 0},
        {"p.max", 16, 0, 0},    {"p.x_info", 0, 2, 2}, {"p.y_info", 0, 2, 2},  {"p.z_info", 0, 0, 2},
        {"p.unknown", 0, 0, 0}, {"P", 0, 0, 0},        {" p", 0, 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.requested);
        // Requests accumulate, so a shared exposure would carry the bits of earlier rows into
        // later ones.
        CSkinModelExposure exposure;
        exposure.RequestName(row.requested);
        EXPECT_EQ(row.param, exposure.GetParamRequestMask("p"));
        EXPECT_EQ(row.curve, exposure.GetCurveRequestMask("p"));
        EXPECT_EQ(row.surface, exposure.GetSurfaceRequestMask("p"));
    }
}

TEST(SkinModelExposure, PatternsMatchCaseSensitively)
{
    CSkinModelExposure exposure;
    exposure.RequestName("eq*");
    // The pattern has to cover the whole name, and the star may stand for no characters at all:
    // "eq" matches, while "xeq" and, further down, "mid.gain2" do not.
    EXPECT_TRUE(exposure.IsNameRequested("eq.band1"));
    EXPECT_TRUE(exposure.IsNameRequested("eq"));
    EXPECT_FALSE(exposure.IsNameRequested("EQ.band1"));
    EXPECT_FALSE(exposure.IsNameRequested("xeq"));
    exposure.RequestName("*.gain");
    EXPECT_TRUE(exposure.IsNameRequested("mid.gain"));
    EXPECT_FALSE(exposure.IsNameRequested("mid.gain2"));
}

TEST(SkinModelExposure, StarRequestsEverything)
{
    CSkinModelExposure exposure;
    exposure.RequestName("*");
    // A lone star matches the derived names too, so each mask comes out full. A string has no bit
    // besides the object's, hence 1.
    EXPECT_EQ(31u, exposure.GetParamRequestMask("anything"));
    EXPECT_EQ(1u, exposure.GetStringRequestMask("anything"));
    EXPECT_EQ(3u, exposure.GetCurveRequestMask("anything"));
    EXPECT_EQ(3u, exposure.GetSurfaceRequestMask("anything"));
    EXPECT_TRUE(exposure.IsNameRequested(""));
}

TEST(SkinModelExposure, AxisDescriptorsAloneGiveTheDescriptorBit)
{
    CSkinModelExposure exposure;
    exposure.RequestName("c1.y_info");
    EXPECT_EQ(2u, exposure.GetCurveRequestMask("c1"));
    EXPECT_FALSE(exposure.IsNameRequested("c1"));
}

TEST(SkinModelExposure, StringMaskHasNoDescriptorBit)
{
    CSkinModelExposure exposure;
    exposure.RequestName("s.info");
    EXPECT_EQ(0u, exposure.GetStringRequestMask("s"));
    exposure.RequestName("s");
    EXPECT_EQ(1u, exposure.GetStringRequestMask("s"));
}

TEST(SkinModelExposure, RequestingTwiceChangesNothingAndNullIsTheEmptyName)
{
    CSkinModelExposure exposure;
    exposure.RequestName("gain");
    exposure.RequestName("gain");
    EXPECT_EQ(1u, exposure.GetParamRequestMask("gain"));
    // Null counts as the empty name both here and in the look-ups, so this one request makes the
    // checks below succeed.
    exposure.RequestName(nullptr);
    EXPECT_TRUE(exposure.IsNameRequested(""));
    EXPECT_TRUE(exposure.IsNameRequested(nullptr));
    EXPECT_EQ(1u, exposure.GetStringRequestMask(""));
}
