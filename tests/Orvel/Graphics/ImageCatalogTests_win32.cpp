/*
 * Checks the image catalogs, which map an index to an element made of an image, an optional mouse
 * mask and a way of drawing. Images and masks are built in memory, and their reference counts show
 * when an entry takes or releases its holders. Drawing goes to a recording surface, whose list of
 * calls is then compared with the expected source, destination and size. Indexes outside the
 * catalog behave like empty entries throughout: they draw nothing, hit nothing and have size 0 x
 * 0.
 */
#include "Orvel/Graphics/ImageCatalog_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/Image_win32.h"
#include "tests/Orvel/Graphics/ImageTestSupport_win32.h"
#include "tests/Orvel/Graphics/RecordingSurface_win32.h"

using namespace Orvel::Graphics;
using namespace ImageTestSupport;

namespace
{

// The returned image is itself one holder of its bitmap, so the tests expect a reference count of
// 1 whenever no catalog holds it.
std::unique_ptr<ISharedImage> MakeImage(int32_t width, int32_t height, CRGBColor fill = CRGBColor(1, 2, 3))
{
    return std::make_unique<CSharedImage>(MakeSection(width, height, fill));
}

// A 32-bit mouse mask, black but for the listed pixels.
std::unique_ptr<CDIBBitmap> MakeMask(int32_t width, int32_t height)
{
    // Nothing is painted here: the mask relies on a new bitmap starting out black, and the tests
    // then set the pixels that should answer the mouse.
    auto mask = std::make_unique<CDIBBitmap>(C2DSize(width, height), 32);
    return mask;
}

// Writes one 32-bit pixel as alpha, red, green, blue from the high byte down, with alpha 255; (50,
// 50, 50) becomes 0xFF323232. The channels may differ, which lets a test check how they are
// weighted into a grey.
void SetGrey(CDIBBitmap& mask, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b)
{
    SetDIBWord(mask.GetHandle(), x, y, 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
}

} // namespace

TEST(ImageCatalog, StartsWithEmptyEntries)
{
    CImageCatalog catalog(3);
    EXPECT_EQ(3, catalog.GetCount());
    CRecordingSurface surface;
    // Runs one step past both ends, so that -1 and 3 are held to the same results as the empty
    // entries 0 to 2.
    for (int32_t i = -1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(nullptr, catalog.GetEntry(i));
        EXPECT_EQ(C2DSize(0, 0), catalog.GetImageSize(i));
        EXPECT_FALSE(catalog.HitTest(i, C2DPoint(0, 0), 0.2f, C2DPoint(0, 0)));
        catalog.DrawEntry(i, surface, C2DRectangle(0, 0, 5, 5), C2DPoint(0, 0));
    }
    EXPECT_TRUE(surface.calls.empty());
    // Two empty entries do not count as the same image, not even an entry compared with itself.
    EXPECT_FALSE(catalog.IsSameImage(0, 0));
    // A negative count gives an empty catalog.
    EXPECT_EQ(0, CImageCatalog(-4).GetCount());
}

TEST(ImageCatalog, KeepsHoldersOfItsOwn)
{
    auto image = MakeImage(4, 3);
    auto mask = MakeMask(4, 3);
    {
        // The inner block destroys the catalog before the last check, which shows that its
        // destructor gives back what the entries held.
        CImageCatalog catalog(2);
        catalog.SetImage(0, image.get(), mask.get());
        // One holder is the test's own and one is the catalog's. The equal handles below show that
        // the bitmap is shared and not copied.
        EXPECT_EQ(2u, image->GetReferenceCount());
        EXPECT_EQ(2u, mask->GetReferenceCount());
        ASSERT_NE(nullptr, catalog.GetEntry(0));
        EXPECT_EQ(image->GetHandle(), catalog.GetEntry(0)->GetImage().GetHandle());
        EXPECT_EQ(mask->GetHandle(), catalog.GetEntry(0)->GetMouseMask()->GetHandle());
        EXPECT_EQ(C2DSize(4, 3), catalog.GetImageSize(0));

        // replacing the entry releases the old element's holders
        catalog.SetAlphaImage(0, image.get(), nullptr, 255);
        // The count stays at 2 because the new element's holder takes the place of the old one.
        // The mask falls back to 1, as the new element was given none.
        EXPECT_EQ(2u, image->GetReferenceCount());
        EXPECT_EQ(1u, mask->GetReferenceCount());
        EXPECT_EQ(nullptr, catalog.GetEntry(0)->GetMouseMask());
        // A second entry takes a holder of its own, even for an image that is already in the
        // catalog: the test, entry 0 and entry 1 make 3.
        catalog.SetImage(1, image.get(), nullptr);
        EXPECT_EQ(3u, image->GetReferenceCount());
    }
    EXPECT_EQ(1u, image->GetReferenceCount());
}

TEST(ImageCatalog, IndexesOutOfRangeAreIgnored)
{
    auto image = MakeImage(4, 3);
    CImageCatalog catalog(2);
    // With two entries, 2 is the first index past the end. An ignored call must not leave a holder
    // behind either, hence the reference count check after the loop.
    for (int32_t index : {-1, 2, 100})
    {
        SCOPED_TRACE(index);
        catalog.SetImage(index, image.get(), nullptr);
        catalog.SetAlphaImage(index, image.get(), nullptr, 255);
    }
    EXPECT_EQ(1u, image->GetReferenceCount());
    EXPECT_EQ(nullptr, catalog.GetEntry(0));
    EXPECT_EQ(nullptr, catalog.GetEntry(1));
}

TEST(ImageCatalog, ANullImageEmptiesTheEntry)
{
    auto image = MakeImage(4, 3);
    CImageCatalog catalog(1);
    // Both setters are tried, since either one must clear the entry and drop its holder when it is
    // given a null image.
    catalog.SetImage(0, image.get(), nullptr);
    catalog.SetImage(0, nullptr, nullptr);
    EXPECT_EQ(nullptr, catalog.GetEntry(0));
    catalog.SetAlphaImage(0, image.get(), nullptr, 255);
    catalog.SetAlphaImage(0, nullptr, nullptr, 255);
    EXPECT_EQ(nullptr, catalog.GetEntry(0));
    EXPECT_EQ(1u, image->GetReferenceCount());
}

TEST(ImageCatalog, ElementKindsDrawAndReportTransparency)
{
    auto image = MakeImage(10, 8);
    CImageCatalog catalog(2);
    catalog.SetImage(0, image.get(), nullptr);
    // The alpha element counts as transparent because of its kind. The opacity of 200 must reach
    // the surface unchanged.
    catalog.SetAlphaImage(1, image.get(), nullptr, 200);
    EXPECT_FALSE(catalog.GetEntry(0)->IsTransparent());
    EXPECT_TRUE(catalog.GetEntry(1)->IsTransparent());

    CRecordingSurface surface;
    // Both entries get the same rectangle and destination, so one loop can check both calls: (1,
    // 2, 3, 4) must arrive as source corner (1, 2) and size 3 x 4.
    catalog.DrawEntry(0, surface, C2DRectangle(1, 2, 3, 4), C2DPoint(5, 6));
    catalog.DrawEntry(1, surface, C2DRectangle(1, 2, 3, 4), C2DPoint(5, 6));
    ASSERT_EQ(2u, surface.calls.size());
    EXPECT_EQ("image", surface.calls[0].what);
    EXPECT_EQ("imageAlpha", surface.calls[1].what);
    EXPECT_EQ(200, surface.calls[1].opacity);
    for (const auto& call : surface.calls)
    {
        EXPECT_EQ(C2DPoint(1, 2), call.from);
        EXPECT_EQ(C2DPoint(5, 6), call.to);
        EXPECT_EQ(C2DSize(3, 4), call.size);
        // Handles are compared rather than object addresses, because an element draws from its own
        // holder of the bitmap and not from the object passed in.
        EXPECT_EQ(catalog.GetEntry(0)->GetImage().GetHandle(),
                  static_cast<const IImage*>(call.source)->GetHandle());
    }
}

TEST(ImageCatalog, DrawPartCutsTheSourceToTheImage)
{
    auto image = MakeImage(10, 8);
    CNormalImageElement element(*image, nullptr);
    struct Row
    {
        C2DRectangle source;
        C2DPoint destination;
        C2DPoint from;
        C2DSize size;
    };
    // The image is 10 x 8. A source of (5, 5, 20, 20) is cut to 10 - 5 = 5 by 8 - 5 = 3. From (-2,
    // -3, 6, 6) the part up to column 4 and row 3 remains. A source that starts at column 12 keeps
    // its corner but has width 0.
    const Row rows[] = {
        {C2DRectangle(0, 0, 10, 8), C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(10, 8)},
        {C2DRectangle(5, 5, 20, 20), C2DPoint(3, 4), C2DPoint(5, 5), C2DSize(5, 3)},
        // a negative corner: the part starts at 0, the destination stays
        {C2DRectangle(-2, -3, 6, 6), C2DPoint(7, 7), C2DPoint(0, 0), C2DSize(4, 3)},
        {C2DRectangle(12, 0, 4, 4), C2DPoint(1, 1), C2DPoint(12, 0), C2DSize(0, 4)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.source.x << "," << row.source.y << "," << row.source.width
                                        << "," << row.source.height);
        CRecordingSurface surface;
        element.DrawPart(surface, row.source, row.destination);
        // One call is expected for each row, including the last: a part with nothing left still
        // reaches the surface, with an empty size.
        ASSERT_EQ(1u, surface.calls.size());
        EXPECT_EQ(row.from, surface.calls[0].from);
        EXPECT_EQ(row.destination, surface.calls[0].to);
        EXPECT_EQ(row.size, surface.calls[0].size);
    }

    CRecordingSurface surface;
    // Drawing at a point uses the whole image. A negative destination is passed on as it is, and
    // cutting there is left to the surface.
    element.DrawAt(surface, C2DPoint(-4, 9));
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ(C2DPoint(0, 0), surface.calls[0].from);
    EXPECT_EQ(C2DPoint(-4, 9), surface.calls[0].to);
    EXPECT_EQ(C2DSize(10, 8), surface.calls[0].size);
}

TEST(ImageCatalog, HitTestWithoutMaskIsTheImageRectangle)
{
    auto image = MakeImage(10, 8);
    CImageCatalog catalog(1);
    catalog.SetImage(0, image.get(), nullptr);
    struct Row
    {
        C2DPoint point;
        C2DPoint origin;
        bool hit;
    };
    // The right and bottom edges are outside: for 10 x 8 the last hit is (9, 7). The origin is
    // subtracted first, so (12, 10) with origin (3, 3) becomes (9, 7) and hits, while (13, 3)
    // becomes (10, 0) and misses.
    const Row rows[] = {
        {C2DPoint(0, 0), C2DPoint(0, 0), true},   {C2DPoint(9, 7), C2DPoint(0, 0), true},
        {C2DPoint(10, 0), C2DPoint(0, 0), false}, {C2DPoint(0, 8), C2DPoint(0, 0), false},
        {C2DPoint(-1, 0), C2DPoint(0, 0), false}, {C2DPoint(0, -1), C2DPoint(0, 0), false},
        {C2DPoint(12, 10), C2DPoint(3, 3), true}, {C2DPoint(13, 3), C2DPoint(3, 3), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.point.x << "," << row.point.y << " origin " << row.origin.x
                                        << "," << row.origin.y);
        EXPECT_EQ(row.hit, catalog.HitTest(0, row.point, 0.2f, row.origin));
    }
}

TEST(ImageCatalog, HitTestWithMaskUsesTheGreyThreshold)
{
    auto image = MakeImage(10, 10);
    // The mask is smaller than the image on purpose, so that the checks after the loop can tell
    // the bounds of the mask from those of the image.
    auto mask = MakeMask(6, 1);
    // A threshold of 0.2 means 0.2 * 255 = 51, and a grey of exactly 51 hits. The grey is (R + 2G
    // + B) / 4 with the fraction cut, so green counts twice.
    SetGrey(*mask, 0, 0, 50, 50, 50);
    SetGrey(*mask, 1, 0, 51, 51, 51);
    SetGrey(*mask, 2, 0, 255, 255, 255);
    SetGrey(*mask, 3, 0, 0, 0, 0);
    SetGrey(*mask, 4, 0, 0, 102, 0); // grey (204) / 4 = 51
    SetGrey(*mask, 5, 0, 203, 0, 0); // grey 203 / 4 = 50
    CImageCatalog catalog(1);
    catalog.SetAlphaImage(0, image.get(), mask.get(), 255);
    const bool expected[6] = {false, true, true, false, true, false};
    for (int32_t x = 0; x < 6; ++x)
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(expected[x], catalog.HitTest(0, C2DPoint(x, 0), 0.2f, C2DPoint(0, 0)));
    }
    // outside the mask nothing hits, even inside the image
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(2, 1), 0.2f, C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(6, 0), 0.2f, C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(-1, 0), 0.2f, C2DPoint(0, 0)));
    // the origin moves the mask
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(12, 5), 0.2f, C2DPoint(10, 5)));
}

