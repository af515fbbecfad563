/*
 * Tests TDIBRasterizer and its four pixel formats by rendering into small in-memory bitmaps and
 * comparing pixels or whole buffers with values worked out by hand. The format tests come first,
 * as later expectations build on their strides, native values and blend rule. In a typical drawing
 * test CPixels attaches its buffer and sets a clip, the test picks a colour and perhaps another
 * origin and clip, draws, then reads back through At or Changed. Mix and GreyOverBlack turn a
 * coverage weight into the expected channel value. The typed tests at the end repeat the bounds
 * and clip checks in every format.
 */
#include "Orvel/Graphics/DIBRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Orvel::Graphics;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;

namespace
{

// Pixel memory of one format, exactly as large as the bitmap (so that the
// address sanitizer sees any write outside it), read back with the stride
// and layout rules of the format written out independently here.
template <class TIterator> class CPixels
{
public:
    // The size of bytes is taken from the member stride, so stride must stay declared before
    // bytes. The raster goes on drawing into this buffer after the constructor, so bytes must not
    // be resized or replaced later. The fill value is the background against which a test looks
    // for changes.
    CPixels(int32_t width, int32_t height, uint8_t fill = 0)
        : width(width), height(height), stride(Stride(width)), bytes(size_t(stride) * size_t(height), fill)
    {
        raster.Attach(bytes.data(), width, height);
        raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(0, 0, width, height));
    }

    // Bytes per stored row, a multiple of 4 in each case. Width 5 gives 20 at 32 bits, (120 + 31)
    // >> 3 = 18 cut down to 16 at 24 bits, (5 + 1) * 2 = 12 at 16 bits and (40 + 31) >> 3 = 8 at 8
    // bits.
    static int32_t Stride(int32_t w)
    {
        switch (TIterator::kBitsPerPixel)
        {
        case 32:
            return w * 4;
        case 24:
            return ((w * 24 + 31) >> 3) & ~3;
        case 16:
            return (w + (w & 1)) * 2;
        default:
            return ((w * 8 + 31) >> 3) & ~3;
        }
    }

    // The stored value of image pixel (x, y): little-endian, row height - y - 1.
    uint32_t At(int32_t x, int32_t y) const
    {
        // There is no range check, so x and y must lie inside the bitmap. At 32 bits the alpha
        // byte ends up in bits 24 to 31, so comparing two values compares alpha as well.
        const int32_t bpp = int32_t(TIterator::kBitsPerPixel) / 8;
        const size_t offset = size_t(height - y - 1) * size_t(stride) + size_t(x) * size_t(bpp);
        uint32_t v = 0;
        for (int32_t i = 0; i < bpp; ++i)
            v |= uint32_t(bytes[offset + size_t(i)]) << (8 * i);
        return v;
    }

    void Put(int32_t x, int32_t y, uint32_t v)
    {
        const int32_t bpp = int32_t(TIterator::kBitsPerPixel) / 8;
        const size_t offset = size_t(height - y - 1) * size_t(stride) + size_t(x) * size_t(bpp);
        for (int32_t i = 0; i < bpp; ++i)
            bytes[offset + size_t(i)] = uint8_t(v >> (8 * i));
    }

    // Every pixel whose value differs from 'background'.
    std::set<std::pair<int32_t, int32_t>> Changed(uint32_t background) const
    {
        // Looks at final values, so a pixel rewritten with the background value goes unnoticed,
        // while at 32 bits a change of alpha alone counts.
        std::set<std::pair<int32_t, int32_t>> changed;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (At(x, y) != background)
                    changed.insert({x, y});
        return changed;
    }

    int32_t width;
    int32_t height;
    int32_t stride;
    std::vector<uint8_t> bytes;
    TDIBRasterizer<TIterator> raster;
};

using Set = std::set<std::pair<int32_t, int32_t>>;

// dst + ((src - dst) * w >> 8) with an arithmetic shift.
int Mix(int dst, int src, int w)
{
    // Rounds towards minus infinity, as the shift does; plain division would round towards zero.
    // For dst 100, src 30 and w 63, d is -4410 and (4410 + 255) / 256 = 18, so the result is 82
    // rather than 83. Full weight is therefore lopsided: from 0 to 255 it stops at 254, from 255
    // to 0 it arrives at 0.
    const int d = (src - dst) * w;
    return dst + (d >= 0 ? d / 256 : -((-d + 255) / 256));
}

// A grey pixel of an 8-bit surface after blending white over 0.
uint32_t GreyOverBlack(int w)
{
    // Full weight gives 254, not 255, which lets a test tell a blended pixel from one written
    // solid. Weight 128 gives 127 and weight 63 gives 62.
    return uint32_t(Mix(0, 255, w));
}

// White is non-zero in each of the formats, 0x7FFF at 16 bits, so solid drawing over a zero
// background shows up in Changed(0).
const CRGBColor kWhite(255, 255, 255);

} // namespace

// --- pixel formats -----------------------------------------------------------

TEST(DIBPixelFormats, RowStridesFollowTheFormats)
{
    struct Row
    {
        int32_t width;
        int64_t b32, b24, b16, b8;
    };
    // At width 5 the 15, 10 and 5 pixel bytes of the smaller formats grow to 16, 12 and 8, while
    // 32-bit rows need no padding at any width.
    const Row rows[] = {
        {1, 4, 4, 4, 4}, {2, 8, 8, 4, 4}, {3, 12, 12, 8, 4}, {5, 20, 16, 12, 8}, {8, 32, 24, 16, 8}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.width);
        EXPECT_EQ(CDIB32BGRIterator::RowBytes(r.width), r.b32);
        EXPECT_EQ(CDIB24BGRIterator::RowBytes(r.width), r.b24);
        EXPECT_EQ(CDIB16BGRIterator::RowBytes(r.width), r.b16);
        EXPECT_EQ(CDIB8MonoIterator::RowBytes(r.width), r.b8);
    }
}

