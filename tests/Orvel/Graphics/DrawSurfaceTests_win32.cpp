/*
 * Exercises CDrawSurface on memory bitmaps and checks both the pixels in the target and the state
 * of the DC underneath. The SurfaceTest fixture gives the DC of a white 24-bit CDibTarget to a
 * surface, and the target stays readable while the surface draws. Fake images, bitmaps, offscreens
 * and fonts wrap raw GDI handles to feed the blit and text calls. A source bitmap has to be free
 * of its own DC before it is blitted, so those tests delete that DC first. The rest covers font
 * descriptions, regions, null DCs and who deletes the DC.
 */
#include "Orvel/Graphics/DrawSurface_win32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "Orvel/Graphics/SurfaceTestSupport_win32.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IFont_win32.h"
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/Graphics/IOffscreen_win32.h"

using namespace Orvel::Graphics;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using SurfaceTestSupport::CDibTarget;

namespace
{

// A raw pixel value as CountNot and Raw use it, not a CRGBColor; its top byte is 0, which fits the
// 24-bit targets it fills.
constexpr uint32_t kWhite = 0xFFFFFF;
const CRGBColor kRed(255, 0, 0);
const CRGBColor kBlue(0, 0, 255);

// Test-side pictures over a bitmap handle they do not own.
class CFakeImage : public virtual IImage
{
public:
    explicit CFakeImage(HBITMAP handle) : m_handle(handle) {}
    HBITMAP GetHandle() const override { return m_handle; }
    HBITMAP GetHandle() override { return m_handle; }
    // Size and depth are placeholders. Blit areas come from the call's arguments, and 24-bit and
    // 32-bit sources both report 0 here although the tests expect different treatment, so the
    // depth has to come from the handle.
    C2DSize GetSize() const override { return C2DSize(); }
    uint32_t GetBitsPerPixel() const override { return 0; }

private:
    HBITMAP m_handle;
};

class CFakeBitmap : public virtual IBitmap
{
public:
    explicit CFakeBitmap(HBITMAP handle) : m_handle(handle) {}
    HBITMAP GetHandle() const override { return m_handle; }
    C2DSize GetSize() const override { return C2DSize(); }
    uint32_t GetBitsPerPixel() const override { return 0; }
    const void* GetBits() const override { return nullptr; }
    void* GetBits() override { return nullptr; }
    // The creating calls return null, so a test that drew through their result would fail at once.
    IDrawSurface* CreateDrawSurface(const IDrawSurface*) const override { return nullptr; }
    IDrawSurface* CreateDrawSurface(const IDrawSurface*) override { return nullptr; }
    void Clear() override {}
    ISharedImage* CreateImage() override { return nullptr; }
    IRGBPixelAccess* CreateRGBPixelAccess() const override { return nullptr; }
    IRGBPixelAccess* CreateRGBPixelAccess() override { return nullptr; }

private:
    HBITMAP m_handle;
};

class CFakeOffscreen : public virtual IOffscreen
{
public:
    // Takes a real size, unlike the other fakes, because DrawOffscreen gets just a position and
    // the extent must come from the offscreen itself.
    CFakeOffscreen(HBITMAP handle, C2DSize size) : m_handle(handle), m_size(size) {}
    HBITMAP GetHandle() const override { return m_handle; }
    HBITMAP GetHandle() override { return m_handle; }
    C2DSize GetSize() const override { return m_size; }
    IDrawSurface* CreateDrawSurface(const IDrawSurface*) const override { return nullptr; }
    IDrawSurface* CreateDrawSurface(const IDrawSurface*) override { return nullptr; }

private:
    HBITMAP m_handle;
    C2DSize m_size;
};

// A font over a GDI font it owns.
class CFakeFont : public CFontDescription, public virtual IFont
{
public:
    // Takes ownership of the handle but does not fill in the CFontDescription base. A face, height
    // or angle that a surface reports for this font was therefore read from the GDI font.
    explicit CFakeFont(HFONT handle) : m_handle(handle) {}
    ~CFakeFont() override { ::DeleteObject(m_handle); }
    IFont* Clone() const override { return nullptr; }
    HFONT GetHandle() override { return m_handle; }
    HFONT GetHandle() const override { return m_handle; }

private:
    HFONT m_handle;
};

// A negative height asks for character height instead of cell height. The escapement is in tenths
// of a degree, 900 for a quarter turn, and is passed as the orientation too so that the glyphs
// turn with the baseline. Without smoothing, a glyph pixel has either the text colour or the
// background.
HFONT MakeFont(int height, int escapement = 0, const char* face = "Arial")
{
    return ::CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face);
}

// A 24-bit white target wrapped by a surface that owns its DC.
class SurfaceTest : public testing::Test
{
protected:
    // The target must be declared before the surface, since members are built in that order and
    // the surface needs the target's DC. On destruction the surface goes first, while the target
    // still exists.
    SurfaceTest() : target(80, 60, 24, kWhite), surface(std::make_unique<CDrawSurface>(target.ReleaseDC())) {}

    CDibTarget target;
    std::unique_ptr<CDrawSurface> surface;
};

} // namespace

