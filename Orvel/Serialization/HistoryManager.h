#pragma once

#include "Orvel/Core/IEventProvider.h"

namespace Orvel::Serialization
{

// An undo history over one object: snapshots of its state, and moving the object
// backwards and forwards through them. The two events are notified (without
// argument) whenever the answer of CanRedo or CanUndo really changes.
class IHistoryManager
{
public:
    virtual bool CanRedo() = 0;
    virtual bool CanUndo() = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    // Records the object's present state as a new step (nothing when unchanged).
    virtual void TakeSnapshot() = 0;
    // Records the object's present state in the current step.
    virtual void UpdateSnapshot() = 0;
    virtual void Clear() = 0;
    virtual Orvel::Core::IEventProvider& GetCanRedoChangedEvent() = 0;
    virtual Orvel::Core::IEventProvider& GetCanUndoChangedEvent() = 0;
    virtual ~IHistoryManager() = default;
};

} // namespace Orvel::Serialization
