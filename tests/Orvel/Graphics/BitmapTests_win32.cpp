/*
 * Checks the bitmap classes and helpers: creating DIB sections, reading and writing pixels,
 * sharing one GDI handle among several owners, converting to 32 bits and loading BMP files.
 * Sharing rests on a counted record: a clone or an image adds a holder, and the GDI object is
 * deleted when the last holder leaves. Pixel checks write on one path and read on another, such as
 * the pixel access against raw memory or GDI. Sections are stored bottom-up, so image row 0 is the
 * last stored row and the expected offsets are worked out from that.
 */
#include "Orvel/Graphics/Bitmap_win32.h"

#include <gtest/gtest.h>

#include "Orvel/Graphics/ColorAssertions.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/Graphics/PixelAccess_win32.h"

using Orvel::Core::C2DPoint;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CBitmap;
using Orvel::Graphics::CBitmapAdapter;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::CSharedBitmap;
using Orvel::Graphics::CSharedGDIHandle;
using Orvel::Graphics::CSysBitmapPixelAccess;
using Orvel::Graphics::IRGBPixelAccess;
using Orvel::Graphics::ISharedBitmap;
using Orvel::Graphics::ISharedImage;

namespace
{

using Orvel::Graphics::Testing::SameColor;

// GDI gives type 0 for a handle that is no longer valid, which is how these tests see that an
// owner has deleted its object.
bool IsLiveGDIObject(HGDIOBJ handle)
{
    return GetObjectType(handle) != 0;
}

// A 24-bit DIB section made here, independently of the code under test.
HBITMAP MakeSection(int32_t width, int32_t height, WORD bitsPerPixel, void** bits)
{
    // The positive height used by the caller makes the rows bottom-up. No palette is filled in,
    // which suits 24 bits, where pixels hold their colour directly. The memory returned through
    // bits belongs to the section and goes when the bitmap is deleted.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Target of the listener below: one call adds one, so the count equals the number of
// notifications.
struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};

} // namespace

// ---- the shared handle record

TEST(SharedGDIHandle, CountsHoldersAndNotifiesEveryChange)
{
    // A brush will do, as the record works for GDI handles of other kinds than bitmaps.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    CSharedGDIHandle* record = new CSharedGDIHandle(brush);
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    // The record is born with one reference, and the listener comes after that, so the first
    // holder is not among the notifications.
    record->AddListener(&listener);
    EXPECT_EQ(1u, record->GetReferenceCount());
    record->AddReference();
    EXPECT_EQ(2u, record->GetReferenceCount());
    EXPECT_EQ(1, counter.count);
    record->Release();
    EXPECT_EQ(1u, record->GetReferenceCount());
    EXPECT_EQ(2, counter.count);
    EXPECT_TRUE(IsLiveGDIObject(brush));
    // The last release notifies too, bringing the counter to 3, and then the brush is gone. The
    // record must not be used after this line.
    record->Release();
    EXPECT_EQ(3, counter.count);
    EXPECT_FALSE(IsLiveGDIObject(brush));
}

// With no handle the final release has nothing to delete and must still work.
TEST(SharedGDIHandle, NullHandleIsAllowed)
{
    CSharedGDIHandle* record = new CSharedGDIHandle(nullptr);
    EXPECT_EQ(nullptr, record->GetHandle());
    record->Release();
}

TEST(SharedGDIHandle, HandleTakenOutIsNotDeleted)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    CSharedGDIHandle* record = new CSharedGDIHandle(brush);
    // Replacing the handle by null does not delete the brush. It passes back to the test, which
    // deletes it at the end.
    record->SetHandle(nullptr);
    record->Release();
    EXPECT_TRUE(IsLiveGDIObject(brush));
    DeleteObject(brush);
}

// ---- creating DIB sections

