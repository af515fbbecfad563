#include "Orvel/Graphics/Image_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/GraphicResourcesManager_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ImageCatalog_win32.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"
#include "tests/Orvel/Graphics/ImageTestSupport_win32.h"

using namespace Orvel::Graphics;
using namespace ImageTestSupport;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;

namespace
{

uint32_t Word(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A 32-bit target filled with one opaque colour, and a surface on it.
struct CTarget
{
    CTarget(int32_t width, int32_t height, uint32_t fill) : bitmap(C2DSize(width, height), 32)
    {
        auto* bits = static_cast<uint32_t*>(bitmap.GetBits());
        for (int32_t i = 0; bits && i < width * height; ++i)
            bits[i] = fill;
        surface.reset(bitmap.CreateDrawSurface(nullptr));
    }
    uint32_t At(int32_t x, int32_t y) { return DIBWord(bitmap.GetHandle(), x, y); }

    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
};

// Four distinct colours on a 2 x 2 picture.
std::unique_ptr<ISharedImage> Quad()
{
    HBITMAP handle = MakeSection(2, 2, CRGBColor());
    SetDIBWord(handle, 0, 0, Word(255, 10, 0, 0));
    SetDIBWord(handle, 1, 0, Word(255, 0, 20, 0));
    SetDIBWord(handle, 0, 1, Word(255, 0, 0, 30));
    SetDIBWord(handle, 1, 1, Word(255, 40, 40, 40));
    return std::make_unique<CSharedImage>(handle);
}

} // namespace

TEST(SharedImage, HoldersShareOneRecord)
{
    const HBITMAP handle = MakeSection(3, 2, CRGBColor(1, 2, 3));
    auto image = std::make_unique<CSharedImage>(handle);
    EXPECT_EQ(handle, image->GetHandle());
    EXPECT_EQ(handle, static_cast<const IImage&>(*image).GetHandle());
    EXPECT_EQ(C2DSize(3, 2), image->GetSize());
    EXPECT_EQ(32u, image->GetBitsPerPixel());
    EXPECT_EQ(1u, image->GetReferenceCount());

    std::unique_ptr<ISharedImage> clone(image->Clone());
    std::unique_ptr<ISharedImage> constClone(static_cast<const ISharedImage&>(*image).Clone());
    EXPECT_EQ(handle, clone->GetHandle());
    EXPECT_EQ(3u, image->GetReferenceCount());
    EXPECT_EQ(3u, clone->GetReferenceCount());
    image.reset();
    clone.reset();
    EXPECT_TRUE(IsGDIObjectAlive(handle));
    EXPECT_EQ(1u, constClone->GetReferenceCount());
    constClone.reset();
    EXPECT_FALSE(IsGDIObjectAlive(handle));
}

TEST(SharedImage, ABitmapHandsItsPixelsToAnImage)
{
    auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(4, 4), 32);
    const HBITMAP handle = bitmap->GetHandle();
    std::unique_ptr<ISharedImage> image(bitmap->CreateImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(handle, image->GetHandle());
    EXPECT_EQ(2u, image->GetReferenceCount());
    EXPECT_EQ(2u, bitmap->GetReferenceCount());
    bitmap.reset();
    EXPECT_EQ(1u, image->GetReferenceCount());
    EXPECT_TRUE(IsGDIObjectAlive(handle));
    EXPECT_EQ(C2DSize(4, 4), image->GetSize());
}

TEST(SharedImage, NullHandleAndNoRecord)
{
    CSharedImage empty(static_cast<HBITMAP>(nullptr));
    EXPECT_EQ(nullptr, empty.GetHandle());
    EXPECT_EQ(C2DSize(0, 0), empty.GetSize());
    EXPECT_EQ(0u, empty.GetBitsPerPixel());
    EXPECT_EQ(1u, empty.GetReferenceCount());

    // a holder without a record clones into a holder of a null handle
    CSharedImage none(static_cast<CSharedGDIHandle*>(nullptr));
    EXPECT_EQ(nullptr, none.GetRecord());
    EXPECT_EQ(0u, none.GetReferenceCount());
    EXPECT_EQ(nullptr, none.GetHandle());
    std::unique_ptr<ISharedImage> clone(none.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(nullptr, clone->GetHandle());
    EXPECT_EQ(1u, clone->GetReferenceCount());
}

TEST(ImageDrawing, NormalElementCopiesThePartAtTheDestination)
{
    auto image = Quad();
    CNormalImageElement element(*image, nullptr);
    CTarget target(4, 3, Word(255, 255, 255, 255));
    ASSERT_TRUE(target.surface);
    // the source reaches past the image: only column 1 is drawn, at (2, 1)
    element.DrawPart(*target.surface, C2DRectangle(1, 0, 5, 5), C2DPoint(2, 1));
    target.surface.reset();
    const uint32_t white = Word(255, 255, 255, 255);
    const uint32_t expected[3][4] = {
        {white, white, white, white},
        {white, white, Word(255, 0, 20, 0), white},
        {white, white, Word(255, 40, 40, 40), white},
    };
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(expected[y][x], target.At(x, y));
        }
}

TEST(ImageDrawing, MaskedImageBlendsOverTheBackground)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CPicture mask(3, 1);
    mask.At(0, 0) = CRGBColor(255, 255, 255);
    mask.At(1, 0) = CRGBColor(0, 0, 0);
    mask.At(2, 0) = CRGBColor(128, 128, 128);
    const std::string path = folder.WriteBMP("knob.bmp", CPicture(3, 1, CRGBColor(200, 100, 50)));
    const std::string maskPath = folder.WriteBMP("knob_mask.bmp", mask);
    CGraphicResourcesManager manager;
    std::unique_ptr<ISharedImage> image(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    ASSERT_TRUE(image);

    CImageCatalog catalog(1);
    catalog.SetAlphaImage(0, image.get(), nullptr, 255);
    CTarget target(3, 1, Word(255, 255, 255, 255));
    ASSERT_TRUE(target.surface);
    catalog.GetEntry(0)->DrawAt(*target.surface, C2DPoint(0, 0));
    target.surface.reset();

    // premultiplied source over white: c x a / 255 + 255 x (255 - a) / 255
    const uint32_t alphas[3] = {255, 0, 128};
    const uint32_t colour[3] = {200, 100, 50};
    for (int32_t x = 0; x < 3; ++x)
    {
        SCOPED_TRACE(x);
        const uint32_t word = target.At(x, 0);
        for (int channel = 0; channel < 3; ++channel)
        {
            const double a = alphas[x];
            const double expected = double(colour[channel] * alphas[x] / 255) + 255.0 * (255.0 - a) / 255.0;
            const int actual = int((word >> (16 - 8 * channel)) & 0xFF);
            EXPECT_NEAR(expected, actual, 1.0) << "channel " << channel;
        }
    }
}

TEST(ImageDrawing, RepeatTilesThePictureOverTheWholeSize)
{
    auto image = Quad();
    CImageGraphics graphics;
    graphics.SetImage(image.get(), nullptr);
    graphics.SetMode(CImageGraphics::eRepeat);
    graphics.SetSize(C2DSize(5, 3));
    CTarget target(5, 3, 0);
    ASSERT_TRUE(target.surface);
    graphics.Draw(*target.surface, nullptr);
    target.surface.reset();
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(DIBWord(image->GetHandle(), x % 2, y % 2), target.At(x, y));
        }
}

