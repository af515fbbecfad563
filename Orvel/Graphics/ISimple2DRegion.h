#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"

namespace Orvel::Graphics
{

// The area a drawer is asked to repaint.
class ISimple2DRegion
{
public:
    // The bounding box (x, y, width, height); (0, 0, 0, 0) for an invalid region.
    virtual Orvel::Core::C2DRectangle GetBoundingBox() const = 0;
    // True when the bounding box has width 0 or height 0.
    virtual bool IsEmpty() const = 0;
    // An independent copy, owned by the caller.
    virtual ISimple2DRegion* Clone() const = 0;
    // This region becomes its intersection with the rectangle.
    virtual void Intersect(const Orvel::Core::C2DRectangle& rectangle) = 0;
    virtual void Offset(const Orvel::Core::C2DPoint& delta) = 0;
    // The bounding box of the region's intersection with the rectangle; the
    // region itself is unchanged.
    virtual Orvel::Core::C2DRectangle
    GetIntersectionBox(const Orvel::Core::C2DRectangle& rectangle) const = 0;
    virtual ~ISimple2DRegion() {}
};

} // namespace Orvel::Graphics
