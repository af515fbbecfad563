// The joystick, the XY pad and the zoom selector built from skin files
// written by the tests, driven by real window messages; what they draw is
// read back from a DIB section.
//
// The light widgets' router gives a widget the pointer only strictly right of
// its left column and below its top row, so the gestures start inside.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Support/SkinTestFiles.h"

using namespace Orvel;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::eParamContinuous;
using SkinTestFiles::CRGB;

namespace
{

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The green of every test picture, so the tests find where a widget is drawn.
constexpr uint8_t kMark = 0x55;
// The green of the pictures under the pads.
constexpr uint8_t kUnder = 0x33;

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
        return FindWhere([&](uint32_t pixel) { return ((pixel >> 8) & 0xFF) == mark; });
    }
    // The bounding box of the pixels of exactly this colour (0xRRGGBB).
    RECT FindColour(uint32_t colour) const
    {
        return FindWhere([&](uint32_t pixel) { return pixel == colour; });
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

// A skin written by the test, shown in a top-level window of its own, over
// parameters that the test adds to the skin's model under their ids.
class SkinPadWidgets : public ::testing::Test
{
protected:
    SkinPadWidgets()
    {
        SetModifiers(false, false);
        g_reports.clear();
        previousPresenter = SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelSkinPadWidgetsHost";
        RegisterClassA(&windowClass);
        RECT rect = {0, 0, kWidth, kHeight};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        host = CreateWindowExA(0, "OrvelSkinPadWidgetsHost", "skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~SkinPadWidgets() override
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

    // The five thumbs "<base>.bmp", "<base>_disabled.bmp" ... of 20 x 20:
    // red 0x20, the green mark, blue the state value.
    void WriteThumbs(const std::string& base)
    {
        const char* suffixes[] = {"_disabled", "", "_focus", "_hover", "_pushed"};
        for (int s = 0; s < 5; ++s)
            WriteSolid(base + suffixes[s] + ".bmp", 20, 20, CRGB{0x20, kMark, uint8_t(s)});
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

// ---- joystick ------------------------------------------------------------------

namespace
{

const char* const kJoystickXYZ = "x_param_id=\"x\" y_param_id=\"y\" z_param_id=\"z\"";

// A joystick of 100 x 100 over a marked picture of its size.
std::string JoystickSkin(const std::string& attributes)
{
    return "<LAYER_STACK><IMAGE image=\"under.bmp\"/><XYZ_IMAGE_PARAM_JOYSTICK " + attributes +
           " thumb_image=\"thumb.bmp\" width=\"100\" height=\"100\"/></LAYER_STACK>";
}

RECT Offset(const RECT& box, LONG dx, LONG dy)
{
    return RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// A rectangle as text, to compare and print.
std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

} // namespace

TEST_F(SkinPadWidgets, TheJoysticksThumbLandsAtExactPixelsAndFollowsADrag)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& y = AddParam("y", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& z = AddParam("z", eParamContinuous, 0, 100, 50, 20);
    ASSERT_TRUE(Load(JoystickSkin(std::string(kJoystickXYZ) + " h_margin=\"10\" v_margin=\"10\"")));
    EXPECT_EQ("", g_reports) << "no error and no warning to report";
    const CPicture before(handle);
    const RECT area = before.Find(kUnder);
    ASSERT_EQ(100, area.right - area.left);
    ASSERT_EQ(100, area.bottom - area.top);
    // the hot spot (10, 10) at 0.5 x 80 + 10 on both axes
    const RECT thumb = before.Find(kMark);
    EXPECT_EQ(Text(Offset(RECT{40, 40, 60, 60}, area.left, area.top)), Text(thumb));
    EXPECT_EQ(1, before.Blue(thumb.left, thumb.top)) << "the normal thumb";
    EXPECT_EQ(kUnder, before.Green(thumb.left - 1, thumb.top)) << "the background around it stays";

    // 20 pixels right and 10 up over the inner range of 80 pixels
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, -10);
    EXPECT_NEAR(75.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(62.5f, y.GetValue(), 1e-3f);
    EXPECT_EQ(20.0f, z.GetValue());
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
    EXPECT_TRUE(CapturesOf(1).Pairs(1));
    EXPECT_TRUE(CapturesOf(2).Pairs(0));
    EXPECT_EQ(1, history.snapshots);
    const CPicture after(handle);
    const RECT moved = after.Find(kMark);
    EXPECT_EQ(Text(Offset(thumb, 20, -10)), Text(moved));
    EXPECT_EQ(3, after.Blue(moved.left, moved.top)) << "the pointer is over the thumb";

    // the wheel moves z by 1 / 40, a right click resets the three
    Wheel(Centre(moved.left, moved.right), Centre(moved.top, moved.bottom), 2);
    EXPECT_NEAR(25.0f, z.GetValue(), 1e-3f);
    RightClick(Centre(moved.left, moved.right), Centre(moved.top, moved.bottom));
    EXPECT_EQ(50.0f, x.GetValue());
    EXPECT_EQ(50.0f, y.GetValue());
    EXPECT_EQ(50.0f, z.GetValue());
    EXPECT_TRUE(CapturesOf(0).Pairs(2));
    EXPECT_TRUE(CapturesOf(2).Pairs(2));
    EXPECT_EQ(3, history.snapshots);
}

TEST_F(SkinPadWidgets, TheJoysticksMarginsComeFromTheSkin)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    AddParam("x", eParamContinuous, 0, 100, 50, 100);
    AddParam("y", eParamContinuous, 0, 100, 50, 50);
    AddParam("z", eParamContinuous, 0, 100, 50, 50);
    // h_margin 20: 1 x 60 + 20 - 10; v_margin without a number keeps 0: 0.5 x 100 - 10
    ASSERT_TRUE(Load(JoystickSkin(std::string(kJoystickXYZ) + " h_margin=\"20\" v_margin=\"abc\"")));
    const CPicture picture(handle);
    const RECT area = picture.Find(kUnder);
    EXPECT_EQ(Text(Offset(RECT{70, 40, 90, 60}, area.left, area.top)), Text(picture.Find(kMark)));
}

TEST_F(SkinPadWidgets, AJoystickAxisWithoutAnIdOrDisabledIsNeverChanged)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& y = AddParam("y", eParamContinuous, 0, 100, 50, 50);
    ASSERT_TRUE(Load(JoystickSkin("x_param_id=\"x\" x_enabled=\"false\" y_param_id=\"y\"")));
    EXPECT_EQ("", g_reports);
    const RECT thumb = CPicture(handle).Find(kMark);
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, -20);
    EXPECT_EQ(50.0f, x.GetValue());
    // no margins: 20 pixels of 100
    EXPECT_NEAR(70.0f, y.GetValue(), 1e-3f);
    EXPECT_TRUE(CapturesOf(0).Pairs(0)) << "the disabled axis is not touched";
    EXPECT_TRUE(CapturesOf(1).Pairs(1));

    Reset();
    g_reports.clear();
    ASSERT_TRUE(Load(JoystickSkin("")));
    EXPECT_NE(std::string::npos,
              g_reports.find("XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"))
        << g_reports;
}

TEST_F(SkinPadWidgets, AJoystickPublishesTheEnableSwitchesOfItsAxes)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    AddParam("y", eParamContinuous, 0, 100, 50, 50);
    // a skin that refers to the joystick's x enable switch (a button switches it)
    ASSERT_TRUE(Load("<ROW><INVISIBLE_PARAM_BUTTON param_id=\"joy.x_enabled\" width=\"10\" height=\"10\"/>" +
                     JoystickSkin("id=\"joy\" x_param_id=\"x\" y_param_id=\"y\"") + "</ROW>"));
    EXPECT_EQ("", g_reports);
    Runtime::IDynamicObject* object = window->GetSkinModel().GetDynamicObjects().Get("joy.x_enabled");
    ASSERT_NE(nullptr, object);
    auto* enabled = static_cast<DataModel::Controls::TParam*>(
        object->GetInterface(DataModel::Controls::TParam::InterfaceGuid));
    ASSERT_NE(nullptr, enabled);
    EXPECT_EQ(1.0f, enabled->GetValue());
    enabled->SetValue(0.0f);
    const RECT thumb = CPicture(handle).Find(kMark);
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, 0);
    EXPECT_EQ(50.0f, x.GetValue());
    enabled->SetValue(1.0f);
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, 0);
    // no margins: 20 pixels of 100
    EXPECT_NEAR(70.0f, x.GetValue(), 1e-3f);
}

