#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/LightWidgetPlatform.h"
#include "Orvel/GUI/WindowUtilities_win32.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"

namespace Orvel::GUI
{

namespace Private
{

Core::C2DPoint HostClientToScreen(IWidget& host, const Core::C2DPoint& point)
{
    HWND window = host.GetHandle();
    POINT p{point.x, point.y};
    if (!window || !::ClientToScreen(window, &p))
        return point;
    return Core::C2DPoint(p.x, p.y);
}

bool HostIsInActiveWindow(IWidget& host)
{
    return IsInActiveWindow(host);
}

} // namespace Private

namespace
{

// The opacity as a blending alpha: opacity x 255 + 0.5 truncated, kept in
// 0..255 (an opacity above 1, and a NaN one, which counts as opaque, draw
// opaque).
int AlphaOf(float opacity)
{
    const float a = opacity * 255.0f + 0.5f;
    if (a != a)
        return 255;
    if (a <= 0.0f)
        return 0;
    if (a >= 255.0f)
        return 255;
    return int(a);
}

// What a pixel of a translucent widget's cache holds before the content is
// drawn: no alpha and a colour that marks it as untouched (so that black
// painted by GDI, which leaves the alpha at 0, is told apart from it).
constexpr uint32_t kUntouchedPixel = 0x00000001u;

// The cache's 32-bit pixels, or null when it has none to reach.
uint32_t* PixelsOf(Graphics::IBitmap& cache, size_t& count)
{
    ::GdiFlush();
    auto* pixels = static_cast<uint32_t*>(cache.GetBits());
    const Graphics::C2DSize size = cache.GetSize();
    if (!pixels || cache.GetBitsPerPixel() != 32 || size.width <= 0 || size.height <= 0)
        return nullptr;
    count = size_t(size.width) * size_t(size.height);
    return pixels;
}

void MarkPixelsUntouched(Graphics::IBitmap& cache)
{
    size_t count = 0;
    if (uint32_t* pixels = PixelsOf(cache, count))
        std::fill(pixels, pixels + count, kUntouchedPixel);
}

// GDI leaves the alpha bytes of a 32-bit bitmap alone, so what it painted
// into the cache reads as fully transparent colour, which blending would add
// to the background (or drop, for black). Content that covers its whole area
// makes every pixel opaque; otherwise untouched pixels become transparent,
// pixels painted by GDI (no alpha) opaque, and pixels blended with an alpha
// of their own stay as they are.
void MakePaintedPixelsOpaque(Graphics::IBitmap& cache, bool wholeArea)
{
    size_t count = 0;
    uint32_t* pixels = PixelsOf(cache, count);
    if (!pixels)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        if (wholeArea)
            pixels[i] |= 0xFF000000u;
        else if (pixels[i] == kUntouchedPixel)
            pixels[i] = 0;
        else if ((pixels[i] >> 24) == 0)
            pixels[i] |= 0xFF000000u;
    }
}

} // namespace

void CLightWidget::CRecursiveGraphics::DeleteCache()
{
    delete cache;
    cache = nullptr;
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface,
                                            const Graphics::ISimple2DRegion* area)
{
    if (!owner->visible || owner->destroying)
        return;
    const Graphics::C2DSize size = owner->GetSize();
    const Core::C2DRectangle whole(0, 0, size.width, size.height);
    std::unique_ptr<Graphics::ISimple2DRegion> made;
    const Graphics::ISimple2DRegion* region = area;
    if (!area || offscreen)
    {
        made = std::make_unique<Graphics::CSimple2DRegion>(whole);
        region = made.get();
    }
    surface.SaveState();
    surface.IntersectClipRect(area ? area->GetBoundingBox() : whole);
    const int alpha = AlphaOf(owner->opacity);
    if (!offscreen && alpha == 255)
    {
        DrawContentAndChildren(surface, *region);
    }
    else
    {
        if (cache && cache->GetSize() != size)
            DeleteCache();
        if (!cache)
        {
            dirty = true;
            cache = new Graphics::CDIBBitmap(size, 32);
        }
        const bool translucent = owner->IsTranslucent();
        if (dirty || !offscreen)
        {
            const bool wholeArea = !owner->GetGraphics().IsTransparent();
            if (translucent)
            {
                cache->Clear();
                if (!wholeArea)
                    MarkPixelsUntouched(*cache);
            }
            if (Graphics::IDrawSurface* cacheSurface = cache->CreateDrawSurface(&surface))
            {
                DrawContentAndChildren(*cacheSurface, *region);
                delete cacheSurface;
                if (translucent)
                    MakePaintedPixelsOpaque(*cache, wholeArea);
                dirty = false;
            }
        }
        Core::C2DRectangle rect = whole;
        if (area)
            rect = Core::C2DRectangle::Intersection(area->GetBoundingBox(), whole);
        if (!rect.IsEmpty())
        {
            const Core::C2DPoint corner(rect.x, rect.y);
            const Graphics::C2DSize part(rect.width, rect.height);
            if (translucent)
                surface.DrawBitmapAlpha(*cache, corner, corner, part, uint8_t(alpha));
            else
                surface.DrawBitmap(*cache, corner, corner, part);
        }
    }
    surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawContentAndChildren(Graphics::IDrawSurface& surface,
                                                              const Graphics::ISimple2DRegion& region)
{
    // The content may leave the origin or the clip changed: the children
    // start again from the widget's own state.
    surface.SaveState();
    owner->GetGraphics().Draw(surface, &region);
    surface.RestoreState();
    // A drawer may change the tree (a listener of its own); the children of
    // this pass are the ones present when it began.
    std::vector<ILightWidget*> drawn;
    drawn.reserve(owner->children.size());
    for (const CChild& c : owner->children)
        drawn.push_back(c.widget);
    for (ILightWidget* child : drawn)
    {
        if (owner->FindChild(child) < 0 || !child->IsVisible())
            continue;
        const Core::C2DPoint p = child->GetPosition();
        const Graphics::C2DSize childSize = child->GetSize();
        std::unique_ptr<Graphics::ISimple2DRegion> part(region.Clone());
        if (!part)
            continue;
        part->Offset(Core::C2DPoint(-p.x, -p.y));
        part->Intersect(Core::C2DRectangle(0, 0, childSize.width, childSize.height));
        if (part->IsEmpty())
            continue;
        surface.OffsetOrigin(p);
        child->GetRecursiveGraphics().Draw(surface, part.get());
        surface.OffsetOrigin(Core::C2DPoint(-p.x, -p.y));
    }
}

} // namespace Orvel::GUI