TEST(ImageDrawing, FilmStripShowsOneFrame)
{
    // a vertical strip of three 2 x 1 frames: frame f has the colour (f + 1) x 50
    HBITMAP handle = MakeSection(2, 3, CRGBColor());
    for (int32_t f = 0; f < 3; ++f)
        for (int32_t x = 0; x < 2; ++x)
            SetDIBWord(handle, x, f, Word(255, uint8_t((f + 1) * 50), 0, 0));
    auto strip = std::make_unique<CSharedImage>(handle);
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
    drawer.SetFrameCount(3);
    drawer.UpdateFrameSize();
    ASSERT_EQ(C2DSize(2, 1), drawer.GetSize());
    drawer.SetFrame(2);
    CTarget target(2, 2, 0);
    ASSERT_TRUE(target.surface);
    drawer.Draw(*target.surface, nullptr);
    target.surface.reset();
    EXPECT_EQ(Word(255, 150, 0, 0), target.At(0, 0));
    EXPECT_EQ(Word(255, 150, 0, 0), target.At(1, 0));
    EXPECT_EQ(0u, target.At(0, 1)); // below the frame nothing is drawn
}

TEST(ImageDrawing, MouseMaskFileDecidesWhereTheDrawerIsHit)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CPicture mouse(4, 2, CRGBColor(0, 0, 0));
    mouse.At(1, 0) = CRGBColor(255, 255, 255);
    mouse.At(3, 1) = CRGBColor(255, 255, 255);
    const std::string path = folder.WriteBMP("button.bmp", CPicture(4, 2, CRGBColor(9, 9, 9)));
    const std::string mousePath = folder.WriteBMP("button_mouse.bmp", mouse);
    CGraphicResourcesManager manager;
    std::unique_ptr<ISharedImage> image(manager.GetMaskedImage(path.c_str(), ""));
    std::unique_ptr<ISharedBitmap> mask(manager.GetMonochromeBitmap(mousePath.c_str()));
    ASSERT_TRUE(image);
    ASSERT_TRUE(mask);

    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, image.get(), mask.get());
    // the handler lets its own references go once the widget holds them
    image.reset();
    mask.reset();
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(mouse.At(x, y) == CRGBColor(255, 255, 255), drawer.HitTest(C2DPoint(x, y)));
        }
    EXPECT_FALSE(drawer.HitTest(C2DPoint(4, 0)));

    // the drawer's holders keep the pictures through a purge
    manager.ReleaseUnused(false);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(1, 0)));
    EXPECT_EQ(C2DSize(4, 2), drawer.GetCatalog().GetImageSize(0));
}
