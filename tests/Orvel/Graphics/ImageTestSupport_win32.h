#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Orvel/Graphics/GraphicsTypes.h"

namespace ImageTestSupport
{

// A picture described pixel by pixel, top row first.
struct CPicture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Orvel::Graphics::CRGBColor> pixels;

    CPicture(int32_t w, int32_t h, Orvel::Graphics::CRGBColor fill = Orvel::Graphics::CRGBColor())
        : width(w), height(h), pixels(size_t(w) * size_t(h), fill)
    {
    }
    Orvel::Graphics::CRGBColor& At(int32_t x, int32_t y)
    {
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

inline void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// The bytes of an uncompressed BMP file of 24 or 32 bits per pixel (rows
// bottom-up, each padded to 4 bytes; the 32-bit form stores 'alpha' in the
// fourth byte).
inline std::vector<uint8_t> EncodeBMP(const CPicture& picture, uint32_t bitsPerPixel, uint8_t alpha = 0)
{
    const uint32_t rowBytes = ((uint32_t(picture.width) * bitsPerPixel + 31) / 32) * 4;
    const uint32_t imageBytes = rowBytes * uint32_t(picture.height);
    std::vector<uint8_t> out;
    // file header: "BM", file size, two reserved words, offset of the pixels
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 14 + 40 + imageBytes);
    PutU32(out, 0);
    PutU32(out, 14 + 40);
    // information header
    PutU32(out, 40);
    PutU32(out, uint32_t(picture.width));
    PutU32(out, uint32_t(picture.height));
    PutU16(out, 1);
    PutU16(out, bitsPerPixel);
    PutU32(out, 0); // BI_RGB
    PutU32(out, imageBytes);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int32_t row = picture.height - 1; row >= 0; --row)
    {
        const size_t start = out.size();
        for (int32_t x = 0; x < picture.width; ++x)
        {
            const Orvel::Graphics::CRGBColor& c =
                picture.pixels[size_t(row) * size_t(picture.width) + size_t(x)];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            if (bitsPerPixel == 32)
                out.push_back(alpha);
        }
        while (out.size() - start < rowBytes)
            out.push_back(0);
    }
    return out;
}

// The bytes of an 8-bit BMP file whose palette is 'palette' (at most 256
// colours) and whose pixels are palette indexes, top row first.
inline std::vector<uint8_t> EncodeBMP8(int32_t width, int32_t height,
                                       const std::vector<Orvel::Graphics::CRGBColor>& palette,
                                       const std::vector<uint8_t>& indexes)
{
    const uint32_t rowBytes = ((uint32_t(width) * 8 + 31) / 32) * 4;
    const uint32_t tableBytes = uint32_t(palette.size()) * 4;
    const uint32_t offset = 14 + 40 + tableBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + rowBytes * uint32_t(height));
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, 0);
    PutU32(out, rowBytes * uint32_t(height));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, uint32_t(palette.size()));
    PutU32(out, 0);
    for (const Orvel::Graphics::CRGBColor& c : palette)
    {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int32_t row = height - 1; row >= 0; --row)
    {
        const size_t start = out.size();
        for (int32_t x = 0; x < width; ++x)
            out.push_back(indexes[size_t(row) * size_t(width) + size_t(x)]);
        while (out.size() - start < rowBytes)
            out.push_back(0);
    }
    return out;
}

// A folder of its own under the temporary folder, removed with its files.
class CTempFolder
{
public:
    CTempFolder()
    {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        static unsigned counter = 0;
        for (;;)
        {
            char name[MAX_PATH];
            std::snprintf(name, sizeof(name), "%sorvel_images_%lu_%u", base, GetCurrentProcessId(),
                          ++counter);
            if (CreateDirectoryA(name, nullptr))
            {
                m_path = name;
                break;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder()
    {
        for (const std::string& file : m_files)
            DeleteFileA(file.c_str());
        if (!m_path.empty())
            RemoveDirectoryA(m_path.c_str());
    }

    bool IsValid() const { return !m_path.empty(); }

    // The full path of a file of the folder (which need not exist).
    std::string PathOf(const char* name)
    {
        std::string path = m_path + "\\" + name;
        m_files.push_back(path);
        return path;
    }

    // Writes the bytes as the file 'name'; returns its full path.
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = PathOf(name);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file)
        {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }

    std::string WriteBMP(const char* name, const CPicture& picture, uint32_t bitsPerPixel = 24)
    {
        return Write(name, EncodeBMP(picture, bitsPerPixel));
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// Whether the GDI object still exists.
inline bool IsGDIObjectAlive(HGDIOBJ handle)
{
    return handle && GetObjectType(handle) != 0;
}

// The 32-bit word of pixel (x, y) of a 32-bit DIB section (rows bottom-up).
inline uint32_t DIBWord(HBITMAP handle, int32_t x, int32_t y)
{
    GdiFlush();
    DIBSECTION section = {};
    if (GetObjectA(handle, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32)
        return 0xDEADBEEFu;
    const bool topDown = section.dsBmih.biHeight < 0;
    const int32_t row = topDown ? y : section.dsBm.bmHeight - 1 - y;
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    const auto* word =
        reinterpret_cast<const uint32_t*>(bits + size_t(row) * size_t(section.dsBm.bmWidthBytes));
    return word[x];
}

// A 32-bit DIB section filled with one colour (alpha 'alpha'), for images
// that need no file.
inline HBITMAP MakeSection(int32_t width, int32_t height, Orvel::Graphics::CRGBColor fill,
                           uint8_t alpha = 255)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (handle && bits)
    {
        const uint32_t word =
            uint32_t(alpha) << 24 | uint32_t(fill.r) << 16 | uint32_t(fill.g) << 8 | uint32_t(fill.b);
        auto* pixels = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            pixels[i] = word;
    }
    return handle;
}

// Writes the 32-bit word of pixel (x, y) of a 32-bit bottom-up DIB section.
inline void SetDIBWord(HBITMAP handle, int32_t x, int32_t y, uint32_t word)
{
    GdiFlush();
    DIBSECTION section = {};
    if (GetObjectA(handle, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32)
        return;
    const int32_t row = section.dsBm.bmHeight - 1 - y;
    auto* bits = static_cast<uint8_t*>(section.dsBm.bmBits);
    reinterpret_cast<uint32_t*>(bits + size_t(row) * size_t(section.dsBm.bmWidthBytes))[x] = word;
}

} // namespace ImageTestSupport
