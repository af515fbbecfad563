#pragma once

#include <cstddef>
#include <cstdint>

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/Assert.h"

namespace Orvel::Core
{

// A ring of values whose size is a power of two, so that every access is a
// mask. The write position runs freely and is never wrapped: a write stores
// GetData()[GetPosition() & GetMask()] and then advances the position; between
// these two steps the value written d writes earlier is
// GetData()[(GetPosition() - d) & GetMask()].
template <class T>
class TCircularBuffer : public virtual Containers::ICount, public virtual Containers::IConstCount
{
public:
    // Largest ring this buffer accepts (the largest power of two of the
    // 32-bit count type).
    static constexpr int32_t MaxSize = int32_t(1) << 30;

    TCircularBuffer() : m_ring(nullptr), m_mask(0), m_position(0), m_size(0) { SetCount(0); }

    TCircularBuffer(const TCircularBuffer&) = delete;
    TCircularBuffer& operator=(const TCircularBuffer&) = delete;

    ~TCircularBuffer() override { delete[] m_ring; }

    // The ring's size.
    int GetCount() const override { return m_size; }

    // The new size is n when n is a power of two of at least 2, otherwise the
    // next power of two above n (0 gives 1, 1 gives 2). A changed size
    // reallocates the ring (cleared to default values); the position is kept.
    // Negative counts count as 0; the size never exceeds MaxSize.
    void SetCount(int count) override
    {
        const int32_t size = SizeFor(count);
        if (size == m_size)
            return;
        T* ring = new T[size_t(size)]();
        delete[] m_ring;
        m_ring = ring;
        m_size = size;
        m_mask = size - 1;
    }

    T* GetData() { return m_ring; }
    const T* GetData() const { return m_ring; }
    int GetMask() const { return m_mask; }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }

    // Stores a value at the write position and advances it.
    void Write(const T& value)
    {
        m_ring[m_position & m_mask] = value;
        Advance();
    }

    // The value written 'delay' writes before the most recent one (0 is the
    // most recent), after Write; 'delay' is less than the size.
    const T& GetWritten(int delay) const
    {
        ORVEL_ASSERT(delay >= 0 && delay < m_size);
        return m_ring[int32_t(uint32_t(m_position) - 1u - uint32_t(delay)) & m_mask];
    }

    // Advances the write position by one, wrapping around the 32-bit range.
    void Advance() { m_position = int32_t(uint32_t(m_position) + 1u); }

    // Sets every element of the ring to 'value'.
    void Fill(const T& value)
    {
        for (int32_t i = 0; i < m_size; ++i)
            m_ring[i] = value;
    }

    static int32_t SizeFor(int count)
    {
        if (count <= 0)
            return 1;
        if (count >= MaxSize)
            return MaxSize;
        const uint32_t n = uint32_t(count);
        if (n >= 2 && (n & (n - 1)) == 0)
            return int32_t(n);
        uint32_t size = 1;
        while (size <= n)
            size <<= 1;
        return int32_t(size);
    }

private:
    T* m_ring;
    int32_t m_mask;
    int32_t m_position;
    int32_t m_size;
};

} // namespace Orvel::Core