TEST(DIBPixelFormats, NativeColours)
{
    struct Row
    {
        CRGBColor c;
        uint32_t n32, n24, n16, n8;
    };
    // The 8-bit value is (r + 2g + b) >> 2, so pure green gives 510 >> 2 = 127 and pure red or
    // blue 63. The 32-bit value carries alpha 255, which makes black 0xFF000000 rather than 0.
    const Row rows[] = {
        {CRGBColor(255, 255, 255), 0xFFFFFFFFu, 0xFFFFFFu, 0x7FFFu, 255u},
        {CRGBColor(255, 0, 0), 0xFFFF0000u, 0xFF0000u, 0x7C00u, 63u},
        {CRGBColor(0, 255, 0), 0xFF00FF00u, 0x00FF00u, 0x03E0u, 127u},
        {CRGBColor(0, 0, 255), 0xFF0000FFu, 0x0000FFu, 0x001Fu, 63u},
        {CRGBColor(200, 100, 50), 0xFFC86432u, 0xC86432u,
         uint32_t((200 >> 3) << 10 | (100 >> 3) << 5 | (50 >> 3)), uint32_t((200 + 200 + 50) >> 2)},
        {CRGBColor(0, 0, 0), 0xFF000000u, 0u, 0u, 0u},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << int(r.c.r) << "," << int(r.c.g) << "," << int(r.c.b));
        EXPECT_EQ(CDIB32BGRIterator::ToNative(r.c), r.n32);
        EXPECT_EQ(CDIB24BGRIterator::ToNative(r.c), r.n24);
        EXPECT_EQ(CDIB16BGRIterator::ToNative(r.c), r.n16);
        EXPECT_EQ(CDIB8MonoIterator::ToNative(r.c), r.n8);
    }
}

TEST(DIBPixelFormats, ColoursOfNativeValues)
{
    // The alpha byte 0x12 has to be dropped. The 16-bit round trip further down loses the low
    // three bits of a channel, so 100 comes back as 96 and 50 as 48.
    EXPECT_EQ(CDIB32BGRIterator::ToColor(0x12C86432u), CRGBColor(200, 100, 50));
    EXPECT_EQ(CDIB24BGRIterator::ToColor(0xC86432u), CRGBColor(200, 100, 50));
    EXPECT_EQ(CDIB16BGRIterator::ToColor(CDIB16BGRIterator::ToNative(CRGBColor(200, 100, 50))),
              CRGBColor(200, 96, 48));
    EXPECT_EQ(CDIB8MonoIterator::ToColor(112), CRGBColor(112, 112, 112));
}

TEST(DIBPixelFormats, PointZeroIsTheFirstPixelOfTheLastRow)
{
    uint8_t bytes[2 * 12] = {};
    // For width 3 a row takes 12 bytes at 24 bits and 8 at 16 bits. Of the two rows, y = 0 is the
    // second in memory, hence the + 12 and + 8; y = 1 is the first, where x = 2 lies 2 * 3 = 6
    // bytes in.
    EXPECT_EQ(DIBPixelAddress<CDIB24BGRIterator>(bytes, 3, 2, 0, 0), bytes + 12);
    EXPECT_EQ(DIBPixelAddress<CDIB24BGRIterator>(bytes, 3, 2, 2, 1), bytes + 6);
    EXPECT_EQ(DIBPixelAddress<CDIB16BGRIterator>(bytes, 3, 2, 1, 0), bytes + 8 + 2);
}

TEST(DIBPixelFormats, BlendsEveryChannelByTheWeight)
{
    struct Row
    {
        int dst, src, w;
    };
    // The rows cover rising, falling and equal values. With weight 0 the colour channels must stay
    // exactly as they were, and 255 to 0 at weight 255 must reach 0.
    const Row rows[] = {{0, 255, 255}, {0, 255, 128}, {255, 0, 128}, {100, 30, 63}, {30, 100, 1},
                        {77, 77, 200}, {200, 10, 0},  {10, 200, 0},  {255, 0, 255}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.dst << " " << r.src << " " << r.w);
        const uint8_t w = uint8_t(r.w);

        // The channels start from dst, dst / 2 and dst / 3, so with a large dst swapped channels
        // show up. The alpha of 99 must be replaced by the weight, even when that is 0.
        uint8_t p32[4] = {uint8_t(r.dst), uint8_t(r.dst / 2), uint8_t(r.dst / 3), 99};
        CDIB32BGRIterator::Blend(
            p32, CDIB32BGRIterator::ToNative(CRGBColor(uint8_t(r.src), uint8_t(r.src / 4), 0)), w);
        EXPECT_EQ(p32[0], Mix(r.dst, 0, r.w));             // B
        EXPECT_EQ(p32[1], Mix(r.dst / 2, r.src / 4, r.w)); // G
        EXPECT_EQ(p32[2], Mix(r.dst / 3, r.src, r.w));     // R
        EXPECT_EQ(p32[3], r.w);                            // coverage left in alpha

        // The source has no red, so the third byte is mixed with 0 while the first two are mixed
        // with src.
        uint8_t p24[3] = {uint8_t(r.dst), uint8_t(r.dst), uint8_t(r.dst)};
        CDIB24BGRIterator::Blend(
            p24, CDIB24BGRIterator::ToNative(CRGBColor(0, uint8_t(r.src), uint8_t(r.src))), w);
        EXPECT_EQ(p24[0], Mix(r.dst, r.src, r.w));
        EXPECT_EQ(p24[1], Mix(r.dst, r.src, r.w));
        EXPECT_EQ(p24[2], Mix(r.dst, 0, r.w));

        uint8_t p8[1] = {uint8_t(r.dst)};
        CDIB8MonoIterator::Blend(p8, uint8_t(r.src), w);
        EXPECT_EQ(p8[0], Mix(r.dst, r.src, r.w));

        // 16 bits: the 5-bit fields, top bit cleared.
        const int d5 = r.dst >> 3;
        const int s5 = r.src >> 3;
        // Green starts at 31 - d5 and the blue source is 31 - s5, so the fields move by different
        // amounts and a carry or borrow leaking into a neighbour would be seen. In the row 100,
        // 30, 63 we get d5 = 12 and s5 = 3: red falls to 12 - 3 = 9, as -567 / 256 rounds down to
        // -3, while blue rises. The top bit starts set so that clearing it can be checked.
        const uint16_t before = uint16_t(0x8000 | d5 << 10 | (31 - d5) << 5 | d5);
        uint8_t p16[2] = {uint8_t(before), uint8_t(before >> 8)};
        CDIB16BGRIterator::Blend(p16, uint16_t(s5 << 10 | s5 << 5 | (31 - s5)), w);
        const int after = p16[0] | p16[1] << 8;
        EXPECT_EQ(after & 0x8000, 0);
        EXPECT_EQ((after >> 10) & 0x1F, Mix(d5, s5, r.w));
        EXPECT_EQ((after >> 5) & 0x1F, Mix(31 - d5, s5, r.w));
        EXPECT_EQ(after & 0x1F, Mix(d5, 31 - s5, r.w));
    }
}

