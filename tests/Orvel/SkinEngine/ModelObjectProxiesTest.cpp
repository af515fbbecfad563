/*
 * Drives CreateModelObjectProxies from a source model to a target model and checks which names,
 * interfaces and values arrive in the target. The fixture fills and exposes the source, and each
 * test then makes one creation call and looks the results up by name in the target's dynamic
 * objects. Each model has its own queueing invoker, so a test decides when work queued for the
 * proxy side runs. The captured objects belong to the fixture or to a test and are registered by
 * address, so they must stay alive until the models are cleared.
 */
#include <gtest/gtest.h>

#include <string>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/ProxyTestSupport.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/ModelObjectProxies.h"
#include "Orvel/SkinEngine/SkinModel.h"

using Orvel::DataModel::Objects::CCaptureCurve;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CCaptureString;
using Orvel::DataModel::Objects::CCaptureSurface;
using Orvel::Runtime::IDynamicObject;
using Orvel::SkinEngine::CreateModelObjectProxies;
using Orvel::SkinEngine::CSkinModel;
using Orvel::SkinEngine::TConstCurve;
using Orvel::SkinEngine::TConstParam;
using Orvel::SkinEngine::TConstString;
using Orvel::SkinEngine::TConstSurface;
using Orvel::SkinEngine::TCurve;
using Orvel::SkinEngine::TParam;
using Orvel::SkinEngine::TString;
using Orvel::SkinEngine::TSurface;
using OrvelTest::CQueueInvoker;

namespace
{

// A source model "plug" on one invoker with one object of each kind, all
// exposed, plus one object that is only named; a target model on another.
class ModelObjectProxies : public ::testing::Test
{
protected:
    ModelObjectProxies() : source(nullptr, &sourceSide, &log), target(nullptr, &proxySide, &log)
    {
        source.SetName("plug");
        // The range 0 to 10 holds every value the tests give gain: 2, 7 and 4.
        gain.GetOwnInfo().SetMin(0.0f);
        gain.GetOwnInfo().SetMax(10.0f);
        gain.SetValue(2.0f);
        level.GetOwnInfo().SetMax(1.0f);
        level.SetValue(0.5f);
        hidden.SetValue(3.0f);
        title.SetValue("Mid");
        label.SetValue("Side");
        Add(source.AddParam("gain", &gain, Orvel::SkinEngine::eRequestStandard, 0), "gain");
        // The cast registers level through its read-only face. gain above is passed as it is and
        // ends up writable, so the pair covers both kinds of parameter.
        Add(source.AddParam("level", static_cast<TConstParam*>(&level), Orvel::SkinEngine::eRequestStandard,
                            0),
            "level");
        Add(source.AddCurve("response", static_cast<TCurve*>(&response), Orvel::SkinEngine::eRequestStandard,
                            0),
            "response");
        Add(source.AddCurve("meter", static_cast<TConstCurve*>(&meterCurve),
                            Orvel::SkinEngine::eRequestStandard, 0),
            "meter");
        Add(source.AddString("title", static_cast<TString*>(&title), Orvel::SkinEngine::eRequestStandard, 0),
            "title");
        Add(source.AddString("label", static_cast<TConstString*>(&label), Orvel::SkinEngine::eRequestStandard,
                             0),
            "label");
        Add(source.AddSurface("map", static_cast<TConstSurface*>(&map), Orvel::SkinEngine::eRequestStandard,
                              0),
            "map");
        // Registered directly instead of through Add, so ExposeObject is not called for it and it
        // must not turn up in the target.
        EXPECT_TRUE(source.AddParam("hidden", &hidden, Orvel::SkinEngine::eRequestStandard, 0));
    }
    // The target is emptied first, so its proxies go while the source objects they were made from
    // are still registered.
    ~ModelObjectProxies() override
    {
        target.Clear();
        source.Clear();
    }
    // The AddParam, AddCurve or similar call is evaluated as the argument, so the object is
    // already in the model when ExposeObject looks up its id. Both checks are non-fatal: a failure
    // prints the id and the remaining objects are still set up.
    void Add(bool added, const char* id)
    {
        EXPECT_TRUE(added) << id;
        EXPECT_TRUE(source.ExposeObject(id)) << id;
    }
    IDynamicObject* Find(const char* name) { return target.GetDynamicObjects().Get(name); }
    // Null means either that no object has this name or that the object lacks the interface. Tests
    // that must tell these apart call Find first.
    template <class T> T* FaceOf(const char* name)
    {
        IDynamicObject* object = Find(name);
        return object ? static_cast<T*>(object->GetInterface(T::InterfaceGuid)) : nullptr;
    }

