/*
 * Tests whether a BMP file is judged complete from its leading bytes and its total size. A small
 * builder turns a set of header values into file bytes, and since each value is set independently,
 * a header can promise more than the file holds. One table lists variants that must pass without a
 * reason, the other lists damaged files that must fail with a non-empty one. A last test calls the
 * check directly with odd lengths and without bytes.
 */
#include "Orvel/Graphics/BMPFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orvel::Graphics;

namespace
{

// BMP numbers are little-endian, so the low byte goes first; 54 is stored as 36 00 in hex. Higher
// bits of v are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Describes a file to build. The defaults give a 4 x 4 header at 24 bits with no pixel data behind
// it; a test has to set pixelBytes to make the file complete.
struct CBMP
{
    int32_t width = 4;
    int32_t height = 4;
    uint32_t bitsPerPixel = 24;
    uint32_t compression = 0;
    // What the header claims; pixelBytes below is what is really appended. The two are set apart
    // so that they can disagree.
    uint32_t imageBytes = 0;
    uint32_t coloursUsed = 0;
    uint32_t headerBytes = 40;
    // Held in 64 bits so that -1 stays distinct from the largest stored offset, 0xFFFFFFFF.
    int64_t pixelOffset = -1; // -1: right after the colour table
    uint32_t paletteEntries = 0;
    uint32_t extraTableBytes = 0; // bit-field masks
    uint32_t pixelBytes = 0;

    std::vector<uint8_t> Bytes() const
    {
        // Palette entries take 3 bytes after the 12-byte header and 4 bytes after the longer ones.
        const uint32_t tableBytes = paletteEntries * (headerBytes == 12 ? 3 : 4) + extraTableBytes;
        const uint32_t offset = pixelOffset < 0 ? 14 + headerBytes + tableBytes : uint32_t(pixelOffset);
        std::vector<uint8_t> out;
        out.push_back('B');
        out.push_back('M');
        Put32(out, 14 + headerBytes + tableBytes + pixelBytes);
        Put32(out, 0);
        Put32(out, offset);
        Put32(out, headerBytes);
        // The 12-byte header has 16-bit width and height and ends after the bit depth, so the
        // compression, size and colour fields are not written for it.
        if (headerBytes == 12)
        {
            Put16(out, uint32_t(width));
            Put16(out, uint32_t(height));
            Put16(out, 1);
            Put16(out, bitsPerPixel);
        }
        else
        {
            Put32(out, uint32_t(width));
            Put32(out, uint32_t(height));
            Put16(out, 1);
            Put16(out, bitsPerPixel);
            Put32(out, compression);
            Put32(out, imageBytes);
            Put32(out, 2835);
            Put32(out, 2835);
            Put32(out, coloursUsed);
            Put32(out, 0);
            // The fields above fill 40 bytes. A longer header is padded with zeros, for example up
            // to byte 138 when headerBytes is 124.
            while (out.size() < 14 + headerBytes)
                out.push_back(0);
        }
        out.resize(out.size() + tableBytes + pixelBytes, 0x11);
        return out;
    }
};

// Rows of ((width x bits + 31) / 32) x 4 bytes.
uint32_t RowBytes(int32_t width, uint32_t bits)
{
    // Rows are padded to 4 bytes: 17 pixels at 1 bit give (17 + 31) / 32 = 1 group, so 4 bytes,
    // and 4 pixels at 24 bits give 12.
    return ((uint32_t(width) * bits + 31) / 32) * 4;
}

bool Check(const std::vector<uint8_t>& bytes, const char** reason = nullptr)
{
    // At most kBMPCheckBytes are handed over, together with the real file size, so data past that
    // prefix has to be judged by size alone.
    const size_t length = bytes.size() < kBMPCheckBytes ? bytes.size() : kBMPCheckBytes;
    return IsBMPFileComplete(bytes.data(), length, bytes.size(), reason);
}

CBMP Complete24()
{
    CBMP bmp;
    // 4 rows of 12 bytes give 48, and with 54 bytes of headers the file is 102 bytes long.
    bmp.pixelBytes = RowBytes(4, 24) * 4;
    return bmp;
}

} // namespace

