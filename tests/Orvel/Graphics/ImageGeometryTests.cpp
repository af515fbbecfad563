#include "Orvel/Graphics/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

using namespace Orvel::Graphics;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;

namespace
{

using Box = std::tuple<int32_t, int32_t, int32_t, int32_t>;

Box AsBox(const C2DRectangle& r)
{
    return Box(r.x, r.y, r.width, r.height);
}

struct Piece
{
    Box source;
    int32_t x;
    int32_t y;
};

std::vector<Piece> Tiles(const C2DRectangle& area, int32_t w, int32_t h)
{
    std::vector<Piece> pieces;
    ForEachTile(area, w, h,
                [&](const C2DRectangle& source, const C2DPoint& destination) {
                    pieces.push_back({AsBox(source), destination.x, destination.y});
                });
    return pieces;
}

} // namespace

TEST(ImageGeometry, MaskGreyWeighsGreenTwice)
{
    EXPECT_EQ(255u, MaskGrey(255, 255, 255));
    EXPECT_EQ(0u, MaskGrey(0, 0, 0));
    EXPECT_EQ(128u, MaskGrey(128, 128, 128));
    // (10 + 2 x 20 + 31) / 4 = 81 / 4 = 20 (truncated)
    EXPECT_EQ(20u, MaskGrey(10, 20, 31));
    EXPECT_EQ(127u, MaskGrey(0, 255, 0));
}

TEST(ImageGeometry, PremultiplyByMask)
{
    struct Row
    {
        uint8_t r, g, b;
        uint32_t alpha;
        uint32_t expected;
    };
    const Row rows[] = {
        {200, 100, 50, 255, 0xFFC86432u}, // opaque: colours unchanged
        {200, 100, 50, 0, 0x00000000u},   // transparent
        // 200 x 128 / 255 = 100, 100 x 128 / 255 = 50, 50 x 128 / 255 = 25
        {200, 100, 50, 128, 0x80643219u},
        {255, 255, 255, 1, 0x01010101u},
        {254, 1, 0, 254, 0xFEFD0000u}, // 254 x 254 / 255 = 253, 1 x 254 / 255 = 0
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << int(row.r) << "," << int(row.g) << "," << int(row.b) << " a " << row.alpha);
        EXPECT_EQ(row.expected, PremultiplyByMask(row.r, row.g, row.b, row.alpha));
    }
}

TEST(ImageGeometry, MaskGreyHitThreshold)
{
    EXPECT_FALSE(IsMaskGreyHit(0, 0.2f));
    EXPECT_FALSE(IsMaskGreyHit(50, 0.2f));
    EXPECT_TRUE(IsMaskGreyHit(51, 0.2f));
    EXPECT_TRUE(IsMaskGreyHit(52, 0.2f));
    EXPECT_TRUE(IsMaskGreyHit(255, 0.2f));
}

TEST(ImageGeometry, ClipSourceToImage)
{
    struct Row
    {
        C2DRectangle source;
        Box expected;
    };
    const Row rows[] = {
        {C2DRectangle(0, 0, 10, 10), Box(0, 0, 10, 10)},
        {C2DRectangle(2, 3, 4, 5), Box(2, 3, 4, 5)},
        {C2DRectangle(5, 5, 20, 20), Box(5, 5, 5, 5)},     // past the image
        {C2DRectangle(-5, -3, 20, 20), Box(0, 0, 10, 10)}, // negative corner
        {C2DRectangle(-5, -3, 8, 5), Box(0, 0, 3, 2)},     // negative corner, small
        {C2DRectangle(12, 0, 5, 5), Box(12, 0, 0, 5)},     // right of the image
        {C2DRectangle(0, 0, -4, 3), Box(0, 0, 0, 3)},      // negative width
        {C2DRectangle(INT32_MAX, 0, INT32_MAX, 1), Box(INT32_MAX, 0, 0, 1)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.source.x << "," << row.source.y << "," << row.source.width
                                        << "," << row.source.height);
        EXPECT_EQ(row.expected, AsBox(ClipSourceToImage(row.source, 10, 10)));
    }
}

