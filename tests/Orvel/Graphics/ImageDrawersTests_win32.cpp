/*
 * Checks the graphics objects that draw an outline, one image out of several, a frame of a film
 * strip, or a single image in normal, repeated or stretched form. Each test sets up an object,
 * draws it into a recording surface, with or without a repaint region, and compares the recorded
 * calls. A listener counts redraw requests, which should come only when a setter changes what is
 * shown. For stretched images the tests also read the pixels of the cached bitmap that was handed
 * to the surface.
 */
#include "Orvel/Graphics/ImageDrawers_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"
#include "Orvel/Graphics/Image_win32.h"
#include "tests/Orvel/Graphics/ImageTestSupport_win32.h"
#include "tests/Orvel/Graphics/RecordingSurface_win32.h"

using namespace Orvel::Graphics;
using namespace ImageTestSupport;

namespace
{

// The image's bitmap is filled with one colour. Tests that need transparency or a pattern
// overwrite its pixels afterwards through the handle.
std::unique_ptr<ISharedImage> MakeImage(int32_t width, int32_t height, CRGBColor fill = CRGBColor(1, 2, 3))
{
    return std::make_unique<CSharedImage>(MakeSection(width, height, fill));
}

// A repaint area given by its bounding box.
class CBoxRegion : public ISimple2DRegion
{
public:
    explicit CBoxRegion(const C2DRectangle& box) : m_box(box) {}
    C2DRectangle GetBoundingBox() const override { return m_box; }
    bool IsEmpty() const override { return m_box.width == 0 || m_box.height == 0; }
    // The caller owns the copy.
    ISimple2DRegion* Clone() const override { return new CBoxRegion(m_box); }
    // Shrinks the stored box in place, unlike GetIntersectionBox, which leaves it alone and
    // returns the overlap.
    void Intersect(const C2DRectangle& r) override { m_box = C2DRectangle::Intersection(m_box, r); }
    void Offset(const C2DPoint& d) override
    {
        m_box.x += d.x;
        m_box.y += d.y;
    }
    C2DRectangle GetIntersectionBox(const C2DRectangle& r) const override
    {
        return C2DRectangle::Intersection(m_box, r);
    }

private:
    C2DRectangle m_box;
};

// Counts the redraw requests of a graphics object and keeps the last area.
class CRedrawCounter
{
public:
    explicit CRedrawCounter(I2DGraphics& graphics)
        : m_graphics(graphics), m_command(this, &CRedrawCounter::OnRedraw)
    {
        // Registered in the body, when the command is fully built. The provider is given the
        // address of a member, so the counter must stay where it is while it listens.
        m_graphics.GetRedrawEventProvider().AddListenerEntry(&m_command);
    }
    // Takes the command off the provider before it is destroyed. The graphics object must still
    // exist here, so the tests declare it before the counter.
    ~CRedrawCounter() { m_graphics.GetRedrawEventProvider().RemoveListener(&m_command); }

    int count = 0;
    // Holds a meaningful area only once count is above 0.
    C2DRectangle last;

private:
    void OnRedraw(const C2DRectangle& area)
    {
        ++count;
        last = area;
    }

    I2DGraphics& m_graphics;
    Orvel::Core::TArgCommand<CRedrawCounter, const C2DRectangle&> m_command;
};

} // namespace

TEST(RectangleGraphics, DrawsItsOutlineUnlessItHasNoSize)
{
    // A new outline has size 0 x 0 and draws nothing, but its colour is already white.
    C2DRectangleGraphics graphics;
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_FALSE(graphics.HitTest(C2DPoint(0, 0)));
    EXPECT_EQ(CRGBColor(255, 255, 255), graphics.GetColor());

    CRecordingSurface empty;
    graphics.Draw(empty, nullptr);
    EXPECT_TRUE(empty.calls.empty());

    // One side above 0 is enough: 10 x 0 still gives a rectangle call, and only 0 x 0 is skipped.
    graphics.SetSize(C2DSize(10, 0));
    CRecordingSurface flat;
    graphics.Draw(flat, nullptr);
    ASSERT_EQ(1u, flat.calls.size());
    EXPECT_EQ("rectangle", flat.calls[0].what);
    EXPECT_EQ(C2DRectangle(0, 0, 10, 0), flat.calls[0].rectangle);
    // Besides the calls, the recording surface keeps the background, pen and colour state that
    // Draw has set.
    EXPECT_EQ(1, flat.transparentBackground);
    EXPECT_EQ(0, flat.penStyle);
    EXPECT_EQ(CRGBColor(255, 255, 255), flat.foreground);

    // the region does not matter
    graphics.SetSize(C2DSize(7, 5));
    graphics.SetColor(CRGBColor(10, 20, 30));
    CRecordingSurface surface;
    // The region covers a single pixel, yet the full 7 x 5 outline is expected.
    const CBoxRegion region(C2DRectangle(2, 2, 1, 1));
    graphics.Draw(surface, &region);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ(C2DRectangle(0, 0, 7, 5), surface.calls[0].rectangle);
    EXPECT_EQ(CRGBColor(10, 20, 30), surface.foreground);
    // The point lies inside the outline and still misses, so this object does not take the mouse.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1)));
}

