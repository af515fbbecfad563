#pragma once

#include "Orvel/Graphics/2DGraphicsBase.h"

namespace Orvel::Graphics
{

// The graphics of invisible widgets: draws nothing, is transparent and is
// hit everywhere inside [0, width) x [0, height). Starts at 0 x 0.
class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
    C2DEmptyGraphics() = default;

    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    bool HitTest(const Orvel::Core::C2DPoint& point) override
    {
        const C2DSize size = GetSize();
        return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    }
    bool IsTransparent() override { return true; }
};

} // namespace Orvel::Graphics