TEST(CreateDIBSectionBitmap, MakesBottomUpSectionsOfEveryDepth)
{
    for (uint32_t depth : {1u, 8u, 16u, 24u, 32u})
    {
        SCOPED_TRACE(depth);
        HBITMAP handle = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(7, 3), depth);
        ASSERT_NE(nullptr, handle);
        DIBSECTION section = {};
        // GetObject returns the full DIBSECTION size only for a DIB section, so this also proves
        // the kind of bitmap.
        ASSERT_EQ(int(sizeof(section)), GetObjectA(handle, sizeof(section), &section));
        EXPECT_EQ(7, section.dsBmih.biWidth);
        // A positive height in the header means bottom-up rows; a top-down section would show -3.
        EXPECT_EQ(3, section.dsBmih.biHeight);
        EXPECT_EQ(depth, section.dsBmih.biBitCount);
        // GDI may describe a 16-bit section by its bit fields
        if (depth != 16)
        {
            EXPECT_EQ(DWORD(BI_RGB), section.dsBmih.biCompression);
        }
        ASSERT_NE(nullptr, section.dsBm.bmBits);
        const uint8_t* bytes = static_cast<const uint8_t*>(section.dsBm.bmBits);
        // The stride includes the padding to 4 bytes: 7 pixels at 24 bits are 21 bytes, stored as
        // 24, so 72 bytes for the 3 rows must be zero.
        const size_t length = size_t(section.dsBm.bmWidthBytes) * 3;
        for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(0, bytes[i]) << i;
        DeleteObject(handle);
    }
}

// GetDIBColorTable reads the palette of the section selected into a DC, which is why the test
// needs a DC at all.
TEST(CreateDIBSectionBitmap, PalettesAreBlackWhiteAndGreys)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    HBITMAP mask = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(4, 4), 1);
    HGDIOBJ previous = SelectObject(dc, mask);
    RGBQUAD two[2] = {};
    ASSERT_EQ(2u, GetDIBColorTable(dc, 0, 2, two));
    // The channels cannot be negative, so a sum of 0 means that all three are 0: index 0 is black
    // and index 1 white.
    EXPECT_EQ(0, two[0].rgbRed + two[0].rgbGreen + two[0].rgbBlue);
    EXPECT_EQ(255, two[1].rgbRed);
    EXPECT_EQ(255, two[1].rgbGreen);
    EXPECT_EQ(255, two[1].rgbBlue);
    HBITMAP grey = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(4, 4), 8);
    // This also pushes the mask out of the DC. Once the old bitmap is selected back, neither
    // section is in use and both can be deleted.
    SelectObject(dc, grey);
    RGBQUAD all[256] = {};
    ASSERT_EQ(256u, GetDIBColorTable(dc, 0, 256, all));
    // The palette is the identity: index 77 is the grey (77, 77, 77), so an 8-bit pixel value is
    // its own brightness.
    for (int i = 0; i < 256; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, all[i].rgbRed);
        EXPECT_EQ(i, all[i].rgbGreen);
        EXPECT_EQ(i, all[i].rgbBlue);
        EXPECT_EQ(0, all[i].rgbReserved);
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(mask);
    DeleteObject(grey);
}

// Null is the answer to a zero side, a negative width and a depth outside the supported ones.
TEST(CreateDIBSectionBitmap, RefusesEmptySizesAndUnknownDepths)
{
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(0, 5), 32));
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(5, 0), 32));
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(-3, 5), 32));
    // a 4-bit section would need a palette of 16 entries that nobody defines
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(5, 5), 4));
    EXPECT_EQ(nullptr, Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(5, 5), 0));
}

// ---- CDIBBitmap

