/*
 * Holds the named objects of a skin model and takes them apart in a fixed order. The add methods
 * wrap each object in a dynamic object that offers its interfaces, enter that under a name, and on
 * request add further entries for its descriptors and for a parameter's default, minimum and
 * maximum. The entries only point at the objects; ownership, disconnecting and links are kept in
 * separate lists. Disconnect detaches listeners, objects and links but leaves the names, and Clear
 * then empties the dictionaries before deleting what the model owns. Persistent and exposed
 * objects are second, unowned entries for objects already in the main dictionary.
 */
#include "Orvel/SkinEngine/SkinModel.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <type_traits>
#include <utility>

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/Runtime/DynamicObject.h"

namespace Orvel::SkinEngine
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

namespace
{

// A dynamic object offering the faces of a capture object: its value-changed
// event provider, its read-only face, its writable face when there is one,
// and the refresh time of a timer proxy. The faces are not owned.
template <class TConstFace, class TFace>
Runtime::CDynamicObject* NewCaptureFaces(TConstFace* constFace, TFace* face, Core::IRefreshTime* refreshTime)
{
    auto* object = new Runtime::CDynamicObject();
    object->AddInterface<Core::IValueChangedEventProvider>(constFace);
    object->AddInterface<TConstFace>(constFace);
    // A missing writable face is how a user of the entry finds out that the object is read-only.
    if (face)
        object->AddInterface<TFace>(face);
    if (refreshTime)
        object->AddInterface<Core::IRefreshTime>(refreshTime);
    return object;
}

// "gain" and ".min" give "gain.min"; a null id leaves the suffix alone.
Core::CCharString MakeName(const char* id, const char* suffix)
{
    Core::CCharString name(id ? id : "");
    name.Append(suffix);
    return name;
}

// Callers read a null result as "the object does not offer this interface".
template <class T> T* FindFace(Runtime::IDynamicObject& object)
{
    return static_cast<T*>(object.GetInterface(T::InterfaceGuid));
}

} // namespace

// What one add operation has entered so far: the names, to be taken out again
// when the operation fails, and the derived parameters, which the model takes
// only when the operation succeeds.
class CSkinModel::CAddition
{
public:
    // In the order of entry, so that a failed operation can take them out from the newest back.
    std::vector<Core::CCharString> names;
    std::vector<std::unique_ptr<TConstParamWrapper>> derived;
};

// The model starts on its own item budget. The not-found objects are filled here once, with "?" as
// the name, so each of them can be shown like a real object.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : m_timerProvider(timerProvider), m_threadInvoker(threadInvoker), m_persistentObjects(nullptr),
      m_exposedObjects(nullptr), m_dynamicObjects(log), m_ownItemBudget(log), m_itemBudget(&m_ownItemBudget),
      m_stateChangedCommand(this, &CSkinModel::OnStateChanged),
      m_modifiedCommand(this, &CSkinModel::OnModified), m_enabled(false)
{
    CParamInfo& param = m_notFoundParam.GetOwnInfo();
    param.AssignName("?");
    param.AssignUnit("?");
    param.AssignDescription("Parameter not found");

    auto setAxis = [](CParamInfo& axis)
    {
        axis.AssignName("?");
        axis.AssignUnit("?");
        axis.AssignDescription("");
    };
    DataModel::Objects::CCurveInfo& curve = m_notFoundCurve.GetOwnInfo();
    curve.AssignName("?");
    curve.AssignDescription("Curve not found");
    setAxis(curve.GetXAxis());
    setAxis(curve.GetYAxis());

    DataModel::Objects::CSurfaceInfo& surface = m_notFoundSurface.GetOwnInfo();
    surface.AssignName("?");
    surface.AssignDescription("Surface not found");
    setAxis(surface.GetXAxis());
    setAxis(surface.GetYAxis());
    setAxis(surface.GetZAxis());

    m_notFoundString.GetOwnInfo().SetName("?");
    m_notFoundString.GetOwnInfo().SetDescription("String not found");
    // The text itself is set too, so that reading the string gives "?" and not just its
    // descriptor.
    m_notFoundString.StoreText("?");

    m_notFoundAction.GetActionInfo().SetName("?");
    m_notFoundAction.GetActionInfo().SetDescription("Action not found");
}

