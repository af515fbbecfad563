#pragma once

// Attribute readers of the knob, slider, meter, button and switch elements
// (portable).

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"

namespace Orvel::SkinEngine
{

// The decimal integer at the start of the attribute's text (leading blanks and
// a sign allowed, trailing characters ignored, clamped to the 32-bit range);
// 'fallback' when the attribute is absent or its text begins with no number.
int32_t ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                             int32_t fallback);

// True only when the attribute is present and its text is exactly 'word'.
bool IsAttributeExactly(const Containers::IConstNamedAttributes& attributes, const char* name,
                        const char* word);

// On unless the attribute's text is exactly "false" (absent: on).
bool IsOnUnlessFalse(const Containers::IConstNamedAttributes& attributes, const char* name);

// The frame count of "images_count" (default 2). A count below 1 would leave
// a film strip without a frame size: it is taken as 1, and 'replaced' says so.
int32_t ReadFrameCount(const Containers::IConstNamedAttributes& attributes, bool& replaced);

} // namespace Orvel::SkinEngine