    // Declaration order matters: members are destroyed in reverse, so both models go before the
    // objects, the log and the invokers whose addresses they were given.
    CQueueInvoker sourceSide;
    CQueueInvoker proxySide;
    Orvel::CoreUtilities::CMemMessageLog log;
    CCaptureParam gain, level, hidden;
    CCaptureCurve response, meterCurve;
    CCaptureString title, label;
    CCaptureSurface map;
    CSkinModel source;
    CSkinModel target;
};

} // namespace

TEST_F(ModelObjectProxies, WithoutAnExposureEveryExposedObjectIsPublishedByItsKind)
{
    EXPECT_TRUE(CreateModelObjectProxies(target, source, nullptr));

    // One row per exposed object with the interfaces it must answer. A writable object also
    // answers the const face, so plug.gain has true for both parameter columns, while plug.level
    // has only the const one.
    struct SCase
    {
        const char* name;
        bool writableParam, constParam, writableCurve, constCurve, writableString, constString, constSurface;
    };
    const SCase cases[] = {
        {"plug.gain", true, true, false, false, false, false, false},
        {"plug.level", false, true, false, false, false, false, false},
        {"plug.response", false, false, true, true, false, false, false},
        {"plug.meter", false, false, false, true, false, false, false},
        {"plug.title", false, false, false, false, true, true, false},
        {"plug.label", false, false, false, false, false, true, false},
        {"plug.map", false, false, false, false, false, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stops on a missing object, because the false columns below would otherwise pass on the
        // null that FaceOf returns for an unknown name.
        ASSERT_NE(nullptr, Find(c.name));
        EXPECT_EQ(c.writableParam, FaceOf<TParam>(c.name) != nullptr);
        EXPECT_EQ(c.constParam, FaceOf<TConstParam>(c.name) != nullptr);
        EXPECT_EQ(c.writableCurve, FaceOf<TCurve>(c.name) != nullptr);
        EXPECT_EQ(c.constCurve, FaceOf<TConstCurve>(c.name) != nullptr);
        EXPECT_EQ(c.writableString, FaceOf<TString>(c.name) != nullptr);
        EXPECT_EQ(c.constString, FaceOf<TConstString>(c.name) != nullptr);
        EXPECT_EQ(c.constSurface, FaceOf<TConstSurface>(c.name) != nullptr);
        // No row expects a writable surface, not even plug.map, which was registered as const.
        EXPECT_EQ(nullptr, FaceOf<TSurface>(c.name));
    }
    // the standard mask: descriptor and default, no range
    EXPECT_NE(nullptr, Find("plug.gain.info"));
    EXPECT_NE(nullptr, Find("plug.gain.default"));
    // gain does have a minimum set by the fixture, so the name is absent because of the mask and
    // not for want of a range.
    EXPECT_EQ(nullptr, Find("plug.gain.min"));
    // only exposed objects go, and nothing under the bare ids
    EXPECT_EQ(nullptr, Find("plug.hidden"));
    EXPECT_EQ(nullptr, Find("gain"));
}

TEST_F(ModelObjectProxies, TheProxiesCarryValuesBothWaysThroughTheInvokers)
{
    ASSERT_TRUE(CreateModelObjectProxies(target, source, nullptr));
    TParam* proxy = FaceOf<TParam>("plug.gain");
    ASSERT_NE(nullptr, proxy);
    EXPECT_FLOAT_EQ(2.0f, proxy->GetValue());

    // a write reaches the source through the source side
    const int invokes = sourceSide.invokeCount;
    // The count is taken just before this write and compared with greater-than, so calls made
    // while the proxies were created do not matter.
    proxy->SetValue(7.0f);
    EXPECT_FLOAT_EQ(7.0f, gain.GetValue());
    EXPECT_GT(sourceSide.invokeCount, invokes);

    // a change of the source waits for the proxy side
    gain.SetValue(4.0f);
    // The proxy still shows the 7 written above although the source already holds 4. The new value
    // arrives only when the proxy side's queue is run.
    EXPECT_FLOAT_EQ(7.0f, proxy->GetValue());
    proxySide.RunAll();
    EXPECT_FLOAT_EQ(4.0f, proxy->GetValue());

    TString* text = FaceOf<TString>("plug.title");
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("Mid", text->GetValue());
    // Like the parameter write, this is visible in the source at once, without running the proxy
    // queue.
    text->SetValue("Both");
    EXPECT_STREQ("Both", title.GetValue());
}

TEST_F(ModelObjectProxies, AnExposurePublishesOnlyTheNamesItRequestsWithTheirMasks)
{
    Orvel::SkinEngine::CSkinModelExposure exposure;
    exposure.RequestName("plug.gain.max");
    exposure.RequestName("plug.meter.x_info");
    exposure.RequestName("plug.label");
    exposure.RequestName("plug.title.info"); // a derived name does not publish a string
    // The result is true even though the request for plug.title.info yields no object.
    EXPECT_TRUE(CreateModelObjectProxies(target, source, &exposure));

    // Requesting plug.gain.max publishes that derived object alone, without its parent. The same
    // holds for plug.meter.x_info and plug.meter.
    EXPECT_EQ(nullptr, Find("plug.gain"));
    EXPECT_NE(nullptr, Find("plug.gain.max"));
    EXPECT_EQ(nullptr, Find("plug.gain.info"));
    EXPECT_EQ(nullptr, Find("plug.meter"));
    EXPECT_NE(nullptr, Find("plug.meter.x_info"));
    EXPECT_NE(nullptr, Find("plug.label"));
    EXPECT_EQ(nullptr, Find("plug.title"));
    EXPECT_EQ(nullptr, Find("plug.level"));
    EXPECT_EQ(nullptr, Find("plug.response"));
    EXPECT_EQ(nullptr, Find("plug.map"));
}

TEST_F(ModelObjectProxies, ASourceWithoutANamePublishesTheBareIds)
{
    // With an empty name the separating dot goes too: the id is "gain", not ".gain".
    source.SetName("");
    EXPECT_TRUE(CreateModelObjectProxies(target, source, nullptr));
    EXPECT_NE(nullptr, FaceOf<TParam>("gain"));
    EXPECT_NE(nullptr, FaceOf<TConstCurve>("meter"));
    EXPECT_EQ(nullptr, Find("plug.gain"));
}

TEST_F(ModelObjectProxies, ATakenNameGivesFalseAndTheOthersAreStillPublished)
{
    CCaptureParam taken;
    ASSERT_TRUE(target.AddParam("plug.gain", &taken, Orvel::SkinEngine::eRequestObject, 0));
    EXPECT_FALSE(CreateModelObjectProxies(target, source, nullptr));
    // The same pointer comes back, so the object registered first keeps the name and is not
    // replaced by a proxy.
    EXPECT_EQ(static_cast<TParam*>(&taken), FaceOf<TParam>("plug.gain"));
    EXPECT_NE(nullptr, Find("plug.level"));
    EXPECT_GT(log.GetMessageCount(0), 0u);
    // taken is a local and dies before the fixture's destructor runs, so the target has to let go
    // of it here.
    target.Clear();
}

TEST_F(ModelObjectProxies, AnEmptySourceAddsNothingAndSucceeds)
{
    // Declared before the model that uses it, so it is destroyed after that model.
    CQueueInvoker otherSide;
    CSkinModel empty(nullptr, &otherSide, nullptr);
    EXPECT_TRUE(CreateModelObjectProxies(target, empty, nullptr));
    EXPECT_EQ(0, target.GetOwnedObjectCount());
}

TEST_F(ModelObjectProxies, ASourceWhoseThreadIsGonePublishesNothing)
{
    // The source side now refuses calls, so creation must fail without leaving a partial set in
    // the target.
    sourceSide.acceptInvoke = false;
    EXPECT_FALSE(CreateModelObjectProxies(target, source, nullptr));
    EXPECT_EQ(nullptr, Find("plug.gain"));
    EXPECT_EQ(0, target.GetOwnedObjectCount());
    // Restored before the fixture's destructor clears the source. The checks above are non-fatal,
    // so this line is reached even when one fails.
    sourceSide.acceptInvoke = true;
}
