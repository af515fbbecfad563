#pragma once

namespace Orvel::Core
{

// The listener list shared by the event providers: a doubly linked list of
// entries in registration order, each with the listener command (not owned) and
// a busy flag that is set exactly while a notification runs that entry.
//
// Removal is safe from inside a listener: while any notification runs, removed
// entries are only marked (and never run again); they are unlinked and freed when
// the outermost notification ends. The list may even be destroyed by one of its
// listeners: the running notifications notice it and return without touching it.
template <class C> class TListenerList
{
public:
    TListenerList() = default;
    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    ~TListenerList()
    {
        for (Frame* frame = frames; frame; frame = frame->outer)
            frame->listGone = true;
        Entry* entry = first;
        while (entry)
        {
            Entry* next = entry->next;
            delete entry;
            entry = next;
        }
    }

    // A null command is not registered (a notification would have to run it).
    void Append(C* command)
    {
        if (!command)
            return;
        Entry* entry = new Entry{last, nullptr, command, false, false};
        if (last)
            last->next = entry;
        else
            first = entry;
        last = entry;
    }

    void Remove(C* command)
    {
        Entry* entry = first;
        while (entry)
        {
            Entry* next = entry->next;
            if (!entry->removed && entry->command == command)
            {
                if (frames)
                {
                    entry->removed = true;
                    entry->command = nullptr;
                    hasRemoved = true;
                }
                else
                {
                    Unlink(entry);
                }
            }
            entry = next;
        }
    }

    bool IsEmpty() const
    {
        for (Entry* entry = first; entry; entry = entry->next)
            if (!entry->removed)
                return false;
        return true;
    }

    // Runs run(command) for every entry that is neither busy nor removed, reading
    // the link to the next entry only after the listener has returned.
    template <class F> void Notify(F&& run)
    {
        if (!first)
            return;
        CNotification notification(*this);
        for (Entry* entry = first; entry; entry = entry->next)
        {
            if (entry->busy || entry->removed)
                continue;
            notification.running = entry;
            entry->busy = true;
            run(entry->command);
            if (notification.frame.listGone)
                return;
            entry->busy = false;
            notification.running = nullptr;
        }
    }

private:
    struct Entry
    {
        Entry* previous;
        Entry* next;
        C* command;
        bool busy;
        bool removed;
    };

    // One per running notification, innermost first.
    struct Frame
    {
        Frame* outer;
        bool listGone;
    };

    // Pushes a frame for the duration of one notification and pops it on every
    // way out; the outermost one purges the entries removed meanwhile.
    class CNotification
    {
    public:
        // The list keeps the frame's address only while the notification runs: the
        // destructor unlinks it, unless the list itself is gone by then.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit CNotification(TListenerList& list) : list(list), frame{list.frames, false}
        {
            list.frames = &frame;
        }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
        ~CNotification()
        {
            if (frame.listGone)
                return;
            if (running)
                running->busy = false;
            list.frames = frame.outer;
            if (!list.frames && list.hasRemoved)
                list.Purge();
        }
        CNotification(const CNotification&) = delete;
        CNotification& operator=(const CNotification&) = delete;

        TListenerList& list;
        Frame frame;
        Entry* running = nullptr;
    };

    void Unlink(Entry* entry)
    {
        if (entry->previous)
            entry->previous->next = entry->next;
        else
            first = entry->next;
        if (entry->next)
            entry->next->previous = entry->previous;
        else
            last = entry->previous;
        delete entry;
    }

    void Purge()
    {
        Entry* entry = first;
        while (entry)
        {
            Entry* next = entry->next;
            if (entry->removed)
                Unlink(entry);
            entry = next;
        }
        hasRemoved = false;
    }

    Entry* first = nullptr;
    Entry* last = nullptr;
    Frame* frames = nullptr;
    bool hasRemoved = false;
};

} // namespace Orvel::Core
