/*
 * Checks how TDIBPixelAccess turns points and colours into bytes at 32, 24, 16 and 8 bits per
 * pixel. The tests let the accessor write into a CMemory buffer, or place bytes there by hand, and
 * look at the raw bytes as well as at GetPixel, so a mistake shared by SetPixel and GetPixel can't
 * hide. Points count rows from the top of the image while memory starts with the bottom row, so
 * image row y is stored row height - 1 - y.
 */
#include "Orvel/Graphics/DIBPixelAccess.h"

#include <gtest/gtest.h>

#include "Orvel/Graphics/ColorAssertions.h"

#include <cstdint>
#include <cstring>
#include <vector>

using Orvel::Core::C2DPoint;
using Orvel::Graphics::CDIB16BGRIterator;
using Orvel::Graphics::CDIB24BGRIterator;
using Orvel::Graphics::CDIB32BGRIterator;
using Orvel::Graphics::CDIB8MonoIterator;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::TDIBPixelAccess;

namespace
{

using Orvel::Graphics::Testing::SameColor;

// Pixel memory of a bottom-up DIB: rowBytes per row, rows padded as GDI pads them.
struct CMemory
{
    // Rows are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, 12 bytes. The initializer of bytes reads the member rowBytes, so rowBytes must stay
    // declared before bytes.
    CMemory(int32_t w, int32_t h, int32_t bitsPerPixel)
        : width(w), height(h), rowBytes(((w * bitsPerPixel + 31) / 32) * 4), bytes(size_t(rowBytes) * h, 0)
    {
    }
    // Takes the row as stored, so callers convert from the image row first; nothing is range
    // checked.
    uint8_t* Pixel(int32_t x, int32_t storedRow, int32_t bytesPerPixel)
    {
        return bytes.data() + size_t(storedRow) * rowBytes + size_t(x) * bytesPerPixel;
    }

    int32_t width;
    int32_t height;
    int32_t rowBytes;
    std::vector<uint8_t> bytes;
};

} // namespace

TEST(DIBPixelAccess, ThirtyTwoBitsRoundTripAndOpaqueAlpha)
{
    CMemory memory(3, 2, 32);
    TDIBPixelAccess<CDIB32BGRIterator> access(memory.bytes.data(), 3, 2);
    access.SetPixel(C2DPoint(1, 0), CRGBColor(200, 100, 50));
    EXPECT_TRUE(SameColor(CRGBColor(200, 100, 50), access.GetPixel(C2DPoint(1, 0))));
    // point (1, 0) lies in the last stored row; bytes B, G, R, A
    const uint8_t* p = memory.Pixel(1, 1, 4);
    EXPECT_EQ(50, p[0]);
    EXPECT_EQ(100, p[1]);
    EXPECT_EQ(200, p[2]);
    EXPECT_EQ(255, p[3]);
}

TEST(DIBPixelAccess, ThirtyTwoBitsReadIgnoresAlpha)
{
    CMemory memory(1, 1, 32);
    const uint8_t stored[4] = {7, 8, 9, 0};
    std::memcpy(memory.bytes.data(), stored, 4);
    TDIBPixelAccess<CDIB32BGRIterator> access(memory.bytes.data(), 1, 1);
    EXPECT_TRUE(SameColor(CRGBColor(9, 8, 7), access.GetPixel(C2DPoint(0, 0))));
}

TEST(DIBPixelAccess, TwentyFourBitsUsePaddedRows)
{
    // width 3: 9 bytes of pixels padded to 12 per row
    CMemory memory(3, 3, 24);
    ASSERT_EQ(12, memory.rowBytes);
    TDIBPixelAccess<CDIB24BGRIterator> access(memory.bytes.data(), 3, 3);
    EXPECT_EQ(12, access.GetStride());
    access.SetPixel(C2DPoint(2, 1), CRGBColor(1, 2, 3));
    // image row 1 of 3 is stored row 1
    const uint8_t* p = memory.Pixel(2, 1, 3);
    EXPECT_EQ(3, p[0]);
    EXPECT_EQ(2, p[1]);
    EXPECT_EQ(1, p[2]);
    EXPECT_TRUE(SameColor(CRGBColor(1, 2, 3), access.GetPixel(C2DPoint(2, 1))));
    access.SetPixel(C2DPoint(0, 2), CRGBColor(10, 20, 30));
    EXPECT_EQ(30, memory.Pixel(0, 0, 3)[0]);
}

