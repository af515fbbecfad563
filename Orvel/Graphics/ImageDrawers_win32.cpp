/*
 * These graphics paint a plain outline, one catalog picture, one frame of a film strip, or a
 * single picture that is copied, tiled or stretched. The picture drawers first settle the area to
 * repaint, then read the source at the coordinates they paint to, shifted by the frame or wrapped
 * by the tile, so that a partial repaint lines up with the rest. Setters such as SetFrame and
 * SetMode call Invalidate when the value changes. Stretching goes through a cached bitmap, rebuilt
 * on use after a change of size or picture, whose alpha is computed apart from its colours by
 * direct pixel access.
 */
#include "Orvel/Graphics/ImageDrawers_win32.h"

#include <algorithm>
#include <memory>

#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"
#include "Orvel/Graphics/ImageGeometry.h"

namespace Orvel::Graphics
{

namespace
{

// Compared with a mask grey scaled to 0..1: grey 52 (about 0.204) hits, grey 50 (about 0.196) does
// not.
const float kHitThreshold = 0.2f;

// The area to draw: the region's bounding box, or the whole size.
Core::C2DRectangle AreaOf(const C2DGraphicsBase& graphics, const ISimple2DRegion* region)
{
    if (region)
        return region->GetBoundingBox();
    const C2DSize size = graphics.GetSize();
    return Core::C2DRectangle(0, 0, size.width, size.height);
}

// Width and height are maximised separately, so the result may fit no single image: 10 x 40 and 30
// x 20 give 30 x 40. Empty entries count as 0 x 0.
C2DSize MaxImageSize(const CImageCatalog& catalog)
{
    C2DSize largest(0, 0);
    for (int32_t i = 0; i < catalog.GetCount(); ++i)
    {
        const C2DSize size = catalog.GetImageSize(i);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

bool IsEntryTransparent(const CImageCatalog& catalog, int32_t index)
{
    CImageElement* element = catalog.GetEntry(index);
    // An empty entry paints nothing, so whatever lies behind it stays visible.
    return element ? element->IsTransparent() : true;
}

// The 32-bit pixel words of a DIB section, row 'y' counted from the top; null
// for anything else.
const uint32_t* RowOf(const DIBSECTION& section, int32_t y)
{
    const bool topDown = section.dsBmih.biHeight < 0;
    // A bottom-up bitmap stores its last row first: with a height of 10, y = 0 is row 9 in memory.
    // The caller must have checked bmBits and the 32-bit depth.
    const int32_t row = topDown ? y : section.dsBm.bmHeight - 1 - y;
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    return reinterpret_cast<const uint32_t*>(bits + size_t(row) * size_t(section.dsBm.bmWidthBytes));
}

// Halftone stretching leaves the alpha bytes of a 32-bit picture at 0. The
// alpha channel of the image is stretched on its own, as a grey picture, and
// becomes the cache's alpha; colours above it are cut to it, so the cache
// stays valid premultiplied alpha.
void StretchAlphaInto(CDIBBitmap& cache, const IImage& image)
{
    DIBSECTION section = {};
    const C2DSize imageSize = image.GetSize();
    const C2DSize cacheSize = cache.GetSize();
    // GetObjectA fills a whole DIBSECTION only for a DIB section; another bitmap yields just the
    // smaller BITMAP part and has no bits to read. On this return the cache keeps the pixels the
    // colour stretch left in it.
    if (GetObjectA(image.GetHandle(), sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32 || imageSize.width < 1 || imageSize.height < 1 ||
        cacheSize.width < 1 || cacheSize.height < 1)
        return;
    CDIBBitmap grey(imageSize, 32);
    CDIBBitmap stretched(cacheSize, 32);
    auto* greyBits = static_cast<uint32_t*>(grey.GetBits());
    if (!greyBits || !stretched.GetBits())
        return;
    // GDI may batch its drawing calls, so they are flushed before the pixels are read or written
    // directly.
    GdiFlush();
    for (int32_t y = 0; y < imageSize.height; ++y)
    {
        const uint32_t* source = RowOf(section, y);
        // The grey bitmap is addressed bottom-up; 32-bit rows need no padding, so the width alone
        // is the row step.
        uint32_t* target = greyBits + size_t(imageSize.height - 1 - y) * size_t(imageSize.width);
        for (int32_t x = 0; x < imageSize.width; ++x)
        {
            const uint32_t a = source[x] >> 24;
            // Alpha is repeated in the three colour channels, because stretching handles those:
            // alpha 128 becomes 0xFF808080.
            target[x] = 0xFF000000u | a << 16 | a << 8 | a;
        }
    }
    {
        // The inner scope ends the surface's life before the stretched pixels are read and before
        // its bitmap is destroyed.
        std::unique_ptr<ISharedImage> greyImage(grey.CreateImage());
        std::unique_ptr<IDrawSurface> surface(stretched.CreateDrawSurface(nullptr));
        if (!greyImage || !surface)
            return;
        surface->DrawImageStretched(*greyImage, Core::C2DRectangle(0, 0, imageSize.width, imageSize.height),
                                    Core::C2DRectangle(0, 0, cacheSize.width, cacheSize.height));
    }
    GdiFlush();
    const auto* alphaBits = static_cast<const uint32_t*>(static_cast<const CDIBBitmap&>(stretched).GetBits());
    auto* cacheBits = static_cast<uint32_t*>(cache.GetBits());
    if (!cacheBits)
        return;
    const size_t count = size_t(cacheSize.width) * size_t(cacheSize.height);
    for (size_t i = 0; i < count; ++i)
    {
        // The three channels hold the same grey, so reading one of them is enough; here it is
        // green.
        const uint32_t a = (alphaBits[i] >> 8) & 0xFF;
        const uint32_t p = cacheBits[i];
        // Colour and alpha were stretched separately and may disagree. Premultiplied colour must
        // not exceed its alpha, so red 120 under alpha 100 becomes 100.
        const uint32_t r = std::min((p >> 16) & 0xFF, a);
        const uint32_t g = std::min((p >> 8) & 0xFF, a);
        const uint32_t b = std::min(p & 0xFF, a);
        cacheBits[i] = a << 24 | r << 16 | g << 8 | b;
    }
}

// Alpha 255 on every pixel of a 32-bit cache.
void MakeOpaque(CDIBBitmap& cache)
{
    auto* bits = static_cast<uint32_t*>(cache.GetBits());
    const C2DSize size = cache.GetSize();
    if (!bits || size.width < 1 || size.height < 1)
        return;
    GdiFlush();
    const size_t count = size_t(size.width) * size_t(size.height);
    // The colours stay as they are; just the top byte is set, which a later alpha blend would
    // otherwise read as transparent.
    for (size_t i = 0; i < count; ++i)
        bits[i] |= 0xFF000000u;
}

} // namespace

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const C2DSize size = GetSize();
    // The outline is skipped only when both extents are 0; a zero in one of them still reaches
    // DrawRectangle.
    if (size.width == 0 && size.height == 0)
        return;
    surface.SetTransparentBackground(true);
    surface.SetForegroundColor(m_color);
    surface.SetPenStyle(m_penStyle);
    surface.DrawRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
}

bool C2DRectangleGraphics::HitTest(const Core::C2DPoint&)
{
    return false;
}

void C2DRectangleGraphics::SetColor(const CRGBColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const Core::C2DRectangle area = AreaOf(*this, region);
    // Source corner and destination are the same point: a repaint of the area at (5, 0) copies the
    // image from x = 5 to x = 5.
    m_catalog.DrawEntry(m_index, surface, area, Core::C2DPoint(area.x, area.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point)
{
    return m_catalog.HitTest(m_index, point, kHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiImageDrawer::IsTransparent()
{
    return IsEntryTransparent(m_catalog, m_index);
}

void CMultiImageDrawer::SetIndex(int32_t index)
{
    if (index == m_index)
        return;
    m_index = index;
    Invalidate();
}

C2DSize CMultiImageDrawer::GetMaxImageSize() const
{
    return MaxImageSize(m_catalog);
}

void CMultiImageDrawer::SizeToLargestImage()
{
    SetSize(GetMaxImageSize());
}

// A vertical strip 300 high with 3 frames gives (0, 100) for frame 1. The frame number is not
// limited here: frame 3 gives 300, where the catalog's cut leaves a height of 0.
Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
    const C2DSize size = m_catalog.GetImageSize(m_imageIndex);
    if (m_vertical)
        return Core::C2DPoint(0, FilmStripFrameOffset(size.height, m_frame, m_frameCount));
    return Core::C2DPoint(FilmStripFrameOffset(size.width, m_frame, m_frameCount), 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    if (!m_catalog.GetEntry(m_imageIndex))
        return;
    const Core::C2DRectangle area = AreaOf(*this, region);
    const Core::C2DPoint offset = GetFrameOffset();
    // Only the source moves by the frame: with offset (0, 100) the area (10, 20, 30, 30) is read
    // from (10, 120) and painted at (10, 20). The cut is made to the strip, not the frame, so an
    // area larger than a frame also takes in its neighbour.
    const Core::C2DRectangle source(area.x + offset.x, area.y + offset.y, area.width, area.height);
    m_catalog.DrawEntry(m_imageIndex, surface, source, Core::C2DPoint(area.x, area.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DPoint offset = GetFrameOffset();
    // The mask is read at the strip's offset too, so it must be laid out like the whole strip,
    // with one part per frame.
    return m_catalog.HitTest(m_imageIndex, Core::C2DPoint(point.x + offset.x, point.y + offset.y),
                             kHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiFilmStripDrawer::IsTransparent()
{
    return IsEntryTransparent(m_catalog, m_imageIndex);
}

void CMultiFilmStripDrawer::SetFrame(int32_t frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    Invalidate();
}

void CMultiFilmStripDrawer::SetImageIndex(int32_t index)
{
    if (index == m_imageIndex)
        return;
    // The comparison has to come before the assignment, while m_imageIndex still names the old
    // strip. An empty entry on either side counts as different and leads to a redraw.
    const bool same = m_catalog.IsSameImage(m_imageIndex, index);
    m_imageIndex = index;
    if (!same)
        Invalidate();
}

void CMultiFilmStripDrawer::UpdateFrameSize()
{
    const C2DSize largest = MaxImageSize(m_catalog);
    // At least 1, so the division below cannot be by zero. The quotient is rounded down: a strip
    // 100 high with 3 frames gives a frame height of 33.
    const int32_t count = m_frameCount < 1 ? 1 : m_frameCount;
    if (m_vertical)
        SetSize(C2DSize(largest.width, largest.height / count));
    else
        SetSize(C2DSize(largest.width / count, largest.height));
}

// The single picture lives in entry 0; the cache gets its real size on first use.
CImageGraphics::CImageGraphics() : m_catalog(1), m_stretchCache(C2DSize(0, 0), 32) {}

void CImageGraphics::SetImage(ISharedImage* image, ISharedBitmap* mouseMask)
{
    m_catalog.SetImage(0, image, mouseMask);
    // This marks the cache but does not call Invalidate, so the caller has to ask for the redraw.
    m_cacheStale = true;
}

void CImageGraphics::SetAlphaImage(ISharedImage* image, ISharedBitmap* mouseMask)
{
    // A constant opacity of 255 changes nothing, which leaves the image's own alpha to decide the
    // blend.
    m_catalog.SetAlphaImage(0, image, mouseMask, 255);
    m_cacheStale = true;
}

void CImageGraphics::SetMode(int32_t mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Invalidate();
}

void CImageGraphics::UpdateSizeFromImage()
{
    SetSize(m_catalog.GetImageSize(0));
}

bool CImageGraphics::IsTransparent()
{
    return IsEntryTransparent(m_catalog, 0);
}

void CImageGraphics::RefreshStretchCache()
{
    const C2DSize size = GetSize();
    if (m_stretchCache.GetSize() != size)
    {
        m_stretchCache.SetSize(size);
        // The resized bitmap does not hold the picture at the new size, so it must be redrawn even
        // if the image is unchanged.
        m_cacheStale = true;
    }
    if (!m_cacheStale)
        return;
    // an earlier picture must not show through where the new one leaves
    // pixels untouched (or when there is none)
    m_stretchCache.Clear();
    if (CImageElement* element = m_catalog.GetEntry(0))
    {
        const IImage& image = element->GetImage();
        std::unique_ptr<IDrawSurface> surface(m_stretchCache.CreateDrawSurface(nullptr));
        if (surface)
        {
            const C2DSize imageSize = image.GetSize();
            const C2DSize cacheSize = m_stretchCache.GetSize();
            surface->DrawImageStretched(image, Core::C2DRectangle(0, 0, imageSize.width, imageSize.height),
                                        Core::C2DRectangle(0, 0, cacheSize.width, cacheSize.height));
        }
        // The surface lets go of the cache bitmap before the code below edits its pixels directly.
        surface.reset();
        // the cache of an alpha-blended image is blended with its own alpha;
        // that of a copied image is opaque, as its plain copy is
        if (element->IsTransparent())
            StretchAlphaInto(m_stretchCache, image);
        else
            MakeOpaque(m_stretchCache);
    }
    // Without an image the cleared cache counts as fresh as well, so it is not cleared again on
    // each use.
    m_cacheStale = false;
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const Core::C2DRectangle area = AreaOf(*this, region);
    switch (m_mode)
    {
    case eRepeat:
    {
        CImageElement* element = m_catalog.GetEntry(0);
        if (!element)
            return;
        const C2DSize size = element->GetImage().GetSize();
        // Pieces are split at tile borders. For a 40 wide image and an area from x = 30 with width
        // 50, the first piece takes 10 columns from source x = 30, the second 40 columns from
        // source x = 0 and lands at x = 40.
        ForEachTile(area, size.width, size.height,
                    [&](const Core::C2DRectangle& source, const Core::C2DPoint& destination)
                    { element->DrawPart(surface, source, destination); });
        break;
    }
    case eStretch:
    {
        RefreshStretchCache();
        // The cache has the graphics' size, so one corner serves as both source and destination.
        const Core::C2DPoint corner(area.x, area.y);
        const C2DSize size(area.width, area.height);
        CImageElement* element = m_catalog.GetEntry(0);
        if (element && !element->IsTransparent())
            surface.DrawBitmap(m_stretchCache, corner, corner, size);
        else
            surface.DrawBitmapAlpha(m_stretchCache, corner, corner, size, 255);
        break;
    }
    // A mode value outside the enum is drawn like eNormal.
    default:
        m_catalog.DrawEntry(0, surface, area, Core::C2DPoint(area.x, area.y));
        break;
    }
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point)
{
    switch (m_mode)
    {
    case eStretch:
        RefreshStretchCache();
        // Stretched pictures hit at any point; neither the mouse mask nor the bounds are
        // consulted.
        return true;
    case eRepeat:
    {
        const C2DSize size = m_catalog.GetImageSize(0);
        if (size.width < 1 || size.height < 1)
            return false;
        // The point is folded back into the first tile, so each copy reacts alike: x = 95 on a 40
        // wide image is tested at 15, and x = -5 at 35.
        return m_catalog.HitTest(
            0, Core::C2DPoint(WrapCoordinate(point.x, size.width), WrapCoordinate(point.y, size.height)),
            kHitThreshold, Core::C2DPoint(0, 0));
    }
    default:
        return m_catalog.HitTest(0, point, kHitThreshold, Core::C2DPoint(0, 0));
    }
}

} // namespace Orvel::Graphics
