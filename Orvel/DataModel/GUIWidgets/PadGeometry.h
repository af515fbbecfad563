#pragma once

// The arithmetic of the pad widgets (joystick thumb, XY pad, zoom selection),
// free of any window or drawing.

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::DataModel::GUIWidgets
{

// The corner of a thumb along one axis: its hot spot travels over the
// extent inset by 'margin' on both sides; position 0 puts the hot spot at
// the margin, 1 at extent - margin. For the vertical axis pass 1 - y.
int32_t ThumbCorner(float position, int32_t extent, int32_t margin, int32_t hotSpot);

// The hot spot a thumb uses: 'hotSpot' unless it is -1, else half the thumb
// extent (integer division).
int32_t EffectiveHotSpot(int32_t hotSpot, int32_t thumbExtent);

// The position an XY pad gives for a pointer coordinate along one axis of
// 'extent' pixels: false when the axis cannot give one (an extent below 2 or
// the pointer outside [0, extent)). The horizontal axis grows to the right
// (c / (extent - 1)); the vertical one ('inverted') grows upwards
// ((extent - c - 1) / (extent - 1)).
bool PadAxisPosition(int32_t coordinate, int32_t extent, bool inverted, float& position);

// The smallest rectangle holding both pixels.
Core::C2DRectangle SelectionBetween(const Core::C2DPoint& a, const Core::C2DPoint& b);

// The zoom and offset of one axis of a graph: the visible part of the
// normalized range is [s / zoom, (s + 1) / zoom] with s = (zoom - 1) x offset.
struct SZoomAxis
{
    float zoom = 1.0f;
    float offset = 0.0f;
};

// What releasing a zoom selection writes: the new zoom of each axis (before
// the parameters limit it) and the centre of the selection in normalized
// parameter units.
struct SZoomRequest
{
    // The selection after the pointer was clamped to the pixels the whole
    // parameter range covers.
    Core::C2DRectangle selection;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    float xCentre = 0.0f;
    float yCentre = 0.0f;
};

// The request for a selection from 'anchor' to 'pointer' on a pad of 'pad'
// pixels whose axes show 'x' and 'y'. The pad must be at least 2 x 2 (the
// caller does not zoom otherwise); a selection 1 pixel wide (or high) keeps
// that axis' zoom.
SZoomRequest ComputeZoomRequest(const Core::C2DPoint& anchor, const Core::C2DPoint& pointer,
                                const Graphics::C2DSize& pad, const SZoomAxis& x, const SZoomAxis& y);

// The offset that centres the view of an axis at 'zoom' on 'centre'; false
// at zoom 1, where every offset shows the same (the offset is left alone).
bool CentringOffset(float zoom, float centre, float& offset);

} // namespace Orvel::DataModel::GUIWidgets
