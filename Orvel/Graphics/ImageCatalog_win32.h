#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IImage_win32.h"

namespace Orvel::Graphics
{

class IDrawSurface;

// One picture with an optional mouse mask. The element keeps holders of its
// own (clones of what it is given), so the caller keeps its references.
class CImageElement
{
public:
    // 'mouseMask' may be null.
    CImageElement(ISharedImage& image, ISharedBitmap* mouseMask);
    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;
    virtual ~CImageElement();

    // Draws the part 'source' of the image, cut to the image, with its
    // top-left corner at 'destination' (which is not moved by the cut).
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                          const Core::C2DPoint& destination) = 0;
    // Draws the whole image at 'destination'.
    virtual void DrawAt(IDrawSurface& surface, const Core::C2DPoint& destination);
    virtual bool IsTransparent() = 0;

    const ISharedImage& GetImage() const { return *m_image; }
    // Null when the element has no mouse mask.
    const ISharedBitmap* GetMouseMask() const { return m_mouseMask.get(); }

protected:
    // The part of 'source' inside the image.
    Core::C2DRectangle CutToImage(const Core::C2DRectangle& source) const;

    std::unique_ptr<ISharedImage> m_image;
    std::unique_ptr<ISharedBitmap> m_mouseMask;
};

// An element drawn by plain copy.
class CNormalImageElement : public CImageElement
{
public:
    CNormalImageElement(ISharedImage& image, ISharedBitmap* mouseMask) : CImageElement(image, mouseMask) {}

    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) override;
    bool IsTransparent() override { return false; }
};

// An element drawn by alpha blending with a constant opacity on top of the
// image's own (premultiplied) alpha.
class CAlphaImageElement : public CImageElement
{
public:
    CAlphaImageElement(ISharedImage& image, ISharedBitmap* mouseMask, uint8_t opacity)
        : CImageElement(image, mouseMask), m_opacity(opacity)
    {
    }

    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) override;
    bool IsTransparent() override { return true; }

    uint8_t GetOpacity() const { return m_opacity; }

private:
    uint8_t m_opacity;
};

// An indexed set of image elements (entries from 0 to count - 1; an entry may
// be empty). Indexes out of range are ignored by the setters and give the
// neutral answer elsewhere. The catalog gives no meaning to an index.
class CImageCatalog
{
public:
    // The most entries a catalog holds (far more frames than any film strip).
    static constexpr int32_t kMaxCount = 1 << 16;

    // 'count' empty entries (none for a count below 1, at most kMaxCount).
    explicit CImageCatalog(int32_t count);
    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;
    virtual ~CImageCatalog();

    int32_t GetCount() const { return int32_t(m_entries.size()); }

    // Replaces the entry with a plainly copied element; a null image empties
    // the entry.
    void SetImage(int32_t index, ISharedImage* image, ISharedBitmap* mouseMask);
    // Replaces the entry with an alpha-blended element; a null image empties
    // the entry.
    void SetAlphaImage(int32_t index, ISharedImage* image, ISharedBitmap* mouseMask, uint8_t opacity);

    // The element of the entry; null when it is empty or out of range.
    CImageElement* GetEntry(int32_t index) const;
    // The entry's image size; 0 x 0 when it is empty.
    C2DSize GetImageSize(int32_t index) const;
    // Draws a part of the entry's image; nothing when it is empty.
    void DrawEntry(int32_t index, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination) const;
    // True when both entries exist and show the same GDI bitmap.
    bool IsSameImage(int32_t i, int32_t j) const;
    // Whether 'point' - 'origin' falls on the entry: on a mouse-mask pixel
    // whose grey (R + 2 G + B) / 4 / 255 exceeds 'threshold', or without a
    // mask inside the image.
    bool HitTest(int32_t index, const Core::C2DPoint& point, float threshold,
                 const Core::C2DPoint& origin) const;

protected:
    bool IsIndexValid(int32_t index) const { return index >= 0 && index < GetCount(); }

    std::vector<std::unique_ptr<CImageElement>> m_entries;
};

// A catalog whose count changes; it starts without entries.
class CDynamicImageCatalog : public CImageCatalog
{
public:
    CDynamicImageCatalog() : CImageCatalog(0) {}

    // Keeps the entries below 'count', deletes the others; new entries are
    // empty. A count below 0 is taken as 0, one above kMaxCount as kMaxCount.
    void SetCount(int32_t count);
};

} // namespace Orvel::Graphics