CSkinModel::~CSkinModel()
{
    // Clear disconnects again by itself; by then the lists of objects and links are empty, so that
    // second run has little left to do.
    Disconnect();
    Clear();
}

void CSkinModel::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // The flag is set before the event, so a listener that asks already gets the new state.
    m_enabled = enabled;
    m_enableChangedEvent.Notify();
}

// ---- entries ---------------------------------------------------------------

bool CSkinModel::AddEntry(CAddition& addition, const char* name, Runtime::IDynamicObject* object)
{
    // The names of one model, its items' included, are bounded.
    if (!m_itemBudget->AdmitName())
    {
        // The caller gave the object away, and the dictionary has not seen it yet, so it is
        // deleted here.
        delete object;
        return false;
    }
    if (!m_dynamicObjects.Add(name, object, 1))
    {
        // The name was reserved by AdmitName but did not go in, so the reservation is returned.
        m_itemBudget->ReleaseNames(1);
        return false;
    }
    // Counts names entered through this method, for Clear to hand back to the budget.
    ++m_enteredNames;
    addition.names.emplace_back(name ? name : "");
    return true;
}

bool CSkinModel::AddDescriptor(CAddition& addition, const char* id, const char* suffix,
                               const IConstParamInfo& info)
{
    auto* object = new Runtime::CDynamicObject();
    // The descriptor is referred to, not copied, so it must live as long as the entry. The cast
    // drops const just for AddInterface: the face is still registered as the read-only type.
    object->AddInterface<IConstParamInfo>(const_cast<IConstParamInfo*>(&info));
    return AddEntry(addition, MakeName(id, suffix).GetText(), object);
}

// Enters the object and its descriptors as the flags ask and settles who owns the object. It does
// not undo a partial failure: the names are in 'addition', and the calling method takes them out.
template <class TForm, class TConstFace, class TFace>
bool CSkinModel::AddCaptureSteps(CAddition& addition, const char* id, TForm* object, TConstFace* constFace,
                                 TFace* face, Core::IRefreshTime* refreshTime, unsigned flags, int owned)
{
    bool result = true;
    if (flags & eRequestObject)
        result = AddEntry(addition, id, NewCaptureFaces(constFace, face, refreshTime));

    // Descriptors can be asked for without the object. When both are asked for and the object was
    // refused, the descriptors are not tried.
    if ((flags & eRequestInfo) && (!(flags & eRequestObject) || result))
    {
        // Stays true for a type without a branch below, such as strings: asking for their info
        // enters nothing and is no failure.
        bool described = true;
        if constexpr (std::is_same_v<TConstFace, TConstParam>)
            described = AddDescriptor(addition, id, ".info", constFace->GetInfo());
        else if constexpr (std::is_same_v<TConstFace, TConstCurve>)
        {
            const DataModel::Objects::IConstCurveInfo& info = constFace->GetInfo();
            // A refused ".x_info" stops before ".y_info"; names already entered are undone by the
            // caller.
            described = AddDescriptor(addition, id, ".x_info", info.GetXInfo()) &&
                        AddDescriptor(addition, id, ".y_info", info.GetYInfo());
        }
        else if constexpr (std::is_same_v<TConstFace, TConstSurface>)
        {
            const DataModel::Objects::IConstSurfaceInfo& info = constFace->GetInfo();
            described = AddDescriptor(addition, id, ".x_info", info.GetXInfo()) &&
                        AddDescriptor(addition, id, ".y_info", info.GetYInfo()) &&
                        AddDescriptor(addition, id, ".z_info", info.GetZInfo());
        }
        result = result && described;
    }

    // With owned 1 the object is the model's from here on, even when an entry was refused, so the
    // caller must not delete it. Without any flag nothing refers to it and it is deleted at once,
    // so the caller must not touch it afterwards either.
    if (owned == 1)
    {
        if (flags != 0)
            AddOwnedCaptureObject(*this, object);
        else
            delete object;
    }
    return result;
}