TEST_F(SurfaceTest, FillNeedsABackgroundColour)
{
    // Until a background colour is set there is no brush, and the fill leaves the pixels alone
    // instead of using a default.
    surface->FillRectangle(C2DRectangle(0, 0, 10, 10));
    EXPECT_EQ(0, target.CountNot(kWhite));
    surface->SetBackgroundColor(kRed);
    EXPECT_EQ(RGB(255, 0, 0), ::GetBkColor(surface->GetDC()));
    // 10 by 5 pixels from (2, 3): the last one painted is (11, 7), and column 12 is already
    // outside.
    surface->FillRectangle(C2DRectangle(2, 3, 10, 5));
    EXPECT_EQ(50, target.CountNot(kWhite));
    EXPECT_EQ(kRed, target.Color(2, 3));
    EXPECT_EQ(kRed, target.Color(11, 7));
    EXPECT_EQ(kWhite, target.Raw(12, 7));
}

// The fill brush belongs to the surface and not to the saved DC state. After the restore the two
// disagree: fills are still red while the DC's background colour is blue again.
TEST_F(SurfaceTest, FillBrushOutlivesARestoredState)
{
    surface->SetBackgroundColor(kBlue);
    surface->SaveState();
    surface->SetBackgroundColor(kRed);
    surface->RestoreState();
    surface->FillRectangle(C2DRectangle(0, 0, 4, 4));
    EXPECT_EQ(kRed, target.Color(1, 1));
    // the DC's own background colour is the restored one
    EXPECT_EQ(RGB(0, 0, 255), ::GetBkColor(surface->GetDC()));
}

TEST_F(SurfaceTest, ForegroundColourSetsPenAndTextColour)
{
    EXPECT_EQ(CRGBColor(0, 0, 0), surface->GetForegroundColor());
    surface->SetForegroundColor(kRed);
    EXPECT_EQ(RGB(255, 0, 0), ::GetTextColor(surface->GetDC()));
    EXPECT_EQ(kRed, surface->GetForegroundColor());
    // Setting the same colour again must keep the selected pen, so the handle is compared and not
    // just the colour.
    HGDIOBJ pen = ::GetCurrentObject(surface->GetDC(), OBJ_PEN);
    surface->SetForegroundColor(kRed);
    EXPECT_EQ(pen, ::GetCurrentObject(surface->GetDC(), OBJ_PEN));
}

TEST_F(SurfaceTest, LinesPointsAndRectangles)
{
    surface->SetForegroundColor(kRed);
    // The end point is left out as GDI does, so 0..3 gives three pixels.
    surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    EXPECT_EQ(3, target.CountNot(kWhite));
    surface->DrawPoint(C2DPoint(10, 10));
    EXPECT_EQ(4, target.CountNot(kWhite));
    surface->DrawRectangle(C2DRectangle(20, 20, 10, 5));
    // The outline of a 10 by 5 rectangle has two rows of 10 and two sides of 3 more, 26 in all,
    // added to the 4 pixels drawn before.
    EXPECT_EQ(4 + 26, target.CountNot(kWhite));
    EXPECT_EQ(0, target.CountNot(kWhite, 21, 21, 8, 3));
    // The plain surface puts the full colour on the pixel when the coordinates are whole.
    surface->DrawPointAA(C2DFloatPoint(40.0f, 40.0f));
    EXPECT_EQ(kRed, target.Color(40, 40));
}

// The DC stays in opaque mode, so GDI paints the gaps in its default white background colour,
// which CountNot cannot tell from an untouched pixel.
TEST_F(SurfaceTest, PenStyleDashesGDILines)
{
    surface->SetPenStyle(2);
    surface->DrawLine(C2DPoint(0, 5), C2DPoint(60, 5));
    const int drawn = target.CountNot(kWhite, 0, 5, 60, 1);
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 60);
}

TEST_F(SurfaceTest, OriginOffsetsAddUpAndMoveDrawing)
{
    EXPECT_EQ(C2DPoint(0, 0), surface->GetOrigin());
    surface->OffsetOrigin(C2DPoint(10, 5));
    surface->OffsetOrigin(C2DPoint(3, 2));
    EXPECT_EQ(C2DPoint(13, 7), surface->GetOrigin());
    surface->SetBackgroundColor(kRed);
    surface->FillRectangle(C2DRectangle(0, 0, 1, 1));
    EXPECT_EQ(kRed, target.Color(13, 7));
    EXPECT_EQ(1, target.CountNot(kWhite));
}

TEST_F(SurfaceTest, ClipRectIsLogical)
{
    EXPECT_EQ(C2DRectangle(0, 0, 80, 60), surface->GetClipRect());
    surface->IntersectClipRect(C2DRectangle(10, 10, 20, 15));
    EXPECT_EQ(C2DRectangle(10, 10, 20, 15), surface->GetClipRect());
    // The clip stays where it is on the device. Moving the origin by (5, 4) changes just its
    // logical position, from (10, 10) to (5, 6).
    surface->OffsetOrigin(C2DPoint(5, 4));
    EXPECT_EQ(C2DRectangle(5, 6, 20, 15), surface->GetClipRect());
    surface->SetBackgroundColor(kRed);
    // The fill covers more than the clip, so exactly the clip's 20 by 15 pixels change.
    surface->FillRectangle(C2DRectangle(0, 0, 80, 60));
    EXPECT_EQ(20 * 15, target.CountNot(kWhite));
    EXPECT_EQ(0, target.CountNot(kWhite, 0, 0, 10, 60));
}

