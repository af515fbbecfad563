#include "Orvel/Serialization/Base64.h"

#include <cstring>
#include <limits>

namespace Orvel::Serialization
{

namespace
{

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t Pad = 64;
constexpr uint8_t Foreign = 255;

struct SDecodeTable
{
    uint8_t values[256];
    constexpr SDecodeTable() : values()
    {
        for (int i = 0; i < 256; ++i)
            values[i] = Foreign;
        for (int i = 0; i < 64; ++i)
            values[static_cast<uint8_t>(Alphabet[i])] = static_cast<uint8_t>(i);
        values[static_cast<uint8_t>('=')] = Pad;
    }
};

constexpr SDecodeTable DecodeTable;

uint8_t Decode(char c)
{
    return DecodeTable.values[static_cast<uint8_t>(c)];
}

} // namespace

char* EncodeBase64(const uint8_t* data, uint32_t size)
{
    if (!data)
        size = 0;
    const size_t groups = (static_cast<size_t>(size) + 2) / 3;
    const size_t length = groups * 4;
    char* text = new char[length + 1];
    char* out = text;
    uint32_t i = 0;
    for (; size - i >= 3; i += 3)
    {
        const uint8_t b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        *out++ = Alphabet[b0 >> 2];
        *out++ = Alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = Alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        *out++ = Alphabet[b2 & 63];
    }
    const uint32_t rest = size - i;
    if (rest == 2)
    {
        const uint8_t b0 = data[i], b1 = data[i + 1];
        *out++ = Alphabet[b0 >> 2];
        *out++ = Alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = Alphabet[(b1 & 15) << 2];
        *out++ = '=';
    }
    else if (rest == 1)
    {
        const uint8_t b0 = data[i];
        *out++ = Alphabet[b0 >> 2];
        *out++ = Alphabet[(b0 & 3) << 4];
        *out++ = '=';
        *out++ = '=';
    }
    *out = '\0';
    return text;
}

int64_t GetBase64DecodedSize(const char* text, uint32_t length)
{
    if (!text || length == 0 || length % 4 != 0)
        return 0;
    int64_t size = 0;
    for (uint32_t g = 0; g < length; g += 4)
    {
        size += 3;
        if (text[g + 3] == '=')
        {
            --size;
            if (text[g + 2] == '=')
                --size;
        }
    }
    return size;
}

uint8_t* DecodeBase64(const char* text, uint32_t& size)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    // The length is handed on as 32 bits: a longer text is refused rather than cut.
    if (length % 4 != 0 || length > std::numeric_limits<uint32_t>::max())
        return nullptr;

    // Validate first: nothing is allocated for a text that is not Base64.
    for (size_t i = 0; i < length; ++i)
    {
        const uint8_t v = Decode(text[i]);
        if (v == Foreign)
            return nullptr;
        if (v == Pad)
        {
            const size_t fromEnd = length - i;
            // "=" only in the last two places of the last group, and "xx=y" is not padding.
            if (fromEnd > 2 || (fromEnd == 2 && text[length - 1] != '='))
                return nullptr;
        }
    }

    const int64_t decodedSize = GetBase64DecodedSize(text, static_cast<uint32_t>(length));
    uint8_t* bytes = new uint8_t[static_cast<size_t>(decodedSize)];
    uint8_t* out = bytes;
    for (size_t g = 0; g < length; g += 4)
    {
        const uint8_t t0 = Decode(text[g]), t1 = Decode(text[g + 1]);
        const uint8_t t2 = Decode(text[g + 2]), t3 = Decode(text[g + 3]);
        *out++ = static_cast<uint8_t>((t0 << 2) | ((t1 >> 4) & 3));
        if (!(t2 == Pad && t3 == Pad))
            *out++ = static_cast<uint8_t>(((t1 & 15) << 4) | ((t2 >> 2) & 15));
        if (t3 != Pad)
            *out++ = static_cast<uint8_t>(((t2 & 3) << 6) | (t3 & 63));
    }
    size = static_cast<uint32_t>(decodedSize);
    return bytes;
}

} // namespace Orvel::Serialization
