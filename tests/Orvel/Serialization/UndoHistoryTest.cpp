#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BufferTestObjects.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Serialization/IncrementalHistoryManager.h"
#include "Orvel/Serialization/IncrementalMemDataObject.h"

using namespace Orvel::Serialization;
using BufferTests::CState;
using BufferTests::MakeSampleState;

namespace
{

// Records the availability events of a history in the order they arrive.
class CEventLog
{
public:
    explicit CEventLog(IHistoryManager& history)
        : history(history), undoCommand(this, &CEventLog::OnUndo), redoCommand(this, &CEventLog::OnRedo)
    {
        history.GetCanUndoChangedEvent().AddListener(&undoCommand);
        history.GetCanRedoChangedEvent().AddListener(&redoCommand);
    }
    void Detach()
    {
        history.GetCanUndoChangedEvent().RemoveListener(&undoCommand);
        history.GetCanRedoChangedEvent().RemoveListener(&redoCommand);
    }
    // Returns and forgets what was recorded.
    std::vector<std::string> Take()
    {
        std::vector<std::string> result;
        result.swap(events);
        return result;
    }

private:
    void OnUndo() { events.push_back(history.CanUndo() ? "undo on" : "undo off"); }
    void OnRedo() { events.push_back(history.CanRedo() ? "redo on" : "redo off"); }

    IHistoryManager& history;
    Orvel::Core::TCommand<CEventLog> undoCommand;
    Orvel::Core::TCommand<CEventLog> redoCommand;
    std::vector<std::string> events;
};

typedef std::vector<std::string> Events;

class UndoHistoryTest : public ::testing::Test
{
protected:
    UndoHistoryTest() : history(&state), log(history) { state = MakeSampleState(); }
    ~UndoHistoryTest() override { log.Detach(); }

    // Records the base state and then the values 1 .. steps of state.i.
    void Record(int steps)
    {
        history.TakeSnapshot();
        for (int i = 1; i <= steps; ++i)
        {
            state.i = i;
            history.TakeSnapshot();
        }
    }

    CState state;
    CIncrementalHistoryManager history;
    CEventLog log;
};

} // namespace

TEST_F(UndoHistoryTest, NewHistoryHasNothingToUndoOrRedo)
{
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.GetSnapshotsCount(), 0);
    EXPECT_EQ(history.GetMaxSnapshots(), CIncrementalHistoryManager::NoLimit);
    EXPECT_EQ(history.GetCurrentSnapshot(), nullptr);
    history.Undo();
    history.Redo();
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(UndoHistoryTest, UnchangedStateAddsNoSnapshot)
{
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_FALSE(history.CanUndo()); // the base state enables nothing
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(UndoHistoryTest, ChangeEnablesUndoOnce)
{
    history.TakeSnapshot();
    state.f = 99.0f;
    history.TakeSnapshot();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(log.Take(), Events({"undo on"}));
    state.f = 100.0f;
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 3);
    EXPECT_TRUE(log.Take().empty()); // undo was already possible
}

TEST_F(UndoHistoryTest, UndoAndRedoRestoreTheObject)
{
    const CState base = state;
    history.TakeSnapshot();
    state.i = 5;
    state.text = "changed";
    state.inner.b = 8.0f;
    const CState changed = state;
    history.TakeSnapshot();
    log.Take();

    history.Undo();
    EXPECT_TRUE(state == base);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(log.Take(), Events({"undo off", "redo on"}));

    history.Redo();
    EXPECT_TRUE(state == changed);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(log.Take(), Events({"redo off", "undo on"}));
}

TEST_F(UndoHistoryTest, UnchangedSnapshotAfterUndoKeepsTheRedoList)
{
    Record(2);
    history.Undo();
    log.Take();
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 3);
    EXPECT_TRUE(history.CanRedo());
    EXPECT_TRUE(log.Take().empty());
    history.Redo();
    EXPECT_EQ(state.i, 2);
}

TEST_F(UndoHistoryTest, ChangeAfterUndoDiscardsTheRedoList)
{
    Record(2);
    history.Undo(); // undo still possible
    log.Take();
    state.i = 50;
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 3);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(log.Take(), Events({"redo off"}));

    history.Undo();
    history.Undo(); // back at the base: undo impossible now
    log.Take();
    state.i = 60;
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 2);
    EXPECT_EQ(log.Take(), Events({"undo on", "redo off"}));
    history.Undo();
    EXPECT_EQ(state.i, -42);
}

