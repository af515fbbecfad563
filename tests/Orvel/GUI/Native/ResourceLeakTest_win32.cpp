#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Orvel/GUI/Cursor.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CRGBColor;

namespace
{
// The GDI objects of the process. Wine does not count them (GetGuiResources
// answers 0): its handle table then takes a handle's index without its
// generation, so every index is asked for an object.
DWORD CountGdiObjects()
{
    if (const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return reported;
    DWORD count = 0;
    for (uintptr_t index = 0x10; index < 0x10000; ++index)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0 ? 1 : 0;
    return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count)
{
    // the system's input-method window comes and goes with the thread's first and last window
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "IME") != 0)
        ++*reinterpret_cast<DWORD*>(count);
    EnumChildWindows(window, &CountWindow, count);
    return TRUE;
}

// The windows of this thread, owned hidden windows and children included.
DWORD CountThreadWindows()
{
    DWORD count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

struct CCounts
{
    DWORD gdi, windows;
};

CCounts Measure()
{
    Pump(5);
    return CCounts{CountGdiObjects(), CountThreadWindows()};
}

// Runs the scenario once to fill the system's caches, then many times: no
// GDI object and no window may stay behind per run.
void ExpectNoLeak(const char* name, const std::function<void()>& scenario)
{
    constexpr DWORD kRuns = 20;
    scenario();
    const CCounts before = Measure();
    for (DWORD i = 0; i < kRuns; ++i)
        scenario();
    const CCounts after = Measure();
    EXPECT_LT(after.gdi, before.gdi + kRuns / 2)
        << name << ": " << before.gdi << " GDI objects, then " << after.gdi;
    EXPECT_LT(after.windows, before.windows + kRuns / 2)
        << name << ": " << before.windows << " windows, then " << after.windows;
}

// Paints a parent and a half-opaque child through every path of the widget.
void PaintInEveryMode()
{
    CHostWindow host;
    CSolidGraphics red(CRGBColor(255, 0, 0)), blue(CRGBColor(0, 0, 255));
    CTestWidget parent, child;
    parent.graphics = &red;
    child.graphics = &blue;
    ASSERT_TRUE(parent.Create(host.Widget(), 0, 0, 100, 80));
    ASSERT_TRUE(child.Create(&parent, 10, 20, 30, 25));
    child.SetOpacity(0.5f);
    std::unique_ptr<ICursor> cross(CreateSystemCursor(2));
    child.SetCursor(cross.get());
    SendMessageA(child.GetHandle(), WM_SETCURSOR, WPARAM(child.GetHandle()), HTCLIENT);
    for (int mode : {0, 1, 2})
    {
        parent.SetOffscreenMode(mode);
        child.SetOffscreenMode(mode);
        RedrawWindow(parent.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        parent.InvalidateArea(C2DRectangle(0, 0, 50, 50), true);
        UpdateWindow(parent.GetHandle());
        UpdateWindow(child.GetHandle());
    }
    // resized: the buffers follow the size
    parent.SetSize(C2DSize(90, 70));
    child.SetSize(C2DSize(20, 15));
    RedrawWindow(parent.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    Orvel::Graphics::CDIBBitmap target(C2DSize(100, 80), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    Orvel::Graphics::CSimple2DRegion all(C2DRectangle(0, 0, 100, 80));
    PaintTree(parent, *surface, all);
    PaintWidget(child, *surface, all);
    parent.SetEraseBackground(true);
    SendMessageA(parent.GetHandle(), WM_ERASEBKGND, WPARAM(surface->GetDC()), 0);
    HRGN clip = CreateRectRgn(0, 0, 40, 40);
    SelectClipRgn(surface->GetDC(), clip);
    DeleteObject(clip);
    SendMessageA(parent.GetHandle(), WM_PRINTCLIENT, WPARAM(surface->GetDC()), PRF_CLIENT);
    SelectClipRgn(surface->GetDC(), nullptr);
    SendMessageA(parent.GetHandle(), WM_PRINTCLIENT, WPARAM(surface->GetDC()), PRF_CLIENT);
    surface.reset();
    child.SetOpacity(1.0f);
    child.Destroy();
    parent.Destroy();
}

// A foreign child window seen through an adapter, then destroyed.
void AdaptForeignWindows()
{
    CHostWindow host;
    HWND foreign = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, host.handle, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(foreign, nullptr);
    IWidget* adapter = CWidgetAdapter::WidgetFromHandle(foreign);
    ASSERT_NE(adapter, nullptr);
    adapter->GetThreadInvoker();
    std::unique_ptr<Orvel::Containers::TIIterator<IWidget>> children(host.Widget()->CreateChildIterator());
    for (children->MoveFirst(); !children->IsEnd(); children->MoveNext())
        children->GetCurrent()->GetSize();
    DestroyWindow(foreign);
}

// Widgets whose top-level window goes first, then the objects.
void DestroyTheHostFirst()
{
    auto host = std::make_unique<CHostWindow>();
    CSolidGraphics red(CRGBColor(255, 0, 0));
    auto widget = std::make_unique<CTestWidget>();
    widget->graphics = &red;
    widget->SetOffscreenMode(2);
    ASSERT_TRUE(widget->Create(host->Widget(), 0, 0, 40, 40));
    UpdateWindow(widget->GetHandle());
    host.reset();
    widget.reset();
}
} // namespace

TEST(ResourceLeaks, CountersSeeObjectsAndWindows)
{
    // the thread's first window brings objects and windows of the system's own
    DestroyWindow(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    const CCounts before = Measure();
    HRGN regions[5];
    for (HRGN& region : regions)
        region = CreateRectRgn(0, 0, 1, 1);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const CCounts during = Measure();
    for (HRGN region : regions)
        DeleteObject(region);
    DestroyWindow(window);
    const CCounts after = Measure();
    EXPECT_EQ(during.gdi, before.gdi + 5);
    EXPECT_EQ(during.windows, before.windows + 1);
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.windows, before.windows);
}

TEST(ResourceLeaks, RepeatedCreationPaintingAndDestruction)
{
    ExpectNoLeak("painting", &PaintInEveryMode);
    ExpectNoLeak("adapters", &AdaptForeignWindows);
    ExpectNoLeak("host destroyed first", &DestroyTheHostFirst);
}