// Makes one descriptor value of a parameter a parameter in its own right. For the id "gain" and
// eRequestMin the entry is "gain.min", and a parameter named "Gain" gives one named "Gain Min".
// With a writable descriptor the new parameter also sets that value; without one it just reads it.
bool CSkinModel::AddDerivedParam(CAddition& addition, const char* id, const TConstParam& param,
                                 IParamInfo* writableInfo, unsigned bit)
{
    const IConstParamInfo& info = param.GetInfo();
    const char* suffix = bit == eRequestDefault ? ".default" : bit == eRequestMin ? ".min" : ".max";
    const char* nameSuffix = bit == eRequestDefault ? " Default" : bit == eRequestMin ? " Min" : " Max";

    // A copy, so that the changes below describe the derived parameter and leave the original's
    // descriptor as it is.
    CParamInfo copy(info);
    copy.SetName(MakeName(info.GetName(), nameSuffix).GetText());
    if (writableInfo)
    {
        // For a range of 0 to 10 with default 5, the writable minimum gets default 0 and the
        // writable maximum default 10. The bound is read before the range is widened below, which
        // would replace it.
        if (bit == eRequestMin)
            copy.SetDefault(copy.GetMin());
        else if (bit == eRequestMax)
            copy.SetDefault(copy.GetMax());
        // The range 0 to 10 limits the parameter's value, not its bounds, so the derived parameter
        // accepts any finite float.
        copy.SetMin(-FLT_MAX);
        copy.SetMax(FLT_MAX);
    }
    else if (bit == eRequestMin)
    {
        // Read-only, the range shrinks to the one value: for 0 to 10 the minimum is described as 0
        // to 0 with default 0. A read-only default keeps the original range.
        copy.SetMax(copy.GetMin());
        copy.SetDefault(copy.GetMin());
    }
    else if (bit == eRequestMax)
    {
        copy.SetMin(copy.GetMax());
        copy.SetDefault(copy.GetMax());
    }

    // The value lives in the descriptor, so the descriptor's change event, not the parameter's
    // value event, tells when the derived value has changed.
    Core::IEventProvider* changed = &info.GetInfoChangedEvent();
    std::unique_ptr<TConstParamWrapper> wrapper;
    Runtime::CDynamicObject* faces = nullptr;
    if (writableInfo)
    {
        // Getter and setter must name the same value. They start with the default, and the two
        // branches replace both together.
        float (IConstParamInfo::*getter)() const = &IConstParamInfo::GetDefault;
        void (IParamInfo::*setter)(float) = &IParamInfo::SetDefault;
        if (bit == eRequestMin)
        {
            getter = &IConstParamInfo::GetMin;
            setter = &IParamInfo::SetMin;
        }
        else if (bit == eRequestMax)
        {
            getter = &IConstParamInfo::GetMax;
            setter = &IParamInfo::SetMax;
        }
        TParamWrapper* writable = DataModel::CreateCaptureValueWrapper(writableInfo, copy, getter, setter,
                                                                       nullptr, nullptr, changed);
        // Owned from here, so that an early return below destroys the wrapper.
        wrapper.reset(writable);
        faces = NewCaptureFaces<TConstParam, TParam>(writable, writable, nullptr);
    }
    else
    {
        float (IConstParamInfo::*getter)() const = bit == eRequestDefault ? &IConstParamInfo::GetDefault
                                                   : bit == eRequestMin   ? &IConstParamInfo::GetMin
                                                                          : &IConstParamInfo::GetMax;
        TConstParamWrapper* readOnly =
            DataModel::CreateConstCaptureValueWrapper(&info, copy, getter, changed);
        wrapper.reset(readOnly);
        faces = NewCaptureFaces<TConstParam, TParam>(readOnly, nullptr, nullptr);
    }

    if (!AddEntry(addition, MakeName(id, suffix).GetText(), faces))
        return false;
    // Handed over only after the entry went in. The addition keeps it until AddParamSteps knows
    // whether the whole operation succeeded.
    addition.derived.push_back(std::move(wrapper));
    return true;
}

