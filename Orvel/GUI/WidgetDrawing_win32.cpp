/*
 * Draws native widgets into draw surfaces by asking their windows to print themselves, and
 * composes what shows through a translucent child from its parent and the siblings below it.
 * PaintWidget climbs from a translucent child to its parent, paints the lower siblings through
 * PaintTree and ends with the widget's own drawer. Both tree walks use CWidgetIterator, which
 * steps through the live window z-order by handle. At every level the surface origin and the
 * region are shifted together, so that the callee finds both in its own coordinates, and the shift
 * is taken back before the next sibling.
 */
#include "Orvel/GUI/WidgetDrawing_win32.h"

#include <memory>
#include <new>

#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DrawSurface_win32.h"

namespace Orvel::GUI
{

CWidgetDrawer::CWidgetDrawer(IWidget* widget, Core::IEventProvider& opacityChanged)
    : m_widget(widget), m_opacityChanged(opacityChanged),
      m_subscription(new Core::TCommand<CWidgetDrawer>(this, &CWidgetDrawer::OnOpacityChanged))
{
    m_opacityChanged.AddListener(m_subscription);
}

CWidgetDrawer::~CWidgetDrawer()
{
    // The listener goes first: the command points back at this drawer and must not run while the
    // rest is torn down.
    m_opacityChanged.ReleaseListener(m_subscription, true);
    delete m_alphaBuffer;
}

void CWidgetDrawer::OnOpacityChanged()
{
    // At full opacity Draw prints straight to the target and needs no buffer. When the opacity
    // drops again, Draw creates a new one.
    if (m_widget->GetOpacity() == 1.0f)
    {
        delete m_alphaBuffer;
        m_alphaBuffer = nullptr;
    }
}

void CWidgetDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    if (!m_widget->IsShown())
        return;
    HWND window = m_widget->GetHandle();
    const Graphics::C2DSize size = m_widget->GetSize();
    // Without a region the whole widget is the clip. With one, its bounding box stands in for it,
    // so the gaps between separate pieces are not cut out here.
    const Core::C2DRectangle clip =
        region ? region->GetBoundingBox() : Core::C2DRectangle(0, 0, size.width, size.height);
    surface.SaveState();
    surface.IntersectClipRect(clip);
    // Rounded to the nearest step: 0.5 gives int(127.5 + 0.5) = 128, and 0.999 gives 255, which
    // takes the direct branch like full opacity.
    const int alpha = int(m_widget->GetOpacity() * 255.0f + 0.5f);
    // PRF_CHILDREN is left out: PaintTree prints the child windows one by one, each with its own
    // opacity.
    constexpr LPARAM kPrintFlags = PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND;
    const CLifeToken::CWatch watch(m_life);
    if (alpha >= 255)
    {
        // Nothing of this drawer is read after this print, so the branch gets by without asking
        // the watch.
        SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(surface.GetDC()), kPrintFlags);
    }
    else if (size.width > 0 && size.height > 0)
    {
        if (m_alphaBuffer && m_alphaBuffer->GetSize() != size)
        {
            delete m_alphaBuffer;
            m_alphaBuffer = nullptr;
        }
        if (!m_alphaBuffer)
            m_alphaBuffer = new (std::nothrow) Graphics::CDIBBitmap(size, 24);
        // When the bitmap could not be made, the widget is left out of this picture and the
        // surface state is still restored below.
        if (m_alphaBuffer && m_alphaBuffer->GetHandle())
        {
            std::unique_ptr<Graphics::IDrawSurface> buffer(m_alphaBuffer->CreateDrawSurface(nullptr));
            if (buffer)
            {
                // What lies behind the widget, then the widget printed over it, blended with the
                // opacity as a whole: GDI leaves no alpha in what it draws, so a black-cleared buffer
                // blended per pixel would add the widget to the background instead of mixing them.
                buffer->CopySurface(surface, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size);
                // the same clip as on the target: the widget's own printing draws what its clip region holds
                buffer->IntersectClipRect(clip);
                SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(buffer->GetDC()), kPrintFlags);
                // The surface on the buffer is closed before the blend, because GDI lets a bitmap
                // be selected into one DC at a time.
                buffer.reset();
                if (!watch.IsAlive())
                {
                    // the widget went while printing: its buffer went with it
                    surface.RestoreState();
                    return;
                }
                surface.DrawBitmapAlpha(*m_alphaBuffer, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size,
                                        uint8_t(alpha < 0 ? 0 : alpha));
            }
        }
    }
    surface.RestoreState();
}

bool CWidgetDrawer::HitTest(const Core::C2DPoint& point)
{
    HWND window = m_widget->GetHandle();
    if (!window)
        return false;
    // The casts to 16 bits keep a negative x from spilling into the half that holds y: (-5, 10)
    // packs to 0x000AFFFB, and the window reads both halves back as signed numbers.
    const LPARAM position = LPARAM(uint32_t(uint16_t(point.x)) | (uint32_t(uint16_t(point.y)) << 16));
    const LRESULT answer = SendMessageA(window, WM_NCHITTEST, 0, position);
    return answer != HTERROR && answer != HTTRANSPARENT && answer != HTNOWHERE;
}

// A null window ends the iteration, which is how GetWindow's null past the last sibling becomes
// IsEnd.
void CWidgetIterator::MoveTo(HWND window)
{
    m_current = window ? CWidgetAdapter::WidgetFromHandle(window) : nullptr;
}

void CWidgetIterator::MoveFirst()
{
    HWND parent = m_parent ? m_parent->GetHandle() : nullptr;
    MoveTo(parent ? GetWindow(parent, GW_CHILD) : nullptr);
}