// Origin, clip and background mode are saved together, and each restore goes back by one level.
TEST_F(SurfaceTest, SavedStatesNest)
{
    surface->SaveState();
    surface->OffsetOrigin(C2DPoint(10, 10));
    surface->IntersectClipRect(C2DRectangle(0, 0, 30, 30));
    surface->SaveState();
    // Offsets build on the outer state: 10 + 5 gives 15. The new clip is logical again, so it
    // reads (0, 0, 5, 5) although it lies at (15, 15) on the device.
    surface->OffsetOrigin(C2DPoint(5, 5));
    surface->IntersectClipRect(C2DRectangle(0, 0, 5, 5));
    surface->SetTransparentBackground(true);
    EXPECT_EQ(C2DPoint(15, 15), surface->GetOrigin());
    EXPECT_EQ(C2DRectangle(0, 0, 5, 5), surface->GetClipRect());
    surface->RestoreState();
    EXPECT_EQ(C2DPoint(10, 10), surface->GetOrigin());
    EXPECT_EQ(C2DRectangle(0, 0, 30, 30), surface->GetClipRect());
    // Transparency was switched on inside the inner state, so the first restore must already take
    // it back.
    EXPECT_EQ(OPAQUE, ::GetBkMode(surface->GetDC()));
    surface->RestoreState();
    EXPECT_EQ(C2DPoint(0, 0), surface->GetOrigin());
    EXPECT_EQ(C2DRectangle(0, 0, 80, 60), surface->GetClipRect());
    // a restore without save changes nothing
    surface->RestoreState();
    EXPECT_EQ(C2DPoint(0, 0), surface->GetOrigin());
}

TEST_F(SurfaceTest, TransparentBackgroundSwitchesTheMode)
{
    surface->SetTransparentBackground(true);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(surface->GetDC()));
    surface->SetTransparentBackground(false);
    EXPECT_EQ(OPAQUE, ::GetBkMode(surface->GetDC()));
}

// The const and the non-const overload are separate functions, hence both are asked.
TEST_F(SurfaceTest, PlainSurfaceHasNoBitmap)
{
    EXPECT_EQ(nullptr, surface->GetBitmap());
    EXPECT_EQ(nullptr, static_cast<const CDrawSurface&>(*surface).GetBitmap());
}

namespace
{
// Overrides only the non-const GetBitmap, which also hides the const one by name in this class.
// The const overload is therefore reached through the interface.
class CBitmapOffering : public CDrawSurface
{
public:
    CBitmapOffering(HDC dc, IBitmap& bitmap) : CDrawSurface(dc), m_bitmap(bitmap) {}
    IBitmap* GetBitmap() override { return &m_bitmap; }

private:
    IBitmap& m_bitmap;
};
} // namespace

TEST(DrawSurface, ConstGetBitmapAnswersThroughTheOverride)
{
    CFakeBitmap bitmap(nullptr);
    // The surface needs no DC here, because nothing is drawn.
    CBitmapOffering surface(nullptr, bitmap);
    // The const reference selects the const overload, which has to forward to the virtual
    // non-const one to find the bitmap.
    const IDrawSurface& face = surface;
    EXPECT_EQ(&bitmap, face.GetBitmap());
}

TEST_F(SurfaceTest, CopyBlitsFromAnImage)
{
    CDibTarget source(8, 8, 24, 0x0000FF);
    // One red pixel in a blue source shows whether the source offset is honoured.
    source.SetRaw(1, 1, 0xFF0000);
    CFakeImage image(source.GetBitmap());
    ::SelectObject(source.GetDC(), ::GetStockObject(DEFAULT_GUI_FONT)); // the source DC keeps its bitmap
    // a bitmap selected in another DC cannot be selected again: give it free
    HDC sourceDC = source.ReleaseDC();
    ::DeleteDC(sourceDC);
    // Source (1, 1) lands on (10, 20) and is red; source (3, 2) lands on (12, 21) and is blue. The
    // copied area is 3 by 2, 6 pixels.
    surface->DrawImage(image, C2DPoint(1, 1), C2DPoint(10, 20), C2DSize(3, 2));
    EXPECT_EQ(kRed, target.Color(10, 20));
    EXPECT_EQ(kBlue, target.Color(12, 21));
    EXPECT_EQ(6, target.CountNot(kWhite));

    // The bitmap outlives the deleted DC, since DeleteDC does not delete the objects selected into
    // it.
    CFakeBitmap bitmap(source.GetBitmap());
    // This copy starts at the source corner, so the red pixel arrives one step in, at (41, 41).
    surface->DrawBitmap(bitmap, C2DPoint(0, 0), C2DPoint(40, 40), C2DSize(2, 2));
    EXPECT_EQ(kBlue, target.Color(40, 40));
    EXPECT_EQ(kRed, target.Color(41, 41));
}

