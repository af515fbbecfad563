#pragma once

#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace Orvel::Graphics
{

// Fills its area (or the repaint region's bounding box) with one colour.
class CColorDrawer : public C2DGraphicsBase
{
public:
    CColorDrawer(const CRGBColor& color, bool hitTest);

    // Sets the surface's background colour to the drawer's colour and fills;
    // the surface keeps that colour afterwards.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    // The hit-test flag, for every point.
    bool HitTest(const Orvel::Core::C2DPoint& point) override;
    bool IsTransparent() override { return false; }

    // Repaints when the colour changes.
    void SetColor(const CRGBColor& color);
    const CRGBColor& GetColor() const { return color; }

private:
    CRGBColor color;
    bool hitTest;
};

} // namespace Orvel::Graphics
