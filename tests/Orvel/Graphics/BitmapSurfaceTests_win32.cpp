/*
 * Checks how a device context (DC) that holds a bitmap becomes a drawing surface, and what then
 * happens to the DC, the bitmap and the pixels. A typical case selects a DIB section into a memory
 * DC, lets the factory wrap that DC, draws, and reads the result back through GDI or straight from
 * pixel memory. A surface deletes its DC unless the DC is detached first, while the bitmap stays
 * with its maker. GDI selects a bitmap into one DC at a time, so a surface must end before its
 * bitmap is deleted or selected again.
 */
#include "Orvel/Graphics/BitmapSurface_win32.h"

#include <gtest/gtest.h>

#include "Orvel/Graphics/ColorAssertions.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DIBSurface_win32.h"
#include "Orvel/Graphics/Offscreen_win32.h"
#include "Orvel/Graphics/PixelAccess_win32.h"

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CBitmapSurface;
using Orvel::Graphics::CDDBOffscreen;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::COffscreen;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::CSysBitmapPixelAccess;
using Orvel::Graphics::IBitmap;
using Orvel::Graphics::IDrawSurface;
using Orvel::Graphics::IRGBPixelAccess;

namespace
{

using Orvel::Graphics::Testing::SameColor;

// GetObjectType returns 0 for a handle that GDI no longer knows, so a deleted object can be told
// from a live one without using it.
bool IsLiveGDIObject(HGDIOBJ handle)
{
    return GetObjectType(handle) != 0;
}

// A memory DC holding a bitmap; the test takes the DC back out of the surface
// (or the surface deletes it).
struct CMemoryDC
{
    // There is no destructor: a test that makes no surface, or detaches the DC, must delete the DC
    // itself. The bitmap is not owned either.
    explicit CMemoryDC(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr))
    {
        // The bitmap that was selected before is kept because selecting it back is the way to free
        // the test's bitmap while the DC lives on.
        original = SelectObject(dc, bitmap);
    }
    HDC dc;
    HGDIOBJ original;
};

// A window-less hook that sees whether a DC is still valid.
bool IsLiveDC(HDC dc)
{
    // A deleted DC gives 0 here. The test is for memory DCs alone: a live screen DC has another
    // type and would count as not live.
    return GetObjectType(dc) == OBJ_MEMDC;
}

} // namespace

// ---- the surface factory

TEST(CreateDrawSurfaceForDC, DIBSectionsGiveBitmapSurfacesOfTheirDepth)
{
    // The surface takes over the DC but not the bitmap: after the reset the DC is dead and the
    // bitmap still lives, so the test deletes the bitmap itself.
    for (uint32_t depth : {1u, 8u, 16u, 24u, 32u})
    {
        SCOPED_TRACE(depth);
        HBITMAP bitmap = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(6, 4), depth);
        CMemoryDC memory(bitmap);
        std::unique_ptr<IDrawSurface> surface(Orvel::Graphics::CreateDrawSurfaceForDC(memory.dc));
        ASSERT_TRUE(surface);
        EXPECT_NE(nullptr, dynamic_cast<CBitmapSurface*>(surface.get()));
        EXPECT_EQ(memory.dc, surface->GetDC());
        ASSERT_NE(nullptr, surface->GetBitmap());
        EXPECT_EQ(bitmap, surface->GetBitmap()->GetHandle());
        EXPECT_EQ(depth, surface->GetBitmap()->GetBitsPerPixel());
        // The cast to const picks the const overload of GetBitmap, which must describe the same
        // bitmap.
        EXPECT_EQ(C2DSize(6, 4), static_cast<const IDrawSurface&>(*surface).GetBitmap()->GetSize());
        // This has to come before DeleteObject below, since GDI does not delete a bitmap that is
        // still selected into a DC.
        surface.reset();
        EXPECT_FALSE(IsLiveDC(memory.dc));
        EXPECT_TRUE(IsLiveGDIObject(bitmap));
        DeleteObject(bitmap);
    }
}

