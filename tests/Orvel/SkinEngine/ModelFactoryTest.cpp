#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "SkinTestSupport.h"

using Orvel::Containers::IConstNamedAttributes;
using Orvel::CoreUtilities::CMemMessageLog;
using namespace Orvel::SkinEngine;

namespace
{

typedef std::vector<std::pair<uint32_t, std::string>> TMessages;

// A link command of the tests: runs a function.
class CFunctionCommand : public CSkinModelFactory::ILinkCommand
{
public:
    explicit CFunctionCommand(std::function<bool()> function) : m_function(std::move(function)) {}
    bool Execute() override { return m_function(); }

private:
    std::function<bool()> m_function;
};

class CFunctionVoidCommand : public virtual Orvel::Core::ICommand
{
public:
    explicit CFunctionVoidCommand(std::function<void()> function) : m_function(std::move(function)) {}
    void Execute() override { m_function(); }

private:
    std::function<void()> m_function;
};

// An element handler of the tests.
class CFunctionOpen : public CSkinParser::IOpenHandler
{
public:
    explicit CFunctionOpen(std::function<bool(const IConstNamedAttributes&)> function)
        : m_function(std::move(function))
    {
    }
    bool Execute(const IConstNamedAttributes& attributes) override { return m_function(attributes); }

private:
    std::function<bool(const IConstNamedAttributes&)> m_function;
};

class CRefreshTime : public Orvel::Core::IRefreshTime
{
public:
    void SetRefreshTime(int milliseconds) override { time = milliseconds; }
    int GetRefreshTime() const override { return time; }
    int time = 50;
};

class ModelFactory : public ::testing::Test
{
protected:
    ModelFactory() : model(nullptr, nullptr, &log), parser(&log), factory(&log, &parser, &model) {}

    bool ParseModel(const std::string& text, const std::string& file = "model.xml")
    {
        return factory.ParseModel(folder.Write(file, text).c_str());
    }
    Orvel::Runtime::IDynamicObject* Find(const char* name) { return model.GetDynamicObjects().Get(name); }
    TParam* Param(const char* name)
    {
        auto* object = Find(name);
        return object ? static_cast<TParam*>(object->GetInterface(TParam::InterfaceGuid)) : nullptr;
    }
    TConstParam* ConstParam(const char* name)
    {
        auto* object = Find(name);
        return object ? static_cast<TConstParam*>(object->GetInterface(TConstParam::InterfaceGuid)) : nullptr;
    }
    TCurve* Curve(const char* name)
    {
        auto* object = Find(name);
        return object ? static_cast<TCurve*>(object->GetInterface(TCurve::InterfaceGuid)) : nullptr;
    }
    TString* String(const char* name)
    {
        auto* object = Find(name);
        return object ? static_cast<TString*>(object->GetInterface(TString::InterfaceGuid)) : nullptr;
    }
    bool IsPersistent(const char* name) { return model.GetPersistentObjects().Get(name) != nullptr; }
    bool IsExposed(const char* name) { return model.GetExposedObjects().Get(name) != nullptr; }
    TMessages Errors() const
    {
        TMessages result;
        for (const auto& message : SkinTest::Messages(log))
            if (message.first != 2)
                result.push_back(message);
        return result;
    }

    // Runs both passes by hand, with an extra element "REF" of the tests
    // handled in each pass.
    bool ParseWithReferences(const std::string& path,
                             std::function<bool(const IConstNamedAttributes&)> preParseReference,
                             std::function<bool(const IConstNamedAttributes&)> parseReference)
    {
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        parser.SetRootElementName("MODEL");
        factory.RegisterPreParseHandlers();
        parser.RegisterOpenHandler("REF", new CFunctionOpen(std::move(preParseReference)));
        if (!parser.ParseFile(path.c_str()))
            return false;
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        factory.RegisterParseHandlers();
        parser.RegisterOpenHandler("REF", new CFunctionOpen(std::move(parseReference)));
        return parser.ParseFile(path.c_str());
    }

    SkinTest::CTempFolder folder;
    CMemMessageLog log;
    CSkinModel model;
    CSkinParser parser;
    CSkinModelFactory factory;
};

} // namespace

