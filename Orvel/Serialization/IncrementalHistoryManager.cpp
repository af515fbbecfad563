/*
 * Keeps the undo history as a list of owned snapshots, oldest first, with an iterator marking the
 * current one. Taking a snapshot cuts off everything after the mark and appends; undo and redo
 * move the mark one step and load the object from there. Operations sample CanUndo or CanRedo
 * before changing the list or the mark, so that the events can be limited to real changes.
 */
#include "Orvel/Serialization/IncrementalHistoryManager.h"

#include <iterator>

#include "Orvel/Serialization/IncrementalMemDataObject.h"

namespace Orvel::Serialization
{

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* object)
    : snapshots(), current(snapshots.end()), object(object), count(0), maximum(NoLimit), busy(false)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    // Clear returns at once while busy is set, which would leave the snapshots undeleted.
    busy = false;
    Clear();
}

void CIncrementalHistoryManager::SetMaxSnapshots(uint32_t newMaximum)
{
    maximum = newMaximum;
}

const CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrentSnapshot() const
{
    return snapshots.empty() ? nullptr : *current;
}

bool CIncrementalHistoryManager::CanRedo()
{
    return !snapshots.empty() && std::next(current) != snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo()
{
    return !snapshots.empty() && current != snapshots.begin();
}

void CIncrementalHistoryManager::Undo()
{
    if (busy || !object || !CanUndo())
        return;
    // With three snapshots and the third current, the first Undo makes redo available and notifies
    // that alone; the second reaches the oldest snapshot and notifies undo alone.
    const bool couldRedo = CanRedo();
    --current;
    busy = true;
    (void)object->DeSerialize(**current);
    busy = false;
    if (!CanUndo())
        undoChanged.Notify();
    if (!couldRedo)
        redoChanged.Notify();
}

void CIncrementalHistoryManager::Redo()
{
    if (busy || !object || !CanRedo())
        return;
    const bool couldUndo = CanUndo();
    ++current;
    busy = true;
    (void)object->DeSerialize(**current);
    busy = false;
    if (!CanRedo())
        redoChanged.Notify();
    if (!couldUndo)
        undoChanged.Notify();
}

void CIncrementalHistoryManager::TakeSnapshot()
{
    if (busy || !object)
        return;
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();

    CIncrementalMemDataObject* snapshot =
        new CIncrementalMemDataObject(snapshots.empty() ? nullptr : *current);
    busy = true;
    (void)object->Serialize(*snapshot);
    busy = false;
    // Decided before the redo list is touched, so an unchanged object keeps its redo steps and no
    // event is notified.
    if (snapshot->IsIdentical())
    {
        delete snapshot;
        return;
    }

    // A recorded change discards the redo list.
    if (!snapshots.empty())
    {
        // With A, B, C and A current, B and C are deleted and count goes from 3 to 1; the append
        // below makes it 2.
        for (auto next = std::next(current); next != snapshots.end();)
        {
            delete *next;
            next = snapshots.erase(next);
            --count;
        }
    }
    snapshots.push_back(snapshot);
    current = std::prev(snapshots.end());
    ++count;

    // The new snapshot is last, so it outlives the trimming unless the maximum is 0, which empties
    // the list.
    while (maximum != NoLimit && count > 0 && static_cast<uint32_t>(count) > maximum)
        DropOldest();

    // Also covers a lowered maximum taking away the last undo step.
    if (CanUndo() != couldUndo)
        undoChanged.Notify();
    if (couldRedo)
        redoChanged.Notify();
}

void CIncrementalHistoryManager::UpdateSnapshot()
{
    if (busy || !object)
        return;
    if (snapshots.empty())
    {
        TakeSnapshot();
        return;
    }
    CIncrementalMemDataObject* snapshot = *current;
    snapshot->Clear();
    // A snapshot without a predecessor has nothing to be identical to, so its flag restarts as
    // false.
    snapshot->SetIdentical(snapshot->GetPrevious() != nullptr);
    busy = true;
    (void)object->Serialize(*snapshot);
    busy = false;
}

void CIncrementalHistoryManager::Clear()
{
    if (busy)
        return;
    // Both answers are taken before DestroyAll, after which they are false.
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    DestroyAll();
    if (couldRedo)
        redoChanged.Notify();
    if (couldUndo)
        undoChanged.Notify();
}

void CIncrementalHistoryManager::DestroyAll()
{
    for (CIncrementalMemDataObject* snapshot : snapshots)
        delete snapshot;
    snapshots.clear();
    count = 0;
    // The old iterator referred to an erased element; the end is the resting place for an empty
    // list.
    current = snapshots.end();
}

void CIncrementalHistoryManager::DropOldest()
{
    const auto oldest = snapshots.begin();
    // Compared before the erase, which invalidates iterators to the oldest element but leaves
    // those to other list elements valid.
    const bool wasCurrent = oldest == current;
    delete *oldest;
    snapshots.erase(oldest);
    --count;
    if (!snapshots.empty())
    {
        // The new oldest was written against the dropped one.
        snapshots.front()->SetPrevious(nullptr);
        snapshots.front()->SetIdentical(false);
    }
    if (wasCurrent)
        current = snapshots.begin(); // the end when none remains
}

} // namespace Orvel::Serialization
