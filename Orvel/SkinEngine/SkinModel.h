#pragma once

#include <utility>
#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Destroy.h"
#include "Orvel/Core/Disconnect.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/CoreUtilities/DestroyAdapter.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/CaptureObjectProxy.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/Collection.h"
#include "Orvel/DataModel/DisconnectAndPause.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/SkinEngine/CollectionLimits.h"
#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::SkinEngine
{

// The capture faces that a skin model holds, by kind.
typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo> TConstParam;
typedef DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo> TParam;
typedef DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>
    TConstCurve;
typedef DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo> TCurve;
typedef DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo> TConstString;
typedef DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo> TString;
typedef DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>
    TConstSurface;
typedef DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>
    TSurface;

// Wrappers (capture objects with a Disconnect face).
typedef DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo> TParamWrapper;
typedef DataModel::TIConstCaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo> TConstParamWrapper;
typedef DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>
    TConstCurveWrapper;
typedef DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo> TStringWrapper;
typedef DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>
    TConstStringWrapper;
typedef DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&,
                                               DataModel::Objects::IConstSurfaceInfo>
    TConstSurfaceWrapper;

// Proxies of objects that live on another thread, and timer proxies.
typedef DataModel::TICaptureObjectProxy<TConstParam, TParam> TParamProxy;
typedef DataModel::TIConstCaptureObjectProxy<TConstParam> TConstParamProxy;
typedef DataModel::TICaptureObjectTimerProxy<TConstParam, TParam> TParamTimerProxy;
typedef DataModel::TIConstCaptureObjectTimerProxy<TConstParam> TConstParamTimerProxy;
typedef DataModel::TICaptureObjectProxy<TConstCurve, TCurve> TCurveProxy;
typedef DataModel::TIConstCaptureObjectProxy<TConstCurve> TConstCurveProxy;
typedef DataModel::TIConstCaptureObjectTimerProxy<TConstCurve> TConstCurveTimerProxy;
typedef DataModel::TICaptureObjectProxy<TConstString, TString> TStringProxy;
typedef DataModel::TIConstCaptureObjectProxy<TConstString> TConstStringProxy;
typedef DataModel::TICaptureObjectProxy<TConstSurface, TSurface> TSurfaceProxy;
typedef DataModel::TIConstCaptureObjectProxy<TConstSurface> TConstSurfaceProxy;

// The named model objects of a skin or model file, their links, and what of
// them is persistent or exposed.
//
// Add operations: 'flags' is the request mask (ERequestMask) that says under
// which names the object becomes visible in the dynamic-objects dictionary;
// 'owned' 1 hands the object to the model (any other value only refers to it;
// the caller keeps it alive until the model is cleared). An owned object with
// flags 0 is destroyed before the call returns. A call that returns false has
// entered no name at all (a name it had already entered is taken out again),
// so the caller may destroy an object it kept; an owned object still belongs
// to the model.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
    // "" when the model has no name.
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;

    // Placeholders for ids that cannot be resolved.
    virtual TParam* GetNotFoundParam() = 0;
    virtual TCurve* GetNotFoundCurve() = 0;
    virtual TString* GetNotFoundString() = 0;
    virtual TSurface* GetNotFoundSurface() = 0;
    virtual DataModel::Objects::IConstAction* GetNotFoundAction() = 0;

    // The services given at construction, handed out unchanged.
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;

    virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam* param, unsigned flags,
                          int owned) = 0;
    virtual bool AddParam(const char* id, TParamWrapper* param, unsigned flags, int owned) = 0;
    virtual bool AddParam(const char* id, TParamProxy* param, unsigned flags, int owned) = 0;
    virtual bool AddParam(const char* id, TParamTimerProxy* param, unsigned flags, int owned) = 0;
    virtual bool AddParam(const char* id, TConstParam* param, unsigned flags, int owned) = 0;
    virtual bool AddParam(const char* id, TConstParamWrapper* param, unsigned flags, int owned) = 0;
    virtual bool AddParam(const char* id, TConstParamProxy* param, unsigned flags, int owned) = 0;
    virtual bool AddParam(const char* id, TConstParamTimerProxy* param, unsigned flags, int owned) = 0;

    virtual bool AddCurve(const char* id, TCurve* curve, unsigned flags, int owned) = 0;
    virtual bool AddCurve(const char* id, TCurveProxy* curve, unsigned flags, int owned) = 0;
    virtual bool AddCurve(const char* id, TConstCurve* curve, unsigned flags, int owned) = 0;
    virtual bool AddCurve(const char* id, TConstCurveWrapper* curve, unsigned flags, int owned) = 0;
    virtual bool AddCurve(const char* id, TConstCurveProxy* curve, unsigned flags, int owned) = 0;
    virtual bool AddCurve(const char* id, TConstCurveTimerProxy* curve, unsigned flags, int owned) = 0;

    virtual bool AddString(const char* id, TString* string, unsigned flags, int owned) = 0;
    virtual bool AddString(const char* id, TStringWrapper* string, unsigned flags, int owned) = 0;
    virtual bool AddString(const char* id, TStringProxy* string, unsigned flags, int owned) = 0;
    virtual bool AddString(const char* id, TConstString* string, unsigned flags, int owned) = 0;
    virtual bool AddString(const char* id, TConstStringWrapper* string, unsigned flags, int owned) = 0;
    virtual bool AddString(const char* id, TConstStringProxy* string, unsigned flags, int owned) = 0;

    virtual bool AddSurface(const char* id, TSurfaceProxy* surface, unsigned flags, int owned) = 0;
    virtual bool AddSurface(const char* id, TConstSurface* surface, unsigned flags, int owned) = 0;
    virtual bool AddSurface(const char* id, TConstSurfaceWrapper* surface, unsigned flags, int owned) = 0;
    virtual bool AddSurface(const char* id, TConstSurfaceProxy* surface, unsigned flags, int owned) = 0;

    // Always entered under the id (no mask); an owned object becomes the
    // model's whatever the result.
    virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int owned) = 0;
    virtual bool AddCollection(const char* id, DataModel::IConstCollection* collection, int owned) = 0;
    virtual bool AddCollection(const char* id, DataModel::ICollection* collection, int owned) = 0;

    // Links are paused, resumed and disconnected by the model; disconnected
    // objects are detached before the model's objects go.
    virtual void AddLink(DataModel::IDisconnectAndPause* link, int owned) = 0;
    virtual void AddDisconnect(Core::IDisconnect* object, int owned) = 0;
    // Notes that a link was connected to the object (one of the dynamic
    // objects). DisconnectLinksTo(object) disconnects the link before the
    // object goes; Disconnect forgets every note. The holder is the model
    // that owns the link: null for this model itself, or a collection item's
    // model, whose notes ForgetLinkReferences drops before that model goes.
    virtual void AddLinkReference(Runtime::IDynamicObject* object, DataModel::IDisconnectAndPause* link,
                                  const ISkinModel* holder) = 0;
    // Disconnects (once) and forgets every link noted for the object.
    virtual void DisconnectLinksTo(Runtime::IDynamicObject* object) = 0;
    // Forgets, without disconnecting them, the notes of the holder's links.
    virtual void ForgetLinkReferences(const ISkinModel* holder) = 0;
    // Destroyed by Clear, in the order given.
    virtual void AddOwnedObject(Core::IDestroy* object) = 0;

    virtual ISkinModelExposure* GetExposure() = 0;

    // Marks a visible object persistent (its changes notify the state-changed
    // event, and the modified event when reportModified). False for an id that
    // is not visible or already persistent.
    virtual bool MakePersistent(const char* id, bool reportModified) = 0;
    // False for an id that is not visible or already exposed.
    virtual bool ExposeObject(const char* id) = 0;

    virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
    virtual ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetDynamicObjects() = 0;
    virtual ISkinDynamicObjectsDictionary& GetDynamicObjects() const = 0;

    // Takes the id out of the exposed, persistent and dynamic objects; the
    // object itself stays owned until Clear, its derived names stay visible.
    virtual void RemoveObject(const char* id) = 0;

    virtual Core::IEventProvider& GetStateChangedEvent() = 0;
    virtual Core::IEventProvider& GetModifiedEvent() = 0;
    // What the collection items of the model (and of the models of its
    // items) use of the item bounds.
    virtual CSkinItemBudget& GetItemBudget() = 0;
};

