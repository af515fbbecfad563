/*
 * Connects widgets with layout groups: the size comes from the widget until a fixed one is given,
 * and arranging the cell writes size, place and visibility back into the widget. The cell of a
 * light widget lays out its children in its own group, while the cell of a native widget holds a
 * second group for the client area and forwards child operations to it. In both classes the
 * destroying flag turns UpdateSize and Arrange into no-ops, so that tearing down the cells does
 * not reach the widget.
 */
#include "Orvel/GUI/WidgetLayoutCell.h"

#include "Orvel/Layout/LayoutArithmetic.h"

namespace Orvel::GUI
{

namespace
{

Graphics::C2DSize ContentSizeOf(ILightWidget* widget)
{
    return widget ? widget->GetGraphics().GetSize() : Graphics::C2DSize();
}

Graphics::C2DSize SizeOf(IWidget* widget)
{
    return widget ? widget->GetSize() : Graphics::C2DSize();
}

Core::C2DPoint Bounded(const Core::C2DPoint& point)
{
    return Core::C2DPoint(Layout::ClampCoordinate(point.x), Layout::ClampCoordinate(point.y));
}

} // namespace

// ---- light widgets ----------------------------------------------------------

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int32_t hMargin, int32_t vMargin,
                                               int32_t spacing, int32_t layoutType)
    : CGroupLayoutCell(ContentSizeOf(widget).width, ContentSizeOf(widget).height, hMargin, vMargin, spacing,
                       layoutType),
      widget(widget), widgetVisible(widget ? widget->IsVisible() : false)
{
    SetAutoSize(false);
}

CLightWidgetLayoutCell::~CLightWidgetLayoutCell()
{
    destroying = true;
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    // The wish is kept apart from what the widget shows. A cell that is not displayed in its
    // parent hides the widget but still remembers true, and a later Arrange shows it again.
    widgetVisible = visible;
    if (widget)
        widget->SetVisible(visible && IsDisplayedInParent());
}

bool CLightWidgetLayoutCell::IsWidgetVisible()
{
    return widgetVisible;
}

