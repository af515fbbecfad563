#pragma once

#include "Orvel/Containers/Vector.h"

namespace Orvel::CoreUtilities
{

// An owning array of a fixed number of elements, each allocated on its own,
// exposed through a vector interface V (TIVector of I). The element count is
// fixed at construction. Copying a collection copies every element.
template <class C, class I, class V = Containers::TIVector<I>> class TCollection : public virtual V
{
public:
    // Builds count elements: copies of items[0..count-1] when items is given,
    // default-constructed elements otherwise. A negative count gives an empty
    // collection.
    explicit TCollection(int elementCount = 0, const C* initialItems = nullptr)
        : items(nullptr), count(elementCount > 0 ? elementCount : 0)
    {
        if (count == 0)
            return;
        items = new C*[count];
        for (int i = 0; i < count; ++i)
            items[i] = nullptr;
        for (int i = 0; i < count; ++i)
            items[i] = initialItems ? new C(initialItems[i]) : new C();
    }

    TCollection(const TCollection& other) : items(nullptr), count(other.count)
    {
        if (count == 0)
            return;
        items = new C*[count];
        for (int i = 0; i < count; ++i)
            items[i] = nullptr;
        for (int i = 0; i < count; ++i)
            if (other.items[i])
                items[i] = new C(*other.items[i]);
    }

    TCollection& operator=(const TCollection& other)
    {
        if (this != &other)
        {
            TCollection copy(other);
            Swap(copy);
        }
        return *this;
    }

    ~TCollection() override { Clear(); }

    int GetCount() const override { return count; }

    const I* GetAt(int index) const override
    {
        if (index < 0 || index >= count || !items[index])
            return nullptr;
        return items[index];
    }

    I* GetAt(int index) override
    {
        if (index < 0 || index >= count || !items[index])
            return nullptr;
        return items[index];
    }

    // Replaces element index by a new copy of item; the previous element is
    // destroyed. False (and nothing changes) for an index out of range.
    bool SetAt(int index, const C& item)
    {
        if (index < 0 || index >= count)
            return false;
        C* replacement = new C(item);
        delete items[index];
        items[index] = replacement;
        return true;
    }

    // The element itself (null out of range).
    C* GetElement(int index) { return (index < 0 || index >= count) ? nullptr : items[index]; }
    const C* GetElement(int index) const { return (index < 0 || index >= count) ? nullptr : items[index]; }

private:
    void Swap(TCollection& other)
    {
        C** t = items;
        items = other.items;
        other.items = t;
        int c = count;
        count = other.count;
        other.count = c;
    }

    void Clear()
    {
        if (items)
        {
            for (int i = 0; i < count; ++i)
            {
                delete items[i];
                items[i] = nullptr;
            }
            delete[] items;
        }
        items = nullptr;
        count = 0;
    }

    C** items;
    int count;
};

} // namespace Orvel::CoreUtilities
