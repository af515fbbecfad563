#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/GUI/WindowUtilities_win32.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;
using Orvel::Core::C2DPoint;
using Orvel::Graphics::C2DSize;

namespace
{
// Deletes a widget when it runs.
struct CDeleter : Orvel::Core::ICommand
{
    explicit CDeleter(CTestWidget*& widget) : widget(widget) {}
    void Execute() override
    {
        delete widget;
        widget = nullptr;
        ++runs;
    }
    CTestWidget*& widget;
    int runs = 0;
};

struct CCounter : Orvel::Core::ICommand
{
    void Execute() override { ++runs; }
    int runs = 0;
};
} // namespace

TEST(Lifetime, WidgetDeletedByItsOwnMouseHandler)
{
    CHostWindow host;
    CRecordingMouseTarget mouse;
    auto* widget = new CTestWidget;
    widget->mouse = &mouse;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    HWND window = widget->GetHandle();
    mouse.hook = [&widget](const std::string& call)
    {
        if (call == "left down")
        {
            delete widget;
            widget = nullptr;
        }
    };
    EXPECT_EQ(SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(1, 1)), 0);
    EXPECT_EQ(widget, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(mouse.calls, (std::vector<std::string>{"left down"}));
    Pump();
}

TEST(Lifetime, WidgetDeletedByItsClickAndItsKey)
{
    CHostWindow host;
    CRecordingMouseTarget mouse;
    CRecordingKeyboardTarget keyboard;
    auto* widget = new CTestWidget;
    widget->mouse = &mouse;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    HWND window = widget->GetHandle();
    mouse.hook = [&widget](const std::string& call)
    {
        if (call == "left click")
        {
            delete widget;
            widget = nullptr;
        }
    };
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(1, 1));
    SendMessageA(window, WM_LBUTTONUP, 0, Pack(1, 1));
    EXPECT_EQ(widget, nullptr);
    EXPECT_FALSE(IsWindow(window));

    widget = new CTestWidget;
    widget->keyboard = &keyboard;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    window = widget->GetHandle();
    keyboard.hook = [&widget](const std::string&)
    {
        delete widget;
        widget = nullptr;
    };
    SendMessageA(window, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(widget, nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST(Lifetime, WidgetDeletedByListenersOfItsOwnEvents)
{
    CHostWindow host;
    auto* widget = new CTestWidget;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    CDeleter deleter(widget);
    widget->GetFocusChangedEvent().AddListener(&deleter);
    HWND window = widget->GetHandle();
    widget->SetFocus(true); // WM_SETFOCUS: the focus listener deletes the widget
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(deleter.runs, 1);
    EXPECT_FALSE(IsWindow(window));

    widget = new CTestWidget;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    widget->GetDestroyedEvent().AddListener(&deleter);
    window = widget->GetHandle();
    widget->Destroy(); // WM_DESTROY's listener deletes the widget during its own Destroy
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(deleter.runs, 2);
    EXPECT_FALSE(IsWindow(window));

    widget = new CTestWidget;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    widget->GetSizeEventProvider().AddListener(&deleter);
    widget->SetSize(C2DSize(50, 50));
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(deleter.runs, 3);
}

TEST(Lifetime, WidgetDeletedByItsTimerAndByAnInvokedCommand)
{
    CHostWindow host;
    auto* widget = new CTestWidget;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    CDeleter deleter(widget);
    widget->GetTimerProvider().AddTimer(5, &deleter);
    for (int i = 0; i < 50 && widget; ++i)
        Pump(10);
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(deleter.runs, 1);
    Pump(30);
    EXPECT_EQ(deleter.runs, 1);

    widget = new CTestWidget;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    EXPECT_TRUE(widget->GetThreadInvoker().InvokeAsync(&deleter, false));
    auto* later = new CCounter;
    EXPECT_TRUE(widget->GetThreadInvoker().InvokeAsync(later, true)); // owned: deleted with the widget
    Pump();
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(deleter.runs, 2);
}

TEST(Lifetime, CommandsQueuedForADestroyedWidgetNeverRun)
{
    CHostWindow host;
    auto* widget = new CTestWidget;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
    CCounter counter;
    EXPECT_TRUE(widget->GetThreadInvoker().InvokeAsync(&counter, false));
    EXPECT_TRUE(widget->GetThreadInvoker().InvokeAsync(&counter, false));
    delete widget;
    Pump();
    EXPECT_EQ(counter.runs, 0);

    // the object outlives its window: queued work is dropped with the window
    CTestWidget kept;
    ASSERT_TRUE(kept.Create(host.Widget(), 0, 0, 40, 40));
    EXPECT_TRUE(kept.GetThreadInvoker().InvokeAsync(&counter, false));
    kept.Destroy();
    Pump();
    EXPECT_EQ(counter.runs, 0);
    EXPECT_FALSE(kept.GetThreadInvoker().InvokeAsync(&counter, false));
}

TEST(Lifetime, ParentDestroyedWithChildObjectsAlive)
{
    CHostWindow host;
    CTestWidget child;
    {
        CTestWidget parent;
        ASSERT_TRUE(parent.Create(host.Widget(), 0, 0, 60, 60));
        ASSERT_TRUE(child.Create(&parent, 0, 0, 20, 20));
        EXPECT_EQ(child.GetParentWidget(), static_cast<IWidget*>(&parent));
    }
    // the child's window went with the parent's; the child object stays usable
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(child.GetHandle(), nullptr);
    EXPECT_EQ(child.GetParentWidget(), nullptr);
    EXPECT_EQ(child.GetPosition(), C2DPoint(0, 0));
    EXPECT_TRUE(child.Create(host.Widget(), 5, 5, 20, 20));
}

TEST(Adapter, OneAdapterPerForeignWindowGoneWithTheWindow)
{
    const int before = CWidgetAdapter::GetAdapterCount();
    {
        CHostWindow host;
        IWidget* first = CWidgetAdapter::WidgetFromHandle(host.handle);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(CWidgetAdapter::WidgetFromHandle(host.handle), first);
        EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), before + 1);
        EXPECT_FALSE(first->IsTranslucent());
        // messages still reach the window's own procedure
        const int count = host.Count(WM_USER + 7);
        SendMessageA(host.handle, WM_USER + 7, 0, 0);
        EXPECT_EQ(host.Count(WM_USER + 7), count + 1);
        // a toolkit widget is its own face
        CTestWidget widget;
        ASSERT_TRUE(widget.Create(first, 0, 0, 10, 10));
        EXPECT_EQ(CWidgetAdapter::WidgetFromHandle(widget.GetHandle()), static_cast<IWidget*>(&widget));
        EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), before + 1);
    }
    EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), before);
    EXPECT_EQ(CWidgetAdapter::WidgetFromHandle(nullptr), nullptr);
}

