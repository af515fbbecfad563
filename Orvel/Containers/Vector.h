#pragma once

#include "Orvel/Containers/Count.h"

namespace Orvel::Containers
{

// Read-only indexed collection of interface objects. Valid indices run from 0
// to GetCount() - 1; callers never pass anything else and implementations do
// not check. The returned pointer is never owned by the caller.
template <class T> class TIConstVector : public virtual IConstCount
{
public:
    virtual const T* GetAt(int index) const = 0;
};

// Writable twin of TIConstVector: GetAt hands out the item itself.
template <class T> class TIVector : public virtual TIConstVector<T>
{
public:
    using TIConstVector<T>::GetAt;
    virtual T* GetAt(int index) = 0;
};

} // namespace Orvel::Containers
