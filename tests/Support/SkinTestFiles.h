#pragma once

// Files that skin tests generate for themselves: a temporary folder that
// removes itself, text files (skins) written into it, and BMP images written
// byte by byte (24-bit colour, 1-bit masks). Header-only and portable.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace SkinTestFiles
{

// An RGB colour of a generated image.
struct CRGB
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

inline bool operator==(const CRGB& a, const CRGB& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A folder of its own under the system's temporary folder; removed with
// everything in it when the object goes.
class CTempFolder
{
public:
    CTempFolder()
    {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
#ifdef _WIN32
        const long pid = static_cast<long>(_getpid());
#else
        const long pid = static_cast<long>(getpid());
#endif
        for (int attempt = 0; attempt < 1000; ++attempt)
        {
            m_path = base / ("orvel_skinfiles_" + std::to_string(pid) + "_" + std::to_string(counter++) +
                             "_" + std::to_string(attempt));
            std::error_code error;
            if (std::filesystem::create_directories(m_path, error))
                break;
        }
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The path of 'relative' ('/' separated) inside the folder.
    std::string Path(const std::string& relative) const
    {
        return (m_path / std::filesystem::path(relative).make_preferred()).string();
    }
    const std::filesystem::path& Root() const
    {
        return m_path;
    }

    // Writes bytes into the file at 'relative', creating folders; returns its path.
    std::string WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const auto file = m_path / std::filesystem::path(relative).make_preferred();
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    // Writes a text file (a skin) as it stands; returns its path.
    std::string WriteText(const std::string& relative, const std::string& text) const
    {
        return WriteBytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path m_path;
};

namespace Detail
{
inline void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}
// The 14-byte file header and the 40-byte information header.
inline void PutHeaders(std::vector<uint8_t>& out, int width, int height, int bitsPerPixel,
                       uint32_t paletteBytes, uint32_t imageBytes)
{
    const uint32_t offset = 14 + 40 + paletteBytes;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);           // file size
    Put32(out, 0);                             // reserved
    Put32(out, offset);                        // pixel data offset
    Put32(out, 40);                            // information header size
    Put32(out, static_cast<uint32_t>(width));  // width
    Put32(out, static_cast<uint32_t>(height)); // height (positive: bottom-up rows)
    Put16(out, 1);                             // planes
    Put16(out, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, 0);          // BI_RGB
    Put32(out, imageBytes); // image size
    Put32(out, 2835);       // 72 dpi
    Put32(out, 2835);
    Put32(out, bitsPerPixel == 1 ? 2 : 0); // colours used
    Put32(out, 0);                         // important colours
}
} // namespace Detail

// The bytes of a 24-bit BMP of width x height whose pixel (x, y) (y from the
// top) is pixel(x, y).
inline std::vector<uint8_t> Bmp24(int width, int height, const std::function<CRGB(int x, int y)>& pixel)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    Detail::PutHeaders(out, width, height, 24, 0, imageBytes);
    for (int row = height - 1; row >= 0; --row)
    {
        uint32_t written = 0;
        for (int x = 0; x < width; ++x, written += 3)
        {
            const CRGB colour = pixel(x, row);
            out.push_back(colour.b);
            out.push_back(colour.g);
            out.push_back(colour.r);
        }
        for (; written < stride; ++written)
            out.push_back(0);
    }
    return out;
}

// The same from colours given row by row from the top (width * height entries).
inline std::vector<uint8_t> Bmp24(int width, int height, const std::vector<CRGB>& colours)
{
    return Bmp24(width, height,
                 [&](int x, int y)
                 {
                     const size_t index =
                         static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                     return index < colours.size() ? colours[index] : CRGB{};
                 });
}

// A 24-bit BMP of one colour.
inline std::vector<uint8_t> Bmp24(int width, int height, CRGB colour)
{
    return Bmp24(width, height, [colour](int, int) { return colour; });
}

// The bytes of a 1-bit BMP (palette 0 black, 1 white) whose pixel (x, y) is
// white where on(x, y).
inline std::vector<uint8_t> Bmp1(int width, int height, const std::function<bool(int x, int y)>& on)
{
    const uint32_t stride = ((static_cast<uint32_t>(width) + 31) / 32) * 4;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(62 + imageBytes);
    Detail::PutHeaders(out, width, height, 1, 8, imageBytes);
    Detail::Put32(out, 0x00000000); // palette 0: black
    Detail::Put32(out, 0x00ffffff); // palette 1: white
    for (int row = height - 1; row >= 0; --row)
    {
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < width; ++x)
            if (on(x, row))
                line[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Writes a 24-bit BMP into the folder; returns its path.
inline std::string WriteBmp24(const CTempFolder& folder, const std::string& relative, int width, int height,
                              const std::function<CRGB(int x, int y)>& pixel)
{
    return folder.WriteBytes(relative, Bmp24(width, height, pixel));
}

// Writes a 1-bit mask BMP into the folder; returns its path.
inline std::string WriteBmp1(const CTempFolder& folder, const std::string& relative, int width, int height,
                             const std::function<bool(int x, int y)>& on)
{
    return folder.WriteBytes(relative, Bmp1(width, height, on));
}

} // namespace SkinTestFiles