// Adds a parameter with all its requested entries or with none of them. A null object gives false
// before anything is entered. 'writableInfo' decides whether the derived parameters can be
// written.
template <class TForm>
bool CSkinModel::AddParamSteps(const char* id, TForm* object, TParam* face, Core::IRefreshTime* refreshTime,
                               IParamInfo* writableInfo, unsigned flags, int owned)
{
    if (!object)
        return false;
    TConstParam* constFace = object;
    CAddition addition;
    bool result = AddCaptureSteps(addition, id, object, constFace, face, refreshTime, flags, owned);
    if (result)
    {
        // With no flags the object may already have been deleted; the loop then does not touch it,
        // because each step needs its own bit.
        for (unsigned bit : {unsigned(eRequestDefault), unsigned(eRequestMin), unsigned(eRequestMax)})
        {
            // The call stands before '&& result', so the remaining bits are still tried after a
            // failure; everything is then taken back together.
            if (flags & bit)
                result = AddDerivedParam(addition, id, *constFace, writableInfo, bit) && result;
        }
    }

    if (result)
    {
        // Derived parameters listen to the parameter's descriptor: they are
        // detached before the model's objects are destroyed.
        for (std::unique_ptr<TConstParamWrapper>& wrapper : addition.derived)
        {
            // Listed before release() gives up the pointer. From then on the model's owned list
            // keeps the wrapper alive until Clear.
            m_disconnects.push_back(wrapper.get());
            AddOwnedCaptureObject(*this, wrapper.release());
        }
    }
    else
    {
        // Newest first, the reverse of entry. The parameter itself is not handed back: if it was
        // given with owned 1, it stays with the model.
        for (auto name = addition.names.rbegin(); name != addition.names.rend(); ++name)
            m_dynamicObjects.Remove(name->GetText());
        // The derived parameters are destroyed with the addition, after their
        // names have gone.
        addition.names.clear();
    }
    return result;
}

// The counterpart of AddParamSteps for curves, strings and surfaces, which have no derived
// parameters. The default, minimum and maximum bits are not looked at here: a string added with
// eRequestMin alone enters nothing and still gives true.
template <class TForm, class TConstFace, class TFace>
bool CSkinModel::AddObjectSteps(const char* id, TForm* object, TConstFace* constFace, TFace* face,
                                Core::IRefreshTime* refreshTime, unsigned flags, int owned)
{
    if (!object)
        return false;
    CAddition addition;
    const bool result = AddCaptureSteps(addition, id, object, constFace, face, refreshTime, flags, owned);
    if (!result)
    {
        // Takes out the entries made before the failing one, for example the curve itself and
        // ".x_info" when ".y_info" is refused.
        for (auto name = addition.names.rbegin(); name != addition.names.rend(); ++name)
            m_dynamicObjects.Remove(name->GetText());
    }
    return result;
}

// ---- parameters ------------------------------------------------------------