TEST(ImageCatalog, SameImageMeansTheSameBitmap)
{
    auto strip = MakeImage(4, 4);
    auto other = MakeImage(4, 4);
    // The clone is a second holder of strip's bitmap, whereas other has the same size and colour
    // in a bitmap of its own. Entries 0 and 1 therefore match although their element kinds differ,
    // and entries 0 and 2 do not.
    std::unique_ptr<ISharedImage> clone(strip->Clone());
    CImageCatalog catalog(4);
    catalog.SetImage(0, strip.get(), nullptr);
    catalog.SetAlphaImage(1, clone.get(), nullptr, 255);
    catalog.SetImage(2, other.get(), nullptr);
    EXPECT_TRUE(catalog.IsSameImage(0, 1));
    EXPECT_TRUE(catalog.IsSameImage(1, 0));
    EXPECT_FALSE(catalog.IsSameImage(0, 2));
    EXPECT_FALSE(catalog.IsSameImage(0, 3)); // empty entry
    EXPECT_FALSE(catalog.IsSameImage(3, 3));
    EXPECT_FALSE(catalog.IsSameImage(0, 4)); // out of range
}

TEST(ImageCatalog, DynamicCountKeepsTheEntriesBelow)
{
    // The two sizes differ, so the size reported after the count changes tells which image
    // survived.
    auto a = MakeImage(1, 1);
    auto b = MakeImage(2, 2);
    CDynamicImageCatalog catalog;
    EXPECT_EQ(0, catalog.GetCount());
    catalog.SetImage(0, a.get(), nullptr); // ignored: no entry yet
    EXPECT_EQ(1u, a->GetReferenceCount());
    catalog.SetCount(3);
    catalog.SetImage(0, a.get(), nullptr);
    catalog.SetImage(2, b.get(), nullptr);
    // Shrinking destroys entry 2 and releases b, while entry 0 keeps its image.
    catalog.SetCount(1);
    EXPECT_EQ(1, catalog.GetCount());
    EXPECT_EQ(2u, a->GetReferenceCount());
    EXPECT_EQ(1u, b->GetReferenceCount());
    // Growing again adds empty entries; what entry 2 held earlier does not come back.
    catalog.SetCount(4);
    EXPECT_EQ(C2DSize(1, 1), catalog.GetImageSize(0));
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(nullptr, catalog.GetEntry(i));
    // A negative count acts as 0 and releases the remaining image.
    catalog.SetCount(-1);
    EXPECT_EQ(0, catalog.GetCount());
    EXPECT_EQ(1u, a->GetReferenceCount());
}

TEST(ImageCatalog, HugeCountsStopAtTheBound)
{
    // One count lies just past the bound and one is the largest possible. Both are cut to the
    // bound, by the constructor as well as by SetCount.
    for (int32_t count : {INT32_MAX, CImageCatalog::kMaxCount + 1})
    {
        SCOPED_TRACE(count);
        CImageCatalog fixed(count);
        EXPECT_EQ(CImageCatalog::kMaxCount, fixed.GetCount());
        CDynamicImageCatalog dynamic;
        dynamic.SetCount(count);
        EXPECT_EQ(CImageCatalog::kMaxCount, dynamic.GetCount());
        EXPECT_EQ(nullptr, dynamic.GetEntry(CImageCatalog::kMaxCount - 1));
    }
    // The bound itself is still allowed.
    CImageCatalog exact(CImageCatalog::kMaxCount);
    EXPECT_EQ(CImageCatalog::kMaxCount, exact.GetCount());
}
