/*
 * Checks text drawing into 32-bit bitmaps by reading the pixels back and comparing colour and
 * alpha. The fixture selects a DIB section into a memory DC, hands that DC to a bitmap surface,
 * and gives the tests helpers to fill the bitmap and count changed pixels. A typical test fills
 * with one value, draws through the surface, then shows that something changed inside the expected
 * box and nothing outside it. Two tests build their own bitmap and surface, one of them with rows
 * stored top-down.
 */
#include "Orvel/Graphics/DrawSurface_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <memory>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/IFont_win32.h"

using namespace Orvel::Graphics;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;

namespace
{

// A font over a GDI font it owns.
class CTestFont : public CFontDescription, public virtual IFont
{
public:
    // A negative height asks GDI for a character height instead of a cell height. With smoothing
    // turned off a glyph pixel is either fully covered or not touched, which lets the tests
    // compare against exact colours such as 0xFFFF0000.
    explicit CTestFont(int height)
        : m_handle(::CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, "Arial"))
    {
    }
    ~CTestFont() override { ::DeleteObject(m_handle); }
    IFont* Clone() const override { return nullptr; }
    HFONT GetHandle() override { return m_handle; }
    HFONT GetHandle() const override { return m_handle; }

private:
    HFONT m_handle;
};

// A 32-bit DIB section and a bitmap surface drawing into it.
class AlphaTextTest : public testing::Test
{
protected:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 30;

    // The bitmap has to be selected into the DC before the surface draws, and SelectObject is the
    // one moment to learn which bitmap was there before. The surface gets that handle so that it
    // can put it back.
    AlphaTextTest() : bitmap(C2DSize(kWidth, kHeight), 32), font(-16)
    {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ previous = ::SelectObject(dc, bitmap.GetHandle());
        auto bitmapSurface = std::make_unique<CBitmapSurface>(bitmap.GetHandle(), dc);
        bitmapSurface->SetPreviousBitmap(previous);
        surface = std::move(bitmapSurface);
        surface->SetFont(font);
        surface->SetTransparentBackground(true);
    }

    // GDI may batch its calls, so the flush comes before the bits are read. Rows are stored
    // bottom-up: y = 0 is stored row 29 and starts at byte 29 * 60 * 4 = 6960.
    uint32_t At(int x, int y) const
    {
        ::GdiFlush();
        uint32_t v;
        std::memcpy(
            &v, static_cast<const uint8_t*>(bitmap.GetBits()) + (size_t(kHeight - y - 1) * kWidth + x) * 4,
            4);
        return v;
    }
    void Fill(uint32_t value)
    {
        ::GdiFlush();
        // The flush above makes pending drawing land before the fill; otherwise it could appear on
        // top of the new value.
        uint32_t* p = static_cast<uint32_t*>(bitmap.GetBits());
        std::fill(p, p + kWidth * kHeight, value);
    }
    // Pixels of the area that differ from value.
    int CountNot(uint32_t value, const C2DRectangle& area) const
    {
        // The area is cut to the bitmap first, so a box that reaches past an edge is counted only
        // where pixels exist. An area at x = -5 with width 10 covers columns 0 to 4.
        int count = 0;
        for (int y = std::max(0, area.y); y < std::min(kHeight, area.y + area.height); ++y)
        {
            for (int x = std::max(0, area.x); x < std::min(kWidth, area.x + area.width); ++x)
            {
                count += At(x, y) != value ? 1 : 0;
            }
        }
        return count;
    }
    // Despite the name this is the number of pixels that differ from value, so 0 means the bitmap
    // still holds value everywhere.
    int CountAll(uint32_t value) const { return CountNot(value, C2DRectangle(0, 0, kWidth, kHeight)); }

    // Members are destroyed in reverse order: the surface goes first, while the bitmap and font it
    // was given still exist.
    CDIBBitmap bitmap;
    CTestFont font;
    std::unique_ptr<CDrawSurface> surface;
};

} // namespace

TEST_F(AlphaTextTest, GlyphsOverTransparentPixelsGetAnAlpha)
{
    Fill(0x00000000);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    const C2DSize box = surface->GetTextExtent("HIH");
    surface->DrawTextAt("HIH", C2DPoint(4, 3));
    const C2DRectangle area(4, 3, box.width, box.height);
    const int changed = CountNot(0, area);
    EXPECT_GT(changed, 10);
    // Equal counts mean that no changed pixel lies outside the text box.
    EXPECT_EQ(changed, CountAll(0));
    int solid = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t p = At(x, y);
            const uint32_t a = p >> 24;
            // Premultiplied colour may not exceed its alpha. A white glyph pixel written with
            // alpha 0, 0x00FFFFFF, would fail here.
            EXPECT_GE(a, (p >> 16) & 0xFF) << x << "," << y;
            EXPECT_GE(a, (p >> 8) & 0xFF) << x << "," << y;
            EXPECT_GE(a, p & 0xFF) << x << "," << y;
            // At least one pixel must be fully opaque white, which rules out a result that is
            // merely consistent but faint.
            solid += p == 0xFFFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(solid, 0);
}