TEST(DIBPixelAccess, SixteenBitsKeepFiveBitsPerChannel)
{
    // width 3: rows of 4 pixels
    CMemory memory(3, 2, 16);
    ASSERT_EQ(8, memory.rowBytes);
    TDIBPixelAccess<CDIB16BGRIterator> access(memory.bytes.data(), 3, 2);
    access.SetPixel(C2DPoint(2, 0), CRGBColor(200, 100, 50));
    // The low three bits of a channel are lost: 100 becomes 96 and 50 becomes 48, while 200 is a
    // multiple of 8 and survives.
    EXPECT_TRUE(SameColor(CRGBColor(200, 96, 48), access.GetPixel(C2DPoint(2, 0))));
    const uint8_t* p = memory.Pixel(2, 1, 2);
    const uint16_t value = uint16_t(p[0] | p[1] << 8);
    // The fields hold 25, 12 and 6: 25600 + 384 + 6 = 25990.
    EXPECT_EQ((200 & 0xF8) * 128 + (100 & 0xF8) * 4 + 50 / 8, value);
    access.SetPixel(C2DPoint(0, 0), CRGBColor(255, 255, 255));
    const uint8_t* q = memory.Pixel(0, 1, 2);
    EXPECT_EQ(0x7FFF, q[0] | q[1] << 8);
}

TEST(DIBPixelAccess, EightBitsStoreTheGrey)
{
    struct Row
    {
        CRGBColor color;
        uint8_t grey;
    };
    // Green counts twice, and (r + 2g + b) / 4 is rounded down: 450 / 4 = 112, 255 / 4 = 63, 1 / 4
    // = 0.
    const Row rows[] = {
        {CRGBColor(200, 100, 50), uint8_t((200 + 200 + 50) / 4)},
        {CRGBColor(255, 0, 0), 63},
        {CRGBColor(255, 255, 255), 255},
        {CRGBColor(0, 0, 1), 0},
    };
    CMemory memory(5, 2, 8);
    ASSERT_EQ(8, memory.rowBytes);
    TDIBPixelAccess<CDIB8MonoIterator> access(memory.bytes.data(), 5, 2);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(int(row.grey));
        access.SetPixel(C2DPoint(4, 1), row.color);
        EXPECT_EQ(row.grey, *memory.Pixel(4, 0, 1));
        EXPECT_TRUE(SameColor(CRGBColor(row.grey, row.grey, row.grey), access.GetPixel(C2DPoint(4, 1))));
    }
}

TEST(DIBPixelAccess, PointZeroIsTheFirstPixelOfTheLastRow)
{
    CMemory memory(4, 3, 32);
    TDIBPixelAccess<CDIB32BGRIterator> access(memory.bytes.data(), 4, 3);
    access.SetPixel(C2DPoint(0, 0), CRGBColor(1, 1, 1));
    size_t changed = 0;
    for (size_t i = 0; i < memory.bytes.size(); ++i)
        if (memory.bytes[i] != 0)
            ++changed;
    // Blue, green and red 1 plus alpha 255 make four non-zero bytes, so exactly one pixel was
    // touched.
    EXPECT_EQ(4u, changed);
    EXPECT_EQ(255, memory.Pixel(0, 2, 4)[3]);
}

TEST(DIBPixelAccess, OriginOffsetMovesEveryPoint)
{
    CMemory memory(4, 4, 32);
    TDIBPixelAccess<CDIB32BGRIterator> access(memory.bytes.data(), 4, 4);
    access.SetOrigin(C2DPoint(2, 1));
    access.SetPixel(C2DPoint(1, 2), CRGBColor(9, 9, 9));
    // device (3, 3) is stored row 0
    EXPECT_EQ(9, memory.Pixel(3, 0, 4)[0]);
    // With the origin back at zero, (3, 3) must name the pixel that was written as (1, 2).
    access.SetOrigin(C2DPoint(0, 0));
    EXPECT_TRUE(SameColor(CRGBColor(9, 9, 9), access.GetPixel(C2DPoint(3, 3))));
}