TEST(DIBBitmap, EmptyBitmapKnowsItsDepth)
{
    // The 5 is not kept: the size of a bitmap without a section is 0 x 0. The depth is remembered
    // apart from the handle, so it still reads 24, and the other calls must cope with the missing
    // pixels.
    CDIBBitmap bitmap(C2DSize(0, 5), 24);
    EXPECT_EQ(nullptr, bitmap.GetHandle());
    EXPECT_EQ(C2DSize(0, 0), bitmap.GetSize());
    EXPECT_EQ(nullptr, bitmap.GetBits());
    bitmap.Clear();
    EXPECT_EQ(nullptr, bitmap.CreateRGBPixelAccess());
    EXPECT_EQ(24u, bitmap.GetBitsPerPixel());
    EXPECT_EQ(nullptr, bitmap.CreateDrawSurface(nullptr));
}

// A bitmap can be emptied and filled again without naming the depth a second time, since SetSize
// uses the one given at construction.
TEST(DIBBitmap, SetSizeEmptiesAndRecreatesWithTheSameDepth)
{
    CDIBBitmap bitmap(C2DSize(4, 3), 16);
    ASSERT_NE(nullptr, bitmap.GetHandle());
    EXPECT_EQ(C2DSize(4, 3), bitmap.GetSize());
    EXPECT_EQ(16u, bitmap.GetBitsPerPixel());
    HBITMAP first = bitmap.GetHandle();
    // An empty size deletes the section at once instead of keeping it for later use.
    bitmap.SetSize(C2DSize(0, 0));
    EXPECT_EQ(nullptr, bitmap.GetHandle());
    EXPECT_FALSE(IsLiveGDIObject(first));
    EXPECT_EQ(16u, bitmap.GetBitsPerPixel());
    bitmap.SetSize(C2DSize(10, 10));
    ASSERT_NE(nullptr, bitmap.GetHandle());
    EXPECT_EQ(C2DSize(10, 10), bitmap.GetSize());
    EXPECT_EQ(16u, bitmap.GetBitsPerPixel());
}

TEST(DIBBitmap, SetSizeToTheSameSizeKeepsTheSection)
{
    CDIBBitmap bitmap(C2DSize(4, 3), 32);
    HBITMAP handle = bitmap.GetHandle();
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
    ASSERT_TRUE(access);
    access->SetPixel(C2DPoint(1, 1), CRGBColor(5, 6, 7));
    access.reset();
    // Asking for the present size changes nothing. A section made anew would be zeroed, so the
    // pixel written above shows that the old one was kept.
    bitmap.SetSize(C2DSize(4, 3));
    EXPECT_EQ(handle, bitmap.GetHandle());
    EXPECT_TRUE(SameColor(CRGBColor(5, 6, 7), GetBitmapPixel(bitmap, C2DPoint(1, 1))));
}

TEST(DIBBitmap, ResizedSectionIsZeroed)
{
    CDIBBitmap bitmap(C2DSize(2, 2), 32);
    // Fills all 16 bytes with a value other than zero, so that old content carried into the new
    // section would show in its 24 bytes. At 32 bits a row needs no padding.
    std::memset(bitmap.GetBits(), 0xAB, 2 * 2 * 4);
    bitmap.SetSize(C2DSize(3, 2));
    ASSERT_NE(nullptr, bitmap.GetBits());
    const uint8_t* bytes = static_cast<const uint8_t*>(bitmap.GetBits());
    for (int i = 0; i < 3 * 2 * 4; ++i)
        EXPECT_EQ(0, bytes[i]) << i;
}

TEST(DIBBitmap, ClearZeroesThePixelsOfEveryDirectDepth)
{
    // rows GDI pads to 4 bytes; the formulas of Clear must cover them all
    for (uint32_t depth : {8u, 16u, 24u, 32u})
    {
        SCOPED_TRACE(depth);
        CDIBBitmap bitmap(C2DSize(5, 3), depth);
        BITMAP info = {};
        ASSERT_NE(0, GetObjectA(bitmap.GetHandle(), sizeof(info), &info));
        // A width of 5 gives padded rows in three of the four depths: 5 bytes become 8, 10 become
        // 12 and 15 become 16; 32 bits need exactly 20. The padding is set and checked as well.
        const size_t length = size_t(info.bmWidthBytes) * 3;
        std::memset(bitmap.GetBits(), 0x5A, length);
        bitmap.Clear();
        const uint8_t* bytes = static_cast<const uint8_t*>(bitmap.GetBits());
        for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(0, bytes[i]) << i;
    }
}