TEST(RectangleGraphics, ColourChangesRedraw)
{
    C2DRectangleGraphics graphics;
    // The size is set before the counter starts listening, so only colour changes are counted.
    graphics.SetSize(C2DSize(4, 3));
    CRedrawCounter redraws(graphics);
    // White is already the colour, so setting it again must not ask for a redraw.
    graphics.SetColor(CRGBColor(255, 255, 255));
    EXPECT_EQ(0, redraws.count);
    graphics.SetColor(CRGBColor(1, 2, 3));
    EXPECT_EQ(1, redraws.count);
    // The area is in the object's own coordinates: it starts at (0, 0) and covers its whole size.
    EXPECT_EQ(C2DRectangle(0, 0, 4, 3), redraws.last);
    graphics.SetColor(CRGBColor(1, 2, 3));
    EXPECT_EQ(1, redraws.count);
}

TEST(MultiImageDrawer, DrawsTheCurrentEntryAtItsOrigin)
{
    auto small = MakeImage(10, 30);
    auto wide = MakeImage(20, 5);
    CMultiImageDrawer drawer;
    EXPECT_EQ(0, drawer.GetCatalog().GetCount());
    EXPECT_EQ(C2DSize(0, 0), drawer.GetMaxImageSize());
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, small.get(), nullptr);
    drawer.GetCatalog().SetAlphaImage(1, wide.get(), nullptr, 255);
    // The largest width and the largest height are found separately: 20 comes from the second
    // image and 30 from the first, and the empty third entry adds nothing. No single image has to
    // be that large.
    EXPECT_EQ(C2DSize(20, 30), drawer.GetMaxImageSize());
    drawer.SizeToLargestImage();
    EXPECT_EQ(C2DSize(20, 30), drawer.GetSize());

    CRecordingSurface whole;
    // A null region means the whole object. The drawer starts at index 0, so the first image is
    // drawn.
    drawer.Draw(whole, nullptr);
    ASSERT_EQ(1u, whole.calls.size());
    EXPECT_EQ("image", whole.calls[0].what);
    EXPECT_EQ(C2DPoint(0, 0), whole.calls[0].from);
    EXPECT_EQ(C2DPoint(0, 0), whole.calls[0].to);
    EXPECT_EQ(C2DSize(10, 30), whole.calls[0].size); // cut to the image

    drawer.SetIndex(1);
    CRecordingSurface part;
    // The region picks the part of the image as well as its place, so (3, 1) is both source and
    // destination.
    const CBoxRegion region(C2DRectangle(3, 1, 5, 2));
    drawer.Draw(part, &region);
    ASSERT_EQ(1u, part.calls.size());
    EXPECT_EQ("imageAlpha", part.calls[0].what);
    EXPECT_EQ(C2DPoint(3, 1), part.calls[0].from);
    EXPECT_EQ(C2DPoint(3, 1), part.calls[0].to);
    EXPECT_EQ(C2DSize(5, 2), part.calls[0].size);

    // Index 2 is an empty entry, while 3 and -1 are outside the catalog. The drawer accepts them
    // and then shows nothing, counts as transparent and takes no hits.
    for (int32_t index : {2, 3, -1})
    {
        SCOPED_TRACE(index);
        drawer.SetIndex(index);
        CRecordingSurface none;
        drawer.Draw(none, nullptr);
        EXPECT_TRUE(none.calls.empty());
        EXPECT_TRUE(drawer.IsTransparent());
        EXPECT_FALSE(drawer.HitTest(C2DPoint(0, 0)));
    }
}

