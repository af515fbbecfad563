#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/LifeToken.h"
#include "Orvel/Graphics/I2DGraphics.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"

namespace Orvel::Graphics
{
class IBitmap;
}

namespace Orvel::GUI
{

// Renders one native widget into a draw surface through WM_PRINT; below full
// opacity through a buffer holding what lies behind the widget with the widget
// printed over it, blended with the opacity.
class CWidgetDrawer : public virtual Graphics::I2DDrawer
{
public:
    CWidgetDrawer(IWidget* widget, Core::IEventProvider& opacityChanged);
    ~CWidgetDrawer() override;
    CWidgetDrawer(const CWidgetDrawer&) = delete;
    CWidgetDrawer& operator=(const CWidgetDrawer&) = delete;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool HasAlphaBuffer() const { return m_alphaBuffer != nullptr; }

private:
    void OnOpacityChanged();

    IWidget* m_widget;
    Graphics::IBitmap* m_alphaBuffer = nullptr;
    Core::IEventProvider& m_opacityChanged;
    Core::ICommand* m_subscription;
    // The printed widget (and this drawer with it) may go while it prints.
    CLifeToken m_life;
};

// The child windows of a widget as widgets (foreign ones through adapters),
// from the top of the z-order down.
class CWidgetIterator : public virtual Containers::TIIterator<IWidget>
{
public:
    explicit CWidgetIterator(IWidget* parent) : m_parent(parent) {}
    ~CWidgetIterator() override {}

    bool IsEnd() const override { return m_current == nullptr; }
    void SetEnd() override { m_current = nullptr; }
    void MoveFirst() override;
    void MoveNext() override;
    const IWidget* GetCurrent() const override { return m_current; }
    IWidget* GetCurrent() override { return m_current; }
    // The bottom of the z-order.
    void MoveLast();
    void MovePrevious();

private:
    void MoveTo(HWND window);

    IWidget* m_parent;
    IWidget* m_current = nullptr;
};

// The surface for painting on a DC the caller owns (a DIB surface when a DIB
// section is selected); the caller takes the DC back with DetachDC before
// deleting the surface. Null for a null DC.
Graphics::IAdaptedDrawSurface* CreateWidgetDrawSurface(HDC dc);

// Paints what the widget shows, for a translucent child including what its
// parent and lower siblings show behind it. The region is in the widget's
// coordinates.
void PaintWidget(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
// Paints the widget and its shown children, bottom of the z-order first.
void PaintTree(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);

// Clips the surface to a region given in its logical coordinates.
void ClipSurfaceToRegion(Graphics::IDrawSurface& surface, HRGN region);

} // namespace Orvel::GUI
