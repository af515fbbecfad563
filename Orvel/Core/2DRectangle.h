#pragma once

#include <cstdint>
#include <utility>

#include "Orvel/Core/2DPoint.h"

namespace Orvel::Core
{

// Integer rectangle: the top-left corner (x, y) and a size. It covers the
// points with x <= px < x + width and y <= py < y + height; a rectangle whose
// width or height is 0 or negative covers nothing. Negative sizes are allowed
// and made positive by Normalize.
class C2DRectangle
{
public:
    C2DRectangle() : x(0), y(0), width(0), height(0) {}
    C2DRectangle(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {}
    // From a position (x, y) and a size (width, height).
    C2DRectangle(const std::pair<int32_t, int32_t>& position, const std::pair<int32_t, int32_t>& size)
        : x(position.first), y(position.second), width(size.first), height(size.second)
    {
    }
    // From two corners, both included.
    C2DRectangle(const C2DPoint& topLeft, const C2DPoint& bottomRight)
        : x(topLeft.x), y(topLeft.y), width(int32_t(int64_t(bottomRight.x) - topLeft.x + 1)),
          height(int32_t(int64_t(bottomRight.y) - topLeft.y + 1))
    {
    }

    bool operator==(const C2DRectangle& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const C2DRectangle& o) const { return !(*this == o); }

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(const C2DPoint& point) const { return point.IsIn(*this); }

    // Makes width and height positive without moving the covered area.
    void Normalize();

    // Removes from this rectangle a band (top, bottom, left or right) that
    // 'other' covers completely; nothing when it covers no full band.
    void Subtract(const C2DRectangle& other);

    // The common part of a and b; disjoint rectangles give a rectangle of
    // width or height 0 placed at (max x, max y), never a negative size.
    static C2DRectangle Intersection(const C2DRectangle& a, const C2DRectangle& b);

    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

} // namespace Orvel::Core
