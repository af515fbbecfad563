#pragma once

#include <cstdint>

namespace Orvel::Core::Align
{

// Alignments of a text or of a child inside its cell, stored as 32-bit
// integers. Values outside the lists are kept as they are; whoever interprets
// an alignment decides what they mean.

enum EHAlign : int32_t
{
    eLeft = 0,
    eHCenter = 1,
    eRight = 2
};

enum EVAlign : int32_t
{
    eTop = 0,
    eVCenter = 1,
    eBottom = 2
};

// The value lists under which alignments are exposed as enumerated
// parameters: the name of value v is the v-th item.
constexpr const char* kHAlignValueList = "left;center;right";
constexpr const char* kVAlignValueList = "top;center;bottom";

} // namespace Orvel::Core::Align
