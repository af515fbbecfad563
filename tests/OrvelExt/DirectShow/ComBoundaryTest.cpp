#include "OrvelExt/DirectShow/ComBoundary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace OrvelExt::DirectShow
{
namespace
{

TEST(ComBoundaryTest, ResultOfTheBodyIsHandedOn)
{
    const HRESULT results[] = {S_OK, S_FALSE, E_INVALIDARG, E_POINTER};
    for (HRESULT result : results)
    {
        SCOPED_TRACE(result);
        EXPECT_EQ(result, RunAtComBoundary([&]() { return result; }));
    }
}

TEST(ComBoundaryTest, BodyWithoutResultGivesOk)
{
    int runs = 0;
    EXPECT_EQ(S_OK, RunAtComBoundary([&]() { ++runs; }));
    EXPECT_EQ(1, runs);
}

TEST(ComBoundaryTest, AllocationFailureIsOutOfMemory)
{
    EXPECT_EQ(E_OUTOFMEMORY, RunAtComBoundary([]() -> HRESULT { throw std::bad_alloc(); }));
    EXPECT_EQ(E_OUTOFMEMORY, RunAtComBoundary([]() -> HRESULT { throw std::bad_array_new_length(); }));
    // a real allocation that cannot be satisfied
    EXPECT_EQ(E_OUTOFMEMORY, RunAtComBoundary(
                                 []()
                                 {
                                     std::vector<char> huge;
                                     huge.reserve(huge.max_size());
                                 }));
}

TEST(ComBoundaryTest, OtherExceptionsAreFailures)
{
    EXPECT_EQ(E_FAIL, RunAtComBoundary([]() -> HRESULT { throw std::runtime_error("failed"); }));
    EXPECT_EQ(E_FAIL, RunAtComBoundary([]() -> HRESULT { throw 3; }));
}

TEST(ComBoundaryTest, TheBoundaryItselfThrowsNothing)
{
    auto body = []() { return S_OK; };
    static_assert(noexcept(RunAtComBoundary(body)));
}

} // namespace
} // namespace OrvelExt::DirectShow
