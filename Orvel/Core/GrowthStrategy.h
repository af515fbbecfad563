#pragma once

#include <cstdint>
#include <limits>

namespace Orvel::Core
{

// Grows by a fixed number of elements. A margin of one step is tolerated
// before the capacity is reduced, so that a vector bouncing around its
// capacity does not reallocate each time.
class CStepGrowthStrategy
{
public:
    CStepGrowthStrategy() : m_step(1) {}
    explicit CStepGrowthStrategy(int32_t step) : m_step(step < 1 ? 1 : step) {}

    int32_t GetStep() const { return m_step; }

    // Capacity wanted for 'count' elements given the present 'capacity'.
    int32_t GetCapacity(int32_t capacity, int32_t count) const
    {
        const int64_t step = m_step;
        if (count > capacity)
        {
            const int64_t grown = int64_t(capacity) + step;
            if (count >= grown)
                return count;
            return grown > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                               : int32_t(grown);
        }
        if (int64_t(count) < int64_t(capacity) - step)
            return count;
        return capacity;
    }

private:
    int32_t m_step;
};

// Grows to one and a half times the capacity in multiples of 4 and shrinks
// only when less than two thirds of the capacity is used. Used by the text
// buffer, where repeated appends are common.
class CExpGrowthStrategy
{
public:
    int32_t GetCapacity(int32_t capacity, int32_t count) const
    {
        if (count > capacity)
        {
            int64_t n = int64_t(capacity) * 3 / 2;
            if (n < count)
                n = count;
            return RoundUp(n, count);
        }
        if (count >= (int64_t(capacity) * 2) / 3)
            return capacity;
        return RoundUp(count, count);
    }

private:
    // n rounded up to a multiple of 4 (0 stays 0); never less than 'minimum'
    // and never beyond the range of the count type.
    static int32_t RoundUp(int64_t n, int32_t minimum)
    {
        if (n <= 0)
            return 0;
        int64_t r = ((n - 1) / 4) * 4 + 4;
        if (r > std::numeric_limits<int32_t>::max())
            r = n > std::numeric_limits<int32_t>::max() ? minimum : n;
        return int32_t(r);
    }
};

} // namespace Orvel::Core
