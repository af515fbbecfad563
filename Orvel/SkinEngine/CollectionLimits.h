#pragma once

namespace Orvel::SkinEngine
{

// The most items a skin collection may be given from a file, a stored state
// or a write of its count: a larger count is damaged or hostile data, for
// which nothing is allocated.
constexpr int kMaxCollectionCount = 4096;

} // namespace Orvel::SkinEngine
