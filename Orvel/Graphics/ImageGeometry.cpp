/*
 * Pure arithmetic for the image code: premultiplying, clipping, frame offsets, tiling and key
 * hashing. The functions share no state and can be called in any order; ForEachTile alone builds
 * on another one, WrapCoordinate. Sums and products that could pass 32 bits are taken in 64 bits
 * before they are narrowed.
 */
#include "Orvel/Graphics/ImageGeometry.h"

#include <algorithm>

namespace Orvel::Graphics
{

uint32_t PremultiplyByMask(uint8_t r, uint8_t g, uint8_t b, uint32_t alpha)
{
    // An alpha above 255 would lose bits in the shift below. Products are rounded down: 200 at
    // alpha 128 becomes 100.
    alpha = std::min<uint32_t>(alpha, 255u);
    const uint32_t pr = uint32_t(r) * alpha / 255u;
    const uint32_t pg = uint32_t(g) * alpha / 255u;
    const uint32_t pb = uint32_t(b) * alpha / 255u;
    return alpha << 24 | pr << 16 | pg << 8 | pb;
}

bool IsMaskGreyHit(uint32_t grey, float threshold)
{
    const float scale = 1.0f / 255.0f;
    return float(grey) * scale > threshold;
}

Core::C2DRectangle ClipSourceToImage(const Core::C2DRectangle& source, int32_t imageWidth,
                                     int32_t imageHeight)
{
    const int64_t left = std::max<int64_t>(source.x, 0);
    const int64_t top = std::max<int64_t>(source.y, 0);
    // A source from x = -10 with width 30 ends at 20, so 20 columns remain from x = 0.
    const int64_t right = std::min<int64_t>(int64_t(source.x) + source.width, imageWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(source.y) + source.height, imageHeight);
    return Core::C2DRectangle(int32_t(left), int32_t(top), int32_t(std::max<int64_t>(right - left, 0)),
                              int32_t(std::max<int64_t>(bottom - top, 0)));
}

int32_t FilmStripFrameOffset(int32_t stripLength, int32_t frame, int32_t frameCount)
{
    const int64_t count = frameCount < 1 ? 1 : frameCount;
    // Multiplying first spreads the remainder: 100 over 3 frames starts at 0, 33 and 66.
    const int64_t offset = int64_t(stripLength) * frame / count;
    return int32_t(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

int32_t WrapCoordinate(int32_t value, int32_t period)
{
    if (period < 1)
        return 0;
    const int32_t r = value % period;
    // The remainder takes the sign of value: -3 with period 10 gives -3, corrected to 7.
    return r < 0 ? r + period : r;
}

void ForEachTile(
    const Core::C2DRectangle& area, int32_t w, int32_t h,
    const std::function<void(const Core::C2DRectangle& source, const Core::C2DPoint& destination)>& piece)
{
    if (w < 1 || h < 1 || area.width <= 0 || area.height <= 0)
        return;
    int64_t destY = area.y;
    int32_t sourceY = WrapCoordinate(area.y, h);
    int64_t remainingH = area.height;
    while (remainingH > 0)
    {
        // sourceY stays below h, so each row is at least 1 high and the loop ends.
        const int32_t rowH = int32_t(std::min<int64_t>(remainingH, h - sourceY));
        int64_t destX = area.x;
        int32_t sourceX = WrapCoordinate(area.x, w);
        int64_t remainingW = area.width;
        while (remainingW > 0)
        {
            const int32_t pieceW = int32_t(std::min<int64_t>(remainingW, w - sourceX));
            piece(Core::C2DRectangle(sourceX, sourceY, pieceW, rowH),
                  Core::C2DPoint(int32_t(destX), int32_t(destY)));
            destX += pieceW;
            remainingW -= pieceW;
            // Only the first piece may start inside a tile; later ones begin at its edge.
            sourceX = 0;
        }
        destY += rowH;
        remainingH -= rowH;
        sourceY = 0;
    }
}

size_t HashResourceKey(const char* text, size_t length)
{
    size_t h = 0;
    // The explicit signed char gives bytes above 127 the same negative value whatever the
    // compiler's plain char is. "AB" gives 65 * 5 + 66 = 391; overflow wraps.
    for (size_t i = 0; i < length; ++i)
        h = h * 5 + size_t(static_cast<signed char>(text[i]));
    return h;
}

} // namespace Orvel::Graphics
