#pragma once

#include <charconv>
#include <cstdint>

#include "Orvel/Core/CharString.h"

namespace Orvel::Serialization
{

// Field names of a stored container: the prefix followed by "Count" for the
// item count, and the prefix followed by the item's index in decimal (no
// leading zeros) for each item. A null prefix counts as empty.
class CItemName
{
public:
    explicit CItemName(const char* prefix) : m_name(prefix), m_prefixLength(m_name.GetLength()) {}

    // prefix + "Count"
    const char* GetCountName()
    {
        m_name.Truncate(m_prefixLength);
        m_name.Append("Count");
        return m_name.GetText();
    }

    // prefix + index
    const char* GetItemName(int32_t index)
    {
        char digits[16];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), index);
        m_name.Truncate(m_prefixLength);
        m_name.Append(digits, static_cast<int>(end.ptr - digits));
        return m_name.GetText();
    }

private:
    Core::CCharString m_name;
    int m_prefixLength;
};

} // namespace Orvel::Serialization
