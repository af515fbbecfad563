#pragma once

// A counting replacement of the global operator new and delete (every form,
// forwarding to malloc and free) for the test and benchmark programs that
// check what allocates. Linking CountingAllocator.cpp replaces the operators
// for the whole process, so only programs of their own link it.

#include <cstdint>

namespace Orvel::Testing
{

// Calls of any operator new in this process so far, on every thread.
uint64_t GetAllocationsCount();

// Counts the allocations of the current thread from construction to Stop.
// Nothing that may allocate (gtest assertions, strings) belongs inside.
class CThreadAllocationsCount
{
public:
    CThreadAllocationsCount();
    ~CThreadAllocationsCount();
    CThreadAllocationsCount(const CThreadAllocationsCount&) = delete;
    CThreadAllocationsCount& operator=(const CThreadAllocationsCount&) = delete;

    // Stops counting and returns the count.
    uint64_t Stop();
};

} // namespace Orvel::Testing
