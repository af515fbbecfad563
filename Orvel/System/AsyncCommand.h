#pragma once

#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/ThreadInvoker.h"

#include <memory>

namespace Orvel::System
{

// A command that, when executed, queues its inner command (a member function
// of a T object) on an invoker instead of running it; it returns at once and
// the member function runs later on the invoker's thread, once per execution.
// Executions still queued when the TAsyncCommand is destroyed do nothing.
template <class T> class TAsyncCommand : public virtual Core::ICommand
{
public:
    typedef typename Core::TCommand<T>::MethodType MethodType;

    TAsyncCommand(T* object, MethodType method, IThreadInvoker* invoker)
        : m_command(object, method), m_invoker(invoker), m_shared(std::make_shared<SShared>())
    {
        m_shared->command = &m_command;
    }

    ~TAsyncCommand() override
    {
        // Waits for a queued execution running on another thread.
        Core::CAutoLock lock(m_shared->lock);
        m_shared->command = nullptr;
    }

    TAsyncCommand(const TAsyncCommand&) = delete;
    TAsyncCommand& operator=(const TAsyncCommand&) = delete;

    void Execute() override
    {
        if (m_invoker)
        {
            m_invoker->InvokeAsync(new CQueued(m_shared), true);
        }
    }

    IThreadInvoker* GetInvoker() const { return m_invoker; }

private:
    struct SShared
    {
        CCriticalSection lock;
        Core::ICommand* command = nullptr;
    };

    // One queued execution; runs the inner command while its owner exists.
    class CQueued : public virtual Core::ICommand
    {
    public:
        explicit CQueued(std::shared_ptr<SShared> shared) : m_shared(std::move(shared)) {}

        void Execute() override
        {
            Core::CAutoLock lock(m_shared->lock);
            if (m_shared->command)
            {
                m_shared->command->Execute();
            }
        }

    private:
        std::shared_ptr<SShared> m_shared;
    };

    Core::TCommand<T> m_command;
    IThreadInvoker* m_invoker;
    std::shared_ptr<SShared> m_shared;
};

} // namespace Orvel::System
