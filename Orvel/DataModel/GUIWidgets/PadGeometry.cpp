#include "Orvel/DataModel/GUIWidgets/PadGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// The integer part of 'value', saturated to the 32-bit range; NaN gives 0.
int32_t IntegerPart(double value)
{
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

int32_t ThumbCorner(float position, int32_t extent, int32_t margin, int32_t hotSpot)
{
    // Margins from a skin may be any number: the corner saturates.
    const double travel = double(int64_t(extent) - 2 * int64_t(margin));
    const double corner = std::trunc(double(position) * travel + 0.5) + double(margin) - double(hotSpot);
    return IntegerPart(corner);
}

int32_t EffectiveHotSpot(int32_t hotSpot, int32_t thumbExtent)
{
    return hotSpot == -1 ? thumbExtent / 2 : hotSpot;
}

bool PadAxisPosition(int32_t coordinate, int32_t extent, bool inverted, float& position)
{
    if (extent < 2 || coordinate < 0 || coordinate >= extent)
        return false;
    const float last = float(extent - 1);
    position = inverted ? float(extent - coordinate - 1) / last : float(coordinate) / last;
    return true;
}

Core::C2DRectangle SelectionBetween(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    // Pixels far apart (a pointer clamped to a far view) saturate the size.
    const auto extent = [](int32_t from, int32_t to)
    { return int32_t(std::min<int64_t>(std::llabs(int64_t(to) - from) + 1, INT32_MAX)); };
    return Core::C2DRectangle(std::min(a.x, b.x), std::min(a.y, b.y), extent(a.x, b.x), extent(a.y, b.y));
}

namespace
{

// The pixels [first, last] that the whole range covers on an axis of
// 'extent' pixels shifted by 'shift' (the zoom shift, in view units).
int32_t ClampToRange(int32_t c, int32_t extent, float zoom, float shift)
{
    // A zoom or offset from a skin may be any finite number: the pixels saturate.
    const float last = float(std::max(extent - 1, 1));
    const int32_t first = IntegerPart(double(-shift * last + 0.5f));
    const int32_t end = IntegerPart(double((zoom - shift) * last + 0.5f));
    return std::clamp(c, std::min(first, end), std::max(first, end));
}

float Factor(int32_t padExtent, int32_t selectionExtent)
{
    return selectionExtent > 1 ? float(padExtent) / float(selectionExtent) : 1.0f;
}

} // namespace

SZoomRequest ComputeZoomRequest(const Core::C2DPoint& anchor, const Core::C2DPoint& pointer,
                                const Graphics::C2DSize& pad, const SZoomAxis& x, const SZoomAxis& y)
{
    SZoomRequest request;
    const float ax = (x.zoom - 1.0f) * x.offset;
    // Screen rows grow downwards: the bottom of the range is row H - 1.
    const float by = (y.zoom - 1.0f) * (1.0f - y.offset);
    const Core::C2DPoint clamped(ClampToRange(pointer.x, pad.width, x.zoom, ax),
                                 ClampToRange(pointer.y, pad.height, y.zoom, by));
    const Core::C2DRectangle s = SelectionBetween(anchor, clamped);
    request.selection = s;
    request.xZoom = x.zoom * Factor(pad.width, s.width);
    request.yZoom = y.zoom * Factor(pad.height, s.height);
    const float middleX = (float(s.x) + float(int64_t(s.x) + s.width)) / 2.0f;
    const float middleY = (float(s.y) + float(int64_t(s.y) + s.height)) / 2.0f;
    // A pad below 2 pixels has no pixel step: its centre stays finite.
    const float lastX = float(std::max(pad.width - 1, 1));
    const float lastY = float(std::max(pad.height - 1, 1));
    request.xCentre = (middleX / lastX + ax) / x.zoom;
    request.yCentre = ((1.0f - middleY / lastY) + (y.zoom - 1.0f) * y.offset) / y.zoom;
    return request;
}

bool CentringOffset(float zoom, float centre, float& offset)
{
    if (zoom == 1.0f)
        return false;
    offset = (zoom * centre - 0.5f) / (zoom - 1.0f);
    return true;
}

} // namespace Orvel::DataModel::GUIWidgets
