#pragma once

// What the skin widget tests share: parameters with capture counters, an
// undo history that counts its snapshots, mouse and keyboard state, the
// collector of the parse reports, the picture of a window's client area
// (printed into a DIB section) and a fixture that shows a skin written by the
// test in a top-level window of its own.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Support/SkinTestFiles.h"

namespace SkinWidgetTests
{

inline std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> MakeParam(int kind, float min, float max,
                                                                           float def, float value)
{
    auto param = std::make_unique<Orvel::DataModel::Objects::CCaptureParam>();
    Orvel::DataModel::Objects::CParamInfo& info = param->GetOwnInfo();
    info.SetType(kind);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(def);
    param->SetValue(value);
    return param;
}

// Counts a parameter's capture marks and whether they nested properly.
class CCaptures
{
public:
    explicit CCaptures(Orvel::DataModel::Objects::CCaptureParam& param)
        : param(param), begin(this, &CCaptures::OnBegin), end(this, &CCaptures::OnEnd)
    {
        param.GetCaptureBeginEvent().AddListener(&begin);
        param.GetCaptureEndEvent().AddListener(&end);
    }
    ~CCaptures()
    {
        param.GetCaptureBeginEvent().RemoveListener(&begin);
        param.GetCaptureEndEvent().RemoveListener(&end);
    }
    bool Pairs(int n) const { return begins == n && ends == n && !badNesting; }
    int begins = 0, ends = 0;

private:
    void OnBegin()
    {
        badNesting = badNesting || open;
        open = true;
        ++begins;
    }
    void OnEnd()
    {
        badNesting = badNesting || !open;
        open = false;
        ++ends;
    }
    Orvel::DataModel::Objects::CCaptureParam& param;
    bool open = false;
    bool badNesting = false;
    Orvel::Core::TCommand<CCaptures> begin, end;
};

// An undo history that counts its snapshots.
class CHistory : public Orvel::Serialization::IHistoryManager
{
public:
    bool CanRedo() override { return false; }
    bool CanUndo() override { return snapshots > 0; }
    void Redo() override {}
    void Undo() override {}
    void TakeSnapshot() override { ++snapshots; }
    void UpdateSnapshot() override {}
    void Clear() override { snapshots = 0; }
    Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return event; }
    Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return event; }
    int snapshots = 0;

private:
    Orvel::Core::CEventProvider event;
};

// The LPARAM of the point (x, y) of a mouse message.
inline LPARAM At(int x, int y)
{
    return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y)));
}

inline void SetModifiers(bool shift, bool alt)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The parse reports the skins showed (their boxes are answered here).
inline std::string g_reports;

inline void CollectReport(Orvel::GUI::NativeWindowHandle, const char* text, const char* title,
                          Orvel::GUI::EMessageBoxIcon)
{
    g_reports += std::string(title ? title : "") + ": " + (text ? text : "") + "\n";
}

