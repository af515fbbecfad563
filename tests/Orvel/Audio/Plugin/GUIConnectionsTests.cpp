/*
 * Checks the set of pointers that a plug-in editor receives, and the way changes to plug-in state
 * run through an optional guard. Fill and Answers share one slot order, so a getter that returns
 * the wrong member, or an Assign that drops one, shows up as a differing address. The guard tests
 * pass commands through small guards that count them or flag them as running. The last test puts
 * CGuardedHistory between a caller and a spy history, and reads from the spy's log which calls
 * arrived inside the guard.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Serialization/HistoryManager.h"

using Orvel::Audio::Plugin::CGUIConnections;
using Orvel::Audio::Plugin::IPluginGUIConnections;

namespace
{

// Distinct fake addresses for the fifteen members (never dereferenced).
template <class T> T* Fake(int n)
{
    // Each number gives its own non-null address 0x10 apart, so slot 0 is 0x1000 and slot 5 is
    // 0x1050.
    return reinterpret_cast<T*>(static_cast<uintptr_t>(0x1000 + 0x10 * n));
}

// The numbers are the slots in which Answers lists the getters; a new member needs the same
// position in both. The state guard is not among them and has its own test.
void Fill(CGUIConnections& connections)
{
    connections.productInfo = Fake<const Orvel::DataModel::Objects::IConstProductInfo>(0);
    connections.processInfo = Fake<const Orvel::Audio::DSP::IProcessInfo>(1);
    connections.inputParams = Fake<Orvel::Audio::Plugin::TPluginParams>(2);
    connections.outputParams = Fake<Orvel::Audio::Plugin::TConstPluginParams>(3);
    connections.outputCurves = Fake<Orvel::Audio::Plugin::TPluginCurveFactories>(4);
    connections.model = Fake<Orvel::Audio::Plugin::IAudioPluginModel>(5);
    connections.state = Fake<Orvel::Serialization::ISerializable>(6);
    connections.history = Fake<Orvel::Serialization::IHistoryManager>(7);
    connections.midiController = Fake<Orvel::Audio::Plugin::IMIDIController>(8);
    connections.defaultSettings = Fake<Orvel::Audio::Plugin::IAudioPluginDefaultSettings>(9);
    connections.midiInputDefault = Fake<Orvel::DataModel::IBool>(10);
    connections.midiOutputDefault = Fake<Orvel::DataModel::IBool>(11);
    connections.automationOutputDefault = Fake<Orvel::DataModel::IBool>(12);
    connections.presets = Fake<Orvel::Audio::Plugin::TPluginPresets>(13);
    connections.dataPath = Fake<Orvel::Audio::Plugin::IAudioPluginDataPath>(14);
}

// The fifteen answers in slot order, as addresses.
std::vector<const void*> Answers(const IPluginGUIConnections& c)
{
    // Conversion to const void* lets pointers of unrelated types share one vector, where whole
    // sets can be compared at once.
    return {c.GetProductInfo(),
            c.GetProcessInfo(),
            c.GetInputParams(),
            c.GetOutputParams(),
            c.GetOutputCurves(),
            c.GetModel(),
            c.GetState(),
            c.GetHistory(),
            c.GetMIDIController(),
            c.GetDefaultSettings(),
            c.GetMIDIInputDefault(),
            c.GetMIDIOutputDefault(),
            c.GetAutomationOutputDefault(),
            c.GetPresets(),
            c.GetDataPath()};
}

} // namespace

// A new object must answer null from each of the fifteen getters, since callers test for null to
// see what is connected.
TEST(GUIConnections, StartsEmpty)
{
    CGUIConnections connections;
    EXPECT_EQ(std::vector<const void*>(15, nullptr), Answers(connections));
}

// Compares each answer with the address computed for its slot, for example 0x10E0 for slot 14. Two
// swapped getters would fail at both of their slots, and the trace names the slot.
TEST(GUIConnections, EachGetterAnswersItsOwnMember)
{
    CGUIConnections connections;
    Fill(connections);
    const std::vector<const void*> answers = Answers(connections);
    for (int slot = 0; slot < 15; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1000 + 0x10 * slot)), answers[slot]);
    }
}

// Assign takes over the pointers and not the objects, and the fake addresses could not survive a
// dereference. Null as the source empties the target.
TEST(GUIConnections, AssignCopiesTheFifteenAnswersAndNullClearsThem)
{
    CGUIConnections source;
    Fill(source);
    CGUIConnections copy;
    copy.Assign(&source);
    EXPECT_EQ(Answers(source), Answers(copy));
    copy.Assign(nullptr);
    EXPECT_EQ(std::vector<const void*>(15, nullptr), Answers(copy));
    // The source is untouched.
    EXPECT_NE(nullptr, source.GetDataPath());
}

namespace
{

// Counts the writes that go through it. It has to execute the command itself, because whoever
// hands a write to a guard leaves the running to the guard.
class CCountingGuard : public virtual Orvel::Audio::Plugin::IPluginStateGuard
{
public:
    void RunStateWrite(Orvel::Core::ICommand& write) override
    {
        ++writes;
        write.Execute();
    }
    int writes = 0;
};

} // namespace

TEST(GUIConnections, TheStateGuardIsCopiedClearedAndUsedWhenThere)
{
    CCountingGuard guard;
    CGUIConnections source;
    // The guard is a local object that the connections merely point to, so it must outlive their
    // use of it.
    source.stateGuard = &guard;
    CGUIConnections copy;
    copy.Assign(&source);
    EXPECT_EQ(&guard, copy.GetStateGuard());

    int ran = 0;
    // Both counters move: ran shows that the write happened, guard.writes that it went through the
    // guard reached by way of the copy.
    Orvel::Audio::Plugin::RunStateWriteOf(&copy, [&] { ++ran; });
    EXPECT_EQ(1, ran);
    EXPECT_EQ(1, guard.writes);

    copy.Assign(nullptr);
    EXPECT_EQ(nullptr, copy.GetStateGuard());
    // without a guard, or without connections, the write runs directly
    Orvel::Audio::Plugin::RunStateWriteOf(&copy, [&] { ++ran; });
    Orvel::Audio::Plugin::RunStateWriteOf(nullptr, [&] { ++ran; });
    // One guarded and two direct runs make 3, while the guard's count stays at 1. A missing guard
    // must not swallow the write.
    EXPECT_EQ(3, ran);
    EXPECT_EQ(1, guard.writes);
}

namespace
{

// A history recording each call and whether the guard was running it.
class CSpyHistory : public virtual Orvel::Serialization::IHistoryManager
{
public:
    // The comma operator logs the call first and then yields true. The fixed true differs from the
    // false that CGuardedHistory gives when no history is connected.
    bool CanRedo() override { return Record("CanRedo"), true; }
    bool CanUndo() override { return Record("CanUndo"), true; }
    void Redo() override { Record("Redo"); }
    void Undo() override { Record("Undo"); }
    void TakeSnapshot() override { Record("TakeSnapshot"); }
    void UpdateSnapshot() override { Record("UpdateSnapshot"); }
    void Clear() override { Record("Clear"); }
    // The event getters are not logged; the test compares the addresses of the returned objects
    // instead.
    Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return redoChanged; }
    Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return undoChanged; }

    // Reads the flag at the moment of the call, so "Undo guarded" means that Undo ran while the
    // guard was executing its command. The pointer must be set before the first recorded call, as
    // it is followed without a null check.
    void Record(const char* call) { calls.push_back(std::string(call) + (*inside ? " guarded" : "")); }

    const bool* inside = nullptr;
    std::vector<std::string> calls;
    Orvel::Core::CEventProvider redoChanged, undoChanged;
};

// Its flag is true exactly while the command executes, which lets the spy tell a guarded call from
// a direct one.
class CFlagGuard : public virtual Orvel::Audio::Plugin::IPluginStateGuard
{
public:
    void RunStateWrite(Orvel::Core::ICommand& write) override
    {
        inside = true;
        write.Execute();
        inside = false;
    }
    bool inside = false;
};

} // namespace

TEST(GUIConnections, TheGuardedHistoryChangesTheHistoryInsideTheGuardAndAsksItDirectly)
{
    CFlagGuard guard;
    CSpyHistory history;
    history.inside = &guard.inside;
    CGUIConnections connections;
    // Built while the connections are still empty. It looks up the history and the guard on each
    // call, so the pointers set further down take effect without making a new object.
    Orvel::Audio::Plugin::CGuardedHistory guarded(&connections);

    // without a history: nothing to change, nothing to ask
    guarded.TakeSnapshot();
    // With no history both questions answer false, and the TakeSnapshot before them simply does
    // nothing.
    EXPECT_FALSE(guarded.CanUndo());
    EXPECT_FALSE(guarded.CanRedo());

    connections.history = &history;
    connections.stateGuard = &guard;
    guarded.TakeSnapshot();
    guarded.UpdateSnapshot();
    guarded.Undo();
    guarded.Redo();
    guarded.Clear();
    EXPECT_TRUE(guarded.CanUndo());
    EXPECT_TRUE(guarded.CanRedo());
    // The events are those of the history itself, so listeners attach to the real source and not
    // to a wrapper.
    EXPECT_EQ(&history.undoChanged, &guarded.GetCanUndoChangedEvent());
    EXPECT_EQ(&history.redoChanged, &guarded.GetCanRedoChangedEvent());
    // The five changes carry the mark and the two questions do not: asking changes no state and
    // therefore bypasses the guard.
    EXPECT_EQ(history.calls,
              (std::vector<std::string>{"TakeSnapshot guarded", "UpdateSnapshot guarded", "Undo guarded",
                                        "Redo guarded", "Clear guarded", "CanUndo", "CanRedo"}));

    // without a guard the history is changed directly
    connections.stateGuard = nullptr;
    // Emptied so that the comparison below sees only the call made without a guard.
    history.calls.clear();
    guarded.TakeSnapshot();
    EXPECT_EQ(history.calls, (std::vector<std::string>{"TakeSnapshot"}));
}
