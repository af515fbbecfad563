#pragma once

#include "Orvel/Core/Destroy.h"

namespace Orvel::CoreUtilities
{

// Owns an object of any type (with a virtual destructor, or a complete class) and
// destroys it with itself, so that holders of IDestroy objects can keep it. The
// held pointer never changes.
template <class T> class TDestroyAdapter : public virtual Core::IDestroy
{
public:
    explicit TDestroyAdapter(T* object) : object(object) {}
    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
    ~TDestroyAdapter() override
    {
        if (object)
            delete object;
    }

    T* Get() const { return object; }

private:
    T* const object;
};

// Wraps the object in a new adapter; the caller owns the adapter.
template <class T> Core::IDestroy* NewDestroyAdapter(T* object)
{
    return new TDestroyAdapter<T>(object);
}

// Hands an object of any type to an owner that keeps IDestroy objects through an
// AddOwnedObject operation (the skin model): the owner destroys the object when it
// releases its owned objects. A null object hands nothing over.
template <class TOwner, class T> void AddOwnedObject(TOwner& owner, T* object)
{
    if (object)
        owner.AddOwnedObject(NewDestroyAdapter(object));
}

// Without an owner the object, whose ownership was handed over, is destroyed at
// once.
template <class TOwner, class T> void AddOwnedObject(TOwner* owner, T* object)
{
    if (owner)
        AddOwnedObject(*owner, object);
    else
        delete object;
}

// The same hand-over under the name that says what is built for it.
template <class TOwner, class T> void AddDestroyAdapter(TOwner& owner, T* object)
{
    AddOwnedObject(owner, object);
}

template <class TOwner, class T> void AddDestroyAdapter(TOwner* owner, T* object)
{
    AddOwnedObject(owner, object);
}

} // namespace Orvel::CoreUtilities