TEST_F(AlphaTextTest, UntouchedPixelsKeepColourAndAlpha)
{
    // Alpha 0x40 is 64 of 255, and the three colour bytes differ from each other, so a lost alpha
    // or swapped channels would show up as a mismatch.
    Fill(0x40102030);
    surface->SetForegroundColor(CRGBColor(255, 0, 0));
    surface->DrawTextAt("H", C2DPoint(10, 5));
    int text = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t p = At(x, y);
            if (p != 0x40102030u)
            {
                // red glyph over a quarter-opaque pixel: (255 * (255 - 64) + 255 * 64) / 255
                EXPECT_EQ(0xFFFF0000u, p) << x << "," << y;
                ++text;
            }
        }
    }
    EXPECT_GT(text, 5);
}

TEST_F(AlphaTextTest, OpaquePixelsStayOpaque)
{
    Fill(0xFF0000FF);
    surface->SetForegroundColor(CRGBColor(0, 255, 0));
    surface->DrawTextInRect(
        "HH", C2DRectangle(0, 0, kWidth, kHeight),
        CTextFormat(CTextFormat::kSingleLine, Orvel::Core::Align::eVCenter, Orvel::Core::Align::eHCenter));
    int text = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t p = At(x, y);
            // Alpha is checked on every pixel, glyph and background alike; the fill starts at 0xFF
            // and drawing must not lower it.
            EXPECT_EQ(0xFFu, p >> 24) << x << "," << y;
            text += p == 0xFF00FF00u ? 1 : 0;
        }
    }
    EXPECT_GT(text, 5);
    // centred: nothing in the outer columns
    EXPECT_EQ(0, CountNot(0xFF0000FF, C2DRectangle(0, 0, 8, kHeight)));
    EXPECT_EQ(0, CountNot(0xFF0000FF, C2DRectangle(kWidth - 8, 0, 8, kHeight)));
}

TEST_F(AlphaTextTest, TextOutsideTheClipRegionChangesNothing)
{
    Fill(0x00000000);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    surface->IntersectClipRect(C2DRectangle(0, 0, 14, kHeight));
    surface->DrawTextAt("HHHHHH", C2DPoint(2, 2));
    // The first count shows that text was really drawn; without it, the zero beyond column 14
    // would also hold for a surface that draws nothing.
    EXPECT_GT(CountNot(0, C2DRectangle(0, 0, 14, kHeight)), 0);
    EXPECT_EQ(0, CountNot(0, C2DRectangle(14, 0, kWidth - 14, kHeight)));
}

TEST_F(AlphaTextTest, ClipRegionFollowsTheOrigin)
{
    Fill(0x00000000);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    // The origin moves before the clip is set, so the clip rectangle is given in shifted
    // coordinates. Its 30 rows start at device row 4 and would end at 34, past the bitmap, hence
    // the kHeight - 4 = 26 rows counted below.
    surface->OffsetOrigin(C2DPoint(10, 4));
    surface->IntersectClipRect(C2DRectangle(0, 0, 12, 30));
    surface->DrawTextAt("HHHHHH", C2DPoint(0, 0));
    // device columns 10 to 21 only
    EXPECT_GT(CountNot(0, C2DRectangle(10, 4, 12, kHeight - 4)), 0);
    EXPECT_EQ(CountAll(0), CountNot(0, C2DRectangle(10, 4, 12, kHeight - 4)));
}

TEST_F(AlphaTextTest, BoxesBeyondTheBitmap)
{
    Fill(0x00000000);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    // Column 60 is the first one past the right edge, and row 32 lies below the last row, 29.
    // These boxes miss the bitmap entirely.
    surface->DrawTextAt("HH", C2DPoint(kWidth, 0));
    surface->DrawTextAt("HH", C2DPoint(0, kHeight + 2));
    surface->DrawTextInRect("HH", C2DRectangle(kWidth + 1, 0, 30, 30), CTextFormat());
    EXPECT_EQ(0, CountAll(0));
    // partly left of and above the bitmap: only what falls inside is composed
    const C2DSize box = surface->GetTextExtent("HHHH");
    // Half the width is cut off on the left and two rows at the top. For a width of 45 the text
    // starts at -22, so columns 0 to 22 remain, which is 45 - 22 = 23.
    surface->DrawTextAt("HHHH", C2DPoint(-box.width / 2, -2));
    EXPECT_GT(CountAll(0), 0);
    EXPECT_EQ(CountAll(0), CountNot(0, C2DRectangle(0, 0, box.width - box.width / 2, box.height - 2)));
}

