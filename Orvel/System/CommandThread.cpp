/*
 * Runs an owned command as the body of a thread; the object must outlive the run, because Run
 * reads the command through it.
 */
#include "Orvel/System/CommandThread.h"

namespace Orvel::System
{

// The 1 makes the holder own the command.
CCommandThread::CCommandThread(Core::ICommand* command) : m_command(command, 1)
{
    SetRunFunction(&CCommandThread::Run, this);
}

CCommandThread::~CCommandThread() = default;

bool CCommandThread::Run(void* argument)
{
    CCommandThread* thread = static_cast<CCommandThread*>(argument);
    if (thread && thread->m_command.Get())
    {
        thread->m_command->Execute();
    }
    return false;
}

} // namespace Orvel::System
