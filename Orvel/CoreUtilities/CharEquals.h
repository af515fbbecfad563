#pragma once

#include <cstdint>
#include <cstring>

namespace Orvel::CoreUtilities
{

// Key comparison of text-keyed hash maps: true only when both NUL-terminated
// texts are identical byte for byte (case-sensitive). Two null texts are
// equal; a null text equals nothing else.
class CCharEquals
{
public:
    virtual bool operator()(const char* a, const char* b) const
    {
        if (a == b)
            return true;
        if (!a || !b)
            return false;
        return std::strcmp(a, b) == 0;
    }
};

// Key hash of text-keyed hash maps: h = 5 * h + c for each character c of the
// text, characters taken as signed bytes, on 32-bit unsigned arithmetic. A
// null text hashes as the empty text.
class CCharHash
{
public:
    static uint32_t Hash(const char* text)
    {
        uint32_t h = 0;
        if (text)
            for (const char* p = text; *p; ++p)
                h = 5u * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        return h;
    }
    size_t operator()(const char* text) const { return Hash(text); }
};

} // namespace Orvel::CoreUtilities
