#pragma once

#include <cstddef>

namespace Orvel::Core
{

// A new[] copy of the first length characters of text followed by a
// terminator; the caller releases it with delete[]. text may be null when
// length is 0.
char* NewTextCopy(const char* text, size_t length);

// A new[] copy of the terminated text; the caller releases it with delete[].
char* NewTextCopy(const char* text);

} // namespace Orvel::Core
