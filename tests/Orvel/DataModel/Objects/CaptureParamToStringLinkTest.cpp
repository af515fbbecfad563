#include "Orvel/DataModel/Objects/CaptureParamToStringLink.h"

#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using LinkTestSupport::CCounter;
using LinkTestSupport::CWatchedParam;

namespace
{

class ParamToStringLinkTest : public ::testing::Test
{
protected:
    ParamToStringLinkTest()
    {
        source.param.GetOwnInfo().SetUnit("dB");
        target.GetValueChangedEvent().AddListener(&writes);
    }

    void Wire()
    {
        link.SetSource(&source.param);
        link.SetTarget(&target);
        link.SetEnabled(true);
    }

    // The text that the source descriptor's own converter gives.
    std::string OwnText(float value)
    {
        char* text = nullptr;
        source.param.GetInfo().GetValueToText()->ValueToText(value, text);
        const std::unique_ptr<char[]> owned(text);
        return text ? text : "";
    }

    CWatchedParam source{-10.0f, 10.0f, 2.5f};
    CCaptureString target;
    CCounter writes;
    CCaptureParamToStringLink link;
};

} // namespace

TEST_F(ParamToStringLinkTest, WritesTheDescriptorsTextAndUnit)
{
    Wire();
    EXPECT_EQ(OwnText(2.5f) + " dB", target.GetValue());
    source.param.SetValue(-3.25f);
    EXPECT_EQ(OwnText(-3.25f) + " dB", target.GetValue());
}

TEST_F(ParamToStringLinkTest, WritesNothingUntilEnabledWithBothEnds)
{
    link.SetSource(&source.param);
    link.SetTarget(&target);
    source.param.SetValue(1.0f);
    EXPECT_EQ(0, writes.count);
    link.SetEnabled(true);
    EXPECT_EQ(1, writes.count);
}

TEST_F(ParamToStringLinkTest, AConverterChangeRewritesTheText)
{
    Wire();
    link.GetConverter().SetText("{value}{unit}");
    EXPECT_STREQ("2.5dB", target.GetValue());
    link.GetConverter().SetFormat("%.2f");
    EXPECT_STREQ("2.50dB", target.GetValue());
}

TEST_F(ParamToStringLinkTest, WithTriggerOnModifyAConverterChangeWaitsForTheSource)
{
    link.SetTriggerOnModify(true);
    Wire();
    EXPECT_EQ(0, writes.count);
    link.GetConverter().SetText("{value}");
    EXPECT_EQ(0, writes.count);
    source.param.SetValue(1.0f);
    EXPECT_STREQ("1.0", target.GetValue());
}

TEST_F(ParamToStringLinkTest, DisconnectingTheSourceKeepsTheLastText)
{
    Wire();
    const std::string last = target.GetValue();
    link.SetSource(nullptr);
    EXPECT_EQ(last, target.GetValue());
    EXPECT_EQ(0.0f, link.GetConverter().GetParamInfo().GetMax());
    EXPECT_EQ(nullptr, link.GetConverter().GetParamInfo().GetUnit());
    EXPECT_EQ(eParamContinuous, link.GetConverter().GetParamInfo().GetType());
    link.GetConverter().SetText("{value} x"); // no source: nothing written
    EXPECT_EQ(last, target.GetValue());
}

TEST_F(ParamToStringLinkTest, GesturesAreForwarded)
{
    Wire();
    source.param.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.param.EndCapture();
    EXPECT_FALSE(target.IsCaptured());
}