// The skin model. No lock: built, linked and used on one thread.
class CSkinModel : public virtual ISkinModel
{
public:
    // The providers are handed out, never called; the log (may be null)
    // receives the duplicate-id errors of the dynamic-objects dictionary and
    // the messages of the typed look-ups made through it.
    CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
               Core::IMessageLog* log);
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;
    // Disconnects and clears.
    ~CSkinModel() override;

    // Switches the model off, takes the model's listeners off the persistent
    // objects, disconnects the disconnect list and then the links, and
    // empties those lists (nothing is destroyed).
    virtual void Disconnect();
    // Disconnects, empties the three dictionaries and destroys the owned
    // objects in insertion order. Name, placeholders and exposure remain.
    virtual void Clear();

    const char* GetName() const override { return m_name.GetText(); }
    void SetName(const char* name) override { m_name.Assign(name); }

    TParam* GetNotFoundParam() override { return &m_notFoundParam; }
    TCurve* GetNotFoundCurve() override { return &m_notFoundCurve; }
    TString* GetNotFoundString() override { return &m_notFoundString; }
    TSurface* GetNotFoundSurface() override { return &m_notFoundSurface; }
    DataModel::Objects::IConstAction* GetNotFoundAction() override { return &m_notFoundAction; }

    System::ITimerProvider* GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker* GetThreadInvoker() override { return m_threadInvoker; }

    bool AddParam(const char* id, DataModel::Objects::CCaptureParam* param, unsigned flags,
                  int owned) override;
    bool AddParam(const char* id, TParamWrapper* param, unsigned flags, int owned) override;
    bool AddParam(const char* id, TParamProxy* param, unsigned flags, int owned) override;
    bool AddParam(const char* id, TParamTimerProxy* param, unsigned flags, int owned) override;
    bool AddParam(const char* id, TConstParam* param, unsigned flags, int owned) override;
    bool AddParam(const char* id, TConstParamWrapper* param, unsigned flags, int owned) override;
    bool AddParam(const char* id, TConstParamProxy* param, unsigned flags, int owned) override;
    bool AddParam(const char* id, TConstParamTimerProxy* param, unsigned flags, int owned) override;

    bool AddCurve(const char* id, TCurve* curve, unsigned flags, int owned) override;
    bool AddCurve(const char* id, TCurveProxy* curve, unsigned flags, int owned) override;
    bool AddCurve(const char* id, TConstCurve* curve, unsigned flags, int owned) override;
    bool AddCurve(const char* id, TConstCurveWrapper* curve, unsigned flags, int owned) override;
    bool AddCurve(const char* id, TConstCurveProxy* curve, unsigned flags, int owned) override;
    bool AddCurve(const char* id, TConstCurveTimerProxy* curve, unsigned flags, int owned) override;

    bool AddString(const char* id, TString* string, unsigned flags, int owned) override;
    bool AddString(const char* id, TStringWrapper* string, unsigned flags, int owned) override;
    bool AddString(const char* id, TStringProxy* string, unsigned flags, int owned) override;
    bool AddString(const char* id, TConstString* string, unsigned flags, int owned) override;
    bool AddString(const char* id, TConstStringWrapper* string, unsigned flags, int owned) override;
    bool AddString(const char* id, TConstStringProxy* string, unsigned flags, int owned) override;

    bool AddSurface(const char* id, TSurfaceProxy* surface, unsigned flags, int owned) override;
    bool AddSurface(const char* id, TConstSurface* surface, unsigned flags, int owned) override;
    bool AddSurface(const char* id, TConstSurfaceWrapper* surface, unsigned flags, int owned) override;
    bool AddSurface(const char* id, TConstSurfaceProxy* surface, unsigned flags, int owned) override;

    bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int owned) override;
    bool AddCollection(const char* id, DataModel::IConstCollection* collection, int owned) override;
    bool AddCollection(const char* id, DataModel::ICollection* collection, int owned) override;

    void AddLink(DataModel::IDisconnectAndPause* link, int owned) override;
    void AddDisconnect(Core::IDisconnect* object, int owned) override;
    void AddLinkReference(Runtime::IDynamicObject* object, DataModel::IDisconnectAndPause* link,
                          const ISkinModel* holder) override;
    void DisconnectLinksTo(Runtime::IDynamicObject* object) override;
    void ForgetLinkReferences(const ISkinModel* holder) override;
    void AddOwnedObject(Core::IDestroy* object) override;

    ISkinModelExposure* GetExposure() override { return &m_exposure; }

    bool MakePersistent(const char* id, bool reportModified) override;
    bool ExposeObject(const char* id) override;

    ISkinDynamicObjectsDictionary& GetExposedObjects() override { return m_exposedObjects; }
    ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return m_exposedObjects; }
    ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return m_persistentObjects; }
    ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return m_persistentObjects; }
    ISkinDynamicObjectsDictionary& GetDynamicObjects() override { return m_dynamicObjects; }
    ISkinDynamicObjectsDictionary& GetDynamicObjects() const override { return m_dynamicObjects; }

    void RemoveObject(const char* id) override;

    Core::IEventProvider& GetStateChangedEvent() override { return m_stateChangedEvent; }
    Core::IEventProvider& GetModifiedEvent() override { return m_modifiedEvent; }
    CSkinItemBudget& GetItemBudget() override { return *m_itemBudget; }
    // Counts this model's items against 'budget' (not owned; it outlives the
    // model): the model of a collection item uses its parent's.
    void ShareItemBudget(CSkinItemBudget& budget) { m_itemBudget = &budget; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }
    void SetEnabled(bool enabled) override;

    // The values of the persistent objects and the counts of the persistent
    // collections (SkinModelState.h).
    class CState;
    // Fills the state (emptied first) from the persistent objects.
    void StoreState(CState& state) const;
    // Applies the state: collection counts first, then the values; persistent
    // objects the state does not name go back to their defaults. Links are
    // paused meanwhile; the model ends enabled.
    void RestoreState(const CState& state);

    // The state as the object field "state"; a read that fails restores
    // nothing.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The lists, for the model's owners and tests.
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    int GetDisconnectCount() const { return static_cast<int>(m_disconnects.size()); }
    int GetProxyCount() const { return static_cast<int>(m_proxies.size()); }
    int GetOwnedObjectCount() const { return static_cast<int>(m_ownedObjects.size()); }

