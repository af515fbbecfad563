/*
 * Stands in for real widgets so that layout cells can be tested without windows. A shared template
 * base keeps visibility, position and size in public fields and counts the calls that set them, so
 * a test can prepare a widget directly, run a cell and then read back what the cell did. The
 * native fake derives its client area from the stored size and a fixed frame, while the light fake
 * keeps its size in a content graphics. No event is raised, and the services that abort mark what
 * a cell under test must not ask for.
 */
#pragma once

#include <cstdlib>

#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"

// Widgets that only record what the layout cells do to them.
namespace LayoutCellsTest
{

using namespace Orvel;

// The size kept by the base class is what the tests use; there is nothing to paint or hit.
class CFakeGraphics : public Graphics::C2DGraphicsBase
{
public:
    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return false; }
};

// IObject and IWidgetBase: visibility, position and size are stored and
// counted; the rest answers plainly.
template <class Face> class TFakeWidgetBase : public virtual Face, public Core::CEnable
{
public:
    // IConst2DSize / I2DSize (for a light widget the content graphics holds the size)
    Graphics::C2DSize GetSize() const override { return size; }
    // SetSize does not raise this provider, so a listener hears nothing and a cell has to read the
    // size itself.
    Core::IEventProvider& GetSizeEventProvider() override { return sizeEvent; }
    void SetSize(const Graphics::C2DSize& newSize) override
    {
        // Counted even when the new size equals the old one, so a needless call shows up in
        // Calls() too.
        ++sizeCalls;
        size = newSize;
    }
    // IObject
    HWND GetTopLevelHandle() override { return nullptr; }
    void SetVisible(bool flag) override
    {
        ++visibleCalls;
        visible = flag;
    }
    bool IsVisible() override { return visible; }
    // The widget's own flag again: the fake looks at no parent, so hiding a whole branch has to
    // arrive as SetVisible on each widget.
    bool IsShown() override { return visible; }
    // One provider serves visibility, focus, opacity and mouse-over alike, which works because
    // none of them is raised.
    Core::IEventProvider& GetVisibilityChangedEvent() override { return otherEvent; }
    void SetPosition(const Core::C2DPoint& at) override
    {
        ++positionCalls;
        position = at;
    }
    // Not counted, so a move made this way changes the position but leaves Calls() as it was.
    void MoveBy(const Core::C2DPoint& offset) override { position += offset; }
    Core::C2DPoint GetPosition() override { return position; }
    void BringToFront() override {}
    bool IsTranslucent() override { return false; }
    void SetFocus(bool) override {}
    bool HasFocus() override { return false; }
    Core::IEventProvider& GetFocusChangedEvent() override { return otherEvent; }
    void SetOpacity(float) override {}
    float GetOpacity() override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return otherEvent; }
    Core::TIArgEventProvider<const GUI::IEvent&>& GetNativeEvents() override { return nativeEvents; }
    // IWidgetBase
    void SetAutoFocus(bool) override {}
    bool IsAutoFocus() override { return false; }
    bool IsMouseOver() override { return false; }
    bool HitTest(const Core::C2DPoint&) override { return false; }
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetHoverEvent() override { return hoverEvent; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return otherEvent; }
    void SetMouseSensitive(bool) override {}
    bool IsMouseSensitive() override { return true; }
    void InvalidateRect(const Core::C2DRectangle&) override {}
    void Invalidate() override {}
    void SetCursor(const GUI::ICursor*) override {}
    GUI::ICursor* GetCursor() override { return nullptr; }
    Core::C2DPoint GetPositionInRoot() override { return position; }

    // Tests take this sum before a step and compare it afterwards to prove that the widget was
    // left alone. Reads are not part of it.
    int Calls() const { return sizeCalls + visibleCalls + positionCalls; }

    // CFakeLightWidget leaves this at its default and puts its size into its graphics.
    Graphics::C2DSize size;
    bool visible = true;
    Core::C2DPoint position;
    int sizeCalls = 0;
    int visibleCalls = 0;
    int positionCalls = 0;

private:
    Core::CEventProvider sizeEvent;
    Core::CEventProvider otherEvent;
    Core::TArgEventProvider<const GUI::IEvent&> nativeEvents;
    Core::TArgEventProvider<const Core::C2DPoint&> hoverEvent;
};