bool CSkinModel::AddParam(const char* id, DataModel::Objects::CCaptureParam* param, unsigned flags, int owned)
{
    // Of the overloads, this one alone passes a writable descriptor, so its ".default", ".min" and
    // ".max" can be set. The null test is needed here because the argument is evaluated before
    // AddParamSteps checks the object.
    return AddParamSteps(id, param, param, nullptr, param ? &param->GetOwnInfo() : nullptr, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TParamWrapper* param, unsigned flags, int owned)
{
    const bool result = AddParamSteps(id, param, param, nullptr, nullptr, flags, owned);
    // Result, flags and owned go along because the object's fate depends on them: with no flags
    // and owned 1 it has already been deleted.
    ListDisconnect(param, result, flags, owned);
    return result;
}

bool CSkinModel::AddParam(const char* id, TParamProxy* param, unsigned flags, int owned)
{
    const bool result = AddParamSteps(id, param, param, nullptr, nullptr, flags, owned);
    ListProxy(param, result, flags);
    return result;
}

bool CSkinModel::AddParam(const char* id, TParamTimerProxy* param, unsigned flags, int owned)
{
    // The proxy is passed twice, as the writable face and as the refresh time, so the entry also
    // offers Core::IRefreshTime.
    return AddParamSteps(id, param, param, param, nullptr, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TConstParam* param, unsigned flags, int owned)
{
    // No writable face and no writable descriptor: the entry and its derived parameters can just
    // be read.
    return AddParamSteps(id, param, nullptr, nullptr, nullptr, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TConstParamWrapper* param, unsigned flags, int owned)
{
    const bool result = AddParamSteps(id, param, nullptr, nullptr, nullptr, flags, owned);
    ListDisconnect(param, result, flags, owned);
    return result;
}

bool CSkinModel::AddParam(const char* id, TConstParamProxy* param, unsigned flags, int owned)
{
    const bool result = AddParamSteps(id, param, nullptr, nullptr, nullptr, flags, owned);
    ListProxy(param, result, flags);
    return result;
}

bool CSkinModel::AddParam(const char* id, TConstParamTimerProxy* param, unsigned flags, int owned)
{
    // Read-only, yet the entry still offers the refresh time, which belongs to the proxy and not
    // to the value.
    return AddParamSteps(id, param, nullptr, param, nullptr, flags, owned);
}

// ---- curves ----------------------------------------------------------------

bool CSkinModel::AddCurve(const char* id, TCurve* curve, unsigned flags, int owned)
{
    // The cast fixes TConstFace as TConstCurve. AddCaptureSteps compares that type exactly, so a
    // more derived type would compile but enter no ".x_info" and ".y_info".
    return AddObjectSteps(id, curve, static_cast<TConstCurve*>(curve), curve, nullptr, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, TCurveProxy* curve, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, curve, static_cast<TConstCurve*>(curve),
                                       static_cast<TCurve*>(curve), nullptr, flags, owned);
    ListProxy(curve, result, flags);
    return result;
}

bool CSkinModel::AddCurve(const char* id, TConstCurve* curve, unsigned flags, int owned)
{
    // The null pointer carries a type because TFace is deduced from it; a bare nullptr would not
    // compile.
    return AddObjectSteps(id, curve, curve, static_cast<TCurve*>(nullptr), nullptr, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, TConstCurveWrapper* curve, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, curve, static_cast<TConstCurve*>(curve),
                                       static_cast<TCurve*>(nullptr), nullptr, flags, owned);
    ListDisconnect(curve, result, flags, owned);
    return result;
}

bool CSkinModel::AddCurve(const char* id, TConstCurveProxy* curve, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, curve, static_cast<TConstCurve*>(curve),
                                       static_cast<TCurve*>(nullptr), nullptr, flags, owned);
    ListProxy(curve, result, flags);
    return result;
}

bool CSkinModel::AddCurve(const char* id, TConstCurveTimerProxy* curve, unsigned flags, int owned)
{
    // Among the curve overloads this is the one that offers a refresh time.
    return AddObjectSteps(id, curve, static_cast<TConstCurve*>(curve), static_cast<TCurve*>(nullptr),
                          curve ? static_cast<Core::IRefreshTime*>(curve) : nullptr, flags, owned);
}

// ---- strings ---------------------------------------------------------------

bool CSkinModel::AddString(const char* id, TString* string, unsigned flags, int owned)
{
    // A string "title" added with eRequestObject and eRequestInfo enters just "title", as strings
    // have no descriptor entries.
    return AddObjectSteps(id, string, static_cast<TConstString*>(string), string, nullptr, flags, owned);
}

bool CSkinModel::AddString(const char* id, TStringWrapper* string, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, string, static_cast<TConstString*>(string),
                                       static_cast<TString*>(string), nullptr, flags, owned);
    ListDisconnect(string, result, flags, owned);
    return result;
}

bool CSkinModel::AddString(const char* id, TStringProxy* string, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, string, static_cast<TConstString*>(string),
                                       static_cast<TString*>(string), nullptr, flags, owned);
    ListProxy(string, result, flags);
    return result;
}

bool CSkinModel::AddString(const char* id, TConstString* string, unsigned flags, int owned)
{
    return AddObjectSteps(id, string, string, static_cast<TString*>(nullptr), nullptr, flags, owned);
}

bool CSkinModel::AddString(const char* id, TConstStringWrapper* string, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, string, static_cast<TConstString*>(string),
                                       static_cast<TString*>(nullptr), nullptr, flags, owned);
    ListDisconnect(string, result, flags, owned);
    return result;
}

bool CSkinModel::AddString(const char* id, TConstStringProxy* string, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, string, static_cast<TConstString*>(string),
                                       static_cast<TString*>(nullptr), nullptr, flags, owned);
    ListProxy(string, result, flags);
    return result;
}

// ---- surfaces --------------------------------------------------------------