TEST_F(ModelFactory, AnObjectNobodyAsksForIsNotCreated)
{
    EXPECT_TRUE(
        ParseModel(R"(<MODEL id="m"><PARAM id="a" max="1"/><CURVE id="c"/><STRING id="s"/></MODEL>)"));
    EXPECT_EQ(Find("a"), nullptr);
    EXPECT_EQ(Find("c"), nullptr);
    EXPECT_EQ(Find("s"), nullptr);
    EXPECT_STREQ(model.GetName(), "m");
    EXPECT_TRUE(model.IsEnabled());
    EXPECT_EQ(Errors(), TMessages{});
    std::vector<std::string> info;
    for (const auto& text : SkinTest::Texts(log, 2))
        if (text.rfind("Skipping", 0) != 0)
            info.push_back(text);
    const std::vector<std::string> expected = {"Pre-Parsing the model...",
                                               "Parsing the model...",
                                               "Pre-Linking objects (managing dynamic collections)...",
                                               "Setting up collections count...",
                                               "Linking objects...",
                                               "Storing objects information...",
                                               "Cleaning..."};
    EXPECT_EQ(info, expected);
}

TEST_F(ModelFactory, ACallerThatPreParsedGetsEveryObject)
{
    const std::string path =
        folder.Write("model.xml", R"(<MODEL><PARAM id="a" max="1"/><STRING id="s"/></MODEL>)");
    ASSERT_TRUE(factory.PreParse(path.c_str()));
    EXPECT_TRUE(factory.IsPreParsed());
    EXPECT_TRUE(factory.ParseModel(path.c_str()));
    EXPECT_NE(Param("a"), nullptr);
    EXPECT_NE(String("s"), nullptr);
    // The linking forgets the pre-parse.
    EXPECT_FALSE(factory.IsPreParsed());
}

