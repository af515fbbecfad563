/*
 * Decodes what EncodePng produces with a small reader of its own and compares the result with the
 * source pixels. Chunks splits the file and checks every CRC, then Inflate unpacks the IDAT data
 * and checks its checksum, and the test strips the filter byte of each row. The reader understands
 * only stored deflate blocks, so an encoder that really compressed would fail here even with a
 * valid file.
 */
#include "tools/graph/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Tools::Graph::EncodePng;
using Tools::Graph::RgbImage;

// PNG numbers are big-endian: 00 00 01 2C reads as 300. Widening before the shift keeps a high
// first byte out of the sign bit of an int.
uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

// CRC-32 of the PNG format computed bit by bit (x^32 + x^26 + ... + 1, reflected).
uint32_t BitwiseCrc(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct Chunk
{
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG file into its chunks, checking each chunk's CRC.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& file)
{
    const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(file.size() >= 8 && std::equal(signature.begin(), signature.end(), file.begin()));
    std::vector<Chunk> chunks;
    size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= file.size())
    {
        const uint32_t length = Big32(file, at);
        Chunk chunk;
        chunk.type.assign(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
        chunk.data.assign(file.begin() + std::ptrdiff_t(at + 8),
                          file.begin() + std::ptrdiff_t(at + 8 + length));
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the size of length + 4.
        EXPECT_EQ(Big32(file, at + 8 + length), BitwiseCrc(file.data() + at + 4, length + 4)) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size());
    return chunks;
}

// The bytes of a zlib stream made only of stored deflate blocks.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z)
{
    std::vector<uint8_t> out;
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 78 01 is
    // 30721, or 31 * 991.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0); // header check bits
    size_t at = 2;
    bool last = false;
    while (!last && at + 5 <= z.size())
    {
        last = z[at] & 1;
        EXPECT_EQ(z[at] >> 1, 0); // stored
        // Stored block lengths are little-endian, unlike the PNG fields and the checksum at the
        // end.
        const unsigned length = z[at + 1] | unsigned(z[at + 2]) << 8;
        const unsigned complement = z[at + 3] | unsigned(z[at + 4]) << 8;
        EXPECT_EQ(length ^ 0xffffu, complement);
        out.insert(out.end(), z.begin() + std::ptrdiff_t(at + 5),
                   z.begin() + std::ptrdiff_t(at + 5 + length));
        at += 5 + length;
    }
    EXPECT_TRUE(last);
    // Adler-32: one running sum starts at 1, the other adds up its successive values, both modulo
    // 65521. The second sum forms the high half.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : out)
        a = (a + byte) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(Big32(z, at), b << 16 | a);
    EXPECT_EQ(at + 4, z.size());
    return out;
}

RgbImage Pattern(int width, int height)
{
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
    return image;
}

TEST(PngFile, SmallAndMultiBlockPicturesDecodeToTheirPixels)
{
    // 300 x 100 needs two stored blocks (90,100 bytes of scan lines)
    for (const auto& [width, height] : {std::pair{3, 2}, std::pair{300, 100}})
    {
        const RgbImage image = Pattern(width, height);
        const std::vector<Chunk> chunks = Chunks(EncodePng(image));
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(Big32(chunks[0].data, 0), uint32_t(width));
        EXPECT_EQ(Big32(chunks[0].data, 4), uint32_t(height));
        // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace methods, all
        // 0.
        EXPECT_EQ(std::vector<uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
                  (std::vector<uint8_t>{8, 2, 0, 0, 0}));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());
        const std::vector<uint8_t> raw = Inflate(chunks[1].data);
        const size_t rowBytes = size_t(width) * 3;
        // Each row gains one filter byte: 300 * 3 + 1 = 901 bytes, times 100 rows is 90100, above
        // the 65535 a stored block can hold.
        ASSERT_EQ(raw.size(), (rowBytes + 1) * size_t(height));
        for (int y = 0; y < height; ++y)
        {
            EXPECT_EQ(raw[size_t(y) * (rowBytes + 1)], 0) << "filter type of row " << y;
            EXPECT_TRUE(std::equal(image.pixels.begin() + std::ptrdiff_t(size_t(y) * rowBytes),
                                   image.pixels.begin() + std::ptrdiff_t(size_t(y + 1) * rowBytes),
                                   raw.begin() + std::ptrdiff_t(size_t(y) * (rowBytes + 1) + 1)))
                << "row " << y;
        }
    }
}

TEST(PngFile, EmptyOrMismatchedPicturesGiveNothing)
{
    EXPECT_TRUE(EncodePng(RgbImage{}).empty());
    // A 4 x 4 picture needs 48 bytes; 47 no longer match its size.
    RgbImage wrong = Pattern(4, 4);
    wrong.pixels.pop_back();
    EXPECT_TRUE(EncodePng(wrong).empty());
    std::string error;
    EXPECT_FALSE(Tools::Graph::WritePngFile("unused.png", RgbImage{}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
