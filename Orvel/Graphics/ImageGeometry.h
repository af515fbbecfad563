#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"

namespace Orvel::Graphics
{

// The grey level of a mask pixel: (R + 2 G + B) / 4, truncated.
inline uint32_t MaskGrey(uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t(r) + 2u * uint32_t(g) + uint32_t(b)) / 4u;
}

// A picture pixel under a mask grey 'alpha' (0 to 255) as a premultiplied
// ARGB word: alpha in bits 24-31, each channel scaled by alpha / 255
// (truncated).
uint32_t PremultiplyByMask(uint8_t r, uint8_t g, uint8_t b, uint32_t alpha);

// Whether a mouse-mask grey level counts as a hit: grey x (1 / 255) above
// the threshold, in single precision.
bool IsMaskGreyHit(uint32_t grey, float threshold);

// The part of 'source' that lies inside an image of the given size; width
// and height never below 0.
Core::C2DRectangle ClipSourceToImage(const Core::C2DRectangle& source, int32_t imageWidth,
                                     int32_t imageHeight);

// The offset of frame 'frame' in a strip 'stripLength' pixels long that holds
// 'frameCount' frames: stripLength x frame / frameCount (multiplication
// first). A frame count below 1 is taken as 1.
int32_t FilmStripFrameOffset(int32_t stripLength, int32_t frame, int32_t frameCount);

// 'value' wrapped into 0 .. period - 1 (also for negative values); 0 for a
// period below 1.
int32_t WrapCoordinate(int32_t value, int32_t period);

// Tiles 'area' with an image of size w x h repeated from the origin: calls
// 'piece' with the source rectangle inside the image and the destination
// point, row by row from (area.x, area.y). Nothing for an empty area or an
// image with a side below 1.
void ForEachTile(
    const Core::C2DRectangle& area, int32_t w, int32_t h,
    const std::function<void(const Core::C2DRectangle& source, const Core::C2DPoint& destination)>& piece);

// The hash of a resource key over its bytes: h = h x 5 + c, c as a signed
// byte, h starting at 0.
size_t HashResourceKey(const char* text, size_t length);

// Hash of the resource caches: keys compare byte by byte, case included.
struct CResourceKeyHash
{
    size_t operator()(const std::string& key) const { return HashResourceKey(key.data(), key.size()); }
};

} // namespace Orvel::Graphics
