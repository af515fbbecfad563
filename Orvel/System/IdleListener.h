#pragma once

namespace Orvel::System
{

// Told when its thread has nothing else to do.
class IIdleListener
{
public:
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() {}
};

} // namespace Orvel::System
