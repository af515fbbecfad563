#pragma once

#include <cstdint>

#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/I2DGraphics.h"

namespace Orvel::Graphics
{

// The common base of drawers and widget graphics: a size (0 x 0 at first,
// never negative), the size-changed event and the redraw event. Draw, HitTest
// and IsTransparent stay to the derived class.
class C2DGraphicsBase : public virtual I2DGraphics
{
public:
    C2DGraphicsBase() = default;
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;
    ~C2DGraphicsBase() override {}

    C2DSize GetSize() const override { return C2DSize(width, height); }
    Orvel::Core::IEventProvider& GetSizeEventProvider() override { return sizeEvent; }
    // Nothing happens when the size equals the stored one (compared before
    // clamping); otherwise it is stored with negative components made 0 and
    // the size-changed listeners are told once.
    void SetSize(const C2DSize& size) override;
    Orvel::Core::TIArgEventProvider<const Orvel::Core::C2DRectangle&>& GetRedrawEventProvider() override
    {
        return redrawEvent;
    }

    // Asks for a repaint of the whole area (0, 0, width, height).
    void Invalidate();

private:
    int32_t width = 0;
    int32_t height = 0;
    Orvel::Core::CEventProvider sizeEvent;
    Orvel::Core::TArgEventProvider<const Orvel::Core::C2DRectangle&> redrawEvent;
};

} // namespace Orvel::Graphics
