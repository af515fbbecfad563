#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

// Reads and writes single pixels of a bitmap. No bounds test is made: the
// points must lie inside the bitmap (GetBitmapPixel tests them for its callers).
class IRGBPixelAccess
{
public:
    virtual CRGBColor GetPixel(const Orvel::Core::C2DPoint& point) const = 0;
    virtual void SetPixel(const Orvel::Core::C2DPoint& point, const CRGBColor& color) = 0;
    virtual ~IRGBPixelAccess() {}
};

} // namespace Orvel::Graphics