// The test above casts the surfaces of all five depths to CBitmapSurface, so that cast cannot tell
// the 1-bit case apart. Its row therefore compares the exact type, while the other rows cast to
// the surface of the iterator that fits their depth.
TEST(CreateDrawSurfaceForDC, DirectDepthsGiveDIBSurfacesOthersBitmapSurfaces)
{
    struct Row
    {
        uint32_t depth;
        bool (*isExpected)(IDrawSurface*);
    };
    using namespace Orvel::Graphics;
    const Row rows[] = {
        {1, [](IDrawSurface* s) { return typeid(*s) == typeid(CBitmapSurface); }},
        {8, [](IDrawSurface* s) { return dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(s) != nullptr; }},
        {16, [](IDrawSurface* s) { return dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(s) != nullptr; }},
        {24, [](IDrawSurface* s) { return dynamic_cast<TDIBSurface<CDIB24BGRIterator>*>(s) != nullptr; }},
        {32, [](IDrawSurface* s) { return dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(s) != nullptr; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.depth);
        CDIBBitmap bitmap(C2DSize(3, 3), row.depth);
        // Declared after the bitmap, the surface is destroyed before it, so the bitmap is out of
        // the DC by the time its owner lets it go.
        std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
        ASSERT_TRUE(surface);
        EXPECT_TRUE(row.isExpected(surface.get()));
    }
}

namespace
{

// A DIB section of a layout of the caller's choice: height < 0 is top-down;
// masks (16 and 32 bits) make it BI_BITFIELDS; the 8-bit palette is a red ramp
// unless grey is asked for.
HBITMAP CreateSection(int32_t width, int32_t height, uint16_t depth, const DWORD* masks, bool greyPalette)
{
    // BITMAPINFO has room for one colour only. This struct puts 256 entries right behind the
    // header, where GDI looks for the palette or for the bit masks.
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = depth;
    info.header.biCompression = masks ? BI_BITFIELDS : BI_RGB;
    if (masks)
    {
        // With BI_BITFIELDS the red, green and blue masks, 12 bytes in that order, stand where the
        // palette would begin.
        std::memcpy(info.colors, masks, 3 * sizeof(DWORD));
    }
    else if (depth == 8)
    {
        info.header.biClrUsed = 256;
        for (int i = 0; i < 256; ++i)
        {
            // Entry 200 becomes (200, 200, 200) in the grey palette and (200, 0, 0) in the red
            // ramp.
            info.colors[i].rgbRed = BYTE(i);
            info.colors[i].rgbGreen = BYTE(greyPalette ? i : 0);
            info.colors[i].rgbBlue = BYTE(greyPalette ? i : 0);
        }
    }
    // CreateDIBSection needs somewhere to store the pixel address, but it is dropped here. A
    // caller that wants the memory asks the bitmap for it with GetObject.
    void* bits = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
}

} // namespace

// The layout decides the class of the surface: a DIB surface for the bottom-up rows with 5-5-5,
// 24-bit-free 32-bit or grey ramp pixels, a plain one for top-down rows, 5-6-5 and a colour
// palette. Drawing must come out the same in both cases.
TEST(CreateDrawSurfaceForDC, LayoutsTheRasterizerDoesNotReadAreDrawnByGDI)
{
    using namespace Orvel::Graphics;
    // Five bits for each channel is also what BI_RGB means at 16 bits, so these masks describe the
    // layout that is rasterized. The next set gives green a sixth bit (0x07E0), which moves red up
    // by one bit.
    const DWORD x1r5g5b5[3] = {0x7C00, 0x03E0, 0x001F};
    const DWORD r5g6b5[3] = {0xF800, 0x07E0, 0x001F};
    const DWORD x8r8g8b8[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    struct Row
    {
        const char* name;
        // Negative for a top-down section, as in CreateSection; the image is 8 rows high either
        // way.
        int32_t height;
        uint16_t depth;
        const DWORD* masks;
        bool grey;
        bool rasterized;
    };
    const Row rows[] = {
        {"32 bits bottom-up", 8, 32, nullptr, false, true},
        {"32 bits bit fields", 8, 32, x8r8g8b8, false, true},
        {"32 bits top-down", -8, 32, nullptr, false, false},
        {"24 bits top-down", -8, 24, nullptr, false, false},
        {"16 bits 5-5-5", 8, 16, x1r5g5b5, false, true},
        {"16 bits 5-6-5", 8, 16, r5g6b5, false, false},
        {"8 bits grey ramp", 8, 8, nullptr, true, true},
        {"8 bits colour palette", 8, 8, nullptr, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        HBITMAP bitmap = CreateSection(8, row.height, row.depth, row.masks, row.grey);
        ASSERT_NE(nullptr, bitmap);
        CMemoryDC memory(bitmap);
        std::unique_ptr<IDrawSurface> surface(CreateDrawSurfaceForDC(memory.dc));
        ASSERT_TRUE(surface);
        // One cast for each iterator, because the surface classes are separate template instances.
        // A single match is enough to count as rasterized.
        const bool isDIBSurface = dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(surface.get()) ||
                                  dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(surface.get()) ||
                                  dynamic_cast<TDIBSurface<CDIB24BGRIterator>*>(surface.get()) ||
                                  dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get());
        EXPECT_EQ(row.rasterized, isDIBSurface);
        // drawn either way, on the row and in the colour GDI reads back
        surface->SetForegroundColor(CRGBColor(255, 255, 255));
        // Row 1 is off centre on purpose: in 8 rows its mirror image is 8 - 1 - 1 = 6. A surface
        // that took a top-down section for a bottom-up one would leave its line on row 6, which is
        // read below and must stay black.
        surface->DrawLine(C2DPoint(0, 1), C2DPoint(8, 1));
        GdiFlush();
        const COLORREF top = GetPixel(memory.dc, 3, 1);
        const COLORREF below = GetPixel(memory.dc, 3, 6);
        // Only red is compared, because the red ramp has no white: the entry nearest to (255, 255,
        // 255) is (255, 0, 0).
        EXPECT_EQ(GetRValue(top), 255);
        EXPECT_EQ(GetRValue(below), 0);
        surface.reset();
        DeleteObject(bitmap);
    }
}

// Making a surface must leave the DC as it was: no pixel changed, not even outside the clip, and
// the origin and clip still in place. The shifted origin must not hide the bottom-up layout from
// the factory either.
TEST(CreateDrawSurfaceForDC, ADCWithAnOriginAndAClipKeepsItsPixelsAndItsLayout)
{
    // as a parent prints a child window: the origin and the clip at the child's place
    using namespace Orvel::Graphics;
    HBITMAP bitmap = CreateSection(8, 8, 32, nullptr, false);
    ASSERT_NE(nullptr, bitmap);
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section. For other bitmaps it returns the
    // smaller size of a BITMAP, so the returned size proves the kind.
    ASSERT_EQ(int(sizeof(section)), GetObjectA(bitmap, sizeof(section), &section));
    // Rows of 8 pixels take 32 bytes at this depth, so 256 bytes are zeroed and a non-zero word
    // later means that something was drawn.
    std::memset(section.dsBm.bmBits, 0, size_t(section.dsBm.bmWidthBytes) * 8);
    CMemoryDC memory(bitmap);
    SetViewportOrgEx(memory.dc, 3, 3, nullptr);
    // The region is in device units, so the viewport origin set above does not move it.
    // SelectClipRgn works on a copy, which is why the region can be deleted at once.
    HRGN clip = CreateRectRgn(3, 3, 8, 8);
    SelectClipRgn(memory.dc, clip);
    DeleteObject(clip);
    std::unique_ptr<IDrawSurface> surface(CreateDrawSurfaceForDC(memory.dc));
    ASSERT_TRUE(surface);
    EXPECT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get())) << "a bottom-up section";
    // GDI may hold drawing calls back in a batch. They must be finished before the pixel memory is
    // read directly.
    GdiFlush();
    const auto* words = static_cast<const uint32_t*>(section.dsBm.bmBits);
    int changed = 0;
    for (int i = 0; i < 8 * 8; ++i)
        changed += words[i] != 0 ? 1 : 0;
    EXPECT_EQ(0, changed) << "making the surface draws nothing";
    POINT origin = {};
    GetViewportOrgEx(memory.dc, &origin);
    EXPECT_EQ(3, origin.x);
    EXPECT_EQ(3, origin.y);
    // GetClipBox answers in logical units: the device range 3 to 8 less the origin 3 gives 0 to 5.
    RECT box = {};
    GetClipBox(memory.dc, &box);
    EXPECT_EQ(0, box.left) << "logical: the clip starts at the origin";
    EXPECT_EQ(5, box.right);
    surface.reset();
    DeleteObject(bitmap);
}

