#pragma once

#include <cmath>
#include <cstdint>

namespace Orvel::Graphics
{

// Inclusive pixel bounds of anti-aliased drawing, as floats.
struct CAABounds
{
    float left;
    float top;
    float right;
    float bottom;
};

namespace Detail
{

// Pixel index of a coordinate: rounds down, so that the fractions stay in
// [0, 1) for negative (logical) coordinates as well.
inline int PixelOf(double v)
{
    return int(std::floor(v));
}

} // namespace Detail

// One channel blended toward the colour c with weight byte w:
// d + ((c - d) * w >> 8), the shift arithmetic on the signed difference.
constexpr uint8_t BlendChannel(uint8_t d, uint8_t c, uint8_t w)
{
    return uint8_t(int(d) + ((int(c) - int(d)) * int(w) >> 8));
}

// The weight byte of a coverage: (int)(255 * coverage), cut to 8 bits.
inline uint8_t WeightByte(double coverage)
{
    return uint8_t(int(255.0 * coverage) & 0xFF);
}

// Cohen-Sutherland clipping of the segment against the inclusive bounds.
// Returns false (and leaves the points in an unspecified state) when nothing
// of the segment lies inside.
bool ClipSegment(const CAABounds& bounds, float& x1, float& y1, float& x2, float& y2);

// The plotter receives the pixels of anti-aliased drawing:
//   void Blend(int x, int y, uint8_t weight);  // blend the colour with weight
//   void Put(int x, int y);                    // write the plain colour

// An anti-aliased point at (x, y): four pixels, each only when strictly inside
// the bounds, each blended (also with weight 0). Pixel (ix, iy) takes
// (1 - fx)(1 - fy), its right neighbour fx(1 - fy), the one below (1 - fx)fy and
// the diagonal one fx fy, so a point at whole coordinates colours its own pixel
// fully and the other three with weight 0. NaN or huge coordinates plot nothing.
template <class TPlotter> void PlotAAPoint(TPlotter& plotter, const CAABounds& bounds, float x, float y)
{
    // far outside any bounds, or NaN: nothing to plot (and no float-to-int overflow)
    if (!(x > -1.0e9f && x < 1.0e9f && y > -1.0e9f && y < 1.0e9f))
    {
        return;
    }
    const int ix = Detail::PixelOf(x);
    const int iy = Detail::PixelOf(y);
    const float fx = x - float(ix);
    const float fy = y - float(iy);
    const auto plot = [&](int px, int py, float coverage)
    {
        if (bounds.left < float(px) && float(px) < bounds.right && bounds.top < float(py) &&
            float(py) < bounds.bottom)
        {
            plotter.Blend(px, py, uint8_t(int(255.0f * coverage) & 0xFF));
        }
    };
    plot(ix, iy, (1.0f - fx) * (1.0f - fy));
    plot(ix + 1, iy, fx * (1.0f - fy));
    plot(ix, iy + 1, (1.0f - fx) * fy);
    plot(ix + 1, iy + 1, fx * fy);
}

namespace Detail
{

// Pixels named (major, minor); a y-major line swaps them back.
template <class TPlotter> struct CAxisPlotter
{
    TPlotter& plotter;
    bool yMajor;

    void Weighted(int a, int b, double weight) const
    {
        const uint8_t w = WeightByte(weight);
        if (w != 0)
        {
            Byte(a, b, w);
        }
    }
    void Byte(int a, int b, uint8_t w) const
    {
        if (w == 0)
        {
            return;
        }
        if (yMajor)
        {
            plotter.Blend(b, a, w);
        }
        else
        {
            plotter.Blend(a, b, w);
        }
    }
    void Put(int a, int b) const
    {
        if (yMajor)
        {
            plotter.Put(b, a);
        }
        else
        {
            plotter.Put(a, b);
        }
    }
};

inline double Frac(double v)
{
    const double t = double(int64_t(v));
    const double f = v - t;
    return f < 0.0 ? f + 1.0 : f;
}

inline float Abs(float v)
{
    return v < 0.0f ? -v : v;
}

} // namespace Detail

// An anti-aliased line (Xiaolin Wu) from (x1, y1) to (x2, y2), clipped to the
// bounds. The two end points get their gap weights; inner columns (rows for a
// steep line) get a pair of pixels whose weight bytes add up to 255, or the
// plain colour when the line is axis-aligned on a whole pixel row. Non-finite
// coordinates draw nothing.
template <class TPlotter>
void PlotAALine(TPlotter& plotter, const CAABounds& bounds, float x1, float y1, float x2, float y2)
{
    constexpr float kThreshold = 0.003921569f; // 1 / 255
    if (!ClipSegment(bounds, x1, y1, x2, y2))
    {
        return;
    }
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const bool yMajor = !(Detail::Abs(dy) <= Detail::Abs(dx));
    float a1 = yMajor ? y1 : x1;
    float b1 = yMajor ? x1 : y1;
    float a2 = yMajor ? y2 : x2;
    float b2 = yMajor ? x2 : y2;
    if (a2 < a1)
    {
        float t = a1;
        a1 = a2;
        a2 = t;
        t = b1;
        b1 = b2;
        b2 = t;
    }
    const float g = a2 == a1 ? 0.0f : (b2 - b1) / (a2 - a1);
    const float limit = yMajor ? bounds.right : bounds.bottom;
    const Detail::CAxisPlotter<TPlotter> out{plotter, yMajor};

    // first end point
    const int ia = Detail::PixelOf(a1 + 0.5f);
    double intery = (double(ia) - double(a1)) * double(g) + double(b1);
    int ib = Detail::PixelOf(intery);
    const double gap = 1.0 - Detail::Frac(double(a1) + 0.5);
    double f = intery - double(ib);
    out.Weighted(ia, ib, (1.0 - f) * gap);
    if (float(ib + 1) <= limit)
    {
        out.Weighted(ia, ib + 1, f * gap);
    }
    intery += double(g);

    // second end point
    const int ia2 = Detail::PixelOf(a2 + 0.5f);
    const double intery2 = (double(ia2) - double(a2)) * double(g) + double(b2);
    const int ib2 = Detail::PixelOf(intery2);
    const double gap2 = Detail::Frac(double(a2) + 0.5);
    const double f2 = intery2 - double(ib2);
    out.Weighted(ia2, ib2, (1.0 - f2) * gap2);
    if (float(ib2 + 1) <= limit)
    {
        out.Weighted(ia2, ib2 + 1, f2 * gap2);
    }

    // inner pixels
    if (Detail::Abs(b2 - b1) >= kThreshold)
    {
        for (int a = ia + 1; a < ia2; ++a)
        {
            const int b = Detail::PixelOf(intery);
            const uint8_t w = WeightByte(intery - double(b));
            out.Byte(a, b + 1, w);
            out.Byte(a, b, uint8_t(255 - w));
            intery += double(g);
        }
    }
    else if (Detail::Abs(b1 - float(Detail::PixelOf(b1 + 0.5f))) >= kThreshold)
    {
        const int b = Detail::PixelOf(b1);
        const uint8_t w = WeightByte(double(b1) - double(b));
        for (int a = ia + 1; a < ia2; ++a)
        {
            out.Byte(a, b + 1, w);
            out.Byte(a, b, uint8_t(255 - w));
        }
    }
    else
    {
        const int b = Detail::PixelOf(b1 + 0.5f);
        for (int a = ia + 1; a < ia2; ++a)
        {
            out.Put(a, b);
        }
    }
}

} // namespace Orvel::Graphics
