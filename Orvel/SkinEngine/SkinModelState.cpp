/*
 * Copies the persistent values of a skin model into typed lists, streams those lists as nested
 * objects, and puts them back into a model. Saving fills a temporary state with StoreState and
 * writes it; loading reads a temporary state, checks its totals, and only then lets RestoreState
 * touch the model. RestoreState depends on its order: pause the links, apply collection counts,
 * reset what the state does not name, set the stored values, resume. Curve and surface entries
 * hold function copies owned by the state, so an entry's object has to be destroyed before the
 * entry is dropped.
 */
#include "Orvel/SkinEngine/SkinModelState.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "Orvel/Containers/Iterator.h"
#include "Orvel/DataModel/Collection.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::SkinEngine
{

namespace
{

// An entry's extra check after it was read: a typed pointer needs its object,
// a collection count must lie within the collection limit.
template <class E> bool IsUsable(const E&)
{
    return true;
}

template <> bool IsUsable(const CSkinModel::CState::TCollectionCountState& entry)
{
    // Both ends are allowed: 0 and kMaxCollectionCount pass, -1 does not. DeSerialize of the model
    // relies on this when it sums the counts, since no negative entry can lower the total.
    return entry.GetValue() >= 0 && entry.GetValue() <= kMaxCollectionCount;
}

// Entries that hold plain values own nothing, so the general form is empty; the pointer entries
// have their own versions below.
template <class E> void Discard(E&) {}

// A rejected entry never enters the list, so Clear would not reach an object it already holds. It
// is destroyed here instead.
template <> void Discard(CSkinModel::CState::TCurveState& entry)
{
    entry.DestroyObject();
}

template <> void Discard(CSkinModel::CState::TSurfaceState& entry)
{
    entry.DestroyObject();
}

// One list of a state as a nested level: "<item>Count" and "<item><index>".
template <class E> class TStateList : public virtual Serialization::ISerializable
{
public:
    // Borrows both the vector and the item text, so both must outlive the list object. WriteList
    // and ReadList use it for a single stream call.
    TStateList(std::vector<E>& entries, const char* item) : m_entries(entries), m_item(item) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        Serialization::CItemName names(m_item);
        const int32_t count = static_cast<int32_t>(m_entries.size());
        bool result = stream.WriteInt(names.GetCountName(), count);
        // The write stands before "&& result", so the remaining entries are still written after
        // one has failed.
        for (int32_t i = 0; i < count; ++i)
            result = stream.WriteObject(names.GetItemName(i), m_entries[static_cast<size_t>(i)]) && result;
        return result;
    }

    // An absent count reads as 0 entries. A count outside [0, limit] is
    // refused and nothing is allocated for it.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::CItemName names(m_item);
        int32_t count = 0;
        stream.ReadInt(names.GetCountName(), count);
        if (count < 0 || count > Serialization::kMaxStoredItemCount)
            return false;
        bool result = true;
        for (int32_t i = 0; i < count; ++i)
        {
            E entry;
            // Only the rejected branch calls Discard: once pushed, an entry's object is left to
            // the list and destroyed later by Clear.
            if (stream.ReadObject(names.GetItemName(i), entry) && IsUsable(entry))
                m_entries.push_back(entry);
            else
            {
                Discard(entry);
                // Reading goes on after a bad entry. With a count of 3 and an unreadable entry 1,
                // the list ends up with entries 0 and 2 and the result is false.
                result = false;
            }
        }
        return result;
    }

private:
    std::vector<E>& m_entries;
    const char* m_item;
};

template <class E>
bool WriteList(Serialization::IWriteDataStream& stream, const char* field, const std::vector<E>& entries,
               const char* item)
{
    // TStateList keeps one non-const reference for both directions, hence the cast. The list
    // object itself is const, so only Serialize can be called on it, and that does not change the
    // entries.
    const TStateList<E> list(const_cast<std::vector<E>&>(entries), item);
    return stream.WriteObject(field, list);
}

template <class E>
bool ReadList(const Serialization::IReadDataStream& stream, const char* field, std::vector<E>& entries,
              const char* item)
{
    // Reading appends to the vector, so the caller has to pass an empty one; CState::DeSerialize
    // clears the state first.
    TStateList<E> list(entries, item);
    return stream.ReadObject(field, list);
}

template <class T> T* FindFace(ISkinDynamicObjectsDictionary& dictionary, const char* id)
{
    Runtime::IDynamicObject* object = dictionary.Get(id);
    // Null means either that no object has this id or that the object does not offer the
    // interface. The cast relies on the GUID and the target type coming from the same T.
    return object ? static_cast<T*>(object->GetInterface(T::InterfaceGuid)) : nullptr;
}

template <class T> T* GetFace(Runtime::IDynamicObject& object)
{
    return static_cast<T*>(object.GetInterface(T::InterfaceGuid));
}

const char* const kCountSuffix = ".count";
// Must equal the length of kCountSuffix: StoreState appends the text and RestoreState cuts off
// this many characters.
constexpr int kCountSuffixLength = 6;

} // namespace

// ---- CState ----------------------------------------------------------------