// A bitmap compatible with the screen is no DIB section and has no pixel memory to offer, so the
// factory declines it.
TEST(CreateDrawSurfaceForDC, DeviceDependentBitmapGivesNull)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    CMemoryDC memory(bitmap);
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDrawSurfaceForDC(memory.dc));
    // No surface took the DC over, so the test undoes its own steps: the old bitmap goes back in,
    // then the DC and the bitmap are deleted.
    SelectObject(memory.dc, memory.original);
    DeleteDC(memory.dc);
    DeleteObject(bitmap);
}

// A new memory DC is not empty: it holds a stock bitmap of one monochrome pixel, which is not a
// DIB section. That gives null, as a null DC does.
TEST(CreateDrawSurfaceForDC, MemoryDCWithoutBitmapGivesNull)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDrawSurfaceForDC(dc));
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDrawSurfaceForDC(nullptr));
    DeleteDC(dc);
}

// Two endings are compared. A surface whose DC was detached leaves the DC alone, with the bitmap
// still selected; a surface that keeps its DC selects the previous bitmap back and then deletes
// the DC.
TEST(BitmapSurface, DestructionSelectsThePreviousBitmapBack)
{
    HBITMAP bitmap = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(4, 4), 32);
    CMemoryDC memory(bitmap);
    CBitmapSurface* surface = Orvel::Graphics::CreateBitmapSurfaceForDC(memory.dc);
    ASSERT_NE(nullptr, surface);
    surface->SetPreviousBitmap(memory.original);
    // take the DC back so that it survives the surface
    HDC dc = surface->DetachDC();
    EXPECT_EQ(memory.dc, dc);
    delete surface;
    EXPECT_TRUE(IsLiveDC(dc));
    EXPECT_EQ(bitmap, GetCurrentObject(dc, OBJ_BITMAP));

    // The same DC can be wrapped again, as the first surface gave it up. This time it is not
    // detached and goes with the surface.
    CBitmapSurface* second = Orvel::Graphics::CreateBitmapSurfaceForDC(dc);
    ASSERT_NE(nullptr, second);
    second->SetPreviousBitmap(memory.original);
    EXPECT_EQ(memory.original, second->GetPreviousBitmap());
    delete second;
    // the bitmap was deselected before the DC went: it can be selected again
    HDC other = CreateCompatibleDC(nullptr);
    // SelectObject returns null for a bitmap that another DC still holds, so a non-null result
    // shows that it was let go.
    EXPECT_NE(nullptr, SelectObject(other, bitmap));
    DeleteDC(other);
    EXPECT_TRUE(IsLiveGDIObject(bitmap));
    DeleteObject(bitmap);
}