bool CSkinModel::AddSurface(const char* id, TSurfaceProxy* surface, unsigned flags, int owned)
{
    // With eRequestObject and eRequestInfo a surface "map" takes four names: "map", "map.x_info",
    // "map.y_info" and "map.z_info". If one is refused, those already entered are removed.
    const bool result = AddObjectSteps(id, surface, static_cast<TConstSurface*>(surface),
                                       static_cast<TSurface*>(surface), nullptr, flags, owned);
    ListProxy(surface, result, flags);
    return result;
}

bool CSkinModel::AddSurface(const char* id, TConstSurface* surface, unsigned flags, int owned)
{
    return AddObjectSteps(id, surface, surface, static_cast<TSurface*>(nullptr), nullptr, flags, owned);
}

bool CSkinModel::AddSurface(const char* id, TConstSurfaceWrapper* surface, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, surface, static_cast<TConstSurface*>(surface),
                                       static_cast<TSurface*>(nullptr), nullptr, flags, owned);
    ListDisconnect(surface, result, flags, owned);
    return result;
}

bool CSkinModel::AddSurface(const char* id, TConstSurfaceProxy* surface, unsigned flags, int owned)
{
    const bool result = AddObjectSteps(id, surface, static_cast<TConstSurface*>(surface),
                                       static_cast<TSurface*>(nullptr), nullptr, flags, owned);
    ListProxy(surface, result, flags);
    return result;
}

// ---- actions, collections, links -------------------------------------------

bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstAction* action, int owned)
{
    if (!action)
        return false;
    auto* object = new Runtime::CDynamicObject();
    object->AddInterface<DataModel::Objects::IConstAction>(action);
    // Goes to the dictionary directly and not through AddEntry, so it is not part of
    // m_enteredNames.
    const bool result = m_dynamicObjects.Add(id, object, 1);
    // Ownership is taken even when the name was refused, as with the other kinds of object.
    if (owned == 1)
        AddDestroyAdapter(*this, action);
    return result;
}

bool CSkinModel::AddCollection(const char* id, DataModel::IConstCollection* collection, int owned)
{
    if (!collection)
        return false;
    auto* object = new Runtime::CDynamicObject();
    object->AddInterface<DataModel::IConstCollection>(collection);
    const bool result = m_dynamicObjects.Add(id, object, 1);
    // A collection that is refused and not owned stays out of the list: the model has no claim on
    // it and could not tell whether it still exists at Disconnect.
    if (result || owned == 1)
        m_disconnects.push_back(collection);
    if (owned == 1)
        AddDestroyAdapter(*this, collection);
    return result;
}

bool CSkinModel::AddCollection(const char* id, DataModel::ICollection* collection, int owned)
{
    if (!collection)
        return false;
    auto* object = new Runtime::CDynamicObject();
    object->AddInterface<DataModel::IConstCollection>(collection);
    // This second face is the one GetChangeEvent looks for, so a persistent collection reports
    // count changes when it was added through this overload, not through the read-only one.
    object->AddInterface<DataModel::ICollection>(collection);
    const bool result = m_dynamicObjects.Add(id, object, 1);
    if (result || owned == 1)
        m_disconnects.push_back(collection);
    if (owned == 1)
        AddDestroyAdapter(*this, collection);
    return result;
}

void CSkinModel::AddLink(DataModel::IDisconnectAndPause* link, int owned)
{
    if (!link)
        return;
    // Links have a list of their own because Disconnect detaches them after the other objects.
    m_links.push_back(link);
    if (owned == 1)
        AddDestroyAdapter(*this, link);
}

void CSkinModel::AddDisconnect(Core::IDisconnect* object, int owned)
{
    if (!object)
        return;
    // The object is called in Disconnect, so one that is not owned must live until then.
    m_disconnects.push_back(object);
    if (owned == 1)
        AddDestroyAdapter(*this, object);
}

void CSkinModel::AddOwnedObject(Core::IDestroy* object)
{
    // Clear deletes each entry of this list, so an object may be handed in just once.
    if (object)
        m_ownedObjects.push_back(object);
}

// ---- persistence, exposure, removal ----------------------------------------