// Clear does nothing at 1 bit: the mask stays white. Code that needs a black mask cannot rely on
// it.
TEST(DIBBitmap, ClearLeavesOneBitMasksAlone)
{
    CDIBBitmap mask(C2DSize(8, 2), 1);
    std::memset(mask.GetBits(), 0xFF, 8);
    mask.Clear();
    EXPECT_EQ(0xFF, static_cast<const uint8_t*>(mask.GetBits())[0]);
}

// ---- pixel access through the bitmap

TEST(DIBBitmap, PixelAccessByDepth)
{
    struct Row
    {
        uint32_t depth;
        // What is read after writing (200, 100, 50). At 16 bits the low three bits of a channel
        // are lost: 100 becomes 12 * 8 = 96 and 50 becomes 6 * 8 = 48, while 200 is a multiple of
        // 8 and survives. At 8 bits a single grey remains, 112, which is not the plain average 350
        // / 3 = 116.
        CRGBColor readBack;
    };
    const Row rows[] = {
        {32, CRGBColor(200, 100, 50)},
        {24, CRGBColor(200, 100, 50)},
        {16, CRGBColor(200, 96, 48)},
        {8, CRGBColor(112, 112, 112)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.depth);
        CDIBBitmap bitmap(C2DSize(3, 2), row.depth);
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
        ASSERT_TRUE(access);
        // These depths are handled without the GDI access that serves 1-bit masks.
        EXPECT_EQ(nullptr, dynamic_cast<CSysBitmapPixelAccess*>(access.get()));
        access->SetPixel(C2DPoint(2, 1), CRGBColor(200, 100, 50));
        EXPECT_TRUE(SameColor(row.readBack, access->GetPixel(C2DPoint(2, 1))));
        // The const overload gives a read-only access that the caller must delete. It is made
        // while the first access still exists and sees the pixel written through it.
        const IRGBPixelAccess* constAccess = static_cast<const CDIBBitmap&>(bitmap).CreateRGBPixelAccess();
        ASSERT_NE(nullptr, constAccess);
        EXPECT_TRUE(SameColor(row.readBack, constAccess->GetPixel(C2DPoint(2, 1))));
        delete constAccess;
    }
}

TEST(DIBBitmap, ThirtyTwoBitWriteStoresOpaqueAlphaBottomUp)
{
    CDIBBitmap bitmap(C2DSize(3, 2), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
    // The value below is alpha 0xFF, then red 0xC8 (200), green 0x64 (100) and blue 0x32 (50).
    // With 3 words to a row, the second stored row starts at word 3. Word 0 belongs to (0, 1), was
    // not written and keeps even its alpha at 0.
    access->SetPixel(C2DPoint(0, 0), CRGBColor(200, 100, 50));
    // (0, 0) is the first pixel of the last stored row
    const uint32_t* words = static_cast<const uint32_t*>(bitmap.GetBits());
    EXPECT_EQ(0xFFC86432u, words[3]);
    EXPECT_EQ(0u, words[0]);
}

// The write goes through the pixel access and the read through GDI at the same coordinates, so
// both must agree on the row order and the order of the colour bytes.
TEST(DIBBitmap, GDISeesWhatThePixelAccessWrites)
{
    CDIBBitmap bitmap(C2DSize(4, 4), 24);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
    access->SetPixel(C2DPoint(1, 0), CRGBColor(10, 20, 30));
    access.reset();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(dc, 1, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
}

TEST(GetBitmapPixel, OutsideReadsBlack)
{
    CDIBBitmap bitmap(C2DSize(3, 2), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
    // The whole image is made white so that a wrong read cannot pass for black. Without a range
    // check (-1, 0) would land on word 3 - 1 = 2, which is the white pixel (2, 1).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            access->SetPixel(C2DPoint(x, y), CRGBColor(255, 255, 255));
    access.reset();
    const C2DPoint outside[] = {C2DPoint(3, 0), C2DPoint(-1, 0), C2DPoint(0, -1), C2DPoint(0, 2)};
    for (const C2DPoint& point : outside)
    {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), GetBitmapPixel(bitmap, point)));
    }
    EXPECT_TRUE(SameColor(CRGBColor(255, 255, 255), GetBitmapPixel(bitmap, C2DPoint(2, 1))));
}

