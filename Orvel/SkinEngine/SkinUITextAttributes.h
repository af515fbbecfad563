#pragma once

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Graphics/FontDescription.h"

// Readers of the text, font, cursor-name and style attributes of SKIN
// elements. Comparisons are exact and case-sensitive; values that do not
// parse leave the documented default and are never reported.

namespace Orvel::SkinEngine
{

// Applies "font_face", "font_size", "font_height", "font_width",
// "font_weight", "text_decoration", "font_style", "font_quality" and
// "font_escapement", in that order, to the description. Sizes are decimal
// integers: plain n sets the value, a value holding '%' scales the current
// one by n / 100, a value holding '+' or '-' adds n to it (the sign rule wins
// over '%'). Results are held to the 32-bit range.
void ApplyFontAttributes(Graphics::IFontDescription& font,
                         const Containers::IConstNamedAttributes& attributes);

// The colour of "text_color" as 0x00BBGGRR: when the value holds '#', the
// hexadecimal RRGGBB after its first character; otherwise 'inherited'.
uint32_t ParseTextColor(const Containers::IConstNamedAttributes& attributes, uint32_t inherited);
// The same reading for any attribute; 'fallback' when absent or without '#'.
uint32_t ParseColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                             uint32_t fallback);

// The index of a system cursor name (the text after "system::"): "normal" 0,
// "hand" 1, "cross" 2, "wait" 3, "up" 4, "size" 5, "size_h" 6, "size_v" 7,
// "size_up_left" 8, "size_up_right" 9, "no" 10, "working" 11, "Ibeam" 12,
// "open_hand" 13; -1 for any other text.
int32_t ParseSystemCursorName(const char* name);

// "text_h_align": "left" 0, "right" 2, else 1; "text_v_align": "top" 0,
// "bottom" 2, else 1.
int32_t ParseTextHAlign(const Containers::IConstNamedAttributes& attributes);
int32_t ParseTextVAlign(const Containers::IConstNamedAttributes& attributes);

// Pen styles: "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, else 0.
int32_t ParsePenStyle(const char* name);
bool IsCurveStyle(const char* name);
bool IsBargraphStyle(const char* name);
// "<prefix>draw_style": "points" 0, "wireframe" 1, else 2.
int32_t ParseDrawStyle(const Containers::IConstNamedAttributes& attributes, const char* prefix);

} // namespace Orvel::SkinEngine