TEST(MultiImageDrawer, IndexTransparencyAndHitTest)
{
    auto image = MakeImage(10, 30);
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(2);
    drawer.GetCatalog().SetImage(0, image.get(), nullptr);
    drawer.GetCatalog().SetAlphaImage(1, image.get(), nullptr, 255);
    drawer.SizeToLargestImage();
    CRedrawCounter redraws(drawer);

    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest(C2DPoint(9, 29)));
    // Row 30 is the first one below the image.
    EXPECT_FALSE(drawer.HitTest(C2DPoint(9, 30)));
    drawer.SetIndex(0);
    EXPECT_EQ(0, redraws.count);
    // Both entries hold the same image, and still the new index asks for a redraw: this drawer
    // goes by the index, whereas the film strip drawer compares the bitmaps.
    drawer.SetIndex(1);
    EXPECT_EQ(1, redraws.count);
    EXPECT_EQ(C2DRectangle(0, 0, 10, 30), redraws.last);
    EXPECT_TRUE(drawer.IsTransparent());
}

// Sets up three strips of 10 frames: entries 0 and 1 share one of 40 x 400, drawn normally and
// with alpha, and entry 2 is 30 x 200. The frame size is not set here, so a test calls
// UpdateFrameSize once its catalog, frame count and direction are as it wants them. Each test gets
// a fresh fixture, so changes to the drawer do not carry over.
class FilmStripTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The count comes first, because setting an image in an entry that does not exist is
        // ignored.
        drawer.GetCatalog().SetCount(3);
        drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
        drawer.GetCatalog().SetAlphaImage(1, strip.get(), nullptr, 255);
        drawer.GetCatalog().SetImage(2, other.get(), nullptr);
        drawer.SetFrameCount(10);
    }

    std::unique_ptr<ISharedImage> strip = MakeImage(40, 400);
    std::unique_ptr<ISharedImage> other = MakeImage(30, 200);
    CMultiFilmStripDrawer drawer;
};

TEST_F(FilmStripTest, VerticalFramesAreSlicesOfTheStrip)
{
    EXPECT_TRUE(drawer.IsVertical());
    // Ten frames in 400 rows give 40 rows each, and the width is that of the widest strip.
    drawer.UpdateFrameSize();
    EXPECT_EQ(C2DSize(40, 40), drawer.GetSize());

    // Frame 3 starts at row 3 * 40 = 120.
    drawer.SetFrame(3);
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ(C2DPoint(0, 120), surface.calls[0].from);
    EXPECT_EQ(C2DPoint(0, 0), surface.calls[0].to);
    EXPECT_EQ(C2DSize(40, 40), surface.calls[0].size);

    CRecordingSurface part;
    // The region lies within the frame, so only the source moves by the frame's offset: row 120 +
    // 6 = 126 is drawn at row 6.
    const CBoxRegion region(C2DRectangle(5, 6, 7, 8));
    drawer.Draw(part, &region);
    ASSERT_EQ(1u, part.calls.size());
    EXPECT_EQ(C2DPoint(5, 126), part.calls[0].from);
    EXPECT_EQ(C2DPoint(5, 6), part.calls[0].to);
    EXPECT_EQ(C2DSize(7, 8), part.calls[0].size);

    // the other strip (200 high) has its frame 3 at 60
    drawer.SetImageIndex(2);
    CRecordingSurface second;
    drawer.Draw(second, nullptr);
    ASSERT_EQ(1u, second.calls.size());
    EXPECT_EQ(C2DPoint(0, 60), second.calls[0].from);
    EXPECT_EQ(C2DSize(30, 40), second.calls[0].size); // cut to the strip's width
}

TEST_F(FilmStripTest, HorizontalFramesLieSideBySide)
{
    auto horizontal = MakeImage(400, 40);
    drawer.GetCatalog().SetImage(0, horizontal.get(), nullptr);
    // The vertical strips are dropped, since their height of 400 would otherwise set the height of
    // the horizontal frame.
    drawer.GetCatalog().SetCount(1);
    drawer.SetVertical(false);
    drawer.UpdateFrameSize();
    EXPECT_EQ(C2DSize(40, 40), drawer.GetSize());
    // The offset now goes along x: 3 * (400 / 10) = 120.
    drawer.SetFrame(3);
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ(C2DPoint(120, 0), surface.calls[0].from);
    EXPECT_EQ(C2DPoint(0, 0), surface.calls[0].to);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(39, 39)));
}

