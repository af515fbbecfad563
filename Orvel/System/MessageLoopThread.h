#pragma once

#include "Orvel/Core/SingletonInstance.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/MessageLoop.h"

namespace Orvel::System
{

// A message loop that runs from construction to destruction. One instance per
// process is shared through Orvel::Core::TSingletonInstance (see
// CMessageLoopThreadSingleton).
class CMessageLoopThread : public CMessageLoop
{
public:
    CMessageLoopThread() { Start(); }
};

// The holder of the process-wide message-loop thread: the first Acquire creates
// it, the destruction of the last acquired holder destroys it.
typedef Core::TSingletonInstance<CMessageLoopThread, CCriticalSection> CMessageLoopThreadSingleton;

} // namespace Orvel::System
