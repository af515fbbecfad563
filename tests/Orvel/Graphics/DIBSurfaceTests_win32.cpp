/*
 * Draws on small DIB sections through TDIBSurface and then reads the section's memory directly, so
 * a result does not rest on the surface's own view of its pixels. CSection makes the bitmap and
 * its DC, MakeSurface hands the DC to a surface, and At and Changed turn the stored bytes into
 * values and coordinates to compare. The section keeps the bitmap, so it must outlive the surface.
 * Points and lines are written straight into the bits, while rectangles and fills go through GDI;
 * several cases tell the two apart by line ends, clipping and pen style.
 */
#include "Orvel/Graphics/DIBSurface_win32.h"

#include "Orvel/Graphics/Bitmap_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace Orvel::Graphics;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;

namespace
{

using Set = std::set<std::pair<int32_t, int32_t>>;

// A DIB section of the given depth (a grey palette for 8 bits) selected into
// a memory DC, with the pixel reads of the format written out here.
class CSection
{
public:
    CSection(int32_t w, int32_t h, int bpp) : width(w), height(h), bitsPerPixel(bpp)
    {
        // BITMAPINFO declares a single palette entry, so the header needs a larger block to hold
        // 256. The zero fill leaves biClrUsed at 0, which for 8 bits means a full palette.
        std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = w;
        // A positive height makes the bitmap bottom-up: the last row on screen comes first in
        // memory, which At has to undo.
        info->bmiHeader.biHeight = h;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = WORD(bpp);
        info->bmiHeader.biCompression = BI_RGB;
        if (bpp == 8)
        {
            for (int i = 0; i < 256; ++i)
            {
                info->bmiColors[i].rgbRed = BYTE(i);
                info->bmiColors[i].rgbGreen = BYTE(i);
                info->bmiColors[i].rgbBlue = BYTE(i);
            }
        }
        bitmap = ::CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = ::CreateCompatibleDC(nullptr);
        // The bitmap selected before is kept, because GDI does not delete a bitmap that is still
        // selected into a DC.
        previous = ::SelectObject(dc, bitmap);
        // Rows are padded to 4 bytes. A width of 5 gives 20 bytes at 32 bits, 6 * 2 = 12 at 16
        // bits, (120 + 31) >> 3 = 18 cut to 16 at 24 bits, and 8 at 8 bits.
        stride = bpp == 32 ? w * 4 : bpp == 16 ? (w + (w & 1)) * 2 : ((w * bpp + 31) >> 3) & ~3;
    }
    // After MakeSurface the DC is null here and belongs to the surface, so just the bitmap is left
    // to delete. A surface declared after the section is destroyed first and has released the
    // bitmap by then.
    ~CSection()
    {
        if (dc)
        {
            ::SelectObject(dc, previous);
            ::DeleteDC(dc);
        }
        ::DeleteObject(bitmap);
    }

    // The surface takes the DC over.
    template <class TIterator> std::unique_ptr<TDIBSurface<TIterator>> MakeSurface()
    {
        auto surface = std::make_unique<TDIBSurface<TIterator>>(bitmap, dc);
        surface->SetPreviousBitmap(previous);
        // Giving up the handle keeps the destructor from deleting a DC that the surface now owns.
        dc = nullptr;
        return surface;
    }

    // Holds only until MakeSurface, which clears the DC, so the tests ask before they create the
    // surface.
    bool Valid() const { return bitmap && bits && dc; }

    // Puts the bytes together lowest first, so 32 bits read as 0xAARRGGBB, 24 bits as 0xRRGGBB and
    // 8 bits as the palette index. The coordinates count from the top left and are not range
    // checked.
    uint32_t At(int32_t x, int32_t y) const
    {
        const int32_t bytes = bitsPerPixel / 8;
        const auto* p = static_cast<const uint8_t*>(bits) + size_t(height - 1 - y) * size_t(stride) +
                        size_t(x) * size_t(bytes);
        uint32_t v = 0;
        for (int32_t i = 0; i < bytes; ++i)
            v |= uint32_t(p[i]) << (8 * i);
        return v;
    }

