// Counting replacement of the global operator new and delete.

#include "Support/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{

// Per thread, so that a thread left running by another test cannot disturb
// a count. Plain trivially initialised values: reading them needs no
// allocation on any platform.
thread_local bool t_countAllocations = false;
thread_local uint64_t t_allocations = 0;
// Atomic because operator new runs on every thread at once. Relaxed order is enough, since the
// count guards no other data.
std::atomic<uint64_t> g_allocations{0};

// Shared by every form of operator new, directly or through the helpers below. Returns null on
// failure and leaves it to the caller whether to throw.
void* Allocate(std::size_t size) noexcept
{
    // Counted before the loop, so a request that is retried through the new handler, or that fails
    // in the end, still counts once.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_countAllocations)
        ++t_allocations;
    for (;;)
    {
        // malloc(0) may return null, which would look like a failure here, while operator new must
        // give a real pointer even for size 0.
        if (void* p = std::malloc(size != 0 ? size : 1))
            return p;
        // Read again on each round, because a handler may free memory, install another handler or
        // remove itself. With none installed the loop ends.
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            return nullptr;
        handler();
    }
}

void* AllocateOrThrow(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

// Over-aligned blocks: malloc'ed with room for the alignment and for the
// malloc'ed pointer, which is kept just before the aligned block.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t extra = align + sizeof(void*);
    // Without this check the sum below could wrap round to a small number, and the block would be
    // shorter than the caller asked for.
    if (size > std::numeric_limits<std::size_t>::max() - extra)
        return nullptr;
    char* raw = static_cast<char*>(Allocate(size + extra));
    if (raw == nullptr)
        return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw + sizeof(void*));
    // Rounds up to a multiple of the alignment, which must be a power of two. With 8-byte
    // pointers, raw 1040 and alignment 64: first is 1048, 1048 + 63 = 1111, masked to 1088. The
    // raw pointer then goes at 1080, inside the block.
    char* aligned = reinterpret_cast<char*>((first + align - 1) & ~(std::uintptr_t(align) - 1));
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return aligned;
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
    if (void* p = AllocateAligned(size, alignment))
        return p;
    throw std::bad_alloc();
}

// Takes only pointers from AllocateAligned: it reads the malloc'ed pointer stored just before the
// block. Null has no such slot, hence the test.
void FreeAligned(void* p) noexcept
{
    if (p != nullptr)
        std::free(reinterpret_cast<void**>(p)[-1]);
}

} // namespace

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
// The aligned forms must not pass p to free themselves, as it is not the address malloc returned.
void operator delete(void* p, std::align_val_t) noexcept
{
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    FreeAligned(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeAligned(p);
}

namespace Orvel::Testing
{

uint64_t GetAllocationsCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

CThreadAllocationsCount::CThreadAllocationsCount()
{
    // The counter belongs to the thread, not the object, so a second object on the same thread
    // restarts the count of the first.
    t_allocations = 0;
    t_countAllocations = true;
}

CThreadAllocationsCount::~CThreadAllocationsCount()
{
    // Ends the counting also when a scope is left without Stop.
    t_countAllocations = false;
}

uint64_t CThreadAllocationsCount::Stop()
{
    t_countAllocations = false;
    return t_allocations;
}

} // namespace Orvel::Testing