TEST(BMPFileCheck, CompleteFilesPass)
{
    struct Row
    {
        const char* name;
        CBMP bmp;
    };
    std::vector<Row> rows;
    rows.push_back({"24-bit", Complete24()});
    {
        CBMP bmp = Complete24();
        bmp.height = -4; // rows top-down
        rows.push_back({"top-down", bmp});
    }
    {
        CBMP bmp;
        bmp.width = 3;
        bmp.height = 2;
        bmp.bitsPerPixel = 8;
        // coloursUsed stays 0, which for 8 bits stands for the full 256 entries.
        bmp.paletteEntries = 256;
        bmp.pixelBytes = RowBytes(3, 8) * 2;
        rows.push_back({"8-bit, full palette", bmp});
    }
    {
        CBMP bmp;
        bmp.width = 17;
        bmp.height = 3;
        bmp.bitsPerPixel = 1;
        bmp.coloursUsed = 2;
        bmp.paletteEntries = 2;
        bmp.pixelBytes = RowBytes(17, 1) * 3;
        rows.push_back({"1-bit", bmp});
    }
    {
        CBMP bmp;
        bmp.width = 2;
        bmp.height = 2;
        bmp.bitsPerPixel = 16;
        bmp.compression = 3;
        // Three masks of 4 bytes follow the 40-byte header and push the pixels back to offset 66.
        bmp.extraTableBytes = 12;
        bmp.pixelBytes = RowBytes(2, 16) * 2;
        rows.push_back({"16-bit bit fields", bmp});
    }
    {
        CBMP bmp;
        bmp.headerBytes = 12;
        bmp.pixelBytes = RowBytes(4, 24) * 4;
        rows.push_back({"core header", bmp});
    }
    {
        CBMP bmp = Complete24();
        bmp.headerBytes = 124;
        rows.push_back({"version 5 header", bmp});
    }
    {
        CBMP bmp;
        bmp.bitsPerPixel = 8;
        bmp.compression = 1;
        bmp.paletteEntries = 256;
        // Run-length rows have no fixed size, so the stated byte count is what the file is
        // measured against.
        bmp.imageBytes = 20;
        bmp.pixelBytes = 20;
        rows.push_back({"8-bit run-length", bmp});
    }
    {
        CBMP bmp;
        bmp.width = 3;
        bmp.height = 2;
        bmp.bitsPerPixel = 8;
        bmp.coloursUsed = 3;
        bmp.paletteEntries = 3;
        bmp.pixelBytes = RowBytes(3, 8) * 2;
        rows.push_back({"8-bit, short palette", bmp});
    }
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Starting from a non-null text proves that success resets the reason to null instead of
        // leaving it alone.
        const char* reason = "unset";
        EXPECT_TRUE(Check(row.bmp.Bytes(), &reason));
        EXPECT_EQ(nullptr, reason);
    }
}

