#include <cstring>
#include <limits>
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

class UndoHistory : public ::testing::Test
{
protected:
    UndoHistory() : history(&state), log(history) { state = MakeSampleState(); }
    ~UndoHistory() override { log.Detach(); }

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

TEST_F(UndoHistory, NewHistoryHasNothingToUndoOrRedo)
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

TEST_F(UndoHistory, UnchangedStateAddsNoSnapshot)
{
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_FALSE(history.CanUndo()); // the base state enables nothing
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(UndoHistory, ChangeEnablesUndoOnce)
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

TEST_F(UndoHistory, UndoAndRedoRestoreTheObject)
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

TEST_F(UndoHistory, UnchangedSnapshotAfterUndoKeepsTheRedoList)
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

TEST_F(UndoHistory, ChangeAfterUndoDiscardsTheRedoList)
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

TEST_F(UndoHistory, MaximumDropsTheOldestSnapshot)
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

TEST_F(UndoHistory, MaximumOfOneNeverEnablesUndo)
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

TEST_F(UndoHistory, LoweredMaximumTakesEffectAtTheNextSnapshot)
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

TEST_F(UndoHistory, ClearRaisesRedoThenUndo)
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

TEST_F(UndoHistory, UpdateSnapshotOnEmptyHistoryTakesOne)
{
    history.UpdateSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(UndoHistory, UpdateSnapshotRewritesTheCurrentStep)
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

TEST(UndoHistoryNullObject, EveryOperationDoesNothing)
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

TEST(UndoHistoryFailure, FailingSerializationIsRecordedAnyway)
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

TEST(UndoHistoryDestruction, DestroyingTheHistoryRaisesTheFinalChanges)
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

TEST(UndoHistoryReentrancy, CallsFromInsideTheObjectAreIgnored)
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

namespace
{
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}
} // namespace

TEST(UndoHistoryValues, EveryChangeOfAFloatOrDoubleIsRecorded)
{
    // A NaN against a number, or a zero changing its sign, is a change: undo and
    // redo give back exactly the values that were recorded.
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    struct SCase
    {
        const char* what;
        float fromF, toF;
        double fromD, toD;
    };
    const SCase cases[] = {
        {"float NaN to 1", nanF, 1.0f, 0.0, 0.0},   {"float 1 to NaN", 1.0f, nanF, 0.0, 0.0},
        {"float 0 to -0", 0.0f, -0.0f, 0.0, 0.0},   {"double NaN to 2", 0.0f, 0.0f, nanD, 2.0},
        {"double 2 to NaN", 0.0f, 0.0f, 2.0, nanD}, {"double -0 to 0", 0.0f, 0.0f, -0.0, 0.0},
    };
    for (const SCase& test : cases)
    {
        CState state = MakeSampleState();
        CIncrementalHistoryManager history(&state);
        state.f = test.fromF;
        state.d = test.fromD;
        history.TakeSnapshot();
        state.f = test.toF;
        state.d = test.toD;
        history.TakeSnapshot();
        EXPECT_EQ(history.GetSnapshotsCount(), 2) << test.what;
        ASSERT_TRUE(history.CanUndo()) << test.what;
        history.Undo();
        EXPECT_TRUE(SameBits(state.f, test.fromF) && SameBits(state.d, test.fromD)) << test.what;
        history.Redo();
        EXPECT_TRUE(SameBits(state.f, test.toF) && SameBits(state.d, test.toD)) << test.what;

        // With another field changing as well, the value is not taken from the
        // previous step either.
        state.f = test.fromF;
        state.d = test.fromD;
        history.Clear();
        history.TakeSnapshot();
        state.f = test.toF;
        state.d = test.toD;
        state.i += 1;
        history.TakeSnapshot();
        state.f = 5.0f;
        state.d = 5.0;
        history.Undo();
        history.Redo();
        EXPECT_TRUE(SameBits(state.f, test.toF) && SameBits(state.d, test.toD)) << test.what;
    }
    // A NaN recorded twice is no change.
    CState state = MakeSampleState();
    CIncrementalHistoryManager history(&state);
    state.f = nanF;
    history.TakeSnapshot();
    history.TakeSnapshot();
    EXPECT_EQ(history.GetSnapshotsCount(), 1);
}

TEST(UndoHistoryWalk, UndoAndRedoGiveBackEveryRecordedStateUnderALimit)
{
    // Many steps changing fields of every kind (the nested object included) with
    // the oldest steps dropped, undone and redone part of the way and then
    // recorded over: every step reached is exactly the state recorded for it.
    const uint32_t maximum = 6;
    CState state = MakeSampleState();
    CIncrementalHistoryManager history(&state);
    history.SetMaxSnapshots(maximum);
    std::vector<CState> recorded; // the states the history should hold, oldest first
    size_t position = 0;          // index of the current state in recorded
    uint32_t seed = 12345;
    auto next = [&seed]()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };

    history.TakeSnapshot();
    recorded.push_back(state);
    for (int step = 0; step < 300; ++step)
    {
        const uint32_t action = next() % 10;
        if (action < 2 && history.CanUndo())
        {
            history.Undo();
            ASSERT_GT(position, 0u);
            --position;
        }
        else if (action < 4 && history.CanRedo())
        {
            history.Redo();
            ++position;
        }
        else
        {
            state = recorded[position];
            switch (next() % 7)
            {
            case 0:
                state.i = static_cast<int32_t>(next());
                break;
            case 1:
                state.f = static_cast<float>(next()) / 7.0f;
                break;
            case 2:
                state.hasText = true;
                state.text = "t" + std::to_string(next() % 5);
                break;
            case 3:
                state.bytes.resize(next() % 4, static_cast<uint8_t>(next()));
                break;
            case 4:
                state.inner.a = static_cast<int32_t>(next() % 3);
                break;
            case 5:
                state.inner.b = static_cast<float>(next() % 3);
                break;
            default:
                // A null text reads back as an empty one.
                state.hasText = !state.hasText;
                if (!state.hasText)
                    state.text.clear();
                break;
            }
            const bool changed = !(state == recorded[position]);
            history.TakeSnapshot();
            if (changed)
            {
                recorded.resize(position + 1);
                recorded.push_back(state);
                if (recorded.size() > maximum)
                    recorded.erase(recorded.begin());
                position = recorded.size() - 1;
            }
        }
        ASSERT_EQ(history.GetSnapshotsCount(), static_cast<int32_t>(recorded.size())) << step;
        ASSERT_EQ(history.CanUndo(), position > 0) << step;
        ASSERT_EQ(history.CanRedo(), position + 1 < recorded.size()) << step;
        ASSERT_TRUE(state == recorded[position]) << step;
    }
    while (history.CanUndo())
        history.Undo();
    EXPECT_TRUE(state == recorded.front());
    while (history.CanRedo())
        history.Redo();
    EXPECT_TRUE(state == recorded.back());
}
