#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

// The DrawTextA flags of a text format: single line 0x20, word break 0x10,
// horizontal centre 0x1 or right 0x2, vertical centre 0x4 or bottom 0x8.
// Alignment values outside the lists add nothing.
uint32_t ToDrawTextFlags(const CTextFormat& format);

// The bounding box of a text of unrotated extent (cx, cy) rotated by angle
// degrees; the extent itself when the angle is 0.
C2DSize RotatedTextExtent(const C2DSize& extent, float angle);

// Where TextOutA starts a text of unrotated extent (cx, cy) rotated by angle
// degrees so that it begins at the rectangle's top-left corner.
Orvel::Core::C2DPoint RotatedTextStart(const Orvel::Core::C2DRectangle& rectangle, const C2DSize& extent,
                                       float angle);

// One pixel of text composed onto a 32-bit bitmap. colour: the pixel of the
// layer the text was drawn on over a copy of the target (0xAARRGGBB; alpha
// 255 where the text did not touch it); maskGrey: the brightness of the white
// text drawn on black; target: the pixel under it. Returns the new target
// pixel: the target itself where the text did not touch, else the text colour
// with an alpha of at least its brightest channel and the mask's grey.
uint32_t ComposeTextPixel(uint32_t colour, uint8_t maskGrey, uint32_t target);

} // namespace Orvel::Graphics
