/*
 * Writes clipped points and lines straight into DIB pixel memory. The public calls add the origin
 * to logical coordinates; plain lines are then cut to the clip box and stepped in integers, while
 * anti-aliased shapes go to plotting helpers that write back through CPlotter. Both paths end in
 * PixelAt, which drops pixels outside the clip and computes the address. The clip starts empty and
 * Attach can only shrink it, so on a new or detached rasterizer SetDeviceState has to follow
 * Attach before anything is drawn.
 */
#include "Orvel/Graphics/DIBRasterizer.h"

#include <algorithm>
#include <cstdlib>

namespace Orvel::Graphics
{

namespace
{

// Device coordinates are sums of two 32-bit values, so their differences can exceed 32 bits and
// the product of two differences can exceed 64.
__extension__ typedef __int128 TWide;

constexpr int kBelow = 1;
constexpr int kAbove = 2;
constexpr int kRight = 4;
constexpr int kLeft = 8;

// Every loop of the clipper moves one end point onto a border; a line needs
// at most four such moves per end point.
constexpr int kMaxClipSteps = 16;

// Gives 0 for a point inside or on the border. The else branches keep opposite sides apart, so at
// most one vertical and one horizontal bit are set.
int OutCode(int64_t x, int64_t y, int64_t left, int64_t right, int64_t top, int64_t bottom)
{
    int code = 0;
    if (y > bottom)
        code |= kBelow;
    else if (y < top)
        code |= kAbove;
    if (x > right)
        code |= kRight;
    else if (x < left)
        code |= kLeft;
    return code;
}

// b1 + (b2 - b1) * (to - a1) / (a2 - a1), truncating.
int64_t CrossInt(int64_t a1, int64_t b1, int64_t a2, int64_t b2, int64_t to)
{
    // Requires a1 != a2. ClipLine ensures this, since it cuts only at a border that one end point
    // lies beyond and the other does not. Example: from (0, 0) to (10, 5) with to = 4 the result
    // is 0 + 5 * 4 / 10 = 2.
    const TWide numerator = TWide(b2 - b1) * TWide(to - a1);
    return b1 + int64_t(numerator / TWide(a2 - a1));
}

// Cohen-Sutherland against the inclusive bounds; false when nothing is left.
bool ClipLine(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t left, int64_t right, int64_t top,
              int64_t bottom)
{
    int code1 = OutCode(x1, y1, left, right, top, bottom);
    int code2 = OutCode(x2, y2, left, right, top, bottom);
    for (int step = 0; step < kMaxClipSteps; ++step)
    {
        if ((code1 | code2) == 0)
            return true;
        // A shared bit means both ends lie beyond the same border, so no part of the line can
        // cross the box.
        if ((code1 & code2) != 0)
            return false;
        // The first end point is moved until it is inside, then the second. At this step the codes
        // share no bit and are not both 0, so they differ and comparing code with code1 below
        // tells which end was cut.
        const int code = code1 != 0 ? code1 : code2;
        int64_t x;
        int64_t y;
        if (code & kBelow)
        {
            x = CrossInt(y1, x1, y2, x2, bottom);
            y = bottom;
        }
        else if (code & kAbove)
        {
            x = CrossInt(y1, x1, y2, x2, top);
            y = top;
        }
        else if (code & kRight)
        {
            y = CrossInt(x1, y1, x2, y2, right);
            x = right;
        }
        else
        {
            y = CrossInt(x1, y1, x2, y2, left);
            x = left;
        }
        if (code == code1)
        {
            x1 = x;
            y1 = y;
            code1 = OutCode(x1, y1, left, right, top, bottom);
        }
        else
        {
            x2 = x;
            y2 = y;
            code2 = OutCode(x2, y2, left, right, top, bottom);
        }
    }
    return false;
}

} // namespace

template <class TIterator> void TDIBRasterizer<TIterator>::Attach(void* bits, int32_t width, int32_t height)
{
    if (bits == nullptr || width < 1 || height < 1)
    {
        m_bits = nullptr;
        m_width = 0;
        m_height = 0;
    }
    else
    {
        m_bits = static_cast<uint8_t*>(bits);
        m_width = width;
        m_height = height;
    }
    // Fits the stored clip to the new size. What was cut off is not remembered: attaching a larger
    // bitmap does not widen the clip, and detaching empties it.
    SetDeviceState(m_origin, m_clip);
}

template <class TIterator> void TDIBRasterizer<TIterator>::SetColor(const CRGBColor& color)
{
    m_color = color;
    m_native = TIterator::ToNative(color);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::SetDeviceState(const Orvel::Core::C2DPoint& origin,
                                               const Orvel::Core::C2DRectangle& clip)
{
    m_origin = origin;
    m_originX = float(origin.x);
    m_originY = float(origin.y);
    // Intersects the clip with the bitmap, in 64 bits so that position plus size cannot overflow.
    // Example: x = -5 and width = 20 on a bitmap 10 wide give x0 = 0 and x1 = min(15, 10) = 10.
    // Negative sizes count as 0.
    const int64_t x0 = std::max<int64_t>(clip.x, 0);
    const int64_t y0 = std::max<int64_t>(clip.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(clip.x) + std::max<int32_t>(clip.width, 0), m_width);
    const int64_t y1 = std::min<int64_t>(int64_t(clip.y) + std::max<int32_t>(clip.height, 0), m_height);
    if (x1 <= x0 || y1 <= y0)
        m_clip = Orvel::Core::C2DRectangle(0, 0, 0, 0);
    else
        m_clip = Orvel::Core::C2DRectangle(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
    // Inclusive float bounds for the anti-aliased plotting. An empty clip gives right = -1 and
    // bottom = -1, below left and top.
    m_left = float(m_clip.x);
    m_right = float(int64_t(m_clip.x) + m_clip.width - 1);
    m_top = float(m_clip.y);
    m_bottom = float(int64_t(m_clip.y) + m_clip.height - 1);
}

template <class TIterator> uint8_t* TDIBRasterizer<TIterator>::PixelAt(int64_t x, int64_t y) const
{
    // The clip box lies inside the bitmap. The pixel pairs of anti-aliased
    // line ends can reach one row or column beyond it: they are left out.
    if (m_bits == nullptr || x < m_clip.x || y < m_clip.y || x >= int64_t(m_clip.x) + m_clip.width ||
        y >= int64_t(m_clip.y) + m_clip.height)
        return nullptr;
    // Inside the clip both coordinates fit in 32 bits, so the casts lose nothing.
    return DIBPixelAddress<TIterator>(m_bits, m_width, m_height, int32_t(x), int32_t(y));
}

template <class TIterator> void TDIBRasterizer<TIterator>::SetPixel(int64_t x, int64_t y) const
{
    if (uint8_t* pixel = PixelAt(x, y))
        TIterator::Write(pixel, m_native);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::BlendPixel(int64_t x, int64_t y, uint8_t weight) const
{
    if (uint8_t* pixel = PixelAt(x, y))
        TIterator::Blend(pixel, m_native, weight);
}

template <class TIterator> void TDIBRasterizer<TIterator>::DrawPoint(const Orvel::Core::C2DPoint& point)
{
    if (m_bits == nullptr)
        return;
    const int64_t x = int64_t(point.x) + m_origin.x;
    const int64_t y = int64_t(point.y) + m_origin.y;
    if (x >= m_clip.x && x < int64_t(m_clip.x) + m_clip.width && y >= m_clip.y &&
        y < int64_t(m_clip.y) + m_clip.height)
        SetPixel(x, y);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DrawPoints(const Orvel::Core::C2DPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawPoint(points[i]);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to)
{
    if (m_bits == nullptr)
        return;
    DeviceLine(int64_t(from.x) + m_origin.x, int64_t(from.y) + m_origin.y, int64_t(to.x) + m_origin.x,
               int64_t(to.y) + m_origin.y);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DrawPolyline(const Orvel::Core::C2DPoint* points, int count)
{
    if (points == nullptr)
        return;
    // Fewer than two points draw nothing.
    for (int i = 1; i < count; ++i)
        DrawLine(points[i - 1], points[i]);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DeviceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    if (m_clip.IsEmpty())
        return;
    const int64_t left = m_clip.x;
    const int64_t right = int64_t(m_clip.x) + m_clip.width - 1;
    const int64_t top = m_clip.y;
    const int64_t bottom = int64_t(m_clip.y) + m_clip.height - 1;
    if (!ClipLine(x1, y1, x2, y2, left, right, top, bottom))
        return;

    // Steps along the longer axis, a, so that each step sets one pixel and b moves by at most one,
    // which leaves no gaps.
    const bool yMajor = std::llabs(y2 - y1) > std::llabs(x2 - x1);
    int64_t a1 = yMajor ? y1 : x1;
    int64_t b1 = yMajor ? x1 : y1;
    int64_t a2 = yMajor ? y2 : x2;
    int64_t b2 = yMajor ? x2 : y2;
    // The loop counts a upwards, so both coordinates of the ends are swapped together.
    if (a1 > a2)
    {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int64_t major = a2 - a1;
    const int64_t minor = std::llabs(b2 - b1);
    const int64_t bStep = b2 >= b1 ? 1 : -1;
    // Starting at half of major centres the steps in b. Example: from (0, 0) to (4, 2), major = 4,
    // minor = 2 and error starts at 2; for a = 0 to 4 the values of b are 0, 0, 1, 1, 2.
    int64_t error = major / 2;
    int64_t b = b1;
    for (int64_t a = a1; a <= a2; ++a)
    {
        if (yMajor)
            SetPixel(b, a);
        else
            SetPixel(a, b);
        error -= minor;
        if (error < 0)
        {
            b += bStep;
            error += major;
        }
    }
}

template <class TIterator> void TDIBRasterizer<TIterator>::DrawPointAA(const C2DFloatPoint& point)
{
    if (m_bits == nullptr || m_clip.IsEmpty())
        return;
    CPlotter plotter{*this};
    // The origin is added as a float, so fractions of the point survive; very large coordinates
    // lose precision.
    PlotAAPoint(plotter, Bounds(), point.x + m_originX, point.y + m_originY);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DrawPointsAA(const C2DFloatPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawPointAA(points[i]);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    if (m_bits == nullptr)
        return;
    DeviceLineAA(from.x + m_originX, from.y + m_originY, to.x + m_originX, to.y + m_originY);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DrawPolylineAA(const C2DFloatPoint* points, int count)
{
    if (points == nullptr)
        return;
    for (int i = 1; i < count; ++i)
        DrawLineAA(points[i - 1], points[i]);
}

template <class TIterator>
void TDIBRasterizer<TIterator>::DeviceLineAA(float x1, float y1, float x2, float y2)
{
    if (m_clip.IsEmpty())
        return;
    CPlotter plotter{*this};
    PlotAALine(plotter, Bounds(), x1, y1, x2, y2);
}

// The member bodies are visible only here and the header declares these instantiations extern, so
// a further pixel format needs a line in both places or its users will not link.
template class TDIBRasterizer<CDIB32BGRIterator>;
template class TDIBRasterizer<CDIB24BGRIterator>;
template class TDIBRasterizer<CDIB16BGRIterator>;
template class TDIBRasterizer<CDIB8MonoIterator>;

} // namespace Orvel::Graphics
