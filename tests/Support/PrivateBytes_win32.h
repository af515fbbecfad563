#pragma once

// The process's private bytes (committed memory no other process shares): what
// a memory leak makes grow.

#include <windows.h>
#include <psapi.h>

#include <cstdint>

namespace OrvelTest
{

// The committed private regions of the address space, added up.
inline int64_t CommittedPrivateBytes()
{
    int64_t total = 0;
    const char* address = nullptr;
    MEMORY_BASIC_INFORMATION region = {};
    while (VirtualQuery(address, &region, sizeof(region)) == sizeof(region))
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += int64_t(region.RegionSize);
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

// The system's count of the process's private bytes (PrivateUsage); where the
// system does not keep it (wine reports 0), the committed private regions.
inline int64_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof(counters)) &&
        counters.PrivateUsage > 0)
        return int64_t(counters.PrivateUsage);
    return CommittedPrivateBytes();
}

} // namespace OrvelTest
