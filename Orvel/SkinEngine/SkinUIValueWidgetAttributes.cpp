/*
 * Turns attribute text into integers, flags and frame counts, with a defined answer for absent or
 * malformed text.
 */
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace Orvel::SkinEngine
{

int32_t ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                             int32_t fallback)
{
    const char* text = attributes.GetAttribute(name);
    if (!text)
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // strtoll leaves end at the start when it finds no digits, which tells "abc" from a real "0".
    if (end == text)
        return fallback;
    // "3000000000" becomes 2147483647. strtoll itself saturates beyond 64 bits, so still longer
    // numbers end up here too.
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

bool IsAttributeExactly(const Containers::IConstNamedAttributes& attributes, const char* name,
                        const char* word)
{
    const char* text = attributes.GetAttribute(name);
    return text && std::strcmp(text, word) == 0;
}

bool IsOnUnlessFalse(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return !IsAttributeExactly(attributes, name, "false");
}

int32_t ReadFrameCount(const Containers::IConstNamedAttributes& attributes, bool& replaced)
{
    const int32_t count = ReadIntegerAttribute(attributes, "images_count", 2);
    // "0" or "-3" gives 1 with replaced set; an absent attribute gives 2 with it cleared.
    replaced = count < 1;
    return replaced ? 1 : count;
}

} // namespace Orvel::SkinEngine