TEST(Adapter, WindowDestroyedInsideItsOwnMessage)
{
    const int before = CWidgetAdapter::GetAdapterCount();
    CHostWindow host;
    IWidget* adapter = CWidgetAdapter::WidgetFromHandle(host.handle);
    ASSERT_NE(adapter, nullptr);
    struct CDestroyer : Orvel::Core::TIArgCommand<const IEvent&>
    {
        void Execute(const IEvent& e) override
        {
            if (e.GetNativeEvent().GetMessage() == WM_USER + 9)
                DestroyWindow(e.GetNativeEvent().GetHandle());
        }
    } destroyer;
    adapter->GetNativeEvents().AddListener(&destroyer);
    SendMessageA(host.handle, WM_USER + 9, 0, 0); // the adapter goes after this message returns
    EXPECT_FALSE(IsWindow(host.handle));
    EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), before);
    // a new window (possibly with the same handle) gets a new adapter
    CHostWindow again;
    EXPECT_NE(CWidgetAdapter::WidgetFromHandle(again.handle), nullptr);
    EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), before + 1);
}

TEST(Adapter, InvokerOfAForeignWindowUsesAHiddenWindow)
{
    CHostWindow host;
    IWidget* adapter = CWidgetAdapter::WidgetFromHandle(host.handle);
    CCounter counter;
    const int before = host.Count(0x8001);
    EXPECT_TRUE(adapter->GetThreadInvoker().InvokeAsync(&counter, false));
    Pump();
    EXPECT_EQ(counter.runs, 1);
    EXPECT_EQ(host.Count(0x8001), before); // never the foreign window's own message
    // a foreign window's own 0x8001 reaches its procedure untouched
    SendMessageA(host.handle, 0x8001, 0, 0);
    EXPECT_EQ(host.Count(0x8001), before + 1);
}