Core::IEventProvider* CSkinModel::GetChangeEvent(Runtime::IDynamicObject& object)
{
    // The value event is preferred and the count event comes second. Null means that the object
    // has neither, as with an action.
    if (auto* provider = FindFace<Core::IValueChangedEventProvider>(object))
        return &provider->GetValueChangedEvent();
    if (auto* collection = FindFace<DataModel::ICollection>(object))
        return &collection->GetCountChangedEvent();
    return nullptr;
}

void CSkinModel::RemoveListeners(Runtime::IDynamicObject& object)
{
    if (Core::IEventProvider* event = GetChangeEvent(object))
    {
        // Both commands are removed without knowing whether MakePersistent added the second one,
        // so RemoveListener is relied on to accept a listener that is not registered.
        event->RemoveListener(&m_stateChangedCommand);
        event->RemoveListener(&m_modifiedCommand);
    }
}

bool CSkinModel::MakePersistent(const char* id, bool reportModified)
{
    Runtime::IDynamicObject* object = m_dynamicObjects.Get(id);
    // The listeners are added only once the persistent entry exists, so a refused id leaves the
    // object's event untouched. The entry is made with 0, not owned, since the object belongs to
    // the main dictionary's entry.
    if (!object || !m_persistentObjects.Add(id, object, 0))
        return false;
    if (Core::IEventProvider* event = GetChangeEvent(*object))
    {
        event->AddListenerEntry(&m_stateChangedCommand);
        if (reportModified)
            event->AddListenerEntry(&m_modifiedCommand);
    }
    return true;
}

bool CSkinModel::ExposeObject(const char* id)
{
    // The id must already be in the main dictionary; an unknown one gives false.
    // ImportExposedObjects later reads these entries.
    Runtime::IDynamicObject* object = m_dynamicObjects.Get(id);
    return object && m_exposedObjects.Add(id, object, 0);
}

void CSkinModel::AddLinkReference(Runtime::IDynamicObject* object, DataModel::IDisconnectAndPause* link,
                                  const ISkinModel* holder)
{
    // The holder may be null, which means that ForgetLinkReferences does not drop the note. The
    // same pair may be noted more than once.
    if (object && link)
        m_linkReferences.push_back({object, link, holder});
}

void CSkinModel::DisconnectLinksTo(Runtime::IDynamicObject* object)
{
    // The matching notes are taken out first: a link noted twice is
    // disconnected once, and disconnecting may not touch the list.
    std::vector<DataModel::IDisconnectAndPause*> links;
    auto kept = m_linkReferences.begin();
    // Compacts the list in place while collecting. For object A, the notes (A, L1), (B, L2), (A,
    // L1) leave (B, L2) in the list and L1 once in 'links'.
    for (auto& reference : m_linkReferences)
    {
        if (reference.object != object)
            *kept++ = reference;
        else if (std::find(links.begin(), links.end(), reference.link) == links.end())
            links.push_back(reference.link);
    }
    m_linkReferences.erase(kept, m_linkReferences.end());
    // The other notes of those links go too: a disconnected link reaches
    // nothing any more.
    std::erase_if(m_linkReferences, [&](const SLinkReference& reference)
                  { return std::find(links.begin(), links.end(), reference.link) != links.end(); });
    // Runs last, on the local list, so a link that changes the notes while disconnecting does not
    // disturb a loop over them.
    for (DataModel::IDisconnectAndPause* link : links)
        link->Disconnect();
}

void CSkinModel::ForgetLinkReferences(const ISkinModel* holder)
{
    // Without this test a null holder would match the notes made without one and drop them all.
    if (holder)
        std::erase_if(m_linkReferences,
                      [&](const SLinkReference& reference) { return reference.holder == holder; });
}

void CSkinModel::RemoveObject(const char* id)
{
    // The listeners come off while the object can still be reached by its name.
    if (Runtime::IDynamicObject* object = m_dynamicObjects.Get(id))
        RemoveListeners(*object);
    m_exposedObjects.Remove(id);
    m_persistentObjects.Remove(id);
    // Last of the three: this entry may own the dynamic object that the exposed and persistent
    // entries point to.
    m_dynamicObjects.Remove(id);
}

