#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

class IDrawSurface;
class ISimple2DRegion;

// Something with a size that tells when the size changes.
class IConst2DSize
{
public:
    virtual C2DSize GetSize() const = 0;
    // Notified after the size changed.
    virtual Orvel::Core::IEventProvider& GetSizeEventProvider() = 0;
    virtual ~IConst2DSize() {}
};

class I2DSize : public virtual IConst2DSize
{
public:
    virtual void SetSize(const C2DSize& size) = 0;
};

// Something that draws itself in its own coordinates (top-left (0, 0)).
class I2DDrawer
{
public:
    // Paints the region (in the drawer's coordinates) on the surface; a null
    // region means the whole size.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
    // Whether the point, in the drawer's coordinates, belongs to the drawing.
    virtual bool HitTest(const Orvel::Core::C2DPoint& point) = 0;
    virtual ~I2DDrawer() {}
};

// A drawable (an action's icon, a widget's look) with a size, which asks its
// owner to repaint an area through the redraw event. Holders that own one
// destroy it through this face.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize, public virtual IConst2DSize
{
public:
    // Listeners receive the rectangle to repaint, in the drawer's coordinates.
    virtual Orvel::Core::TIArgEventProvider<const Orvel::Core::C2DRectangle&>& GetRedrawEventProvider() = 0;
    // True when the drawing does not cover its whole area.
    virtual bool IsTransparent() = 0;
    ~I2DGraphics() override {}
};

} // namespace Orvel::Graphics