TEST_F(FilmStripTest, FrameSizeOfTheLargestStrip)
{
    // The new strip is narrower but taller, so the width of 40 still comes from entry 0 and the
    // height is 1000 / 10 = 100.
    auto tall = MakeImage(20, 1000);
    drawer.GetCatalog().SetCount(4);
    drawer.GetCatalog().SetImage(3, tall.get(), nullptr);
    drawer.UpdateFrameSize();
    EXPECT_EQ(C2DSize(40, 100), drawer.GetSize());
    // The division drops the remainder: 1000 / 3 gives 333. The size changes only with the next
    // UpdateFrameSize.
    drawer.SetFrameCount(3);
    drawer.UpdateFrameSize();
    EXPECT_EQ(C2DSize(40, 333), drawer.GetSize());
}

TEST_F(FilmStripTest, SameStripDoesNotRedraw)
{
    drawer.UpdateFrameSize();
    CRedrawCounter redraws(drawer);
    drawer.SetImageIndex(1); // entry 1 shows the same strip as entry 0
    EXPECT_EQ(0, redraws.count);
    // Only the redraw is saved: the index has changed, and the transparency is now that of the
    // alpha entry.
    EXPECT_EQ(1, drawer.GetImageIndex());
    EXPECT_TRUE(drawer.IsTransparent());
    drawer.SetImageIndex(2);
    EXPECT_EQ(1, redraws.count);
    EXPECT_FALSE(drawer.IsTransparent());
    // An index outside the catalog is kept, not refused. The picture disappears, so a redraw is
    // requested.
    drawer.SetImageIndex(7); // out of range
    EXPECT_EQ(2, redraws.count);
    EXPECT_TRUE(drawer.IsTransparent());
    CRecordingSurface none;
    drawer.Draw(none, nullptr);
    EXPECT_TRUE(none.calls.empty());

    // Frame 0 is already shown, so the count stays at 2 until the frame really changes.
    drawer.SetFrame(0);
    EXPECT_EQ(2, redraws.count);
    drawer.SetFrame(4);
    EXPECT_EQ(3, redraws.count);
    EXPECT_EQ(C2DRectangle(0, 0, 40, 40), redraws.last);
}

TEST_F(FilmStripTest, HitTestLooksAtTheCurrentFrame)
{
    auto mask = std::make_unique<CDIBBitmap>(C2DSize(40, 400), 32);
    // only frame 2 (rows 80 to 119) answers the mouse, at its pixel (5, 5)
    SetDIBWord(mask->GetHandle(), 5, 85, 0xFFFFFFFFu);
    drawer.GetCatalog().SetImage(0, strip.get(), mask.get());
    drawer.UpdateFrameSize();
    // Frame 2 starts at row 80, so the point (5, 5) is looked up at row 85, the white pixel.
    drawer.SetFrame(2);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(5, 5)));
    EXPECT_FALSE(drawer.HitTest(C2DPoint(6, 5)));
    // Frame 1 starts at row 40: (5, 5) now reaches row 45, which is black, and (5, 45) reaches row
    // 85.
    drawer.SetFrame(1);
    EXPECT_FALSE(drawer.HitTest(C2DPoint(5, 5)));
    EXPECT_TRUE(drawer.HitTest(C2DPoint(5, 45)));
}

TEST_F(FilmStripTest, AFrameCountBelowOneIsSafe)
{
    // A count of 0 is treated as one frame, so the frame is the full 400 rows and nothing is
    // divided by zero.
    drawer.SetFrameCount(0);
    drawer.UpdateFrameSize();
    EXPECT_EQ(C2DSize(40, 400), drawer.GetSize());
    // With one frame of 400 rows, frame 1 starts at row 400, just below the strip. The draw call
    // is still made, with height 0, and the hit test finds nothing.
    drawer.SetFrame(1);
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ(C2DSize(40, 0), surface.calls[0].size); // past the strip: nothing left
    EXPECT_FALSE(drawer.HitTest(C2DPoint(0, 0)));
}