// --- plain points and lines ---------------------------------------------------

TEST(DIBRasterizer, StartsBlackWithZeroOriginAndClip)
{
    TDIBRasterizer<CDIB8MonoIterator> raster;
    EXPECT_FALSE(raster.HasPixels());
    EXPECT_EQ(raster.GetColor(), CRGBColor(0, 0, 0));
    uint8_t bytes[4 * 4];
    // The background 9 differs from the starting colour, whose grey is 0, so even black drawing
    // would be noticed.
    std::fill(std::begin(bytes), std::end(bytes), uint8_t(9));
    raster.Attach(bytes, 4, 4);
    EXPECT_TRUE(raster.HasPixels());
    raster.DrawPoint(C2DPoint(1, 1)); // the clip is still empty
    raster.DrawLine(C2DPoint(0, 0), C2DPoint(3, 3));
    for (uint8_t b : bytes)
        EXPECT_EQ(b, 9);
}

TEST(DIBRasterizer, PointUsesNativeColourOriginAndClip)
{
    CPixels<CDIB32BGRIterator> p(8, 6);
    p.raster.SetColor(CRGBColor(200, 100, 50));
    // The origin is added to the point but doesn't move the clip: (0, 0) lands on device pixel (3,
    // 2), and the box covers columns 1 to 5 and rows 1 to 4.
    p.raster.SetDeviceState(C2DPoint(3, 2), C2DRectangle(1, 1, 5, 4));
    p.raster.DrawPoint(C2DPoint(0, 0));
    EXPECT_EQ(p.Changed(0), (Set{{3, 2}}));
    EXPECT_EQ(p.At(3, 2), 0xFFC86432u);

    // The clip [1, 6) x [1, 5) in device pixels: its edges.
    const C2DPoint outside[] = {{-3, -2}, {-2, -2}, {3, -1}, {-3, 0}, {3, 0}, {0, 3}, {2, 3}};
    const C2DPoint inside[] = {{-2, -1}, {2, 2}};
    // In device pixels these are (0, 0), (1, 0), (6, 1), (0, 2), (6, 2), (3, 5) and (5, 5). They
    // all lie inside the 8 x 6 bitmap, so it is the clip and not the bitmap edge that rejects
    // them.
    for (const C2DPoint& q : outside)
        p.raster.DrawPoint(q);
    EXPECT_EQ(p.Changed(0), (Set{{3, 2}}));
    for (const C2DPoint& q : inside)
        p.raster.DrawPoint(q);
    EXPECT_EQ(p.Changed(0), (Set{{3, 2}, {1, 1}, {5, 4}}));
}

TEST(DIBRasterizer, PointsDrawsEveryPoint)
{
    CPixels<CDIB8MonoIterator> p(6, 6);
    p.raster.SetColor(kWhite);
    const C2DPoint points[] = {{0, 0}, {5, 5}, {2, 3}, {9, 9}};
    // (9, 9) lies beyond the 6 x 6 bitmap and is dropped without disturbing the others.
    p.raster.DrawPoints(points, 4);
    EXPECT_EQ(p.Changed(0), (Set{{0, 0}, {5, 5}, {2, 3}}));
    // A null array draws nothing even with a count above 0, and a count of 0 draws nothing even
    // with a valid array.
    p.raster.DrawPoints(nullptr, 3);
    p.raster.DrawPoints(points + 1, 0);
    EXPECT_EQ(p.Changed(0).size(), 3u);
}

