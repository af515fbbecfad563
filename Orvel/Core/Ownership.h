#pragma once

#include "Orvel/Core/Destroy.h"

namespace Orvel::Core
{

// A pointer with an owned flag: owned is 1 when the holder owns the object (and
// destroys it through its virtual destructor), any other value when it only
// refers to it. T may be const.
template <class T> class TOwnership : public virtual IVoid
{
public:
    TOwnership() : object(nullptr), owned(1) {}
    TOwnership(T* object, int owned) : object(object), owned(owned) {}
    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;
    ~TOwnership() override { Set(nullptr, 1); }

    // Destroys the current object first when the holder owns it, then stores the
    // new object and flag. Setting the object that is already held keeps it alive
    // and only changes the flag.
    void Set(T* newObject, int newOwned)
    {
        T* previous = object;
        const bool destroyPrevious = owned == 1 && previous && previous != newObject;
        object = newObject;
        owned = newOwned;
        if (destroyPrevious)
            delete previous;
    }

    // Hands the object to the caller, who owns it from now on if the holder did;
    // the holder ends empty.
    T* Detach()
    {
        T* held = object;
        object = nullptr;
        owned = 1;
        return held;
    }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    bool IsOwned() const { return owned == 1; }
    int GetOwned() const { return owned; }

    void* GetPointer() override { return const_cast<void*>(static_cast<const void*>(object)); }
    const void* GetConstPointer() const override { return object; }

protected:
    T* object;
    int owned;
};

// An ownership holder whose copies own clones of the held object (T offers a
// const Clone returning a new object owned by the caller, or null on failure).
template <class T> class TOwnershipWithClone : public TOwnership<T>
{
public:
    TOwnershipWithClone() : TOwnership<T>() {}
    // A holder built from the object alone owns it.
    explicit TOwnershipWithClone(T* object, int owned = 1) : TOwnership<T>(object, owned) {}

    TOwnershipWithClone(const TOwnershipWithClone& other) : IVoid(), TOwnership<T>()
    {
        if (other.object)
            this->Set(other.object->Clone(), 1);
    }

    TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
    {
        if (this != &other)
            this->Set(other.object ? other.object->Clone() : nullptr, 1);
        return *this;
    }

    ~TOwnershipWithClone() override {}
};

} // namespace Orvel::Core
