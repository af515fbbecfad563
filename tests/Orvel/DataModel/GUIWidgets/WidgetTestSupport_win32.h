#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/GUITestSupport_win32.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/I2DGraphics.h"
#include "Orvel/Graphics/Image_win32.h"

// Widgets driven by real window messages: a top-level window holding a light
// widget adapter whose root (300 x 200, never hit) holds the widgets under
// test; generated pictures whose pixels code what they are; pixels read back
// from DIB sections.

namespace GUIWidgetsTesting
{

using namespace Orvel;

inline std::unique_ptr<DataModel::Objects::CCaptureParam> MakeParam(int kind, float min, float max, float def,
                                                                    float value)
{
    auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
    DataModel::Objects::CParamInfo& info = param->GetOwnInfo();
    info.SetType(kind);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(def);
    param->SetValue(value);
    return param;
}

// Counts the capture marks of a capture source and whether they nested
// properly (never two begins in a row, never an end without a begin).
class CCaptureCounter
{
public:
    explicit CCaptureCounter(Core::IConstCapture& source)
        : source(source), beginCommand(this, &CCaptureCounter::OnBegin),
          endCommand(this, &CCaptureCounter::OnEnd)
    {
        source.GetCaptureBeginEvent().AddListener(&beginCommand);
        source.GetCaptureEndEvent().AddListener(&endCommand);
    }
    ~CCaptureCounter()
    {
        source.GetCaptureBeginEvent().RemoveListener(&beginCommand);
        source.GetCaptureEndEvent().RemoveListener(&endCommand);
    }
    void OnBegin()
    {
        if (open)
            badNesting = true;
        open = true;
        ++begins;
    }
    void OnEnd()
    {
        if (!open)
            badNesting = true;
        open = false;
        ++ends;
    }
    // begins == ends == n and never nested.
    bool Pairs(int n) const { return begins == n && ends == n && !badNesting; }

    int begins = 0;
    int ends = 0;
    bool open = false;
    bool badNesting = false;

private:
    Core::IConstCapture& source;
    Core::TCommand<CCaptureCounter> beginCommand;
    Core::TCommand<CCaptureCounter> endCommand;
};

inline LPARAM At(int x, int y)
{
    return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y)));
}

// Shift and Alt as GetKeyState sees them on this thread.
inline void SetModifiers(bool shift, bool alt)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The window, the adapter and its root.
class CHost
{
public:
    CHost()
    {
        SetModifiers(false, false);
        top = ::CreateWindowExA(0, "STATIC", "parameter widgets", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr, nullptr, nullptr);
        root = new GUI::Testing::CTestWidget("R", log, 300, 200, false);
        adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        adapter->CreateHandle(top, true, true, 0);
        window = adapter->GetHandle();
    }
    ~CHost()
    {
        SetModifiers(false, false);
        adapter.reset();
        ::DestroyWindow(top);
    }

    // Owned by the root from here on.
    template <class W> W* Add(W* widget, int x, int y)
    {
        widget->SetPosition(Core::C2DPoint(x, y));
        root->AddChild(widget, true);
        return widget;
    }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessageA(window, message, wParam, lParam);
    }
    // Posts and pumps (bounded) until the message was handled.
    void Post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        ::PostMessageA(window, message, wParam, lParam);
        GUI::Testing::PumpUntil(
            [this]
            {
                MSG m;
                return !::PeekMessageA(&m, window, 0, 0, PM_NOREMOVE);
            },
            2000);
    }

    void Move(int x, int y, bool left = false) { Send(WM_MOUSEMOVE, left ? MK_LBUTTON : 0, At(x, y)); }
    void LeftDown(int x, int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void LeftUp(int x, int y) { Send(WM_LBUTTONUP, 0, At(x, y)); }
    void Click(int x, int y)
    {
        Move(x, y);
        LeftDown(x, y);
        LeftUp(x, y);
    }
    void RightClick(int x, int y)
    {
        Move(x, y);
        Send(WM_RBUTTONDOWN, MK_RBUTTON, At(x, y));
        Send(WM_RBUTTONUP, 0, At(x, y));
    }
    void Wheel(int x, int y, int notches)
    {
        Send(WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(int16_t(notches * 120))), At(x, y));
    }
    void KeyDown(WPARAM key, int repeat = 1) { Send(WM_KEYDOWN, key, LPARAM(repeat & 0xFFFF)); }
    void KeyUp(WPARAM key) { Send(WM_KEYUP, key, LPARAM(1) | (LPARAM(3) << 30)); }
    void Key(WPARAM key, int repeat = 1)
    {
        KeyDown(key, repeat);
        KeyUp(key);
    }
    void Char(char c) { Send(WM_CHAR, WPARAM(uint8_t(c)), 1); }

    GUI::Testing::CLog log;
    HWND top = nullptr;
    HWND window = nullptr;
    GUI::Testing::CTestWidget* root = nullptr;
    std::unique_ptr<GUI::CLightWidgetAdapter> adapter;
};

// A 32-bit top-down pixel word of a colour code: 0xFF, r, g, b.
inline uint32_t Code(uint8_t r, uint8_t g, uint8_t b)
{
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A 32-bit DIB section (opaque) whose pixel (x, y), y from the top, is
// word(x, y).
template <class F> HBITMAP MakePicture(int width, int height, F word)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP handle = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (handle && bits)
    {
        auto* pixels = static_cast<uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = word(x, y);
    }
    return handle;
}

// A film strip of 'frames' frames of w x h, frame f filled with Code(f, 0x55,
// tag).
inline std::unique_ptr<Graphics::CSharedImage> MakeStrip(int w, int h, int frames, bool vertical, uint8_t tag)
{
    return std::make_unique<Graphics::CSharedImage>(
        MakePicture(vertical ? w : w * frames, vertical ? h * frames : h,
                    [&](int x, int y) { return Code(uint8_t(vertical ? y / h : x / w), 0x55, tag); }));
}

inline std::unique_ptr<Graphics::CSharedImage> MakeFilled(int w, int h, uint32_t word)
{
    return std::make_unique<Graphics::CSharedImage>(MakePicture(w, h, [&](int, int) { return word; }));
}

// What the graphics draw on a zeroed 32-bit DIB section of w x h, top row
// first, each pixel without its alpha byte.
class CRendering
{
public:
    CRendering(Graphics::I2DDrawer& graphics, int w, int h) : width(w), height(h)
    {
        Graphics::CDIBBitmap bitmap(Graphics::C2DSize(w, h), 32);
        bitmap.Clear();
        {
            std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
            if (surface)
                graphics.Draw(*surface, nullptr);
        }
        ::GdiFlush();
        DIBSECTION section = {};
        pixels.assign(size_t(w) * size_t(h), 0);
        if (::GetObjectA(bitmap.GetHandle(), sizeof section, &section) != sizeof section ||
            !section.dsBm.bmBits)
            return;
        const bool bottomUp = section.dsBmih.biHeight > 0;
        const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
        for (int y = 0; y < h; ++y)
        {
            const int row = bottomUp ? h - 1 - y : y;
            const auto* line =
                reinterpret_cast<const uint32_t*>(bits + size_t(row) * size_t(section.dsBm.bmWidthBytes));
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * size_t(w) + size_t(x)] = line[x] & 0xFFFFFF;
        }
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    int Red(int x, int y) const { return int(At(x, y) >> 16); }
    int Blue(int x, int y) const { return int(At(x, y) & 0xFF); }

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

} // namespace GUIWidgetsTesting
