/*
 * Stores objects by name in a hash map, each inside a holder that knows whether the object must be
 * deleted with its entry. Add puts the object in a holder before trying the name, and Detach and
 * Remove are the two ways a single entry leaves. Listeners are told after an addition and before a
 * removal, so the entry can be found in both notifications. The three iterator classes share one
 * cursor, which works directly on the dictionary's map.
 */
#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"

namespace Orvel::SkinEngine
{

namespace
{

// Walks the entries of a dictionary in the map's order. GetCurrentValue gives
// what one kind of iterator returns for the current entry.
class CEntriesCursor
{
public:
    // A new cursor stands at the end, so MoveFirst must be called before the first entry can be
    // read.
    explicit CEntriesCursor(CDynamicObjectsDictionary::TEntries& entries)
        : m_entries(&entries), m_position(entries.end())
    {
    }

    bool IsEnd() const { return m_position == m_entries->end(); }
    void SetEnd() { m_position = m_entries->end(); }
    void MoveFirst() { m_position = m_entries->begin(); }
    void MoveNext()
    {
        // Advancing a map iterator past the end is undefined, so a cursor at the end stays there.
        if (m_position != m_entries->end())
            ++m_position;
    }
    Runtime::IDynamicObject* Object() const { return IsEnd() ? nullptr : m_position->second->Get(); }
    const char* Name() const { return IsEnd() ? nullptr : m_position->first.GetText(); }

private:
    // Points at the dictionary's own map, not a copy: the dictionary must outlive the iterator.
    // Erasing the current entry invalidates the position, and so can an addition that makes the
    // map rehash.
    CDynamicObjectsDictionary::TEntries* m_entries;
    CDynamicObjectsDictionary::TEntries::iterator m_position;
};

class CObjectIterator : public virtual Containers::TIIterator<Runtime::IDynamicObject>
{
public:
    explicit CObjectIterator(CDynamicObjectsDictionary::TEntries& entries) : m_cursor(entries) {}
    bool IsEnd() const override { return m_cursor.IsEnd(); }
    void SetEnd() override { m_cursor.SetEnd(); }
    void MoveFirst() override { m_cursor.MoveFirst(); }
    void MoveNext() override { m_cursor.MoveNext(); }
    const Runtime::IDynamicObject* GetCurrent() const override { return m_cursor.Object(); }
    Runtime::IDynamicObject* GetCurrent() override { return m_cursor.Object(); }

private:
    CEntriesCursor m_cursor;
};

class CConstObjectIterator : public virtual Containers::TIConstIterator<Runtime::IDynamicObject>
{
public:
    explicit CConstObjectIterator(CDynamicObjectsDictionary::TEntries& entries) : m_cursor(entries) {}
    bool IsEnd() const override { return m_cursor.IsEnd(); }
    void SetEnd() override { m_cursor.SetEnd(); }
    void MoveFirst() override { m_cursor.MoveFirst(); }
    void MoveNext() override { m_cursor.MoveNext(); }
    const Runtime::IDynamicObject* GetCurrent() const override { return m_cursor.Object(); }

private:
    CEntriesCursor m_cursor;
};

// The text returned belongs to the map's key, so it must not be used after that entry is removed.
class CNameIterator : public virtual Containers::TIConstValueIterator<const char*>
{
public:
    explicit CNameIterator(CDynamicObjectsDictionary::TEntries& entries) : m_cursor(entries) {}
    bool IsEnd() const override { return m_cursor.IsEnd(); }
    void SetEnd() override { m_cursor.SetEnd(); }
    void MoveFirst() override { m_cursor.MoveFirst(); }
    void MoveNext() override { m_cursor.MoveNext(); }
    const char* GetCurrent() const override { return m_cursor.Name(); }

private:
    CEntriesCursor m_cursor;
};

} // namespace

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : m_log(log) {}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    Clear();
}

void CDynamicObjectsDictionary::Clear()
{
    // The entries leave the map before their objects are destroyed.
    TEntries entries;
    // After the swap the dictionary is already empty, so an owned object whose destructor looks up
    // a name here finds nothing instead of reaching a map that is being torn down.
    entries.swap(m_entries);
    entries.clear();
}

bool CDynamicObjectsDictionary::Add(const char* name, Runtime::IDynamicObject* object, int owned)
{
    // The holder takes charge of the object first, so an early exit settles ownership too,
    // including an exception from the insertion.
    auto holder = std::make_unique<THolder>(object, owned);
    Core::CCharString key(name ? name : "");
    // One look-up both tests the name and reserves its place. The null holder is there only until
    // the real one is moved in below, before any listener runs.
    auto inserted = m_entries.try_emplace(std::move(key), nullptr);
    if (!inserted.second)
    {
        if (m_log)
        {
            Core::CCharString text("'");
            // The text is taken from name because key has been moved from.
            text.Append(name ? name : "");
            text.Append("' : this object identifier already exists, use another identifier.");
            m_log->LogMessage(Core::IMessageLog::eError, text.GetText(), 0);
        }
        // Destroying the holder deletes an object offered as owned.
        return false;
    }
    inserted.first->second = std::move(holder);
    // The entry carries the map's copy of the name, which outlasts the caller's buffer; for a null
    // name it is the empty text.
    Entry entry{inserted.first->first.GetText(), object};
    m_entryAddedEvent.Notify(entry);
    return true;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Detach(const char* name, int& owned)
{
    if (!name)
        return nullptr;
    auto found = m_entries.find(Core::CCharString(name));
    if (found == m_entries.end())
        return nullptr;
    Runtime::IDynamicObject* object = found->second->Get();
    // The flag is read while the holder still has the object, before Detach makes it let go.
    owned = found->second->GetOwned();
    Entry entry{name, object};
    m_entryRemovedEvent.Notify(entry);
    // The listeners may not change the dictionary, so the position still holds.
    std::unique_ptr<THolder> holder = std::move(found->second);
    // Erasing by position does not need name again. This matters when name is the key's own text,
    // as CNameIterator returns it, since that text dies with the entry.
    m_entries.erase(found);
    // Without this the holder would delete an owned object on return, and the caller would receive
    // a dangling pointer.
    holder->Detach();
    return object;
}

void CDynamicObjectsDictionary::Remove(const char* name)
{
    if (!name)
        return;
    auto found = m_entries.find(Core::CCharString(name));
    if (found == m_entries.end())
        return;
    Entry entry{name, found->second->Get()};
    m_entryRemovedEvent.Notify(entry);
    // Moving the holder out keeps the object alive while its entry is erased. A destructor that
    // calls back into the dictionary then meets a consistent map without this name.
    std::unique_ptr<THolder> holder = std::move(found->second);
    m_entries.erase(found);
    // The holder goes last, after the entry has left the map.
    holder.reset();
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Get(const char* name)
{
    if (!name)
        return nullptr;
    auto found = m_entries.find(Core::CCharString(name));
    return found == m_entries.end() ? nullptr : found->second->Get();
}

// The caller owns the new iterator and must delete it.
Containers::TIIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateIterator()
{
    return new CObjectIterator(m_entries);
}

Containers::TIConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator()
{
    return new CConstObjectIterator(m_entries);
}

Containers::TIConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateNameIterator()
{
    return new CNameIterator(m_entries);
}

// Returning the previous log lets a caller set another one for a while and then put the old one
// back.
Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
}

} // namespace Orvel::SkinEngine
