#pragma once

// Writes 8-bit RGB pictures as PNG files: no filtering and an uncompressed
// (stored) deflate stream, so no compression library is needed; any PNG
// reader opens them.

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Graph
{

struct RgbImage
{
    int width = 0;
    int height = 0;
    // rows top to bottom, 3 bytes (red, green, blue) per pixel
    std::vector<uint8_t> pixels;

    uint32_t At(int x, int y) const
    {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2];
    }
};

// The PNG file's bytes; empty for an image without pixels or whose pixel
// count does not match its size.
std::vector<uint8_t> EncodePng(const RgbImage& image);

// False, with 'error' saying why, when the image is empty or the file cannot
// be written (a partly written file is removed).
bool WritePngFile(const std::string& path, const RgbImage& image, std::string& error);

} // namespace Tools::Graph