TEST_F(AlphaTextTest, OriginMovesTheBox)
{
    Fill(0x00000000);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    surface->OffsetOrigin(C2DPoint(20, 6));
    const C2DSize box = surface->GetTextExtent("HI");
    surface->DrawTextAt("HI", C2DPoint(0, 0));
    EXPECT_GT(CountAll(0), 0);
    EXPECT_EQ(CountAll(0), CountNot(0, C2DRectangle(20, 6, box.width, box.height)));
}

TEST_F(AlphaTextTest, NullTextDrawsNothing)
{
    // The fill is neither black nor zero, so a cleared or painted background would be noticed as
    // well as glyphs.
    Fill(0x12345678);
    surface->DrawTextAt(nullptr, C2DPoint(0, 0));
    surface->DrawTextInRect(nullptr, C2DRectangle(0, 0, kWidth, kHeight), CTextFormat());
    EXPECT_EQ(0, CountAll(0x12345678));
}

TEST(AlphaText, SurfaceMadeByTheBitmapKeepsTheAlpha)
{
    CDIBBitmap bitmap(C2DSize(40, 20), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    ASSERT_NE(nullptr, surface);
    CTestFont font(-14);
    surface->SetFont(font);
    surface->SetTransparentBackground(true);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    surface->DrawTextAt("HH", C2DPoint(2, 2));
    ::GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bitmap.GetBits());
    int solid = 0;
    // A count needs no row order, so the 800 pixels are read as one flat run.
    for (int i = 0; i < 40 * 20; ++i)
    {
        solid += p[i] == 0xFFFFFFFFu ? 1 : 0;
    }
    EXPECT_GT(solid, 0);
}

TEST_F(AlphaTextTest, HugeBoxesDrawNothingAndDoNotOverflow)
{
    Fill(0x00000000);
    surface->SetForegroundColor(CRGBColor(255, 255, 255));
    surface->OffsetOrigin(C2DPoint(-20, 0));
    // With the origin at -20 the left edge would be INT32_MIN - 15, which 32 bits cannot hold.
    surface->DrawTextInRect("HH", C2DRectangle(INT32_MIN + 5, 0, 10, 10), CTextFormat());
    // Here the right edge, INT32_MAX - 5 + 10, is the sum that passes the range.
    surface->DrawTextInRect("HH", C2DRectangle(INT32_MAX - 5, 0, 10, 10), CTextFormat());
    EXPECT_EQ(0, CountAll(0));
}

TEST(AlphaText, TextOnATopDownSectionLandsInItsOwnRows)
{
    // rows stored from the top: row y at y x stride
    constexpr int kW = 60, kH = 40;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kW;
    // A negative height makes the section top-down, the opposite of the row order that At in the
    // fixture assumes.
    info.bmiHeader.biHeight = -kH;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, section);
    ASSERT_NE(nullptr, bits);
    std::memset(bits, 0, size_t(kW) * kH * 4);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, section);
    CTestFont font(-14);
    // Declared outside the block because the surface is gone by the time the box is compared with
    // the pixels.
    C2DSize box;
    {
        // the surface owns the DC and selects the previous bitmap back
        CBitmapSurface surface(section, dc);
        // The surface must end before the section is deleted below, since GDI does not delete a
        // bitmap that is still selected into a DC.
        surface.SetPreviousBitmap(previous);
        surface.SetFont(font);
        surface.SetTransparentBackground(true);
        surface.SetForegroundColor(CRGBColor(255, 255, 255));
        box = surface.GetTextExtent("HIH");
        surface.DrawTextAt("HIH", C2DPoint(4, 2));
    }
    ::GdiFlush();
    // This makes a flipped result detectable. If rows were mirrored, row y would land at 39 - y,
    // so a box within rows 2 to 19 would end up at row 20 or lower and count as outside.
    ASSERT_LT(2 + box.height, kH / 2) << "the box lies in the upper half";
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
    {
        for (int x = 0; x < kW; ++x)
        {
            if (p[size_t(y) * kW + size_t(x)] == 0)
                continue;
            const bool inBox = x >= 4 && x < 4 + box.width && y >= 2 && y < 2 + box.height;
            (inBox ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(0, outside);
    ::DeleteObject(section);
}
