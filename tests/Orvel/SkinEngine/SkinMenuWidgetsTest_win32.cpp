// Menu buttons and the scratch pad built from skin files written by the
// tests, driven by real window messages; popup menus are answered by a timer
// of the test's thread, as the system's menu loop lets one.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Support/SkinTestFiles.h"

using namespace Orvel;
using DataModel::Objects::CCaptureParam;
using SkinTestFiles::CRGB;

namespace
{

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The green of every test picture, so the tests find where a widget is drawn.
constexpr uint8_t kMark = 0x55;

std::unique_ptr<CCaptureParam> MakeParam(int kind, float min, float max, float def, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    DataModel::Objects::CParamInfo& info = param->GetOwnInfo();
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
    explicit CCaptures(CCaptureParam& param)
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
    CCaptureParam& param;
    bool open = false;
    bool badNesting = false;
    Core::TCommand<CCaptures> begin, end;
};

// An undo history that counts its snapshots.
class CHistory : public Serialization::IHistoryManager
{
public:
    bool CanRedo() override { return false; }
    bool CanUndo() override { return snapshots > 0; }
    void Redo() override {}
    void Undo() override {}
    void TakeSnapshot() override { ++snapshots; }
    void UpdateSnapshot() override {}
    void Clear() override { snapshots = 0; }
    Core::IEventProvider& GetCanRedoChangedEvent() override { return event; }
    Core::IEventProvider& GetCanUndoChangedEvent() override { return event; }
    int snapshots = 0;

private:
    Core::CEventProvider event;
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y)));
}

void SetModifiers(bool shift, bool alt)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

// What the open menu showed when the test's timer found it; the timer then
// chooses an item (posting the system's WM_MENUCOMMAND to the owner) or
// dismisses the menu.
struct SShownMenu
{
    bool opened = false;
    int count = 0;
    std::vector<std::string> texts;
    std::vector<bool> checked;
};
SShownMenu g_shown;
HWND g_owner = nullptr;
int g_choice = -1; // -1: dismiss

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_shown.opened)
        return;
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    if (!menuWindow)
        return;
    g_shown.opened = true;
    const HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    g_shown.count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < g_shown.count && i < 50; ++i)
    {
        char text[128] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        g_shown.texts.push_back(text);
        g_shown.checked.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    if (g_choice >= 0 && menu)
        PostMessageA(g_owner, WM_MENUCOMMAND, WPARAM(g_choice), reinterpret_cast<LPARAM>(menu));
    EndMenu();
}

// Dispatches the thread's messages for 'ms' milliseconds (the answering
// timer's among them).
void PumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(5);
    }
}

// Answers the menus opened while it lives: the item 'choice' (-1: dismiss)
// is chosen for the menu owned by 'owner'.
class CMenuAnswer
{
public:
    CMenuAnswer(HWND owner, int choice)
    {
        g_shown = SShownMenu();
        g_owner = owner;
        g_choice = choice;
        timer = SetTimer(nullptr, 0, 30, AnswerMenu);
    }
    ~CMenuAnswer() { KillTimer(nullptr, timer); }
    CMenuAnswer(const CMenuAnswer&) = delete;
    CMenuAnswer& operator=(const CMenuAnswer&) = delete;

private:
    UINT_PTR timer = 0;
};

// The parse reports the skins showed (their boxes are answered here).
std::string g_reports;