TEST(ImageGraphics, StartsWithoutImage)
{
    // The catalog has its single entry from the start, but that entry is empty, so size and hit
    // test behave as for no image.
    CImageGraphics graphics;
    EXPECT_EQ(1, graphics.GetCatalog().GetCount());
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_EQ(0, graphics.GetMode());
    graphics.UpdateSizeFromImage();
    EXPECT_EQ(C2DSize(0, 0), graphics.GetSize());
    EXPECT_FALSE(graphics.HitTest(C2DPoint(0, 0)));
    // A size above 0 is set so that an empty drawing comes from the lack of an image and not from
    // the lack of area.
    graphics.SetSize(C2DSize(5, 5));
    for (int32_t mode : {0, 1, 2})
    {
        SCOPED_TRACE(mode);
        graphics.SetMode(mode);
        CRecordingSurface surface;
        graphics.Draw(surface, nullptr);
        // Passes with no calls at all. What matters is that nothing is drawn as an image when
        // there is none.
        for (const auto& call : surface.calls)
            EXPECT_EQ("bitmapAlpha", call.what); // only the empty stretch cache
    }
}

TEST(ImageGraphics, ImagesAndModes)
{
    auto image = MakeImage(12, 7);
    CImageGraphics graphics;
    graphics.SetImage(image.get(), nullptr);
    EXPECT_FALSE(graphics.IsTransparent());
    EXPECT_EQ(2u, image->GetReferenceCount());
    graphics.UpdateSizeFromImage();
    EXPECT_EQ(C2DSize(12, 7), graphics.GetSize());
    graphics.SetAlphaImage(image.get(), nullptr);
    EXPECT_TRUE(graphics.IsTransparent());
    // The alpha image replaces the normal one in the same entry, so the count does not rise to 3.
    EXPECT_EQ(2u, image->GetReferenceCount());
    ASSERT_NE(nullptr, graphics.GetCatalog().GetEntry(0));
    // The cast relies on SetAlphaImage having just put an alpha element there. No opacity was
    // given, so it must be the full 255.
    EXPECT_EQ(255, static_cast<CAlphaImageElement*>(graphics.GetCatalog().GetEntry(0))->GetOpacity());

    CRedrawCounter redraws(graphics);
    // Mode 0 is the mode at the start, so only the changes to 1 and 2 are counted.
    graphics.SetMode(0);
    EXPECT_EQ(0, redraws.count);
    graphics.SetMode(1);
    EXPECT_EQ(1, redraws.count);
    EXPECT_EQ(C2DRectangle(0, 0, 12, 7), redraws.last);
    graphics.SetMode(2);
    EXPECT_EQ(2, redraws.count);

    graphics.SetMode(0);
    CRecordingSurface surface;
    // The region reaches beyond the 12 x 7 image, so the part is cut to 12 - 2 = 10 by 7 - 3 = 4.
    const CBoxRegion region(C2DRectangle(2, 3, 20, 20));
    graphics.Draw(surface, &region);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ("imageAlpha", surface.calls[0].what);
    EXPECT_EQ(C2DPoint(2, 3), surface.calls[0].from);
    EXPECT_EQ(C2DPoint(2, 3), surface.calls[0].to);
    EXPECT_EQ(C2DSize(10, 4), surface.calls[0].size);
    EXPECT_TRUE(graphics.HitTest(C2DPoint(11, 6)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(12, 6)));
}

TEST(ImageGraphics, RepeatTilesFromTheOrigin)
{
    auto image = MakeImage(32, 32);
    CImageGraphics graphics;
    graphics.SetImage(image.get(), nullptr);
    graphics.SetMode(1);
    graphics.SetSize(C2DSize(100, 100));
    CRecordingSurface surface;
    // The region spans columns 40 to 89 and rows 10 to 39. Column 40 is column 8 of the second
    // tile, which leaves 24 columns, and the third tile starts at 64 and fills the other 26. The
    // rows split at 32 into 22 and 8.
    const CBoxRegion region(C2DRectangle(40, 10, 50, 30));
    graphics.Draw(surface, &region);
    struct Piece
    {
        C2DPoint from;
        C2DPoint to;
        C2DSize size;
    };
    const Piece expected[] = {
        {C2DPoint(8, 10), C2DPoint(40, 10), C2DSize(24, 22)},
        {C2DPoint(0, 10), C2DPoint(64, 10), C2DSize(26, 22)},
        {C2DPoint(8, 0), C2DPoint(40, 32), C2DSize(24, 8)},
        {C2DPoint(0, 0), C2DPoint(64, 32), C2DSize(26, 8)},
    };
    // Only the four tiles that touch the region are drawn, although 100 x 100 holds more. They are
    // compared by position, so the order counts: left to right, then downwards.
    ASSERT_EQ(4u, surface.calls.size());
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ("image", surface.calls[i].what);
        EXPECT_EQ(expected[i].from, surface.calls[i].from);
        EXPECT_EQ(expected[i].to, surface.calls[i].to);
        EXPECT_EQ(expected[i].size, surface.calls[i].size);
    }
}

