/*
 * Draws a frame from nine image drawers, each confined to its own rectangle. A new image or size
 * first measures the images, then lays out the rectangles, and only then asks for a redraw.
 * Drawing, hit testing and GetPartRectangle read those stored rectangles, so they depend on that
 * layout being current.
 */
#include "Orvel/DataModel/GUIWidgets/ImageGroupBox_win32.h"

#include <algorithm>

#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

bool IsPart(int32_t index)
{
    return index >= 0 && index < GroupBox::PartCount;
}

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    // Relies on the four corners being numbered before eTop: indices 0 to 3 are drawn once, 4 to 8
    // are tiled.
    for (int32_t i = 0; i < GroupBox::PartCount; ++i)
        parts[size_t(i)].graphics.SetMode(i < GroupBox::eTop ? Graphics::CImageGraphics::eNormal
                                                             : Graphics::CImageGraphics::eRepeat);
}

void CImageGroupBoxGraphics::SetPartImage(int32_t index, Graphics::ISharedImage* image,
                                          Graphics::ISharedBitmap* mouseMask)
{
    if (!IsPart(index))
        return;
    parts[size_t(index)].graphics.SetImage(image, mouseMask);
    // Set even for a null image, so the flag records that the part was assigned, not that it has
    // something to show.
    parts[size_t(index)].hasImage = true;
    Refresh();
}

void CImageGroupBoxGraphics::SetPartAlphaImage(int32_t index, Graphics::ISharedImage* image,
                                               Graphics::ISharedBitmap* mouseMask)
{
    if (!IsPart(index))
        return;
    parts[size_t(index)].graphics.SetAlphaImage(image, mouseMask);
    parts[size_t(index)].hasImage = true;
    Refresh();
}

bool CImageGroupBoxGraphics::HasPartImage(int32_t index) const
{
    return IsPart(index) && parts[size_t(index)].hasImage;
}

Core::C2DRectangle CImageGroupBoxGraphics::GetPartRectangle(int32_t index) const
{
    return IsPart(index) ? parts[size_t(index)].rectangle : Core::C2DRectangle();
}

void CImageGroupBoxGraphics::Refresh()
{
    // Passing the current size takes the unchanged branch of SetSize, which lays out again and
    // invalidates.
    SetSize(GetSize());
}

void CImageGroupBoxGraphics::LayOut(const Graphics::C2DSize& size)
{
    TGroupBoxSizes sizes;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Each drawer keeps its image's size, not that of its rectangle, so the sizes must be
        // refreshed before they are read as layout input.
        parts[i].graphics.UpdateSizeFromImage();
        sizes[i] = parts[i].graphics.GetSize();
    }
    const TGroupBoxRectangles rectangles =
        LayOutGroupBox(sizes, std::max<int32_t>(size.width, 0), std::max<int32_t>(size.height, 0));
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i].rectangle = rectangles[i];
}

void CImageGroupBoxGraphics::SetSize(const Graphics::C2DSize& size)
{
    // Laid out before the size is told, so that a redraw it causes finds
    // the parts in place.
    const bool same = size == GetSize();
    LayOut(size);
    C2DGraphicsBase::SetSize(size);
    if (same)
        Invalidate();
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const Graphics::C2DSize size = GetSize();
    const Core::C2DRectangle area =
        region ? region->GetBoundingBox() : Core::C2DRectangle(0, 0, size.width, size.height);
    for (CPart& part : parts)
    {
        const Core::C2DRectangle& r = part.rectangle;
        // The area to redraw in the part's own coordinates. For an area at x 90 that is 20 wide
        // and a part at x 85 that is 15 wide, it starts at 5 and the clip is 10 wide.
        const Core::C2DRectangle local(area.x - r.x, area.y - r.y, area.width, area.height);
        const Core::C2DRectangle clip =
            Core::C2DRectangle::Intersection(Core::C2DRectangle(0, 0, r.width, r.height), local);
        if (clip.IsEmpty())
            continue;
        surface.SaveState();
        surface.OffsetOrigin(Core::C2DPoint(r.x, r.y));
        // The clip is in part coordinates, so it has to follow the origin shift. It also keeps
        // tiled images from running over their neighbours.
        surface.IntersectClipRect(clip);
        Graphics::CSimple2DRegion partRegion(clip);
        part.graphics.Draw(surface, &partRegion);
        surface.RestoreState();
    }
}

// A miss in one part does not end the search, since rectangles can overlap when the box is smaller
// than its corners.
bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point)
{
    for (CPart& part : parts)
    {
        if (!part.rectangle.Contains(point))
            continue;
        if (part.graphics.HitTest(Core::C2DPoint(point.x - part.rectangle.x, point.y - part.rectangle.y)))
            return true;
    }
    return false;
}

// One transparent part is enough. Otherwise the image sizes are read from the catalogs, without
// depending on the last layout, and tested for gaps.
bool CImageGroupBoxGraphics::IsTransparent()
{
    TGroupBoxSizes sizes;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (parts[i].graphics.IsTransparent())
            return true;
        sizes[i] = parts[i].graphics.GetCatalog().GetImageSize(0);
    }
    return HasGroupBoxGaps(sizes);
}

CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    // Done in the body, while the graphics member still exists.
    DisconnectGraphics();
}

} // namespace Orvel::DataModel::GUIWidgets
