#pragma once

#include <vector>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"

namespace Orvel::GUI::Testing
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CRGBColor;

// Fills its whole area with one colour, whatever region it is given, so that
// only the surface's clip keeps it inside the redrawn area; records the
// region and the surface's origin of each call.
class CFillGraphics : public Graphics::C2DGraphicsBase
{
public:
    CFillGraphics(int width, int height, const CRGBColor& color) : color(color)
    {
        SetSize(Graphics::C2DSize(width, height));
    }
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        regions.push_back(region ? region->GetBoundingBox() : C2DRectangle(-1, -1, -1, -1));
        origins.push_back(surface.GetOrigin());
        const Graphics::C2DSize size = GetSize();
        surface.SetBackgroundColor(color);
        surface.FillRectangle(part.IsEmpty() ? C2DRectangle(0, 0, size.width, size.height) : part);
        // A drawer may leave the origin and the clip changed.
        surface.OffsetOrigin(C2DPoint(3, 3));
        surface.IntersectClipRect(C2DRectangle(0, 0, 1, 1));
    }
    bool HitTest(const C2DPoint&) override { return true; }
    bool IsTransparent() override { return !part.IsEmpty(); }

    CRGBColor color;
    // Set: only this part is painted and the graphics reports itself transparent.
    C2DRectangle part;
    std::vector<C2DRectangle> regions;
    std::vector<C2DPoint> origins;
};

} // namespace Orvel::GUI::Testing
