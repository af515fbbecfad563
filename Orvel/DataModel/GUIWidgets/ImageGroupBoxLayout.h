#pragma once

#include <array>
#include <cstdint>

#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace GroupBox
{
// The nine parts of a group box frame.
enum EPart : int32_t
{
    eTopLeft = 0,
    eTopRight = 1,
    eBottomLeft = 2,
    eBottomRight = 3,
    eTop = 4,
    eLeft = 5,
    eRight = 6,
    eBottom = 7,
    eCenter = 8
};
constexpr int32_t PartCount = 9;
} // namespace GroupBox

typedef std::array<Graphics::C2DSize, GroupBox::PartCount> TGroupBoxSizes;
typedef std::array<Core::C2DRectangle, GroupBox::PartCount> TGroupBoxRectangles;

// The rectangle of each part in a box of width x height, from the sizes of
// the parts' images: corners at their image sizes in the corners, edges and
// centre stretched between them (never below 0).
TGroupBoxRectangles LayOutGroupBox(const TGroupBoxSizes& imageSizes, int32_t width, int32_t height);

// Whether a frame of opaque images may still leave pixels undrawn: all
// parts empty, or a row or column of the 3 x 3 grid that mixes empty and
// non-empty parts (a lone centre is opaque). Empty: zero width or height.
bool HasGroupBoxGaps(const TGroupBoxSizes& imageSizes);

} // namespace Orvel::DataModel::GUIWidgets