// A bitmap compatible with the screen has a handle but no pixel memory to point to. Creating an
// access gives null, and GetBitmapPixel then falls back to black, as it does outside the image.
TEST(GetBitmapPixel, BitmapWithoutPixelMemoryReadsBlack)
{
    HDC screen = GetDC(nullptr);
    CBitmap bitmap(CreateCompatibleBitmap(screen, 4, 4));
    ReleaseDC(nullptr, screen);
    ASSERT_NE(nullptr, bitmap.GetHandle());
    EXPECT_EQ(nullptr, bitmap.GetBits());
    EXPECT_EQ(nullptr, bitmap.CreateRGBPixelAccess());
    EXPECT_TRUE(SameColor(CRGBColor(0, 0, 0), GetBitmapPixel(bitmap, C2DPoint(1, 1))));
}

// ---- sharing

TEST(SharedBitmap, CloneSharesTheHandleRecord)
{
    // The count goes 1, 2, 3 and back to 1 as the clones come and go, and each holder sees the
    // same number. A clone of a clone joins the same record.
    CDIBBitmap bitmap(C2DSize(2, 2), 32);
    HBITMAP handle = bitmap.GetHandle();
    EXPECT_EQ(1u, bitmap.GetReferenceCount());
    ISharedBitmap* clone = bitmap.Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(handle, clone->GetHandle());
    EXPECT_EQ(2u, bitmap.GetReferenceCount());
    EXPECT_EQ(2u, clone->GetReferenceCount());
    ISharedBitmap* second = static_cast<const ISharedBitmap*>(clone)->Clone();
    EXPECT_EQ(3u, bitmap.GetReferenceCount());
    // Clones belong to the caller. Deleting one drops a reference and leaves the bitmap alive
    // while another holder remains.
    delete second;
    delete clone;
    EXPECT_EQ(1u, bitmap.GetReferenceCount());
    EXPECT_TRUE(IsLiveGDIObject(handle));
}

// The clone outlives the bitmap it came from: when the scope ends the count falls from 2 to 1, and
// the handle dies only with the clone.
TEST(SharedBitmap, LastHolderDeletesTheBitmap)
{
    ISharedBitmap* clone = nullptr;
    HBITMAP handle = nullptr;
    {
        CDIBBitmap bitmap(C2DSize(2, 2), 32);
        handle = bitmap.GetHandle();
        clone = bitmap.Clone();
    }
    EXPECT_TRUE(IsLiveGDIObject(handle));
    EXPECT_EQ(1u, clone->GetReferenceCount());
    EXPECT_EQ(C2DSize(2, 2), clone->GetSize());
    delete clone;
    EXPECT_FALSE(IsLiveGDIObject(handle));
}

// Even without a bitmap there is a record, holding a null handle, so the count is 1 and not 0.
TEST(SharedBitmap, DefaultHasANullHandle)
{
    CSharedBitmap bitmap;
    EXPECT_EQ(nullptr, bitmap.GetHandle());
    EXPECT_EQ(1u, bitmap.GetReferenceCount());
    EXPECT_EQ(C2DSize(0, 0), bitmap.GetSize());
    EXPECT_EQ(0u, bitmap.GetBitsPerPixel());
}

