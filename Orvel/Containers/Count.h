#pragma once

namespace Orvel::Containers
{

// Read-only face of anything that has a number of items.
class IConstCount
{
public:
    // The number of items, never negative.
    virtual int GetCount() const = 0;
    virtual ~IConstCount() {}
};

// Writable face: the number of items can be changed. What new items hold is
// the implementing class's business.
class ICount : public virtual IConstCount
{
public:
    virtual void SetCount(int count) = 0;
};

} // namespace Orvel::Containers
