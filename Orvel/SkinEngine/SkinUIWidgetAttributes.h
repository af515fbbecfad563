#pragma once

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"

// Readers of the attributes that every widget element shares.

namespace Orvel::SkinEngine
{

// Whether the attribute is present and exactly 'value'.
bool IsAttributeValue(const Containers::IConstNamedAttributes& attributes, const char* name,
                      const char* value);

// "opacity": a number, or a number followed by "%" (times 0.01); without a
// number 100 % or 1; a value that is no finite number counts as none;
// clamped to 0..1.
float ParseWidgetOpacity(const char* text);

// "mouse_sensitive" against the element's default: with default true only
// the exact "false" makes the widget insensitive; with default false only the
// exact "true" makes it sensitive.
bool ReadMouseSensitive(const Containers::IConstNamedAttributes& attributes, bool byDefault);

// The off-screen mode of a native widget: "offscreen_type" "card" 1, "none"
// 0, anything else or absent 2; "anti_flicker" or "buffered" present and not
// exactly "true" give 0.
int32_t ReadOffscreenMode(const Containers::IConstNamedAttributes& attributes);

// Whether a windowless widget is buffered: "buffered" when present, else
// "anti_flicker", exactly "true".
bool ReadBuffered(const Containers::IConstNamedAttributes& attributes);

} // namespace Orvel::SkinEngine