TEST(SharedBitmap, AttachReleasesTheOldRecord)
{
    CSharedBitmap bitmap;
    HBITMAP first = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(2, 2), 24);
    bitmap.Attach(first);
    ISharedBitmap* clone = bitmap.Clone();
    HBITMAP second = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(3, 3), 24);
    // Only this holder moves to a new record. The clone stays behind as the sole holder of the
    // first bitmap, so both counts are 1 and deleting the clone deletes that bitmap.
    bitmap.Attach(second);
    EXPECT_EQ(1u, bitmap.GetReferenceCount());
    EXPECT_EQ(1u, clone->GetReferenceCount());
    EXPECT_EQ(first, clone->GetHandle());
    delete clone;
    EXPECT_FALSE(IsLiveGDIObject(first));
    EXPECT_TRUE(IsLiveGDIObject(second));
}

TEST(SharedBitmap, AttachingTheHeldHandleKeepsIt)
{
    CSharedBitmap bitmap;
    HBITMAP handle = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(2, 2), 24);
    bitmap.Attach(handle);
    ISharedBitmap* clone = bitmap.Clone();
    // The existing record is kept, hence the count of 2. A second record around the same handle
    // would give it two independent owners, and the first to end would delete the bitmap under the
    // other.
    bitmap.Attach(handle);
    EXPECT_TRUE(IsLiveGDIObject(handle));
    EXPECT_EQ(handle, bitmap.GetHandle());
    EXPECT_EQ(2u, bitmap.GetReferenceCount());
    EXPECT_EQ(C2DSize(2, 2), bitmap.GetSize());
    delete clone;
    EXPECT_TRUE(IsLiveGDIObject(handle));
}

// An image made from the bitmap copies no pixels: it holds the same handle and counts as one more
// holder until it is deleted.
TEST(SharedBitmap, ImageSharesTheRecord)
{
    CDIBBitmap bitmap(C2DSize(2, 2), 32);
    HBITMAP handle = bitmap.GetHandle();
    ISharedImage* image = bitmap.CreateImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(handle, image->GetHandle());
    EXPECT_EQ(2u, bitmap.GetReferenceCount());
    delete image;
    EXPECT_EQ(1u, bitmap.GetReferenceCount());
}

TEST(BitmapAdapter, DetachLeavesTheBitmapAlive)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP owned = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(2, 2), 32);
    HGDIOBJ previous = SelectObject(dc, owned);
    {
        // The adapter wraps a bitmap that someone else owns and that is selected into a DC. Once
        // Detach has emptied it, the end of the scope has no handle left to act on, and the bitmap
        // stays alive and selected.
        CBitmapAdapter adapter(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)));
        EXPECT_EQ(owned, adapter.GetHandle());
        EXPECT_EQ(32u, adapter.GetBitsPerPixel());
        EXPECT_EQ(owned, adapter.Detach());
        EXPECT_EQ(nullptr, adapter.GetHandle());
    }
    EXPECT_TRUE(IsLiveGDIObject(owned));
    EXPECT_EQ(owned, GetCurrentObject(dc, OBJ_BITMAP));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(owned);
}

// ---- conversion

