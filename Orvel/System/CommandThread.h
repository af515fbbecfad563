#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/System/Thread.h"

namespace Orvel::System
{

// A thread that runs one command, which it owns. Its exit code is false.
class CCommandThread : public CThread
{
public:
    explicit CCommandThread(Core::ICommand* command);
    // Destroys the command; like CThread, neither stops nor waits for the thread.
    ~CCommandThread() override;

private:
    static bool Run(void* argument);

    Core::TOwnership<Core::ICommand> m_command;
};

} // namespace Orvel::System
