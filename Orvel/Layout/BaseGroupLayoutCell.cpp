/*
 * Holds the settings that groups share and turns changes to them into layout work. A setter stores
 * a differing value and calls Relayout, while an equal value costs nothing; UpdateSize measures
 * through ComputeContentSize, which the derived class supplies. For children, CanAdopt is the test
 * before adoption, Subscribe ties the options copy to relayoutCommand, and Release undoes that tie
 * before the child is let go or deleted.
 */
#include "Orvel/Layout/BaseGroupLayoutCell.h"

#include "Orvel/Layout/LayoutArithmetic.h"

namespace Orvel::Layout
{

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int32_t hMargin, int32_t vMargin)
    : relayoutCommand(this, &ILayoutCell::Relayout), hMargin(ClampGap(hMargin)), vMargin(ClampGap(vMargin))
{
}

void CBaseGroupLayoutCell::SetAutoSize(bool autoSize)
{
    if (autoWidth == autoSize && autoHeight == autoSize)
        return;
    autoWidth = autoSize;
    autoHeight = autoSize;
    Relayout();
}

void CBaseGroupLayoutCell::UpdateSize()
{
    if (!IsDirty())
        return;
    CBusyScope scope(*this);
    ComputeContentSize(true);
    // Each axis chooses by itself: content 120 by 40 and fixed size 200 by 30 with only auto width
    // on give 120 by 30.
    SetSize(Graphics::C2DSize(autoWidth ? contentSize.width : fixedSize.width,
                              autoHeight ? contentSize.height : fixedSize.height));
    ClearDirty();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool flag)
{
    if (autoWidth == flag)
        return;
    autoWidth = flag;
    Relayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool flag)
{
    if (autoHeight == flag)
        return;
    autoHeight = flag;
    Relayout();
}

void CBaseGroupLayoutCell::SetFixedSize(const Graphics::C2DSize& size)
{
    if (fixedSize == size)
        return;
    fixedSize = size;
    Relayout();
}

void CBaseGroupLayoutCell::SetInternalAlign(const std::pair<int32_t, int32_t>& align)
{
    if (internalHAlign == align.first && internalVAlign == align.second)
        return;
    internalHAlign = align.first;
    internalVAlign = align.second;
    Relayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int32_t align)
{
    if (internalHAlign == align)
        return;
    internalHAlign = align;
    Relayout();
}

void CBaseGroupLayoutCell::SetInternalVAlign(int32_t align)
{
    if (internalVAlign == align)
        return;
    internalVAlign = align;
    Relayout();
}

void CBaseGroupLayoutCell::SetHMargin(int32_t margin)
{
    // Clamped before the comparison, so an out-of-range value that clamps to the present margin
    // causes no relayout.
    margin = ClampGap(margin);
    if (hMargin == margin)
        return;
    hMargin = margin;
    Relayout();
}

void CBaseGroupLayoutCell::SetVMargin(int32_t margin)
{
    margin = ClampGap(margin);
    if (vMargin == margin)
        return;
    vMargin = margin;
    Relayout();
}

bool CBaseGroupLayoutCell::CanAdopt(ILayoutCell* cell)
{
    if (!cell || cell->HasParent())
        return false;
    // Walks up from this group, since adopting a parentless group that already contains this one
    // would close a loop. The walk ends at the top or at a cell that is not a CLayoutCell.
    ILayoutCell* above = this;
    while (above)
    {
        if (above == cell)
            return false;
        auto* base = dynamic_cast<CLayoutCell*>(above);
        above = base ? base->GetParent() : nullptr;
    }
    return true;
}

void CBaseGroupLayoutCell::Subscribe(CLayoutChildEntry& entry)
{
    entry.options->GetChangedEvents().AddListener(&relayoutCommand);
}

void CBaseGroupLayoutCell::Release(CLayoutChildEntry& entry, bool deleteOwned)
{
    // Unhooked even when the entry has no child, since the listener is a member of this group and
    // must not stay registered after it.
    entry.options->GetChangedEvents().RemoveListener(&relayoutCommand);
    ILayoutCell* child = entry.cell;
    entry.cell = nullptr;
    if (!child)
        return;
    child->SetParent(nullptr);
    if (entry.owned && deleteOwned)
        delete child;
}

} // namespace Orvel::Layout
