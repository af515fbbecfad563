#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/HSVColorRange.h"

// The arithmetic of the XY curves graph, the colour scale and the surface
// colour map: counts with their caps, pixel rounding, ramp parameters and
// colours. Every result is defined for every float input (NaN and infinities
// included).

namespace Orvel::DataModel::GUIWidgets::SurfaceGraphs
{

// The most values of t an XY curves graph plots per draw.
constexpr int32_t kMaxXYPositions = 65536;
// The most cells of a colour map along one axis, and the most pixels of its
// cell bitmap along one axis.
constexpr int32_t kMaxColorMapCells = 1024;
// The most ramp samples of a colour scale, and the longest strip.
constexpr int32_t kMaxColorScaleSamples = 4096;
// Pixel coordinates are kept within +-kPixelLimit so that no drawing call sees
// a coordinate that overflows its arithmetic.
constexpr int32_t kPixelLimit = 1 << 20;

// trunc(v + 0.5) toward zero, limited to +-kPixelLimit; NaN gives 0.
int32_t RoundPixel(float v);
// v limited to +-kPixelLimit; NaN gives 0.
float LimitPixel(float v);

// The positions count an XY curves graph uses: the count limited to
// kMaxXYPositions (counts below 2 draw nothing and are returned as they are).
int32_t LimitXYPositions(int32_t count);
// The pixel of normalized curve positions (x, y) in a w x h graph, y upwards:
// (round(x (w - 1)), h - round(y (h - 1)) - 1).
Core::C2DPoint XYPixel(float x, float y, int32_t w, int32_t h);
// The same without rounding: (x (w - 1), (h - 1) - y (h - 1)).
Core::C2DFloatPoint XYPixelAA(float x, float y, int32_t w, int32_t h);

// Cells of a colour map along an axis of 'size' pixels: the truncation of
// visibleCount + 0.5 when the axis has a positions count (visibleCount is not
// -1), else the truncation of size x sampleRate; never below 0, never above
// kMaxColorMapCells.
int32_t ColorMapCellCount(int32_t size, float sampleRate, float visibleCount);
// The cell bitmap's extent along an axis: max(cells, size), at most
// kMaxColorMapCells (cells is at most that already); 0 when not above 0.
int32_t ColorMapBitmapExtent(int32_t cells, int32_t size);

// Ramp samples of a colour scale of 'size' pixels along its band: the
// truncation of visibleCount + 0.5 with a positions count, else size; never
// below 0, never above kMaxColorScaleSamples.
int32_t ColorScaleSampleCount(int32_t size, float visibleCount);
// The strip's length: max(samples, size) limited to kMaxColorScaleSamples.
int32_t ColorScaleStripLength(int32_t samples, int32_t size);
// The ramp parameter of a value: (v - vmin) / (vmax - vmin), or v - vmin when
// the range is empty; limited to [0, 1] (NaN gives 0).
float ColorScaleRampParameter(float v, float vmin, float vmax);

// The ramp colour at f (limited to [0, 1], NaN as 0), interpolated in HSV.
Graphics::CRGBColor RampColor(const Graphics::CHSVColorRange& ramp, float f);
// A colour as a 32-bit pixel word: alpha 255 in the high byte, then red,
// green and blue.
constexpr uint32_t ToPixelWord(const Graphics::CRGBColor& color)
{
    return 0xFF000000u | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | uint32_t(color.b);
}

} // namespace Orvel::DataModel::GUIWidgets::SurfaceGraphs
