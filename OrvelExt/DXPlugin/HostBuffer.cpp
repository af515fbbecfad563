/*
 * Bounds-checks a segment against its sample and turns pending silence into real zeros before
 * handing out memory.
 */
#include "OrvelExt/DXPlugin/HostBuffer.h"

#include <cstring>

namespace OrvelExt::DXPlugin
{

uint8_t* HostBuffer::GetData(int64_t bytes)
{
    if (!sample || byteOffset < 0 || bytes < 0)
        return nullptr;
    int32_t size = 0;
    uint8_t* memory = sample->GetMemory(size);
    if (!memory || size < 0)
        return nullptr;
    // Added in 64 bits so the sum cannot wrap at 32; offset 400 plus 200 bytes fails in a 512-byte
    // sample.
    if (int64_t(byteOffset) + bytes > int64_t(size))
        return nullptr;
    if (silent)
    {
        std::memset(memory, 0, size_t(size));
        sample->ClearSilence();
        silent = false;
    }
    return memory + byteOffset;
}

} // namespace OrvelExt::DXPlugin