void CWidgetIterator::MoveNext()
{
    if (m_current)
        MoveTo(GetWindow(m_current->GetHandle(), GW_HWNDNEXT));
}

void CWidgetIterator::MoveLast()
{
    // GW_HWNDLAST needs some sibling to start from, so the first child is looked up before.
    // Without children the iterator stays at its end.
    MoveFirst();
    if (m_current)
        MoveTo(GetWindow(m_current->GetHandle(), GW_HWNDLAST));
}

void CWidgetIterator::MovePrevious()
{
    if (m_current)
        MoveTo(GetWindow(m_current->GetHandle(), GW_HWNDPREV));
}

Graphics::IAdaptedDrawSurface* CreateWidgetDrawSurface(HDC dc)
{
    if (!dc)
        return nullptr;
    // Null from this call is not a failure but the sign to wrap the DC in a plain surface instead.
    if (Graphics::CBitmapSurface* surface = Graphics::CreateBitmapSurfaceForDC(dc))
        return surface;
    return new (std::nothrow) Graphics::CDrawSurface(dc);
}

void ClipSurfaceToRegion(Graphics::IDrawSurface& surface, HRGN region)
{
    // GDI takes clip regions in device units, which the surface origin does not shift. With the
    // origin at (10, 20), a region from (0, 0) to (50, 50) must clip (10, 20) to (60, 70). The
    // caller's own region is moved there and back, not a copy, and RGN_AND can only narrow the
    // clip already set.
    const Core::C2DPoint origin = surface.GetOrigin();
    OffsetRgn(region, origin.x, origin.y);
    ExtSelectClipRgn(surface.GetDC(), region, RGN_AND);
    OffsetRgn(region, -origin.x, -origin.y);
}

namespace
{
// Where a child window lies in its parent's window (frame included): the
// parent's drawer renders the whole window with its frame at (0, 0).
Core::C2DPoint OffsetInParentWindow(IWidget& child, IWidget& parent)
{
    RECT own = {}, outer = {};
    GetWindowRect(child.GetHandle(), &own);
    GetWindowRect(parent.GetHandle(), &outer);
    return Core::C2DPoint(own.left - outer.left, own.top - outer.top);
}
} // namespace

void PaintWidget(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region)
{
    IWidget* parent = nullptr;
    if (widget.IsTranslucent() && (GetWindowLongPtrA(widget.GetHandle(), GWL_STYLE) & WS_CHILD) &&
        (parent = widget.GetParentWidget()) != nullptr)
    {
        // For a child at (30, 40) in its parent the origin moves by (-30, -40) and the region by
        // (30, 40), so a pixel keeps its place on the target while the parent paints in its own
        // coordinates.
        const Core::C2DPoint p = OffsetInParentWindow(widget, *parent);
        surface.SaveState();
        surface.OffsetOrigin(Core::C2DPoint(-p.x, -p.y));
        std::unique_ptr<Graphics::ISimple2DRegion> inParent(region.Clone());
        inParent->Offset(p);
        // The recursion goes on upwards while the parent is a translucent child itself, so its
        // background is there before it is drawn.
        PaintWidget(*parent, surface, *inParent);
        std::unique_ptr<Containers::TIIterator<IWidget>> children(parent->CreateChildIterator());
        auto* siblings = dynamic_cast<CWidgetIterator*>(children.get());
        if (siblings)
        {
            // From the bottom of the z-order up to the widget itself. The siblings after it lie in
            // front and do not belong to its background.
            for (siblings->MoveLast(); !siblings->IsEnd(); siblings->MovePrevious())
            {
                IWidget* sibling = siblings->GetCurrent();
                if (sibling->GetHandle() == widget.GetHandle())
                    break;
                if (!sibling->IsShown())
                    continue;
                const Core::C2DPoint q = OffsetInParentWindow(*sibling, *parent);
                const Graphics::C2DSize z = sibling->GetSize();
                std::unique_ptr<Graphics::ISimple2DRegion> part(inParent->Clone());
                part->Offset(Core::C2DPoint(-q.x, -q.y));
                part->Intersect(Core::C2DRectangle(0, 0, z.width, z.height));
                if (part->IsEmpty())
                    continue;
                surface.OffsetOrigin(q);
                PaintTree(*sibling, surface, *part);
                surface.OffsetOrigin(Core::C2DPoint(-q.x, -q.y));
            }
        }
        surface.RestoreState();
    }
    widget.GetDrawer().Draw(surface, &region);
}

void PaintTree(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region)
{
    widget.GetDrawer().Draw(surface, &region);
    std::unique_ptr<Containers::TIIterator<IWidget>> children(widget.CreateChildIterator());
    auto* iterator = dynamic_cast<CWidgetIterator*>(children.get());
    if (!iterator)
        return;
    // Lower children come first, so that higher ones cover them where they overlap.
    for (iterator->MoveLast(); !iterator->IsEnd(); iterator->MovePrevious())
    {
        IWidget* child = iterator->GetCurrent();
        if (!child->IsShown())
            continue;
        const Core::C2DPoint q = OffsetInParentWindow(*child, widget);
        const Graphics::C2DSize z = child->GetSize();
        std::unique_ptr<Graphics::ISimple2DRegion> part(region.Clone());
        part->Offset(Core::C2DPoint(-q.x, -q.y));
        part->Intersect(Core::C2DRectangle(0, 0, z.width, z.height));
        if (part->IsEmpty())
            continue;
        surface.OffsetOrigin(q);
        PaintTree(*child, surface, *part);
        surface.OffsetOrigin(Core::C2DPoint(-q.x, -q.y));
    }
}

} // namespace Orvel::GUI
