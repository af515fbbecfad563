#pragma once

// Slot numbers of virtual member functions, read from the Itanium C++ ABI
// form of a pointer to a virtual member function (gcc on both platforms):
// the table offset in bytes plus one.

#include <cstddef>
#include <cstring>
#include <vector>

namespace Orvel::Testing
{

// The slot of a virtual member function in its class's table; -1 when the
// function is not virtual.
template <class M> std::ptrdiff_t SlotOf(M member)
{
    struct Representation
    {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(M) == sizeof(Representation));
    std::memcpy(&representation, &member, sizeof representation);
    if ((representation.pointer & 1) == 0)
        return -1;
    return (representation.pointer - 1) / std::ptrdiff_t(sizeof(void*));
}

// The slots relative to the first one: 0, 1, 2, ... when the order holds.
template <class... M> std::vector<std::ptrdiff_t> RelativeSlots(M... members)
{
    std::vector<std::ptrdiff_t> slots{SlotOf(members)...};
    const std::ptrdiff_t first = slots.front();
    for (auto& slot : slots)
        slot -= first;
    return slots;
}

// 0, 1, ..., count - 1.
inline std::vector<std::ptrdiff_t> SlotSequence(std::ptrdiff_t count)
{
    std::vector<std::ptrdiff_t> slots;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        slots.push_back(i);
    return slots;
}

} // namespace Orvel::Testing
