#pragma once

// ORVEL_ASSERT(condition): a precondition check at an API edge (an index or a
// count the caller must keep in range). In the Debug and sanitizer builds a
// false condition prints the condition and its place on stderr and aborts the
// process; in release builds the check vanishes and the condition is not
// evaluated. An index into a vector's spare capacity is valid memory, so no
// sanitizer reports it: only this check does.
//
// ORVEL_CHECKS is 1 when the checks are compiled in: in every build without
// NDEBUG, and wherever it is defined as 1 (the sanitizer builds define it).

#ifndef ORVEL_CHECKS
#ifdef NDEBUG
#define ORVEL_CHECKS 0
#else
#define ORVEL_CHECKS 1
#endif
#endif

#if ORVEL_CHECKS

#include <cstdio>
#include <cstdlib>

namespace Orvel::Core
{

[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) noexcept
{
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace Orvel::Core

#define ORVEL_ASSERT(condition)                                                                              \
    ((condition) ? static_cast<void>(0) : ::Orvel::Core::AssertionFailed(#condition, __FILE__, __LINE__))

#else

// sizeof keeps the condition compiled (names stay checked) but never evaluated
#define ORVEL_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))

#endif
