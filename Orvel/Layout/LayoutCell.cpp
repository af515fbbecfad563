/*
 * Carries a layout change through one cell: a relayout marks it dirty, measures it with
 * UpdateSize, then either arranges it where it stands or hands the request to the parent group. A
 * busy counter joins the entry points, since Layout (through LayoutAt) and Relayout hold a scope
 * whose end runs the postponed passes. On an inactive cell Relayout only sets the dirty flag,
 * which SetActive(true) acts on later.
 */
#include "Orvel/Layout/LayoutCell.h"

#include "Orvel/Layout/LayoutArithmetic.h"

namespace Orvel::Layout
{

CLayoutCell::CLayoutCell()
{
    dirty.SetDirty();
}

CLayoutCell::~CLayoutCell()
{
    if (parent)
    {
        IGroupLayoutCell* group = parent;
        // Cleared before the call, so a DetachFromParent reached during the removal returns at
        // once.
        parent = nullptr;
        group->RemoveCell(this, false);
    }
}

void CLayoutCell::SetSize(const Graphics::C2DSize& newSize)
{
    const Graphics::C2DSize clamped(ClampExtent(newSize.width), ClampExtent(newSize.height));
    if (clamped == size)
        return;
    size = clamped;
    dirty.SetDirty();
    sizeChangedEvent.Notify();
}

void CLayoutCell::Layout()
{
    LayoutAt(position);
}

void CLayoutCell::LayoutAt(const Core::C2DPoint& at)
{
    CBusyScope scope(*this);
    UpdateSize();
    Arrange(at);
}

void CLayoutCell::DetachFromParent()
{
    if (!parent)
        return;
    parent->RemoveCell(this, false);
    parent = nullptr;
}

void CLayoutCell::SetDisplayed(bool flag)
{
    if (flag == displayed)
        return;
    displayed = flag;
    displayChanged = true;
    Relayout();
}

bool CLayoutCell::IsDisplayedInParent()
{
    return displayed && (!parent || parent->IsDisplayedInParent());
}

void CLayoutCell::SetActive(bool flag)
{
    active = flag;
    if (active && dirty.IsDirty())
        Relayout();
}

void CLayoutCell::Relayout()
{
    dirty.SetDirty();
    if (!active)
        return;
    if (busy > 0)
    {
        relayoutPending = true;
        return;
    }
    CBusyScope scope(*this);
    RelayoutPass();
}

void CLayoutCell::RelayoutPass()
{
    const Graphics::C2DSize before = size;
    UpdateSize();
    // A cell shown or hidden gains or loses its place among its siblings, so the parent must lay
    // out again even if the size stayed equal.
    if (displayChanged)
    {
        displayChanged = false;
        if (parent)
            parent->Relayout();
        else
            Arrange(position);
        return;
    }
    if (size == before || !parent)
        Arrange(position);
    else
        parent->Relayout();
}

void CLayoutCell::LeaveBusy()
{
    if (--busy > 0)
        return;
    for (int pass = 0; relayoutPending && pass < kMaxRelayoutPasses; ++pass)
    {
        relayoutPending = false;
        dirty.SetDirty();
        if (!active)
            break;
        // The pass counts as busy, so a request made during it sets relayoutPending for the next
        // turn instead of nesting.
        ++busy;
        RelayoutPass();
        --busy;
    }
    relayoutPending = false;
}

void CLayoutCell::StorePosition(const Core::C2DPoint& at)
{
    position = Core::C2DPoint(ClampCoordinate(at.x), ClampCoordinate(at.y));
}

} // namespace Orvel::Layout