TEST(ImageGraphics, RepeatHitTestWrapsAroundTheImage)
{
    auto image = MakeImage(10, 10);
    auto mask = std::make_unique<CDIBBitmap>(C2DSize(10, 10), 32);
    SetDIBWord(mask->GetHandle(), 2, 3, 0xFFFFFFFFu);
    CImageGraphics graphics;
    graphics.SetImage(image.get(), mask.get());
    graphics.SetMode(1);
    graphics.SetSize(C2DSize(50, 50));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(2, 3)));
    // The point is reduced by the image size: 12 % 10 = 2 and 23 % 10 = 3, the white pixel. For 13
    // the column is 3, which is black.
    EXPECT_TRUE(graphics.HitTest(C2DPoint(12, 23)));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(42, 43)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(13, 23)));
    // in normal mode the same points lie outside the mask
    graphics.SetMode(0);
    EXPECT_TRUE(graphics.HitTest(C2DPoint(2, 3)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(12, 23)));
}

TEST(ImageGraphics, StretchHitsEverywhere)
{
    auto image = MakeImage(4, 4);
    auto mask = std::make_unique<CDIBBitmap>(C2DSize(4, 4), 32); // all black: never hit by mask
    CImageGraphics graphics;
    graphics.SetImage(image.get(), mask.get());
    // The area is larger than the image and its mask, so hits beyond 4 x 4 also show that the
    // stretched mode does not look at the image's bounds.
    graphics.SetSize(C2DSize(9, 6));
    graphics.SetMode(2);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 9; ++x)
            ASSERT_TRUE(graphics.HitTest(C2DPoint(x, y))) << x << "," << y;
}

TEST(ImageGraphics, StretchDrawsTheCacheByCopyOrBlend)
{
    auto image = MakeImage(2, 2, CRGBColor(40, 80, 120));
    CImageGraphics graphics;
    // A normal image must reach the surface as a plain bitmap copy; the alpha image set further
    // down must be blended instead.
    graphics.SetImage(image.get(), nullptr);
    graphics.SetMode(2);
    graphics.SetSize(C2DSize(8, 6));

    CRecordingSurface opaque;
    // The cache has the size of the object and not of the image, so the region serves as source
    // and destination without scaling.
    const CBoxRegion region(C2DRectangle(1, 2, 3, 4));
    graphics.Draw(opaque, &region);
    ASSERT_EQ(1u, opaque.calls.size());
    EXPECT_EQ("bitmap", opaque.calls[0].what);
    EXPECT_EQ(C2DPoint(1, 2), opaque.calls[0].from);
    EXPECT_EQ(C2DPoint(1, 2), opaque.calls[0].to);
    EXPECT_EQ(C2DSize(3, 4), opaque.calls[0].size);
    // The pointer leads to the bitmap held by the graphics object, so it is read before a later
    // change can replace it.
    const auto* cache = static_cast<const IBitmap*>(opaque.calls[0].source);
    EXPECT_EQ(C2DSize(8, 6), cache->GetSize());
    EXPECT_EQ(32u, cache->GetBitsPerPixel());
    // the stretched copy of a one-colour picture is that colour everywhere,
    // and opaque as the picture is
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // 40, 80 and 120 are 0x28, 0x50 and 0x78, below an alpha of 0xFF.
            EXPECT_EQ(0xFF285078u, DIBWord(cache->GetHandle(), x, y));
        }

    // The size stays the same here, so the new image alone must switch the drawing to blending.
    graphics.SetAlphaImage(image.get(), nullptr);
    CRecordingSurface blended;
    graphics.Draw(blended, nullptr);
    ASSERT_EQ(1u, blended.calls.size());
    EXPECT_EQ("bitmapAlpha", blended.calls[0].what);
    EXPECT_EQ(255, blended.calls[0].opacity);
    EXPECT_EQ(C2DPoint(0, 0), blended.calls[0].from);
    EXPECT_EQ(C2DSize(8, 6), blended.calls[0].size);

    // a new size re-creates the cache at that size
    graphics.SetSize(C2DSize(3, 3));
    CRecordingSurface resized;
    graphics.Draw(resized, nullptr);
    ASSERT_EQ(1u, resized.calls.size());
    EXPECT_EQ(C2DSize(3, 3), static_cast<const IBitmap*>(resized.calls[0].source)->GetSize());
}