TEST_F(SurfaceTest, OffscreenCopiesWholeFromTheCorner)
{
    CDibTarget source(4, 3, 24, 0x00FF00);
    HBITMAP handle = source.GetBitmap();
    ::DeleteDC(source.ReleaseDC());
    CFakeOffscreen offscreen(handle, C2DSize(4, 3));
    // The size comes from the offscreen: 4 by 3 pixels, from (5, 6) to (8, 8).
    surface->DrawOffscreen(offscreen, C2DPoint(5, 6));
    EXPECT_EQ(12, target.CountNot(kWhite));
    EXPECT_EQ(CRGBColor(0, 255, 0), target.Color(5, 6));
    EXPECT_EQ(CRGBColor(0, 255, 0), target.Color(8, 8));

    surface->DrawOffscreenStretched(offscreen, C2DRectangle(20, 20, 8, 6));
    // The stretched copy adds 8 by 6 pixels, 48, and does not touch the first one.
    EXPECT_EQ(12 + 48, target.CountNot(kWhite));
    // Opacity 255 on a source without alpha amounts to a plain copy.
    surface->DrawOffscreenAlpha(offscreen, C2DPoint(40, 40), 255);
    EXPECT_EQ(CRGBColor(0, 255, 0), target.Color(41, 41));
}

// A stretched blit may need another stretch mode for itself, but the one the caller had set on the
// DC must be back afterwards.
TEST_F(SurfaceTest, StretchedBlitRestoresTheStretchMode)
{
    CDibTarget source(2, 2, 24, 0xFF0000);
    HBITMAP handle = source.GetBitmap();
    ::DeleteDC(source.ReleaseDC());
    CFakeImage image(handle);
    ::SetStretchBltMode(surface->GetDC(), COLORONCOLOR);
    surface->DrawImageStretched(image, C2DRectangle(0, 0, 2, 2), C2DRectangle(10, 10, 8, 8));
    EXPECT_EQ(COLORONCOLOR, ::GetStretchBltMode(surface->GetDC()));
    EXPECT_EQ(64, target.CountNot(kWhite));
    EXPECT_EQ(kRed, target.Color(13, 13));
}

// On a 32-bit target the alpha byte counts as well: stretching an opaque picture must leave alpha
// 255 in the area it covers and leave the zeros around it alone. A 24-bit source has no alpha of
// its own to copy, so that value must come from the surface.
TEST(DrawSurface, StretchedOpaqueSourcesStayOpaqueOnA32BitTarget)
{
    struct Row
    {
        const char* name;
        int bits;
        uint32_t fill; // 0xAARRGGBB of the source
    };
    const Row rows[] = {
        {"24-bit source", 24, 0x00FF0000},
        {"32-bit source, alpha 255", 32, 0xFFFF0000},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CDibTarget source(2, 2, row.bits, row.fill);
        HBITMAP handle = source.GetBitmap();
        ::DeleteDC(source.ReleaseDC());
        CFakeImage image(handle);
        CDibTarget target(32, 32, 32, 0x00000000);
        CDrawSurface surface(target.ReleaseDC());
        // the plain copy leaves the picture opaque, and so does the stretched one
        surface.DrawImage(image, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(2, 2));
        EXPECT_EQ(0xFFFF0000u, target.Raw(1, 1));
        // First pixel past the 2 by 2 copy, so neither colour nor alpha may have spread.
        EXPECT_EQ(0u, target.Raw(2, 2));
        surface.DrawImageStretched(image, C2DRectangle(0, 0, 2, 2), C2DRectangle(10, 10, 8, 8));
        // The temporary lives until the end of the statement, long enough for the call. The area
        // covers columns 20..23 and rows 4..7.
        surface.DrawBitmapStretched(CFakeBitmap(handle), C2DRectangle(0, 0, 2, 2), C2DRectangle(20, 4, 4, 4));
        for (int y = 10; y < 18; ++y)
            for (int x = 10; x < 18; ++x)
                ASSERT_EQ(0xFFFF0000u, target.Raw(x, y)) << x << "," << y;
        EXPECT_EQ(0xFFFF0000u, target.Raw(21, 5));
        // outside the stretched areas nothing changed
        EXPECT_EQ(0u, target.Raw(9, 10));
        // Column 18 is the first one right of the 8 by 8 area, which ends at 17; column 24 below
        // does the same for the second area.
        EXPECT_EQ(0u, target.Raw(18, 17));
        EXPECT_EQ(0u, target.Raw(24, 4));
    }
}

