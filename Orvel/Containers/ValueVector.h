#pragma once

#include "Orvel/Containers/Count.h"

namespace Orvel::Containers
{

// Read-only indexed collection of values. T may itself be a reference type
// (e.g. a const reference to an interface).
template <class T> class TIConstValueVector : public virtual IConstCount
{
public:
    virtual T GetValue(int index) const = 0;
};

// Writable value vector: SetValue replaces the value at an index.
template <class T> class TIValueVector : public virtual TIConstValueVector<T>
{
public:
    virtual void SetValue(int index, T value) = 0;
};

} // namespace Orvel::Containers