TEST(ConvertTo32BitDIB, TwentyFourBitsBecomeOpaqueThirtyTwo)
{
    void* bits = nullptr;
    HBITMAP source = MakeSection(3, 2, 24, &bits);
    ASSERT_NE(nullptr, source);
    // image (x, y) = stored row 1 - y; rows of 12 bytes, bytes B, G, R
    uint8_t* bytes = static_cast<uint8_t*>(bits);
    // The values differ by channel, column and row, so a swapped byte order or a flipped row would
    // show: x = 2 in stored row 1 holds B 21, G 22, R 33.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
        {
            uint8_t* p = bytes + row * 12 + x * 3;
            p[0] = uint8_t(10 * x + 1);
            p[1] = uint8_t(20 * row + 2);
            p[2] = uint8_t(30 + x + row);
        }
    // The call consumes its argument when it converts: the 24-bit source is deleted, and only the
    // result is left for the caller to delete.
    HBITMAP converted = Orvel::Graphics::ConvertTo32BitDIB(source);
    ASSERT_NE(nullptr, converted);
    EXPECT_NE(source, converted);
    EXPECT_FALSE(IsLiveGDIObject(source));
    DIBSECTION section = {};
    ASSERT_EQ(int(sizeof(section)), GetObjectA(converted, sizeof(section), &section));
    EXPECT_EQ(32, section.dsBm.bmBitsPixel);
    EXPECT_EQ(3, section.dsBm.bmWidth);
    EXPECT_EQ(2, section.dsBm.bmHeight);
    const uint8_t* out = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << ", " << row);
            // The offset 12 means something else here: three pixels of 4 bytes, where the source
            // had 9 bytes and 3 of padding. The stored rows keep their order.
            const uint8_t* p = out + row * 12 + x * 4;
            EXPECT_EQ(10 * x + 1, p[0]);
            EXPECT_EQ(20 * row + 2, p[1]);
            EXPECT_EQ(30 + x + row, p[2]);
            EXPECT_EQ(255, p[3]);
        }
    DeleteObject(converted);
}

// With nothing to convert the same handle comes back, so a caller can go on with the result in
// every case and must delete it just once. Null gives null.
TEST(ConvertTo32BitDIB, OtherBitmapsComeBackUnchanged)
{
    for (uint32_t depth : {8u, 16u, 32u})
    {
        SCOPED_TRACE(depth);
        HBITMAP handle = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(3, 2), depth);
        EXPECT_EQ(handle, Orvel::Graphics::ConvertTo32BitDIB(handle));
        EXPECT_TRUE(IsLiveGDIObject(handle));
        DeleteObject(handle);
    }
    EXPECT_EQ(nullptr, Orvel::Graphics::ConvertTo32BitDIB(nullptr));
}

// ---- helpers on bare handles

TEST(BitmapHelpers, DescribeHandles)
{
    HBITMAP section = Orvel::Graphics::CreateDIBSectionBitmap(C2DSize(5, 4), 24);
    EXPECT_NE(nullptr, Orvel::Graphics::GetBitmapBits(section));
    EXPECT_EQ(24u, Orvel::Graphics::GetBitmapBitsPerPixel(section));
    EXPECT_EQ(C2DSize(5, 4), Orvel::Graphics::GetBitmapSize(section));
    // The helpers accept a null handle and answer with null or zeros, so their callers need no
    // check of their own.
    EXPECT_EQ(nullptr, Orvel::Graphics::GetBitmapBits(nullptr));
    EXPECT_EQ(0u, Orvel::Graphics::GetBitmapBitsPerPixel(nullptr));
    EXPECT_EQ(C2DSize(0, 0), Orvel::Graphics::GetBitmapSize(nullptr));

    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a stock monochrome bitmap, which is not a DIB section, so null is
    // expected until the section is selected.
    EXPECT_EQ(nullptr, Orvel::Graphics::GetDIBSectionOfDC(dc));
    HGDIOBJ previous = SelectObject(dc, section);
    EXPECT_EQ(section, Orvel::Graphics::GetDIBSectionOfDC(dc));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(section);
}

// A refusal shows as a null handle, for a null path as for a file that is not there.
TEST(BitmapHelpers, LoaderRefusesEmptyPathsAndMissingFiles)
{
    EXPECT_EQ(nullptr, Orvel::Graphics::LoadBitmapFile(nullptr));
    EXPECT_EQ(nullptr, Orvel::Graphics::LoadBitmapFile(""));
    EXPECT_EQ(nullptr, Orvel::Graphics::LoadBitmapFile("Z:\\no\\such\\file.bmp"));
}