TEST(WindowUtilities, PropertyAndOpacity)
{
    CHostWindow host;
    int object = 0;
    EXPECT_TRUE(SetWindowObject(host.handle, "_Test::Ptr_", &object));
    EXPECT_EQ(GetWindowObject(host.handle, "_Test::Ptr_"), &object);
    EXPECT_TRUE(SetWindowObject(host.handle, "_Test::Ptr_", nullptr));
    EXPECT_EQ(GetWindowObject(host.handle, "_Test::Ptr_"), nullptr);
    EXPECT_EQ(GetPropA(host.handle, "_Test::Ptr_"), nullptr);
    SetWindowOpacity(host.handle, 0.5f);
    EXPECT_TRUE(GetWindowLongPtrA(host.handle, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(host.handle, nullptr, &alpha, &flags))
    {
        EXPECT_EQ(alpha, 127); // 0.5 x 255 truncated
    }
    SetWindowOpacity(host.handle, 1.0f);
    EXPECT_FALSE(GetWindowLongPtrA(host.handle, GWL_EXSTYLE) & WS_EX_LAYERED);
    SetWindowOpacity(host.handle, std::nanf(""));
    EXPECT_FALSE(GetWindowLongPtrA(host.handle, GWL_EXSTYLE) & WS_EX_LAYERED);
    SetWindowTextA(host.handle, "title");
    EXPECT_STREQ(GetWindowTextString(host.handle).GetText(), "title");
    // a top-level widget's opacity goes to the window; it is never translucent
    IWidget* adapter = CWidgetAdapter::WidgetFromHandle(host.handle);
    adapter->SetOpacity(0.25f);
    EXPECT_TRUE(GetWindowLongPtrA(host.handle, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_FALSE(adapter->IsTranslucent());
    // and SetPosition never moves a top-level window
    RECT before = {}, after = {};
    GetWindowRect(host.handle, &before);
    adapter->SetPosition(C2DPoint(100, 100));
    GetWindowRect(host.handle, &after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
}

TEST(Lifetime, WidgetDeletedWhileDrawingLeavesTheCallersDC)
{
    struct CDeletingGraphics : CSolidGraphics
    {
        CDeletingGraphics() : CSolidGraphics(Orvel::Graphics::CRGBColor(1, 2, 3)) {}
        void Draw(Orvel::Graphics::IDrawSurface& surface,
                  const Orvel::Graphics::ISimple2DRegion* region) override
        {
            CSolidGraphics::Draw(surface, region);
            delete widget;
            widget = nullptr;
        }
        CTestWidget* widget = nullptr;
    } graphics;
    CHostWindow host;
    for (UINT message : {UINT(WM_ERASEBKGND), UINT(WM_PRINTCLIENT)})
    {
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        auto* widget = new CTestWidget;
        widget->graphics = &graphics;
        ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 40, 40));
        widget->SetEraseBackground(true);
        graphics.widget = widget;
        HWND window = widget->GetHandle();
        HRGN clip = CreateRectRgn(0, 0, 10, 10);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
        SendMessageA(window, message, WPARAM(dc), PRF_CLIENT);
        EXPECT_EQ(graphics.widget, nullptr) << message;
        EXPECT_FALSE(IsWindow(window)) << message;
        // the DC is the sender's: the widget's surface over it never deletes it
        EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC)) << message;
        DeleteDC(dc);
    }
}

TEST(Lifetime, TranslucentWidgetDeletedWhileItsDrawerPrintsIt)
{
    // freed memory is overwritten, so that a drawer going on after its widget went is caught
    struct CScribbledWidget : CTestWidget
    {
        static void operator delete(void* memory, std::size_t size)
        {
            std::memset(memory, 0xDD, size);
            ::operator delete(memory);
        }
    };
    struct CDeletingGraphics : CSolidGraphics
    {
        CDeletingGraphics() : CSolidGraphics(Orvel::Graphics::CRGBColor(1, 2, 3)) {}
        void Draw(Orvel::Graphics::IDrawSurface& surface,
                  const Orvel::Graphics::ISimple2DRegion* region) override
        {
            CSolidGraphics::Draw(surface, region);
            delete widget;
            widget = nullptr;
        }
        CScribbledWidget* widget = nullptr;
    } graphics;
    CHostWindow host;
    auto* widget = new CScribbledWidget;
    widget->graphics = &graphics;
    ASSERT_TRUE(widget->Create(host.Widget(), 0, 0, 20, 20));
    widget->SetOpacity(0.5f);
    graphics.widget = widget;
    HWND window = widget->GetHandle();
    Orvel::Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    widget->GetDrawer().Draw(*surface, nullptr); // prints the widget, whose graphics deletes it
    EXPECT_EQ(graphics.widget, nullptr);
    EXPECT_FALSE(IsWindow(window));
    // the surface is the caller's and still usable
    surface->SetBackgroundColor(Orvel::Graphics::CRGBColor(0, 255, 0));
    surface->FillRectangle(Orvel::Core::C2DRectangle(0, 0, 20, 20));
}