TEST(ImageGraphics, StretchCacheForgetsARemovedImage)
{
    auto image = MakeImage(2, 2, CRGBColor(200, 10, 10));
    CImageGraphics graphics;
    graphics.SetAlphaImage(image.get(), nullptr);
    graphics.SetMode(2);
    graphics.SetSize(C2DSize(4, 4));
    CRecordingSurface first;
    graphics.Draw(first, nullptr);
    ASSERT_EQ(1u, first.calls.size());
    // This pointer is used again after the second draw, so the test counts on the cache bitmap
    // being reused while the size stays 4 x 4.
    const auto* cache = static_cast<const IBitmap*>(first.calls[0].source);
    EXPECT_EQ(0xFFC80A0Au, DIBWord(cache->GetHandle(), 1, 1));

    // Removing the image must also clear the cache, or the old red picture would still be blended.
    graphics.SetAlphaImage(nullptr, nullptr);
    EXPECT_TRUE(graphics.IsTransparent());
    CRecordingSurface second;
    graphics.Draw(second, nullptr);
    ASSERT_EQ(1u, second.calls.size());
    EXPECT_EQ("bitmapAlpha", second.calls[0].what);
    // The mask leaves out the alpha byte, so only the colour has to be back to 0.
    EXPECT_EQ(0u, DIBWord(cache->GetHandle(), 1, 1) & 0xFFFFFFu);
}

TEST(ImageGraphics, StretchedAlphaImageKeepsItsAlpha)
{
    // premultiplied: alpha 128 and the colour (200, 100, 50) x 128 / 255
    auto image = MakeImage(2, 2, CRGBColor(100, 50, 25));
    // Replaces the opaque fill with alpha 0x80 and the colour 0x64, 0x32, 0x19. For red that is
    // 200 * 128 / 255, about 100.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            SetDIBWord(image->GetHandle(), x, y, 0x80643219u);
    CImageGraphics graphics;
    graphics.SetAlphaImage(image.get(), nullptr);
    graphics.SetMode(2);
    graphics.SetSize(C2DSize(5, 4));
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ("bitmapAlpha", surface.calls[0].what);
    const auto* cache = static_cast<const IBitmap*>(surface.calls[0].source);
    // All source pixels are alike, so scaling must give the same word everywhere. A lost alpha
    // would change the top byte, and a second multiplication by alpha would bring red from 100
    // down to about 50.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(0x80643219u, DIBWord(cache->GetHandle(), x, y));
        }
}

TEST(ImageGraphics, StretchedTransparencyStaysWhereItWas)
{
    // left column opaque red, right column fully transparent
    auto image = MakeImage(2, 1, CRGBColor());
    SetDIBWord(image->GetHandle(), 0, 0, 0xFFFF0000u);
    SetDIBWord(image->GetHandle(), 1, 0, 0u);
    CImageGraphics graphics;
    graphics.SetAlphaImage(image.get(), nullptr);
    graphics.SetMode(2);
    // Each source pixel covers four columns. Columns 0 and 7 lie farthest from the border between
    // them, so they must keep the exact source values, while the columns near the border may be
    // mixed.
    graphics.SetSize(C2DSize(8, 2));
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    const auto* cache = static_cast<const IBitmap*>(surface.calls[0].source);
    for (int32_t y = 0; y < 2; ++y)
    {
        SCOPED_TRACE(y);
        EXPECT_EQ(0xFFFF0000u, DIBWord(cache->GetHandle(), 0, y));
        EXPECT_EQ(0u, DIBWord(cache->GetHandle(), 7, y));
        // every pixel is valid premultiplied alpha: no colour above its alpha
        for (int32_t x = 0; x < 8; ++x)
        {
            // Blending adds the source colour to the destination times (1 - alpha). A channel
            // above its alpha could push that sum past 255, so mixed columns must keep to the
            // limit too.
            const uint32_t word = DIBWord(cache->GetHandle(), x, y);
            const uint32_t a = word >> 24;
            EXPECT_LE((word >> 16) & 0xFF, a) << x;
            EXPECT_LE((word >> 8) & 0xFF, a) << x;
            EXPECT_LE(word & 0xFF, a) << x;
        }
    }
}