TEST(DrawSurface, StretchedOpaqueSourceMakesOnlyTheClippedAreaOpaque)
{
    CDibTarget source(2, 2, 24, 0x0000FF00);
    HBITMAP handle = source.GetBitmap();
    ::DeleteDC(source.ReleaseDC());
    CFakeImage image(handle);
    CDibTarget target(32, 32, 32, 0x00000000);
    CDrawSurface surface(target.ReleaseDC());
    surface.OffsetOrigin(C2DPoint(4, 2));
    surface.IntersectClipRect(C2DRectangle(0, 0, 6, 6)); // device (4, 2) .. (9, 7)
    // With the origin at (4, 2) the destination is device (6, 4) to (15, 13). The clip ends at (9,
    // 7), which leaves columns 6..9 and rows 4..7.
    surface.DrawImageStretched(image, C2DRectangle(0, 0, 2, 2), C2DRectangle(2, 2, 10, 10));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool inside = x >= 6 && x < 10 && y >= 4 && y < 8;
            // Outside the clip the whole pixel must stay 0. Setting alpha over the full
            // destination rectangle would show up here as 0xFF000000.
            ASSERT_EQ(inside ? 0xFF00FF00u : 0u, target.Raw(x, y)) << x << "," << y;
        }
}

TEST_F(SurfaceTest, AlphaFrom24BitsUsesOnlyTheOpacity)
{
    CDibTarget source(4, 4, 24, 0x000000);
    HBITMAP handle = source.GetBitmap();
    ::DeleteDC(source.ReleaseDC());
    CFakeImage image(handle);
    // The source has no alpha channel, so the opacity alone is the weight. Black at 128 leaves 255
    // * 127 / 255 = 127 of the white.
    surface->DrawImageAlpha(image, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(4, 4), 128);
    // black over white at 128 / 255
    const int expected = int(std::lround(255.0 * (255 - 128) / 255.0));
    const CRGBColor c = target.Color(2, 2);
    // One step of tolerance allows for the rounding in the blend.
    EXPECT_NEAR(expected, c.r, 1);
    EXPECT_NEAR(expected, c.g, 1);
    EXPECT_NEAR(expected, c.b, 1);
}

TEST_F(SurfaceTest, AlphaFrom32BitsUsesThePixelAlphaToo)
{
    CDibTarget source(3, 1, 32, 0);
    source.SetRaw(0, 0, 0x00000000); // transparent
    source.SetRaw(1, 0, 0xFF0000FF); // opaque blue
    // Premultiplied means the colour is already scaled by its alpha: blue 0x80 with alpha 0x80
    // stands for full blue at half coverage.
    source.SetRaw(2, 0, 0x80000080); // half blue, premultiplied
    HBITMAP handle = source.GetBitmap();
    ::DeleteDC(source.ReleaseDC());
    CFakeBitmap bitmap(handle);
    // At opacity 255 just the pixel alpha decides: the first pixel leaves the white, the second
    // replaces it.
    surface->DrawBitmapAlpha(bitmap, C2DPoint(0, 0), C2DPoint(10, 10), C2DSize(3, 1), 255);
    EXPECT_EQ(kWhite, target.Raw(10, 10));
    EXPECT_EQ(kBlue, target.Color(11, 10));
    const CRGBColor half = target.Color(12, 10);
    // Alpha 128 keeps 127 of the white in each channel, and blue adds its own 128 to that,
    // reaching 255.
    const int kept = int(std::lround(255.0 * (255 - 128) / 255.0));
    EXPECT_NEAR(kept, half.r, 1);
    EXPECT_NEAR(kept, half.g, 1);
    EXPECT_NEAR(std::min(255, 128 + kept), half.b, 1);
}

TEST(DrawSurface, BlitsWithoutADCDoNothing)
{
    CDibTarget source(2, 2, 24);
    CFakeImage image(source.GetBitmap());
    CFakeBitmap bitmap(source.GetBitmap());
    CFakeOffscreen offscreen(source.GetBitmap(), C2DSize(2, 2));
    // A surface may be built without a DC. The drawing and state calls below must then return
    // without effect, and the queries must give zero sizes, positions and rectangles.
    CDrawSurface surface(nullptr);
    surface.DrawImage(image, C2DPoint(), C2DPoint(), C2DSize(2, 2));
    surface.DrawImageAlpha(image, C2DPoint(), C2DPoint(), C2DSize(2, 2), 10);
    surface.DrawImageStretched(image, C2DRectangle(0, 0, 2, 2), C2DRectangle(0, 0, 4, 4));
    surface.DrawBitmap(bitmap, C2DPoint(), C2DPoint(), C2DSize(2, 2));
    surface.DrawBitmapAlpha(bitmap, C2DPoint(), C2DPoint(), C2DSize(2, 2), 10);
    surface.DrawBitmapStretched(bitmap, C2DRectangle(0, 0, 2, 2), C2DRectangle(0, 0, 4, 4));
    surface.DrawOffscreen(offscreen, C2DPoint());
    surface.DrawOffscreenAlpha(offscreen, C2DPoint(), 10);
    surface.DrawOffscreenStretched(offscreen, C2DRectangle(0, 0, 4, 4));
    // The surface serves as its own source, so both sides lack a DC.
    surface.CopySurface(surface, C2DPoint(), C2DPoint(), C2DSize(2, 2));
    surface.SetForegroundColor(kRed);
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(5, 5));
    surface.DrawLineAA(C2DFloatPoint(0, 0), C2DFloatPoint(5, 5));
    surface.DrawTextAt("x", C2DPoint());
    surface.SetBackgroundColor(kRed);
    surface.FillRectangle(C2DRectangle(0, 0, 2, 2));
    surface.SaveState();
    surface.RestoreState();
    EXPECT_EQ(C2DSize(0, 0), surface.GetTextExtent("abc"));
    EXPECT_EQ(C2DPoint(0, 0), surface.GetOrigin());
    EXPECT_EQ(C2DRectangle(), surface.GetClipRect());
}

