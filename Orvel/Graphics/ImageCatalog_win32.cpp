/*
 * Pictures are kept by index as elements that cut a requested part to the image and paint it,
 * either by plain copy or by alpha blending. The setters clone the image and mask into a new
 * element; drawing, sizing and hit tests reach it again through GetEntry, whose null result covers
 * both an empty entry and a bad index. A catalog has to be given its count before its images,
 * because the setters do nothing at an index beyond it.
 */
#include "Orvel/Graphics/ImageCatalog_win32.h"

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ImageGeometry.h"

namespace Orvel::Graphics
{

CImageElement::CImageElement(ISharedImage& image, ISharedBitmap* mouseMask)
    : m_image(image.Clone()), m_mouseMask(mouseMask ? mouseMask->Clone() : nullptr)
{
}

CImageElement::~CImageElement() {}

void CImageElement::DrawAt(IDrawSurface& surface, const Core::C2DPoint& destination)
{
    const C2DSize size = m_image->GetSize();
    DrawPart(surface, Core::C2DRectangle(0, 0, size.width, size.height), destination);
}

Core::C2DRectangle CImageElement::CutToImage(const Core::C2DRectangle& source) const
{
    const C2DSize size = m_image->GetSize();
    return ClipSourceToImage(source, size.width, size.height);
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination)
{
    const Core::C2DRectangle part = CutToImage(source);
    // A source wholly outside the image still reaches the surface, with a width or height of 0.
    surface.DrawImage(*m_image, Core::C2DPoint(part.x, part.y), destination,
                      C2DSize(part.width, part.height));
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination)
{
    const Core::C2DRectangle part = CutToImage(source);
    surface.DrawImageAlpha(*m_image, Core::C2DPoint(part.x, part.y), destination,
                           C2DSize(part.width, part.height), m_opacity);
}

CImageCatalog::CImageCatalog(int32_t count)
{
    // resize fills the vector with null pointers, which stand for empty entries.
    if (count > 0)
        m_entries.resize(size_t(std::min(count, kMaxCount)));
}

CImageCatalog::~CImageCatalog() {}

void CImageCatalog::SetImage(int32_t index, ISharedImage* image, ISharedBitmap* mouseMask)
{
    if (!IsIndexValid(index))
        return;
    // The old element is deleted first, so a null image leaves the entry empty and the previous
    // clones are released before new ones are made.
    m_entries[size_t(index)].reset();
    if (image)
        m_entries[size_t(index)] = std::make_unique<CNormalImageElement>(*image, mouseMask);
}

void CImageCatalog::SetAlphaImage(int32_t index, ISharedImage* image, ISharedBitmap* mouseMask,
                                  uint8_t opacity)
{
    if (!IsIndexValid(index))
        return;
    m_entries[size_t(index)].reset();
    if (image)
        m_entries[size_t(index)] = std::make_unique<CAlphaImageElement>(*image, mouseMask, opacity);
}

CImageElement* CImageCatalog::GetEntry(int32_t index) const
{
    return IsIndexValid(index) ? m_entries[size_t(index)].get() : nullptr;
}

C2DSize CImageCatalog::GetImageSize(int32_t index) const
{
    const CImageElement* element = GetEntry(index);
    return element ? element->GetImage().GetSize() : C2DSize(0, 0);
}

void CImageCatalog::DrawEntry(int32_t index, IDrawSurface& surface, const Core::C2DRectangle& source,
                              const Core::C2DPoint& destination) const
{
    if (CImageElement* element = GetEntry(index))
        element->DrawPart(surface, source, destination);
}

bool CImageCatalog::IsSameImage(int32_t i, int32_t j) const
{
    const CImageElement* a = GetEntry(i);
    const CImageElement* b = GetEntry(j);
    // GDI handles are compared, not pixels, so two bitmaps with equal contents still differ; an
    // empty entry matches nothing, itself included.
    return a && b && a->GetImage().GetHandle() == b->GetImage().GetHandle();
}

bool CImageCatalog::HitTest(int32_t index, const Core::C2DPoint& point, float threshold,
                            const Core::C2DPoint& origin) const
{
    const CImageElement* element = GetEntry(index);
    if (!element)
        return false;
    const Core::C2DPoint p(point.x - origin.x, point.y - origin.y);
    if (const ISharedBitmap* mask = element->GetMouseMask())
    {
        const C2DSize size = mask->GetSize();
        // Outside the mask is a miss whatever the threshold: with the origin at (10, 10) the point
        // (8, 12) becomes (-2, 2) and stops here.
        if (p.x < 0 || p.x >= size.width || p.y < 0 || p.y >= size.height)
            return false;
        const CRGBColor pixel = GetBitmapPixel(*mask, p);
        return IsMaskGreyHit(MaskGrey(pixel.r, pixel.g, pixel.b), threshold);
    }
    // Without a mask the whole image rectangle hits, even where its pixels are fully transparent.
    const C2DSize size = element->GetImage().GetSize();
    return p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height;
}

void CDynamicImageCatalog::SetCount(int32_t count)
{
    // The clamp comes before the cast, since a negative count would turn into a huge size_t.
    m_entries.resize(size_t(std::clamp(count, int32_t(0), kMaxCount)));
}

} // namespace Orvel::Graphics
