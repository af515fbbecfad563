#pragma once

namespace Orvel::Core
{

// An object that is destroyed through this face; destroying it destroys the whole
// object.
class IDestroy
{
public:
    virtual ~IDestroy() {}
};

// Untyped access to a held object (the interface tables of dynamic objects keep
// their interfaces this way).
class IVoid : public virtual IDestroy
{
public:
    virtual void* GetPointer() = 0;
    virtual const void* GetConstPointer() const = 0;
};

} // namespace Orvel::Core