TEST_F(SurfaceTest, CopySurfaceTakesTheOtherDC)
{
    CDibTarget other(10, 10, 24, 0x00FF00);
    // The second surface owns the other target's DC, and CopySurface reads from that DC instead of
    // from a bitmap handle.
    CDrawSurface from(other.ReleaseDC());
    surface->CopySurface(from, C2DPoint(2, 2), C2DPoint(30, 30), C2DSize(4, 3));
    EXPECT_EQ(12, target.CountNot(kWhite));
    // The far corner of the 4 by 3 copy at (30, 30).
    EXPECT_EQ(CRGBColor(0, 255, 0), target.Color(33, 32));
}

TEST_F(SurfaceTest, NullTextDrawsNothingAndMeasuresZero)
{
    surface->DrawTextAt(nullptr, C2DPoint(0, 0));
    // The rectangle is large enough for text, so the null pointer is the only reason why nothing
    // appears.
    surface->DrawTextInRect(nullptr, C2DRectangle(0, 0, 50, 50), CTextFormat());
    EXPECT_EQ(0, target.CountNot(kWhite));
    EXPECT_EQ(C2DSize(0, 0), surface->GetTextExtent(nullptr));
    EXPECT_EQ(C2DSize(0, 0), surface->GetTextExtent(nullptr, CTextFormat(), 100));
}

TEST_F(SurfaceTest, TextDrawsInTheForegroundColour)
{
    // The font owns its GDI handle, so it has to live as long as the surface draws with it.
    CFakeFont font(MakeFont(-14));
    surface->SetFont(font);
    EXPECT_EQ(font.GetHandle(), ::GetCurrentObject(surface->GetDC(), OBJ_FONT));
    surface->SetForegroundColor(kRed);
    surface->SetTransparentBackground(true);
    const C2DSize size = surface->GetTextExtent("HHH");
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    surface->DrawTextAt("HHH", C2DPoint(5, 5));
    const int drawn = target.CountNot(kWhite);
    EXPECT_GT(drawn, 0);
    // Equal counts over the target and over the measured box mean that no glyph pixel lies outside
    // the box.
    EXPECT_EQ(drawn, target.CountNot(kWhite, 5, 5, size.width, size.height));

    target.Fill(kWhite);
    // GDI's DrawText honours bottom alignment only for single-line text, so the flag is needed.
    // The text box then ends at the lower right corner and starts at (80 - width, 60 - height).
    surface->DrawTextInRect(
        "HHH", C2DRectangle(0, 0, 80, 60),
        CTextFormat(CTextFormat::kSingleLine, Orvel::Core::Align::eBottom, Orvel::Core::Align::eRight));
    EXPECT_EQ(target.CountNot(kWhite),
              target.CountNot(kWhite, 80 - size.width, 60 - size.height, size.width, size.height));
    // Guards the comparison above, which two blank areas would also pass.
    EXPECT_GT(target.CountNot(kWhite), 0);
}

TEST_F(SurfaceTest, SingleLineMeasureIgnoresTheWidth)
{
    CFakeFont font(MakeFont(-14));
    surface->SetFont(font);
    const char* text = "several words of text";
    const C2DSize plain = surface->GetTextExtent(text);
    // Both flags are set on purpose: the single-line one has to win, so even a width of 1 gives
    // the unwrapped size.
    const CTextFormat single(CTextFormat::kSingleLine | CTextFormat::kWordBreak, Orvel::Core::Align::eTop,
                             Orvel::Core::Align::eLeft);
    for (int width : {1, 10, 1000})
    {
        SCOPED_TRACE(width);
        EXPECT_EQ(plain, surface->GetTextExtent(text, single, width));
    }
    const CTextFormat wrapping(CTextFormat::kWordBreak, Orvel::Core::Align::eTop, Orvel::Core::Align::eLeft);
    // A third of the plain width forces at least one break, which shows as a greater height. With
    // 50 pixels to spare, further down, nothing breaks and the plain size returns.
    const C2DSize wrapped = surface->GetTextExtent(text, wrapping, plain.width / 3);
    EXPECT_GT(wrapped.height, plain.height);
    EXPECT_LE(wrapped.width, plain.width);
    EXPECT_EQ(plain, surface->GetTextExtent(text, wrapping, plain.width + 50));
}

