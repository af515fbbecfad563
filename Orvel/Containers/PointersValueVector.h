#pragma once

#include <type_traits>

#include "Orvel/Containers/ValueVector.h"
#include "Orvel/Core/Assert.h"
#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"

namespace Orvel::Containers
{

// Presents an array of object pointers as a vector of const references to the
// objects (T is an interface such as IFunction, or its const form).
//
// The owner stores borrowed pointers into the array directly (GetPointers()
// or SetPointer) before anyone reads the vector; the vector never destroys a
// pointer stored that way. SetValue stores a clone of the given object made
// with its Clone(); such clones belong to the vector: a clone is destroyed
// when SetValue replaces it and when the vector is destroyed.
//
// Every entry that is read must have been set: GetValue of a null entry or of
// an index outside 0 to count - 1 is the caller's error.
template <class T> class TPointersValueVector : public virtual TIValueVector<const std::remove_const_t<T>&>
{
public:
    typedef const std::remove_const_t<T>& ValueType;
    typedef Core::TDynamicVector<T*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<T*>> PointerVector;

    // 'count' null entries.
    explicit TPointersValueVector(int count = 0) : pointers(count > 0 ? count : 0)
    {
        for (int i = 0; i < pointers.GetCount(); ++i)
            pointers[i] = nullptr;
    }

    TPointersValueVector(const TPointersValueVector&) = delete;
    TPointersValueVector& operator=(const TPointersValueVector&) = delete;

    ~TPointersValueVector() override
    {
        for (int i = 0; i < clones.GetCount(); ++i)
            delete clones[i];
    }

    int GetCount() const override { return pointers.GetCount(); }

    ValueType GetValue(int index) const override
    {
        ORVEL_ASSERT(index >= 0 && index < pointers.GetCount() && pointers[index]);
        return *pointers[index];
    }

    // Stores a clone of 'value' at 'index'. An index out of range, or a
    // failed clone, leaves the vector unchanged.
    void SetValue(int index, ValueType value) override
    {
        if (index < 0 || index >= pointers.GetCount())
            return;
        T* clone = value.Clone();
        if (!clone)
            return;
        ReleaseClone(pointers[index]);
        pointers[index] = clone;
        const int n = clones.GetCount();
        clones.SetSize(n + 1, false);
        clones[n] = clone;
    }

    // Stores a borrowed pointer at 'index' (ignored out of range).
    void SetPointer(int index, T* pointer)
    {
        if (index < 0 || index >= pointers.GetCount())
            return;
        ReleaseClone(pointers[index]);
        pointers[index] = pointer;
    }

    // The entry at 'index', null when unset or out of range.
    T* GetPointer(int index) const
    {
        return (index < 0 || index >= pointers.GetCount()) ? nullptr : pointers[index];
    }

    // The pointer array, for the owner that fills it directly.
    PointerVector& GetPointers() { return pointers; }
    const PointerVector& GetPointers() const { return pointers; }

private:
    // Destroys 'pointer' when it is one of the clones this vector made and no
    // other entry refers to it.
    void ReleaseClone(T* pointer)
    {
        if (!pointer)
            return;
        int found = -1;
        for (int i = 0; i < clones.GetCount(); ++i)
            if (clones[i] == pointer)
            {
                found = i;
                break;
            }
        if (found < 0)
            return;
        int uses = 0;
        for (int i = 0; i < pointers.GetCount(); ++i)
            if (pointers[i] == pointer)
                ++uses;
        if (uses > 1)
            return;
        const int last = clones.GetCount() - 1;
        clones[found] = clones[last];
        clones.SetSize(last, false);
        delete pointer;
    }

    PointerVector pointers;
    PointerVector clones;
};

} // namespace Orvel::Containers
