#pragma once

#include <memory>
#include <unordered_map>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/Runtime/DynamicObjectsDictionary.h"

namespace Orvel::SkinEngine
{

// The directory through which the objects of a skin are found by name: a
// dynamic-objects dictionary with an optional message log (duplicate names
// and failed typed look-ups are reported there) and two events that announce
// every addition and removal.
class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary
{
public:
    // The argument of both events. For an addition the name is the
    // dictionary's stored copy; for a removal, the text the caller passed.
    struct Entry
    {
        const char* name;
        Runtime::IDynamicObject* object;
    };

    // Stores the log (not owned, may be null) and returns the one it replaces.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() const = 0;
    // Notified after an entry was added.
    virtual Core::TIArgEventProvider<Entry&>& GetEntryAddedEvent() = 0;
    // Notified before an entry is taken out by Remove or Detach (Clear sends
    // nothing); the entry is still findable inside the notification.
    virtual Core::TIArgEventProvider<Entry&>& GetEntryRemovedEvent() = 0;

    // The object stored under the name, or null (also for a null name).
    Runtime::IDynamicObject* Find(const char* name) { return Get(name); }
};

// The dictionary on a hash map. Names are compared exactly (case-sensitive,
// whole text); a null name is stored and looked up as the empty name by Add,
// and finds nothing in Get, Detach and Remove. Iterators walk the entries in
// the map's order, the same for the three kinds while the dictionary does not
// change. Listeners must not add or remove entries from inside a
// notification. No lock: used on the thread that owns its skin model.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary
{
public:
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
    // Clears (destroying owned objects) without notifying.
    ~CDynamicObjectsDictionary() override;

    // Destroys every entry (owned objects included); no event is notified.
    void Clear() override;
    // A taken name leaves the stored entry untouched, destroys an object
    // offered with owned 1, logs "'<name>' : this object identifier already
    // exists, use another identifier." as an error when a log is set and
    // returns false. Otherwise stores the entry and notifies the entry-added
    // event.
    bool Add(const char* name, Runtime::IDynamicObject* object, int owned) override;
    // Takes the entry out without destroying its object; 'owned' receives the
    // entry's flag (the caller now has the duty it describes). Null, and
    // 'owned' unchanged, for an unknown name.
    Runtime::IDynamicObject* Detach(const char* name, int& owned) override;
    // Takes the entry out and destroys an owned object; nothing for an unknown
    // name.
    void Remove(const char* name) override;
    Runtime::IDynamicObject* Get(const char* name) override;
    Containers::TIIterator<Runtime::IDynamicObject>* CreateIterator() override;
    Containers::TIConstIterator<Runtime::IDynamicObject>* CreateConstIterator() override;
    Containers::TIConstValueIterator<const char*>* CreateNameIterator() override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() const override { return m_log; }
    Core::TIArgEventProvider<Entry&>& GetEntryAddedEvent() override { return m_entryAddedEvent; }
    Core::TIArgEventProvider<Entry&>& GetEntryRemovedEvent() override { return m_entryRemovedEvent; }

    // The number of entries.
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    typedef Core::TOwnership<Runtime::IDynamicObject> THolder;
    typedef std::unordered_map<Core::CCharString, std::unique_ptr<THolder>> TEntries;

private:
    TEntries m_entries;
    Core::IMessageLog* m_log;
    Core::TArgEventProvider<Entry&> m_entryAddedEvent;
    Core::TArgEventProvider<Entry&> m_entryRemovedEvent;
};

} // namespace Orvel::SkinEngine
