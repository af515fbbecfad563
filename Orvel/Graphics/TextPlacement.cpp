/*
 * Does the arithmetic behind drawing text with GDI, holding no state and calling no device: format
 * flags, the box and start point of rotated text, and the merging of drawn text into a bitmap with
 * alpha. The functions do not call each other; the two rotation ones take the unrotated extent and
 * an angle in degrees.
 */
#include "Orvel/Graphics/TextPlacement.h"

#include <cmath>

namespace Orvel::Graphics
{

uint32_t ToDrawTextFlags(const CTextFormat& format)
{
    uint32_t flags = 0;
    if (format.flags & CTextFormat::kSingleLine)
    {
        flags |= 0x20u;
    }
    if (format.flags & CTextFormat::kWordBreak)
    {
        flags |= 0x10u;
    }
    switch (format.horizontal)
    {
    case Orvel::Core::Align::eHCenter:
        flags |= 0x1u;
        break;
    case Orvel::Core::Align::eRight:
        flags |= 0x2u;
        break;
    default:
        break;
    }
    switch (format.vertical)
    {
    case Orvel::Core::Align::eVCenter:
        flags |= 0x4u;
        break;
    case Orvel::Core::Align::eBottom:
        flags |= 0x8u;
        break;
    default:
        break;
    }
    return flags;
}

C2DSize RotatedTextExtent(const C2DSize& extent, float angle)
{
    if (angle == 0.0f)
    {
        return extent;
    }
    const float a = angle * 0.0055555557f * 3.14159265f;
    const float s = std::fabs(std::sin(a));
    const float c = std::fabs(std::cos(a));
    const float cx = float(extent.width);
    const float cy = float(extent.height);
    // A 100 by 20 text at 90 degrees has s = 1 and c near 0, which gives 20 by 100.
    return C2DSize(int32_t(cy * s + cx * c + 0.5f), int32_t(cy * c + cx * s + 0.5f));
}

Orvel::Core::C2DPoint RotatedTextStart(const Orvel::Core::C2DRectangle& rectangle, const C2DSize& extent,
                                       float angle)
{
    const float a = angle * 3.14159265f / 180.0f;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float cx = float(extent.width);
    const float cy = float(extent.height);
    int32_t x = rectangle.x;
    int32_t y = rectangle.y;
    if (s > 0.0f)
    {
        y += int32_t(cx * s + 0.5f);
    }
    if (s < 0.0f)
    {
        if (c > 0.0f)
        {
            x += int32_t(std::fabs(s) * cy + 0.5f);
        }
        else if (c < 0.0f)
        {
            // Both sums are negative here, so subtracting a half rounds them away from zero, and
            // subtracting the result moves the start right and down.
            x -= int32_t(cx * c + cy * s - 0.5f);
            y -= int32_t(cy * c - 0.5f);
        }
    }
    return Orvel::Core::C2DPoint(x, y);
}

uint32_t ComposeTextPixel(uint32_t colour, uint8_t maskGrey, uint32_t target)
{
    if ((colour >> 24) == 255u)
    {
        return target;
    }
    const unsigned r = (colour >> 16) & 0xFFu;
    const unsigned g = (colour >> 8) & 0xFFu;
    const unsigned b = colour & 0xFFu;
    const unsigned ta = target >> 24;
    // Lays the mask over the target's alpha: grey 128 gives 128 over alpha 0 and 255 over alpha
    // 255.
    unsigned a = (unsigned(maskGrey) * (255u - ta) + 255u * ta) / 255u;
    // Raising alpha to the largest channel keeps the pixel valid as premultiplied colour, where no
    // channel may exceed alpha.
    if (r > a)
    {
        a = r;
    }
    if (g > a)
    {
        a = g;
    }
    if (b > a)
    {
        a = b;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace Orvel::Graphics
