/*
 * Feeds model XML to CSkinModelFactory and checks the links, connections, animators, recordings,
 * value parameters and formula objects that result. Parsing takes two passes: the pre-parse
 * collects the names that elements refer to, and the parse builds what was asked for; a linking
 * step then connects the objects and reports identifiers it cannot resolve. A name that no element
 * refers to must be requested from the model's exposure before parsing. Results are read from the
 * model's object lists, from the links recorded in order of arrival, and from a log shared by the
 * whole test, so loops over cases reset what they compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureCurveLink.h"
#include "Orvel/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvel/DataModel/Objects/CaptureParamConnection.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvel/DataModel/Objects/CaptureParamToStringLink.h"
#include "Orvel/DataModel/Objects/CaptureStringLink.h"
#include "Orvel/DataModel/Objects/CaptureValueParam.h"
#include "Orvel/DataModel/Objects/ManualTimer.h"
#include "Orvel/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Orvel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Orvel/DataModel/Objects/RecordingOverTime.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "SkinTestSupport.h"

using Orvel::CoreUtilities::CMemMessageLog;
using OrvelTest::CManualTimer;
using namespace Orvel::DataModel::Objects;
using namespace Orvel::SkinEngine;

namespace
{

// Level and text of a message, so that a comparison covers both.
typedef std::vector<std::pair<uint32_t, std::string>> TMessages;

// A skin model that also keeps the links it is given, for inspection.
class CLinkKeepingModel : public CSkinModel
{
public:
    CLinkKeepingModel(CManualTimer* timer, CMemMessageLog* log) : CSkinModel(timer, nullptr, log) {}
    // Records the pointer, then passes both arguments on unchanged, so ownership is the same as in
    // a plain CSkinModel. The order of the calls is the index that Link() takes.
    void AddLink(Orvel::DataModel::IDisconnectAndPause* link, int owned) override
    {
        links.push_back(link);
        CSkinModel::AddLink(link, owned);
    }
    // Gives null for an index past the end and also for a link of another class, so one check
    // against null covers a missing link and a wrong one.
    template <class T> T* Link(size_t index) const
    {
        return index < links.size() ? dynamic_cast<T*>(links[index]) : nullptr;
    }
    // Plain pointers that own nothing. Clearing the list does not take the links out of the base
    // class; it only makes index 0 mean the next link to arrive.
    std::vector<Orvel::DataModel::IDisconnectAndPause*> links;
};

// Holds one set of connected objects per test. Cases that need an empty model or a new factory
// create them locally and go on using this parser, log and folder.
class ModelLinkElements : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, whatever the order written here: timer
    // and log exist before the model uses them, and log, parser and model before the factory does.
    ModelLinkElements() : model(&timer, &log), parser(&log), factory(&log, &parser, &model) {}

    // Requests the names (besides those the file asks for), then parses.
    bool Parse(const std::string& body, std::vector<const char*> requests = {})
    {
        // The requests must be in place before ParseModel runs, since the parse pass goes by them
        // when it decides whether to build an object or a switch.
        for (const char* name : requests)
            model.GetExposure()->RequestName(name);
        return factory.ParseModel(folder.Write("model.xml", "<MODEL>" + body + "</MODEL>").c_str());
    }
    // Null means that the model has no object of this name, which the tests use to show that
    // something was not built.
    Orvel::Runtime::IDynamicObject* Find(const char* name) { return model.GetDynamicObjects().Get(name); }
    // Asks the object for the interface with the guid of T. The static_cast is right only because
    // the guid and the target type come from the same T.
    template <class T> T* Face(const char* name)
    {
        auto* object = Find(name);
        return object ? static_cast<T*>(object->GetInterface(T::InterfaceGuid)) : nullptr;
    }
    TParam* Param(const char* name) { return Face<TParam>(name); }
    // Read-only view, needed for computed objects such as CURVE_VALUE_PARAM and FORMULA_PARAM,
    // which the tests read but do not set.
    TConstParam* ConstParam(const char* name) { return Face<TConstParam>(name); }
    // Leaves out level 2 only, so it is stricter than SkinTest::Texts(log, 0) in the case loops:
    // an empty result also rules out messages of any level other than 0 and 2.
    TMessages Errors() const
    {
        TMessages result;
        for (const auto& message : SkinTest::Messages(log))
            if (message.first != 2)
                result.push_back(message);
        return result;
    }
    // Gives each text level 0, so that comparing with Errors() checks level, wording, order and
    // number of messages at once.
    static TMessages ErrorsOf(std::initializer_list<const char*> texts)
    {
        TMessages result;
        for (const char* text : texts)
            result.emplace_back(0, text);
        return result;
    }
    // ValueToText returns an array through its pointer argument, and the caller has to release it
    // with delete[] once it is copied. The pointer starts as null; if it stays null the result is
    // an empty string and delete[] does nothing.
    static std::string Text(const Orvel::DataModel::Objects::IConstParamInfo& info, float value)
    {
        char* text = nullptr;
        info.GetValueToText()->ValueToText(value, text);
        std::string result(text ? text : "");
        delete[] text;
        return result;
    }

    // Members are destroyed in reverse order, so factory, parser and model go first while the log
    // and timer they point to still exist. A new member belongs after everything it points to.
    SkinTest::CTempFolder folder;
    CManualTimer timer;
    CMemMessageLog log;
    CLinkKeepingModel model;
    CSkinParser parser;
    CSkinModelFactory factory;
};

// Neither parameter has a default, so both start at 0 and a copied value can be told from an
// untouched one. The maximum of 10 bounds the values the tests can use.
const char* const TwoParams = R"(<PARAM id="a" max="10"/><PARAM id="b" max="10"/>)";

} // namespace

// ---- links -----------------------------------------------------------------

TEST_F(ModelLinkElements, ParamLinkCopiesTheSourceIntoTheTarget)
{
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_LINK from="a" to="b"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    ASSERT_NE(Param("a"), nullptr);
    ASSERT_NE(Param("b"), nullptr);
    // Parameters do not pass through AddLink, so the first link element in the file has index 0.
    auto* link = model.Link<CCaptureParamLink>(0);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsEnabled());
    EXPECT_FALSE(link->IsReverse());
    EXPECT_FALSE(link->IsDiffMode());
    EXPECT_FALSE(link->IsNormalized());
    EXPECT_FALSE(link->IsTriggerOnModify());
    // The link was connected during the parse, so setting the source writes the target at once,
    // without the timer being advanced.
    Param("a")->SetValue(3.0f);
    EXPECT_EQ(Param("b")->GetValue(), 3.0f);
    // A link is never registered under an id.
    EXPECT_EQ(model.GetLinkCount(), 1);
}

// An empty attribute counts as a missing one, and the to end is tested before the from end:
// from="" to="" is therefore reported as a missing to attribute, and so is a CURVE_LINK with no
// attributes at all.
TEST_F(ModelLinkElements, LinksWithoutBothEndsAreRefusedInBothPasses)
{
    const struct
    {
        const char* element;
        const char* attributes;
        const char* message;
        // The count is 1 and not 2 for multiple links although both passes refuse the element, so
        // just one of the passes hands the link to the model.
        size_t links; // multiple links stay registered
    } cases[] = {
        {"PARAM_LINK", R"(from="a")", "PARAM_LINK: invalid link, missing to attribute.", 0},
        {"PARAM_LINK", R"(to="b")", "PARAM_LINK: invalid link, missing from attribute.", 0},
        {"PARAM_LINK", R"(from="" to="")", "PARAM_LINK: invalid link, missing to attribute.", 0},
        {"PARAM_TO_STRING_LINK", R"(to="s")", "PARAM_TO_STRING_LINK: invalid link, missing from attribute.",
         0},
        {"STRING_LINK", R"(from="s")", "STRING_LINK: invalid link, missing to attribute.", 0},
        {"CURVE_LINK", "", "CURVE_LINK: invalid link, missing to attribute.", 0},
        {"PARAM_ANIMATED_LINK", R"(to="b")", "PARAM_ANIMATED_LINK: invalid link, missing from attribute.", 0},
        {"PARAM_MULTI_LINK", R"(from="a")", "PARAM_MULTI_LINK: invalid link, missing to attribute.", 1},
        {"CURVE_MULTI_LINK", R"(to="c")", "CURVE_MULTI_LINK: invalid link, missing from attribute.", 1},
        {"STRING_MULTI_LINK", R"(from="s")", "STRING_MULTI_LINK: invalid link, missing to attribute.", 1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.element) + " " + row.attributes);
        log.ClearMessages();
        // All rows share one model and one log, so both are emptied before each row. The factory
        // is new each time, which keeps state from an earlier row out of this one.
        model.links.clear();
        CSkinModelFactory fresh(&log, &parser, &model);
        const std::string text = std::string("<MODEL><") + row.element + " " + row.attributes + "/></MODEL>";
        EXPECT_FALSE(fresh.ParseModel(folder.Write("refused.xml", text).c_str()));
        const auto errors = SkinTest::Texts(log, 0);
        // The number is left open because the line about the failed parsing may follow the two
        // messages compared below.
        ASSERT_GE(errors.size(), 2u);
        EXPECT_EQ(errors[0], row.message); // pre-parse
        EXPECT_EQ(errors[1], row.message); // parse
        EXPECT_EQ(model.links.size(), row.links);
    }
}

TEST_F(ModelLinkElements, ParamLinkFormulaOfItsVariable)
{
    // The variable v stands for the source value, so 2 gives 2+1 = 3. The response curve alone
    // would give 4, and applying both would give 5 or 9, so the result shows that a formula takes
    // the place of response_curve.
    EXPECT_TRUE(Parse(std::string(TwoParams) +
                      R"(<PARAM_LINK from="a" to="b" variable="v" formula="v+1" response_curve="square"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    Param("a")->SetValue(2.0f);
    EXPECT_EQ(Param("b")->GetValue(), 3.0f);
}

TEST_F(ModelLinkElements, ParamLinkInvalidFormulaKeepsTheIdentityAndExposesNoMode)
{
    // The formula uses x while the declared variable is v, so no curve can be made from it. The
    // parse fails, yet the link is created and connected: 2 arrives as 2. Both switches are
    // requested, but only l1.enabled comes into being.
    EXPECT_FALSE(
        Parse(std::string(TwoParams) + R"(<PARAM_LINK id="l1" from="a" to="b" variable="v" formula="x+1"/>)",
              {"l1.mode", "l1.enabled"}));
    EXPECT_EQ(Errors(), ErrorsOf({"Cannot create curve for link, invalid formula.",
                                  "Fatal error: model parsing failed"}));
    Param("a")->SetValue(2.0f);
    EXPECT_EQ(Param("b")->GetValue(), 2.0f);
    EXPECT_EQ(Find("l1.mode"), nullptr);
    EXPECT_NE(Find("l1.enabled"), nullptr);
}

TEST_F(ModelLinkElements, ParamLinkResponseCurveWithoutFormula)
{
    // With no formula the named curve shapes the value: 3 becomes 9, which still fits the maximum
    // of 10 of b.
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_LINK from="a" to="b" response_curve="square"/>)"));
    Param("a")->SetValue(3.0f);
    EXPECT_EQ(Param("b")->GetValue(), 9.0f);
}

TEST_F(ModelLinkElements, ParamLinkKeywordsMatchOnlyExactly)
{
    // A keyword counts only in its exact spelling, upper and lower case included; any other text
    // leaves the default. As enabled starts out true, only "false" changes it, and "0" or "FALSE"
    // leaves the link on. The others start out off, so reverse="yes" has no effect.
    const struct
    {
        const char* attributes;
        bool enabled, reverse, diff, normalized, modify;
    } cases[] = {
        {"", true, false, false, false, false},
        {R"(enabled="0")", true, false, false, false, false},
        {R"(enabled="false")", false, false, false, false, false},
        {R"(enabled="FALSE")", true, false, false, false, false},
        {R"(reverse="yes")", true, false, false, false, false},
        {R"(reverse="true")", true, true, false, false, false},
        {R"(mode="DIFF")", true, false, false, false, false},
        {R"(mode="diff")", true, false, true, false, false},
        {R"(normalized="true")", true, false, false, true, false},
        {R"(trigger_condition="modify")", true, false, false, false, true},
        {R"(trigger_condition="Modify")", true, false, false, false, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.attributes);
        model.links.clear();
        CSkinModelFactory fresh(&log, &parser, &model);
        const std::string text =
            std::string("<MODEL><PARAM_LINK from=\"a\" to=\"b\" ") + row.attributes + "/></MODEL>";
        // The model has no parameters a and b here, so the linking cannot succeed and the return
        // value is ignored. The link has been created and given its settings by then, which is all
        // this test reads.
        fresh.ParseModel(folder.Write("keywords.xml", text).c_str());
        auto* link = model.Link<CCaptureParamLink>(0);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->IsEnabled(), row.enabled);
        EXPECT_EQ(link->IsReverse(), row.reverse);
        EXPECT_EQ(link->IsDiffMode(), row.diff);
        EXPECT_EQ(link->IsNormalized(), row.normalized);
        EXPECT_EQ(link->IsTriggerOnModify(), row.modify);
    }
}

TEST_F(ModelLinkElements, ModifyOnlyLinkWritesNothingWhenConnected)
{
    // Connecting an ordinary link copies the source at once, so c goes from its default 5 to 1.
    // The link with the modify condition waits for a change: b stays at 5 until a is set to 2.
    EXPECT_TRUE(Parse(R"(<PARAM id="a" max="10" default="1"/><PARAM id="b" max="10" default="5"/>
                         <PARAM id="c" max="10" default="5"/>
                         <PARAM_LINK from="a" to="b" trigger_condition="modify"/><PARAM_LINK from="a" to="c"/>)"));
    EXPECT_EQ(Param("b")->GetValue(), 5.0f);
    EXPECT_EQ(Param("c")->GetValue(), 1.0f);
    Param("a")->SetValue(2.0f);
    EXPECT_EQ(Param("b")->GetValue(), 2.0f);
}

TEST_F(ModelLinkElements, ReversedAndNormalizedParamLink)
{
    // Reverse mirrors the value within the range 0 to 10, so 3 becomes 10-3 = 7. Normalized
    // carries over the position in the range: 3 of 10 is 0.3, and 0.3 of 100 is 30. That goes
    // through fractions, so the second comparison allows for rounding.
    EXPECT_TRUE(Parse(R"(<PARAM id="a" max="10"/><PARAM id="b" max="10"/><PARAM id="n" max="100"/>
                         <PARAM_LINK from="a" to="b" reverse="true"/>
                         <PARAM_LINK from="a" to="n" normalized="true"/>)"));
    Param("a")->SetValue(3.0f);
    EXPECT_EQ(Param("b")->GetValue(), 7.0f);
    EXPECT_FLOAT_EQ(Param("n")->GetValue(), 30.0f);
}

TEST_F(ModelLinkElements, ExposedSwitchesOfALinkAreCreatedOnlyWhenRequested)
{
    // A switch is named after the link's id, a dot and the attribute, and each one needs its own
    // request: asking for l1.mode brings neither l1.enabled nor l1.reverse.
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_LINK id="l1" from="a" to="b" mode="diff"/>
                         <PARAM_LINK id="l2" from="a" to="b" reverse="true" enabled="false"/>)",
                      {"l1.mode", "l2.reverse"}));
    EXPECT_EQ(Errors(), TMessages{});
    EXPECT_EQ(Find("l1.enabled"), nullptr);
    EXPECT_EQ(Find("l1.reverse"), nullptr);
    EXPECT_EQ(Find("l2.mode"), nullptr);
    EXPECT_EQ(Find("l2.enabled"), nullptr);

    TParam* mode = Param("l1.mode");
    ASSERT_NE(mode, nullptr);
    const auto& info = mode->GetInfo();
    EXPECT_EQ(info.GetType(), eParamSwitch);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    // The default comes from the setting in the file: mode="diff" makes it 1. A link without that
    // attribute would start at 0, as the connection c does in
    // ParamConnectionModeSwitchOnlyWhenRequested.
    EXPECT_EQ(info.GetDefault(), 1.0f);
    EXPECT_STREQ(info.GetName(), "l1.mode");
    EXPECT_STREQ(info.GetUnit(), "");
    EXPECT_EQ(Text(info, 0.0f), "normal");
    EXPECT_EQ(Text(info, 1.0f), "diff");
    EXPECT_EQ(mode->GetValue(), 1.0f);
    mode->SetValue(0.0f);
    // Writing the switch changes the link itself, here from diff back to normal.
    EXPECT_FALSE(model.Link<CCaptureParamLink>(0)->IsDiffMode());

    TParam* reverse = Param("l2.reverse");
    ASSERT_NE(reverse, nullptr);
    EXPECT_EQ(reverse->GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(Text(reverse->GetInfo(), 0.0f), "normal");
    EXPECT_EQ(Text(reverse->GetInfo(), 1.0f), "reverse");
    // Links arrive in file order, so index 1 is l2. The lines below check both directions: a
    // change made on the link shows up in the switch, and a change of the switch reaches the link.
    auto* second = model.Link<CCaptureParamLink>(1);
    second->SetReverse(false); // by other means: the switch follows
    EXPECT_EQ(reverse->GetValue(), 0.0f);
    reverse->SetValue(1.0f);
    EXPECT_TRUE(second->IsReverse());
}

TEST_F(ModelLinkElements, EnabledSwitchFollowsAndSwitchesItsLink)
{
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_LINK id="l" from="a" to="b" enabled="false"/>)",
                      {"l.enabled"}));
    TParam* enabled = Param("l.enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(Text(enabled->GetInfo(), 0.0f), "disabled");
    EXPECT_EQ(Text(enabled->GetInfo(), 1.0f), "enabled");
    // The link is still disabled, so b stays at 0 while a goes to 4. Enabling it then copies the
    // current source value at once, and b becomes 4 without another change of a.
    Param("a")->SetValue(4.0f);
    EXPECT_EQ(Param("b")->GetValue(), 0.0f);
    enabled->SetValue(1.0f);
    EXPECT_EQ(Param("b")->GetValue(), 4.0f);
}

TEST_F(ModelLinkElements, ParamToStringStringAndCurveLinks)
{
    EXPECT_TRUE(Parse(R"(<PARAM id="a" max="10" unit="dB"/><STRING id="t"/>
                         <STRING id="s1" default="hello"/><STRING id="s2"/>
                         <CURVE id="c1" y_max="10" y_default="2"/><CURVE id="c2" y_max="10"/>
                         <PARAM_TO_STRING_LINK from="a" to="t"/>
                         <STRING_LINK from="s1" to="s2"/><CURVE_LINK from="c1" to="c2"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    // The three indices follow the order of the link elements in the file, whatever their kind,
    // and the cast inside Link() confirms the class of each.
    ASSERT_NE(model.Link<CCaptureParamToStringLink>(0), nullptr);
    ASSERT_NE(model.Link<CCaptureStringLink>(1), nullptr);
    ASSERT_NE(model.Link<CCaptureCurveLink>(2), nullptr);
    Param("a")->SetValue(2.5f);
    const std::string text = Face<TString>("t")->GetValue();
    // Looks for the number and the unit separately, which leaves the rest of the text format open.
    EXPECT_NE(text.find("2.5"), std::string::npos) << text;
    EXPECT_NE(text.find("dB"), std::string::npos) << text;
    // The default of s1 was copied when the link was connected; the next two lines show that later
    // changes follow as well.
    EXPECT_STREQ(Face<TString>("s2")->GetValue(), "hello");
    Face<TString>("s1")->SetValue("other");
    EXPECT_STREQ(Face<TString>("s2")->GetValue(), "other");
    // c1 has no points of its own, only y_default="2", and the link carries that over to c2, which
    // declares no default.
    EXPECT_EQ(Face<TCurve>("c2")->GetValue().Evaluate(0.3f), 2.0f);
}

TEST_F(ModelLinkElements, LinkEndsOfTheWrongKindAreReportedByTheLinking)
{
    // Both elements have their two ends, so they get past the attribute check and fail in the
    // linking. There a is found but is no string, and missing is not found at all. The first
    // failure does not stop the second link from being tried, and each is reported once.
    EXPECT_FALSE(Parse(R"(<PARAM id="a" max="10"/><STRING id="s"/>
                          <STRING_LINK from="a" to="s"/><PARAM_LINK from="a" to="missing"/>)"));
    EXPECT_EQ(Errors(), ErrorsOf({"a: Unknown read only string identifier (wrong object type).",
                                  "missing: Unknown identifier (object does not exist).",
                                  "Fatal error: model parsing failed"}));
}

TEST_F(ModelLinkElements, ParamMultiLinkQueuesSourcesThenTargets)
{
    // None of the three names exists, so each look-up fails and the order of the errors shows the
    // order of the work: the semicolon list from left to right, then the target. The link is
    // handed to the model all the same.
    EXPECT_FALSE(Parse(R"(<PARAM_MULTI_LINK from="p;q" to="r"/>)"));
    EXPECT_EQ(Errors(), ErrorsOf({"p: Unknown identifier (object does not exist).",
                                  "q: Unknown identifier (object does not exist).",
                                  "r: Unknown identifier (object does not exist).",
                                  "Fatal error: model parsing failed"}));
    EXPECT_NE(model.Link<CMultipleCaptureParamLink>(0), nullptr);
}

TEST_F(ModelLinkElements, ParamMultiLinkSettings)
{
    EXPECT_TRUE(Parse(R"(<PARAM id="a" max="10"/><PARAM id="b" max="10"/><PARAM id="c" max="10"/>
                         <PARAM_MULTI_LINK from="a;b" to="c" mux_function="max" trigger_min="abc" trigger_max="7.5"/>
                         <PARAM_MULTI_LINK from="a" to="c" reverse="true" normalized="true" enabled="false"
                                           trigger_condition="modify"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    auto* first = model.Link<CMultipleCaptureParamLink>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsEnabled());
    // Compares function addresses, so it checks which function mux_function="max" selected and not
    // just a result it gives.
    EXPECT_EQ(first->GetMuxFunction(), &ParamMux::Max);
    // The mere presence of trigger_min switches the limit on. Its text "abc" is no number and
    // counts as 0, whereas the second link has neither attribute and so has neither limit.
    EXPECT_TRUE(first->IsTriggerMinActive());
    EXPECT_EQ(first->GetTriggerMin(), 0.0f);
    EXPECT_TRUE(first->IsTriggerMaxActive());
    EXPECT_EQ(first->GetTriggerMax(), 7.5f);
    EXPECT_FALSE(first->IsReverse());
    EXPECT_FALSE(first->IsNormalized());
    auto* second = model.Link<CMultipleCaptureParamLink>(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_TRUE(second->IsReverse());
    EXPECT_TRUE(second->IsNormalized());
    EXPECT_TRUE(second->IsTriggerOnModify());
    EXPECT_FALSE(second->IsTriggerMinActive());
    EXPECT_FALSE(second->IsTriggerMaxActive());
}

TEST_F(ModelLinkElements, CurveAndStringMultiLinks)
{
    EXPECT_TRUE(Parse(R"(<CURVE id="c1" y_min="-10" y_max="10" y_default="2"/>
                         <CURVE id="c2" y_min="-10" y_max="10" y_default="3"/>
                         <CURVE id="sum" y_min="-10" y_max="10"/>
                         <STRING id="s1" default="a"/><STRING id="s2" default="b"/>
                         <STRING id="joined"/><STRING id="dashed"/>
                         <CURVE_MULTI_LINK from="c1;c2" to="sum" mux_function="+"/>
                         <STRING_MULTI_LINK from="s1;s2" to="joined"/>
                         <STRING_MULTI_LINK from="s1;s2" to="dashed" separator="-"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    // The "+" function adds the sources at the same x: 2+3 = 5, inside the declared range of -10
    // to 10.
    EXPECT_EQ(Face<TCurve>("sum")->GetValue().Evaluate(0.5f), 5.0f);
    EXPECT_STREQ(Face<TString>("joined")->GetValue(), "ab");
    EXPECT_STREQ(Face<TString>("dashed")->GetValue(), "a-b");
    // The curve link took index 0, so index 1 is the first string link, the one without a
    // separator attribute.
    EXPECT_STREQ(model.Link<CMultipleCaptureStringLink>(1)->GetSeparator(), "");
}

// ---- connections and animated links --------------------------------------------

TEST_F(ModelLinkElements, ParamConnectionTiesBothWays)
{
    // A connection names its ends id1 and id2 and works both ways: 3 set on a reaches b, and 6 set
    // on b comes back to a. Unlike the other settings below, constraint is on when the file says
    // nothing about it.
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_CONNECTION id1="a" id2="b"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    auto* connection = model.Link<CCaptureParamConnection>(0);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->IsEnabled());
    EXPECT_TRUE(connection->IsConstraint());
    EXPECT_FALSE(connection->IsReverse());
    EXPECT_FALSE(connection->IsDiffMode());
    EXPECT_FALSE(connection->IsNormalized());
    Param("a")->SetValue(3.0f);
    EXPECT_EQ(Param("b")->GetValue(), 3.0f);
    Param("b")->SetValue(6.0f);
    EXPECT_EQ(Param("a")->GetValue(), 6.0f);
}

TEST_F(ModelLinkElements, ParamConnectionSettings)
{
    // The same exact spelling applies as for links. Because constraint and enabled start out true,
    // only "false" changes them, so constraint="False" leaves it on. The third row sets several
    // attributes together and expects each to take effect.
    const struct
    {
        const char* attributes;
        bool constraint, reverse, diff, normalized, enabled;
    } cases[] = {
        {R"(constraint="False")", true, false, false, false, true},
        {R"(constraint="false")", false, false, false, false, true},
        {R"(reverse="true" mode="diff" normalized="true" enabled="false")", true, true, true, true, false},
        {R"(mode="Diff" normalized="1")", true, false, false, false, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.attributes);
        model.links.clear();
        CSkinModelFactory fresh(&log, &parser, &model);
        const std::string text =
            std::string("<MODEL><PARAM_CONNECTION id1=\"a\" id2=\"b\" ") + row.attributes + "/></MODEL>";
        // This model has no a and b either, so only the settings of the connection are checked and
        // the result of the parse is ignored.
        fresh.ParseModel(folder.Write("connection.xml", text).c_str());
        auto* connection = model.Link<CCaptureParamConnection>(0);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->IsConstraint(), row.constraint);
        EXPECT_EQ(connection->IsReverse(), row.reverse);
        EXPECT_EQ(connection->IsDiffMode(), row.diff);
        EXPECT_EQ(connection->IsNormalized(), row.normalized);
        EXPECT_EQ(connection->IsEnabled(), row.enabled);
    }
}

TEST_F(ModelLinkElements, ParamConnectionWithoutBothIds)
{
    // With neither id given the message names id2, so that one is tested first. Each fault is
    // reported twice, once per pass, and a refused connection never reaches the model, unlike a
    // refused multiple link.
    const struct
    {
        const char* attributes;
        const char* message;
    } cases[] = {
        {"", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
        {R"(id2="b")", "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
        {R"(id1="a")", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.attributes);
        log.ClearMessages();
        model.links.clear();
        CSkinModelFactory fresh(&log, &parser, &model);
        const std::string text = std::string("<MODEL><PARAM_CONNECTION ") + row.attributes + "/></MODEL>";
        EXPECT_FALSE(fresh.ParseModel(folder.Write("connection.xml", text).c_str()));
        const auto errors = SkinTest::Texts(log, 0);
        ASSERT_GE(errors.size(), 2u);
        EXPECT_EQ(errors[0], row.message);
        EXPECT_EQ(errors[1], row.message);
        EXPECT_TRUE(model.links.empty());
    }
}

TEST_F(ModelLinkElements, ParamConnectionModeSwitchOnlyWhenRequested)
{
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_CONNECTION id="c" id1="a" id2="b"/>
                         <PARAM_CONNECTION id="d" id1="a" id2="b"/>)",
                      {"c.mode"}));
    TParam* mode = Param("c.mode");
    ASSERT_NE(mode, nullptr);
    // The element has no mode attribute, so the switch starts at 0. Requesting c.mode has no
    // effect on the second connection: d.mode is not created.
    EXPECT_EQ(mode->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(Text(mode->GetInfo(), 1.0f), "diff");
    mode->SetValue(1.0f);
    EXPECT_TRUE(model.Link<CCaptureParamConnection>(0)->IsDiffMode());
    EXPECT_EQ(Find("d.mode"), nullptr);
}

TEST_F(ModelLinkElements, AnimatedLinkSettings)
{
    // A negative duration or one that is no number falls back to 250, but 0 is taken as given.
    // Reading stops at the first character that does not belong to the number, so "12abc" gives
    // 12, and a leading space and plus sign are accepted, so " +40" gives 40. Without
    // refresh_time_ms the period is 50.
    const struct
    {
        const char* attributes;
        int duration;
        int refresh;
        bool enabled, modify;
    } cases[] = {
        {"", 250, 50, true, false},
        {R"(duration_ms="-1")", 250, 50, true, false},
        {R"(duration_ms="0")", 0, 50, true, false},
        {R"(duration_ms="12abc")", 12, 50, true, false},
        {R"(duration_ms="abc")", 250, 50, true, false},
        {R"(duration_ms=" +40" refresh_time_ms="20" enabled="false" trigger_condition="modify")", 40, 20,
         false, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.attributes);
        model.links.clear();
        CSkinModelFactory fresh(&log, &parser, &model);
        const std::string text =
            std::string("<MODEL><PARAM_ANIMATED_LINK from=\"a\" to=\"b\" ") + row.attributes + "/></MODEL>";
        fresh.ParseModel(folder.Write("animated.xml", text).c_str());
        auto* link = model.Link<CCaptureParamTimeLink>(0);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetDuration(), row.duration);
        EXPECT_EQ(link->GetRefreshTime(), row.refresh);
        EXPECT_EQ(link->IsEnabled(), row.enabled);
        EXPECT_EQ(link->IsTriggerOnModify(), row.modify);
    }
}

TEST_F(ModelLinkElements, AnimatedLinkIsConnectedAndExposesItsSwitches)
{
    EXPECT_TRUE(Parse(std::string(TwoParams) + R"(<PARAM_ANIMATED_LINK id="g" from="a" to="b"/>)",
                      {"g.enabled", "g.refresh_time_ms", "g.mode"}));
    EXPECT_EQ(Errors(), TMessages{});
    EXPECT_NE(Param("g.enabled"), nullptr);
    EXPECT_NE(Param("g.refresh_time_ms"), nullptr);
    // An animated link has no mode switch, so this request stays unanswered, and the check above
    // shows that it causes no error either.
    EXPECT_EQ(Find("g.mode"), nullptr);
    auto* link = model.Link<CCaptureParamTimeLink>(0);
    ASSERT_NE(link, nullptr);
    // The link holds its source through the read-only type and its target through the writable
    // one, hence the cast for a alone.
    EXPECT_EQ(link->GetSource(), static_cast<TConstParam*>(Param("a")));
    EXPECT_EQ(link->GetTarget(), Param("b"));
}

// ---- animators and recordings over time ------------------------------------------

TEST_F(ModelLinkElements, ParamAnimatorDrivesItsParameter)
{
    EXPECT_TRUE(Parse(R"(<PARAM id="p" max="10" default="2" name="Level"/>
                         <PARAM_ANIMATOR id="anim" param_id="p" duration_ms="1000" enabled="false" persistent="true"/>)",
                      {"anim"}));
    EXPECT_EQ(Errors(), TMessages{});
    // The animator is itself a parameter, registered under its own id; the cast shows that the
    // object behind that id is the animator and not the driven parameter.
    auto* animator = dynamic_cast<CCaptureParamAnimation*>(Param("anim"));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetDriven(), Param("p"));
    EXPECT_EQ(animator->GetDuration(), 1000);
    EXPECT_FALSE(animator->IsEnabled());
    // The name and the value come from the driven parameter p, since the animator element declares
    // neither.
    EXPECT_STREQ(animator->GetInfo().GetName(), "Level");
    EXPECT_EQ(animator->GetValue(), 2.0f);
    // The attribute persistent="true" on the animator puts the animator itself on the persistent
    // list.
    EXPECT_TRUE(model.GetPersistentObjects().Get("anim") != nullptr);
    // Disabled: the change is at once.
    animator->SetValue(7.0f);
    EXPECT_EQ(Param("p")->GetValue(), 7.0f);
    // The model holds it as a link too, without owning it twice.
    EXPECT_EQ(model.Link<CCaptureParamAnimation>(0), animator);
}

TEST_F(ModelLinkElements, ParamAnimatorDurationAndRefusals)
{
    EXPECT_TRUE(Parse(R"(<PARAM id="p" max="10"/><PARAM_ANIMATOR id="anim" param_id="p" duration_ms="-1"/>)",
                      {"anim"}));
    auto* animator = dynamic_cast<CCaptureParamAnimation*>(Param("anim"));
    ASSERT_NE(animator, nullptr);
    // The duration -1 is replaced by 250, as with animated links, and an animator without an
    // enabled attribute is on.
    EXPECT_EQ(animator->GetDuration(), 250);
    EXPECT_TRUE(animator->IsEnabled());

    // A missing id, an empty id and a missing param_id all end in the same message about the id
    // field. An empty param_id is different: it passes that check and fails later, and as the name
    // looked up is empty the message begins with the colon.
    const struct
    {
        const char* attributes;
        std::vector<std::string> errors;
    } cases[] = {
        {R"(param_id="p")", {"Cannot create parameter animator, id field is empty."}},
        {R"(id="" param_id="p")", {"Cannot create parameter animator, id field is empty."}},
        {R"(id="x")", {"Cannot create parameter animator, id field is empty."}},
        // An empty param_id is taken; the linking cannot find it.
        {R"(id="x" param_id="")", {": Unknown identifier (object does not exist)."}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.attributes);
        log.ClearMessages();
        CSkinModel other(&timer, nullptr, &log);
        // Without this request the parse pass would skip an element with the id x, and the last
        // row would not get as far as the linking error. The model is local, so no object or
        // request is left over from another row.
        other.GetExposure()->RequestName("x");
        CSkinModelFactory fresh(&log, &parser, &other);
        const std::string text = std::string("<MODEL><PARAM_ANIMATOR ") + row.attributes + "/></MODEL>";
        EXPECT_FALSE(fresh.ParseModel(folder.Write("animator.xml", text).c_str()));
        auto errors = SkinTest::Texts(log, 0);
        ASSERT_FALSE(errors.empty());
        errors.pop_back(); // the fatal line
        // Each fault appears once here, unlike the missing ends of links, so only one of the two
        // passes reports it.
        EXPECT_EQ(errors, row.errors);
    }
}

TEST_F(ModelLinkElements, AnObjectNobodyRequestedIsNotBuilt)
{
    // None of these objects is persistent, exposed, requested or named by another element. The
    // surface s that sv refers to does not even exist, which goes unreported because sv is never
    // built and so never linked.
    EXPECT_TRUE(Parse(R"(<PARAM id="p" max="10"/><CURVE id="c"/>
                         <PARAM_ANIMATOR id="anim" param_id="p"/>
                         <CURVE_FROM_PARAM_OVER_TIME id="h" param_id="p"/>
                         <SURFACE_FROM_CURVE_OVER_TIME id="sh" curve_id="c"/>
                         <CURVE_VALUE_PARAM id="cv" curve_id="c" x_param_id="p"/>
                         <SURFACE_VALUE_PARAM id="sv" surface_id="s" x_param_id="p" y_param_id="p"/>
                         <FORMULA_PARAM id="fp" formula="p*2"/>
                         <FORMULA_CURVE id="fc" formula="x*p"/>
                         <FORMULA_SURFACE id="fs" formula="x*y*p"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    for (const char* id : {"anim", "h", "sh", "cv", "sv", "fp", "fc", "fs"})
        EXPECT_EQ(Find(id), nullptr) << id;
    // An animator is also handed to the model as a link when it is built, so the empty list shows
    // that anim was skipped completely.
    EXPECT_TRUE(model.links.empty());
}

TEST_F(ModelLinkElements, CurveFromParamOverTime)
{
    // The request list holds only the two paused switches. The recordings themselves are built
    // because h is exposed and k is persistent.
    EXPECT_TRUE(Parse(R"(<PARAM id="p" max="10"/>
                         <CURVE_FROM_PARAM_OVER_TIME id="h" param_id="p" duration_ms="2000" refresh_time_ms="20"
                                                     name="History" comment="Recent level" paused="true"
                                                     exposed="true"/>
                         <CURVE_FROM_PARAM_OVER_TIME id="k" param_id="p" duration_ms="abc" paused="yes"
                                                     persistent="true"/>)",
                      {"h.paused", "k.paused"}));
    EXPECT_EQ(Errors(), TMessages{});
    auto* history = dynamic_cast<CCurveFromParamOverTime*>(Face<TConstCurve>("h"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetSource(), static_cast<TConstParam*>(Param("p")));
    EXPECT_EQ(history->GetDuration(), 2000);
    // The x axis runs in seconds and ends before it begins at the present: 2000 ms of history
    // reach back to -2000/1000 = -2.
    EXPECT_EQ(history->GetInfo().GetXInfo().GetMin(), -2.0f);
    EXPECT_EQ(history->GetRefreshTime(), 20);
    EXPECT_STREQ(history->GetInfo().GetName(), "History");
    EXPECT_STREQ(history->GetInfo().GetDescription(), "Recent level");
    EXPECT_TRUE(history->IsPaused());
    EXPECT_TRUE(model.GetExposedObjects().Get("h") != nullptr);
    TParam* paused = Param("h.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->GetValue(), 1.0f);
    // The default follows the file: paused="true" on h gives 1, while paused="yes" on k is not the
    // exact word and gives 0.
    EXPECT_EQ(paused->GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(Text(paused->GetInfo(), 0.0f), "running");
    EXPECT_EQ(Text(paused->GetInfo(), 1.0f), "paused");
    // Setting the switch to 0 resumes the recording itself, as the next line confirms.
    paused->SetValue(0.0f);
    EXPECT_FALSE(history->IsPaused());

    auto* other = dynamic_cast<CCurveFromParamOverTime*>(Face<TConstCurve>("k"));
    ASSERT_NE(other, nullptr);
    // The text "abc" is no number, so the duration falls back to 5000; the fallback of animated
    // links and animators is 250.
    EXPECT_EQ(other->GetDuration(), 5000);
    EXPECT_FALSE(other->IsPaused());
    EXPECT_STREQ(other->GetInfo().GetName(), "");
    EXPECT_EQ(Param("k.paused")->GetValue(), 0.0f);
    EXPECT_TRUE(model.GetPersistentObjects().Get("k") != nullptr);
}

TEST_F(ModelLinkElements, RecordingsWithoutIdsOrSources)
{
    // A curve recording without an id has a message of its own, whereas the surface recording
    // fails with nothing but the closing fatal line, hence the empty list. A missing source
    // attribute is no parse error: the linking looks up an empty name and reports that.
    const struct
    {
        const char* element;
        std::vector<std::string> errors;
    } cases[] = {
        {R"(<CURVE_FROM_PARAM_OVER_TIME param_id="p"/>)", {"Cannot create curve, id field is empty."}},
        {R"(<CURVE_FROM_PARAM_OVER_TIME id="" param_id="p"/>)", {"Cannot create curve, id field is empty."}},
        {R"(<SURFACE_FROM_CURVE_OVER_TIME curve_id="c"/>)", {}},
        {R"(<CURVE_FROM_PARAM_OVER_TIME id="x"/>)", {": Unknown identifier (object does not exist)."}},
        {R"(<SURFACE_FROM_CURVE_OVER_TIME id="x"/>)", {": Unknown identifier (object does not exist)."}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.element);
        log.ClearMessages();
        CSkinModel other(&timer, nullptr, &log);
        // Needed by the last two rows, whose object x must be built before the linking can miss
        // its source.
        other.GetExposure()->RequestName("x");
        CSkinModelFactory fresh(&log, &parser, &other);
        const std::string text = std::string("<MODEL>") + row.element + "</MODEL>";
        EXPECT_FALSE(fresh.ParseModel(folder.Write("recording.xml", text).c_str()));
        auto errors = SkinTest::Texts(log, 0);
        ASSERT_FALSE(errors.empty());
        errors.pop_back(); // the fatal line
        EXPECT_EQ(errors, row.errors);
    }
}

TEST_F(ModelLinkElements, SurfaceFromCurveOverTime)
{
    // This surface is neither exposed nor persistent, so it has to be requested by name, and its
    // paused switch separately.
    EXPECT_TRUE(Parse(R"(<CURVE id="c" y_max="10"/>
                         <SURFACE_FROM_CURVE_OVER_TIME id="s" curve_id="c" duration_ms="3000" name="Waterfall"
                                                       comment="Curve history" paused="true"/>)",
                      {"s", "s.paused"}));
    EXPECT_EQ(Errors(), TMessages{});
    auto* surface = dynamic_cast<CCaptureSurfaceFromCurveOverTime*>(Face<TConstSurface>("s"));
    ASSERT_NE(surface, nullptr);
    // The source is held as a read-only curve, so the writable face of c is cast to that type
    // before the pointers are compared.
    EXPECT_EQ(surface->GetSource(), static_cast<TConstCurve*>(Face<TCurve>("c")));
    EXPECT_EQ(surface->GetDuration(), 3000);
    EXPECT_STREQ(surface->GetInfo().GetName(), "Waterfall");
    EXPECT_STREQ(surface->GetInfo().GetDescription(), "Curve history");
    EXPECT_TRUE(surface->IsPaused());
    ASSERT_NE(Param("s.paused"), nullptr);
    EXPECT_EQ(Param("s.paused")->GetValue(), 1.0f);
}

// ---- value parameters and formula objects --------------------------------------------

TEST_F(ModelLinkElements, CurveAndSurfaceValueParams)
{
    // Only cv and sv are requested. The formula surface s is built because sv names it as its
    // source.
    EXPECT_TRUE(Parse(R"(<PARAM id="p" max="10" default="3"/><PARAM id="q" max="10" default="4"/>
                         <CURVE id="c" y_max="100" y_default="9"/>
                         <FORMULA_SURFACE id="s" formula="x*y" z_max="100"/>
                         <CURVE_VALUE_PARAM id="cv" curve_id="c" x_param_id="p"/>
                         <SURFACE_VALUE_PARAM id="sv" surface_id="s" x_param_id="p" y_param_id="q"/>)",
                      {"cv", "sv"}));
    EXPECT_EQ(Errors(), TMessages{});
    ASSERT_NE(ConstParam("cv"), nullptr);
    EXPECT_NE(dynamic_cast<CCaptureCurveValueParam*>(ConstParam("cv")), nullptr);
    EXPECT_EQ(ConstParam("cv")->GetValue(), 9.0f);
    ASSERT_NE(ConstParam("sv"), nullptr);
    // The surface x*y is evaluated at p = 3 and q = 4, which gives 12. Once q is 5 the value is
    // 3*5 = 15, so the parameter follows its inputs. The curve c is flat at 9, so cv does not
    // depend on p here.
    EXPECT_EQ(ConstParam("sv")->GetValue(), 12.0f);
    Param("q")->SetValue(5.0f);
    EXPECT_EQ(ConstParam("sv")->GetValue(), 15.0f);
}

TEST_F(ModelLinkElements, ValueParamsWithMissingIds)
{
    // Two kinds of fault are told apart by created. Without an id of its own the object is
    // refused, and only that message appears even if source ids are missing too. With an id but a
    // source missing, the error is reported and the parse fails, but the object exists.
    const struct
    {
        const char* element;
        std::vector<std::string> errors;
        bool created;
    } cases[] = {
        {R"(<CURVE_VALUE_PARAM curve_id="c" x_param_id="p"/>)",
         {"Cannot create curve, id field is empty."},
         false},
        {R"(<SURFACE_VALUE_PARAM id="" surface_id="s"/>)",
         {"Cannot create surface, id field is empty."},
         false},
        {R"(<CURVE_VALUE_PARAM id="x" curve_id="c"/>)",
         {"Cannot create curve, an id field is missing."},
         true},
        {R"(<CURVE_VALUE_PARAM id="x" x_param_id="p"/>)",
         {"Cannot create curve, an id field is missing."},
         true},
        {R"(<SURFACE_VALUE_PARAM id="x" surface_id="s" x_param_id="p"/>)",
         {"Cannot create surface, an id field is missing."},
         true},
        {R"(<SURFACE_VALUE_PARAM id="x" x_param_id="p" y_param_id="p"/>)",
         {"Cannot create surface, an id field is missing."},
         true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.element);
        log.ClearMessages();
        CSkinModel other(&timer, nullptr, &log);
        other.GetExposure()->RequestName("x");
        CSkinModelFactory fresh(&log, &parser, &other);
        // The sources p, c and s are present in each row, so an error can come only from the
        // attribute that the row leaves out.
        const std::string text = std::string(R"(<MODEL><PARAM id="p" max="10" default="2"/>
            <CURVE id="c" y_max="10" y_default="6"/><FORMULA_SURFACE id="s" formula="x+y" z_max="10"/>)") +
                                 row.element + "</MODEL>";
        EXPECT_FALSE(fresh.ParseModel(folder.Write("value.xml", text).c_str()));
        auto errors = SkinTest::Texts(log, 0);
        ASSERT_FALSE(errors.empty());
        errors.pop_back(); // the fatal line
        EXPECT_EQ(errors, row.errors);
        EXPECT_EQ(other.GetDynamicObjects().Get("x") != nullptr, row.created);
    }
}

TEST_F(ModelLinkElements, CurveValueParamWithoutXKeepsThePlaceholder)
{
    // The curve is flat at 6, so the expected value holds whatever x the placeholder supplies.
    EXPECT_FALSE(Parse(R"(<CURVE id="c" y_max="10" y_default="6"/><CURVE_VALUE_PARAM id="cv" curve_id="c"/>)",
                       {"cv"}));
    ASSERT_NE(ConstParam("cv"), nullptr);
    // The curve command ran; x is the placeholder parameter.
    EXPECT_EQ(ConstParam("cv")->GetValue(), 6.0f);
}

TEST_F(ModelLinkElements, FormulaParamBindsByTheUseOfEachName)
{
    // The delimiter M is needed because the formula shape(0.5) is followed by a quote, and a
    // bracket with a quote would end a plain raw string. The way a name is used decides its kind:
    // gain alone is a parameter, shape with one argument a curve, plane with two a surface. The
    // names sqrt and pi belong to the formula language and need no object in the model.
    EXPECT_TRUE(Parse(R"M(<PARAM id="gain" max="10" default="3"/>
                         <CURVE id="shape" y_max="100" y_default="5"/>
                         <FORMULA_SURFACE id="plane" formula="x+y" z_max="100"/>
                         <FORMULA_PARAM id="twice" formula="gain*2" max="100" name="Twice"/>
                         <FORMULA_PARAM id="at" formula="shape(0.5)" max="100"/>
                         <FORMULA_PARAM id="both" formula="plane(0.5, 0.25)" max="100"/>
                         <FORMULA_PARAM id="lib" formula="sqrt(4)*pi" max="100" persistent="true"/>)M",
                      {"twice", "at", "both", "lib"}));
    EXPECT_EQ(Errors(), TMessages{});
    ASSERT_NE(ConstParam("twice"), nullptr);
    EXPECT_STREQ(ConstParam("twice")->GetInfo().GetName(), "Twice");
    // The value is worked out from the bound parameter: 3*2 = 6 now, and 4*2 = 8 after gain
    // changes.
    EXPECT_EQ(ConstParam("twice")->GetValue(), 6.0f);
    Param("gain")->SetValue(4.0f);
    EXPECT_EQ(ConstParam("twice")->GetValue(), 8.0f);
    EXPECT_EQ(ConstParam("at")->GetValue(), 5.0f);
    // The surface x+y at 0.5 and 0.25 gives 0.75. All three numbers are exact in binary, so an
    // exact comparison is possible.
    EXPECT_EQ(ConstParam("both")->GetValue(), 0.75f);
    auto* lib = dynamic_cast<CFormulaCaptureParam*>(ConstParam("lib"));
    ASSERT_NE(lib, nullptr);
    // The root of 4 is 2, so the formula gives twice pi. Doubling a float is exact, so rounding pi
    // before the multiplication gives the same float as rounding the product.
    EXPECT_EQ(lib->GetValue(), 2.0f * static_cast<float>(3.14159265358979323846));
    EXPECT_TRUE(model.GetPersistentObjects().Get("lib") != nullptr);
    // The names the formulas use were requested in the pre-parse pass.
    EXPECT_NE(Find("gain"), nullptr);
    EXPECT_NE(Find("shape"), nullptr);
    EXPECT_NE(Find("plane"), nullptr);
}

TEST_F(ModelLinkElements, FormulaCurveAndSurfaceVariables)
{
    EXPECT_TRUE(Parse(R"(<PARAM id="f" max="10" default="5"/>
                         <FORMULA_CURVE id="double" variable="f" formula="f*2" x_max="10" y_max="20" y_name="Out"/>
                         <FORMULA_CURVE id="scaled" formula="x*f" y_max="100"/>
                         <FORMULA_SURFACE id="uv" variable="u" formula="u*y" z_max="100" x_name="U"/>)",
                      {"double", "scaled", "uv"}));
    EXPECT_EQ(Errors(), TMessages{});
    // The curve's own variable f is no formula parameter, yet the pre-parse
    // (built with x) requested f, so the parameter exists.
    ASSERT_NE(Param("f"), nullptr);
    auto* twice = Face<TConstCurve>("double");
    ASSERT_NE(twice, nullptr);
    // The declared variable f hides the parameter of the same name: at 3 the curve gives 3*2 = 6,
    // while the parameter's value 5 would have given 10.
    EXPECT_EQ(twice->GetValue().Evaluate(3.0f), 6.0f);
    EXPECT_EQ(twice->GetInfo().GetXInfo().GetMax(), 10.0f);
    EXPECT_STREQ(twice->GetInfo().GetYInfo().GetName(), "Out");
    // Without a variable attribute the curve runs over x, so f is the parameter here: 2*5 = 10.
    EXPECT_EQ(Face<TConstCurve>("scaled")->GetValue().Evaluate(2.0f), 10.0f);
    auto* uv = Face<TConstSurface>("uv");
    ASSERT_NE(uv, nullptr);
    // The variable attribute renames only the first axis. The second stays y, so u = 2 and y = 3
    // give 6.
    EXPECT_EQ(uv->GetValue().Evaluate(2.0f, 3.0f), 6.0f);
    EXPECT_STREQ(uv->GetInfo().GetXInfo().GetName(), "U");
    EXPECT_EQ(uv->GetInfo().GetZInfo().GetMax(), 100.0f);
}

TEST_F(ModelLinkElements, FormulaObjectsRefusals)
{
    // The first three rows are refused for the missing id. The last two have formulas that can be
    // read but not bound: p exists as a parameter while p(0.5) needs a curve, and nothing does not
    // exist.
    const struct
    {
        const char* element;
        std::vector<std::string> errors;
    } cases[] = {
        {R"(<FORMULA_PARAM formula="1"/>)", {"Cannot create param, id field is empty."}},
        {R"(<FORMULA_CURVE id="" formula="x"/>)", {"Cannot create curve, id field is empty."}},
        {R"(<FORMULA_SURFACE formula="x"/>)", {"Cannot create surface, id field is empty."}},
        {R"M(<FORMULA_PARAM id="x" formula="p(0.5)"/>)M",
         {"p: Unknown read only curve identifier (wrong object type)."}},
        {R"(<FORMULA_PARAM id="x" formula="nothing*2"/>)",
         {"nothing: Unknown identifier (object does not exist)."}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.element);
        log.ClearMessages();
        CSkinModel other(&timer, nullptr, &log);
        // The last two rows need x to be built, because their errors arise only when its names are
        // bound.
        other.GetExposure()->RequestName("x");
        CSkinModelFactory fresh(&log, &parser, &other);
        const std::string text = std::string(R"(<MODEL><PARAM id="p" max="10"/>)") + row.element + "</MODEL>";
        EXPECT_FALSE(fresh.ParseModel(folder.Write("formula.xml", text).c_str()));
        auto errors = SkinTest::Texts(log, 0);
        ASSERT_FALSE(errors.empty());
        errors.pop_back(); // the fatal line
        EXPECT_EQ(errors, row.errors);
    }
}

TEST_F(ModelLinkElements, InvalidFormulas)
{
    // Three ways to have no usable formula: one that breaks off, an absent attribute and an
    // unclosed bracket. The absent attribute gets the same kind of message as a faulty text.
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<FORMULA_PARAM id="x" formula="1+"/>)", "Cannot create param, invalid formula."},
        {R"(<FORMULA_CURVE id="x"/>)", "Cannot create curve, invalid formula."},
        {R"(<FORMULA_SURFACE id="x" formula="(x"/>)", "Cannot create surface, invalid formula."},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.element);
        const std::string path =
            folder.Write("formula.xml", std::string("<MODEL>") + row.element + "</MODEL>");
        // The pre-parse pass refuses the element without a message.
        {
            log.ClearMessages();
            // No name is requested in this model, so the refusal by the pre-parse does not depend
            // on x being wanted.
            CSkinModel other(&timer, nullptr, &log);
            CSkinModelFactory fresh(&log, &parser, &other);
            EXPECT_FALSE(fresh.PreParse(path.c_str()));
            EXPECT_EQ(SkinTest::Texts(log, 0), std::vector<std::string>{});
        }
        // The parse pass reports it and builds nothing.
        log.ClearMessages();
        CSkinModel other(&timer, nullptr, &log);
        other.GetExposure()->RequestName("x");
        CSkinModelFactory fresh(&log, &parser, &other);
        // Sets up the parse pass by hand so that it runs without a pre-parse before it. The old
        // handlers are cleared first, so that those of the pre-parse do not remain beside the ones
        // registered next, and the factory adds its own before the file is read.
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        parser.SetRootElementName("MODEL");
        fresh.RegisterParseHandlers();
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        // The list holds the one message and no fatal line, because ParseFile is called directly
        // and not through ParseModel; that is why nothing is popped here.
        EXPECT_EQ(SkinTest::Texts(log, 0), std::vector<std::string>{row.message});
        EXPECT_EQ(other.GetDynamicObjects().Get("x"), nullptr);
    }
}

TEST_F(ModelLinkElements, ALaterBindingOfTheSameNameReplacesTheEarlierOne)
{
    EXPECT_TRUE(Parse(
        R"(<PARAM id="g" max="10" default="1"/><FORMULA_PARAM id="fp" formula="g+1" max="100"/>)", {"fp"}));
    auto* object = dynamic_cast<CFormulaCaptureParam*>(ConstParam("fp"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetValue(), 2.0f);
    CCaptureParam other;
    // The maximum is raised before the value is set, so that 50 lies within the range.
    other.GetOwnInfo().SetMax(100.0f);
    other.SetValue(50.0f);
    // Binding g again takes effect at once: the value goes from 1+1 = 2 to 50+1 = 51, and the g of
    // the model no longer counts.
    object->AddParameter("g", other);
    EXPECT_EQ(object->GetValue(), 51.0f);
    Param("g")->SetValue(7.0f); // no longer bound
    EXPECT_EQ(object->GetValue(), 51.0f);
    // The local parameter other ends with this function, while the formula object belongs to the
    // model and lives on until the fixture is destroyed. Disconnecting here keeps it from staying
    // bound to a parameter that is gone.
    object->Disconnect();
}

TEST_F(ModelLinkElements, FormulaResultsWrittenIntoWholeNumberSettingsAreHeldToTheIntRange)
{
    // The product is 10 to the power of 12, far outside the int range, and C++ leaves such a
    // conversion from floating point undefined, so the value must be limited first. No request
    // list is needed: the PARAM_LINK elements name the refresh_time_ms parameters and the formula
    // objects, which gets them built.
    EXPECT_TRUE(Parse(R"(<PARAM id="a" max="10"/><PARAM id="b" max="10"/>
                         <FORMULA_PARAM id="huge" formula="1000000*1000000" max="10"/>
                         <FORMULA_PARAM id="low" formula="0-1000000*1000000" max="10"/>
                         <PARAM_ANIMATED_LINK id="g" from="a" to="b"/>
                         <PARAM_ANIMATED_LINK id="h" from="a" to="b"/>
                         <PARAM_LINK from="huge" to="g.refresh_time_ms"/>
                         <PARAM_LINK from="low" to="h.refresh_time_ms"/>)"));
    EXPECT_EQ(Errors(), TMessages{});
    // The two animated links stand before the parameter links in the file, so they have the
    // indices 0 and 1.
    auto* g = model.Link<CCaptureParamTimeLink>(0);
    auto* h = model.Link<CCaptureParamTimeLink>(1);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(h, nullptr);
    // The expected value is the largest 32-bit int. It also shows that max="10" on the formula
    // parameter does not cut its result down to 10.
    EXPECT_EQ(g->GetRefreshTime(), 2147483647);
    // The time link holds a period below 1 ms to 1 ms.
    EXPECT_GE(h->GetRefreshTime(), 1);
}

TEST_F(ModelLinkElements, RecordingDurationsOutsideTheirRangeLeaveAValidHistory)
{
    // A number outside the range is limited and not replaced: -5 becomes 0 instead of the 5000
    // used for text that is no number.
    EXPECT_TRUE(Parse(R"(<PARAM id="p" max="10" default="4"/>
                         <CURVE_FROM_PARAM_OVER_TIME id="neg" param_id="p" duration_ms="-5"/>
                         <CURVE_FROM_PARAM_OVER_TIME id="zero" param_id="p" duration_ms="0"/>
                         <CURVE_FROM_PARAM_OVER_TIME id="big" param_id="p" duration_ms="2147483647"/>)",
                      {"neg", "zero", "big"}));
    for (const char* id : {"neg", "zero"})
    {
        SCOPED_TRACE(id);
        auto* curve = dynamic_cast<CCurveFromParamOverTime*>(Face<TConstCurve>(id));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->GetDuration(), 0);
        // A history of length 0 has no width to divide by, yet it must still be possible to
        // evaluate it at the present moment, x = 0.
        const float value = curve->GetValue().Evaluate(0.0f);
        // NaN is the only float value that differs from itself, so the check fails for NaN alone
        // and leaves the actual value open.
        EXPECT_EQ(value, value); // a number
    }
    auto* big = dynamic_cast<CCurveFromParamOverTime*>(Face<TConstCurve>("big"));
    ASSERT_NE(big, nullptr);
    // The largest int is cut down to the limit that the class itself declares, so the test keeps
    // working if that constant changes.
    EXPECT_EQ(big->GetDuration(), CCurveFromParamOverTime::kMaxDurationMs);
}