TEST_F(ModelFactory, PersistentAndExposedObjectsAreCreatedAndMarked)
{
    EXPECT_TRUE(ParseModel(R"(<MODEL>
        <PARAM id="gain" persistent="true" min="-10" max="10" default="4" unit="dB" name="Gain"/>
        <CURVE id="shape" exposed="true" y_default="0.5"/>
        <STRING id="label" persistent="true" exposed="true" default="hello" name="Label"/>
        <PARAM id="loud" persistent="TRUE"/>
      </MODEL>)"));
    ASSERT_NE(Param("gain"), nullptr);
    EXPECT_EQ(Param("gain")->GetValue(), 4.0f);
    EXPECT_EQ(Param("gain")->GetInfo().GetMin(), -10.0f);
    EXPECT_STREQ(Param("gain")->GetInfo().GetUnit(), "dB");
    EXPECT_STREQ(Param("gain")->GetInfo().GetName(), "Gain");
    EXPECT_TRUE(IsPersistent("gain"));
    EXPECT_FALSE(IsExposed("gain"));

    ASSERT_NE(Curve("shape"), nullptr);
    for (float x : {-3.0f, 0.0f, 7.5f})
        EXPECT_EQ(Curve("shape")->GetValue().Evaluate(x), 0.5f);
    EXPECT_TRUE(IsExposed("shape"));
    EXPECT_FALSE(IsPersistent("shape"));

    ASSERT_NE(String("label"), nullptr);
    EXPECT_STREQ(String("label")->GetValue(), "hello");
    EXPECT_STREQ(String("label")->GetInfo().GetDefaultValue(), "hello");
    EXPECT_STREQ(String("label")->GetInfo().GetName(), "Label");
    EXPECT_TRUE(IsPersistent("label"));
    EXPECT_TRUE(IsExposed("label"));

    // Only the exact lower-case "true" counts.
    EXPECT_EQ(Find("loud"), nullptr);
}

TEST_F(ModelFactory, ForwardReferencesAreResolved)
{
    EXPECT_TRUE(ParseModel(R"(<MODEL>
        <PERSISTENT_PARAMS param_ids="late;later"/>
        <EXPOSED_OBJECTS object_ids="text"/>
        <PARAM id="late" default="1" max="2"/>
        <STRING id="text" default="t"/>
        <CURVE id="later"/>
      </MODEL>)"));
    EXPECT_TRUE(IsPersistent("late"));
    EXPECT_TRUE(IsPersistent("later"));
    EXPECT_TRUE(IsExposed("text"));
    EXPECT_EQ(Errors(), TMessages{});
}

TEST_F(ModelFactory, ReferencesAcrossIncludedFiles)
{
    folder.Write("parts/objects.xml", R"(<PART><PARAM id="shared" max="1"/>
        <PERSISTENT_OBJECTS object_ids="main_string"/></PART>)");
    EXPECT_TRUE(ParseModel(R"(<MODEL>
        <EXPOSED_OBJECTS object_ids="shared"/>
        <INCLUDE file="parts/objects.xml"/>
        <STRING id="main_string"/>
      </MODEL>)"));
    EXPECT_TRUE(IsExposed("shared"));
    EXPECT_TRUE(IsPersistent("main_string"));
    EXPECT_EQ(Errors(), TMessages{});
}

TEST_F(ModelFactory, PersistenceListsFollowTheirAttributes)
{
    EXPECT_TRUE(ParseModel(R"(<MODEL>
        <PERSISTENT_PARAMS param_ids="p1" object_ids="p2"/>
        <PERSISTENT_OBJECTS param_ids="" object_ids="p3"/>
        <EXPOSED_OBJECTS param_ids="p4"/>
        <PARAM id="p1"/><PARAM id="p2"/><PARAM id="p3"/><PARAM id="p4"/>
      </MODEL>)"));
    // Every listed id is requested, so each object exists.
    for (const char* id : {"p1", "p2", "p3", "p4"})
        EXPECT_NE(Param(id), nullptr) << id;
    EXPECT_TRUE(IsPersistent("p1"));
    EXPECT_FALSE(IsPersistent("p2"));
    // An empty param_ids does not fall back to object_ids.
    EXPECT_FALSE(IsPersistent("p3"));
    EXPECT_FALSE(IsExposed("p4"));
}

TEST_F(ModelFactory, MissingIdsFailTheElementAndTheRestIsRead)
{
    struct SRow
    {
        const char* element;
        const char* message;
    };
    const std::vector<SRow> rows = {{"PARAM", "Cannot create parameter, id field is empty."},
                                    {"CURVE", "Cannot create curve, id field is empty."},
                                    {"STRING", "Cannot create string, id field is empty."}};
    for (const auto& row : rows)
    {
        for (const char* id : {"", " id=\"\""})
        {
            SCOPED_TRACE(std::string(row.element) + id);
            CMemMessageLog rowLog;
            CSkinModel rowModel(nullptr, nullptr, &rowLog);
            CSkinParser rowParser(&rowLog);
            CSkinModelFactory rowFactory(&rowLog, &rowParser, &rowModel);
            const std::string path = folder.Write(
                "row.xml", std::string("<MODEL><") + row.element + id +
                               " persistent=\"true\"/><PARAM id=\"after\" persistent=\"true\"/></MODEL>");
            EXPECT_FALSE(rowFactory.ParseModel(path.c_str()));
            TMessages errors;
            for (const auto& message : SkinTest::Messages(rowLog))
                if (message.first != 2)
                    errors.push_back(message);
            EXPECT_EQ(errors, (TMessages{{0u, row.message}, {0u, "Fatal error: model parsing failed"}}));
            // The element after the failed one is still built, and linking ran.
            EXPECT_NE(rowModel.GetPersistentObjects().Get("after"), nullptr);
            EXPECT_TRUE(rowModel.IsEnabled());
        }
    }
}

TEST_F(ModelFactory, DuplicateIdFailsAndLeavesNothingHalfRegistered)
{
    EXPECT_FALSE(ParseModel(R"(<MODEL>
        <PARAM id="d" persistent="true" max="3" default="3"/>
        <PARAM id="d" persistent="true" type="enumeration" enum_values="a;b"/>
        <STRING id="after" exposed="true"/>
      </MODEL>)"));
    EXPECT_EQ(Errors(),
              (TMessages{{0u, "'d' : this object identifier already exists, use another identifier."},
                         {0u, "Fatal error: model parsing failed"}}));
    // The first object stays; the refused one left no value names behind.
    ASSERT_NE(Param("d"), nullptr);
    EXPECT_EQ(Param("d")->GetValue(), 3.0f);
    EXPECT_EQ(Find("d.enum_values"), nullptr);
    EXPECT_TRUE(IsPersistent("d"));
    EXPECT_TRUE(IsExposed("after"));
}

TEST_F(ModelFactory, AnIdMadePersistentTwiceWarns)
{
    EXPECT_TRUE(ParseModel(R"(<MODEL>
        <PARAM id="twice" persistent="true"/>
        <PERSISTENT_PARAMS param_ids="twice"/>
        <EXPOSED_OBJECTS object_ids="ghost;twice;twice"/>
      </MODEL>)"));
    EXPECT_EQ(Errors(),
              (TMessages{{1u, "twice: cannot make object persistent (already persistent or unknown object)."},
                         {1u, "ghost: cannot expose object (already exposed or unknown object)."},
                         {1u, "twice: cannot expose object (already exposed or unknown object)."}}));
    EXPECT_TRUE(IsPersistent("twice"));
    EXPECT_TRUE(IsExposed("twice"));
}

TEST_F(ModelFactory, EnumerationsGiveTheirValueNames)
{
    EXPECT_TRUE(ParseModel(R"(<MODEL>
        <PARAM id="mode" persistent="true" type="enumeration" enum_values="Off;On"/>
        <PARAM id="range" persistent="true" type="enumeration" enum_values="x;y" min="1" max="5"/>
        <CURVE id="c" persistent="true" x_type="enumeration" x_enum_values="l;m;r" y_type="boolean"/>
      </MODEL>)"));
    ASSERT_NE(Param("mode"), nullptr);
    EXPECT_EQ(Param("mode")->GetInfo().GetMax(), 1.0f);
    TString* names = String("mode.enum_values");
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(names->GetValue(), "Off;On");
    EXPECT_STREQ(names->GetInfo().GetName(), "Enum Values");
    char* text = nullptr;
    Param("mode")->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ(text, "On");
    delete[] text;
    names->SetValue("Low;High");
    Param("mode")->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ(text, "High");
    delete[] text;

    EXPECT_EQ(Param("range")->GetInfo().GetMax(), 2.0f);
    EXPECT_EQ(
        Errors(),
        (TMessages{
            {1u, "the number of values in the enumeration list is different from specified min/max range"}}));

    ASSERT_NE(Curve("c"), nullptr);
    EXPECT_EQ(Curve("c")->GetInfo().GetXInfo().GetMax(), 2.0f);
    EXPECT_EQ(Curve("c")->GetInfo().GetYInfo().GetMax(), 1.0f);
    EXPECT_NE(String("cx_.enum_values"), nullptr);
}

TEST_F(ModelFactory, LinkCommandsRunInDeclarationOrderAfterEveryObjectExists)
{
    std::vector<std::string> order;
    const std::string path = folder.Write("model.xml", R"(<MODEL>
        <REF from="first" to="second"/>
        <INCLUDE file="more.xml"/>
        <PARAM id="first" default="0.25" max="1"/>
      </MODEL>)");
    folder.Write("more.xml", R"(<PART><REF from="second" to="first"/><PARAM id="second" max="1"/></PART>)");
    const bool result = ParseWithReferences(
        path,
        [this](const IConstNamedAttributes& attributes)
        {
            factory.GetExposure()->RequestName(attributes.GetAttribute("from"));
            factory.GetExposure()->RequestName(attributes.GetAttribute("to"));
            return true;
        },
        [this, &order](const IConstNamedAttributes& attributes)
        {
            const std::string from = attributes.GetAttribute("from");
            const std::string to = attributes.GetAttribute("to");
            factory.AddLinkCommand(new CFunctionCommand(
                [this, &order, from, to]
                {
                    order.push_back("link " + from);
                    TParam* source = Param(from.c_str());
                    TParam* target = Param(to.c_str());
                    if (!source || !target)
                        return false;
                    target->SetValue(source->GetValue());
                    return true;
                }));
            factory.AddCollectionCountCommand(
                new CFunctionVoidCommand([&order, from] { order.push_back("count " + from); }));
            factory.AddPreLinkCommand(new CFunctionCommand(
                [&order, from]
                {
                    order.push_back("pre " + from);
                    return true;
                }));
            return true;
        });
    EXPECT_TRUE(result);
    EXPECT_EQ(order, (std::vector<std::string>{"pre first", "pre second", "count first", "count second",
                                               "link first", "link second"}));
    ASSERT_NE(Param("second"), nullptr);
    EXPECT_EQ(Param("second")->GetValue(), 0.25f);
}

TEST_F(ModelFactory, AFailedCommandFailsTheLinkingButTheOthersRun)
{
    int runs = 0;
    factory.AddPreLinkCommand(new CFunctionCommand([&runs] { return ++runs, false; }));
    factory.AddLinkCommand(new CFunctionCommand([&runs] { return ++runs, true; }));
    factory.AddPersistentObjectId("nothing");
    EXPECT_FALSE(factory.CloseModel());
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(model.IsEnabled());
    EXPECT_EQ(
        Errors(),
        (TMessages{{1u, "nothing: cannot make object persistent (already persistent or unknown object)."}}));
    EXPECT_STREQ(factory.GetPersistentIds(), "");
    // Nothing queued: true.
    EXPECT_TRUE(factory.CloseModel());
}

TEST_F(ModelFactory, ResetDeletesQueuedCommandsUnrun)
{
    int runs = 0;
    factory.AddLinkCommand(new CFunctionCommand([&runs] { return ++runs, true; }));
    factory.AddCollectionCountCommand(new CFunctionVoidCommand([&runs] { ++runs; }));
    factory.AddPersistentObjectId("a");
    factory.Reset();
    EXPECT_STREQ(factory.GetPersistentIds(), "");
    EXPECT_TRUE(factory.CloseModel());
    EXPECT_EQ(runs, 0);
}

TEST_F(ModelFactory, LinkElementsWithoutAnEndReportInBothPasses)
{
    EXPECT_FALSE(ParseModel(R"(<MODEL><PARAM_LINK from="a"/><CURVE_LINK to="b"/>
        <PARAM_CONNECTION id1="x"/><PARAM_MULTI_LINK from="m1;m2" to="t"/></MODEL>)"));
    // Each pass reports the missing ends; the multiple link is linked and
    // finds none of its ends.
    EXPECT_EQ(Errors(), (TMessages{{0u, "PARAM_LINK: invalid link, missing to attribute."},
                                   {0u, "CURVE_LINK: invalid link, missing from attribute."},
                                   {0u, "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
                                   {0u, "PARAM_LINK: invalid link, missing to attribute."},
                                   {0u, "CURVE_LINK: invalid link, missing from attribute."},
                                   {0u, "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
                                   {0u, "m1: Unknown identifier (object does not exist)."},
                                   {0u, "m2: Unknown identifier (object does not exist)."},
                                   {0u, "t: Unknown identifier (object does not exist)."},
                                   {0u, "Fatal error: model parsing failed"}}));
    auto* exposure = model.GetExposure();
    EXPECT_TRUE(exposure->IsNameRequested("m1"));
    EXPECT_TRUE(exposure->IsNameRequested("m2"));
    EXPECT_TRUE(exposure->IsNameRequested("t"));
    EXPECT_FALSE(exposure->IsNameRequested("a"));
}

TEST_F(ModelFactory, ThePreParseRequestsWhatElementsReferTo)
{
    const std::string path = folder.Write("model.xml", R"(<MODEL>
        <PARAM_ANIMATOR id="anim" param_id="p"/>
        <CURVE_VALUE_PARAM id="cv" curve_id="c" x_param_id="x" exposed="true"/>
        <SURFACE_FROM_CURVE_OVER_TIME id="sc" curve_id="c2"/>
        <SURFACE_VALUE_PARAM id="sv" surface_id="s" x_param_id="sx" y_param_id="sy" persistent="true"/>
        <PERSISTENT_OBJECTS object_ids="o1;o2" param_ids="o3"/>
      </MODEL>)");
    ASSERT_TRUE(factory.PreParse(path.c_str()));
    auto* exposure = model.GetExposure();
    for (const char* name : {"p", "cv", "c", "x", "c2", "s", "sx", "sy", "sv", "o1", "o2", "o3"})
        EXPECT_TRUE(exposure->IsNameRequested(name)) << name;
    for (const char* name : {"anim", "sc"})
        EXPECT_FALSE(exposure->IsNameRequested(name)) << name;
}

TEST_F(ModelFactory, AliveFollowsTheModel)
{
    model.GetExposure()->RequestName("alive");
    const std::string path = folder.Write("model.xml", R"(<MODEL id="plugin"/>)");
    ASSERT_TRUE(factory.PreParse(path.c_str()));
    ASSERT_TRUE(factory.ParseModel(path.c_str()));
    TConstParam* alive = ConstParam("alive");
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(Param("alive"), nullptr);
    EXPECT_EQ(alive->GetValue(), 1.0f);
    EXPECT_EQ(alive->GetInfo().GetType(), 0);
    EXPECT_EQ(alive->GetInfo().GetMax(), 1.0f);
    char* text = nullptr;
    alive->GetInfo().GetValueToText()->ValueToText(alive->GetValue(), text);
    EXPECT_STREQ(text, "alive");
    delete[] text;
    model.SetEnabled(false);
    EXPECT_EQ(alive->GetValue(), 0.0f);
    EXPECT_NE(Find("alive.info"), nullptr);
    EXPECT_NE(Find("alive.default"), nullptr);
}

TEST_F(ModelFactory, ACollectionItemNeverCreatesAlive)
{
    CSkinModel item(nullptr, nullptr, nullptr);
    CSkinParser itemParser(&log);
    CSkinModelFactory itemFactory(&log, &itemParser, &item, &model);
    model.GetExposure()->RequestName("*");
    Orvel::Containers::CNamedAttributes attributes;
    EXPECT_TRUE(itemFactory.OpenModel(attributes));
    EXPECT_EQ(item.GetDynamicObjects().Get("alive"), nullptr);
}

TEST_F(ModelFactory, RefreshTimesOfObjectsAlreadyInTheModel)
{
    CRefreshTime a, b, c;
    model.GetDynamicObjects().Add("a", new Orvel::Runtime::CDynamicObject(&a), 1);
    model.GetDynamicObjects().Add("b", new Orvel::Runtime::CDynamicObject(&b), 1);
    model.GetDynamicObjects().Add("c", new Orvel::Runtime::CDynamicObject(&c), 1);
    Orvel::Containers::CNamedAttributes attributes;
    attributes.SetAttribute("refresh_time_ms", "20");
    attributes.SetAttribute("b_refresh_time", "75");
    attributes.SetAttribute("c_refresh_time", "-1");
    EXPECT_TRUE(factory.OpenModel(attributes));
    EXPECT_EQ(a.time, 20);
    EXPECT_EQ(b.time, 75);
    EXPECT_EQ(c.time, 20);

    Orvel::Containers::CNamedAttributes noDigits;
    noDigits.SetAttribute("refresh_time_ms", "fast");
    EXPECT_TRUE(factory.OpenModel(noDigits));
    EXPECT_EQ(a.time, 20);
}

TEST_F(ModelFactory, RefreshTimeAttributeAndItsParameter)
{
    CRefreshTime object;
    model.GetExposure()->RequestName("timer.refresh_time_ms");
    Orvel::Containers::CNamedAttributes attributes;
    attributes.SetAttribute("id", "timer");
    attributes.SetAttribute("refresh_time_ms", "30");
    EXPECT_TRUE(factory.ParseRefreshTime(object, attributes));
    EXPECT_EQ(object.time, 30);
    TParam* period = Param("timer.refresh_time_ms");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetValue(), 30.0f);
    EXPECT_EQ(period->GetInfo().GetDefault(), 50.0f);
    EXPECT_EQ(period->GetInfo().GetMax(), 1000000.0f);
    EXPECT_STREQ(period->GetInfo().GetUnit(), "ms");
    period->SetValue(40.0f);
    EXPECT_EQ(object.time, 40);
    // A value beyond the int range reaches the object held to that range.
    period->SetValue(3.0e9f);
    EXPECT_GT(object.time, 0);

    // Not requested: no parameter.
    CRefreshTime other;
    attributes.SetAttribute("id", "other");
    attributes.SetAttribute("refresh_time_ms", "none");
    EXPECT_TRUE(factory.ParseRefreshTime(other, attributes));
    EXPECT_EQ(other.time, 50);
    EXPECT_EQ(Find("other.refresh_time_ms"), nullptr);
}

namespace
{

// Parameter links of the tests, built by the element "REF" (from, to): the
// pre-parse requests both ends (or only from with only_from="true"), the parse
// queues the connect commands.
class ModelFactoryLinks : public ModelFactory
{
protected:
    bool Parse(const std::string& path)
    {
        return ParseWithReferences(
            path,
            [this](const IConstNamedAttributes& attributes)
            {
                factory.GetExposure()->RequestName(attributes.GetAttribute("from"));
                if (attributes.GetAttribute("only_from") == nullptr)
                    factory.GetExposure()->RequestName(attributes.GetAttribute("to"));
                return true;
            },
            [this](const IConstNamedAttributes& attributes)
            {
                using Orvel::DataModel::Objects::CCaptureParamLink;
                links.push_back(std::make_unique<CCaptureParamLink>());
                CCaptureParamLink* link = links.back().get();
                link->SetEnabled(true);
                factory.AddLinkCommand(new TConnectCommand<CCaptureParamLink, TConstParam>(
                    factory.GetLookupDictionary(), link, &CCaptureParamLink::SetSource,
                    attributes.GetAttribute("from")));
                factory.AddLinkCommand(new TConnectCommand<CCaptureParamLink, TParam>(
                    factory.GetLookupDictionary(), link, &CCaptureParamLink::SetTarget,
                    attributes.GetAttribute("to")));
                return true;
            });
    }

    std::vector<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParamLink>> links;
};

} // namespace

TEST_F(ModelFactoryLinks, LinksReachObjectsDeclaredLaterAndInOtherFiles)
{
    folder.Write("bands.xml", R"(<PART><PARAM id="band" max="10" default="7"/></PART>)");
    const std::string path = folder.Write("model.xml", R"(<MODEL>
        <REF from="band" to="copy"/>
        <INCLUDE file="bands.xml"/>
        <PARAM id="copy" max="10"/>
      </MODEL>)");
    EXPECT_TRUE(Parse(path));
    EXPECT_EQ(Errors(), TMessages{});
    ASSERT_NE(Param("copy"), nullptr);
    EXPECT_EQ(Param("copy")->GetValue(), 7.0f);
    Param("band")->SetValue(3.0f);
    EXPECT_EQ(Param("copy")->GetValue(), 3.0f);
}

TEST_F(ModelFactoryLinks, LookUpFailuresAreReportedAndTheRestIsLinked)
{
    model.GetExposure()->RequestName("alive");
    const std::string path = folder.Write("model.xml", R"(<MODEL>
        <REF from="ghost" to="b"/>
        <REF from="a" to="alive"/>
        <REF from="a" to="never" only_from="true"/>
        <REF from="a" to="b"/>
        <PARAM id="a" max="10" default="5"/>
        <PARAM id="b" max="10"/>
        <PARAM id="never" max="10"/>
      </MODEL>)");
    EXPECT_FALSE(Parse(path));
    EXPECT_EQ(Errors(), (TMessages{{0u, "ghost: Unknown identifier (object does not exist)."},
                                   {0u, "alive: Unknown parameter identifier (wrong object type)."},
                                   {0u, "never: Unknown identifier (object does not exist)."}}));
    // A name nobody requested was not built; its look-up gave null.
    EXPECT_EQ(Find("never"), nullptr);
    // The link after the failed ones still runs, and the model is enabled.
    EXPECT_EQ(Param("b")->GetValue(), 5.0f);
    EXPECT_TRUE(model.IsEnabled());
}

TEST_F(ModelFactory, MuxFunctions)
{
    using namespace Orvel::DataModel::Objects;
    const std::vector<std::pair<const char*, TParamMuxFunction>> rows = {
        {nullptr, &ParamMux::Mean},       {"mean", &ParamMux::Mean},     {"median", &ParamMux::Mean},
        {"max", &ParamMux::Max},          {"min", &ParamMux::Min},       {"-max", &ParamMux::NegMax},
        {"-min", &ParamMux::NegMin},      {"-mean", &ParamMux::NegMean}, {"<", &ParamMux::Increasing},
        {"<=", &ParamMux::NonDecreasing}, {">", &ParamMux::Decreasing},  {">=", &ParamMux::NonIncreasing},
        {"=", &ParamMux::Equal},          {"MAX", &ParamMux::Mean}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.first ? row.first : "absent");
        Orvel::Containers::CNamedAttributes attributes;
        if (row.first)
            attributes.SetAttribute("mux_function", row.first);
        EXPECT_EQ(factory.ParseParamMuxFunction(attributes), row.second);
    }

    struct SCurveRow
    {
        const char* name;
        float value; // of the operation over the operands 6 and 3
    };
    for (const SCurveRow& row :
         {SCurveRow{"+", 9.0f}, SCurveRow{"-", 3.0f}, SCurveRow{"/", 2.0f}, SCurveRow{"*", 18.0f}})
    {
        SCOPED_TRACE(row.name);
        Orvel::Containers::CNamedAttributes attributes;
        attributes.SetAttribute("mux_function", row.name);
        std::unique_ptr<Orvel::Math::TNFunctionsAggregate<Orvel::Math::IFunction>> operation(
            factory.ParseCurveMuxFunction(attributes));
        ASSERT_NE(operation, nullptr);
        Orvel::Math::CConstantFunction six(6.0f), three(3.0f);
        operation->SetCount(2);
        operation->SetFunction(0, &six);
        operation->SetFunction(1, &three);
        EXPECT_EQ(operation->Evaluate(0.0f), row.value);
    }
    for (const char* name : {"", "plus", "++"})
    {
        Orvel::Containers::CNamedAttributes attributes;
        attributes.SetAttribute("mux_function", name);
        EXPECT_EQ(factory.ParseCurveMuxFunction(attributes), nullptr) << name;
    }
    EXPECT_EQ(factory.ParseCurveMuxFunction(Orvel::Containers::CNamedAttributes()), nullptr);
}

TEST_F(ModelFactory, AStringWithoutDefaultIsEmpty)
{
    EXPECT_TRUE(ParseModel(R"(<MODEL><STRING id="s" exposed="true" comment="Some text"/></MODEL>)"));
    ASSERT_NE(String("s"), nullptr);
    EXPECT_STREQ(String("s")->GetValue(), "");
    EXPECT_STREQ(String("s")->GetInfo().GetDefaultValue(), "");
    EXPECT_STREQ(String("s")->GetInfo().GetDescription(), "Some text");
    EXPECT_STREQ(String("s")->GetInfo().GetName(), "");
}

TEST_F(ModelFactory, AnItemModelEntersItsObjectsIntoTheParent)
{
    CSkinModel item(nullptr, nullptr, nullptr);
    CSkinParser itemParser(&log);
    CSkinModelFactory itemFactory(&log, &itemParser, &item, &model);
    EXPECT_EQ(itemFactory.GetLookupDictionary(), &model.GetDynamicObjects());
    EXPECT_EQ(itemFactory.GetExposure(), model.GetExposure());
    model.GetExposure()->RequestName("list[*]");
    model.GetExposure()->RequestName("taken");
    // The parent already holds "taken".
    auto* parentParam = new Orvel::DataModel::Objects::CCaptureParam();
    ASSERT_TRUE(model.AddParam("taken", parentParam, eRequestObject, 1));

    Orvel::Containers::CNamedAttributes attributes;
    attributes.SetAttribute("id", "list[0]");
    attributes.SetAttribute("persistent", "true");
    attributes.SetAttribute("default", "2");
    attributes.SetAttribute("max", "4");
    EXPECT_TRUE(itemFactory.OpenParam(attributes));
    attributes.SetAttribute("id", "taken");
    attributes.SetAttribute("persistent", "false");
    EXPECT_TRUE(itemFactory.OpenParam(attributes));
    ASSERT_NE(item.GetDynamicObjects().Get("list[0]"), nullptr);
    EXPECT_EQ(model.GetDynamicObjects().Get("list[0]"), nullptr);

    EXPECT_FALSE(itemFactory.CloseModel());
    EXPECT_EQ(model.GetDynamicObjects().Get("list[0]"), item.GetDynamicObjects().Get("list[0]"));
    EXPECT_NE(item.GetPersistentObjects().Get("list[0]"), nullptr);
    EXPECT_NE(model.GetPersistentObjects().Get("list[0]"), nullptr);
    EXPECT_TRUE(SkinTest::HasMessage(
        log, 0, "'taken' : this object identifier already exists, use another identifier."));
    EXPECT_TRUE(item.IsEnabled());
    // The parent's own object is untouched; the item's stays the item's.
    EXPECT_EQ(Param("taken"), parentParam);
    // Objects entered into the parent go before the item model dies.
    RemoveModelObjects(model, item);
}

TEST_F(ModelFactory, RefusedCurvesAndStrings)
{
    EXPECT_FALSE(ParseModel(R"(<MODEL>
        <CURVE id="c" exposed="true" y_default="1"/>
        <CURVE id="c" exposed="true" x_type="enumeration" x_enum_values="a;b"/>
        <STRING id="s" persistent="true" default="first"/>
        <STRING id="s" persistent="true" default="second"/>
      </MODEL>)"));
    // A refused curve still queues its ids (hence the warning) and leaves no
    // value names; a refused string does not fail the element.
    EXPECT_EQ(Errors(),
              (TMessages{{0u, "'c' : this object identifier already exists, use another identifier."},
                         {0u, "'s' : this object identifier already exists, use another identifier."},
                         {1u, "s: cannot make object persistent (already persistent or unknown object)."},
                         {1u, "c: cannot expose object (already exposed or unknown object)."},
                         {0u, "Fatal error: model parsing failed"}}));
    EXPECT_EQ(Curve("c")->GetValue().Evaluate(0.0f), 1.0f);
    EXPECT_EQ(Find("cx_.enum_values"), nullptr);
    EXPECT_STREQ(String("s")->GetValue(), "first");
}