// The surface is built directly, without the factory, around a 1-bit section.
TEST(BitmapSurface, DrawsIntoTheBitmap)
{
    HBITMAP bitmap = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(8, 8), 1);
    CMemoryDC memory(bitmap);
    {
        CBitmapSurface surface(bitmap, memory.dc);
        surface.SetPreviousBitmap(memory.original);
        surface.SetBackgroundColor(CRGBColor(255, 255, 255));
        // The arguments are x, y, width and height, and the fill uses the background colour:
        // columns 0 to 3 of all 8 rows become white.
        surface.FillRectangle(C2DRectangle(0, 0, 4, 8));
    }
    EXPECT_TRUE(IsLiveGDIObject(bitmap));
    // 1 bit per pixel, rows of 4 bytes, bottom-up: the first byte of each row
    // holds columns 0 to 7, the left half white
    GdiFlush();
    const uint8_t* bytes = static_cast<const uint8_t*>(Orvel::Graphics::GetBitmapBits(bitmap));
    ASSERT_NE(nullptr, bytes);
    // The highest bit is the leftmost pixel and a set bit is white, so four white and four black
    // pixels read 1111 0000, or 0xF0.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(0xF0, bytes[row * 4]) << row;
    DeleteObject(bitmap);
}

// ---- a bitmap's own draw surface

