/*
 * Declares a one-method update interface whose objects can be destroyed through it.
 */
#pragma once

namespace Orvel::Core
{

class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() {}
};

} // namespace Orvel::Core