TEST(BMPFileCheck, BrokenFilesFailWithAReason)
{
    struct Row
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Row> rows;
    const std::vector<uint8_t> good = Complete24().Bytes();
    rows.push_back({"empty", {}});
    rows.push_back({"two bytes", {'B', 'M'}});
    {
        std::vector<uint8_t> bytes = good;
        bytes[0] = 'P';
        rows.push_back({"no signature", bytes});
    }
    rows.push_back({"one pixel byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // 54 bytes is exactly the end of the headers, so they can be read in full and the failure
    // comes from the absent pixels.
    rows.push_back({"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 54)});
    rows.push_back({"information header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
    {
        CBMP bmp = Complete24();
        bmp.headerBytes = 41;
        rows.push_back({"unknown header size", bmp.Bytes()});
    }
    for (int32_t width : {0, -3})
    {
        CBMP bmp = Complete24();
        bmp.width = width;
        rows.push_back({"width 0 or negative", bmp.Bytes()});
    }
    {
        CBMP bmp = Complete24();
        bmp.height = 0;
        rows.push_back({"height 0", bmp.Bytes()});
    }
    {
        CBMP bmp = Complete24();
        bmp.bitsPerPixel = 7;
        rows.push_back({"bit depth 7", bmp.Bytes()});
    }
    {
        CBMP bmp;
        // A row takes 300000 bytes and the image 30000000000, which does not fit in 32 bits; a
        // wrapped product could look small enough to pass.
        bmp.width = 100000;
        bmp.height = 100000;
        bmp.pixelBytes = 48;
        rows.push_back({"huge size, few pixels", bmp.Bytes()});
    }
    {
        CBMP bmp;
        // The image would need about 1.84e19 bytes, beyond a signed 64-bit number and just below
        // 2^64. The negative height also has to be made positive first.
        bmp.width = 0x7FFFFFFF;
        bmp.height = -0x7FFFFFFF;
        bmp.bitsPerPixel = 32;
        bmp.pixelBytes = 48;
        rows.push_back({"largest size", bmp.Bytes()});
    }
    {
        CBMP bmp;
        bmp.width = 3;
        bmp.height = 2;
        bmp.bitsPerPixel = 8;
        bmp.paletteEntries = 10; // 256 promised
        bmp.pixelBytes = 0;
        rows.push_back({"colour table cut", bmp.Bytes()});
    }
    {
        CBMP bmp;
        bmp.width = 3;
        bmp.height = 2;
        bmp.bitsPerPixel = 4;
        // 200 entries need 800 bytes of table, while the whole file has only 14 + 40 + 64 + 8 =
        // 126.
        bmp.coloursUsed = 200; // more than 16: the table holds what is stated
        bmp.paletteEntries = 16;
        bmp.pixelBytes = RowBytes(3, 4) * 2;
        rows.push_back({"colour count above the depth's", bmp.Bytes()});
    }
    {
        CBMP bmp = Complete24();
        // Four bytes for each colour come to 17179869180; in 32 bits the product would wrap.
        bmp.coloursUsed = 0xFFFFFFFFu;
        rows.push_back({"huge colour count", bmp.Bytes()});
    }
    {
        CBMP bmp = Complete24();
        bmp.pixelOffset = 4000;
        rows.push_back({"pixel offset past the end", bmp.Bytes()});
    }
    {
        CBMP bmp = Complete24();
        // Adding the 48 pixel bytes in 32 bits would wrap to 47 and seem to lie inside the file.
        bmp.pixelOffset = 0xFFFFFFFFu;
        rows.push_back({"largest pixel offset", bmp.Bytes()});
    }
    {
        CBMP bmp;
        bmp.bitsPerPixel = 8;
        bmp.compression = 1;
        bmp.paletteEntries = 256;
        // With no stated size there is nothing to measure the compressed data against, so the file
        // is refused.
        bmp.imageBytes = 0;
        bmp.pixelBytes = 20;
        rows.push_back({"run-length without size", bmp.Bytes()});
    }
    {
        CBMP bmp;
        bmp.bitsPerPixel = 8;
        bmp.compression = 1;
        bmp.paletteEntries = 256;
        bmp.imageBytes = 21;
        bmp.pixelBytes = 20;
        rows.push_back({"run-length cut", bmp.Bytes()});
    }
    {
        CBMP bmp;
        bmp.width = 2;
        bmp.height = 2;
        bmp.bitsPerPixel = 16;
        bmp.compression = 3;
        // With masks the pixels could start at byte 66 at the earliest, but the file ends at 62.
        bmp.extraTableBytes = 0; // masks missing
        bmp.pixelBytes = RowBytes(2, 16) * 2;
        rows.push_back({"bit fields without masks", bmp.Bytes()});
    }
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const char* reason = nullptr;
        EXPECT_FALSE(Check(row.bytes, &reason));
        ASSERT_NE(nullptr, reason);
        EXPECT_FALSE(std::string(reason).empty());
    }
}

TEST(BMPFileCheck, LengthBeyondTheFileOrNoBytes)
{
    const std::vector<uint8_t> good = Complete24().Bytes();
    // The buffer claims 54 bytes of a file said to have 40, a contradiction that must fail
    // although the bytes themselves are good.
    EXPECT_FALSE(IsBMPFileComplete(good.data(), 54, 40, nullptr));
    EXPECT_FALSE(IsBMPFileComplete(nullptr, 0, 100, nullptr));
    // The headers alone are enough when the stated size covers the pixels, and a caller that wants
    // no reason may pass null.
    EXPECT_TRUE(IsBMPFileComplete(good.data(), 54, good.size(), nullptr));
}