// A native child widget whose client area starts as 'clientRectangle' (offset
// and size); the frame around it keeps its thickness when the size changes.
class CFakeWidget : public TFakeWidgetBase<GUI::IWidget>
{
public:
    // The right and bottom frame are what the client rectangle leaves over: 60 x 60 with a client
    // area of (5, 4, 50, 50) gives right = 60 - 5 - 50 = 5 and bottom = 60 - 4 - 50 = 6.
    CFakeWidget(Graphics::C2DSize whole, Core::C2DRectangle clientRectangle)
        : left(clientRectangle.x), top(clientRectangle.y),
          right(whole.width - clientRectangle.x - clientRectangle.width),
          bottom(whole.height - clientRectangle.y - clientRectangle.height)
    {
        // Set directly and not through SetSize, so the call counters start at zero.
        size = whole;
    }

    // ISystemObject
    void Destroy() override {}
    Core::IEventProvider& GetDestroyedEvent() override { return destroyedEvent; }
    bool IsCreated() override { return true; }
    Graphics::C2DSize GetClientSize() override
    {
        // Follows the current size: with a frame of 2, 3, 4, 3 a widget resized to 18 x 18 reports
        // 12 x 12.
        return Graphics::C2DSize(size.width - left - right, size.height - top - bottom);
    }
    Core::C2DRectangle GetRectangle() override
    {
        // The offset is measured from the widget's outer corner, so it stays the same when the
        // widget is resized.
        return Core::C2DRectangle(left, top, size.width - left - right, size.height - top - bottom);
    }
    // A reference has to be returned and there is no object to give, so a call ends the test run.
    System::ITimerProvider& GetTimerProvider() override { std::abort(); }
    System::IThreadInvoker& GetThreadInvoker() override { std::abort(); }
    // IWidget
    HWND GetHandle() override { return nullptr; }
    void InvalidateArea(const Core::C2DRectangle&, bool) override {}
    GUI::IWidget* GetParentWidget() override { return parent; }
    void SetParent(GUI::IWidget* widget) override { parent = widget; }
    Containers::TIIterator<GUI::IWidget>* CreateChildIterator() override { return nullptr; }
    void PlaceBefore(GUI::IWidget*) override {}
    bool IsTabStop() override { return false; }
    void SetTabStop(bool) override {}
    Core::C2DPoint GetPositionInParent() override { return position; }
    Core::C2DPoint GetScreenPosition() override { return position; }
    const Graphics::I2DDrawer& GetDrawer() const override { return drawer; }
    Graphics::I2DDrawer& GetDrawer() override { return drawer; }
    void SetEraseBackground(bool) override {}
    void SetOffscreenMode(int) override {}
    void SetAutoUpdate(bool) override {}

    int32_t left, top, right, bottom;
    // Null means no parent. Tests set it by hand when a cell has to convert a position into the
    // parent's client area.
    GUI::IWidget* parent = nullptr;

private:
    Core::CEventProvider destroyedEvent;
    CFakeGraphics drawer;
};

// A light widget whose size is its content graphics' size.
class CFakeLightWidget : public TFakeWidgetBase<GUI::ILightWidget>
{
public:
    // Goes straight to the member, so graphicsCalls is still zero after construction.
    explicit CFakeLightWidget(Graphics::C2DSize content) { graphics.SetSize(content); }

    GUI::IWidget* GetHost() override { return nullptr; }
    GUI::IInputManager* GetInputManager() override { return nullptr; }
    // The link is dropped, so nesting exists in the cells alone and GetParent stays null.
    void SetParent(GUI::ILightWidget*, bool) override {}
    void SetHost(GUI::IWidget*, GUI::IInputManager*) override {}
    GUI::ILightWidget* GetParent() override { return nullptr; }
    void AddChild(GUI::ILightWidget*, bool) override {}
    bool RemoveChild(GUI::ILightWidget*) override { return false; }
    void RemoveAllChildren() override {}
    Containers::TI2WaysIterator<GUI::ILightWidget>* CreateChildIterator() override { return nullptr; }
    const Graphics::I2DGraphics& GetGraphics() const override { return graphics; }
    Graphics::I2DGraphics& GetGraphics() override
    {
        // Only this overload counts. It is the one that allows a resize, so an unchanged count
        // shows that nobody took the graphics to change it.
        ++graphicsCalls;
        return graphics;
    }
    Graphics::I2DGraphics& GetRecursiveGraphics() override { return graphics; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { std::abort(); }
    GUI::IMouseTarget& GetMouseTarget() override { std::abort(); }
    Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& GetState() override { std::abort(); }
    void SetOffscreenMode(bool) override {}
    bool IsOffscreenMode() override { return false; }

    // Public so that a test can resize the content behind a cell's back without touching
    // graphicsCalls.
    CFakeGraphics graphics;
    int graphicsCalls = 0;
};

} // namespace LayoutCellsTest
