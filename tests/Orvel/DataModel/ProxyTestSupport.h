#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/System/ThreadInvoker.h"

#include <atomic>
#include <deque>
#include <functional>
#include <utility>

namespace OrvelTest
{

// A thread invoker of the calling thread: Invoke runs the command at once,
// InvokeAsync queues it until RunAll. Either can be told to refuse, as an
// invoker whose thread is gone does; a refused owned command is deleted.
class CQueueInvoker : public virtual Orvel::System::IThreadInvoker
{
public:
    ~CQueueInvoker() override { Discard(); }

    bool Invoke(Orvel::Core::ICommand* command, bool owned) override
    {
        ++invokeCount;
        if (!acceptInvoke)
        {
            if (owned)
                delete command;
            return false;
        }
        command->Execute();
        if (owned)
            delete command;
        return true;
    }

    bool InvokeAsync(Orvel::Core::ICommand* command, bool owned) override
    {
        if (!acceptAsync)
        {
            if (owned)
                delete command;
            return false;
        }
        queue.push_back({command, owned});
        return true;
    }

    // Runs the queued commands in order, also those queued meanwhile.
    void RunAll()
    {
        while (!queue.empty())
        {
            const SEntry entry = queue.front();
            queue.pop_front();
            entry.command->Execute();
            if (entry.owned)
                delete entry.command;
        }
    }

    // Drops the queued commands without running them.
    void Discard()
    {
        for (const SEntry& entry : queue)
            if (entry.owned)
                delete entry.command;
        queue.clear();
    }

    int GetPendingCount() const { return static_cast<int>(queue.size()); }

    bool acceptInvoke = true;
    bool acceptAsync = true;
    int invokeCount = 0;

private:
    struct SEntry
    {
        Orvel::Core::ICommand* command;
        bool owned;
    };
    std::deque<SEntry> queue;
};

// A constant curve that counts its living instances.
class CLiveFunction : public virtual Orvel::Math::IFunction
{
public:
    CLiveFunction(float value, std::atomic<int>& live) : value(value), live(live) { ++live; }
    CLiveFunction(const CLiveFunction& other) : IFunction(), value(other.value), live(other.live) { ++live; }
    ~CLiveFunction() override { --live; }
    float Evaluate(float) const override { return value; }
    IFunction* Clone() const override { return new CLiveFunction(*this); }
    bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000001}"; }

    float value;
    std::atomic<int>& live;
};

// Counts executions and runs an optional function at each one.
class CCountingCommand : public virtual Orvel::Core::ICommand
{
public:
    explicit CCountingCommand(std::function<void()> onExecute = {}) : onExecute(std::move(onExecute)) {}
    void Execute() override
    {
        ++count;
        if (onExecute)
            onExecute();
    }
    std::function<void()> onExecute;
    int count = 0;
};

} // namespace OrvelTest
