#include "Orvel/DataModel/GUIWidgets/LinearBarGraphics_win32.h"

#include <algorithm>
#include <memory>

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

constexpr float kHitThreshold = 0.2f;

bool IsEntryOpaque(const Graphics::CImageCatalog& catalog, int32_t index)
{
    Graphics::CImageElement* entry = catalog.GetEntry(index);
    return entry && !entry->IsTransparent();
}

} // namespace

namespace Detail
{

void DrawMoved(Graphics::I2DGraphics& graphics, Graphics::IDrawSurface& surface,
               const Graphics::ISimple2DRegion* region, const Core::C2DPoint& offset)
{
    // The area in the drawer's own rectangle: drawers place what they draw
    // at the corner of the area they are given.
    std::unique_ptr<Graphics::ISimple2DRegion> moved;
    if (region)
    {
        moved.reset(region->Clone());
        moved->Offset(Core::C2DPoint(-offset.x, -offset.y));
        const Graphics::C2DSize size = graphics.GetSize();
        moved->Intersect(Core::C2DRectangle(0, 0, size.width, size.height));
        if (moved->IsEmpty())
            return;
    }
    surface.OffsetOrigin(offset);
    graphics.Draw(surface, moved.get());
    surface.OffsetOrigin(Core::C2DPoint(-offset.x, -offset.y));
}

} // namespace Detail

void CMultiBitmapLinearDrawer::SetValue(float newValue)
{
    Store(value, newValue);
}

void CMultiBitmapLinearDrawer::SetIndex(int32_t newIndex)
{
    Store(index, newIndex);
}

void CMultiBitmapLinearDrawer::SetReversed(bool newReversed)
{
    Store(reversed, newReversed);
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool newHorizontal)
{
    Store(horizontal, newHorizontal);
}

void CMultiBitmapLinearDrawer::SetStartMargin(int32_t margin)
{
    Store(startMargin, margin);
}

void CMultiBitmapLinearDrawer::SetEndMargin(int32_t margin)
{
    Store(endMargin, margin);
}

Graphics::C2DSize CMultiBitmapLinearDrawer::GetMaxImageSize() const
{
    Graphics::C2DSize size;
    for (const Graphics::CImageCatalog* catalog : {static_cast<const Graphics::CImageCatalog*>(&unlit),
                                                   static_cast<const Graphics::CImageCatalog*>(&lit)})
        for (int32_t i = 0; i < catalog->GetCount(); ++i)
        {
            const Graphics::C2DSize s = catalog->GetImageSize(i);
            size.width = std::max(size.width, s.width);
            size.height = std::max(size.height, s.height);
        }
    return size;
}

void CMultiBitmapLinearDrawer::Pieces(CBarPiece pieces[4]) const
{
    const Graphics::C2DSize size = GetSize();
    ComputeBarPieces(horizontal, horizontal ? size.width : size.height, startMargin, endMargin, value,
                     reversed, pieces);
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const Graphics::C2DSize size = GetSize();
    Core::C2DRectangle area(0, 0, size.width, size.height);
    if (region)
        area = Core::C2DRectangle::Intersection(area, region->GetBoundingBox());
    if (area.IsEmpty())
        return;
    CBarPiece pieces[4];
    Pieces(pieces);
    for (const CBarPiece& piece : pieces)
    {
        if (piece.to <= piece.from)
            continue;
        const Core::C2DRectangle rect =
            horizontal ? Core::C2DRectangle(piece.from, 0, piece.to - piece.from, size.height)
                       : Core::C2DRectangle(0, piece.from, size.width, piece.to - piece.from);
        const Core::C2DRectangle part = Core::C2DRectangle::Intersection(rect, area);
        if (part.IsEmpty())
            continue;
        (piece.lit ? lit : unlit).DrawEntry(index, surface, part, Core::C2DPoint(part.x, part.y));
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point)
{
    const Graphics::C2DSize size = GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return false;
    CBarPiece pieces[4];
    Pieces(pieces);
    const int32_t along = horizontal ? point.x : point.y;
    for (const CBarPiece& piece : pieces)
        if (along >= piece.from && along < piece.to)
            return (piece.lit ? lit : unlit).HitTest(index, point, kHitThreshold, Core::C2DPoint(0, 0));
    return false;
}

bool CMultiBitmapLinearDrawer::IsTransparent()
{
    return !(IsEntryOpaque(unlit, index) && IsEntryOpaque(lit, index));
}

} // namespace Orvel::DataModel::GUIWidgets
