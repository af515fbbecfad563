/*
 * Tests loading BMP files into shared GDI bitmaps, joining a picture with a mask, making 1-bit
 * bitmaps, and the cache that holds all of these by path. Each test writes its files into a
 * temporary folder, asks the manager for them and then checks pixels, reference counts and logged
 * warnings. A cached picture has one reference for the cache and one for each holder, so the
 * counts show who keeps it alive. Failed loads are cached too: they stay null without a new
 * message until ReleaseUnused(true). The plain ReleaseUnused(false) drops only pictures that
 * nobody outside the cache holds.
 */
#include "Orvel/Graphics/GraphicResourcesManager_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/Image_win32.h"
#include "tests/Orvel/Graphics/ImageTestSupport_win32.h"

using namespace Orvel::Graphics;
using namespace ImageTestSupport;
using Orvel::Core::C2DPoint;

namespace
{

// Builds the 32-bit word 0xAARRGGBB with full alpha, so (10, 20, 30) becomes 0xFF0A141E.
uint32_t OpaqueWord(const CRGBColor& c)
{
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// The manager keeps a pointer to the log, so the log is declared first and destroyed after it. The
// folder comes before both and is destroyed last.
class GraphicResourcesManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without the folder no test could write its files, so a failure here stops the test
        // before its body runs.
        ASSERT_TRUE(folder.IsValid());
        manager.SetMessageLog(&log);
    }

    uint32_t Warnings() const { return log.GetMessageCount(Orvel::Core::IMessageLog::eWarning); }

    CTempFolder folder;
    Orvel::CoreUtilities::CMemMessageLog log;
    CGraphicResourcesManager manager;
};

using Image = std::unique_ptr<ISharedImage>;
using Bitmap = std::unique_ptr<ISharedBitmap>;

} // namespace

