#pragma once

// Types shared by the tests of the core's vectors, holders and buffers: an
// element that records its lifetime events, and the vector forms under test.
// Each test file gets its own copy of the counters (internal linkage).

#include "Orvel/Core/DynamicVector.h"

#include <string>
#include <vector>

namespace
{

using namespace Orvel::Core;

// Element type that records its lifetime events, to check construction,
// assignment and destruction of class elements.
struct CTracked
{
    static int constructed;
    static int destroyed;
    static int assigned;
    static std::vector<int> assignOrder;

    int value = -1;
    std::string text;

    CTracked() { ++constructed; }
    CTracked(const CTracked& other) : value(other.value), text(other.text) { ++constructed; }
    ~CTracked() { ++destroyed; }
    CTracked& operator=(const CTracked& other)
    {
        value = other.value;
        text = other.text;
        ++assigned;
        assignOrder.push_back(other.value);
        return *this;
    }

    static void Reset()
    {
        constructed = destroyed = assigned = 0;
        assignOrder.clear();
    }
};

int CTracked::constructed = 0;
int CTracked::destroyed = 0;
int CTracked::assigned = 0;
std::vector<int> CTracked::assignOrder;

typedef TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier<int>> CIntMemVector;
typedef TDynamicVector<int> CIntVector;
typedef TNCDynamicVector<int> CIntNCVector;
typedef TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>> CTextVector;

} // namespace
