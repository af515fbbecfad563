#pragma once

#include "Orvel/Core/ICommand.h"

namespace Orvel::System
{

// Runs commands on the thread that owns the invoker.
// Owned: when true, the invoker takes the command over and destroys it after
// running it (or when it discards it without running it); when false, the
// caller keeps the command alive until it has run.
class IThreadInvoker
{
public:
    // Runs the command on the invoker's thread and returns after it has run
    // (directly when called on that thread). True when the command was accepted.
    virtual bool Invoke(Core::ICommand* command, bool owned) = 0;
    // Hands the command to the invoker's thread and returns at once; it runs
    // later, after the commands handed over before it.
    virtual bool InvokeAsync(Core::ICommand* command, bool owned) = 0;
    virtual ~IThreadInvoker() {}
};

} // namespace Orvel::System
