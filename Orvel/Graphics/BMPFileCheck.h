#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvel::Graphics
{

// How many bytes of a BMP file's start IsBMPFileComplete looks at (the file
// header and the largest information header).
constexpr size_t kBMPCheckBytes = 14 + 124;

// Whether a BMP file of 'fileSize' bytes, whose first 'length' bytes are
// 'start', holds everything its headers promise: the signature "BM", an
// information header of a known size, a positive width, a height other than
// 0, a known bit depth, the colour table and the pixel data inside the file
// (for compressed pixels, the stated image size). Loaders read the pixels
// where the headers say, so a file cut short must not reach them. 'reason'
// (may be null) gets a short text when the answer is false.
bool IsBMPFileComplete(const uint8_t* start, size_t length, uint64_t fileSize, const char** reason);

} // namespace Orvel::Graphics