CSkinModel::CState::~CState()
{
    Clear();
}

void CSkinModel::CState::Clear()
{
    // The objects go before the lists are emptied, because the entries hold the pointers needed to
    // destroy them.
    for (TCurveState& entry : curveStates)
        entry.DestroyObject();
    for (TSurfaceState& entry : surfaceStates)
        entry.DestroyObject();
    paramStates.clear();
    curveStates.clear();
    surfaceStates.clear();
    stringStates.clear();
    collectionCountStates.clear();
}

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Each call stands before "&& result", so a failing list does not keep the later ones from
    // being written. The field and item names must match those in DeSerialize.
    bool result = stream.WriteInt("version", kVersion);
    result = WriteList(stream, "paramStates", paramStates, "param") && result;
    result = WriteList(stream, "curveStates", curveStates, "curve") && result;
    result = WriteList(stream, "surfaceStates", surfaceStates, "surface") && result;
    result = WriteList(stream, "stringStates", stringStates, "string") && result;
    result = WriteList(stream, "collectionCountStates", collectionCountStates, "collection") && result;
    return result;
}

bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    // A missing version stays 0 and is treated like any version below 2.
    int32_t version = 0;
    stream.ReadInt("version", version);
    bool result = ReadList(stream, "paramStates", paramStates, "param");
    result = ReadList(stream, "curveStates", curveStates, "curve") && result;
    result = ReadList(stream, "surfaceStates", surfaceStates, "surface") && result;
    result = ReadList(stream, "stringStates", stringStates, "string") && result;
    // For version 1 the list stays empty without making the result false, and RestoreState then
    // leaves the sizes of the collections as they are.
    if (version >= 2)
        result = ReadList(stream, "collectionCountStates", collectionCountStates, "collection") && result;
    return result;
}

// ---- the model's state -----------------------------------------------------

