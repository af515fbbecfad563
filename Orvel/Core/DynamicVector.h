#pragma once

#include <cstddef>
#include <cstdint>

#include "Orvel/Core/Assert.h"
#include "Orvel/Core/Copier.h"
#include "Orvel/Core/GrowthStrategy.h"

namespace Orvel::Core
{

// Growable array that keeps nothing when it reallocates: after a resize that
// changes the capacity, class elements are freshly default-constructed and
// scalar elements are uninitialised. Elements between the count and the
// capacity exist and keep their values until the next reallocation.
//
// The element accessors take an index from 0 to count - 1; the Debug and
// sanitizer builds abort on any other (ORVEL_ASSERT), release builds do not
// check.
template <class T, class TGrowth = CStepGrowthStrategy> class TNCDynamicVector
{
public:
    typedef T ElementType;
    typedef TGrowth GrowthStrategy;

    TNCDynamicVector() : m_data(nullptr), m_count(0), m_capacity(0), m_growth() {}

    explicit TNCDynamicVector(int count) : m_data(nullptr), m_count(0), m_capacity(0), m_growth()
    {
        if (count > 0)
        {
            m_data = new T[size_t(count)];
            m_count = count;
            m_capacity = count;
        }
    }

    // The vector owns its array: it cannot be copied, only moved.
    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

    TNCDynamicVector(TNCDynamicVector&& other) noexcept
        : m_data(other.m_data), m_count(other.m_count), m_capacity(other.m_capacity), m_growth(other.m_growth)
    {
        other.m_data = nullptr;
        other.m_count = 0;
        other.m_capacity = 0;
    }

    TNCDynamicVector& operator=(TNCDynamicVector&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            m_data = other.m_data;
            m_count = other.m_count;
            m_capacity = other.m_capacity;
            m_growth = other.m_growth;
            other.m_data = nullptr;
            other.m_count = 0;
            other.m_capacity = 0;
        }
        return *this;
    }

    virtual ~TNCDynamicVector() { Free(); }

    // Sets the number of elements in use. The array is reallocated when the
    // growth strategy asks for more room, or for less room and 'shrink' is
    // true. A negative count counts as 0; a count of 0 with 'shrink' frees
    // the array whatever its capacity.
    virtual void SetSize(int count, bool shrink)
    {
        if (count < 0)
            count = 0;
        const int32_t capacity = WantedCapacity(count, shrink);
        if (capacity > m_capacity || (capacity < m_capacity && shrink))
        {
            T* data = capacity > 0 ? new T[size_t(capacity)] : nullptr;
            delete[] m_data;
            m_data = data;
            m_capacity = capacity;
        }
        m_count = count;
    }

    // Hands the array (null when there is none) to the caller, who releases
    // it with delete[]. The vector is left empty.
    T* Detach()
    {
        T* data = m_data;
        m_data = nullptr;
        m_count = 0;
        m_capacity = 0;
        return data;
    }

    T* GetData() { return m_data; }
    const T* GetData() const { return m_data; }
    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }

    T& GetAt(int index)
    {
        ORVEL_ASSERT(index >= 0 && index < m_count);
        return m_data[index];
    }
    const T& GetAt(int index) const
    {
        ORVEL_ASSERT(index >= 0 && index < m_count);
        return m_data[index];
    }
    T& operator[](int index)
    {
        ORVEL_ASSERT(index >= 0 && index < m_count);
        return m_data[index];
    }
    const T& operator[](int index) const
    {
        ORVEL_ASSERT(index >= 0 && index < m_count);
        return m_data[index];
    }

    TGrowth& GetGrowthStrategy() { return m_growth; }
    const TGrowth& GetGrowthStrategy() const { return m_growth; }

    // Range-for support over the elements in use.
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

protected:
    // The capacity for 'count' elements. The strategy tolerates a margin
    // before shrinking, which would keep a one-element array for a count of
    // 0; emptying with 'shrink' always releases the array.
    int32_t WantedCapacity(int32_t count, bool shrink) const
    {
        if (count == 0 && shrink)
            return 0;
        return m_growth.GetCapacity(m_capacity, count);
    }

    void Free()
    {
        delete[] m_data;
        m_data = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    T* m_data;
    int32_t m_count;
    int32_t m_capacity;
    TGrowth m_growth;
};

// Growable array that keeps, through the copier, the elements that still fit
// when it reallocates. For class elements the transfer is an assignment into
// freshly default-constructed elements.
template <class T, class TGrowth = CStepGrowthStrategy, class TCopier = TEqualOperatorCopier<T>>
class TDynamicVector : public TNCDynamicVector<T, TGrowth>
{
    typedef TNCDynamicVector<T, TGrowth> Base;

public:
    typedef TCopier Copier;

    TDynamicVector() {}
    explicit TDynamicVector(int count) : Base(count) {}

    TDynamicVector(const TDynamicVector& other) : Base(other.m_count)
    {
        if (this->m_data && other.m_data)
            TCopier::Copy(other.m_data, this->m_data, other.m_count);
    }

    TDynamicVector(TDynamicVector&& other) noexcept : Base(static_cast<Base&&>(other)) {}

    // Nothing of the old contents survives: the array is resized without
    // keeping anything, then every element of 'other' is copied.
    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this == &other)
            return *this;
        Base::SetSize(other.m_count, true);
        if (this->m_data && other.m_data)
            TCopier::Copy(other.m_data, this->m_data, other.m_count);
        return *this;
    }

    TDynamicVector& operator=(TDynamicVector&& other) noexcept
    {
        Base::operator=(static_cast<Base&&>(other));
        return *this;
    }

    void SetSize(int count, bool shrink) override
    {
        if (count < 0)
            count = 0;
        const int32_t oldCount = this->m_count;
        const int32_t capacity = this->WantedCapacity(count, shrink);
        if (capacity > this->m_capacity || (capacity < this->m_capacity && shrink))
        {
            T* data = capacity > 0 ? new T[size_t(capacity)] : nullptr;
            const int32_t kept = capacity < oldCount ? capacity : oldCount;
            if (data && this->m_data)
                TCopier::Copy(this->m_data, data, kept);
            delete[] this->m_data;
            this->m_data = data;
            this->m_capacity = capacity;
        }
        this->m_count = count;
    }
};

} // namespace Orvel::Core
