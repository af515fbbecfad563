#pragma once

#include <cstdint>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"

namespace Orvel::DataModel::GUIWidgets
{

// The shared part of the graph drawers (curve graph, XY curves, grid, rulers,
// colour scale and map): a transparent drawing that answers every hit test,
// a redraw command and an extra-pixels command, and the extra-pixels-changed
// event. Listen* subscribes one of the two commands to an event and
// remembers it; the destructor removes every such subscription first, so the
// events (the binders' ones, owned before the drawer) must outlive it.
class CGraphGraphicsBase : public Graphics::C2DGraphicsBase
{
public:
    CGraphGraphicsBase();
    ~CGraphGraphicsBase() override;

    bool IsTransparent() override { return true; }
    bool HitTest(const Core::C2DPoint&) override { return true; }

    // Fired when a binder's zoom or the drawer's size changes.
    Core::IEventProvider& GetExtraPixelsChangedEvent() { return extraPixelsChangedEvent; }

protected:
    // The redraw command runs Invalidate; the extra-pixels command fires the
    // extra-pixels-changed event.
    void ListenRedraw(Core::IEventProvider& event);
    void ListenExtraPixels(Core::IEventProvider& event);
    // Also the drawer's own size-changed event.
    void ListenOwnSizeForExtraPixels() { ListenExtraPixels(GetSizeEventProvider()); }

    // Stores 'value' and asks for a full redraw when it differs.
    template <class T> bool StoreAndRedraw(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        Invalidate();
        return true;
    }

    // The repainted area: the region's bounding box, else the whole size.
    Core::C2DRectangle GetArea(const Graphics::ISimple2DRegion* region) const;

private:
    void FireExtraPixels() { extraPixelsChangedEvent.Notify(); }
    void Redraw() { Invalidate(); }

    struct CSubscription
    {
        Core::IEventProvider* event;
        Core::ICommand* command;
    };

    Core::CEventProvider extraPixelsChangedEvent;
    Core::TCommand<CGraphGraphicsBase> extraPixelsCommand;
    Core::TCommand<CGraphGraphicsBase> redrawCommand;
    std::vector<CSubscription> subscriptions;
};

// Where a graph draws when the target surface has no pixel memory: a 32-bit
// DIB kept between draws and re-created only when the graph's size changes.
//
// Begin returns the surface to draw on: the target itself when its bitmap has
// pixel memory, else a surface on the offscreen (clipped to the area, state
// saved) prepared by the mode; null when there is nothing to draw on. End
// finishes what Begin started (every Begin that returned non-null needs one
// End with the same target and area).
class CGraphOffscreen
{
public:
    enum EMode
    {
        // Cleared to transparent black; End blends the area onto the target
        // with the per-pixel alpha.
        ClearThenBlend = 0,
        // The target's picture of the area is copied in first; End copies the
        // area back opaquely.
        CopyThenPaste = 1,
    };

    CGraphOffscreen() : bitmap(Graphics::C2DSize(0, 0), 32) {}
    CGraphOffscreen(const CGraphOffscreen&) = delete;
    CGraphOffscreen& operator=(const CGraphOffscreen&) = delete;
    ~CGraphOffscreen();

    Graphics::IDrawSurface* Begin(Graphics::IDrawSurface& target, const Graphics::C2DSize& size,
                                  const Core::C2DRectangle& area, EMode mode);
    void End(Graphics::IDrawSurface& target, const Core::C2DRectangle& area);

    // True when the target draws on its own pixel memory.
    static bool HasPixelMemory(const Graphics::IDrawSurface& target);
    // The offscreen bitmap (0 x 0 until a draw needed it).
    const Graphics::CDIBBitmap& GetBitmap() const { return bitmap; }

private:
    Graphics::CDIBBitmap bitmap;
    Graphics::IDrawSurface* surface = nullptr;
    EMode mode = ClearThenBlend;
};

} // namespace Orvel::DataModel::GUIWidgets
