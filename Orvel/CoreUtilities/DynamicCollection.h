#pragma once

#include <type_traits>

#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"

namespace Orvel::CoreUtilities
{

// A collection that holds its elements by value in a dynamic vector and
// exposes them through a vector interface V (TIVector of I).
//
// Vec is a TDynamicVector (the default; a reallocation keeps the elements
// that still fit, by assignment) for element types that can be assigned, and
// a TNCDynamicVector for those that cannot (a reallocation keeps nothing; such
// a collection cannot be copied).
//
// The owner resizes and fills the element vector directly. Because elements
// live inside the vector's array, any resize may move them: pointers obtained
// from GetAt stay valid only until the next resize.
template <class C, class I, class V = Containers::TIVector<I>,
          class Vec = Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<C>>>
class TDynamicCollection : public virtual V
{
public:
    typedef Vec ElementVector;

    TDynamicCollection() {}
    // 'count' default-constructed elements.
    explicit TDynamicCollection(int count) : m_elements(count > 0 ? count : 0) {}

    // Copies the elements one by one, by assignment.
    TDynamicCollection(const TDynamicCollection& other) requires std::is_copy_constructible_v<Vec>
        : m_elements(other.m_elements)
    {
    }

    TDynamicCollection& operator=(const TDynamicCollection& other) requires std::is_copy_assignable_v<Vec>
    {
        if (this != &other)
            m_elements = other.m_elements;
        return *this;
    }

    // Copies any vector of I whose items can be assigned to a C (directly
    // from the I face, or because the item is a C): resizes to the source's
    // count, then assigns every item in index order. Null items, and items
    // that are not of the element class, leave their element as it is.
    explicit TDynamicCollection(
        const Containers::TIConstVector<I>& source) requires std::is_copy_assignable_v<Vec>
    {
        CopyFrom(source);
    }

    TDynamicCollection&
    operator=(const Containers::TIConstVector<I>& source) requires std::is_copy_assignable_v<Vec>
    {
        CopyFrom(source);
        return *this;
    }

    ~TDynamicCollection() override {}

    int GetCount() const override { return m_elements.GetCount(); }

    const I* GetAt(int index) const override
    {
        if (index < 0 || index >= m_elements.GetCount())
            return nullptr;
        return &m_elements[index];
    }

    I* GetAt(int index) override
    {
        if (index < 0 || index >= m_elements.GetCount())
            return nullptr;
        return &m_elements[index];
    }

    // The element vector, for the owner's resizing and filling.
    Vec& GetElements() { return m_elements; }
    const Vec& GetElements() const { return m_elements; }

    // Shortcut for GetElements().SetSize(count, shrink).
    void SetSize(int count, bool shrink = true) { m_elements.SetSize(count, shrink); }

    // Element 'index' itself (unchecked, like the vector's own accessors).
    C& GetElement(int index) { return m_elements[index]; }
    const C& GetElement(int index) const { return m_elements[index]; }

protected:
    void CopyFrom(const Containers::TIConstVector<I>& source)
    {
        if (static_cast<const void*>(&source) ==
            static_cast<const void*>(static_cast<const Containers::TIConstVector<I>*>(this)))
            return;
        const int n = source.GetCount();
        m_elements.SetSize(n > 0 ? n : 0, true);
        for (int i = 0; i < m_elements.GetCount(); ++i)
        {
            const I* item = source.GetAt(i);
            if (!item)
                continue;
            if constexpr (std::is_assignable_v<C&, const I&>)
                m_elements[i] = *item;
            else if constexpr (std::is_polymorphic_v<I>)
            {
                if (const C* element = dynamic_cast<const C*>(item))
                    m_elements[i] = *element;
            }
        }
    }

    Vec m_elements;
};

} // namespace Orvel::CoreUtilities
