#pragma once

#include "Orvel/Core/ICommand.h"

namespace Orvel::System
{

// Runs commands periodically. A command identifies its timer. The provider
// never owns the commands it runs.
class ITimerProvider
{
public:
    // Runs the command every periodMs milliseconds (not owned); a period below
    // 1 ms counts as 1 ms.
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    // Removes the command's timer. With destroy set, the command is destroyed
    // (when not null) and the caller's pointer is set to null.
    virtual void RemoveTimer(Core::ICommand*& command, bool destroy) = 0;
    virtual ~ITimerProvider() {}
};

} // namespace Orvel::System
