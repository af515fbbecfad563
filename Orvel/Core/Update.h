#pragma once

namespace Orvel
{
namespace Core
{

class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() {}
};

} // namespace Core
} // namespace Orvel