void CLightWidgetLayoutCell::SetFixedSize(const Graphics::C2DSize& size)
{
    // Known before the relayout, so that the relayout does not read the
    // widget's size over the one given here.
    fixedSizeKnown = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CLightWidgetLayoutCell::UpdateSize()
{
    if (destroying)
        return;
    CBusyScope scope(*this);
    // SetFixedSize sets the flag, so a size given to the widget afterwards does not flow back into
    // the layout from here.
    if (!fixedSizeKnown)
        SetFixedSize(ContentSizeOf(widget));
    CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Arrange(const Core::C2DPoint& position)
{
    if (destroying)
        return;
    CBusyScope scope(*this);
    const Core::C2DPoint at = Bounded(position);
    if (widget)
    {
        widget->SetVisible(IsDisplayedInParent() && widgetVisible);
        widget->SetPosition(at);
        widget->GetGraphics().SetSize(GetSize());
    }
    // The children are placed relative to the widget, hence from (0, 0). The cell's own place is
    // stored after that call, so that it is the one that remains.
    CGroupLayoutCell::Arrange(Core::C2DPoint(0, 0));
    StorePosition(at);
}

// ---- native widgets ---------------------------------------------------------

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int32_t hMargin, int32_t vMargin, int32_t spacing,
                                     int32_t layoutType)
    : CGroupLayoutCell(SizeOf(widget).width, SizeOf(widget).height, 0, 0, 0, Layout::eLayoutVertical),
      widget(widget), client(0, 0, hMargin, vMargin, spacing, layoutType),
      widgetVisible(widget ? widget->IsVisible() : false)
{
    SetAutoSize(false);
    Layout::CLayoutOptions options;
    const Core::C2DRectangle rectangle = widget ? widget->GetRectangle() : Core::C2DRectangle();
    // The client group sits where the client area begins in the window: with a rectangle at (4,
    // 24), the children start 4 to the right of and 24 below the window's corner.
    options.SetHPosition(rectangle.x);
    options.SetVPosition(rectangle.y);
    // The base class version is named on purpose: this class's own AddCell would put the client
    // group into itself. It is added as not owned because it is a member.
    CGroupLayoutCell::AddCell(&client, options, false);
}

CWidgetLayoutCell::~CWidgetLayoutCell()
{
    // The client group is a member: it leaves the outer group before it is
    // destroyed, without the widget being touched.
    destroying = true;
    CGroupLayoutCell::RemoveCell(&client, false);
}

void CWidgetLayoutCell::RemoveChildCell(Layout::ILayoutCell* cell)
{
    client.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    widgetVisible = visible;
    if (widget)
        widget->SetVisible(visible && IsDisplayedInParent());
}

bool CWidgetLayoutCell::IsWidgetVisible()
{
    return widgetVisible;
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell,
                                                   const Layout::CLayoutOptions& options, bool owned)
{
    return client.AddCell(cell, options, owned);
}

void CWidgetLayoutCell::SetInternalAlign(const std::pair<int32_t, int32_t>& align)
{
    client.SetInternalAlign(align);
}

void CWidgetLayoutCell::RemoveAllCells()
{
    // The client group itself stays in the outer group, so cells can be added again afterwards.
    client.RemoveAllCells();
}

void CWidgetLayoutCell::SetFixedSize(const Graphics::C2DSize& size)
{
    fixedSizeKnown = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CWidgetLayoutCell::UpdateSize()
{
    if (destroying)
        return;
    CBusyScope scope(*this);
    if (!fixedSizeKnown)
        SetFixedSize(SizeOf(widget));
    if (!IsDirty())
        return;
    CGroupLayoutCell::UpdateSize();
    // The frame beyond the client area on the right and at the bottom, where
    // the size follows the content (only on a new computation, so that it is
    // never added twice).
    if (widget && (IsAutoWidth() || IsAutoHeight()))
    {
        const Core::C2DRectangle rectangle = widget->GetRectangle();
        const Graphics::C2DSize whole = widget->GetSize();
        Graphics::C2DSize size = GetSize();
        // The left and top frame is already in the size through the client group's offset. A
        // window 120 wide with its client area at 4 and 110 wide adds 120 - 4 - 110 = 6. The sum
        // is formed in 64 bits and clamped, so that large extents do not overflow.
        if (IsAutoWidth())
            size.width =
                Layout::ClampExtent(int64_t(size.width) + whole.width - rectangle.x - rectangle.width);
        if (IsAutoHeight())
            size.height =
                Layout::ClampExtent(int64_t(size.height) + whole.height - rectangle.y - rectangle.height);
        SetSize(size);
        // Clean again after SetSize, so that the next UpdateSize stops at the dirty check and
        // keeps this size.
        ClearDirty();
    }
}

void CWidgetLayoutCell::Arrange(const Core::C2DPoint& position)
{
    if (destroying)
        return;
    CBusyScope scope(*this);
    const Core::C2DPoint at = Bounded(position);
    if (widget)
    {
        widget->SetVisible(IsDisplayedInParent() && widgetVisible);
        int64_t x = at.x;
        int64_t y = at.y;
        if (IWidget* parent = widget->GetParentWidget())
        {
            // From the parent's outer rectangle to its client area: with the client area at (4,
            // 24), the layout position (14, 54) becomes (10, 30) for the widget.
            const Core::C2DRectangle parentRectangle = parent->GetRectangle();
            x -= parentRectangle.x;
            y -= parentRectangle.y;
        }
        widget->SetPosition(Core::C2DPoint(Layout::ClampCoordinate(x), Layout::ClampCoordinate(y)));
        widget->SetSize(GetSize());
        // Read back after the window was resized, since the window decides how much room its frame
        // leaves. This must come before the children are arranged below.
        client.SetSize(widget->GetClientSize());
    }
    CGroupLayoutCell::Arrange(Core::C2DPoint(0, 0));
    StorePosition(at);
}

} // namespace Orvel::GUI