TEST(ImageGeometry, FilmStripFrameOffset)
{
    EXPECT_EQ(120, FilmStripFrameOffset(400, 3, 10));
    EXPECT_EQ(0, FilmStripFrameOffset(400, 0, 10));
    // multiplication first: 10 x 1 / 3 = 3, 10 x 2 / 3 = 6
    EXPECT_EQ(3, FilmStripFrameOffset(10, 1, 3));
    EXPECT_EQ(6, FilmStripFrameOffset(10, 2, 3));
    // large values do not overflow in the product
    EXPECT_EQ(99999, FilmStripFrameOffset(100000, 99999, 100000));
    // a count below 1 is taken as 1
    EXPECT_EQ(40, FilmStripFrameOffset(40, 1, 0));
    EXPECT_EQ(40, FilmStripFrameOffset(40, 1, -2));
}

TEST(ImageGeometry, WrapCoordinate)
{
    EXPECT_EQ(8, WrapCoordinate(40, 32));
    EXPECT_EQ(0, WrapCoordinate(32, 32));
    EXPECT_EQ(31, WrapCoordinate(-1, 32));
    EXPECT_EQ(0, WrapCoordinate(-32, 32));
    EXPECT_EQ(0, WrapCoordinate(5, 0));
}

TEST(ImageGeometry, TilingStartsInsideTheImageAndWraps)
{
    // a 32 x 32 image over (40, 10, 50, 30): rows of 22 (from row 10) and 8,
    // pieces of 24 (from column 8) and 26
    const std::vector<Piece> pieces = Tiles(C2DRectangle(40, 10, 50, 30), 32, 32);
    ASSERT_EQ(4u, pieces.size());
    EXPECT_EQ(Box(8, 10, 24, 22), pieces[0].source);
    EXPECT_EQ(40, pieces[0].x);
    EXPECT_EQ(10, pieces[0].y);
    EXPECT_EQ(Box(0, 10, 26, 22), pieces[1].source);
    EXPECT_EQ(64, pieces[1].x);
    EXPECT_EQ(10, pieces[1].y);
    EXPECT_EQ(Box(8, 0, 24, 8), pieces[2].source);
    EXPECT_EQ(40, pieces[2].x);
    EXPECT_EQ(32, pieces[2].y);
    EXPECT_EQ(Box(0, 0, 26, 8), pieces[3].source);
    EXPECT_EQ(64, pieces[3].x);
    EXPECT_EQ(32, pieces[3].y);
}

TEST(ImageGeometry, TilingCoversTheAreaOnce)
{
    // every point of the area is drawn exactly once, from the image pixel
    // (x mod w, y mod h)
    const C2DRectangle area(-7, 3, 41, 29);
    const int32_t w = 6, h = 9;
    std::vector<int> hits(size_t(area.width * area.height), 0);
    bool sourceMatches = true;
    ForEachTile(area, w, h,
                [&](const C2DRectangle& source, const C2DPoint& destination)
                {
                    for (int32_t j = 0; j < source.height; ++j)
                        for (int32_t i = 0; i < source.width; ++i)
                        {
                            const int32_t x = destination.x + i, y = destination.y + j;
                            ++hits[size_t((y - area.y) * area.width + (x - area.x))];
                            if (((x % w) + w) % w != source.x + i || ((y % h) + h) % h != source.y + j)
                                sourceMatches = false;
                        }
                });
    EXPECT_TRUE(sourceMatches);
    for (int count : hits)
        ASSERT_EQ(1, count);
}

TEST(ImageGeometry, TilingOfNothing)
{
    EXPECT_TRUE(Tiles(C2DRectangle(0, 0, 10, 10), 0, 32).empty());
    EXPECT_TRUE(Tiles(C2DRectangle(0, 0, 10, 10), 32, 0).empty());
    EXPECT_TRUE(Tiles(C2DRectangle(0, 0, 0, 10), 32, 32).empty());
    EXPECT_TRUE(Tiles(C2DRectangle(0, 0, 10, -1), 32, 32).empty());
}

TEST(ImageGeometry, ResourceKeyHash)
{
    EXPECT_EQ(0u, HashResourceKey("", 0));
    EXPECT_EQ(size_t(97 * 5 + 98), HashResourceKey("ab", 2));
    // bytes above 127 count as negative
    EXPECT_EQ(size_t(97 * 5 - 1), HashResourceKey("a\xFF", 2));
    EXPECT_EQ(size_t(0) - 2, HashResourceKey("\xFE", 1));
    // case matters
    EXPECT_NE(CResourceKeyHash()(std::string("A.bmp")), CResourceKeyHash()(std::string("a.bmp")));
}