void CollectReport(GUI::NativeWindowHandle, const char* text, const char* title, GUI::EMessageBoxIcon)
{
    g_reports += std::string(title ? title : "") + ": " + (text ? text : "") + "\n";
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window's client area as the widgets draw it, top row first, without
// the alpha byte.
class CPicture
{
public:
    explicit CPicture(HWND window)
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
        Print(dc, window, window);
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
    // Prints 'window' and its child windows at their places in 'top' (each
    // prints the DC's clip region).
    static void Print(HDC dc, HWND top, HWND window)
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
                Print(dc, top, child);
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
    int Red(int x, int y) const { return int(At(x, y) >> 16); }
    int Green(int x, int y) const { return int((At(x, y) >> 8) & 0xFF); }
    int Blue(int x, int y) const { return int(At(x, y) & 0xFF); }
    // The bounding box of the pixels with the green 'mark' (left, top, right,
    // bottom; right and bottom exclusive); empty: all 0.
    RECT Find(uint8_t mark) const
    {
        RECT box = {kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Green(x, y) == mark)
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

// A skin written by the test, shown in a top-level window of its own, over
// parameters that the test adds to the skin's model under their ids.
class SkinMenuWidgets : public ::testing::Test
{
protected:
    SkinMenuWidgets()
    {
        SetModifiers(false, false);
        g_reports.clear();
        previousPresenter = SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelSkinMenuWidgetsHost";
        RegisterClassA(&windowClass);
        RECT rect = {0, 0, kWidth, kHeight};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        host = CreateWindowExA(0, "OrvelSkinMenuWidgetsHost", "skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                               10, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~SkinMenuWidgets() override
    {
        SetModifiers(false, false);
        Reset();
        DestroyWindow(host);
        SkinEngine::SetSkinParseReportPresenter(previousPresenter);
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

    // A vertical film strip of 'frames' frames of w x h: frame f has the red
    // f, the green mark and the blue 'tag'.
    void WriteStrip(const std::string& name, int w, int h, int frames, uint8_t tag)
    {
        SkinTestFiles::WriteBmp24(folder, name, w, h * frames,
                                  [=](int, int y) {
                                      return CRGB{uint8_t(y / h), kMark, tag};
                                  });
    }
    // The five state strips "<base>.bmp", "<base>_disabled.bmp" ... (blue:
    // the state value).
    void WriteStateStrips(const std::string& base, int w, int h, int frames)
    {
        WriteStrip(base + ".bmp", w, h, frames, 1);
        WriteStrip(base + "_disabled.bmp", w, h, frames, 0);
        WriteStrip(base + "_focus.bmp", w, h, frames, 2);
        WriteStrip(base + "_hover.bmp", w, h, frames, 3);
        WriteStrip(base + "_pushed.bmp", w, h, frames, 4);
    }
    void WriteSolid(const std::string& name, int w, int h, CRGB colour)
    {
        SkinTestFiles::WriteBmp24(folder, name, w, h, [=](int, int) { return colour; });
    }

    CCaptureParam& AddParam(const char* id, int kind, float min, float max, float def, float value)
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
        window = std::make_unique<SkinEngine::CGUISkinWindow>();
        window->SetHistory(&history);
        if (!window->LoadSkinFile(path.c_str()))
            return false;
        for (auto& entry : params)
        {
            window->GetSkinModel().AddParam(entry.id.c_str(), entry.param.get(), 7, 0);
            entry.param->GetValueChangedEvent().AddListener(&window->GetChangeMarker());
            captures.push_back(std::make_unique<CCaptures>(*entry.param));
        }
        const bool created = window->Create(GUI::CWidgetAdapter::WidgetFromHandle(host), path.c_str());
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
        std::unique_ptr<CCaptureParam> param;
    };
    SkinTestFiles::CTempFolder folder;
    CHistory history;
    // The parameters outlive the window.
    std::vector<SParam> params;
    std::vector<std::unique_ptr<CCaptures>> captures;
    HWND host = nullptr;
    std::unique_ptr<SkinEngine::CGUISkinWindow> window;
    HWND handle = nullptr;
    HWND keyTarget = nullptr;
    SkinEngine::SkinParseReportPresenter previousPresenter = nullptr;
};

int Centre(LONG a, LONG b)
{
    return int((a + b) / 2);
}

} // namespace

// ---- scratch pad --------------------------------------------------------------

// A 100 x 100 marked picture under the pad, to find it.
constexpr const char* kPadUnder = "<IMAGE image=\"under.bmp\"/>";

TEST_F(SkinMenuWidgets, AScratchPadDragMovesXAndYAndTheWheelAndKeysMoveZEachInOneCapture)
{
    WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
    CCaptureParam& x = AddParam("x", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    CCaptureParam& y = AddParam("y", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    CCaptureParam& z = AddParam("z", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                     "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\" y_param_id=\"y\" z_param_id=\"z\""
                     " z_positions_count=\"5\" width=\"100\" height=\"100\"/></LAYER_STACK>"));
    EXPECT_EQ("", g_reports);
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(100, box.right - box.left);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);

    // 20 right and 10 up over the default range of 40: +0.5 and +0.25
    Drag(cx, cy, 20, -10);
    EXPECT_NEAR(100.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(75.0f, y.GetValue(), 1e-3f);
    EXPECT_NEAR(50.0f, z.GetValue(), 1e-3f);
    EXPECT_TRUE(CapturesOf(0).Pairs(1) && CapturesOf(1).Pairs(1) && CapturesOf(2).Pairs(0));
    EXPECT_EQ(1, history.snapshots) << "one gesture, one undo step";

    // one notch of five positions: +0.25
    Wheel(cx, cy, 1);
    EXPECT_NEAR(75.0f, z.GetValue(), 1e-3f);
    Char('-');
    EXPECT_NEAR(50.0f, z.GetValue(), 1e-3f);
    Key(VK_LEFT);
    EXPECT_NEAR(97.5f, x.GetValue(), 1e-3f); // 1 / 40
    EXPECT_TRUE(CapturesOf(0).Pairs(2) && CapturesOf(1).Pairs(1) && CapturesOf(2).Pairs(2));
    EXPECT_FALSE(x.IsCaptured() || y.IsCaptured() || z.IsCaptured());
}

TEST_F(SkinMenuWidgets, AScratchPadWithOnlyXMovesXAndOneWithoutIdsWarns)
{
    WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
    CCaptureParam& x = AddParam("x", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                     "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\" width=\"100\" height=\"100\"/></LAYER_STACK>"));
    EXPECT_EQ("", g_reports) << "no warning with one id";
    const RECT box = CPicture(handle).Find(kMark);
    Drag(Centre(box.left, box.right), Centre(box.top, box.bottom), 10, -10);
    EXPECT_NEAR(75.0f, x.GetValue(), 1e-3f);

    Reset();
    g_reports.clear();
    ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                     "<XYZ_PARAM_SCRATCH_PAD width=\"100\" height=\"100\"/></LAYER_STACK>"));
    EXPECT_NE(std::string::npos,
              g_reports.find("XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"))
        << g_reports;
}

TEST_F(SkinMenuWidgets, APixelRangeFromTheSkinSetsTheDragSensitivity)
{
    const struct
    {
        const char* range;
        float xAfter; // x after a 20-pixel drag to the right from 0.5
    } cases[] = {{"-1", 100.0f}, {"abc", 100.0f}, {"80", 75.0f}, {"0", 50.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.range);
        Reset();
        WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
        CCaptureParam& x = AddParam("x", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
        ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                         "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\"" + " x_pixel_range=\"" + c.range +
                         "\" width=\"100\" height=\"100\"/></LAYER_STACK>"));
        const RECT box = CPicture(handle).Find(kMark);
        Drag(Centre(box.left, box.right), Centre(box.top, box.bottom), 20, 0);
        EXPECT_NEAR(c.xAfter, x.GetValue(), 1e-3f);
    }
}

TEST_F(SkinMenuWidgets, APadsRangeIsPublishedOnlyWhenTheSkinRefersToItAndWritingItSetsTheWheelStep)
{
    WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
    CCaptureParam& z = AddParam("z", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    ASSERT_TRUE(
        Load(std::string("<ROW><LAYER_STACK>") + kPadUnder +
             "<XYZ_PARAM_SCRATCH_PAD id=\"pad\" z_param_id=\"z\" z_pixel_range=\"20\""
             " width=\"100\" height=\"100\"/></LAYER_STACK>"
             "<INVISIBLE_PARAM_BUTTON param_id=\"pad.z_pixel_range\" width=\"4\" height=\"4\"/></ROW>"));
    auto& objects = window->GetSkinModel().GetDynamicObjects();
    auto* range = SkinEngine::GetTypedObject<SkinEngine::TParam>(objects, "pad.z_pixel_range");
    ASSERT_NE(nullptr, range);
    EXPECT_EQ(nullptr, SkinEngine::GetTypedObject<SkinEngine::TParam>(objects, "pad.x_pixel_range"))
        << "a name the skin never refers to is not published";
    EXPECT_FLOAT_EQ(20.0f, range->GetValue());
    EXPECT_FLOAT_EQ(0.0f, range->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(2147483648.0f, range->GetInfo().GetMax());

    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    Wheel(cx, cy, 1);
    EXPECT_NEAR(55.0f, z.GetValue(), 1e-3f); // 1 / 20
    range->SetValue(50.0f);
    Wheel(cx, cy, 1);
    EXPECT_NEAR(57.0f, z.GetValue(), 1e-3f); // 1 / 50
}

// ---- menu buttons ---------------------------------------------------------------

TEST_F(SkinMenuWidgets, AMenuButtonsPopupListsTheValueTextsAndChoosesAValue)
{
    WriteSolid("menu.bmp", 40, 20, CRGB{0, kMark, 0});
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    p.GetOwnInfo().SetValueToText(new DataModel::Objects::CEnumToText("Off;On"), 1);
    ASSERT_TRUE(
        Load("<IMAGE_PARAM_MENU_BUTTON param_id=\"p\" image=\"menu.bmp\" content=\"[{text_value}]\"/>"));
    EXPECT_EQ("", g_reports);
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(40, box.right - box.left);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    Move(cx, cy);
    {
        CMenuAnswer answer(keyTarget, 1);
        Click(cx, cy);
    }
    ASSERT_TRUE(g_shown.opened) << "the menu never opened";
    ASSERT_EQ(2, g_shown.count);
    EXPECT_EQ("[Off]", g_shown.texts[0]);
    EXPECT_EQ("[On]", g_shown.texts[1]);
    EXPECT_TRUE(g_shown.checked[0]);
    EXPECT_FALSE(g_shown.checked[1]);
    EXPECT_FLOAT_EQ(1.0f, p.GetValue());
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
    EXPECT_EQ(1, history.snapshots);

    {
        CMenuAnswer answer(keyTarget, -1);
        Click(cx, cy);
    }
    ASSERT_TRUE(g_shown.opened);
    EXPECT_TRUE(g_shown.checked[1]);
    EXPECT_FLOAT_EQ(1.0f, p.GetValue()) << "a dismissed menu changes nothing";
    EXPECT_TRUE(CapturesOf(0).Pairs(2));

    RightClick(cx, cy);
    EXPECT_FLOAT_EQ(0.0f, p.GetValue()) << "a right click resets to the default";
    EXPECT_TRUE(CapturesOf(0).Pairs(3));
}

TEST_F(SkinMenuWidgets, AnInvisibleMenuButtonTakesItsItemsFromThePositionsCountWhichIsCapped)
{
    const struct
    {
        const char* positions;
        int items; // 0: no menu
        int choice;
        float valueAfter;
    } cases[] = {{"3", 3, 1, 50.0f}, {"100000", 1000, 999, 100.0f}, {"1", 0, 0, 20.0f}, {"0", 0, 0, 20.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.positions);
        Reset();
        g_reports.clear();
        WriteSolid("under.bmp", 40, 20, CRGB{0, kMark, 0});
        CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 0, 20);
        ASSERT_TRUE(Load(std::string("<LAYER_STACK><IMAGE image=\"under.bmp\"/>"
                                     "<INVISIBLE_PARAM_MENU_BUTTON param_id=\"p\" value_format=\".1\""
                                     " content=\"v{value}\" positions_count=\"") +
                         c.positions + "\" width=\"40\" height=\"20\"/></LAYER_STACK>"));
        const RECT box = CPicture(handle).Find(kMark);
        const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
        Move(cx, cy);
        {
            CMenuAnswer answer(keyTarget, c.choice);
            Click(cx, cy);
            if (c.items == 0)
                PumpFor(150);
        }
        EXPECT_EQ(c.items != 0, g_shown.opened);
        if (c.items != 0)
        {
            EXPECT_EQ(c.items, g_shown.count);
            if (c.items == 3)
            {
                ASSERT_EQ(3u, g_shown.texts.size());
                EXPECT_EQ("v0.0", g_shown.texts[0]);
                EXPECT_EQ("v50.0", g_shown.texts[1]);
                EXPECT_EQ("v100.0", g_shown.texts[2]);
                EXPECT_TRUE(g_shown.checked[0]); // 0.2 x 2 + 0.5 = 0.9
            }
        }
        EXPECT_NEAR(c.valueAfter, p.GetValue(), 1e-3f);
        EXPECT_TRUE(CapturesOf(0).Pairs(c.items != 0 ? 1 : 0));
    }
}