TEST_F(SurfaceTest, RotatedFontMeasuresTheRotatedBox)
{
    CFakeFont flat(MakeFont(-14));
    surface->SetFont(flat);
    const C2DSize plain = surface->GetTextExtent("Rotate me");
    // 900 tenths of a degree is a quarter turn, so the expected box has width and height
    // exchanged.
    CFakeFont rotated(MakeFont(-14, 900));
    surface->SetFont(rotated);
    EXPECT_FLOAT_EQ(90.0f, surface->GetCurrentFontDescription().GetAngle());
    // GDI's own measure runs along the baseline and ignores the rotation, so the expected size
    // swaps cx and cy. The 9 is the length of the string.
    SIZE unrotated{};
    ::GetTextExtentPoint32A(surface->GetDC(), "Rotate me", 9, &unrotated);
    EXPECT_EQ(C2DSize(unrotated.cy, unrotated.cx), surface->GetTextExtent("Rotate me"));
    EXPECT_EQ(C2DSize(plain.height, plain.width), surface->GetTextExtent("Rotate me"));
    // a multi-line format changes nothing for a rotated font
    EXPECT_EQ(C2DSize(unrotated.cy, unrotated.cx),
              surface->GetTextExtent(
                  "Rotate me",
                  CTextFormat(CTextFormat::kWordBreak, Orvel::Core::Align::eTop, Orvel::Core::Align::eLeft),
                  5));
}

TEST_F(SurfaceTest, RotatedTextIgnoresTheFormat)
{
    CFakeFont rotated(MakeFont(-14, 900));
    surface->SetFont(rotated);
    surface->SetTransparentBackground(true);
    surface->SetForegroundColor(CRGBColor(0, 0, 0));
    // The first drawing is copied to a second target, then the same text is drawn with another
    // format and both are compared pixel by pixel.
    surface->DrawTextInRect("Up", C2DRectangle(10, 5, 60, 50), CTextFormat());
    const int left = target.CountNot(kWhite);
    // A rotated text that drew nothing at all would make the later comparison pass, so this
    // requires visible pixels.
    EXPECT_GT(left, 0);
    CDibTarget copy(80, 60, 24);
    ::BitBlt(copy.GetDC(), 0, 0, 80, 60, surface->GetDC(), 0, 0, SRCCOPY);
    // The first text must be gone, or it would hide a second one drawn elsewhere or not at all.
    target.Fill(kWhite);
    surface->DrawTextInRect(
        "Up", C2DRectangle(10, 5, 60, 50),
        CTextFormat(CTextFormat::kSingleLine, Orvel::Core::Align::eBottom, Orvel::Core::Align::eRight));
    for (int y = 0; y < 60; ++y)
    {
        for (int x = 0; x < 80; ++x)
        {
            ASSERT_EQ(copy.Raw(x, y), target.Raw(x, y)) << x << "," << y;
        }
    }
}

TEST(ReadFontDescription, FieldsOfTheLogFont)
{
    // Escapement 450 is in tenths of a degree and has to come back as 45.0.
    HFONT font = ::CreateFontA(-17, 6, 450, 450, FW_BOLD, TRUE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, "Courier New");
    CFontDescription d;
    ReadFontDescription(font, d);
    EXPECT_STREQ("Courier New", d.GetFaceName());
    EXPECT_EQ(-17, d.GetHeight());
    EXPECT_EQ(6, d.GetWidth());
    EXPECT_EQ(700, d.GetWeight());
    EXPECT_TRUE(d.IsItalic());
    EXPECT_TRUE(d.IsUnderline());
    EXPECT_FALSE(d.IsStrikeOut());
    EXPECT_FLOAT_EQ(45.0f, d.GetAngle());
    EXPECT_EQ(1, d.GetQuality());
    ::DeleteObject(font);
}

TEST(ReadFontDescription, QualityMapping)
{
    // Three GDI qualities have a value of their own; default, draft and proof fall back to 0.
    struct Row
    {
        DWORD logQuality;
        int32_t expected;
    };
    const Row rows[] = {{NONANTIALIASED_QUALITY, 3}, {ANTIALIASED_QUALITY, 1}, {CLEARTYPE_QUALITY, 2},
                        {DEFAULT_QUALITY, 0},        {DRAFT_QUALITY, 0},       {PROOF_QUALITY, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.logQuality);
        HFONT font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 1, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, row.logQuality, 0, "Arial");
        CFontDescription d;
        // 9 is none of the expected values, so a quality left unwritten would fail, including the
        // rows that expect 0.
        d.SetQuality(9);
        ReadFontDescription(font, d);
        EXPECT_EQ(row.expected, d.GetQuality());
        EXPECT_TRUE(d.IsStrikeOut());
        ::DeleteObject(font);
    }
}

TEST(ReadFontDescription, UnreadableHandleLeavesTheDescription)
{
    CFontDescription d;
    d.SetHeight(-20);
    d.SetFaceName("Keep");
    ReadFontDescription(nullptr, d);
    // A valid GDI handle of the wrong kind must be turned down like a null one and leave the
    // height and face name as they were.
    ReadFontDescription(reinterpret_cast<HFONT>(::GetStockObject(BLACK_PEN)), d);
    EXPECT_EQ(-20, d.GetHeight());
    EXPECT_STREQ("Keep", d.GetFaceName());
}

