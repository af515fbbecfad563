#pragma once

#include <cstring>
#include <memory>

namespace Orvel::DataModel::Objects::Detail
{

// A descriptor's own copy of a NUL-terminated text; null for null.
inline std::unique_ptr<char[]> CopyOwnedText(const char* text)
{
    if (!text)
        return std::unique_ptr<char[]>();
    const size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

} // namespace Orvel::DataModel::Objects::Detail
