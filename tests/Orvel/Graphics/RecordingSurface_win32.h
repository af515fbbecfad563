/*
 * Stands in for a real draw surface in tests and turns drawing calls into a list of plain records
 * to compare afterwards. The image and bitmap overrides, apart from the stretched bitmap, pass
 * their arguments to Record, which appends one entry; DrawRectangle appends its own. Pen style,
 * foreground colour and background mode are state rather than calls, so just the last value set is
 * kept. The remaining overrides do nothing or return null or default values. Entries stay in call
 * order, so a test can check the order of drawing too.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace ImageTestSupport
{

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DFloatPoint;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::CTextFormat;

// A draw surface that draws nothing and records the calls the image classes
// make.
class CRecordingSurface : public Orvel::Graphics::IDrawSurface
{
public:
    // Which fields carry data depends on what: image and bitmap records fill source, points and
    // size, while a rectangle record fills just rectangle and leaves the rest at the defaults.
    struct CCall
    {
        std::string what; // "image", "imageAlpha", "bitmap", "bitmapAlpha", "stretched", "rectangle"
        // Address of the IImage or IBitmap passed in, typed as void so that both fit. It is not
        // owned and serves identity checks; compare it with a pointer to the same interface, since
        // a cast from a derived class can change the address.
        const void* source = nullptr;
        C2DPoint from;
        C2DPoint to;
        C2DSize size;
        // Stays at -1 for calls without an opacity. An alpha call stores 0 to 255, so fully
        // transparent (0) can be told apart from no opacity at all.
        int opacity = -1;
        C2DRectangle rectangle;
    };

    // Nothing in the class clears this list, so a test that reuses the surface must clear it
    // between steps or count from the old size.
    std::vector<CCall> calls;
    CRGBColor foreground;
    // Here and in transparentBackground, -1 is the value before the setter is called; the latter
    // then becomes 0 or 1.
    int penStyle = -1;
    int transparentBackground = -1;

    HDC GetDC() const override { return nullptr; }
    void SetForegroundColor(const CRGBColor& color) override { foreground = color; }
    void SetPenStyle(int style) override { penStyle = style; }
    void DrawLineAA(const C2DFloatPoint&, const C2DFloatPoint&) override {}
    void DrawLine(const C2DPoint&, const C2DPoint&) override {}
    void DrawPolylineAA(const C2DFloatPoint*, int) override {}
    void DrawPolyline(const C2DPoint*, int) override {}
    void DrawPointAA(const C2DFloatPoint&) override {}
    void DrawPoint(const C2DPoint&) override {}
    void DrawPointsAA(const C2DFloatPoint*, int) override {}
    void DrawPoints(const C2DPoint*, int) override {}
    void DrawRectangle(const C2DRectangle& rectangle) override
    {
        CCall call;
        call.what = "rectangle";
        call.rectangle = rectangle;
        calls.push_back(call);
    }
    void SetBackgroundColor(const CRGBColor&) override {}
    void FillRectangle(const C2DRectangle&) override {}
    void DrawImage(const Orvel::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
                   const C2DSize& size) override
    {
        Record("image", &image, source, destination, size, -1);
    }
    void DrawImageAlpha(const Orvel::Graphics::IImage& image, const C2DPoint& source,
                        const C2DPoint& destination, const C2DSize& size, uint8_t opacity) override
    {
        Record("imageAlpha", &image, source, destination, size, opacity);
    }
    void DrawImageStretched(const Orvel::Graphics::IImage& image, const C2DRectangle&,
                            const C2DRectangle&) override
    {
        // The two rectangles are dropped, so a stretched record shows that the call was made and
        // with which image; its points and size are defaults.
        Record("stretched", &image, C2DPoint(), C2DPoint(), C2DSize(), -1);
    }
    void DrawBitmap(const Orvel::Graphics::IBitmap& bitmap, const C2DPoint& source,
                    const C2DPoint& destination, const C2DSize& size) override
    {
        Record("bitmap", &bitmap, source, destination, size, -1);
    }
    void DrawBitmapAlpha(const Orvel::Graphics::IBitmap& bitmap, const C2DPoint& source,
                         const C2DPoint& destination, const C2DSize& size, uint8_t opacity) override
    {
        Record("bitmapAlpha", &bitmap, source, destination, size, opacity);
    }
    void DrawBitmapStretched(const Orvel::Graphics::IBitmap&, const C2DRectangle&,
                             const C2DRectangle&) override
    {
    }
    void DrawOffscreen(const Orvel::Graphics::IOffscreen&, const C2DPoint&) override {}
    void DrawOffscreenAlpha(const Orvel::Graphics::IOffscreen&, const C2DPoint&, uint8_t) override {}
    void DrawOffscreenStretched(const Orvel::Graphics::IOffscreen&, const C2DRectangle&) override {}
    void CopySurface(const IDrawSurface&, const C2DPoint&, const C2DPoint&, const C2DSize&) override {}
    void DrawTextAt(const char*, const C2DPoint&) override {}
    void DrawTextInRect(const char*, const C2DRectangle&, const CTextFormat&) override {}
    void SetFont(const Orvel::Graphics::IFont&) override {}
    void SetTransparentBackground(bool transparent) override { transparentBackground = transparent ? 1 : 0; }
    C2DSize GetTextExtent(const char*) override { return C2DSize(); }
    C2DSize GetTextExtent(const char*, const CTextFormat&, int) override { return C2DSize(); }
    void OffsetOrigin(const C2DPoint&) override {}
    C2DPoint GetOrigin() const override { return C2DPoint(); }
    C2DRectangle GetClipRect() const override { return C2DRectangle(); }
    void IntersectClipRect(const C2DRectangle&) override {}
    void SaveState() override {}
    void RestoreState() override {}
    const Orvel::Graphics::IBitmap* GetBitmap() const override { return nullptr; }
    Orvel::Graphics::IBitmap* GetBitmap() override { return nullptr; }

private:
    void Record(const char* what, const void* source, const C2DPoint& from, const C2DPoint& to,
                const C2DSize& size, int opacity)
    {
        CCall call;
        call.what = what;
        call.source = source;
        call.from = from;
        call.to = to;
        call.size = size;
        call.opacity = opacity;
        calls.push_back(call);
    }
};

} // namespace ImageTestSupport