TEST_F(UndoHistoryTest, MaximumDropsTheOldestSnapshot)
{
    history.SetMaxSnapshots(128);
    Record(128); // base + 128 changes: 129 snapshots recorded
    EXPECT_EQ(history.GetSnapshotsCount(), 128);
    int steps = 0;
    while (history.CanUndo())
    {
        history.Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 127);
    // The new oldest snapshot shared its cells with the dropped base state.
    CState expected = MakeSampleState();
    expected.i = 1;
    EXPECT_TRUE(state == expected);
    while (history.CanRedo())
        history.Redo();
    EXPECT_EQ(state.i, 128);
}

TEST_F(UndoHistoryTest, MaximumOfOneNeverEnablesUndo)
{
    history.SetMaxSnapshots(1);
    Record(3);
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(log.Take().empty());
    state.i = 0;
    history.UpdateSnapshot();
    history.TakeSnapshot(); // the only snapshot holds i = 0 now
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
}

TEST_F(UndoHistoryTest, LoweredMaximumTakesEffectAtTheNextSnapshot)
{
    Record(5);
    log.Take();
    history.SetMaxSnapshots(1);
    EXPECT_EQ(history.GetSnapshotsCount(), 6);
    state.i = 6;
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(log.Take(), Events({"undo off"}));
}

TEST_F(UndoHistoryTest, ClearRaisesRedoThenUndo)
{
    Record(2);
    history.Undo();
    log.Take();
    history.Clear();
    EXPECT_EQ(history.GetSnapshotsCount(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(log.Take(), Events({"redo off", "undo off"}));
    history.Clear();
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(UndoHistoryTest, UpdateSnapshotOnEmptyHistoryTakesOne)
{
    history.UpdateSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(UndoHistoryTest, UpdateSnapshotRewritesTheCurrentStep)
{
    Record(2);
    history.Undo(); // current holds i = 1
    log.Take();
    state.i = 77;
    history.UpdateSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 3);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    EXPECT_TRUE(log.Take().empty());

    history.Undo();
    EXPECT_EQ(state.i, -42);
    history.Redo();
    EXPECT_EQ(state.i, 77);
    history.Redo();
    EXPECT_EQ(state.i, 2);
}

TEST(UndoHistoryNullObjectTest, EveryOperationDoesNothing)
{
    CIncrementalHistoryManager history(nullptr);
    CEventLog log(history);
    history.TakeSnapshot();
    history.UpdateSnapshot();
    history.Undo();
    history.Redo();
    history.Clear();
    EXPECT_EQ(history.GetSnapshotsCount(), 0);
    EXPECT_TRUE(log.Take().empty());
    log.Detach();
}

TEST(UndoHistoryFailureTest, FailingSerializationIsRecordedAnyway)
{
    CState state = MakeSampleState();
    state.failSerialize = true;
    CIncrementalHistoryManager history(&state);
    history.TakeSnapshot();
    state.i = 3;
    history.TakeSnapshot();
    EXPECT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(state.i, -42);
}

TEST(UndoHistoryDestructionTest, DestroyingTheHistoryRaisesTheFinalChanges)
{
    CState state = MakeSampleState();
    auto* history = new CIncrementalHistoryManager(&state);
    CEventLog log(*history);
    history->TakeSnapshot();
    state.i = 1;
    history->TakeSnapshot();
    state.i = 2;
    history->TakeSnapshot();
    history->Undo();
    log.Take();
    delete history; // clears first, while its listeners can still ask it
    EXPECT_EQ(log.Take(), Events({"redo off", "undo off"}));
}

namespace
{
// A state whose restore or save triggers its own history again, as a listener
// of a changed value might.
class CReentrantState : public CState
{
public:
    IHistoryManager* history = nullptr;
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool result = CState::DeSerialize(stream);
        history->UpdateSnapshot();
        history->TakeSnapshot();
        history->Clear();
        return result;
    }
    bool Serialize(IWriteDataStream& stream) const override
    {
        history->Undo();
        history->UpdateSnapshot();
        return CState::Serialize(stream);
    }
};
} // namespace

TEST(UndoHistoryReentrancyTest, CallsFromInsideTheObjectAreIgnored)
{
    CReentrantState state;
    CIncrementalHistoryManager history(&state);
    state.history = &history;
    history.TakeSnapshot();
    state.i = 1;
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 2);
    history.Undo();
    EXPECT_EQ(state.i, 0);
    EXPECT_EQ(history.GetSnapshotsCount(), 2);
    EXPECT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_EQ(state.i, 1);
}