    // Sets the alpha and padding bytes too: 0x40 makes a 32-bit pixel 0x40404040.
    void Fill(uint8_t value) { std::memset(bits, value, size_t(stride) * size_t(height)); }

    // The background is a raw pixel value of the section's format. Alpha takes part in the
    // comparison, so a pixel whose alpha alone differs counts as changed.
    Set Changed(uint32_t background) const
    {
        Set changed;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (At(x, y) != background)
                    changed.insert({x, y});
        return changed;
    }

    int32_t width;
    int32_t height;
    int bitsPerPixel;
    int32_t stride = 0;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

// Moves dst towards src by w / 256, rounding down for negative differences as well. Mix(64, 50,
// 255) has d = -3570, which becomes -14 and gives 50, where plain division would give 51. Mix(64,
// 200, 255) stops at 199, so a weight of 255 need not reach src.
int Mix(int dst, int src, int w)
{
    const int d = (src - dst) * w;
    return dst + (d >= 0 ? d / 256 : -((-d + 255) / 256));
}

const CRGBColor kWhite(255, 255, 255);
const CRGBColor kRed(255, 0, 0);

} // namespace

TEST(DIBSurface, LineIncludesTheEndPixelWhereGDILeavesItOut)
{
    CSection dib(8, 4, 32);
    CSection gdi(8, 4, 32);
    ASSERT_TRUE(dib.Valid() && gdi.Valid());
    {
        auto surface = dib.MakeSurface<CDIB32BGRIterator>();
        surface->SetForegroundColor(kWhite);
        surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    }
    EXPECT_EQ(dib.Changed(0), (Set{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(dib.At(3, 0), 0xFFFFFFFFu);
    {
        CDrawSurface surface(gdi.dc);
        // CDrawSurface deletes the memory DC it holds, so the section must not delete it a second
        // time.
        gdi.dc = nullptr;
        surface.SetForegroundColor(kWhite);
        surface.DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    }
    EXPECT_EQ(gdi.Changed(0).size(), 3u);
}

TEST(DIBSurface, EveryFormatWritesItsNativeColour)
{
    // The native values are what At reads back. At 16 bits a channel keeps its upper five bits:
    // 200, 100, 50 become 25, 12, 6. The 8-bit values agree with (r + 2g + b) / 4 rounded down:
    // 255 / 4 is 63 and 450 / 4 is 112.
    struct Row
    {
        int bpp;
        CRGBColor colour;
        uint32_t native;
    };
    const Row rows[] = {{32, CRGBColor(200, 100, 50), 0xFFC86432u},
                        {24, CRGBColor(200, 100, 50), 0xC86432u},
                        {16, kWhite, 0x7FFFu},
                        {16, CRGBColor(200, 100, 50), uint32_t(25 << 10 | 12 << 5 | 6)},
                        {8, kRed, 63u},
                        {8, CRGBColor(200, 100, 50), 112u}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.bpp);
        // The odd width makes row padding matter at 8, 16 and 24 bits, so a wrong stride would put
        // the points on other pixels.
        CSection section(5, 5, r.bpp);
        ASSERT_TRUE(section.Valid());
        std::unique_ptr<IDrawSurface> surface;
        switch (r.bpp)
        {
        case 32:
            surface = section.MakeSurface<CDIB32BGRIterator>();
            break;
        case 24:
            surface = section.MakeSurface<CDIB24BGRIterator>();
            break;
        case 16:
            surface = section.MakeSurface<CDIB16BGRIterator>();
            break;
        default:
            surface = section.MakeSurface<CDIB8MonoIterator>();
            break;
        }
        surface->SetForegroundColor(r.colour);
        surface->DrawPoint(C2DPoint(1, 2));
        const C2DPoint points[] = {{4, 4}, {0, 0}};
        surface->DrawPoints(points, 2);
        EXPECT_EQ(section.Changed(0), (Set{{1, 2}, {4, 4}, {0, 0}}));
        EXPECT_EQ(section.At(1, 2), r.native);
        EXPECT_EQ(section.At(4, 4), r.native);
    }
}

TEST(DIBSurface, OriginAndClipApplyInDevicePixels)
{
    CSection section(16, 16, 8);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB8MonoIterator>();
    surface->SetForegroundColor(kWhite);
    surface->OffsetOrigin(C2DPoint(4, 3));
    // The rectangle is logical, and its far edges are exclusive: origin (4, 3) plus size 5 by 4
    // ends at column 8 and row 6.
    surface->IntersectClipRect(C2DRectangle(0, 0, 5, 4)); // device (4, 3) .. (8, 6)
    surface->DrawPoint(C2DPoint(0, 0));
    surface->DrawPoint(C2DPoint(4, 3));
    // Lands on device (9, 6), one column past the clip; the next point lands on (3, 3), one column
    // before it.
    surface->DrawPoint(C2DPoint(5, 3));
    surface->DrawPoint(C2DPoint(-1, 0));
    // Runs from device column -6 to 24 on row 4 and must be cut to columns 4..8 without moving off
    // its row.
    surface->DrawLine(C2DPoint(-10, 1), C2DPoint(20, 1));
    Set expected{{4, 3}, {8, 6}};
    for (int32_t x = 4; x <= 8; ++x)
        expected.insert({x, 4});
    EXPECT_EQ(section.Changed(0), expected);

    // Anti-aliased points stay off the outermost clip rows and columns.
    surface->DrawPointAA(C2DFloatPoint(0.0f, 1.0f)); // device (4, 4): first column
    surface->DrawPointAA(C2DFloatPoint(1.0f, 2.0f)); // device (5, 5)
    expected.insert({5, 5});
    EXPECT_EQ(section.Changed(0), expected);
}

TEST(DIBSurface, AntiAliasedDrawingLeavesItsCoverageInAlpha)
{
    CSection section(24, 24, 32);
    ASSERT_TRUE(section.Valid());
    // A background with nonzero alpha shows where alpha was overwritten, even if the colour stayed
    // the same.
    section.Fill(0x40);
    auto surface = section.MakeSurface<CDIB32BGRIterator>();
    surface->SetForegroundColor(CRGBColor(200, 100, 50));
    surface->DrawPointAA(C2DFloatPoint(10.0f, 10.0f));
    EXPECT_EQ(section.At(10, 10) >> 24, 255u);
    EXPECT_EQ(section.At(10, 10) & 0xFFFFFF,
              uint32_t(Mix(0x40, 200, 255) << 16 | Mix(0x40, 100, 255) << 8 | Mix(0x40, 50, 255)));
    // A whole coordinate gives these neighbours no coverage, yet they are written: the colour
    // stays 0x404040 and the alpha drops from 0x40 to 0.
    for (const auto& p : {std::pair{11, 10}, std::pair{10, 11}, std::pair{11, 11}})
        EXPECT_EQ(section.At(p.first, p.second), 0x00404040u) << p.first << "," << p.second;

    // Half way between pixels in both directions, the four neighbours share the coverage, 255 / 4
    // rounded down to 63.
    surface->DrawPointAA(C2DFloatPoint(4.5f, 4.5f));
    for (const auto& p : {std::pair{4, 4}, std::pair{5, 4}, std::pair{4, 5}, std::pair{5, 5}})
        EXPECT_EQ(section.At(p.first, p.second) >> 24, 63u) << p.first << "," << p.second;

    // At y = 20.5 the coverage splits between rows 20 and 21 as 128 + 127 = 255. The end columns 2
    // and 12 are left out of the check.
    const C2DFloatPoint line[] = {{2.0f, 20.5f}, {12.0f, 20.5f}};
    surface->DrawPolylineAA(line, 2);
    for (int32_t x = 3; x <= 11; ++x)
    {
        EXPECT_EQ(section.At(x, 20) >> 24, 128u) << x;
        EXPECT_EQ(section.At(x, 21) >> 24, 127u) << x;
    }

    // Drawing without anti-aliasing replaces the pixel and sets full alpha, whatever was stored
    // before.
    surface->DrawPoint(C2DPoint(1, 1));
    surface->DrawLine(C2DPoint(15, 2), C2DPoint(15, 6));
    EXPECT_EQ(section.At(1, 1), 0xFFC86432u);
    EXPECT_EQ(section.At(15, 4), 0xFFC86432u);
}

TEST(DIBSurface, HorizontalAntiAliasedLineOnAWholeRowIsSolid)
{
    CSection section(32, 32, 24);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB24BGRIterator>();
    surface->SetForegroundColor(CRGBColor(10, 20, 30));
    surface->OffsetOrigin(C2DPoint(2, 1));
    surface->DrawLineAA(C2DFloatPoint(3.0f, 19.0f), C2DFloatPoint(13.0f, 19.0f)); // device row 20
    // The line spans device columns 5..15. The columns between its ends hold the exact colour:
    // blending over black at weight 255 would give 9 for red, not 10.
    for (int32_t x = 6; x <= 14; ++x)
        EXPECT_EQ(section.At(x, 20), 0x0A141Eu) << x;
    // The end pixel gets about half the coverage: 10, 20, 30 at weight 127 become 4, 9, 14.
    EXPECT_EQ(section.At(5, 20), uint32_t(Mix(0, 10, 127) << 16 | Mix(0, 20, 127) << 8 | Mix(0, 30, 127)));
    // Nine solid pixels and two ends; a larger count would mean the line spilled into a
    // neighbouring row.
    EXPECT_EQ(section.Changed(0).size(), 11u);
}

TEST(DIBSurface, RestoreStateTakesTheColourOfTheRestoredPen)
{
    {
        CSection section(8, 8, 32);
        ASSERT_TRUE(section.Valid());
        // On a zeroed section black would differ from the background in alpha alone; 0x80 makes
        // the colour visible as well.
        section.Fill(0x80);
        auto surface = section.MakeSurface<CDIB32BGRIterator>();
        // No colour has been set yet, so the saved state holds the pen the DC was created with.
        surface->SaveState();
        surface->SetForegroundColor(kRed);
        surface->RestoreState();
        surface->DrawLine(C2DPoint(0, 0), C2DPoint(7, 0));
        EXPECT_EQ(section.At(3, 0), 0xFF000000u); // the DC's default pen is black
    }
    {
        CSection section(8, 8, 32);
        ASSERT_TRUE(section.Valid());
        auto surface = section.MakeSurface<CDIB32BGRIterator>();
        surface->SetForegroundColor(CRGBColor(0, 0, 255));
        surface->SaveState();
        surface->SetForegroundColor(kRed);
        surface->DrawPoint(C2DPoint(1, 1));
        surface->RestoreState();
        surface->DrawPoint(C2DPoint(2, 2));
        EXPECT_EQ(section.At(1, 1), 0xFFFF0000u);
        EXPECT_EQ(section.At(2, 2), 0xFF0000FFu);
    }
}

// The clip region is two boxes, columns 0..4 and 10..14, whose bounding box is 0..14. It is
// selected before MakeSurface, which clears section.dc, and both region handles can go at once
// because SelectClipRgn works on a copy.
TEST(DIBSurface, OnlyTheClipBoxLimitsTheRasterizer)
{
    CSection section(20, 6, 32);
    ASSERT_TRUE(section.Valid());
    HRGN left = ::CreateRectRgn(0, 0, 5, 6);
    HRGN right = ::CreateRectRgn(10, 0, 15, 6);
    ::CombineRgn(left, left, right, RGN_OR);
    ::SelectClipRgn(section.dc, left);
    ::DeleteObject(left);
    ::DeleteObject(right);
    auto surface = section.MakeSurface<CDIB32BGRIterator>();
    surface->SetForegroundColor(kWhite);
    surface->DrawLine(C2DPoint(0, 1), C2DPoint(19, 1));
    surface->SetBackgroundColor(kWhite);
    surface->FillRectangle(C2DRectangle(0, 3, 20, 1));
    for (int32_t x = 0; x < 20; ++x)
    {
        SCOPED_TRACE(x);
        // the line covers the bounding box 0..14, gap included
        EXPECT_EQ(section.At(x, 1) != 0, x < 15);
        // GDI keeps to the region
        EXPECT_EQ(section.At(x, 3) != 0, x < 5 || (x >= 10 && x < 15));
    }
}

TEST(DIBSurface, PenStyleDoesNotReachTheRasterizer)
{
    CSection section(40, 12, 24);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB24BGRIterator>();
    surface->SetForegroundColor(kWhite);
    surface->SetPenStyle(1);
    // In opaque mode GDI fills the gaps with the background colour, white by default, and the
    // dashed edge would count as 40 lit pixels.
    surface->SetTransparentBackground(true); // the dash gaps stay unpainted
    surface->DrawLine(C2DPoint(0, 0), C2DPoint(39, 0));
    const C2DPoint points[] = {{0, 2}, {20, 2}, {39, 2}};
    surface->DrawPolyline(points, 3);
    surface->DrawRectangle(C2DRectangle(0, 4, 40, 8));
    int rectangleTop = 0;
    for (int32_t x = 0; x < 40; ++x)
    {
        EXPECT_EQ(section.At(x, 0), 0xFFFFFFu) << x;
        EXPECT_EQ(section.At(x, 2), 0xFFFFFFu) << x;
        // Row 4 is the top edge of the rectangle, drawn by GDI with the styled pen.
        rectangleTop += section.At(x, 4) != 0 ? 1 : 0;
    }
    EXPECT_GT(rectangleTop, 0);
    EXPECT_LT(rectangleTop, 40); // dashed
}

TEST(DIBSurface, DetachedSurfaceLeavesThePixelsAlone)
{
    CSection section(8, 8, 16);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB16BGRIterator>();
    surface->SetForegroundColor(kWhite);
    HDC dc = surface->DetachDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(surface->GetDC(), nullptr);
    surface->DrawPoint(C2DPoint(1, 1));
    surface->DrawLine(C2DPoint(0, 0), C2DPoint(7, 7));
    surface->DrawPointAA(C2DFloatPoint(2.0f, 2.0f));
    surface->DrawLineAA(C2DFloatPoint(0.0f, 3.0f), C2DFloatPoint(7.0f, 3.0f));
    EXPECT_TRUE(section.Changed(0).empty());
    surface.reset();
    // the DC is still ours and still holds the section
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), section.bitmap);
    // Handing the DC back lets the section's destructor deselect the bitmap and delete both.
    section.dc = dc;
}

// A 32-bit iterator would take 32 bytes for a row that has only 24 here. The lines are dropped and
// not passed on to GDI, whose output would show in Changed.
TEST(DIBSurface, BitmapOfAnotherDepthDisablesTheRasterizer)
{
    CSection section(8, 8, 24);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB32BGRIterator>();
    surface->SetForegroundColor(kWhite);
    surface->DrawLine(C2DPoint(0, 7), C2DPoint(7, 7));
    surface->DrawLineAA(C2DFloatPoint(0.0f, 6.0f), C2DFloatPoint(7.0f, 6.0f));
    EXPECT_TRUE(section.Changed(0).empty());
}

TEST(DIBSurface, OffersItsBitmap)
{
    CSection section(6, 4, 32);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB32BGRIterator>();
    const IBitmap* bitmap = static_cast<const IDrawSurface&>(*surface).GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetHandle(), section.bitmap);
    EXPECT_EQ(bitmap->GetBitsPerPixel(), 32u);
    surface.reset();
    // the surface gave the DC back its previous bitmap and deleted it; the
    // section survives
    BITMAP info{};
    EXPECT_EQ(::GetObject(section.bitmap, sizeof(info), &info), int(sizeof(info)));
}

