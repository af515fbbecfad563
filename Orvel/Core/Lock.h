#pragma once

namespace Orvel::Core
{

// A lock that one thread holds at a time. Implementations may be re-entrant
// (Orvel::System::CCriticalSection is): then every Lock needs its own Unlock.
class ILock
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() {}
};

} // namespace Orvel::Core
