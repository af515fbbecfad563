/*
 * Supplies graph drawers with event subscriptions that end with the drawer, and with a surface to
 * draw on. Begin passes a target with pixel memory straight through; otherwise it prepares an
 * offscreen surface, which End releases before putting the picture on the target. The surface
 * pointer links the two calls: null means that End has nothing to transfer.
 */
#include "Orvel/DataModel/GUIWidgets/GraphGraphics_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

CGraphGraphicsBase::CGraphGraphicsBase()
    : extraPixelsCommand(this, &CGraphGraphicsBase::FireExtraPixels),
      redrawCommand(this, &CGraphGraphicsBase::Redraw)
{
}

CGraphGraphicsBase::~CGraphGraphicsBase()
{
    // Done in the destructor body because the command members the events point to are destroyed
    // right after it.
    for (auto it = subscriptions.rbegin(); it != subscriptions.rend(); ++it)
        it->event->RemoveListener(it->command);
}

void CGraphGraphicsBase::ListenRedraw(Core::IEventProvider& event)
{
    event.AddListener(&redrawCommand);
    subscriptions.push_back({&event, &redrawCommand});
}

void CGraphGraphicsBase::ListenExtraPixels(Core::IEventProvider& event)
{
    event.AddListener(&extraPixelsCommand);
    subscriptions.push_back({&event, &extraPixelsCommand});
}

Core::C2DRectangle CGraphGraphicsBase::GetArea(const Graphics::ISimple2DRegion* region) const
{
    if (region)
        return region->GetBoundingBox();
    const Graphics::C2DSize size = GetSize();
    return Core::C2DRectangle(0, 0, size.width, size.height);
}

CGraphOffscreen::~CGraphOffscreen()
{
    // Still set only when a Begin was not followed by its End.
    delete surface;
}

bool CGraphOffscreen::HasPixelMemory(const Graphics::IDrawSurface& target)
{
    const Graphics::IBitmap* targetBitmap = target.GetBitmap();
    return targetBitmap && targetBitmap->GetBits();
}

Graphics::IDrawSurface* CGraphOffscreen::Begin(Graphics::IDrawSurface& target, const Graphics::C2DSize& size,
                                               const Core::C2DRectangle& area, EMode drawMode)
{
    if (HasPixelMemory(target))
        return &target;
    // A surface left from an unfinished draw must go before the bitmap it draws on may be resized.
    delete surface;
    surface = nullptr;
    if (size.width < 1 || size.height < 1)
        return nullptr;
    if (bitmap.GetSize() != size)
        bitmap.SetSize(size);
    surface = bitmap.CreateDrawSurface(&target);
    if (!surface)
        return nullptr;
    mode = drawMode;
    surface->SaveState();
    // The clip is in graph coordinates, since the bitmap has the size of the whole graph and not
    // of the area.
    surface->IntersectClipRect(area);
    if (mode == ClearThenBlend)
        bitmap.Clear();
    else
        surface->CopySurface(target, Core::C2DPoint(area.x, area.y), Core::C2DPoint(area.x, area.y),
                             Graphics::C2DSize(area.width, area.height));
    return surface;
}

void CGraphOffscreen::End(Graphics::IDrawSurface& target, const Core::C2DRectangle& area)
{
    if (!surface)
        return;
    // Undoes the SaveState of Begin. The surface is released before its bitmap is read, and the
    // null pointer makes a second End do nothing.
    surface->RestoreState();
    delete surface;
    surface = nullptr;
    // Source and destination are the same point: an area at (10, 5) is taken from (10, 5) of the
    // bitmap.
    const Core::C2DPoint at(area.x, area.y);
    const Graphics::C2DSize size(area.width, area.height);
    if (mode == ClearThenBlend)
        target.DrawBitmapAlpha(bitmap, at, at, size, 255);
    else
        target.DrawBitmap(bitmap, at, at, size);
}

} // namespace Orvel::DataModel::GUIWidgets
