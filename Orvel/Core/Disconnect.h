#pragma once

namespace Orvel::Core
{

// Detaches the object from everything it listens to.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() {}
};

} // namespace Orvel::Core
