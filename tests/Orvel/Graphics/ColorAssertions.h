/*
 * Compares two colours for a test and, when they are unequal, reports both as decimal channel
 * numbers.
 */
#pragma once

#include <gtest/gtest.h>

#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics::Testing
{

// EXPECT_TRUE(SameColor(expected, actual)) prints both colours when they differ.
inline ::testing::AssertionResult SameColor(const CRGBColor& expected, const CRGBColor& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // Channels go through int because a stream prints a byte-sized integer as a character, 65 as
    // A.
    return ::testing::AssertionFailure()
           << "expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
           << ") got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ")";
}

} // namespace Orvel::Graphics::Testing