// May be called repeatedly: the lists are emptied on the first run. The dictionaries keep their
// entries until Clear, so names can still be looked up and removed afterwards.
void CSkinModel::Disconnect()
{
    // Done first, so listeners to the enabled state hear of the end while objects and links are
    // still connected.
    SetEnabled(false);
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> persistent(
        m_persistentObjects.CreateIterator());
    for (persistent->MoveFirst(); !persistent->IsEnd(); persistent->MoveNext())
    {
        if (Runtime::IDynamicObject* object = persistent->GetCurrent())
            RemoveListeners(*object);
    }
    // Detaching may not add to the lists; they are taken over first anyway.
    std::vector<Core::IDisconnect*> disconnects;
    disconnects.swap(m_disconnects);
    std::vector<DataModel::IDisconnectAndPause*> links;
    links.swap(m_links);
    // The notes point to links that are disconnected below and may be deleted soon after, so none
    // may stay.
    m_linkReferences.clear();
    m_proxies.clear();
    // Objects go before links. Derived parameters are among them and leave their parameter's
    // descriptor here, while it still exists.
    for (Core::IDisconnect* object : disconnects)
        object->Disconnect();
    for (DataModel::IDisconnectAndPause* link : links)
        link->Disconnect();
}

// Empties the model but leaves it usable. Detaching comes first, then the entries, then the owned
// objects, since entries hold plain pointers into those objects.
void CSkinModel::Clear()
{
    Disconnect();
    // The two dictionaries of unowned entries are emptied before the one that owns the dynamic
    // objects, so no entry outlives what it points to.
    m_exposedObjects.Clear();
    m_persistentObjects.Clear();
    m_dynamicObjects.Clear();
    m_itemBudget->ReleaseNames(m_enteredNames);
    // Reset so that a second Clear, such as the one in the destructor, does not return the same
    // names twice.
    m_enteredNames = 0;
    std::vector<Core::IDestroy*> owned;
    // Swapped out first, so a destructor that reaches back into the model finds an empty list and
    // not one being walked.
    owned.swap(m_ownedObjects);
    for (Core::IDestroy* object : owned)
        delete object;
}

// ---- free functions --------------------------------------------------------

void RemoveModelObjects(ISkinModel& target, ISkinModel& source)
{
    // The names are copied first: the target may be the source.
    std::vector<Core::CCharString> names;
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> iterator(
        source.GetDynamicObjects().CreateNameIterator());
    for (iterator->MoveFirst(); !iterator->IsEnd(); iterator->MoveNext())
        names.emplace_back(iterator->GetCurrent());
    // Released before the first removal, which would change the dictionary under the iterator when
    // target and source are the same.
    iterator.reset();
    // Matching is by name alone: a target entry with the same name goes even if it refers to
    // another object.
    for (const Core::CCharString& name : names)
        target.RemoveObject(name.GetText());
}

// Enters the source's exposed objects into the target as unowned entries, so the source must
// outlive their use there. With an exposure given, names for which it requests nothing are left
// out.
bool ImportExposedObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure)
{
    ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(exposed.CreateIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(exposed.CreateNameIterator());
    // Entries are collected first: the target's dictionary may notify
    // listeners that must not see the source's iteration in progress.
    std::vector<std::pair<Core::CCharString, Runtime::IDynamicObject*>> entries;
    const char* sourceName = source.GetName();
    // Names and objects come from two iterators over the same dictionary, moved in step so that
    // they pair up.
    for (objects->MoveFirst(), names->MoveFirst(); !objects->IsEnd() && !names->IsEnd();
         objects->MoveNext(), names->MoveNext())
    {
        Core::CCharString fullName;
        if (sourceName && *sourceName)
        {
            fullName.Assign(sourceName);
            fullName.Append(".");
        }
        fullName.Append(names->GetCurrent());
        // Asked with the full name: for a source "Amp" and an object "gain" the exposure must know
        // "Amp.gain". A skipped entry does not make the result false.
        if (exposure && exposure->GetCurveRequestMask(fullName.GetText()) == 0)
            continue;
        entries.emplace_back(std::move(fullName), objects->GetCurrent());
    }
    objects.reset();
    names.reset();

    // A refused entry turns the result false, but the later ones are still entered and the earlier
    // ones stay.
    bool result = true;
    for (auto& entry : entries)
        result = target.GetDynamicObjects().Add(entry.first.GetText(), entry.second, 0) && result;
    return result;
}

} // namespace Orvel::SkinEngine