TEST(DIBBitmap, DrawSurfaceDrawsIntoTheSection)
{
    CDIBBitmap bitmap(C2DSize(8, 8), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    ASSERT_TRUE(surface);
    ASSERT_NE(nullptr, surface->GetBitmap());
    EXPECT_EQ(bitmap.GetHandle(), surface->GetBitmap()->GetHandle());
    // A 1 by 1 fill at (2, 3) must colour that pixel and leave its neighbour (3, 3) at the zero a
    // new section starts with.
    surface->SetBackgroundColor(CRGBColor(10, 20, 30));
    surface->FillRectangle(C2DRectangle(2, 3, 1, 1));
    surface.reset();
    GdiFlush();
    EXPECT_TRUE(SameColor(CRGBColor(10, 20, 30), GetBitmapPixel(bitmap, C2DPoint(2, 3))));
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), GetBitmapPixel(bitmap, C2DPoint(3, 3))));
    // the surface gave the bitmap back: a second surface can select it
    std::unique_ptr<IDrawSurface> again(bitmap.CreateDrawSurface(nullptr));
    EXPECT_TRUE(again);
}

// The reference surface lends neither its DC nor its depth: the new surface has a DC of its own
// and keeps the 24 bits of its bitmap beside a 32-bit reference. The cast covers the const
// overload.
TEST(DIBBitmap, DrawSurfaceWithAReferenceSurface)
{
    CDIBBitmap reference(C2DSize(2, 2), 32);
    std::unique_ptr<IDrawSurface> referenceSurface(reference.CreateDrawSurface(nullptr));
    ASSERT_TRUE(referenceSurface);
    CDIBBitmap bitmap(C2DSize(4, 4), 24);
    std::unique_ptr<IDrawSurface> surface(
        static_cast<const CDIBBitmap&>(bitmap).CreateDrawSurface(referenceSurface.get()));
    ASSERT_TRUE(surface);
    EXPECT_NE(referenceSurface->GetDC(), surface->GetDC());
    EXPECT_EQ(24u, surface->GetBitmap()->GetBitsPerPixel());
}

// The first surface keeps the bitmap selected, so a second DC cannot take it and the call gives
// null instead of a surface without a bitmap.
TEST(DIBBitmap, NoSurfaceWhileTheBitmapIsSelectedElsewhere)
{
    CDIBBitmap bitmap(C2DSize(4, 4), 32);
    std::unique_ptr<IDrawSurface> first(bitmap.CreateDrawSurface(nullptr));
    ASSERT_TRUE(first);
    EXPECT_EQ(nullptr, bitmap.CreateDrawSurface(nullptr));
}

// ---- pixel access through GDI

