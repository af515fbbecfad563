#include "Orvel/Graphics/AntiAliasing.h"

#include <cmath>

namespace Orvel::Graphics
{

namespace
{

enum : unsigned
{
    kBelow = 1,
    kAbove = 2,
    kRight = 4,
    kLeft = 8
};

unsigned OutCode(const CAABounds& b, float x, float y)
{
    unsigned code = 0;
    if (y > b.bottom)
    {
        code |= kBelow;
    }
    else if (y < b.top)
    {
        code |= kAbove;
    }
    if (x > b.right)
    {
        code |= kRight;
    }
    else if (x < b.left)
    {
        code |= kLeft;
    }
    return code;
}

} // namespace

bool ClipSegment(const CAABounds& bounds, float& x1, float& y1, float& x2, float& y2)
{
    // NaN or infinite coordinates (and NaN made by clipping huge ones) draw
    // nothing: every coordinate that leaves here lies inside the bounds.
    const auto finite = [&]
    { return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2); };
    if (!finite())
    {
        return false;
    }
    unsigned code1 = OutCode(bounds, x1, y1);
    unsigned code2 = OutCode(bounds, x2, y2);
    // Every move puts one coordinate on a border, so a few rounds always end
    // it; rounding cannot make it loop.
    for (int round = 0; round < 8; ++round)
    {
        if ((code1 | code2) == 0)
        {
            return finite();
        }
        if ((code1 & code2) != 0)
        {
            return false;
        }
        const unsigned code = code1 != 0 ? code1 : code2;
        float x = 0.0f;
        float y = 0.0f;
        if (code & kBelow)
        {
            x = x1 + (x2 - x1) * (bounds.bottom - y1) / (y2 - y1);
            y = bounds.bottom;
        }
        else if (code & kAbove)
        {
            x = x1 + (x2 - x1) * (bounds.top - y1) / (y2 - y1);
            y = bounds.top;
        }
        else if (code & kRight)
        {
            y = y1 + (y2 - y1) * (bounds.right - x1) / (x2 - x1);
            x = bounds.right;
        }
        else
        {
            y = y1 + (y2 - y1) * (bounds.left - x1) / (x2 - x1);
            x = bounds.left;
        }
        if (code == code1)
        {
            x1 = x;
            y1 = y;
            code1 = OutCode(bounds, x1, y1);
        }
        else
        {
            x2 = x;
            y2 = y;
            code2 = OutCode(bounds, x2, y2);
        }
    }
    return (code1 | code2) == 0 && finite();
}

} // namespace Orvel::Graphics
