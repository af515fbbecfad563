#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/ImageCatalog_win32.h"

namespace Orvel::Graphics
{

class IDrawSurface;
class ISimple2DRegion;

// The outline of the graphics' own rectangle (0, 0, width, height) in one
// colour (white at first) with a solid pen. Never hit.
class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
    C2DRectangleGraphics() = default;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

    // Redraws when the colour changes.
    void SetColor(const CRGBColor& color);
    const CRGBColor& GetColor() const { return m_color; }

private:
    CRGBColor m_color = CRGBColor(255, 255, 255);
    int m_penStyle = 0;
};

// One entry of a catalog, chosen by index, drawn at the drawer's origin.
// The drawer starts without entries: the owner sizes the catalog first.
class CMultiImageDrawer : public C2DGraphicsBase
{
public:
    CMultiImageDrawer() = default;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // The current entry's; true when it is empty or out of range.
    bool IsTransparent() override;

    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }

    // Redraws when the index changes.
    void SetIndex(int32_t index);
    int32_t GetIndex() const { return m_index; }

    // The largest width and the largest height over the entries' images.
    C2DSize GetMaxImageSize() const;
    // The drawer takes the largest image size.
    void SizeToLargestImage();

private:
    CDynamicImageCatalog m_catalog;
    int32_t m_index = 0;
};

// One frame of one strip of a catalog of film strips. Frames lie top to
// bottom (vertical, the default) or left to right; frame f of a strip of
// extent E (height or width) and n frames starts at E x f / n. The drawer
// starts without entries: the owner sizes the catalog first.
class CMultiFilmStripDrawer : public C2DGraphicsBase
{
public:
    CMultiFilmStripDrawer() = default;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // The current strip's; true when it is empty or out of range.
    bool IsTransparent() override;

    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }

    // Stored without a redraw; a count below 1 is taken as 1 by the geometry.
    void SetFrameCount(int32_t count) { m_frameCount = count; }
    int32_t GetFrameCount() const { return m_frameCount; }
    // Stored without a redraw.
    void SetVertical(bool vertical) { m_vertical = vertical ? 1 : 0; }
    bool IsVertical() const { return m_vertical != 0; }

    // Redraws when the frame changes.
    void SetFrame(int32_t frame);
    int32_t GetFrame() const { return m_frame; }
    // Redraws when the strip changes, unless both entries show the same
    // bitmap.
    void SetImageIndex(int32_t index);
    int32_t GetImageIndex() const { return m_imageIndex; }

    // The drawer takes the size of one frame of the largest strip.
    void UpdateFrameSize();

private:
    // The current frame's offset inside the current strip.
    Core::C2DPoint GetFrameOffset() const;

    CDynamicImageCatalog m_catalog;
    int32_t m_frameCount = 1;
    int32_t m_vertical = 1;
    int32_t m_imageIndex = 0;
    int32_t m_frame = 0;
};

// One image drawn at its size, tiled from the origin or stretched over the
// graphics' size (through a cached 32-bit copy).
class CImageGraphics : public C2DGraphicsBase
{
public:
    enum EMode : int32_t
    {
        eNormal = 0,
        eRepeat = 1,
        eStretch = 2
    };

    CImageGraphics();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // True without an image, else the image element's.
    bool IsTransparent() override;

    const CImageCatalog& GetCatalog() const { return m_catalog; }

    // The image drawn by plain copy (null: no image); the stretch cache is
    // redrawn on next use.
    void SetImage(ISharedImage* image, ISharedBitmap* mouseMask);
    // The image drawn by alpha blending at full opacity.
    void SetAlphaImage(ISharedImage* image, ISharedBitmap* mouseMask);

    // Redraws when the mode changes.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return m_mode; }

    // The graphics take the image's size (0 x 0 without an image).
    void UpdateSizeFromImage();

private:
    void RefreshStretchCache();

    CImageCatalog m_catalog;
    int32_t m_mode = eNormal;
    CDIBBitmap m_stretchCache;
    bool m_cacheStale = false;
};

} // namespace Orvel::Graphics
