#pragma once

#include <cstdint>
#include <list>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Serialization
{

class CIncrementalMemDataObject;

// The undo history kept as incremental snapshots: each snapshot is written
// against the one before it, shares every unchanged field with it, and a
// snapshot that records no change is dropped.
//
// The operations are not re-entrant: while the history serializes the object
// into a snapshot or reads it back, calls of Undo, Redo, TakeSnapshot,
// UpdateSnapshot and Clear made from inside the object do nothing.
class CIncrementalHistoryManager : public virtual IHistoryManager
{
public:
    static constexpr uint32_t NoLimit = 0xFFFFFFFFu;

    // object is not owned; a null object makes every operation do nothing.
    explicit CIncrementalHistoryManager(ISerializable* object);
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;
    // Clears (with its notifications) first.
    ~CIncrementalHistoryManager() override;

    // Limit on the number of snapshots (the base state included); takes effect at
    // the next TakeSnapshot, which drops the oldest snapshots beyond it.
    void SetMaxSnapshots(uint32_t maximum);
    uint32_t GetMaxSnapshots() const { return maximum; }
    int32_t GetSnapshotsCount() const { return count; }
    // The snapshot matching the object's present state, or null when empty.
    const CIncrementalMemDataObject* GetCurrentSnapshot() const;

    bool CanRedo() override;
    bool CanUndo() override;
    void Redo() override;
    void Undo() override;
    void TakeSnapshot() override;
    void UpdateSnapshot() override;
    void Clear() override;
    Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return redoChanged; }
    Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return undoChanged; }

private:
    typedef std::list<CIncrementalMemDataObject*> CSnapshots;

    void DropOldest();
    void DestroyAll();

    CSnapshots snapshots;
    CSnapshots::iterator current;
    ISerializable* const object;
    Orvel::Core::CEventProvider undoChanged;
    Orvel::Core::CEventProvider redoChanged;
    int32_t count;
    uint32_t maximum;
    // Set while the object is written into or read from a snapshot: operations
    // that the object's own code triggers meanwhile are ignored.
    bool busy;
};

} // namespace Orvel::Serialization