// ---- XY pad --------------------------------------------------------------------

TEST_F(SkinPadWidgets, AnXYPadFollowsThePointerWithoutCapturesOrSnapshots)
{
    WriteSolid("under.bmp", 101, 101, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& y = AddParam("y", eParamContinuous, 0, 100, 50, 50);
    ASSERT_TRUE(Load("<LAYER_STACK><IMAGE image=\"under.bmp\"/><XY_PARAM_PAD x_param_id=\"x\" "
                     "y_param_id=\"y\" width=\"101\" height=\"101\"/></LAYER_STACK>"));
    EXPECT_EQ("", g_reports);
    const RECT area = CPicture(handle).Find(kUnder);
    ASSERT_EQ(101, area.right - area.left);
    Move(area.left + 50, area.top + 50); // enters
    Move(area.left + 100, area.top + 100);
    EXPECT_EQ(100.0f, x.GetValue());
    EXPECT_EQ(0.0f, y.GetValue());
    Move(area.left + 25, area.top + 75);
    EXPECT_NEAR(25.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(25.0f, y.GetValue(), 1e-3f);
    Move(area.left + 80, area.top + 10);
    EXPECT_NEAR(80.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(90.0f, y.GetValue(), 1e-3f);
    EXPECT_TRUE(CapturesOf(0).Pairs(0));
    EXPECT_TRUE(CapturesOf(1).Pairs(0));
    EXPECT_EQ(0, history.snapshots);
}

TEST_F(SkinPadWidgets, AnXYPadWithoutIdsWarns)
{
    ASSERT_TRUE(Load("<XY_PARAM_PAD width=\"20\" height=\"20\"/>"));
    EXPECT_NE(std::string::npos, g_reports.find("XY_PARAM_PAD, not connected to any parameter (x or y)"))
        << g_reports;
}

// ---- zoom selector ---------------------------------------------------------------

namespace
{

const char* const kZoomIds = "x_zoom_param_id=\"zx\" y_zoom_param_id=\"zy\" x_offset_param_id=\"ox\" "
                             "y_offset_param_id=\"oy\"";

std::string ZoomSkin(const std::string& attributes)
{
    return "<LAYER_STACK><IMAGE image=\"under.bmp\"/><XY_ZOOM_SELECT_PAD " + attributes +
           " width=\"201\" height=\"101\"/></LAYER_STACK>";
}

} // namespace

TEST_F(SkinPadWidgets, ARectangleDrawnWithTheZoomSelectorSetsTheZoomAndOffsetsOfItsGraph)
{
    WriteSolid("under.bmp", 201, 101, CRGB{0, kUnder, 0});
    // the graph's zoom and offsets
    CCaptureParam& zx = AddParam("zx", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& zy = AddParam("zy", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& ox = AddParam("ox", eParamContinuous, 0, 1, 0, 0);
    CCaptureParam& oy = AddParam("oy", eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load(ZoomSkin(std::string(kZoomIds) + " color=\"#FF0000\"")));
    EXPECT_EQ("", g_reports);
    for (const char* id : {"zx", "zy", "ox", "oy"})
        EXPECT_TRUE(window->GetSkinModel().GetExposure()->IsNameRequested(id)) << id;
    const RECT area = CPicture(handle).Find(kUnder);
    ASSERT_EQ(201, area.right - area.left);
    ASSERT_EQ(101, area.bottom - area.top);

    // from (99, 49) to the top-left corner: the 100 x 50 rectangle there
    Move(area.left + 99, area.top + 49);
    LeftDown(area.left + 99, area.top + 49);
    Move(area.left + 10, area.top + 10, true);
    EXPECT_EQ(Text(Offset(RECT{10, 10, 100, 50}, area.left, area.top)),
              Text(CPicture(handle).FindColour(0xFF0000)))
        << "the outline in the skin's colour";
    Move(area.left, area.top, true);
    LeftUp(area.left, area.top);
    EXPECT_NEAR(2.01f, zx.GetValue(), 1e-5f);
    EXPECT_NEAR(2.02f, zy.GetValue(), 1e-5f);
    EXPECT_NEAR(0.00248f, ox.GetValue(), 1e-5f);
    EXPECT_NEAR(0.99510f, oy.GetValue(), 1e-5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CapturesOf(i).Pairs(1)) << i;
    EXPECT_EQ(1, history.snapshots);
    EXPECT_EQ(0, CPicture(handle).FindColour(0xFF0000).right) << "no outline after the release";

    // a right click resets the four, each in one capture
    RightClick(area.left + 100, area.top + 50);
    EXPECT_EQ(1.0f, zx.GetValue());
    EXPECT_EQ(1.0f, zy.GetValue());
    EXPECT_EQ(0.0f, ox.GetValue());
    EXPECT_EQ(0.0f, oy.GetValue());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CapturesOf(i).Pairs(2)) << i;
    EXPECT_EQ(2, history.snapshots);

    // and so does Alt with a left click, without a selection
    zx.SetValue(3.0f);
    oy.SetValue(0.5f);
    SetModifiers(false, true);
    Click(area.left + 100, area.top + 50);
    SetModifiers(false, false);
    EXPECT_EQ(1.0f, zx.GetValue());
    EXPECT_EQ(0.0f, oy.GetValue());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CapturesOf(i).Pairs(3)) << i;
    EXPECT_EQ(0, CPicture(handle).FindColour(0xFF0000).right);
}

TEST_F(SkinPadWidgets, TheZoomSelectorStartsFromTheViewItsMappingAttributesGive)
{
    WriteSolid("under.bmp", 201, 101, CRGB{0, kUnder, 0});
    CCaptureParam& zx = AddParam("zx", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& zy = AddParam("zy", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& ox = AddParam("ox", eParamContinuous, 0, 1, 0, 0);
    AddParam("oy", eParamContinuous, 0, 1, 0, 0);
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 1, 0, 0);
    // the x axis shows [0.5, 1] (zoom 2, offset 1)
    ASSERT_TRUE(Load(ZoomSkin(std::string(kZoomIds) + " x_param_id=\"x\" x_zoom=\"2\" x_offset=\"1\"")));
    const RECT area = CPicture(handle).Find(kUnder);
    // the pointer reports x in the view: pixel 100 of 200 is 0.75
    Move(area.left + 50, area.top + 50); // enters
    Move(area.left + 100, area.top + 50);
    EXPECT_NEAR(0.75f, x.GetValue(), 1e-5f);
    // the left half, over the whole height
    Move(area.left + 100, area.top + 100);
    LeftDown(area.left + 100, area.top + 100);
    Move(area.left + 50, area.top + 50, true);
    LeftUp(area.left, area.top);
    // 2 x 201 / 101; the centre ((0 + 101) / 2 / 200 + 1) / 2
    const float z = 2.0f * 201.0f / 101.0f;
    const float u = (50.5f / 200.0f + 1.0f) / 2.0f;
    EXPECT_NEAR(z, zx.GetValue(), 1e-4f);
    EXPECT_NEAR((z * u - 0.5f) / (z - 1.0f), ox.GetValue(), 1e-5f);
    EXPECT_EQ(1.0f, zy.GetValue());
    EXPECT_TRUE(CapturesOf(4).Pairs(0)) << "x follows the pointer without captures";
}