// One missing dimension is enough for an empty box, and a null region counts as empty too. The
// last row shows that negative corners do not matter as long as the box has an extent.
TEST(IsRegionEmpty, BoxWithoutWidthOrHeight)
{
    EXPECT_TRUE(IsRegionEmpty(nullptr));
    struct Row
    {
        int l, t, r, b;
        bool empty;
    };
    const Row rows[] = {{0, 0, 0, 0, true},
                        {0, 0, 10, 0, true},
                        {0, 0, 0, 10, true},
                        {0, 0, 5, 5, false},
                        {-3, -3, 1, 1, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.l << "," << row.t << "," << row.r << "," << row.b);
        HRGN region = ::CreateRectRgn(row.l, row.t, row.r, row.b);
        EXPECT_EQ(row.empty, IsRegionEmpty(region));
        ::DeleteObject(region);
    }
}

TEST(DrawSurface, DetachedDCStaysValid)
{
    CDibTarget target(8, 8, 24, kWhite);
    HDC dc = target.ReleaseDC();
    HDC detached = nullptr;
    {
        CDrawSurface surface(dc);
        // Both colours are set so that the surface holds GDI objects of its own when it lets go of
        // the DC.
        surface.SetForegroundColor(kRed);
        surface.SetBackgroundColor(kRed);
        detached = surface.DetachDC();
        EXPECT_EQ(nullptr, surface.GetDC());
    }
    ASSERT_EQ(dc, detached);
    // Asked after the surface is gone: a deleted DC would have no object type. From here on the
    // test owns the DC and deletes it itself.
    EXPECT_EQ(uint32_t(OBJ_MEMDC), ::GetObjectType(detached));
    ::SetPixel(detached, 1, 1, RGB(0, 0, 255));
    EXPECT_EQ(kBlue, target.Color(1, 1));
    ::DeleteDC(detached);
}

TEST(DrawSurface, DetachedDCHoldsNoneOfTheSurfacesPens)
{
    CDibTarget target(8, 8, 24, kWhite);
    HDC dc = target.ReleaseDC();
    HGDIOBJ red = nullptr;
    {
        CDrawSurface surface(dc);
        surface.SetForegroundColor(kRed);
        red = ::GetCurrentObject(dc, OBJ_PEN);
        // Makes sure that the pen is one made by the surface, since a stock pen could not show the
        // deletion checked below.
        ASSERT_NE(::GetStockObject(BLACK_PEN), red);
        surface.DetachDC();
    }
    // The surface's pen must be out of the DC before it can be deleted, because GDI does not free
    // a selected pen. An object type of 0 confirms that the handle is gone.
    EXPECT_NE(red, ::GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(0u, ::GetObjectType(red));
    // the DC draws on with a pen of its own
    ::MoveToEx(dc, 0, 2, nullptr);
    ::LineTo(dc, 6, 2);
    EXPECT_EQ(CRGBColor(0, 0, 0), target.Color(3, 2));
    ::DeleteDC(dc);
}

TEST(DrawSurface, DestructionDeletesAMemoryDC)
{
    CDibTarget target(8, 8, 24);
    HDC dc = target.ReleaseDC();
    {
        CDrawSurface surface(dc);
        surface.DrawPoint(C2DPoint(1, 1));
    }
    // The surface owns the DC unless it was detached, so the handle is no longer valid once the
    // scope ends.
    EXPECT_EQ(0u, ::GetObjectType(dc));
}

TEST_F(SurfaceTest, CurrentFontDescriptionReadsTheSelectedFont)
{
    CFakeFont font(MakeFont(-19, 0, "Courier New"));
    surface->SetFont(font);
    const CFontDescription& d = surface->GetCurrentFontDescription();
    EXPECT_EQ(-19, d.GetHeight());
    EXPECT_STREQ("Courier New", d.GetFaceName());
    // Reading the description must leave the font selected in the DC.
    EXPECT_EQ(font.GetHandle(), ::GetCurrentObject(surface->GetDC(), OBJ_FONT));
}

TEST_F(SurfaceTest, HugeRectanglesEndAtTheIntRange)
{
    surface->SetBackgroundColor(kRed);
    // The right edge, INT32_MAX - 5 + 100, does not fit in an int and has to stop at the largest
    // value instead of wrapping to a negative one.
    surface->FillRectangle(C2DRectangle(INT32_MAX - 5, 0, 100, 10));
    EXPECT_EQ(0, target.CountNot(kWhite));
    // from column 70 to the end of the int range: the rest of the rows
    surface->FillRectangle(C2DRectangle(70, 0, INT32_MAX, 2));
    // Columns 70..79 on two rows.
    EXPECT_EQ(20, target.CountNot(kWhite));
    // Both far edges would overflow here; the shape lies outside the target, so the count at the
    // end stays 20.
    surface->DrawRectangle(C2DRectangle(INT32_MAX - 1, INT32_MAX - 1, 10, 10));
    surface->IntersectClipRect(C2DRectangle(10, 10, INT32_MAX, INT32_MAX));
    // The clip is cut to the 80 by 60 target, which leaves 70 by 50 from (10, 10).
    EXPECT_EQ(C2DRectangle(10, 10, 70, 50), surface->GetClipRect());
    surface->DrawTextInRect("x", C2DRectangle(INT32_MAX - 2, 0, 50, 50), CTextFormat());
    EXPECT_EQ(20, target.CountNot(kWhite));
}
