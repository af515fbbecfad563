/*
 * Turns the float inputs of the graph drawers into bounded counts, pixels and ramp parameters.
 * Floats are limited before they are converted, because C++ leaves the conversion of NaN or an
 * out-of-range float to int32_t undefined.
 */
#include "Orvel/DataModel/GUIWidgets/SurfaceGraphMath.h"

#include <algorithm>

namespace Orvel::DataModel::GUIWidgets::SurfaceGraphs
{

namespace
{

int32_t LimitCount(float count, int32_t cap)
{
    // Negated so that NaN, which fails every ordered comparison, also ends here.
    if (!(count > 0.0f))
        return 0;
    if (count >= float(cap))
        return cap;
    return int32_t(count);
}

float Unit(float f)
{
    if (!(f > 0.0f))
        return 0.0f;
    return f < 1.0f ? f : 1.0f;
}

} // namespace

float LimitPixel(float v)
{
    // std::clamp would hand NaN straight through, so it is caught first.
    if (!(v == v))
        return 0.0f;
    return std::clamp(v, -float(kPixelLimit), float(kPixelLimit));
}

int32_t RoundPixel(float v)
{
    // Halves move upwards: 2.5 gives 3 and -2.5 gives -2.
    return Graphics::TruncateToInt32(LimitPixel(v) + 0.5f);
}

int32_t LimitXYPositions(int32_t count)
{
    return std::min(count, kMaxXYPositions);
}

Core::C2DPoint XYPixel(float x, float y, int32_t w, int32_t h)
{
    // Rounded before the flip: with h = 101, y = 0 lands on row 100 and y = 1 on row 0.
    const int32_t py = RoundPixel(y * float(h - 1));
    return Core::C2DPoint(RoundPixel(x * float(w - 1)), h - py - 1);
}

Core::C2DFloatPoint XYPixelAA(float x, float y, int32_t w, int32_t h)
{
    const float bottom = float(h - 1);
    return Core::C2DFloatPoint(LimitPixel(x * float(w - 1)), LimitPixel(bottom - y * bottom));
}

int32_t ColorMapCellCount(int32_t size, float sampleRate, float visibleCount)
{
    if (visibleCount != -1.0f)
        return LimitCount(visibleCount + 0.5f, kMaxColorMapCells);
    return LimitCount(float(size) * sampleRate, kMaxColorMapCells);
}

int32_t ColorMapBitmapExtent(int32_t cells, int32_t size)
{
    return std::clamp(std::max(cells, size), 0, kMaxColorMapCells);
}

int32_t ColorScaleSampleCount(int32_t size, float visibleCount)
{
    if (visibleCount != -1.0f)
        return LimitCount(visibleCount + 0.5f, kMaxColorScaleSamples);
    return std::clamp(size, 0, kMaxColorScaleSamples);
}

int32_t ColorScaleStripLength(int32_t samples, int32_t size)
{
    return std::clamp(std::max(samples, size), 0, kMaxColorScaleSamples);
}

float ColorScaleRampParameter(float v, float vmin, float vmax)
{
    // Avoids dividing by zero. A reversed range needs no case: v = 0.25 from 1 to 0 gives -0.75 /
    // -1 = 0.75.
    if (vmax == vmin)
        return Unit(v - vmin);
    return Unit((v - vmin) / (vmax - vmin));
}

Graphics::CRGBColor RampColor(const Graphics::CHSVColorRange& ramp, float f)
{
    return ramp.GetColor(Unit(f));
}

} // namespace Orvel::DataModel::GUIWidgets::SurfaceGraphs
