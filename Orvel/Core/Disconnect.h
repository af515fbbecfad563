#pragma once

namespace Orvel
{
namespace Core
{

// Detaches the object from everything it listens to.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() {}
};

} // namespace Core
} // namespace Orvel
