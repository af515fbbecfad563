#include "Orvel/Core/2DRectangle.h"

#include <algorithm>

namespace Orvel::Core
{

// Edges are computed in 64 bits so that extreme coordinates never overflow.

bool C2DPoint::IsIn(const C2DRectangle& r) const
{
    return r.x <= x && int64_t(x) < int64_t(r.x) + r.width && r.y <= y &&
           int64_t(y) < int64_t(r.y) + r.height;
}

void C2DRectangle::Normalize()
{
    if (width < 0)
    {
        x = int32_t(int64_t(x) + width);
        width = int32_t(-int64_t(width));
    }
    if (height < 0)
    {
        y = int32_t(int64_t(y) + height);
        height = int32_t(-int64_t(height));
    }
}

void C2DRectangle::Subtract(const C2DRectangle& other)
{
    const int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
    const int64_t oLeft = other.x, oTop = other.y;
    const int64_t oRight = int64_t(other.x) + other.width, oBottom = int64_t(other.y) + other.height;

    if (oLeft <= left && oRight >= right)
    {
        if (oTop <= top)
        {
            const int64_t d = oBottom - top;
            if (d > 0)
            {
                y = int32_t(top + d);
                height = int32_t(int64_t(height) - d);
            }
        }
        else if (oBottom >= bottom)
        {
            const int64_t d = bottom - oTop;
            if (d > 0)
                height = int32_t(int64_t(height) - d);
        }
    }
    else if (oTop <= top && oBottom >= bottom)
    {
        if (oLeft <= left)
        {
            const int64_t d = oRight - left;
            if (d > 0)
            {
                x = int32_t(left + d);
                width = int32_t(int64_t(width) - d);
            }
        }
        else if (oRight >= right)
        {
            const int64_t d = right - oLeft;
            if (d > 0)
                width = int32_t(int64_t(width) - d);
        }
    }
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& a, const C2DRectangle& b)
{
    const int64_t left = std::max(a.x, b.x);
    const int64_t top = std::max(a.y, b.y);
    const int64_t right = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t bottom = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    const int64_t w = right - left, h = bottom - top;
    return C2DRectangle(int32_t(left), int32_t(top), int32_t(w < 0 ? 0 : w), int32_t(h < 0 ? 0 : h));
}

} // namespace Orvel::Core