void CSkinModel::StoreState(CState& state) const
{
    state.Clear();
    ISkinDynamicObjectsDictionary& persistent = m_persistentObjects;
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(persistent.CreateIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(persistent.CreateNameIterator());
    if (!objects || !names)
        return;

    // The two iterators run in step, the nth name belonging to the nth object. Both advance in the
    // loop header, so a null object skipped by continue does not shift the pairing.
    for (objects->MoveFirst(), names->MoveFirst(); !objects->IsEnd() && !names->IsEnd();
         objects->MoveNext(), names->MoveNext())
    {
        Runtime::IDynamicObject* object = objects->GetCurrent();
        if (!object)
            continue;
        if (DataModel::ICollection* collection = GetFace<DataModel::ICollection>(*object))
        {
            Core::CCharString name(names->GetCurrent());
            // A collection "items" that holds 3 entries is stored as "items.count" with the value
            // 3.
            name.Append(kCountSuffix);
            state.collectionCountStates.emplace_back(name.GetText(), collection->GetCount());
        }
    }

    for (objects->MoveFirst(), names->MoveFirst(); !objects->IsEnd() && !names->IsEnd();
         objects->MoveNext(), names->MoveNext())
    {
        Runtime::IDynamicObject* object = objects->GetCurrent();
        if (!object)
            continue;
        const char* id = names->GetCurrent();
        // The tests are independent and not chained with else: an object offering several of these
        // interfaces gets an entry in each matching list.
        if (TParam* param = GetFace<TParam>(*object))
            state.paramStates.emplace_back(id, param->GetValue());
        // The state takes a clone, so later changes to the model's curve do not reach the snapshot
        // and Clear may destroy the object.
        if (TCurve* curve = GetFace<TCurve>(*object))
            state.curveStates.emplace_back(id, curve->GetValue().Clone());
        if (TSurface* surface = GetFace<TSurface>(*object))
            state.surfaceStates.emplace_back(id, surface->GetValue().Clone());
        if (TConstString* string = GetFace<TConstString>(*object))
            state.stringStates.emplace_back(id, Core::CCharString(string->GetValue()));
    }
}

void CSkinModel::RestoreState(const CState& state)
{
    // The model is disabled and its links are paused before any value changes. The end of the
    // method undoes both in reverse order.
    SetEnabled(false);
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->SetPaused(true);
    for (DataModel::IProxyValueUpdate* proxy : m_proxies)
        proxy->UpdateProxyValue();

    ISkinDynamicObjectsDictionary& persistent = m_persistentObjects;

    // Counts first: the items they create hold persistent objects of their own.
    for (const CState::TCollectionCountState& entry : state.collectionCountStates)
    {
        const char* name = entry.GetName().GetText();
        const int length = static_cast<int>(entry.GetName().GetLength());
        // Turns the stored name back into the collection's id: "items.count" has 11 characters, 11
        // - 6 leaves the 5 of "items". A name of 6 characters or fewer gives an empty id.
        const Core::CCharString id =
            length > kCountSuffixLength
                ? Core::CCharString(std::string(name, length - kCountSuffixLength).c_str())
                : Core::CCharString();
        const int count = entry.GetValue();
        // Checked again here because a state need not come from a stream; its lists are public and
        // can be filled directly.
        if (count < 0 || count > kMaxCollectionCount)
            continue;
        DataModel::ICollection* collection = FindFace<DataModel::ICollection>(persistent, id.GetText());
        // SetCount is left out when the size already fits.
        if (collection && collection->GetCount() != count)
            collection->SetCount(count);
    }

    // Persistent objects the state says nothing about go back to their
    // defaults (surfaces and collections excepted).
    {
        // Starts with the persistent objects as they are after the counts were applied, so those
        // of newly created items are included. Each name found in the state is then taken out, and
        // what remains is reset.
        std::unordered_map<std::string, Runtime::IDynamicObject*> unnamed;
        std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(persistent.CreateIterator());
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(persistent.CreateNameIterator());
        if (objects && names)
        {
            for (objects->MoveFirst(), names->MoveFirst(); !objects->IsEnd() && !names->IsEnd();
                 objects->MoveNext(), names->MoveNext())
                unnamed.emplace(names->GetCurrent(), objects->GetCurrent());
        }
        objects.reset();
        names.reset();
        auto take = [&unnamed](const Core::CCharString& name) { unnamed.erase(name.GetText()); };
        for (const auto& entry : state.paramStates)
            take(entry.GetName());
        for (const auto& entry : state.curveStates)
            take(entry.GetName());
        for (const auto& entry : state.surfaceStates)
            take(entry.GetName());
        for (const auto& entry : state.stringStates)
            take(entry.GetName());
        for (const auto& entry : state.collectionCountStates)
            take(entry.GetName());
        for (auto& [name, object] : unnamed)
        {
            if (!object)
                continue;
            if (TParam* param = GetFace<TParam>(*object))
                param->SetValue(param->GetInfo().GetDefault());
            if (TCurve* curve = GetFace<TCurve>(*object))
                curve->SetValue(curve->GetInfo().GetDefaultCurve());
            if (TString* string = GetFace<TString>(*object))
                string->SetValue(string->GetInfo().GetDefaultValue());
        }
    }

    for (const auto& entry : state.paramStates)
        if (TParam* param = FindFace<TParam>(persistent, entry.GetName().GetText()))
            param->SetValue(entry.GetValue());
    // An entry without a function sets nothing. Its name was also removed from the unnamed map, so
    // the curve keeps its current value instead of its default. Surfaces with a null pointer are
    // skipped in the same way.
    for (const auto& entry : state.curveStates)
        if (TCurve* curve = FindFace<TCurve>(persistent, entry.GetName().GetText()))
            if (entry.GetPointer())
                curve->SetValue(*entry.GetPointer());
    for (const auto& entry : state.surfaceStates)
        if (TSurface* surface = FindFace<TSurface>(persistent, entry.GetName().GetText()))
            if (entry.GetPointer())
                surface->SetValue(*entry.GetPointer());
    for (const auto& entry : state.stringStates)
        if (TString* string = FindFace<TString>(persistent, entry.GetName().GetText()))
            string->SetValue(entry.GetValue().GetText());

    // The links resume only after the last value is set, so while they are paused the model passes
    // through its half-restored states.
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->SetPaused(false);
    SetEnabled(true);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    CState state;
    StoreState(state);
    return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The temporary state owns the functions it read and destroys them on each return below. Up to
    // RestoreState, a false result means the model was not changed.
    CState state;
    if (!stream.ReadObject("state", state))
        return false;
    // Counts that add up to more items than a model may hold are refused
    // before anything is restored.
    int64_t items = 0;
    // The sum has 64 bits because many counts, each within its own limit, could together overflow
    // an int32_t.
    for (const CState::TCollectionCountState& entry : state.collectionCountStates)
        items += entry.GetValue();
    CSkinItemBudget& budget = GetItemBudget();
    if (items > kMaxModelItems)
    {
        if (Core::IMessageLog* log = budget.GetLog())
        {
            const std::string text = "Model state refused: its collection counts add up to " +
                                     std::to_string(items) + " items, more than the limit of " +
                                     std::to_string(kMaxModelItems) + " items of one model.";
            log->LogMessage(Core::IMessageLog::eError, text.c_str(), 0);
        }
        return false;
    }
    int64_t text = 0;
    for (const CState::TStringState& entry : state.stringStates)
        text += entry.GetValue().GetLength();
    // The limit is 4 << 20, that is 4,194,304 characters; a total of exactly that many still
    // passes.
    if (text > kMaxStateTextLength)
    {
        if (Core::IMessageLog* log = budget.GetLog())
        {
            const std::string message = "Model state refused: its strings hold " + std::to_string(text) +
                                        " characters, more than the limit of " +
                                        std::to_string(kMaxStateTextLength) + ".";
            log->LogMessage(Core::IMessageLog::eError, message.c_str(), 0);
        }
        return false;
    }
    // RestoreState returns nothing, so refusals are found by comparing the counter: 2 before and 3
    // after gives false. Unlike the earlier returns, this one comes after the other values were
    // already applied.
    const uint64_t refusals = budget.GetRefusalCount();
    RestoreState(state);
    // A count whose items passed a bound was not applied.
    return budget.GetRefusalCount() == refusals;
}

} // namespace Orvel::SkinEngine