TEST(BitmapHelpers, LoaderRefusesAFileWithLessPixelDataThanItsHeadersPromise)
{
    char directory[MAX_PATH] = {};
    char path[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, directory));
    // With 0 as its third argument the call also creates the file, so the path is unique and the
    // test has to delete it.
    ASSERT_NE(0u, GetTempFileNameA(directory, "bmp", 0, path));
    // 200 x 200, 24 bits: 200 rows of 600 bytes promised, 100 bytes there
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    const uint8_t pixels[100] = {};
    file.bfType = 0x4D42;
    // The pixels start after 14 + 40 = 54 bytes. The size below claims 54 + 120000 bytes, so the
    // headers agree with each other and only the real length of the file gives the shortage away.
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = DWORD(file.bfOffBits + 200 * 600);
    header.biSize = sizeof(header);
    header.biWidth = 200;
    header.biHeight = 200;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::FILE* out = std::fopen(path, "wb");
    ASSERT_NE(nullptr, out);
    std::fwrite(&file, sizeof(file), 1, out);
    std::fwrite(&header, sizeof(header), 1, out);
    std::fwrite(pixels, sizeof(pixels), 1, out);
    std::fclose(out);

    const char* reason = nullptr;
    // On refusal the check sets a reason for the caller. The loader must refuse the same file.
    EXPECT_FALSE(Orvel::Graphics::IsLoadableBMPFile(path, &reason));
    EXPECT_NE(nullptr, reason);
    EXPECT_EQ(nullptr, Orvel::Graphics::LoadBitmapFile(path));
    DeleteFileA(path);
    // The file is deleted by now, so it cannot be opened, and the reason may be left out by
    // passing null.
    EXPECT_FALSE(Orvel::Graphics::IsLoadableBMPFile(path, nullptr));
}

TEST(BitmapHelpers, LoaderOpensABMPFileAsADIBSection)
{
    char directory[MAX_PATH] = {};
    char path[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, directory));
    ASSERT_NE(0u, GetTempFileNameA(directory, "bmp", 0, path));
    // 2 x 2, 24 bits, bottom-up rows of 8 bytes (6 of pixels, 2 of padding)
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    // Here the promise is kept: 54 bytes of headers and 16 of pixels make 70, the true length of
    // the file.
    file.bfSize = DWORD(file.bfOffBits + sizeof(pixels));
    header.biSize = sizeof(header);
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::FILE* out = std::fopen(path, "wb");
    ASSERT_NE(nullptr, out);
    std::fwrite(&file, sizeof(file), 1, out);
    std::fwrite(&header, sizeof(header), 1, out);
    std::fwrite(pixels, sizeof(pixels), 1, out);
    std::fclose(out);

    HBITMAP loaded = Orvel::Graphics::LoadBitmapFile(path);
    // The file can go before the bitmap is examined, since the pixels are in memory once it is
    // loaded.
    DeleteFileA(path);
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(nullptr, Orvel::Graphics::GetBitmapBits(loaded));
    EXPECT_EQ(24u, Orvel::Graphics::GetBitmapBitsPerPixel(loaded));
    EXPECT_EQ(C2DSize(2, 2), Orvel::Graphics::GetBitmapSize(loaded));
    // The bitmap object takes the loaded handle over, so the test does not delete it.
    CBitmap bitmap(loaded);
    // image row 0 is the second stored row: bytes B, G, R = 7, 8, 9
    EXPECT_TRUE(SameColor(CRGBColor(9, 8, 7), GetBitmapPixel(bitmap, C2DPoint(0, 0))));
    // Image row 1 is stored first; its second pixel has the bytes 4, 5, 6 as B, G, R.
    EXPECT_TRUE(SameColor(CRGBColor(6, 5, 4), GetBitmapPixel(bitmap, C2DPoint(1, 1))));
}