TEST_F(GraphicResourcesManagerTest, LoadsA24BitFileAsOpaque32Bit)
{
    // Three 24-bit pixels take 9 bytes, padded to 12 in the file, so a loader that ignores the
    // padding would get the second row wrong. All six colours differ, which also shows swapped
    // rows or channels.
    CPicture picture(3, 2);
    picture.At(0, 0) = CRGBColor(255, 0, 0);
    picture.At(1, 0) = CRGBColor(0, 255, 0);
    picture.At(2, 0) = CRGBColor(0, 0, 255);
    picture.At(0, 1) = CRGBColor(10, 20, 30);
    picture.At(1, 1) = CRGBColor(200, 100, 50);
    picture.At(2, 1) = CRGBColor(255, 255, 255);
    const std::string path = folder.WriteBMP("rgb.bmp", picture);

    Image image(manager.LoadImageFile(path.c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(C2DSize(3, 2), image->GetSize());
    EXPECT_EQ(32u, image->GetBitsPerPixel());
    // LoadImageFile does not put the picture in the cache, so the caller holds the only reference.
    EXPECT_EQ(1u, image->GetReferenceCount());
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(OpaqueWord(picture.At(x, y)), DIBWord(image->GetHandle(), x, y));
        }

    // not cached: every load opens the file again
    Image again(manager.LoadImageFile(path.c_str()));
    ASSERT_TRUE(again);
    // Both pictures are alive, so different handles prove that there are two bitmaps.
    EXPECT_NE(image->GetHandle(), again->GetHandle());
    EXPECT_EQ(0u, Warnings());
}

TEST_F(GraphicResourcesManagerTest, Keeps32BitFilesAsLoaded)
{
    const std::string path = folder.Write("argb.bmp", EncodeBMP(CPicture(2, 2, CRGBColor(1, 2, 3)), 32, 77));
    Image image(manager.LoadImageFile(path.c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(32u, image->GetBitsPerPixel());
    // The alpha byte 77 is 0x4D and comes through unchanged, while a 24-bit file would get 0xFF.
    EXPECT_EQ(0x4D010203u, DIBWord(image->GetHandle(), 1, 1));
}

TEST_F(GraphicResourcesManagerTest, PalettePicturesStayAsLoadedAndTakeAMask)
{
    const std::vector<CRGBColor> palette = {CRGBColor(0, 0, 0), CRGBColor(250, 10, 20),
                                            CRGBColor(30, 240, 60)};
    const std::string path = folder.Write("palette.bmp", EncodeBMP8(3, 1, palette, {1, 2, 1}));
    CPicture mask(3, 1, CRGBColor(255, 255, 255));
    // White shows the picture and black hides it, so only the third pixel becomes transparent.
    mask.At(2, 0) = CRGBColor(0, 0, 0);
    const std::string maskPath = folder.WriteBMP("palette_mask.bmp", mask);

    Image image(manager.GetImage(path.c_str()));
    ASSERT_TRUE(image);
    // Loading alone does not convert a palette picture. Only joining it with a mask makes a 32-bit
    // one.
    EXPECT_EQ(8u, image->GetBitsPerPixel());
    EXPECT_EQ(C2DSize(3, 1), image->GetSize());

    Image masked(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    ASSERT_TRUE(masked);
    EXPECT_EQ(32u, masked->GetBitsPerPixel());
    // Palette entry 1 is (250, 10, 20), or FA 0A 14 in hex, under full alpha.
    EXPECT_EQ(0xFFFA0A14u, DIBWord(masked->GetHandle(), 0, 0));
    EXPECT_EQ(0xFF1EF03Cu, DIBWord(masked->GetHandle(), 1, 0));
    EXPECT_EQ(0u, DIBWord(masked->GetHandle(), 2, 0));
}

TEST_F(GraphicResourcesManagerTest, NoPathGivesNullWithoutMessage)
{
    EXPECT_EQ(nullptr, manager.LoadImageFile(nullptr));
    EXPECT_EQ(nullptr, manager.LoadImageFile(""));
    EXPECT_EQ(nullptr, manager.GetImage(nullptr));
    EXPECT_EQ(nullptr, manager.GetImage(""));
    // The picture path decides. With no picture there is nothing to mask, so the mask path brings
    // neither a load nor a message.
    EXPECT_EQ(nullptr, manager.GetMaskedImage("", "mask.bmp"));
    EXPECT_EQ(nullptr, manager.GetMaskedImage(nullptr, "mask.bmp"));
    EXPECT_EQ(nullptr, manager.GetMaskedImage(nullptr, nullptr));
    EXPECT_EQ(nullptr, manager.GetMonochromeBitmap(nullptr));
    EXPECT_EQ(nullptr, manager.GetMonochromeBitmap(""));
    // Counts messages of every kind, not just warnings.
    EXPECT_EQ(0u, log.GetAllMessagesCount());
}

TEST_F(GraphicResourcesManagerTest, BadFilesGiveNullAndAWarning)
{
    // The file is 102 bytes long: 54 bytes of headers and four rows of 12 bytes.
    std::vector<uint8_t> valid = EncodeBMP(CPicture(4, 4, CRGBColor(9, 9, 9)), 24);
    // The file header has 14 bytes and the info header 40, so this file ends just where its pixels
    // should begin.
    std::vector<uint8_t> headerOnly(valid.begin(), valid.begin() + 54);
    // Ends inside the info header, just after the first two bytes of the width.
    std::vector<uint8_t> cutHeader(valid.begin(), valid.begin() + 20);
    // The width lies in bytes 18 to 21 and the height in bytes 22 to 25, lowest byte first: A0 86
    // 01 00 is 0x000186A0, or 100000.
    std::vector<uint8_t> hugeSize = valid;
    // width and height of 100000 pixels with 48 bytes of pixels behind them
    hugeSize[18] = 0xA0, hugeSize[19] = 0x86, hugeSize[20] = 0x01, hugeSize[21] = 0;
    hugeSize[22] = 0xA0, hugeSize[23] = 0x86, hugeSize[24] = 0x01, hugeSize[25] = 0;
    // a picture whose pixels end far before the headers say: the system's
    // loader would read past the file
    const std::vector<uint8_t> large = EncodeBMP(CPicture(200, 200, CRGBColor(1, 2, 3)), 24);
    // Keeps 10 bytes of pixels out of 200 rows of 600 bytes.
    std::vector<uint8_t> cutPixels(large.begin(), large.begin() + 64);
    // Has 101 of its 102 bytes, so the size check must be exact and not merely roughly right.
    std::vector<uint8_t> oneByteShort(valid.begin(), valid.end() - 1);
    std::vector<uint8_t> badDepth = valid;
    // Byte 28 is the low byte of the bits per pixel, and 7 is not a depth that BMP files use.
    badDepth[28] = 7;
    const std::string text = "this is not a picture";
    // The PNG signature and the start of its first chunk: a real picture format, but not a BMP.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};

    struct Row
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Row rows[] = {
        {"empty.bmp", {}},
        {"text.bmp", std::vector<uint8_t>(text.begin(), text.end())},
        {"png.bmp", png},
        {"cut_header.bmp", cutHeader},
        {"header_only.bmp", headerOnly},
        {"cut_pixels.bmp", cutPixels},
        {"one_byte_short.bmp", oneByteShort},
        {"huge.bmp", hugeSize},
        {"bad_depth.bmp", badDepth},
    };
    uint32_t expectedWarnings = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string path = folder.Write(row.name, row.bytes);
        // Goes through the cache, unlike LoadImageFile, since the second request below depends on
        // the failure being stored.
        Image image(manager.GetImage(path.c_str()));
        EXPECT_EQ(nullptr, image);
        ++expectedWarnings;
        // The log is shared by all rows, so each bad file must add exactly one warning.
        EXPECT_EQ(expectedWarnings, Warnings());
        // remembered: no second attempt, no second message
        EXPECT_EQ(nullptr, Image(manager.GetImage(path.c_str())));
        EXPECT_EQ(expectedWarnings, Warnings());
    }
    // Entry 0 is read next, so the test stops here if nothing was logged.
    ASSERT_GT(log.GetAllMessagesCount(), 0u);
    // The first entry belongs to the first row, empty.bmp.
    const std::string first = log.GetEntry(0)->text.GetText();
    EXPECT_NE(std::string::npos, first.find("empty.bmp")) << first;
    EXPECT_NE(std::string::npos, first.find("Cannot load the image file")) << first;
}

TEST_F(GraphicResourcesManagerTest, MissingFileMessageSaysSo)
{
    // Gives a path inside the folder without creating a file there.
    const std::string path = folder.PathOf("nowhere.bmp");
    EXPECT_EQ(nullptr, Image(manager.LoadImageFile(path.c_str())));
    ASSERT_EQ(1, log.GetEntryCount());
    const std::string text = log.GetEntry(0)->text.GetText();
    // Compares the whole text, so any change to the wording of the message has to be made here as
    // well.
    EXPECT_EQ("Cannot load the image file \"" + path + "\": the file is missing or cannot be opened", text);
    EXPECT_EQ(uint32_t(Orvel::Core::IMessageLog::eWarning), log.GetEntry(0)->kind);
}

TEST_F(GraphicResourcesManagerTest, MissingFileIsReportedOnceAndRemembered)
{
    const std::string path = folder.PathOf("later.bmp");
    EXPECT_EQ(nullptr, Image(manager.GetImage(path.c_str())));
    EXPECT_EQ(1u, Warnings());

    // the file appears: the failure stays remembered until a full clear
    folder.WriteBMP("later.bmp", CPicture(2, 2, CRGBColor(1, 1, 1)));
    EXPECT_EQ(nullptr, Image(manager.GetImage(path.c_str())));
    // A partial purge keeps remembered failures, so the next request still gives null although the
    // file now exists.
    manager.ReleaseUnused(false);
    EXPECT_EQ(nullptr, Image(manager.GetImage(path.c_str())));
    EXPECT_EQ(1u, Warnings());
    // A full clear forgets the failure as well, and the file is then really opened.
    manager.ReleaseUnused(true);
    Image image(manager.GetImage(path.c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(C2DSize(2, 2), image->GetSize());
}

TEST_F(GraphicResourcesManagerTest, SharesOneBitmapAndPurgesItWhenUnused)
{
    const std::string path = folder.WriteBMP("shared.bmp", CPicture(5, 4, CRGBColor(1, 2, 3)));
    Image first(manager.GetImage(path.c_str()));
    ASSERT_TRUE(first);
    EXPECT_EQ(2u, first->GetReferenceCount()); // the cache and the caller
    Image second(manager.GetImage(path.c_str()));
    ASSERT_TRUE(second);
    const HBITMAP handle = first->GetHandle();
    EXPECT_EQ(handle, second->GetHandle());
    // One reference for the cache and one for each of the two holders.
    EXPECT_EQ(3u, first->GetReferenceCount());

    first.reset();
    second.reset();
    // No caller is left, but the cache's own reference keeps the bitmap alive until a purge.
    EXPECT_TRUE(IsGDIObjectAlive(handle));
    manager.ReleaseUnused(false);
    EXPECT_FALSE(IsGDIObjectAlive(handle));

    // the next request loads the file again
    Image third(manager.GetImage(path.c_str()));
    ASSERT_TRUE(third);
    // Again the cache and one caller, so the purge removed the entry and the new load filled it
    // afresh.
    EXPECT_EQ(2u, third->GetReferenceCount());
}

TEST_F(GraphicResourcesManagerTest, AHeldPictureSurvivesPurges)
{
    const std::string path = folder.WriteBMP("held.bmp", CPicture(3, 3, CRGBColor(4, 5, 6)));
    Image widget(manager.GetImage(path.c_str()));
    ASSERT_TRUE(widget);
    const HBITMAP handle = widget->GetHandle();

    manager.ReleaseUnused(false);
    // The purge skips a picture that is in use, so the cache keeps its reference too.
    EXPECT_EQ(2u, widget->GetReferenceCount());
    Image again(manager.GetImage(path.c_str()));
    ASSERT_TRUE(again);
    EXPECT_EQ(handle, again->GetHandle());
    again.reset();

    manager.ReleaseUnused(true);
    // A full clear drops the cache's reference even for a picture in use, leaving the widget as
    // the sole owner.
    EXPECT_EQ(1u, widget->GetReferenceCount());
    EXPECT_TRUE(IsGDIObjectAlive(handle));
    EXPECT_EQ(C2DSize(3, 3), widget->GetSize());

    // after a full clear the cache loads a picture of its own
    Image fresh(manager.GetImage(path.c_str()));
    ASSERT_TRUE(fresh);
    // The old bitmap is still alive, so the new one cannot have been given its handle value.
    EXPECT_NE(handle, fresh->GetHandle());
    widget.reset();
    // The last reference has gone, and the GDI bitmap with it. The new cache entry has no part in
    // this.
    EXPECT_FALSE(IsGDIObjectAlive(handle));
}

TEST_F(GraphicResourcesManagerTest, PathsThatDifferInCaseAreTwoEntries)
{
    const std::string path = folder.WriteBMP("case.bmp", CPicture(2, 2, CRGBColor(7, 7, 7)));
    std::string upper = path;
    // "case.bmp" has 8 characters, so only the file name changes and the folder part stays as it
    // was.
    upper.replace(upper.size() - 8, 8, "CASE.BMP");
    Image lower(manager.GetImage(path.c_str()));
    Image other(manager.GetImage(upper.c_str()));
    ASSERT_TRUE(lower);
    ASSERT_TRUE(other); // the file system finds the same file
    // The cache compares paths byte by byte, so one file spelled in two ways is loaded twice.
    EXPECT_NE(lower->GetHandle(), other->GetHandle());
    EXPECT_EQ(2u, lower->GetReferenceCount());
    EXPECT_EQ(2u, other->GetReferenceCount());
}

TEST_F(GraphicResourcesManagerTest, MaskedImageWithoutMaskPathIsThePlainImage)
{
    const std::string path = folder.WriteBMP("plain.bmp", CPicture(2, 2, CRGBColor(7, 8, 9)));
    Image plain(manager.GetImage(path.c_str()));
    ASSERT_TRUE(plain);
    Image viaEmpty(manager.GetMaskedImage(path.c_str(), ""));
    Image viaNull(manager.GetMaskedImage(path.c_str(), nullptr));
    ASSERT_TRUE(viaEmpty);
    ASSERT_TRUE(viaNull);
    EXPECT_EQ(plain->GetHandle(), viaEmpty->GetHandle());
    EXPECT_EQ(plain->GetHandle(), viaNull->GetHandle());
    // One reference for the cache and three for the holders. A separate entry for the pair would
    // have raised the count.
    EXPECT_EQ(4u, plain->GetReferenceCount());
}

TEST_F(GraphicResourcesManagerTest, MissingMaskGivesThePlainImageEveryTime)
{
    const std::string path = folder.WriteBMP("nomask.bmp", CPicture(2, 2, CRGBColor(7, 8, 9)));
    // No file is written here, so the mask cannot be loaded.
    const std::string maskPath = folder.PathOf("nomask_mask.bmp");
    Image first(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    Image second(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // A missing mask is not fatal: both requests fall back to the shared plain picture.
    EXPECT_EQ(first->GetHandle(), second->GetHandle());
    Image plain(manager.GetImage(path.c_str()));
    EXPECT_EQ(plain->GetHandle(), first->GetHandle());
    // the cache holds the plain image under its own path only
    EXPECT_EQ(4u, plain->GetReferenceCount());
    EXPECT_EQ(0xFF070809u, DIBWord(first->GetHandle(), 1, 1));
}

TEST_F(GraphicResourcesManagerTest, MissingImageOfAMaskedPairIsRemembered)
{
    const std::string maskPath = folder.WriteBMP("only_mask.bmp", CPicture(2, 2, CRGBColor(255, 255, 255)));
    const std::string path = folder.PathOf("no_image.bmp");
    // Without the picture the result is null even though the mask is fine. Compare the missing
    // mask, where the plain picture is returned.
    EXPECT_EQ(nullptr, Image(manager.GetMaskedImage(path.c_str(), maskPath.c_str())));
    folder.WriteBMP("no_image.bmp", CPicture(2, 2, CRGBColor(1, 1, 1)));
    // The picture file exists by now, but the earlier failure still answers until the full clear
    // below.
    EXPECT_EQ(nullptr, Image(manager.GetMaskedImage(path.c_str(), maskPath.c_str())));
    manager.ReleaseUnused(true);
    EXPECT_TRUE(Image(manager.GetMaskedImage(path.c_str(), maskPath.c_str())));
}

TEST_F(GraphicResourcesManagerTest, MaskGreyBecomesPremultipliedAlpha)
{
    const CRGBColor colour(200, 100, 50);
    const CPicture picture(4, 1, colour);
    CPicture mask(4, 1);
    mask.At(0, 0) = CRGBColor(255, 255, 255);
    mask.At(1, 0) = CRGBColor(0, 0, 0);
    mask.At(2, 0) = CRGBColor(128, 128, 128);
    mask.At(3, 0) = CRGBColor(0, 255, 0); // grey (0 + 510 + 0) / 4 = 127
    const std::string path = folder.WriteBMP("pic.bmp", picture);
    const std::string maskPath = folder.WriteBMP("pic_mask.bmp", mask);

    Image masked(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    ASSERT_TRUE(masked);
    EXPECT_EQ(C2DSize(4, 1), masked->GetSize());
    EXPECT_EQ(32u, masked->GetBitsPerPixel());
    // The mask's grey is (r + 2g + b) / 4 and becomes the alpha: for (128, 128, 128) it is 512 / 4
    // = 128.
    const uint32_t alphas[4] = {255, 0, 128, 127};
    for (int32_t x = 0; x < 4; ++x)
    {
        SCOPED_TRACE(x);
        const uint32_t a = alphas[x];
        // Each channel is multiplied by the alpha and divided by 255, dropping the remainder. For
        // alpha 128, 200 gives 25600 / 255 = 100, 100 gives 50 and 50 gives 25.
        const uint32_t expected = a << 24 | (200 * a / 255) << 16 | (100 * a / 255) << 8 | (50 * a / 255);
        EXPECT_EQ(expected, DIBWord(masked->GetHandle(), x, 0));
    }
    EXPECT_EQ(0xFFC86432u, DIBWord(masked->GetHandle(), 0, 0));
    EXPECT_EQ(0u, DIBWord(masked->GetHandle(), 1, 0));
    // The same pixel written out: 128, 100, 50 and 25 are 80, 64, 32 and 19 in hex. Fixed numbers
    // guard against a mistake in the formula above.
    EXPECT_EQ(0x80643219u, DIBWord(masked->GetHandle(), 2, 0));

    // cached under the pair; the parts stay cached under their own paths
    Image again(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    ASSERT_TRUE(again);
    EXPECT_EQ(masked->GetHandle(), again->GetHandle());
    // The cache, the first holder and this second one.
    EXPECT_EQ(3u, masked->GetReferenceCount());
    Image plain(manager.GetImage(path.c_str()));
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->GetHandle(), masked->GetHandle());
    // Only the cache and this holder. The masked picture has pixels of its own and keeps no
    // reference to the picture it was made from.
    EXPECT_EQ(2u, plain->GetReferenceCount());
    Image maskImage(manager.GetImage(maskPath.c_str()));
    ASSERT_TRUE(maskImage);
    EXPECT_EQ(2u, maskImage->GetReferenceCount());
}

TEST_F(GraphicResourcesManagerTest, MaskOfAnotherSizeIsCutOrLeavesTransparency)
{
    const std::string path = folder.WriteBMP("big.bmp", CPicture(3, 2, CRGBColor(90, 60, 30)));
    const std::string smallMask = folder.WriteBMP("small_mask.bmp", CPicture(2, 1, CRGBColor(255, 255, 255)));
    const std::string largeMask = folder.WriteBMP("large_mask.bmp", CPicture(5, 5, CRGBColor(255, 255, 255)));

    Image cut(manager.GetMaskedImage(path.c_str(), smallMask.c_str()));
    ASSERT_TRUE(cut);
    // The picture sets the size of the result, whatever the size of the mask.
    EXPECT_EQ(C2DSize(3, 2), cut->GetSize());
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // The mask covers only the two left pixels of the top row. Pixels outside it become
            // fully transparent, with the colour cleared to 0 as well.
            const bool underMask = x < 2 && y < 1;
            EXPECT_EQ(underMask ? 0xFF5A3C1Eu : 0u, DIBWord(cut->GetHandle(), x, y));
        }

    Image large(manager.GetMaskedImage(path.c_str(), largeMask.c_str()));
    ASSERT_TRUE(large);
    EXPECT_EQ(C2DSize(3, 2), large->GetSize());
    // The last pixel of the picture lies inside the 5 by 5 mask, whose surplus rows and columns
    // are ignored.
    EXPECT_EQ(0xFF5A3C1Eu, DIBWord(large->GetHandle(), 2, 1));
}

TEST_F(GraphicResourcesManagerTest, CreateMaskedImageIgnoresTheImageAlpha)
{
    // a 32-bit picture whose own alpha bytes are 0
    const std::string path =
        folder.Write("alpha0.bmp", EncodeBMP(CPicture(1, 1, CRGBColor(100, 100, 100)), 32, 0));
    const std::string maskPath = folder.WriteBMP("alpha0_mask.bmp", CPicture(1, 1, CRGBColor(255, 255, 255)));
    Image image(manager.LoadImageFile(path.c_str()));
    Image mask(manager.LoadImageFile(maskPath.c_str()));
    ASSERT_TRUE(image);
    ASSERT_TRUE(mask);
    // A static function that works on two loaded pictures without the cache, so the result belongs
    // to the caller alone.
    Image masked(CGraphicResourcesManager::CreateMaskedImage(*image, *mask));
    ASSERT_TRUE(masked);
    EXPECT_EQ(1u, masked->GetReferenceCount()); // only the image keeps the new section
    // The alpha is 255 from the white mask, and the colour keeps its 100 (0x64). Had the picture's
    // own alpha of 0 been used, the word would be 0.
    EXPECT_EQ(0xFF646464u, DIBWord(masked->GetHandle(), 0, 0));
}

TEST_F(GraphicResourcesManagerTest, PurgeDropsUnusedMaskedImages)
{
    const std::string path = folder.WriteBMP("p.bmp", CPicture(2, 2, CRGBColor(10, 10, 10)));
    const std::string maskPath = folder.WriteBMP("p_mask.bmp", CPicture(2, 2, CRGBColor(255, 255, 255)));
    Image masked(manager.GetMaskedImage(path.c_str(), maskPath.c_str()));
    ASSERT_TRUE(masked);
    const HBITMAP handle = masked->GetHandle();
    Image plain(manager.GetImage(path.c_str()));
    const HBITMAP plainHandle = plain->GetHandle();
    // Only the cache holds the masked picture now, so the next purge may delete it, while the
    // plain one is still held here.
    masked.reset();
    manager.ReleaseUnused(false);
    EXPECT_FALSE(IsGDIObjectAlive(handle));
    EXPECT_TRUE(IsGDIObjectAlive(plainHandle)); // still held here
    plain.reset();
    manager.ReleaseUnused(false);
    // The plain picture goes in a later purge, once its holder has let go. The two entries live
    // and die independently.
    EXPECT_FALSE(IsGDIObjectAlive(plainHandle));
}

TEST_F(GraphicResourcesManagerTest, MonochromeBitmapOfAFile)
{
    // Eight pixels fill one byte of a 1-bit row. The white pixels at (1, 0) and (6, 1) would
    // reveal a mirrored bit order or a flipped row order on its own.
    CPicture picture(8, 2, CRGBColor(0, 0, 0));
    picture.At(1, 0) = CRGBColor(255, 255, 255);
    picture.At(6, 1) = CRGBColor(255, 255, 255);
    const std::string path = folder.WriteBMP("mouse.bmp", picture);

    Bitmap mouse(manager.GetMonochromeBitmap(path.c_str()));
    ASSERT_TRUE(mouse);
    EXPECT_EQ(1u, mouse->GetBitsPerPixel());
    EXPECT_EQ(C2DSize(8, 2), mouse->GetSize());
    EXPECT_EQ(2u, mouse->GetReferenceCount());
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const CRGBColor expected = picture.At(x, y);
            // Read through GetBitmapPixel as a colour, since a 1-bit bitmap has no 32-bit words to
            // compare.
            EXPECT_EQ(expected, GetBitmapPixel(*mouse, C2DPoint(x, y)));
        }

    // cached, and the colour image with it
    Bitmap again(manager.GetMonochromeBitmap(path.c_str()));
    ASSERT_TRUE(again);
    EXPECT_EQ(mouse->GetHandle(), again->GetHandle());
    Image colour(manager.GetImage(path.c_str()));
    ASSERT_TRUE(colour);
    // The cache and this holder: the 1-bit bitmap does not keep the colour picture alive.
    EXPECT_EQ(2u, colour->GetReferenceCount());

    const HBITMAP handle = mouse->GetHandle();
    mouse.reset();
    again.reset();
    manager.ReleaseUnused(false);
    // Purging covers the 1-bit bitmaps as well as the colour pictures.
    EXPECT_FALSE(IsGDIObjectAlive(handle));
}

TEST_F(GraphicResourcesManagerTest, MissingMouseMaskGivesNull)
{
    const std::string path = folder.PathOf("no_mouse.bmp");
    EXPECT_EQ(nullptr, Bitmap(manager.GetMonochromeBitmap(path.c_str())));
    EXPECT_EQ(1u, Warnings());
    EXPECT_EQ(nullptr, Bitmap(manager.GetMonochromeBitmap(path.c_str())));
    // The failure is remembered here too, so a repeated request adds no second warning.
    EXPECT_EQ(1u, Warnings());
}

TEST_F(GraphicResourcesManagerTest, PicturesOutliveTheManager)
{
    const std::string path = folder.WriteBMP("outlive.bmp", CPicture(2, 3, CRGBColor(1, 2, 3)));
    // Declared outside the block so that both pictures are still held when the manager is
    // destroyed.
    Image image;
    Bitmap mouse;
    {
        CGraphicResourcesManager local;
        image.reset(local.GetImage(path.c_str()));
        mouse.reset(local.GetMonochromeBitmap(path.c_str()));
    }
    ASSERT_TRUE(image);
    ASSERT_TRUE(mouse);
    // The manager gave up the cache's references when it was destroyed, so each holder is now the
    // sole owner. Neither object may rely on the manager after that.
    EXPECT_EQ(1u, image->GetReferenceCount());
    EXPECT_EQ(1u, mouse->GetReferenceCount());
    EXPECT_EQ(C2DSize(2, 3), image->GetSize());
    EXPECT_TRUE(IsGDIObjectAlive(mouse->GetHandle()));
}