private:
    class CAddition;
    template <class TForm, class TConstFace, class TFace>
    bool AddCaptureSteps(CAddition& addition, const char* id, TForm* object, TConstFace* constFace,
                         TFace* face, Core::IRefreshTime* refreshTime, unsigned flags, int owned);
    template <class TForm>
    bool AddParamSteps(const char* id, TForm* object, TParam* face, Core::IRefreshTime* refreshTime,
                       DataModel::Objects::IParamInfo* writableInfo, unsigned flags, int owned);
    template <class TForm, class TConstFace, class TFace>
    bool AddObjectSteps(const char* id, TForm* object, TConstFace* constFace, TFace* face,
                        Core::IRefreshTime* refreshTime, unsigned flags, int owned);
    bool AddDerivedParam(CAddition& addition, const char* id, const TConstParam& param,
                         DataModel::Objects::IParamInfo* writableInfo, unsigned bit);
    bool AddDescriptor(CAddition& addition, const char* id, const char* suffix,
                       const DataModel::Objects::IConstParamInfo& info);
    bool AddEntry(CAddition& addition, const char* name, Runtime::IDynamicObject* object);
    // Lists the Disconnect face of a wrapper that the model owns or that is
    // visible under a name. An owned wrapper stays with the model even when
    // its names were refused, so it is detached from its sources before they
    // may go. The face is reached only then: with flags 0 an owned wrapper is
    // already destroyed.
    template <class T> void ListDisconnect(T* object, bool added, unsigned flags, int owned)
    {
        if (object && flags != 0 && (added || owned == 1))
            m_disconnects.push_back(object);
    }
    // Lists the value-update face of a proxy that is visible under a name.
    template <class T> void ListProxy(T* object, bool added, unsigned flags)
    {
        if (added && flags != 0)
            m_proxies.push_back(object);
    }
    Core::IEventProvider* GetChangeEvent(Runtime::IDynamicObject& object);

    void OnStateChanged() { m_stateChangedEvent.Notify(); }
    void OnModified() { m_modifiedEvent.Notify(); }
    void RemoveListeners(Runtime::IDynamicObject& object);

    std::vector<DataModel::IDisconnectAndPause*> m_links;
    std::vector<Core::IDisconnect*> m_disconnects;
    struct SLinkReference
    {
        Runtime::IDynamicObject* object;
        DataModel::IDisconnectAndPause* link;
        const ISkinModel* holder;
    };
    std::vector<SLinkReference> m_linkReferences;
    std::vector<DataModel::IProxyValueUpdate*> m_proxies;
    std::vector<Core::IDestroy*> m_ownedObjects;
    DataModel::Objects::CCaptureParam m_notFoundParam;
    DataModel::Objects::CCaptureCurve m_notFoundCurve;
    DataModel::Objects::CCaptureSurface m_notFoundSurface;
    DataModel::Objects::CCaptureString m_notFoundString;
    DataModel::Objects::CAction m_notFoundAction;
    System::ITimerProvider* m_timerProvider;
    System::IThreadInvoker* m_threadInvoker;
    mutable CDynamicObjectsDictionary m_persistentObjects;
    mutable CDynamicObjectsDictionary m_exposedObjects;
    mutable CDynamicObjectsDictionary m_dynamicObjects;
    Core::CCharString m_name;
    CSkinItemBudget m_ownItemBudget;
    CSkinItemBudget* m_itemBudget;
    // Names this model counted against the budget, given back by Clear.
    int m_enteredNames = 0;
    Core::CEventProvider m_modifiedEvent;
    Core::CEventProvider m_stateChangedEvent;
    Core::CEventProvider m_enableChangedEvent;
    Core::TCommand<CSkinModel> m_stateChangedCommand;
    Core::TCommand<CSkinModel> m_modifiedCommand;
    bool m_enabled;
    CSkinModelExposure m_exposure;
};

// Hands a capture object (any form: plain, wrapper, proxy, timer proxy) to the
// model, which destroys it through T's destructor when it is cleared. A null
// object hands nothing over.
template <class T> void AddOwnedCaptureObject(ISkinModel& model, T* object)
{
    CoreUtilities::AddOwnedObject(model, object);
}

// The same for actions, collections and disconnectable objects.
template <class T> void AddDestroyAdapter(ISkinModel& model, T* object)
{
    CoreUtilities::AddOwnedObject(model, object);
}

// Calls the target's RemoveObject for every name of the source's dynamic
// objects.
void RemoveModelObjects(ISkinModel& target, ISkinModel& source);

// Enters every exposed object of the source into the target's dynamic objects,
// not owned, under "<source name>.<id>" (the bare id when the source has no
// name). With an exposure registry, an entry whose full name has curve
// request mask 0 is skipped. True when every entry made was accepted. The
// source must outlive the target's use of the shared objects.
bool ImportExposedObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure);

// Reads a model file into the model with a parser and a model factory of its
// own (both passes and the linking; messages go to the log, which may be
// null). The parser and the factory are gone when it returns; the result is
// the factory's.
bool LoadModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log);

} // namespace Orvel::SkinEngine