TEST(SysBitmapPixelAccess, OneBitMaskReadsBlackOrWhite)
{
    // The mask takes 8 bytes, 4 for each row with padding. Image row 0 is stored second and so
    // starts at byte 4.
    CDIBBitmap mask(C2DSize(8, 2), 1);
    // pixel (1, 0) lies in the last stored row: bit 6 of its first byte
    static_cast<uint8_t*>(mask.GetBits())[4] = 0x40;
    std::unique_ptr<IRGBPixelAccess> access(mask.CreateRGBPixelAccess());
    ASSERT_TRUE(access);
    EXPECT_NE(nullptr, dynamic_cast<CSysBitmapPixelAccess*>(access.get()));
    EXPECT_TRUE(SameColor(CRGBColor(255, 255, 255), access->GetPixel(C2DPoint(1, 0))));
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), access->GetPixel(C2DPoint(0, 0))));
    // Same column, other row: this pixel would read white if the rows were not flipped.
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), access->GetPixel(C2DPoint(1, 1))));
    // Image row 1 is stored first and column 7 is the lowest bit of its byte, hence the 0x01
    // expected in byte 0.
    access->SetPixel(C2DPoint(7, 1), CRGBColor(255, 255, 255));
    // The access holds the mask in a DC. Without this reset the GetBitmapPixel calls below could
    // not select it and would read black.
    access.reset();
    GdiFlush();
    EXPECT_EQ(0x01, static_cast<const uint8_t*>(mask.GetBits())[0]);
    EXPECT_TRUE(SameColor(CRGBColor(255, 255, 255), GetBitmapPixel(mask, C2DPoint(7, 1))));
    // Column 8 is one past the width and reads black.
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), GetBitmapPixel(mask, C2DPoint(8, 1))));
}

TEST(SysBitmapPixelAccess, NoAccessWhileTheMaskIsSelectedElsewhere)
{
    CDIBBitmap mask(C2DSize(8, 2), 1);
    // All 8 bytes set makes the mask white, so the black read below can only come from the refused
    // access, and white returns once the holder is gone.
    std::memset(mask.GetBits(), 0xFF, 8);
    std::unique_ptr<IDrawSurface> holder(mask.CreateDrawSurface(nullptr));
    ASSERT_TRUE(holder);
    // the mask cannot be selected into a second DC: nothing reads it
    EXPECT_EQ(nullptr, mask.CreateRGBPixelAccess());
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), GetBitmapPixel(mask, C2DPoint(1, 1))));
    holder.reset();
    EXPECT_TRUE(SameColor(CRGBColor(255, 255, 255), GetBitmapPixel(mask, C2DPoint(1, 1))));
}

// GDI reports a failed read as CLR_INVALID, 0xFFFFFFFF, whose three colour bytes are 255 each,
// which is white. GetBitmapPixel differs: it gives black when it gets no access. Writing to a null
// DC must simply pass.
TEST(PixelAccess, FailedReadGivesWhite)
{
    Orvel::Graphics::CPixelAccess access(nullptr);
    EXPECT_TRUE(SameColor(CRGBColor(255, 255, 255), access.GetPixel(C2DPoint(0, 0))));
    access.SetPixel(C2DPoint(0, 0), CRGBColor(1, 2, 3));
}

// At 24 bits the channels are stored whole, so the colour comes back exactly, both from GDI and
// from the access itself.
TEST(PixelAccess, ReadsAndWritesTheDC)
{
    HBITMAP bitmap = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(4, 4), 24);
    CMemoryDC memory(bitmap);
    Orvel::Graphics::CPixelAccess access(memory.dc);
    access.SetPixel(C2DPoint(2, 1), CRGBColor(200, 100, 50));
    EXPECT_EQ(RGB(200, 100, 50), GetPixel(memory.dc, 2, 1));
    EXPECT_TRUE(SameColor(CRGBColor(200, 100, 50), access.GetPixel(C2DPoint(2, 1))));
    SelectObject(memory.dc, memory.original);
    DeleteDC(memory.dc);
    DeleteObject(bitmap);
}

// ---- off-screens

TEST(DDBOffscreen, ZeroSizeHasNoBitmap)
{
    // One zero side is enough to leave the off-screen without a bitmap, and its size then reads 0
    // x 0: the 10 of 0 x 10 is not remembered.
    const C2DSize sizes[] = {C2DSize(0, 10), C2DSize(10, 0), C2DSize(0, 0)};
    for (const C2DSize& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        CDDBOffscreen offscreen(size, nullptr);
        EXPECT_EQ(nullptr, offscreen.GetHandle());
        EXPECT_EQ(C2DSize(0, 0), offscreen.GetSize());
        EXPECT_EQ(nullptr, offscreen.CreateDrawSurface(nullptr));
    }
}

