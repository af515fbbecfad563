#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "Orvel/Graphics/GraphicsTypes.h"

namespace SurfaceTestSupport
{

// A bottom-up DIB section selected into a memory DC of its own. The DC can
// be handed to a surface (which then owns and deletes it); the bitmap lives
// as long as this object.
class CDibTarget
{
public:
    CDibTarget(int width, int height, int bitsPerPixel, uint32_t fill = 0xFFFFFF)
        : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bitsPerPixel);
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc = ::CreateCompatibleDC(nullptr);
        m_previous = ::SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~CDibTarget()
    {
        if (m_dc)
        {
            ::SelectObject(m_dc, m_previous);
            ::DeleteDC(m_dc);
        }
        ::DeleteObject(m_bitmap);
    }
    CDibTarget(const CDibTarget&) = delete;
    CDibTarget& operator=(const CDibTarget&) = delete;

    // The DC for a surface that takes it over.
    HDC ReleaseDC()
    {
        HDC dc = m_dc;
        m_dc = nullptr;
        return dc;
    }
    HDC GetDC() const { return m_dc; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Every pixel set to the value (0xAARRGGBB for 32 bits, 0xRRGGBB for 24).
    void Fill(uint32_t value)
    {
        ::GdiFlush();
        for (int y = 0; y < m_height; ++y)
        {
            for (int x = 0; x < m_width; ++x)
            {
                SetRaw(x, y, value);
            }
        }
    }

    // The pixel as 0xAARRGGBB (alpha 0 for 24 bits), read from memory.
    uint32_t Raw(int x, int y) const
    {
        ::GdiFlush();
        const uint8_t* p = Address(x, y);
        if (m_bitsPerPixel == 32)
        {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    void SetRaw(int x, int y, uint32_t value)
    {
        uint8_t* p = Address(x, y);
        if (m_bitsPerPixel == 32)
        {
            std::memcpy(p, &value, 4);
        }
        else
        {
            p[0] = uint8_t(value);
            p[1] = uint8_t(value >> 8);
            p[2] = uint8_t(value >> 16);
        }
    }
    // The colour of a pixel (no alpha).
    Orvel::Graphics::CRGBColor Color(int x, int y) const
    {
        const uint32_t v = Raw(x, y);
        return Orvel::Graphics::CRGBColor(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    // How many pixels of the area (or all) differ from value (alpha ignored
    // for 24 bits).
    int CountNot(uint32_t value, int x0 = 0, int y0 = 0, int w = -1, int h = -1) const
    {
        if (w < 0)
        {
            w = m_width;
        }
        if (h < 0)
        {
            h = m_height;
        }
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
        {
            for (int x = x0; x < x0 + w; ++x)
            {
                count += Raw(x, y) != value ? 1 : 0;
            }
        }
        return count;
    }

private:
    uint8_t* Address(int x, int y) const
    {
        const int stride = m_bitsPerPixel == 32 ? m_width * 4 : (((m_width * 24 + 31) >> 3) & ~3);
        return static_cast<uint8_t*>(m_bits) + size_t(m_height - y - 1) * size_t(stride) +
               size_t(x) * size_t(m_bitsPerPixel / 8);
    }

    int m_width;
    int m_height;
    int m_bitsPerPixel;
    void* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

} // namespace SurfaceTestSupport
