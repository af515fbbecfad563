/*
 * Checks how a skin model enters objects under names, hands them out by interface and lets them go
 * again. An Add call takes a request mask, which decides whether the object itself and derived
 * names such as "gain.max" are entered, and a flag that gives the object to the model. The test
 * objects write their disconnection and destruction to one shared journal, which the fixture
 * empties before each test, so the order of these steps can be compared. Refusals are checked
 * through return values, the names left in the dictionaries and the messages in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "SkinTestSupport.h"

using namespace Orvel::SkinEngine;
using Orvel::CoreUtilities::CMemMessageLog;
using Orvel::DataModel::Objects::CCaptureCurve;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CCaptureString;
using Orvel::DataModel::Objects::CCaptureSurface;
using Orvel::DataModel::Objects::IConstParamInfo;
using Orvel::Runtime::IDynamicObject;

namespace
{

// The end of the message for a name that is taken. A test puts the quote and the id in front, as
// in "'gain" + kDuplicate.
const std::string kDuplicate = "' : this object identifier already exists, use another identifier.";

// Names of destroyed and disconnected test objects, in order.
std::vector<std::string>& Journal()
{
    // One list for the whole test run, built on first use. Entries of one test would show up in
    // the next if the fixture did not clear it.
    static std::vector<std::string> journal;
    return journal;
}

// A model parameter that records its destruction.
class CNamedParam : public CCaptureParam
{
public:
    explicit CNamedParam(std::string name, float min = 0.0f, float max = 1.0f, float defaultValue = 0.0f)
        : m_name(std::move(name))
    {
        GetOwnInfo().AssignName(m_name.c_str());
        GetOwnInfo().SetMin(min);
        GetOwnInfo().SetMax(max);
        GetOwnInfo().SetDefault(defaultValue);
    }
    ~CNamedParam() override { Journal().push_back("~" + m_name); }

private:
    std::string m_name;
};

// Records its Disconnect, so a test can see whether it came and whether it came before the
// destruction. The tests cast it to TParamWrapper when adding it, because the type of the argument
// picks the form of AddParam.
class CParamWrapper : public CNamedParam, public virtual TParamWrapper
{
public:
    using CNamedParam::CNamedParam;
    void Disconnect() override { Journal().push_back("disconnect " + Name()); }
    std::string Name() const { return GetInfo().GetName(); }
};

// The update does nothing: the tests look at how the model enters and counts proxies, not at
// refreshed values.
class CParamProxy : public CNamedParam, public virtual TParamProxy
{
public:
    using CNamedParam::CNamedParam;
    void UpdateProxyValue() override {}
};

// A proxy with a refresh time of its own. The model offers that under the object's name as the
// IRefreshTime interface.
class CParamTimerProxy : public CNamedParam, public virtual TParamTimerProxy
{
public:
    using CNamedParam::CNamedParam;
    void UpdateProxyValue() override {}
    void SetRefreshTime(int ms) override { refresh = ms; }
    int GetRefreshTime() const override { return refresh; }
    int refresh = 50;
};

class CCurveProxy : public CCaptureCurve, public virtual TCurveProxy
{
public:
    void UpdateProxyValue() override {}
};

// Implements the read-only timer form. Although its base class is a writable curve, the model
// therefore offers no TCurve for it.
class CCurveTimerProxy : public CCaptureCurve, public virtual TConstCurveTimerProxy
{
public:
    void UpdateProxyValue() override {}
    void SetRefreshTime(int) override {}
    int GetRefreshTime() const override { return 20; }
};

// Records only Disconnect. Its destruction leaves nothing in the journal, which matters wherever a
// whole journal is compared.
class CStringWrapper : public CCaptureString, public virtual TStringWrapper
{
public:
    void Disconnect() override { Journal().push_back("disconnect string"); }
};

class CSurfaceProxy : public CCaptureSurface, public virtual TSurfaceProxy
{
public:
    void UpdateProxyValue() override {}
};

class CCollection : public virtual Orvel::DataModel::ICollection
{
public:
    int GetCount() const override { return count; }
    void SetCount(int newCount) override
    {
        // Listeners of the changing event get the new number while GetCount still answers the old
        // one; the changed event comes when both agree.
        changing.Notify(newCount);
        count = newCount;
        changed.Notify();
    }
    void Disconnect() override { Journal().push_back("disconnect collection"); }
    Orvel::Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return changing; }
    Orvel::Core::IEventProvider& GetCountChangedEvent() override { return changed; }

    int count = 0;
    Orvel::Core::TArgEventProvider<int> changing;
    Orvel::Core::CEventProvider changed;
};

// Records disconnection and destruction alike. It can be added as a link or, cast to IDisconnect,
// as a plain object to disconnect.
class CLink : public virtual Orvel::DataModel::IDisconnectAndPause
{
public:
    explicit CLink(std::string name) : name(std::move(name)) {}
    ~CLink() override { Journal().push_back("~" + name); }
    void Disconnect() override { Journal().push_back("disconnect " + name); }
    void SetPaused(bool) override {}
    std::string name;
};

// Counts the notifications of an event.
class CCounter
{
public:
    // Listens from here until destruction and keeps a pointer to the event, so the counter has to
    // go before the object that owns the event.
    explicit CCounter(Orvel::Core::IEventProvider& event) : m_event(&event), m_command(this, &CCounter::Count)
    {
        event.AddListener(&m_command);
    }
    ~CCounter() { m_event->RemoveListener(&m_command); }
    int count = 0;

private:
    void Count() { ++count; }
    Orvel::Core::IEventProvider* m_event;
    Orvel::Core::TCommand<CCounter> m_command;
};

// Looks up a name and asks the object for interface T. Null means either an unknown name or an
// object without that interface, so a null result alone does not tell which. Taking the guid from
// T keeps the requested interface and the resulting pointer type in step.
template <class T> T* Face(ISkinModel& model, const char* name)
{
    IDynamicObject* object = model.GetDynamicObjects().Find(name);
    return object ? static_cast<T*>(object->GetInterface(T::InterfaceGuid)) : nullptr;
}

bool HasFace(ISkinModel& model, const char* name, const char* guid)
{
    IDynamicObject* object = model.GetDynamicObjects().Find(name);
    return object && object->GetInterface(guid) != nullptr;
}

// Copies the names and sorts them, so a test can compare with a fixed list whatever order the
// dictionary uses. The iterator belongs to the caller, hence the unique_ptr.
std::vector<std::string> Names(ISkinDynamicObjectsDictionary& dictionary)
{
    std::vector<std::string> names;
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> it(dictionary.CreateNameIterator());
    for (it->MoveFirst(); !it->IsEnd(); it->MoveNext())
        names.emplace_back(it->GetCurrent());
    std::sort(names.begin(), names.end());
    return names;
}

class SkinModel : public ::testing::Test
{
protected:
    SkinModel() { Journal().clear(); }
    // Declared before the model, so it is built first and destroyed last; the model's dictionary
    // refers to it.
    CMemMessageLog log;
    CSkinModel model{nullptr, nullptr, &log};
};

} // namespace

TEST_F(SkinModel, NewModelIsEmptyDisabledAndNameless)
{
    EXPECT_STREQ("", model.GetName());
    EXPECT_FALSE(model.IsEnabled());
    model.SetName("plugin");
    EXPECT_STREQ("plugin", model.GetName());
    EXPECT_EQ(0, static_cast<int>(Names(model.GetDynamicObjects()).size()));
    // Only the dictionary of all objects gets the log. The persistent and exposed ones have none
    // to report to.
    EXPECT_EQ(&log, model.GetDynamicObjects().GetMessageLog());
    EXPECT_EQ(nullptr, model.GetPersistentObjects().GetMessageLog());
    EXPECT_EQ(nullptr, model.GetExposedObjects().GetMessageLog());
}

TEST_F(SkinModel, HandsOutItsServices)
{
    // Arbitrary addresses that are only compared. Nothing may be called through them, which
    // includes the model's constructor and destructor.
    auto* timer = reinterpret_cast<Orvel::System::ITimerProvider*>(0x1000);
    auto* invoker = reinterpret_cast<Orvel::System::IThreadInvoker*>(0x2000);
    CSkinModel other(timer, invoker, nullptr);
    EXPECT_EQ(timer, other.GetTimerProvider());
    EXPECT_EQ(invoker, other.GetThreadInvoker());
}

TEST_F(SkinModel, Placeholders)
{
    // For each kind of object the model has a placeholder to show where an id is not found. The
    // name is "?" and the description says which kind is missing; the parameter's range is zero.
    // The axes of a curve leave their description empty, as the curve itself carries the message.
    const IConstParamInfo& param = model.GetNotFoundParam()->GetInfo();
    EXPECT_EQ(2, param.GetType());
    EXPECT_EQ(0.0f, param.GetMin());
    EXPECT_EQ(0.0f, param.GetMax());
    EXPECT_EQ(0.0f, param.GetDefault());
    EXPECT_STREQ("?", param.GetName());
    EXPECT_STREQ("?", param.GetUnit());
    EXPECT_STREQ("Parameter not found", param.GetDescription());
    EXPECT_EQ(0.0f, model.GetNotFoundParam()->GetValue());

    const auto& curve = model.GetNotFoundCurve()->GetInfo();
    EXPECT_STREQ("?", curve.GetName());
    EXPECT_STREQ("Curve not found", curve.GetDescription());
    for (const IConstParamInfo* axis : {&curve.GetXInfo(), &curve.GetYInfo()})
    {
        EXPECT_EQ(2, axis->GetType());
        EXPECT_STREQ("?", axis->GetName());
        EXPECT_STREQ("?", axis->GetUnit());
        EXPECT_STREQ("", axis->GetDescription());
        EXPECT_EQ(0.0f, axis->GetMax());
    }

    const auto& surface = model.GetNotFoundSurface()->GetInfo();
    EXPECT_STREQ("?", surface.GetName());
    EXPECT_STREQ("Surface not found", surface.GetDescription());
    for (const IConstParamInfo* axis : {&surface.GetXInfo(), &surface.GetYInfo(), &surface.GetZInfo()})
    {
        EXPECT_STREQ("?", axis->GetName());
        EXPECT_STREQ("?", axis->GetUnit());
    }

    EXPECT_STREQ("?", model.GetNotFoundString()->GetInfo().GetName());
    EXPECT_STREQ("String not found", model.GetNotFoundString()->GetInfo().GetDescription());
    EXPECT_STREQ("?", model.GetNotFoundString()->GetValue());
    EXPECT_STREQ("?", model.GetNotFoundAction()->GetInfo().GetName());
    EXPECT_STREQ("Action not found", model.GetNotFoundAction()->GetInfo().GetDescription());
}

TEST_F(SkinModel, MaskZeroDestroysAnOwnedObjectAtOnce)
{
    // With mask 0 no name would lead to the object, so the model destroys it inside the call. The
    // call still returns true, which means the pointer must not be used afterwards even on
    // success.
    EXPECT_TRUE(model.AddParam("gain", new CNamedParam("gain"), 0, 1));
    EXPECT_EQ(std::vector<std::string>{"~gain"}, Journal());
    EXPECT_EQ(0, static_cast<int>(Names(model.GetDynamicObjects()).size()));
    EXPECT_EQ(0, model.GetOwnedObjectCount());

    // With the ownership flag 0 the object stays with the test, and the same mask leaves it alone.
    // Destroying it here would hit an object on the stack.
    CNamedParam kept("kept");
    EXPECT_TRUE(model.AddParam("kept", &kept, 0, 0));
    EXPECT_EQ(0, static_cast<int>(Names(model.GetDynamicObjects()).size()));
}

TEST_F(SkinModel, MaskZeroDestroysAnOwnedWrapperAtOnce)
{
    EXPECT_TRUE(model.AddParam("w", static_cast<TParamWrapper*>(new CParamWrapper("w")), 0, 1));
    EXPECT_TRUE(model.AddString("s", static_cast<TStringWrapper*>(new CStringWrapper()), 0, 1));
    EXPECT_EQ(0, model.GetDisconnectCount());
    EXPECT_EQ(0, model.GetOwnedObjectCount());
    // No "disconnect w" appears: the wrapper is destroyed without ever being put on the disconnect
    // list. The string is gone as well, but its class does not record that.
    EXPECT_EQ(std::vector<std::string>{"~w"}, Journal());
}

TEST_F(SkinModel, WritableParameterFacesAndNames)
{
    auto* param = new CNamedParam("Gain", -12, 12, 0);
    EXPECT_TRUE(model.AddParam("gain", param, eRequestAllParam, 1));
    EXPECT_EQ((std::vector<std::string>{"gain", "gain.default", "gain.info", "gain.max", "gain.min"}),
              Names(model.GetDynamicObjects()));
    EXPECT_EQ(param, Face<TParam>(model, "gain"));
    // The casts convert to each base before comparing. With several bases, an interface pointer
    // need not have the same address as the object.
    EXPECT_EQ(static_cast<TConstParam*>(param), Face<TConstParam>(model, "gain"));
    EXPECT_EQ(static_cast<Orvel::Core::IValueChangedEventProvider*>(param),
              Face<Orvel::Core::IValueChangedEventProvider>(model, "gain"));
    EXPECT_FALSE(HasFace(model, "gain", Orvel::Core::IRefreshTime::InterfaceGuid));
    // The ".info" name leads to the parameter's own descriptor and not to a copy. It answers for
    // the descriptor interface only, so it cannot be taken for a parameter.
    EXPECT_EQ(&param->GetInfo(), Face<IConstParamInfo>(model, "gain.info"));
    EXPECT_FALSE(HasFace(model, "gain.info", TConstParam::InterfaceGuid));
    // The derived parameters of a model parameter are writable.
    for (const char* name : {"gain.default", "gain.min", "gain.max"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, Face<TParam>(model, name));
    }
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(SkinModel, ReadOnlyParameterFaces)
{
    CNamedParam param("p");
    // The model goes by the type it is handed, not by what the object could do. Cast to
    // TConstParam, a writable parameter is read-only under its own name and under its derived
    // names.
    EXPECT_TRUE(model.AddParam("p", static_cast<TConstParam*>(&param), eRequestAllParam, 0));
    EXPECT_NE(nullptr, Face<TConstParam>(model, "p"));
    EXPECT_EQ(nullptr, Face<TParam>(model, "p"));
    for (const char* name : {"p.default", "p.min", "p.max"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, Face<TConstParam>(model, name));
        EXPECT_EQ(nullptr, Face<TParam>(model, name));
    }
    // The parameter is the test's: the model lets go of it first.
    model.Clear();
}

TEST_F(SkinModel, DescriptorMaskAloneHidesTheObject)
{
    EXPECT_TRUE(model.AddParam("gain", new CNamedParam("gain"), eRequestInfo, 1));
    EXPECT_EQ(std::vector<std::string>{"gain.info"}, Names(model.GetDynamicObjects()));
    // Only "gain.info" was entered, so there is no "gain" to make persistent or to expose,
    // although the model owns the object.
    EXPECT_FALSE(model.MakePersistent("gain", false));
    EXPECT_FALSE(model.ExposeObject("gain"));
    EXPECT_EQ(1, model.GetOwnedObjectCount());
}

TEST_F(SkinModel, DuplicateIdIsRefusedWithoutDescriptorsAndTheObjectIsStillOwned)
{
    EXPECT_TRUE(model.AddParam("gain", new CNamedParam("first"), eRequestObject, 1));
    // The object's own name is tried first, and its refusal ends the call: one message, and no
    // derived name of the second object. Since the flag gave the object away, the model keeps it
    // until Clear even though no name leads to it, and the caller must not delete it.
    EXPECT_FALSE(model.AddParam("gain", new CNamedParam("second"), eRequestAllParam, 1));
    EXPECT_EQ(std::vector<std::string>{"gain"}, Names(model.GetDynamicObjects()));
    const std::vector<std::pair<uint32_t, std::string>> expected{{0u, "'gain" + kDuplicate}};
    EXPECT_EQ(expected, SkinTest::Messages(log));
    EXPECT_EQ(2, model.GetOwnedObjectCount());
    EXPECT_TRUE(Journal().empty());
    model.Clear();
    EXPECT_EQ((std::vector<std::string>{"~first", "~second"}), Journal());
}

TEST_F(SkinModel, RefusedAddTakesOutTheNamesItEntered)
{
    // "gain.default" is taken, so the parameter cannot be entered completely.
    EXPECT_TRUE(model.AddParam("gain.default", new CNamedParam("other"), eRequestObject, 1));
    {
        CNamedParam param("gain");
        // "gain" itself is free, but "gain.default" is refused, and what had been entered is taken
        // out again. Otherwise the dictionary would refer to a parameter that is destroyed at the
        // end of this block.
        EXPECT_FALSE(model.AddParam("gain", &param, eRequestStandard, 0));
        EXPECT_EQ(std::vector<std::string>{"gain.default"}, Names(model.GetDynamicObjects()));
        const std::vector<std::pair<uint32_t, std::string>> expected{{0u, "'gain.default" + kDuplicate}};
        EXPECT_EQ(expected, SkinTest::Messages(log));
        // The caller may destroy its refused object: nothing refers to it.
    }
    EXPECT_EQ(nullptr, GetTypedObject<TConstParam>(model.GetDynamicObjects(), "gain"));
    model.Clear();
    // "~gain" comes from the end of the block above, "~other" from Clear.
    EXPECT_EQ((std::vector<std::string>{"~gain", "~other"}), Journal());
}

TEST_F(SkinModel, ReadOnlyMinimumIsASnapshotOfTheRange)
{
    CNamedParam param("Level", 0, 10, 4);
    EXPECT_TRUE(model.AddParam("p", static_cast<TConstParam*>(&param), eRequestMin, 0));
    TConstParam* min = Face<TConstParam>(model, "p.min");
    ASSERT_NE(nullptr, min);
    // The value is the lower end of the range 0 to 10. Its own descriptor has that one number as
    // minimum, maximum and default, and its name is the parameter's with " Min" added.
    EXPECT_EQ(0.0f, min->GetValue());
    EXPECT_EQ(0.0f, min->GetInfo().GetMin());
    EXPECT_EQ(0.0f, min->GetInfo().GetMax());
    EXPECT_EQ(0.0f, min->GetInfo().GetDefault());
    EXPECT_STREQ("Level Min", min->GetInfo().GetName());
    // The parameter is the test's: the model lets go of it first.
    model.Clear();
}

TEST_F(SkinModel, ReadOnlyDerivedDescriptors)
{
    CNamedParam param("Level", 2, 10, 4);
    EXPECT_TRUE(model.AddParam("p", static_cast<TConstParam*>(&param), eRequestDefault | eRequestMax, 0));
    TConstParam* def = Face<TConstParam>(model, "p.default");
    TConstParam* max = Face<TConstParam>(model, "p.max");
    ASSERT_NE(nullptr, def);
    ASSERT_NE(nullptr, max);
    EXPECT_EQ(4.0f, def->GetValue());
    EXPECT_STREQ("Level Default", def->GetInfo().GetName());
    // A default may lie anywhere in the parameter's range, so its descriptor takes over 2 to 10.
    // The maximum below has 10 at both ends instead.
    EXPECT_EQ(2.0f, def->GetInfo().GetMin());
    EXPECT_EQ(10.0f, def->GetInfo().GetMax());
    EXPECT_EQ(4.0f, def->GetInfo().GetDefault());
    EXPECT_EQ(10.0f, max->GetValue());
    EXPECT_STREQ("Level Max", max->GetInfo().GetName());
    EXPECT_EQ(10.0f, max->GetInfo().GetMin());
    EXPECT_EQ(10.0f, max->GetInfo().GetMax());
    EXPECT_EQ(10.0f, max->GetInfo().GetDefault());
    // A change of the descriptor reads and is announced through the derived
    // parameter.
    {
        // The counter lives in a block of its own, so it stops listening before Clear removes the
        // derived parameter that owns the event.
        CCounter changes(max->GetValueChangedEvent());
        param.GetOwnInfo().SetMax(20);
        EXPECT_EQ(20.0f, max->GetValue());
        EXPECT_EQ(1, changes.count);
    }
    // The parameter is the test's: the model lets go of it first.
    model.Clear();
}

TEST_F(SkinModel, ModelParameterDerivedValuesAreWritable)
{
    auto* param = new CNamedParam("Gain", -12, 12, 0);
    EXPECT_TRUE(model.AddParam("gain", param, eRequestDefault | eRequestMin | eRequestMax, 1));
    TParam* def = Face<TParam>(model, "gain.default");
    ASSERT_NE(nullptr, def);
    // Writing the derived parameter changes the descriptor of the real one. The derived
    // parameter's own range is the whole float range, and its own default stays at the 0 that the
    // parameter had when it was added, even though the value is now 7.
    def->SetValue(7);
    EXPECT_EQ(7.0f, param->GetInfo().GetDefault());
    EXPECT_EQ(7.0f, def->GetValue());
    EXPECT_EQ(-FLT_MAX, def->GetInfo().GetMin());
    EXPECT_EQ(FLT_MAX, def->GetInfo().GetMax());
    EXPECT_EQ(0.0f, def->GetInfo().GetDefault());

    TParam* min = Face<TParam>(model, "gain.min");
    TParam* max = Face<TParam>(model, "gain.max");
    // The limits -12 and 12 serve as the defaults of the two derived parameters, but they do not
    // bound them: 24 and -24 are accepted further down.
    EXPECT_EQ(-12.0f, min->GetInfo().GetDefault());
    EXPECT_EQ(12.0f, max->GetInfo().GetDefault());
    EXPECT_EQ(-FLT_MAX, max->GetInfo().GetMin());
    EXPECT_STREQ("Gain Min", min->GetInfo().GetName());
    max->SetValue(24);
    EXPECT_EQ(24.0f, param->GetInfo().GetMax());
    min->SetValue(-24);
    EXPECT_EQ(-24.0f, param->GetInfo().GetMin());
}

TEST_F(SkinModel, WrapperProxyAndTimerProxyForms)
{
    auto* wrapper = new CParamWrapper("w");
    auto* proxy = new CParamProxy("p");
    auto* timer = new CParamTimerProxy("t");
    EXPECT_TRUE(model.AddParam("w", static_cast<TParamWrapper*>(wrapper), eRequestStandard, 1));
    EXPECT_TRUE(model.AddParam("p", static_cast<TParamProxy*>(proxy), eRequestStandard, 1));
    EXPECT_TRUE(model.AddParam("t", static_cast<TParamTimerProxy*>(timer), eRequestStandard, 1));
    // Of the three, only the plain proxy "p" is counted; "t", with its own refresh time, is not.
    // Adding "cp" makes it 2.
    EXPECT_EQ(1, model.GetProxyCount());
    EXPECT_NE(nullptr, Face<TParam>(model, "w"));
    EXPECT_NE(nullptr, Face<TParam>(model, "p"));
    EXPECT_EQ(static_cast<Orvel::Core::IRefreshTime*>(timer), Face<Orvel::Core::IRefreshTime>(model, "t"));
    // Through any form but the model parameter's, derived parameters are
    // read-only.
    EXPECT_EQ(nullptr, Face<TParam>(model, "w.default"));
    EXPECT_NE(nullptr, Face<TConstParam>(model, "t.default"));

    EXPECT_TRUE(
        model.AddParam("cp", static_cast<TConstParamProxy*>(new CParamProxy("cp")), eRequestObject, 1));
    EXPECT_EQ(2, model.GetProxyCount());
    EXPECT_EQ(nullptr, Face<TParam>(model, "cp"));
    EXPECT_TRUE(model.AddParam("ct", static_cast<TConstParamTimerProxy*>(new CParamTimerProxy("ct")),
                               eRequestObject, 1));
    EXPECT_NE(nullptr, Face<Orvel::Core::IRefreshTime>(model, "ct"));
    EXPECT_EQ(nullptr, Face<TParam>(model, "ct"));

    // Disconnect empties the proxy list and calls the wrapper's Disconnect. The objects themselves
    // stay with the model until it is cleared or destroyed.
    model.Disconnect();
    EXPECT_EQ(0, model.GetProxyCount());
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "disconnect w"), Journal().end());
}

TEST_F(SkinModel, RefusedOwnedWrapperIsStillDisconnectedBeforeItGoes)
{
    EXPECT_TRUE(model.AddParam("w", new CNamedParam("taken"), eRequestObject, 1));
    EXPECT_FALSE(
        model.AddParam("w", static_cast<TParamWrapper*>(new CParamWrapper("refused")), eRequestObject, 1));
    // The refused wrapper was still taken over, both for disconnecting and for destruction. Clear
    // disconnects first and then destroys in the order of adding, so "taken" goes before
    // "refused".
    model.Clear();
    EXPECT_EQ((std::vector<std::string>{"disconnect refused", "~taken", "~refused"}), Journal());
}

TEST_F(SkinModel, CurveStringAndSurfaceDescriptors)
{
    auto* curve = new CCaptureCurve();
    EXPECT_TRUE(model.AddCurve("c", static_cast<TCurve*>(curve), eRequestObject | eRequestInfo, 1));
    // For a curve, the single descriptor bit stands for two names, one for each axis. A surface
    // gets ".z_info" in addition.
    EXPECT_EQ((std::vector<std::string>{"c", "c.x_info", "c.y_info"}), Names(model.GetDynamicObjects()));
    EXPECT_EQ(&curve->GetInfo().GetXInfo(), Face<IConstParamInfo>(model, "c.x_info"));
    EXPECT_EQ(&curve->GetInfo().GetYInfo(), Face<IConstParamInfo>(model, "c.y_info"));
    EXPECT_NE(nullptr, Face<TCurve>(model, "c"));

    auto* surface = new CSurfaceProxy();
    EXPECT_TRUE(
        model.AddSurface("s", static_cast<TSurfaceProxy*>(surface), eRequestObject | eRequestInfo, 1));
    EXPECT_EQ(&surface->GetInfo().GetZInfo(), Face<IConstParamInfo>(model, "s.z_info"));
    EXPECT_NE(nullptr, Face<TSurface>(model, "s"));
    EXPECT_TRUE(
        model.AddSurface("cs", static_cast<TConstSurface*>(new CCaptureSurface()), eRequestObject, 1));
    EXPECT_EQ(nullptr, Face<TSurface>(model, "cs"));
    EXPECT_NE(nullptr, Face<TConstSurface>(model, "cs"));

    auto* string = new CCaptureString();
    EXPECT_TRUE(model.AddString("t", static_cast<TString*>(string), eRequestObject | eRequestInfo, 1));
    // A string has no descriptor name. The bit is ignored and does not make the call fail.
    EXPECT_EQ(nullptr, model.GetDynamicObjects().Find("t.info"));
    EXPECT_NE(nullptr, Face<TString>(model, "t"));
    EXPECT_TRUE(model.AddString("w", static_cast<TStringWrapper*>(new CStringWrapper()), eRequestObject, 1));
    EXPECT_EQ(1, model.GetDisconnectCount());

    auto* timer = new CCurveTimerProxy();
    EXPECT_TRUE(model.AddCurve("ct", static_cast<TConstCurveTimerProxy*>(timer), eRequestObject, 1));
    EXPECT_NE(nullptr, Face<Orvel::Core::IRefreshTime>(model, "ct"));
    EXPECT_EQ(nullptr, Face<TCurve>(model, "ct"));
    EXPECT_TRUE(model.AddCurve("cp", static_cast<TCurveProxy*>(new CCurveProxy()), eRequestObject, 1));
    // "s" and "cp" make the two. The timer curve "ct" is not counted, just like a timer parameter.
    EXPECT_EQ(2, model.GetProxyCount());
}

TEST_F(SkinModel, SurfaceDescriptorsStopAtTheFirstRefusal)
{
    EXPECT_TRUE(model.AddParam("s.y_info", new CNamedParam("taken"), eRequestObject, 1));
    EXPECT_FALSE(model.AddSurface("s", static_cast<TConstSurface*>(new CCaptureSurface()), eRequestInfo, 1));
    // ".x_info" was entered and taken out again, ".z_info" never tried.
    EXPECT_EQ(std::vector<std::string>{"s.y_info"}, Names(model.GetDynamicObjects()));
}

TEST_F(SkinModel, ActionsAndCollections)
{
    auto* action = new Orvel::DataModel::Objects::CAction();
    EXPECT_TRUE(model.AddAction("go", action, 1));
    EXPECT_EQ(static_cast<Orvel::DataModel::Objects::IConstAction*>(action),
              Face<Orvel::DataModel::Objects::IConstAction>(model, "go"));
    // The second action is refused because of its name but still belongs to the model, which is
    // why the owned count is 2.
    EXPECT_FALSE(model.AddAction("go", new Orvel::DataModel::Objects::CAction(), 1));
    EXPECT_EQ(2, model.GetOwnedObjectCount());

    auto* collection = new CCollection();
    EXPECT_TRUE(model.AddCollection("items", static_cast<Orvel::DataModel::ICollection*>(collection), 1));
    EXPECT_NE(nullptr, Face<Orvel::DataModel::ICollection>(model, "items"));
    EXPECT_NE(nullptr, Face<Orvel::DataModel::IConstCollection>(model, "items"));
    // Handed over as IConstCollection, the collection does not offer the writable interface, while
    // "items" offers both. Either form goes on the disconnect list, hence the count of 2 below.
    EXPECT_TRUE(
        model.AddCollection("view", static_cast<Orvel::DataModel::IConstCollection*>(new CCollection()), 1));
    EXPECT_EQ(nullptr, Face<Orvel::DataModel::ICollection>(model, "view"));
    EXPECT_EQ(2, model.GetDisconnectCount());
}

TEST_F(SkinModel, MakePersistentOnceAndNotifyTheModelEvents)
{
    auto* param = new CNamedParam("gain");
    model.AddParam("gain", param, eRequestObject, 1);
    CCounter state(model.GetStateChangedEvent());
    CCounter modified(model.GetModifiedEvent());
    // The second argument says whether a change also raises the modified event; the state event is
    // raised either way. After "gain" and "quiet" have changed once each, the counts are therefore
    // 2 and 1.
    EXPECT_TRUE(model.MakePersistent("gain", true));
    EXPECT_FALSE(model.MakePersistent("gain", true));
    EXPECT_FALSE(model.MakePersistent("unknown", true));
    EXPECT_NE(nullptr, model.GetPersistentObjects().Find("gain"));
    param->SetValue(0.5f);
    EXPECT_EQ(1, state.count);
    EXPECT_EQ(1, modified.count);

    auto* quiet = new CNamedParam("quiet");
    model.AddParam("quiet", quiet, eRequestObject, 1);
    EXPECT_TRUE(model.MakePersistent("quiet", false));
    quiet->SetValue(0.5f);
    EXPECT_EQ(2, state.count);
    EXPECT_EQ(1, modified.count);

    // A persistent collection reports its count changes.
    auto* collection = new CCollection();
    model.AddCollection("items", static_cast<Orvel::DataModel::ICollection*>(collection), 1);
    EXPECT_TRUE(model.MakePersistent("items", true));
    // One change of the count gives one notification of each model event, although the collection
    // itself raises both a changing and a changed event.
    collection->SetCount(3);
    EXPECT_EQ(3, state.count);
    EXPECT_EQ(2, modified.count);

    model.Disconnect();
    // The parameter still exists, since Disconnect destroys nothing. The model has stopped
    // listening, so the count stays at 3.
    param->SetValue(0.75f);
    EXPECT_EQ(3, state.count);
}

TEST_F(SkinModel, ExposeObjectOnce)
{
    model.AddParam("gain", new CNamedParam("gain"), eRequestObject, 1);
    EXPECT_TRUE(model.ExposeObject("gain"));
    EXPECT_FALSE(model.ExposeObject("gain"));
    EXPECT_FALSE(model.ExposeObject("unknown"));
    // Exposing enters the same object in a second dictionary; no copy is made.
    EXPECT_EQ(model.GetDynamicObjects().Find("gain"), model.GetExposedObjects().Find("gain"));
}

TEST_F(SkinModel, RemoveObjectKeepsDerivedNamesAndStopsListening)
{
    auto* param = new CNamedParam("gain");
    model.AddParam("gain", param, eRequestStandard, 1);
    model.MakePersistent("gain", true);
    model.ExposeObject("gain");
    CCounter state(model.GetStateChangedEvent());
    // Takes this one name out of the three dictionaries. Derived names such as "gain.info" are
    // entries of their own and stay, and an unknown name is ignored.
    model.RemoveObject("gain");
    model.RemoveObject("never there");
    EXPECT_EQ(nullptr, model.GetDynamicObjects().Find("gain"));
    EXPECT_EQ(nullptr, model.GetPersistentObjects().Find("gain"));
    EXPECT_EQ(nullptr, model.GetExposedObjects().Find("gain"));
    EXPECT_NE(nullptr, model.GetDynamicObjects().Find("gain.info"));
    EXPECT_NE(nullptr, model.GetDynamicObjects().Find("gain.default"));
    // The pointer is still valid: removing a name does not destroy an owned object, as the empty
    // journal confirms.
    param->SetValue(1);
    EXPECT_EQ(0, state.count);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SkinModel, DisconnectTwiceIsHarmless)
{
    model.SetEnabled(true);
    CCounter enable(model.GetEnableChangedEvent());
    model.AddLink(new CLink("link"), 1);
    model.AddDisconnect(static_cast<Orvel::Core::IDisconnect*>(new CLink("object")), 1);
    EXPECT_EQ(1, model.GetLinkCount());
    EXPECT_EQ(1, model.GetDisconnectCount());
    model.Disconnect();
    model.Disconnect();
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_EQ(1, enable.count);
    // The object is disconnected before the link, although the link was added first. The second
    // call finds empty lists and a disabled model, so nothing is recorded or notified twice.
    EXPECT_EQ((std::vector<std::string>{"disconnect object", "disconnect link"}), Journal());
    EXPECT_EQ(0, model.GetLinkCount());
    EXPECT_EQ(2, model.GetOwnedObjectCount());
}

TEST_F(SkinModel, SetEnabledNotifiesOnChangeOnly)
{
    CCounter enable(model.GetEnableChangedEvent());
    // A new model is already disabled, so this call changes nothing, and neither does the repeated
    // true. Only the call between them notifies.
    model.SetEnabled(false);
    model.SetEnabled(true);
    model.SetEnabled(true);
    EXPECT_EQ(1, enable.count);
}

TEST_F(SkinModel, ClearDestroysOwnedObjectsInOrderAndKeepsNameAndExposure)
{
    model.SetName("m");
    model.GetExposure()->RequestName("gain");
    model.AddParam("a", new CNamedParam("a"), eRequestObject, 1);
    model.AddLink(new CLink("link"), 1);
    model.AddParam("b", new CNamedParam("b"), eRequestAllParam, 1);
    model.Clear();
    // Disconnecting comes first, while the owned objects all still exist. They are then destroyed
    // in the order of adding, with links and parameters in one sequence.
    EXPECT_EQ((std::vector<std::string>{"disconnect link", "~a", "~link", "~b"}), Journal());
    EXPECT_EQ(0, static_cast<int>(Names(model.GetDynamicObjects()).size()));
    EXPECT_EQ(0, model.GetOwnedObjectCount());
    EXPECT_STREQ("m", model.GetName());
    EXPECT_TRUE(model.GetExposure()->IsNameRequested("gain"));
    // The model can be filled again.
    EXPECT_TRUE(model.AddParam("a", new CNamedParam("a2"), eRequestObject, 1));
}

TEST_F(SkinModel, DestructionWithDerivedParametersOfOwnedParameters)
{
    // The derived parameters listen to their parameter's descriptor; the model
    // detaches them before the parameter goes.
    auto model2 = std::make_unique<CSkinModel>(nullptr, nullptr, nullptr);
    model2->AddParam("x", new CNamedParam("x"), eRequestAllParam, 1);
    model2->AddParam("y", static_cast<TConstParam*>(new CNamedParam("y")), eRequestAllParam, 1);
    // Destroys the model within the test, so that the journal can be checked afterwards.
    model2.reset();
    EXPECT_EQ((std::vector<std::string>{"~x", "~y"}), Journal());
}

TEST_F(SkinModel, ImportExposedObjectsUnderTheSourceName)
{
    CSkinModel source(nullptr, nullptr, nullptr);
    source.AddParam("gain", new CNamedParam("gain"), eRequestObject, 1);
    source.AddParam("freq", new CNamedParam("freq"), eRequestObject, 1);
    source.AddParam("hidden", new CNamedParam("hidden"), eRequestObject, 1);
    source.ExposeObject("gain");
    source.ExposeObject("freq");

    {
        CSkinModel target(nullptr, nullptr, nullptr);
        // A source without a name gives its plain ids; once it is called "plugin", the entries
        // read "plugin.gain". Without an exposure, each exposed object is imported, while "hidden"
        // was never exposed and stays out.
        EXPECT_TRUE(ImportExposedObjects(target, source, nullptr));
        EXPECT_EQ((std::vector<std::string>{"freq", "gain"}), Names(target.GetDynamicObjects()));
        // The target refers to the source's own object, so the source has to outlive the target.
        // The blocks see to that here.
        EXPECT_EQ(source.GetDynamicObjects().Find("gain"), target.GetDynamicObjects().Find("gain"));
    }
    source.SetName("plugin");
    {
        CSkinModel target(nullptr, nullptr, nullptr);
        CSkinModelExposure exposure;
        // A request for a derived name is enough to bring the object in. "plugin.gain" is imported
        // although only an axis descriptor was asked for, and "plugin.freq" is not.
        exposure.RequestName("plugin.gain.x_info");
        EXPECT_TRUE(ImportExposedObjects(target, source, &exposure));
        EXPECT_EQ(std::vector<std::string>{"plugin.gain"}, Names(target.GetDynamicObjects()));
        // Entering a second time is refused for every entry.
        EXPECT_FALSE(ImportExposedObjects(target, source, nullptr));
        // A refusal does not end the import. "plugin.gain" is already there and makes the result
        // false, yet "plugin.freq" is still entered.
        EXPECT_EQ((std::vector<std::string>{"plugin.freq", "plugin.gain"}),
                  Names(target.GetDynamicObjects()));
    }
    // The source keeps its objects after the target has gone.
    EXPECT_NE(nullptr, source.GetDynamicObjects().Find("gain"));
}

TEST_F(SkinModel, RemoveModelObjectsTakesOutTheSourceNames)
{
    CSkinModel item(nullptr, nullptr, nullptr);
    CNamedParam a("a"), b("b");
    item.AddParam("a", &a, eRequestObject, 0);
    item.AddParam("b", &b, eRequestObject, 0);
    model.AddParam("a", &a, eRequestObject, 0);
    model.AddParam("b", &b, eRequestInfo | eRequestObject, 0);
    model.AddParam("c", new CNamedParam("c"), eRequestObject, 1);
    // Goes by the names in the source and not by the objects behind them. "b.info" leads to the
    // same parameter as "b", but the source has no such name, so it stays.
    RemoveModelObjects(model, item);
    EXPECT_EQ((std::vector<std::string>{"b.info", "c"}), Names(model.GetDynamicObjects()));
    // A model may remove its own objects.
    RemoveModelObjects(item, item);
    EXPECT_EQ(0, static_cast<int>(Names(item.GetDynamicObjects()).size()));
}

TEST_F(SkinModel, UnrequestedNamesAreNotVisibleAndLookUpsReportThem)
{
    // The factory takes the masks from the exposure; nothing asked for "gain".
    auto* param = new CNamedParam("gain");
    const unsigned mask = model.GetExposure()->GetParamRequestMask("gain");
    EXPECT_EQ(0u, mask);
    // With mask 0 the call succeeds and the owned parameter is destroyed at once, so param must
    // not be used from here on.
    EXPECT_TRUE(model.AddParam("gain", param, mask, 1));
    // The missing name is reported only now, when something looks it up; adding the unrequested
    // object left no message.
    EXPECT_EQ(nullptr, GetTypedObject<TConstParam>(model.GetDynamicObjects(), "gain"));
    const std::vector<std::pair<uint32_t, std::string>> expected{
        {0u, "gain: Unknown identifier (object does not exist)."}};
    EXPECT_EQ(expected, SkinTest::Messages(log));
}