TEST(DIBSurface, BitmapSurfacesOfEveryDepthUseTheRasterizer)
{
    for (uint32_t bpp : {8u, 16u, 24u, 32u})
    {
        SCOPED_TRACE(bpp);
        CDIBBitmap bitmap(C2DSize(8, 4), bpp);
        ASSERT_NE(bitmap.GetBits(), nullptr);
        std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
        ASSERT_NE(surface, nullptr);
        surface->SetForegroundColor(kWhite);
        surface->DrawLine(C2DPoint(0, 1), C2DPoint(3, 1));
        // The surface is released before the bits are read.
        surface.reset();
        // row 1 from the top is stored as row 2 of 4: the end pixel (3, 1) is set, (4, 1) is not
        const int32_t stride = bpp == 32 ? 32 : bpp == 16 ? 16 : ((8 * int32_t(bpp) + 31) >> 3) & ~3;
        const auto* row = static_cast<const uint8_t*>(bitmap.GetBits()) + 2 * stride;
        const int32_t bytes = int32_t(bpp) / 8;
        // The lit end pixel shows that the rasterizer drew the line, since GDI would have stopped
        // at column 2.
        EXPECT_NE(row[3 * bytes], 0);
        EXPECT_EQ(row[4 * bytes], 0);
    }
}

