/*
 * Runs commands later through a lock and flag that outlive the gate: Queue wraps the command in a
 * forwarder sharing that state, and the invoker executes it.
 */
#include "Orvel/DataModel/QueuedCommandGate.h"

#include "Orvel/Core/AutoLock.h"

namespace Orvel::DataModel
{

// One queued execution of a member command.
class CQueuedCommandGate::CForwarder : public virtual Core::ICommand
{
public:
    CForwarder(std::shared_ptr<SShared> shared, Core::ICommand* command)
        : shared(std::move(shared)), command(command)
    {
    }

    void Execute() override
    {
        // Testing the flag under the lock that Close takes leaves two outcomes: Close came first
        // and the command pointer is not touched, or Close waits until the command has returned.
        Core::CAutoLock guard(shared->lock);
        if (shared->open.load())
            command->Execute();
    }

private:
    std::shared_ptr<SShared> shared;
    Core::ICommand* command;
};

CQueuedCommandGate::CQueuedCommandGate() : shared(std::make_shared<SShared>()) {}

CQueuedCommandGate::~CQueuedCommandGate()
{
    Close();
}

bool CQueuedCommandGate::Queue(System::IThreadInvoker* invoker, Core::ICommand* command)
{
    if (!invoker || !command || !IsOpen())
        return false;
    // The invoker owns the forwarder from here on, also when it refuses it.
    return invoker->InvokeAsync(new CForwarder(shared, command), true);
}

void CQueuedCommandGate::Close()
{
    Core::CAutoLock guard(shared->lock);
    shared->open.store(false);
}

bool CQueuedCommandGate::IsOpen() const
{
    return shared->open.load();
}

} // namespace Orvel::DataModel
