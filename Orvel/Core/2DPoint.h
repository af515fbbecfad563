#pragma once

#include <cstdint>

namespace Orvel::Core
{

class C2DRectangle;

// Integer point in pixels; x grows to the right and y downwards.
class C2DPoint
{
public:
    C2DPoint() : x(0), y(0) {}
    C2DPoint(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DPoint& other) const { return !(*this == other); }

    C2DPoint& operator+=(const C2DPoint& d)
    {
        x += d.x;
        y += d.y;
        return *this;
    }

    void Negate()
    {
        x = -x;
        y = -y;
    }

    // True when the point lies inside r (left and top edges included, right
    // and bottom edges excluded).
    bool IsIn(const C2DRectangle& r) const;

    int32_t x;
    int32_t y;
};

// Float counterpart of C2DPoint.
class C2DFloatPoint
{
public:
    C2DFloatPoint() : x(0.0f), y(0.0f) {}
    C2DFloatPoint(float px, float py) : x(px), y(py) {}

    bool operator==(const C2DFloatPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DFloatPoint& other) const { return !(*this == other); }

    float x;
    float y;
};

} // namespace Orvel::Core
