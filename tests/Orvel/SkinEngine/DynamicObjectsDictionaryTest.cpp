/*
 * Checks the dictionary that maps names to dynamic objects: look-up, ownership, events, iteration
 * and reporting. The last argument of Add decides who destroys an object: with 1 the dictionary
 * takes it over, with 0 the caller keeps it. CCountedObject makes destructions countable, and
 * CEventRecorder listens to additions and removals, so the tests can check both what happens and
 * in which order. Listeners are registered by address and have to be removed while both they and
 * the dictionary still exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"
#include "SkinTestSupport.h"

using Orvel::CoreUtilities::CMemMessageLog;
using Orvel::Runtime::CDynamicObject;
using Orvel::Runtime::IDynamicObject;
using Orvel::SkinEngine::CDynamicObjectsDictionary;
using Orvel::SkinEngine::ISkinDynamicObjectsDictionary;

namespace
{

// A dynamic object that counts its destructions.
class CCountedObject : public CDynamicObject
{
public:
    // Keeps the address of the counter, which must therefore outlive the object. Tests declare the
    // counter first for that reason.
    explicit CCountedObject(int& destroyed) : m_destroyed(&destroyed) {}
    ~CCountedObject() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Records the events of a dictionary: "+name" for an addition, "-name" for a
// removal, with whether Find still saw the object during a removal.
class CEventRecorder
{
public:
    // Declare a recorder after its dictionary, so that it is destroyed first: its destructor still
    // calls into the dictionary to remove the listeners.
    explicit CEventRecorder(ISkinDynamicObjectsDictionary& dictionary)
        : m_dictionary(&dictionary), m_added(this, &CEventRecorder::OnAdded),
          m_removed(this, &CEventRecorder::OnRemoved)
    {
        dictionary.GetEntryAddedEvent().AddListener(&m_added);
        dictionary.GetEntryRemovedEvent().AddListener(&m_removed);
    }
    ~CEventRecorder()
    {
        m_dictionary->GetEntryAddedEvent().RemoveListener(&m_added);
        m_dictionary->GetEntryRemovedEvent().RemoveListener(&m_removed);
    }

    std::vector<std::string> events;
    // Holds one value per "-name" event, in the same order.
    std::vector<bool> findableDuringRemoval;
    // Raw pointers, kept to compare addresses with those the name iterator gives.
    std::vector<const char*> addedNames;

private:
    void OnAdded(ISkinDynamicObjectsDictionary::Entry& entry)
    {
        events.push_back(std::string("+") + entry.name);
        addedNames.push_back(entry.name);
    }
    void OnRemoved(ISkinDynamicObjectsDictionary::Entry& entry)
    {
        events.push_back(std::string("-") + entry.name);
        // Compares with the announced object, so finding nothing or a different object both count
        // as false.
        findableDuringRemoval.push_back(m_dictionary->Find(entry.name) == entry.object);
    }

    ISkinDynamicObjectsDictionary* m_dictionary;
    // The commands are members because the dictionary is given their addresses, which must stay
    // valid until RemoveListener.
    Orvel::Core::TArgCommand<CEventRecorder, ISkinDynamicObjectsDictionary::Entry&> m_added;
    Orvel::Core::TArgCommand<CEventRecorder, ISkinDynamicObjectsDictionary::Entry&> m_removed;
};

// The end of the message, from the closing quote on. Tests put a quote and the name in front, so
// the empty name reads as two quotes.
const std::string kDuplicate = "' : this object identifier already exists, use another identifier.";

} // namespace

TEST(DynamicObjectsDictionary, AddFindAndAnnounce)
{
    CDynamicObjectsDictionary dictionary;
    CEventRecorder recorder(dictionary);
    auto* object = new CDynamicObject();
    EXPECT_TRUE(dictionary.Add("gain", object, 1));
    EXPECT_EQ(object, dictionary.Find("gain"));
    EXPECT_EQ(object, dictionary.Get("gain"));
    // Names match exactly: a different case or a trailing space finds nothing, and neither does
    // null while no empty name is stored.
    EXPECT_EQ(nullptr, dictionary.Find("Gain"));
    EXPECT_EQ(nullptr, dictionary.Find("gain "));
    EXPECT_EQ(nullptr, dictionary.Find(nullptr));
    EXPECT_EQ(std::vector<std::string>{"+gain"}, recorder.events);
    // The name handed to the listener is the stored copy, not the caller's text.
    ASSERT_EQ(1u, recorder.addedNames.size());
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> names(
        dictionary.CreateNameIterator());
    names->MoveFirst();
    // Both sides are const char*, so this compares addresses and not text. Equal text at another
    // address would fail.
    EXPECT_EQ(recorder.addedNames[0], names->GetCurrent());
}

TEST(DynamicObjectsDictionary, DuplicateOwnedNameIsRefusedReportedAndDestroyed)
{
    CMemMessageLog log;
    CDynamicObjectsDictionary dictionary(&log);
    int firstDestroyed = 0, secondDestroyed = 0;
    auto* first = new CCountedObject(firstDestroyed);
    EXPECT_TRUE(dictionary.Add("gain", first, 1));
    // Add destroys an owned object even when it refuses it. After a false result with the flag 1,
    // the caller must neither use nor delete the object.
    EXPECT_FALSE(dictionary.Add("gain", new CCountedObject(secondDestroyed), 1));
    EXPECT_EQ(0, firstDestroyed);
    EXPECT_EQ(1, secondDestroyed);
    EXPECT_EQ(first, dictionary.Find("gain"));
    const std::vector<std::pair<uint32_t, std::string>> expected{{0u, "'gain" + kDuplicate}};
    EXPECT_EQ(expected, SkinTest::Messages(log));
    EXPECT_EQ(0u, log.GetEntries()[0].level);
}

TEST(DynamicObjectsDictionary, DuplicateNotOwnedNameKeepsTheObject)
{
    CDynamicObjectsDictionary dictionary;
    int destroyed = 0;
    CCountedObject kept(destroyed);
    EXPECT_TRUE(dictionary.Add("a", new CDynamicObject(), 1));
    // Without a log the refusal is silent.
    EXPECT_FALSE(dictionary.Add("a", &kept, 0));
    EXPECT_EQ(0, destroyed);
}

TEST(DynamicObjectsDictionary, NullNameIsTheEmptyName)
{
    CMemMessageLog log;
    CDynamicObjectsDictionary dictionary(&log);
    auto* object = new CDynamicObject();
    // Null is stored as the empty name, so Find("") returns the object, and later adds with null
    // and with "" both count as duplicates.
    EXPECT_TRUE(dictionary.Add(nullptr, object, 1));
    EXPECT_EQ(object, dictionary.Find(""));
    EXPECT_FALSE(dictionary.Add(nullptr, new CDynamicObject(), 1));
    EXPECT_FALSE(dictionary.Add("", new CDynamicObject(), 1));
    const std::vector<std::pair<uint32_t, std::string>> expected{{0u, "'" + kDuplicate},
                                                                 {0u, "'" + kDuplicate}};
    EXPECT_EQ(expected, SkinTest::Messages(log));
}

TEST(DynamicObjectsDictionary, DetachHandsTheObjectOver)
{
    CDynamicObjectsDictionary dictionary;
    CEventRecorder recorder(dictionary);
    int destroyed = 0;
    auto* object = new CCountedObject(destroyed);
    dictionary.Add("x", object, 1);
    // A value that Detach does not produce here, so the checks prove that it was written: 1 for an
    // owned object, 0 for one that was not.
    int owned = -5;
    EXPECT_EQ(object, dictionary.Detach("x", owned));
    EXPECT_EQ(1, owned);
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(nullptr, dictionary.Find("x"));
    EXPECT_EQ((std::vector<std::string>{"+x", "-x"}), recorder.events);
    // The event goes out before the entry is taken away: the listener still finds "x", while Find
    // after Detach gives null.
    EXPECT_EQ(std::vector<bool>{true}, recorder.findableDuringRemoval);
    // Detach returned owned as 1, so deleting the object is now the caller's duty.
    delete object;

    CDynamicObject notOwned;
    dictionary.Add("y", &notOwned, 0);
    owned = -5;
    // Taking the local out again also keeps the dictionary from holding its address once it is
    // gone.
    EXPECT_EQ(&notOwned, dictionary.Detach("y", owned));
    EXPECT_EQ(0, owned);
}

TEST(DynamicObjectsDictionary, DetachOrRemoveOfUnknownNamesDoesNothing)
{
    CDynamicObjectsDictionary dictionary;
    CEventRecorder recorder(dictionary);
    dictionary.Add("x", new CDynamicObject(), 1);
    int owned = -5;
    EXPECT_EQ(nullptr, dictionary.Detach("nothing", owned));
    EXPECT_EQ(nullptr, dictionary.Detach(nullptr, owned));
    // A failed Detach does not touch the output, so callers have to test the returned pointer
    // before they rely on owned.
    EXPECT_EQ(-5, owned);
    dictionary.Remove("nothing");
    dictionary.Remove(nullptr);
    EXPECT_EQ(1, dictionary.GetCount());
    EXPECT_EQ(std::vector<std::string>{"+x"}, recorder.events);
}

TEST(DynamicObjectsDictionary, RemoveAnnouncesWhileFindableThenDestroys)
{
    CDynamicObjectsDictionary dictionary;
    int destroyed = 0;
    dictionary.Add("x", new CCountedObject(destroyed), 1);
    // Starts at -1 so that a listener that was never called is told apart from one that saw 0
    // destructions.
    int destroyedDuringRemoval = -1;
    // A listener that checks the object is still alive.
    struct CProbe
    {
        int* destroyed;
        int* seen;
        // Copies the counter at the moment of the event. A 0 here and a 1 after Remove prove that
        // the object is destroyed after its listeners have run.
        void OnRemoved(ISkinDynamicObjectsDictionary::Entry&) { *seen = *destroyed; }
    } probe{&destroyed, &destroyedDuringRemoval};
    Orvel::Core::TArgCommand<CProbe, ISkinDynamicObjectsDictionary::Entry&> command(&probe,
                                                                                    &CProbe::OnRemoved);
    dictionary.GetEntryRemovedEvent().AddListener(&command);
    {
        // The inner block limits the recorder's life to the removal, so its listeners are gone
        // before the probe's command is taken off.
        CEventRecorder recorder(dictionary);
        dictionary.Remove("x");
        EXPECT_EQ(std::vector<std::string>{"-x"}, recorder.events);
        EXPECT_EQ(std::vector<bool>{true}, recorder.findableDuringRemoval);
    }
    // The command was declared after the dictionary and is destroyed before it, so it has to be
    // removed here.
    dictionary.GetEntryRemovedEvent().RemoveListener(&command);
    EXPECT_EQ(0, destroyedDuringRemoval);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(nullptr, dictionary.Find("x"));
}

TEST(DynamicObjectsDictionary, ClearAndDestructionSendNoEventsAndDestroyOwnedObjects)
{
    int destroyed = 0;
    // Declared outside the block so that it outlives the dictionary that refers to it. Its own
    // destruction comes after the last check and is not counted there.
    CCountedObject notOwned(destroyed);
    {
        CDynamicObjectsDictionary dictionary;
        CEventRecorder recorder(dictionary);
        dictionary.Add("a", new CCountedObject(destroyed), 1);
        dictionary.Add("b", &notOwned, 0);
        dictionary.Clear();
        // Clear destroys "a", which is owned, but not "b", so the counter stands at 1. Both
        // entries are gone, and no "-" event was recorded.
        EXPECT_EQ(1, destroyed);
        EXPECT_EQ(0, dictionary.GetCount());
        EXPECT_EQ((std::vector<std::string>{"+a", "+b"}), recorder.events);
        dictionary.Add("c", new CCountedObject(destroyed), 1);
        recorder.events.clear();
    }
    // The second destruction is that of "c", by the dictionary's destructor at the end of the
    // block.
    EXPECT_EQ(2, destroyed);
}

TEST(DynamicObjectsDictionary, IteratorsWalkTheSameEntries)
{
    CDynamicObjectsDictionary dictionary;
    std::vector<std::pair<std::string, IDynamicObject*>> added;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
    {
        auto* object = new CDynamicObject();
        dictionary.Add(name, object, 1);
        added.emplace_back(name, object);
    }
    std::unique_ptr<Orvel::Containers::TIIterator<IDynamicObject>> objects(dictionary.CreateIterator());
    std::unique_ptr<Orvel::Containers::TIConstIterator<IDynamicObject>> constObjects(
        dictionary.CreateConstIterator());
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> names(
        dictionary.CreateNameIterator());
    // A new iterator stands at the end.
    EXPECT_TRUE(objects->IsEnd());
    EXPECT_TRUE(names->IsEnd());
    int steps = 0;
    objects->MoveFirst();
    constObjects->MoveFirst();
    // Moves the three iterators in lockstep. The test asks for no particular order, just that
    // name, object and const object at a position belong to the same entry.
    for (names->MoveFirst(); !names->IsEnd();
         names->MoveNext(), objects->MoveNext(), constObjects->MoveNext())
    {
        ASSERT_FALSE(objects->IsEnd());
        ASSERT_FALSE(constObjects->IsEnd());
        EXPECT_EQ(dictionary.Find(names->GetCurrent()), objects->GetCurrent());
        EXPECT_EQ(objects->GetCurrent(), constObjects->GetCurrent());
        ++steps;
    }
    EXPECT_TRUE(objects->IsEnd());
    EXPECT_TRUE(constObjects->IsEnd());
    // All seven names must be visited, so an iteration that stops early fails even if its pairs
    // match.
    EXPECT_EQ(static_cast<int>(added.size()), steps);
    objects->SetEnd();
    EXPECT_TRUE(objects->IsEnd());
}

TEST(DynamicObjectsDictionary, IteratorsOfAnEmptyDictionaryEndAtOnce)
{
    CDynamicObjectsDictionary dictionary;
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> names(
        dictionary.CreateNameIterator());
    // On an empty dictionary MoveFirst finds no entry and leaves the iterator at its end, so a
    // loop testing IsEnd never calls GetCurrent.
    names->MoveFirst();
    EXPECT_TRUE(names->IsEnd());
}

TEST(DynamicObjectsDictionary, SetMessageLogReturnsThePreviousLog)
{
    // Both logs are locals declared before the dictionary, so they are still there when it is
    // destroyed.
    CMemMessageLog first, second;
    CDynamicObjectsDictionary dictionary(&first);
    EXPECT_EQ(&first, dictionary.GetMessageLog());
    EXPECT_EQ(&first, dictionary.SetMessageLog(&second));
    EXPECT_EQ(&second, dictionary.GetMessageLog());
    // Null is a valid argument and leaves the dictionary without a log. The previous one is still
    // returned, so a caller can put it back later.
    EXPECT_EQ(&second, dictionary.SetMessageLog(nullptr));
    EXPECT_EQ(nullptr, dictionary.GetMessageLog());
}
