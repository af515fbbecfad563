#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"

#include <cstdlib>

namespace OrvelExt::DXPlugin
{

// Without a system code page the bytes are read as Latin-1: every byte is the
// code point of the same value.
int AnsiToUtf16(const char* text, WCHAR* out, int capacity)
{
    if (!out || capacity < 1)
        return 0;
    int n = 0;
    if (text)
    {
        for (; n < capacity - 1 && text[n] != '\0'; ++n)
            out[n] = static_cast<WCHAR>(static_cast<unsigned char>(text[n]));
    }
    out[n] = 0;
    return n;
}

void* CoTaskMemAlloc(size_t size)
{
    return std::malloc(size);
}

void CoTaskMemFree(void* memory)
{
    std::free(memory);
}

} // namespace OrvelExt::DXPlugin
