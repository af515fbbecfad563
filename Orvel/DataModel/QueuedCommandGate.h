#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/ThreadInvoker.h"

#include <atomic>
#include <memory>

namespace Orvel::DataModel
{

// Queues member commands of one object on a thread invoker so that nothing
// queued runs on the object once it is gone. Each Queue hands the invoker a
// small forwarding command, owned by the invoker, that runs the member command
// only while the gate is open; Close shuts the gate, so executions still
// queued do nothing (the invoker deletes them as usual when it runs or
// discards them). The member command itself is never handed over.
//
// Queue may be called from any thread and takes no lock; Close from the
// object's own thread, before the member commands go. Close waits for a
// forwarded execution that is running on another thread.
class CQueuedCommandGate
{
public:
    CQueuedCommandGate();
    // Closes the gate.
    ~CQueuedCommandGate();

    CQueuedCommandGate(const CQueuedCommandGate&) = delete;
    CQueuedCommandGate& operator=(const CQueuedCommandGate&) = delete;

    // Queues an execution of 'command' with InvokeAsync. False when the
    // invoker is null or refused it, or the gate is closed; nothing is queued
    // then.
    bool Queue(System::IThreadInvoker* invoker, Core::ICommand* command);
    // After Close returns no queued execution runs its command.
    void Close();
    bool IsOpen() const;

private:
    struct SShared
    {
        // Held while a forwarded command runs and while the gate closes.
        System::CCriticalSection lock;
        std::atomic<bool> open{true};
    };
    class CForwarder;

    std::shared_ptr<SShared> shared;
};

} // namespace Orvel::DataModel