TEST(DIBRasterizer, LineIncludesBothEndPoints)
{
    CPixels<CDIB24BGRIterator> p(8, 4);
    p.raster.SetColor(CRGBColor(1, 2, 3));
    p.raster.DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    EXPECT_EQ(p.Changed(0), (Set{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(p.At(3, 0), 0x010203u);
}

TEST(DIBRasterizer, LinesFollowBresenham)
{
    struct Row
    {
        C2DPoint from, to;
        Set pixels;
    };
    // The first two rows are one line drawn both ways and must give the same pixels. For (0, 0) to
    // (4, 2) the error starts at 4 / 2 = 2 and loses 2 per step: 0 keeps row 0 at x = 1, then -2
    // moves to row 1 at x = 2 and 4 is added back. Walking from (4, 2) with the same rule would
    // give (3, 2) and (1, 1) instead, so the direction has to be settled before the walk.
    const Row rows[] = {
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{4, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{0, 4}, {4, 2}, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {{2, 5}, {2, 1}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {{3, 3}, {3, 3}, {{3, 3}}},
        // error = 3 / 2 = 1, minor 1: the error turns negative after the second pixel
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.from.x << "," << r.from.y << " - " << r.to.x << "," << r.to.y);
        CPixels<CDIB8MonoIterator> p(6, 6);
        p.raster.SetColor(kWhite);
        p.raster.DrawLine(r.from, r.to);
        EXPECT_EQ(p.Changed(0), r.pixels);
    }
}

TEST(DIBRasterizer, LinesAreClippedWithIntegerSteps)
{
    struct Row
    {
        C2DPoint from, to;
        Set pixels;
    };
    // clip [2, 6] x [1, 3]
    const Row rows[] = {
        {{0, 0}, {8, 4}, {{2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}},
        {{-5, 2}, {20, 2}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        {{4, -10}, {4, 10}, {{4, 1}, {4, 2}, {4, 3}}},
        {{0, 0}, {9, 0}, {}}, // above
        {{7, 0}, {9, 5}, {}}, // right
        {{0, 0}, {1, 5}, {}}, // left
        {{0, 5}, {9, 5}, {}}, // below
        {{0, 4}, {1, 5}, {}}, // outside across two borders
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.from.x << "," << r.from.y << " - " << r.to.x << "," << r.to.y);
        // The bitmap is larger than the clip, so pixels that leak past the clip border are still
        // recorded. The first line enters at (2, 1) and leaves at (6, 3), and between them it must
        // keep the pixels the whole line would have there.
        CPixels<CDIB8MonoIterator> p(10, 6);
        p.raster.SetColor(kWhite);
        p.raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(2, 1, 5, 3));
        p.raster.DrawLine(r.from, r.to);
        EXPECT_EQ(p.Changed(0), r.pixels);
    }
}

TEST(DIBRasterizer, LineTakesTheOrigin)
{
    CPixels<CDIB16BGRIterator> p(8, 8);
    p.raster.SetColor(kWhite);
    p.raster.SetDeviceState(C2DPoint(2, 3), C2DRectangle(0, 0, 8, 8));
    p.raster.DrawLine(C2DPoint(0, 0), C2DPoint(2, 0));
    EXPECT_EQ(p.Changed(0), (Set{{2, 3}, {3, 3}, {4, 3}}));
    EXPECT_EQ(p.At(3, 3), 0x7FFFu);
}

TEST(DIBRasterizer, PolylineJoinsConsecutivePoints)
{
    CPixels<CDIB8MonoIterator> p(6, 6);
    p.raster.SetColor(kWhite);
    // The corner (3, 0) belongs to both segments; in solid colour the second write changes
    // nothing.
    const C2DPoint points[] = {{0, 0}, {3, 0}, {3, 2}};
    p.raster.DrawPolyline(points, 3);
    EXPECT_EQ(p.Changed(0), (Set{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));

    CPixels<CDIB8MonoIterator> q(6, 6);
    q.raster.SetColor(kWhite);
    // One point forms no pair, so not even that point is drawn.
    q.raster.DrawPolyline(points, 1);
    q.raster.DrawPolyline(points, 0);
    q.raster.DrawPolyline(nullptr, 3);
    EXPECT_TRUE(q.Changed(0).empty());
}

TEST(DIBRasterizer, ExtremeCoordinatesAreClippedWithoutOverflow)
{
    CPixels<CDIB32BGRIterator> p(16, 16);
    p.raster.SetColor(kWhite);
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    // Adding this origin leaves the 32-bit range: hi + hi is 4294967294 and lo + lo is
    // -4294967296. With wide sums the line starts at (-1, -1) and runs up and to the right, so it
    // misses the bitmap.
    p.raster.SetDeviceState(C2DPoint(hi, lo), C2DRectangle(0, 0, 16, 16));
    p.raster.DrawLine(C2DPoint(lo, hi), C2DPoint(hi, lo));
    p.raster.DrawPoint(C2DPoint(hi, hi));
    p.raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(0, 0, 16, 16));
    // This line spans 4294967295 steps along each axis, more than int32_t holds, yet the clipped
    // part must still fall exactly on the diagonal.
    p.raster.DrawLine(C2DPoint(lo, lo), C2DPoint(hi, hi));
    Set diagonal;
    for (int32_t i = 0; i < 16; ++i)
        diagonal.insert({i, i});
    // The first line, moved by the origin, runs far outside the bitmap.
    EXPECT_EQ(p.Changed(0), diagonal);
}

// --- anti-aliased points --------------------------------------------------------

TEST(DIBRasterizer, AntiAliasedPointAtWholeCoordinatesCoversItsOwnPixel)
{
    // A non-zero fill is needed here: over zero memory a blend with weight 0 would leave no trace,
    // and the three neighbours couldn't be found by Changed.
    CPixels<CDIB32BGRIterator> p(20, 20, 0x40);
    p.raster.SetColor(CRGBColor(200, 100, 50));
    p.raster.DrawPointAA(C2DFloatPoint(10.0f, 10.0f));
    // (10, 10): weight byte 255; the other three get weight 0, which only
    // clears their alpha.
    const uint32_t full = uint32_t(255) << 24 | uint32_t(Mix(0x40, 200, 255)) << 16 |
                          uint32_t(Mix(0x40, 100, 255)) << 8 | uint32_t(Mix(0x40, 50, 255));
    // At weight 255 the channels become 199, 99 and 50: the rising ones stop one short of 200 and
    // 100, while the falling one reaches 50.
    EXPECT_EQ(p.At(10, 10), full);
    EXPECT_EQ(p.At(11, 10), 0x00404040u);
    EXPECT_EQ(p.At(10, 11), 0x00404040u);
    EXPECT_EQ(p.At(11, 11), 0x00404040u);
    EXPECT_EQ(p.Changed(0x40404040u), (Set{{10, 10}, {11, 10}, {10, 11}, {11, 11}}));
}

TEST(DIBRasterizer, AntiAliasedPointSpreadsOverFourPixels)
{
    // weights of (ix, iy), (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1):
    // (1 - fx)(1 - fy), fx (1 - fy), (1 - fx) fy, fx fy, as weight bytes
    const auto w = [](double c) { return int(255.0 * c); };
    struct Row
    {
        float x, y;
        int w[4];
    };
    // The fractions are halves and quarters, which float holds exactly, so the products are exact
    // before they are truncated. For (10.25, 10.75) the weights are 47, 15, 143 and 47. Truncation
    // lets the sum fall below 255: four times 63 is 252.
    const Row rows[] = {
        {10.5f, 10.5f, {63, 63, 63, 63}},
        {10.25f, 10.75f, {w(0.75 * 0.25), w(0.25 * 0.25), w(0.75 * 0.75), w(0.25 * 0.75)}},
        {10.25f, 10.5f, {w(0.75 * 0.5), w(0.25 * 0.5), w(0.75 * 0.5), w(0.25 * 0.5)}},
        {10.75f, 10.25f, {w(0.25 * 0.75), w(0.75 * 0.75), w(0.25 * 0.25), w(0.75 * 0.25)}},
        {10.0f, 10.5f, {w(0.5), 0, w(0.5), 0}},
        {10.5f, 10.0f, {w(0.5), w(0.5), 0, 0}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        CPixels<CDIB8MonoIterator> p(20, 20);
        p.raster.SetColor(kWhite);
        p.raster.DrawPointAA(C2DFloatPoint(r.x, r.y));
        const int ix = int(r.x);
        const int iy = int(r.y);
        EXPECT_EQ(p.At(ix, iy), GreyOverBlack(r.w[0]));
        EXPECT_EQ(p.At(ix + 1, iy), GreyOverBlack(r.w[1]));
        EXPECT_EQ(p.At(ix, iy + 1), GreyOverBlack(r.w[2]));
        EXPECT_EQ(p.At(ix + 1, iy + 1), GreyOverBlack(r.w[3]));
        EXPECT_LE(p.Changed(0).size(), 4u);
    }
}

TEST(DIBRasterizer, AntiAliasedPointMovesSmoothlyAcrossAPixelBorder)
{
    // from x = 10.9 to 11.0 the point's weight moves by a tenth of a pixel,
    // never by two pixels
    CPixels<CDIB8MonoIterator> before(20, 20);
    before.raster.SetColor(kWhite);
    before.raster.DrawPointAA(C2DFloatPoint(10.9f, 5.0f));
    CPixels<CDIB8MonoIterator> after(20, 20);
    after.raster.SetColor(kWhite);
    after.raster.DrawPointAA(C2DFloatPoint(11.0f, 5.0f));
    // At x = 10.9 column 11 holds about nine tenths of the weight and column 10 one tenth; at 11.0
    // column 11 takes it all and column 12 gets weight 0.
    EXPECT_GT(before.At(11, 5), before.At(10, 5));
    EXPECT_EQ(after.At(11, 5), GreyOverBlack(255));
    EXPECT_EQ(after.Changed(0), (Set{{11, 5}}));
}

TEST(DIBRasterizer, AntiAliasedPointTakesTheOrigin)
{
    CPixels<CDIB8MonoIterator> p(20, 20);
    p.raster.SetColor(kWhite);
    p.raster.SetDeviceState(C2DPoint(3, -2), C2DRectangle(0, 0, 20, 20));
    // (4, 9) plus the origin (3, -2) gives (7, 7).
    p.raster.DrawPointAA(C2DFloatPoint(4.0f, 9.0f));
    EXPECT_EQ(p.Changed(0), (Set{{7, 7}}));
}

// Anti-aliased points are clipped more tightly than plain points, which may use the border of the
// box: here a rim one pixel wide stays untouched. At whole coordinates the full weight falls on
// one pixel, so looking at that pixel is enough to tell whether the point was written.
TEST(DIBRasterizer, AntiAliasedPointLeavesTheOuterClipRowsAndColumns)
{
    // clip box (2, 3, 10, 8): columns 2..11, rows 3..10; only 3..10 x 4..9 may be written
    struct Row
    {
        float x, y;
        bool written;
    };
    const Row rows[] = {
        {2.0f, 6.0f, false},  // pixel (2, 6): first column
        {3.0f, 6.0f, true},   // (3, 6)
        {11.0f, 6.0f, false}, // (11, 6): last column
        {10.0f, 6.0f, true},  // (10, 6)
        {6.0f, 3.0f, false},  // (6, 3): first row
        {6.0f, 10.0f, false}, // (6, 10): last row
        {6.0f, 9.0f, true},   // (6, 9)
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        CPixels<CDIB8MonoIterator> p(16, 16);
        p.raster.SetColor(kWhite);
        p.raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(2, 3, 10, 8));
        p.raster.DrawPointAA(C2DFloatPoint(r.x, r.y));
        const int32_t px = int32_t(r.x);
        const int32_t py = int32_t(r.y);
        EXPECT_EQ(p.At(px, py), r.written ? GreyOverBlack(255) : 0u);
    }
}

TEST(DIBRasterizer, AntiAliasedPointsDrawEveryPoint)
{
    CPixels<CDIB8MonoIterator> p(20, 20);
    p.raster.SetColor(kWhite);
    const C2DFloatPoint points[] = {{1.0f, 1.0f}, {5.0f, 7.0f}};
    p.raster.DrawPointsAA(points, 2);
    EXPECT_EQ(p.Changed(0), (Set{{1, 1}, {5, 7}}));
    p.raster.DrawPointsAA(nullptr, 2);
    EXPECT_EQ(p.Changed(0).size(), 2u);
}

// --- anti-aliased lines ---------------------------------------------------------

TEST(DIBRasterizer, HorizontalAntiAliasedLineOnAWholeRowIsSolid)
{
    CPixels<CDIB32BGRIterator> p(32, 32);
    p.raster.SetColor(CRGBColor(10, 20, 30));
    p.raster.DrawLineAA(C2DFloatPoint(5.0f, 20.0f), C2DFloatPoint(15.0f, 20.0f));
    // End points: gap 0.5 gives weight byte 127 on row 20; nothing on row 21.
    const uint32_t end = 127u << 24 | uint32_t(Mix(0, 10, 127)) << 16 | uint32_t(Mix(0, 20, 127)) << 8 |
                         uint32_t(Mix(0, 30, 127));
    EXPECT_EQ(p.At(5, 20), end);
    EXPECT_EQ(p.At(15, 20), end);
    Set expected;
    for (int32_t x = 5; x <= 15; ++x)
        expected.insert({x, 20});
    EXPECT_EQ(p.Changed(0), expected);
    // Between the ends the native colour is stored outright with alpha 255. Blending at weight 255
    // over 0 would have left 9, 19 and 29 instead of 10, 20 and 30.
    for (int32_t x = 6; x <= 14; ++x)
        EXPECT_EQ(p.At(x, 20), 0xFF0A141Eu) << x;
}

TEST(DIBRasterizer, HorizontalAntiAliasedLineBetweenRowsSplitsTheWeight)
{
    CPixels<CDIB8MonoIterator> p(32, 32);
    p.raster.SetColor(kWhite);
    p.raster.DrawLineAA(C2DFloatPoint(5.0f, 20.5f), C2DFloatPoint(15.0f, 20.5f));
    for (int32_t x = 6; x <= 14; ++x)
    {
        SCOPED_TRACE(x);
        // The lower row takes 255 * 0.5 cut to 127 and the upper row the remainder, 255 - 127 =
        // 128, so no weight is lost between the ends.
        EXPECT_EQ(p.At(x, 20), GreyOverBlack(128));
        EXPECT_EQ(p.At(x, 21), GreyOverBlack(127));
    }
    // end points: (1 - 0.5) x 0.5 and 0.5 x 0.5
    for (int32_t x : {5, 15})
    {
        // End pixels truncate each share on its own, 255 * 0.25 to 63, so the two rows together
        // hold 126 rather than 127.
        EXPECT_EQ(p.At(x, 20), GreyOverBlack(63));
        EXPECT_EQ(p.At(x, 21), GreyOverBlack(63));
    }
    // Eleven columns with two pixels each.
    EXPECT_EQ(p.Changed(0).size(), 22u);
}

TEST(DIBRasterizer, HorizontalAntiAliasedLineOffTheRowByLessThanAStepIsSolid)
{
    CPixels<CDIB8MonoIterator> p(32, 32);
    p.raster.SetColor(kWhite);
    // 20.002 rounds to row 20 and lies within 1/255 of it
    p.raster.DrawLineAA(C2DFloatPoint(5.0f, 20.002f), C2DFloatPoint(15.0f, 20.002f));
    // A fraction of 0.002 is a weight of 0.51, cut to 0, and the row is then written solid: 255
    // rather than the 254 a blend would give.
    for (int32_t x = 6; x <= 14; ++x)
        EXPECT_EQ(p.At(x, 20), 255u) << x;
}

TEST(DIBRasterizer, SlopedAntiAliasedLine)
{
    // (2, 2) to (10, 6): gradient 0.5, end points at whole coordinates.
    struct Pixel
    {
        int32_t x, y;
        int w;
    };
    // Columns 3 to 9 split 255 between the rows around intery, which grows by 0.5 per column. At x
    // = 3 it is 2.5, so row 2 gets 128 and row 3 gets 127. Pixels with weight 255 are still
    // blended here and end at 254, unlike the solid pixels of a horizontal line.
    const Pixel pixels[] = {
        {2, 2, 127},              // end point, gap 0.5
        {3, 3, 127}, {3, 2, 128}, // intery 2.5
        {4, 3, 255},              // intery 3.0 (weight 0 below it: not written)
        {5, 4, 127}, {5, 3, 128}, {6, 4, 255}, {7, 5, 127},  {7, 4, 128},
        {8, 5, 255}, {9, 6, 127}, {9, 5, 128}, {10, 6, 127}, // end point
    };
    CPixels<CDIB8MonoIterator> p(16, 16);
    p.raster.SetColor(kWhite);
    p.raster.DrawLineAA(C2DFloatPoint(2.0f, 2.0f), C2DFloatPoint(10.0f, 6.0f));
    Set expected;
    for (const Pixel& px : pixels)
    {
        SCOPED_TRACE(testing::Message() << px.x << "," << px.y);
        EXPECT_EQ(p.At(px.x, px.y), GreyOverBlack(px.w));
        expected.insert({px.x, px.y});
    }
    EXPECT_EQ(p.Changed(0), expected);

    // The same line the other way round.
    CPixels<CDIB8MonoIterator> q(16, 16);
    q.raster.SetColor(kWhite);
    q.raster.DrawLineAA(C2DFloatPoint(10.0f, 6.0f), C2DFloatPoint(2.0f, 2.0f));
    // Whole buffers are compared, so swapped end points must yield the same weights to the last
    // bit, not just the same set of pixels.
    EXPECT_EQ(q.bytes, p.bytes);
}

TEST(DIBRasterizer, SteepAntiAliasedLineIsTheTransposedLine)
{
    // The third line is 10.5 wide and 11.5 high, so for it the bitmap named flat holds the y-major
    // drawing and steep the x-major one. The check works either way, as it asks only for mirrored
    // pixels, but it needs square bitmaps.
    const std::pair<C2DFloatPoint, C2DFloatPoint> lines[] = {
        {{2.0f, 2.0f}, {10.0f, 6.0f}},
        {{1.3f, 2.7f}, {12.6f, 9.1f}},
        {{3.5f, 13.25f}, {14.0f, 1.75f}},
    };
    for (const auto& line : lines)
    {
        SCOPED_TRACE(testing::Message() << line.first.x << "," << line.first.y);
        CPixels<CDIB8MonoIterator> flat(16, 16);
        CPixels<CDIB8MonoIterator> steep(16, 16);
        flat.raster.SetColor(kWhite);
        steep.raster.SetColor(kWhite);
        flat.raster.DrawLineAA(line.first, line.second);
        steep.raster.DrawLineAA(C2DFloatPoint(line.first.y, line.first.x),
                                C2DFloatPoint(line.second.y, line.second.x));
        EXPECT_FALSE(flat.Changed(0).empty());
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                EXPECT_EQ(flat.At(x, y), steep.At(y, x)) << x << "," << y;
    }
}

TEST(DIBRasterizer, AntiAliasedLineIsClippedToTheBox)
{
    CPixels<CDIB8MonoIterator> p(24, 12);
    p.raster.SetColor(kWhite);
    // The box is four columns narrower and two rows shorter than the bitmap, so drawing beyond it
    // would still be visible to Changed.
    p.raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(0, 0, 20, 10));
    p.raster.DrawLineAA(C2DFloatPoint(-10.0f, 5.0f), C2DFloatPoint(40.0f, 5.0f));
    // Clipped to x in [0, 19]; the end points get gap 0.5.
    Set expected;
    for (int32_t x = 0; x <= 19; ++x)
        expected.insert({x, 5});
    EXPECT_EQ(p.Changed(0), expected);
    // The cut ends at x = 0 and x = 19 are treated like real end points and get weight 127. Unlike
    // an anti-aliased point, a line may use the border columns of the box.
    EXPECT_EQ(p.At(0, 5), GreyOverBlack(127));
    EXPECT_EQ(p.At(19, 5), GreyOverBlack(127));
    EXPECT_EQ(p.At(10, 5), 255u);

    CPixels<CDIB8MonoIterator> q(24, 12);
    q.raster.SetColor(kWhite);
    q.raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(0, 0, 20, 10));
    q.raster.DrawLineAA(C2DFloatPoint(-10.0f, -5.0f), C2DFloatPoint(30.0f, -1.0f)); // above
    // Columns 21 to 23 exist in the bitmap, so it takes the clip to keep this line out.
    q.raster.DrawLineAA(C2DFloatPoint(21.0f, 0.0f), C2DFloatPoint(30.0f, 9.0f));    // right of it
    EXPECT_TRUE(q.Changed(0).empty());
}

TEST(DIBRasterizer, AntiAliasedLineTakesTheFloatOrigin)
{
    CPixels<CDIB8MonoIterator> moved(32, 32);
    CPixels<CDIB8MonoIterator> plain(32, 32);
    moved.raster.SetColor(kWhite);
    plain.raster.SetColor(kWhite);
    moved.raster.SetDeviceState(C2DPoint(4, 6), C2DRectangle(0, 0, 32, 32));
    // The fractions are halves and quarters, so adding the origin in float is exact, 1.25 + 4 =
    // 5.25 and 9.75 + 6 = 15.75, and the two buffers can be compared byte for byte.
    moved.raster.DrawLineAA(C2DFloatPoint(1.25f, 2.5f), C2DFloatPoint(17.5f, 9.75f));
    plain.raster.DrawLineAA(C2DFloatPoint(5.25f, 8.5f), C2DFloatPoint(21.5f, 15.75f));
    EXPECT_FALSE(plain.Changed(0).empty());
    EXPECT_EQ(moved.bytes, plain.bytes);
}

TEST(DIBRasterizer, AntiAliasedPolylineDrawsEveryPair)
{
    const C2DFloatPoint points[] = {{2.0f, 2.0f}, {10.0f, 6.0f}, {10.0f, 14.0f}};
    CPixels<CDIB8MonoIterator> poly(16, 16);
    CPixels<CDIB8MonoIterator> lines(16, 16);
    poly.raster.SetColor(kWhite);
    lines.raster.SetColor(kWhite);
    // The joint (10, 6) is an end point of both segments and is blended twice: weight 127 takes it
    // from 0 to 126 and then to 189. Two separate lines do the same, so the polyline must not
    // merge its joints.
    poly.raster.DrawPolylineAA(points, 3);
    lines.raster.DrawLineAA(points[0], points[1]);
    lines.raster.DrawLineAA(points[1], points[2]);
    EXPECT_EQ(poly.bytes, lines.bytes);
    poly.raster.DrawPolylineAA(points, 1);
    poly.raster.DrawPolylineAA(nullptr, 3);
    EXPECT_EQ(poly.bytes, lines.bytes);
}

TEST(DIBRasterizer, AntiAliasedDrawingIgnoresCoordinatesThatAreNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite by itself, but the distance from -big to big is 6.0e38, beyond the largest float, so
    // a difference taken in float becomes infinite.
    const float big = 3.0e38f;
    CPixels<CDIB32BGRIterator> p(16, 16);
    p.raster.SetColor(kWhite);
    p.raster.DrawLineAA(C2DFloatPoint(nan, 2.0f), C2DFloatPoint(10.0f, 2.0f));
    p.raster.DrawLineAA(C2DFloatPoint(2.0f, 2.0f), C2DFloatPoint(inf, 2.0f));
    p.raster.DrawLineAA(C2DFloatPoint(-inf, -inf), C2DFloatPoint(inf, inf));
    p.raster.DrawLineAA(C2DFloatPoint(-big, -big), C2DFloatPoint(big, big));
    p.raster.DrawPointAA(C2DFloatPoint(nan, 3.0f));
    p.raster.DrawPointAA(C2DFloatPoint(3.0f, -inf));
    p.raster.DrawPointAA(C2DFloatPoint(big, big));
    p.raster.DrawPointAA(C2DFloatPoint(-big, 4.0f));
    // whatever the huge diagonal gives, it stays inside the bitmap (the
    // sanitizer watches the writes); the others draw nothing
    for (const auto& px : p.Changed(0))
        EXPECT_EQ(px.first, px.second);

    CPixels<CDIB32BGRIterator> q(16, 16);
    q.raster.SetColor(kWhite);
    // Here the length 2.0e30 still fits a float, and clipping has to keep the row at exactly 5 for
    // the middle pixel to come out solid.
    q.raster.DrawLineAA(C2DFloatPoint(-1.0e30f, 5.0f), C2DFloatPoint(1.0e30f, 5.0f));
    EXPECT_EQ(q.At(8, 5), 0xFFFFFFFFu);
}

// --- safety of every format -----------------------------------------------------

template <class TIterator> class DIBRasterizerFormat : public testing::Test
{
};

using Formats = testing::Types<CDIB32BGRIterator, CDIB24BGRIterator, CDIB16BGRIterator, CDIB8MonoIterator>;
// Runs each TYPED_TEST below once per format, with TypeParam naming the format. The suite has to
// be set up before the first of those tests. The fixture can stay empty because each test builds
// its own CPixels.
TYPED_TEST_SUITE(DIBRasterizerFormat, Formats);

TYPED_TEST(DIBRasterizerFormat, NothingIsWrittenOutsideTheBitmapOrTheClip)
{
    // Odd widths leave row padding in the 24, 16 and 8-bit formats; a clip
    // larger than the bitmap is held to the bitmap.
    for (int32_t width : {1, 3, 5, 7})
    {
        SCOPED_TRACE(width);
        // The fill 0x5A marks untouched bytes. The comparisons below look at the padding only;
        // writes before or after the buffer are left to the address sanitizer.
        CPixels<TypeParam> p(width, 5, 0x5A);
        p.raster.SetColor(kWhite);
        const std::vector<uint8_t> before = p.bytes;
        // The origin doesn't move the clip, which runs from -50 to 149 on both axes. That is far
        // beyond a bitmap of at most 7 x 5, so the bitmap size has to be the limit.
        p.raster.SetDeviceState(C2DPoint(-2, -3), C2DRectangle(-50, -50, 200, 200));
        for (int32_t i = -20; i <= 20; i += 3)
        {
            p.raster.DrawLine(C2DPoint(i, -30), C2DPoint(-i, 30));
            p.raster.DrawLine(C2DPoint(-30, i), C2DPoint(30, -i));
            p.raster.DrawPoint(C2DPoint(i, i / 2));
            p.raster.DrawLineAA(C2DFloatPoint(float(i) - 0.3f, -30.5f),
                                C2DFloatPoint(-float(i) + 0.7f, 30.25f));
            p.raster.DrawLineAA(C2DFloatPoint(-30.5f, float(i) + 0.6f), C2DFloatPoint(30.25f, -float(i)));
            p.raster.DrawPointAA(C2DFloatPoint(float(i) * 0.37f, float(i) * 0.21f));
        }
        // the padding bytes at the end of every row are untouched
        const int32_t used = width * int32_t(TypeParam::kBitsPerPixel / 8);
        for (int32_t row = 0; row < p.height; ++row)
            for (int32_t b = used; b < p.stride; ++b)
                EXPECT_EQ(p.bytes[size_t(row * p.stride + b)], 0x5A) << row << " " << b;
        // Guards against a run that draws nothing, which would leave the padding intact too.
        EXPECT_NE(p.bytes, before);
    }
}

TYPED_TEST(DIBRasterizerFormat, AClipBoxKeepsEveryDrawingInside)
{
    CPixels<TypeParam> p(24, 20);
    p.raster.SetColor(kWhite);
    // Must hold the same numbers as the box passed to SetDeviceState, since the checks take their
    // limits from it: columns 5 to 13 and rows 4 to 10, in device pixels whatever the origin.
    const C2DRectangle clip(5, 4, 9, 7);
    p.raster.SetDeviceState(C2DPoint(1, 1), C2DRectangle(5, 4, 9, 7));
    for (int32_t i = -10; i <= 30; i += 2)
    {
        p.raster.DrawLine(C2DPoint(i, -5), C2DPoint(20 - i, 25));
        p.raster.DrawPoint(C2DPoint(i, i / 3));
        p.raster.DrawLineAA(C2DFloatPoint(float(i) + 0.5f, -5.0f), C2DFloatPoint(20.0f - float(i), 25.5f));
        p.raster.DrawLineAA(C2DFloatPoint(-5.0f, float(i) + 0.25f), C2DFloatPoint(25.5f, 12.0f));
        p.raster.DrawPointAA(C2DFloatPoint(float(i) * 0.5f, float(i) * 0.3f));
    }
    const auto changed = p.Changed(0);
    // An empty set would pass the loop below without testing anything.
    EXPECT_FALSE(changed.empty());
    for (const auto& px : changed)
    {
        EXPECT_GE(px.first, clip.x);
        EXPECT_LT(px.first, clip.x + clip.width);
        EXPECT_GE(px.second, clip.y);
        EXPECT_LT(px.second, clip.y + clip.height);
    }
}

TYPED_TEST(DIBRasterizerFormat, AntiAliasedLineEndsStayInsideTheClipBox)
{
    // Lines that start on the clip's first row (column) and move away from
    // it: the first end point lies at a = 3.3, so the pixel pair of its end
    // column is taken at a = 3, where the line runs 0.3 x 5 / 17 beyond the
    // border; the pair's outer pixel lies outside the clip box.
    struct Row
    {
        C2DFloatPoint from, to;
        C2DRectangle clip;
    };
    // At x = 3 the first line lies at y = 10 - 0.088 = 9.912, so its pixel pair is rows 9 and 10,
    // and row 9 must be skipped. The last line mirrors this at the bottom: 19 + 0.088 gives rows
    // 19 and 20, and row 20 is outside.
    const Row rows[] = {
        {{3.3f, 10.0f}, {20.3f, 15.0f}, C2DRectangle(0, 10, 30, 15)}, // x-major, first row 10
        {{10.0f, 3.3f}, {15.0f, 20.3f}, C2DRectangle(10, 0, 15, 30)}, // y-major, first column 10
        {{20.3f, 15.0f}, {3.3f, 10.0f}, C2DRectangle(0, 10, 30, 15)}, // the same, drawn backwards
        {{3.3f, 19.0f}, {20.3f, 14.0f}, C2DRectangle(0, 14, 30, 6)},  // falling, last row 19
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.from.x << "," << r.from.y << " - " << r.to.x << "," << r.to.y);
        // The bitmap has to reach past the clip boxes on the tested sides, so that a stray pixel
        // on row 9 or 20 lands in memory and is recorded.
        CPixels<TypeParam> p(32, 32);
        p.raster.SetColor(kWhite);
        p.raster.SetDeviceState(C2DPoint(0, 0), r.clip);
        p.raster.DrawLineAA(r.from, r.to);
        const auto changed = p.Changed(0);
        EXPECT_FALSE(changed.empty());
        for (const auto& px : changed)
        {
            EXPECT_GE(px.first, r.clip.x) << px.first << "," << px.second;
            EXPECT_LT(px.first, r.clip.x + r.clip.width) << px.first << "," << px.second;
            EXPECT_GE(px.second, r.clip.y) << px.first << "," << px.second;
            EXPECT_LT(px.second, r.clip.y + r.clip.height) << px.first << "," << px.second;
        }
    }
}

TYPED_TEST(DIBRasterizerFormat, DetachedRasterizerDrawsNothing)
{
    CPixels<TypeParam> p(8, 8);
    p.raster.SetColor(kWhite);
    p.raster.Detach();
    EXPECT_FALSE(p.raster.HasPixels());
    // A valid clip is set after Detach, so it is the absent pixel memory and not an empty clip
    // that stops the drawing.
    p.raster.SetDeviceState(C2DPoint(0, 0), C2DRectangle(0, 0, 8, 8));
    p.raster.DrawPoint(C2DPoint(1, 1));
    p.raster.DrawLine(C2DPoint(0, 0), C2DPoint(7, 7));
    p.raster.DrawPointAA(C2DFloatPoint(2.0f, 2.0f));
    p.raster.DrawLineAA(C2DFloatPoint(0.0f, 0.0f), C2DFloatPoint(7.0f, 7.0f));
    // The buffer itself lives on in p, so a write through a pointer kept from before Detach would
    // be seen here.
    EXPECT_TRUE(p.Changed(0).empty());
}