TEST(DIBSurface, TextOnA32BitSurfaceKeepsAnAlphaChannel)
{
    CSection section(48, 24, 32);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB32BGRIterator>();
    surface->SetForegroundColor(kWhite);
    surface->SetTransparentBackground(true);
    surface->DrawTextAt("Hg", C2DPoint(2, 2));
    int glyphPixels = 0;
    for (int32_t y = 0; y < section.height; ++y)
        for (int32_t x = 0; x < section.width; ++x)
        {
            const uint32_t v = section.At(x, y);
            const uint32_t brightest = std::max({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF});
            if (brightest == 0)
                continue;
            ++glyphPixels;
            // With premultiplied alpha no colour byte may exceed the alpha byte, or blending the
            // surface later would come out too bright.
            EXPECT_GE(v >> 24, brightest) << x << "," << y;
        }
    // Without a lit pixel the loop above would have checked nothing.
    EXPECT_GT(glyphPixels, 0);
}

TEST(DIBSurface, RectanglesAndFillsStayWithGDI)
{
    CSection section(16, 10, 8);
    ASSERT_TRUE(section.Valid());
    auto surface = section.MakeSurface<CDIB8MonoIterator>();
    surface->SetForegroundColor(kWhite);
    surface->OffsetOrigin(C2DPoint(1, 2));
    surface->DrawRectangle(C2DRectangle(0, 0, 10, 5));
    // GDI's outline: device columns 1..10, rows 2..6, the inside untouched
    Set outline;
    for (int32_t x = 1; x <= 10; ++x)
    {
        outline.insert({x, 2});
        outline.insert({x, 6});
    }
    for (int32_t y = 2; y <= 6; ++y)
    {
        outline.insert({1, y});
        outline.insert({10, y});
    }
    EXPECT_EQ(section.Changed(0), outline);

    surface->SetBackgroundColor(CRGBColor(0, 0, 0));
    // Covers the same 10 by 5 area as the outline, so painting it black, index 0 of the grey
    // palette, clears the section completely.
    surface->FillRectangle(C2DRectangle(0, 0, 10, 5));
    EXPECT_TRUE(section.Changed(0).empty());
}
