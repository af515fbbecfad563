#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"

#include <cstring>

namespace OrvelExt::DXPlugin
{

int AnsiToUtf16(const char* text, WCHAR* out, int capacity)
{
    if (!out || capacity < 1)
        return 0;
    out[0] = 0;
    if (!text || text[0] == '\0' || capacity == 1)
        return 0;
    // At most two bytes per character in any ANSI code page: converting twice
    // the characters wanted is enough, and the conversion buffer stays small.
    constexpr int kMaxChars = 256;
    const int wanted = capacity - 1 < kMaxChars ? capacity - 1 : kMaxChars;
    const size_t length = std::strlen(text);
    const int bytes = length < size_t(2 * wanted) ? int(length) : 2 * wanted;
    WCHAR converted[2 * kMaxChars];
    int n = MultiByteToWideChar(CP_ACP, 0, text, bytes, converted, 2 * kMaxChars);
    if (n <= 0)
        return 0;
    if (n > wanted)
        n = wanted;
    std::memcpy(out, converted, size_t(n) * sizeof(WCHAR));
    out[n] = 0;
    return n;
}

} // namespace OrvelExt::DXPlugin