inline LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Prints 'window' and its visible child windows at their places in 'top'
// (each prints the DC's clip region).
inline void PrintClientTree(HDC dc, HWND top, HWND window)
{
    POINT origin = {0, 0};
    MapWindowPoints(window, top, &origin, 1);
    RECT client = {};
    GetClientRect(window, &client);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    HRGN clip = CreateRectRgn(origin.x, origin.y, origin.x + client.right, origin.y + client.bottom);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
    SelectClipRgn(dc, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            PrintClientTree(dc, top, child);
}

// The first kWidth x kHeight pixels of the window's client area as the
// widgets draw it, top row first, 0x00RRGGBB.
template <int kWidth, int kHeight> class TPicture
{
public:
    explicit TPicture(HWND window)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = kHeight; // bottom-up, as windows' DCs are
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PrintClientTree(dc, window, window);
        GdiFlush();
        pixels.assign(size_t(kWidth) * kHeight, 0);
        if (bits)
        {
            const auto* words = static_cast<const uint32_t*>(bits);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    pixels[size_t(y) * kWidth + size_t(x)] =
                        words[size_t(kHeight - 1 - y) * kWidth + size_t(x)] & 0xFFFFFF;
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
    int Red(int x, int y) const { return int(At(x, y) >> 16); }
    int Green(int x, int y) const { return int((At(x, y) >> 8) & 0xFF); }
    int Blue(int x, int y) const { return int(At(x, y) & 0xFF); }
    // The bounding box of the pixels with the green 'mark' (left, top, right,
    // bottom; right and bottom exclusive); empty: all 0.
    RECT Find(uint8_t mark) const
    {
        return FindWhere([&](uint32_t pixel) { return ((pixel >> 8) & 0xFF) == mark; });
    }
    // The bounding box of the pixels of exactly this colour (0xRRGGBB).
    RECT FindColour(uint32_t colour) const
    {
        return FindWhere([&](uint32_t pixel) { return pixel == colour; });
    }
    // The bounding box of the pixels that are not black.
    RECT Drawn() const
    {
        return FindWhere([](uint32_t pixel) { return pixel != 0; });
    }
    template <class F> RECT FindWhere(F matches) const
    {
        RECT box = {kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (matches(At(x, y)))
                {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        if (box.right == 0)
            box = RECT{0, 0, 0, 0};
        return box;
    }
    std::vector<uint32_t> pixels;
};

// A skin written by the test (a black SKIN of kWidth x kHeight), shown in a
// top-level window of its own of the window class 'hostClass', over
// parameters that the test adds to the skin's model under their ids, with an
// undo history that counts its snapshots. Mouse messages go to the deepest
// child window under the point; keys to the window the mouse went to last.
template <int kWidth, int kHeight> class TSkinWindowTest : public ::testing::Test
{
protected:
    explicit TSkinWindowTest(const char* hostClass)
    {
        SetModifiers(false, false);
        g_reports.clear();
        previousPresenter = Orvel::SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = hostClass;
        RegisterClassA(&windowClass);
        RECT rect = {0, 0, kWidth, kHeight};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        host = CreateWindowExA(0, hostClass, "skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~TSkinWindowTest() override
    {
        SetModifiers(false, false);
        Reset();
        DestroyWindow(host);
        Orvel::SkinEngine::SetSkinParseReportPresenter(previousPresenter);
    }

    // The window goes; the parameters stay.
    void DropWindow()
    {
        if (window)
            for (auto& entry : params)
                entry.param->GetValueChangedEvent().RemoveListener(&window->GetChangeMarker());
        window.reset();
        keyTarget = nullptr;
    }
    // Window, capture counters and parameters go (for the next skin of a test).
    void Reset()
    {
        DropWindow();
        captures.clear();
        params.clear();
    }

    void WriteSolid(const std::string& name, int w, int h, SkinTestFiles::CRGB colour)
    {
        SkinTestFiles::WriteBmp24(folder, name, w, h, [=](int, int) { return colour; });
    }

    Orvel::DataModel::Objects::CCaptureParam& AddParam(const char* id, int kind, float min, float max,
                                                       float def, float value)
    {
        params.push_back({id, MakeParam(kind, min, max, def, value)});
        return *params.back().param;
    }

    // Writes the skin (the body inside a SKIN of the window's size, black),
    // loads it with the parameters and history; true when the skin loaded.
    bool Load(const std::string& body)
    {
        const std::string path = folder.WriteText(
            "skin.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN width=\"" +
                            std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                            "\" background_color=\"#000000\">\n" + body + "\n</SKIN>\n");
        window = std::make_unique<Orvel::SkinEngine::CGUISkinWindow>();
        window->SetHistory(&history);
        if (!window->LoadSkinFile(path.c_str()))
            return false;
        for (auto& entry : params)
        {
            window->GetSkinModel().AddParam(entry.id.c_str(), entry.param.get(), 7, 0);
            entry.param->GetValueChangedEvent().AddListener(&window->GetChangeMarker());
            captures.push_back(std::make_unique<CCaptures>(*entry.param));
        }
        const bool created = window->Create(Orvel::GUI::CWidgetAdapter::WidgetFromHandle(host), path.c_str());
        handle = window->GetHandle();
        return created && window->IsSkinLoaded();
    }

    CCaptures& CapturesOf(int index) { return *captures[size_t(index)]; }
    // Mouse messages go to the deepest child window under the point (in that
    // window's coordinates); keys to the window the mouse went to last.
    LRESULT SendMouse(UINT message, WPARAM wParam, int x, int y)
    {
        HWND target = handle;
        POINT point = {x, y};
        for (;;)
        {
            HWND child = ChildWindowFromPointEx(target, point, CWP_SKIPINVISIBLE);
            if (!child || child == target)
                break;
            MapWindowPoints(target, child, &point, 1);
            target = child;
        }
        keyTarget = target;
        return SendMessageA(target, message, wParam, At(point.x, point.y));
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageA(keyTarget ? keyTarget : handle, message, wParam, lParam);
    }
    void Move(int x, int y, bool left = false) { SendMouse(WM_MOUSEMOVE, left ? MK_LBUTTON : 0, x, y); }
    void LeftDown(int x, int y) { SendMouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
    void LeftUp(int x, int y) { SendMouse(WM_LBUTTONUP, 0, x, y); }
    void Click(int x, int y)
    {
        Move(x, y);
        LeftDown(x, y);
        LeftUp(x, y);
    }
    void Drag(int x, int y, int dx, int dy)
    {
        Move(x, y);
        LeftDown(x, y);
        for (int i = 1; i <= 3; ++i)
            Move(x + dx * i / 3, y + dy * i / 3, true);
        LeftUp(x + dx, y + dy);
    }
    void RightClick(int x, int y)
    {
        Move(x, y);
        SendMouse(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        SendMouse(WM_RBUTTONUP, 0, x, y);
    }
    void Wheel(int x, int y, int notches)
    {
        Move(x, y);
        POINT screen = {x, y};
        ClientToScreen(handle, &screen);
        Send(WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(int16_t(notches * 120))), At(screen.x, screen.y));
    }
    void Key(WPARAM key)
    {
        Send(WM_KEYDOWN, key, 1);
        Send(WM_KEYUP, key, LPARAM(1) | (LPARAM(3) << 30));
    }
    void Char(char c)
    {
        Send(WM_KEYDOWN, WPARAM(VkKeyScanA(c) & 0xFF), 1);
        Send(WM_CHAR, WPARAM(uint8_t(c)), 1);
        Send(WM_KEYUP, WPARAM(VkKeyScanA(c) & 0xFF), LPARAM(1) | (LPARAM(3) << 30));
    }

    struct SParam
    {
        std::string id;
        std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> param;
    };
    SkinTestFiles::CTempFolder folder;
    CHistory history;
    // The parameters outlive the window.
    std::vector<SParam> params;
    std::vector<std::unique_ptr<CCaptures>> captures;
    HWND host = nullptr;
    std::unique_ptr<Orvel::SkinEngine::CGUISkinWindow> window;
    HWND handle = nullptr;
    HWND keyTarget = nullptr;
    Orvel::SkinEngine::SkinParseReportPresenter previousPresenter = nullptr;
};

inline int Centre(LONG a, LONG b)
{
    return int((a + b) / 2);
}

} // namespace SkinWidgetTests
