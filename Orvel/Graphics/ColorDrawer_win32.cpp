/*
 * Fills a rectangle with one colour by way of the surface's background colour, and asks for a
 * repaint through Invalidate when a different colour is set.
 */
#include "Orvel/Graphics/ColorDrawer_win32.h"

#include "Orvel/Graphics/ISimple2DRegion.h"

namespace Orvel::Graphics
{

CColorDrawer::CColorDrawer(const CRGBColor& newColor, bool newHitTest) : color(newColor), hitTest(newHitTest)
{
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    Orvel::Core::C2DRectangle rectangle;
    if (region)
    {
        rectangle = region->GetBoundingBox();
    }
    else
    {
        const C2DSize size = GetSize();
        rectangle = Orvel::Core::C2DRectangle(0, 0, size.width, size.height);
    }
    // FillRectangle takes no colour argument, so the background colour has to be set first.
    surface.SetBackgroundColor(color);
    surface.FillRectangle(rectangle);
}

bool CColorDrawer::HitTest(const Orvel::Core::C2DPoint&)
{
    return hitTest;
}

void CColorDrawer::SetColor(const CRGBColor& newColor)
{
    // Returning early avoids a needless repaint.
    if (newColor == color)
        return;
    color = newColor;
    Invalidate();
}

} // namespace Orvel::Graphics