// This bitmap gives no direct view of its pixels, so the result is checked by drawing the
// off-screen into a 32-bit section and reading that.
TEST(DDBOffscreen, SurfaceDrawsIntoTheBitmap)
{
    CDDBOffscreen offscreen(C2DSize(6, 5), nullptr);
    ASSERT_NE(nullptr, offscreen.GetHandle());
    EXPECT_EQ(C2DSize(6, 5), offscreen.GetSize());
    HBITMAP handle = offscreen.GetHandle();
    {
        // The inner scope ends the surface, so the bitmap is in no DC when it is copied below.
        std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
        ASSERT_TRUE(surface);
        EXPECT_EQ(handle, GetCurrentObject(surface->GetDC(), OBJ_BITMAP));
        surface->SetBackgroundColor(CRGBColor(255, 0, 0));
        surface->FillRectangle(C2DRectangle(0, 0, 6, 5));
    }
    EXPECT_TRUE(IsLiveGDIObject(handle));
    // copy into a section to read it back
    CDIBBitmap copy(C2DSize(6, 5), 32);
    std::unique_ptr<IDrawSurface> target(copy.CreateDrawSurface(nullptr));
    target->DrawOffscreen(offscreen, C2DPoint(0, 0));
    target.reset();
    GdiFlush();
    // The last pixel of a 6 x 5 image: it is red only if both the fill and the copy reached the
    // far corner.
    EXPECT_TRUE(SameColor(CRGBColor(255, 0, 0), GetBitmapPixel(copy, C2DPoint(5, 4))));
}

// The reference surface sets the format of the new bitmap, and the same surface can then serve as
// reference for drawing on it.
TEST(DDBOffscreen, CompatibleWithTheReferenceSurface)
{
    CDIBBitmap reference(C2DSize(2, 2), 32);
    std::unique_ptr<IDrawSurface> referenceSurface(reference.CreateDrawSurface(nullptr));
    CDDBOffscreen offscreen(C2DSize(3, 3), referenceSurface.get());
    ASSERT_NE(nullptr, offscreen.GetHandle());
    // a bitmap compatible with a memory DC takes the depth of its bitmap
    EXPECT_EQ(32u, Orvel::Graphics::GetBitmapBitsPerPixel(offscreen.GetHandle()));
    std::unique_ptr<IDrawSurface> surface(
        static_cast<const CDDBOffscreen&>(offscreen).CreateDrawSurface(referenceSurface.get()));
    EXPECT_TRUE(surface);
}

// Attach takes ownership: the bitmap held before is deleted when another replaces it, and the last
// one goes with the off-screen. The test therefore deletes neither handle itself.
TEST(Offscreen, AttachOwnsAndReplacesTheBitmap)
{
    HBITMAP first = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(2, 2), 32);
    HBITMAP second = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(3, 4), 32);
    {
        COffscreen offscreen;
        EXPECT_EQ(nullptr, offscreen.GetHandle());
        EXPECT_EQ(C2DSize(0, 0), offscreen.GetSize());
        EXPECT_EQ(nullptr, offscreen.CreateDrawSurface(nullptr));
        offscreen.Attach(first);
        EXPECT_EQ(first, static_cast<const COffscreen&>(offscreen).GetHandle());
        offscreen.Attach(second);
        EXPECT_FALSE(IsLiveGDIObject(first));
        EXPECT_EQ(C2DSize(3, 4), offscreen.GetSize());
        // the handle already held is kept, not deleted
        offscreen.Attach(second);
        EXPECT_TRUE(IsLiveGDIObject(second));
        EXPECT_EQ(second, static_cast<const COffscreen&>(offscreen).GetHandle());
        EXPECT_EQ(C2DSize(3, 4), offscreen.GetSize());
    }
    EXPECT_FALSE(IsLiveGDIObject(second));
}
