/*
 * Lays out child cells in a row, a column or a stack, in two passes. First the base class's
 * UpdateSize calls ComputeContentSize to measure the children; then Arrange, knowing the group's
 * size, resizes children by ratio and flex and hands out positions. Both passes share contentSize,
 * so Arrange recomputes it after resizing. The children sit in a list, and insertionPoint is reset
 * whenever its node may leave that list. Adding or removing a child, or changing the type or
 * spacing, ends in Relayout.
 */
#include "Orvel/Layout/GroupLayoutCell.h"

#include <algorithm>

#include "Orvel/Layout/LayoutArithmetic.h"

namespace Orvel::Layout
{

namespace
{

// The offset of content of the given extent inside the given space by an
// alignment: 1 centers, 2 moves to the far end, other values add nothing.
int64_t InternalOffset(int32_t align, int64_t space, int64_t extent)
{
    if (space == extent)
        return 0;
    if (align == 1)
        return (space - extent) / 2;
    if (align == 2)
        return space - extent;
    return 0;
}

// A child's coordinate across the axis by its alignment: 0 at the margin,
// 1 centered (margins ignored), 2 at the far margin, another value 0.
int64_t AlignedCoordinate(int32_t align, int64_t origin, int64_t space, int64_t margin, int64_t extent)
{
    // With origin 10, space 100, margin 5 and extent 20 the three cases give 15, 50 and 85.
    switch (align)
    {
    case 0:
        return origin + margin;
    case 1:
        return origin + (space - extent) / 2;
    case 2:
        return origin + space - margin - extent;
    default:
        return 0;
    }
}

} // namespace

CGroupLayoutCell::CGroupLayoutCell(int32_t fixedWidth, int32_t fixedHeight, int32_t hMargin, int32_t vMargin,
                                   int32_t spacing, int32_t layoutType)
    : CBaseGroupLayoutCell(hMargin, vMargin), insertionPoint(children.end()), spacing(ClampGap(spacing)),
      layoutType(layoutType)
{
    fixedSize = Graphics::C2DSize(fixedWidth, fixedHeight);
}

CGroupLayoutCell::~CGroupLayoutCell()
{
    Entries old;
    old.swap(children);
    insertionPoint = children.end();
    for (CLayoutChildEntry& entry : old)
        Release(entry, true);
}

void CGroupLayoutCell::RemoveAllCells()
{
    // The list is taken out first: a relayout running meanwhile sees no child.
    Entries old;
    old.swap(children);
    // An iterator keeps pointing at its node through a swap, so insertionPoint would otherwise
    // follow the old list and dangle once that is gone.
    insertionPoint = children.end();
    for (CLayoutChildEntry& entry : old)
    {
        // A child's own children go first, because Release may delete the child. A child the group
        // does not own is emptied as well, then merely detached.
        if (entry.cell)
            entry.cell->RemoveAllCells();
        Release(entry, true);
    }
    old.clear();
    Relayout();
}

void CGroupLayoutCell::SetActive(bool flag)
{
    // Switching a cell on can lay it out, so the children are already active when the group's own
    // turn comes.
    for (CLayoutChildEntry& entry : children)
        if (entry.cell)
            entry.cell->SetActive(flag);
    CLayoutCell::SetActive(flag);
}

// On a null return nothing was taken over and the caller still has the cell, even with owned set.
// The returned pointer lasts only as long as the child's entry in this group.
ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
{
    if (!CanAdopt(cell))
        return nullptr;
    CLayoutChildEntry entry;
    entry.cell = cell;
    entry.options = std::make_unique<CLayoutOptions>(options);
    entry.owned = owned;
    // Inserted before the insertion point, which so stays just after it.
    const Entries::iterator added = children.insert(insertionPoint, std::move(entry));
    CLayoutOptions* copy = added->options.get();
    cell->SetParent(this);
    Subscribe(*added);
    Relayout();
    return copy;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteCell)
{
    // Goes back to the end even when the cell is not found, and must do so before the erase, which
    // would leave an iterator to the removed node dangling.
    insertionPoint = children.end();
    const Entries::iterator found =
        std::find_if(children.begin(), children.end(),
                     [cell](const CLayoutChildEntry& entry) { return entry.cell == cell; });
    if (found == children.end() || !cell)
        return;
    // Taken out of the list before Release, so whatever deleting the child sets off no longer
    // finds it here.
    CLayoutChildEntry entry = std::move(*found);
    children.erase(found);
    Release(entry, deleteCell);
    Relayout();
}

void CGroupLayoutCell::SetInsertionPoint(ILayoutCell* cell)
{
    if (GetCurrentCell() == cell)
        return;
    if (!cell)
    {
        insertionPoint = children.begin();
        return;
    }
    const Entries::iterator found =
        std::find_if(children.begin(), children.end(),
                     [cell](const CLayoutChildEntry& entry) { return entry.cell == cell; });
    // A cell that is not a child puts the insertion point at the end, so the next one is appended.
    insertionPoint = found == children.end() ? children.end() : std::next(found);
}

ILayoutCell* CGroupLayoutCell::GetCurrentCell()
{
    if (insertionPoint == children.begin())
        return nullptr;
    return std::prev(insertionPoint)->cell;
}

void CGroupLayoutCell::SetLayoutType(int32_t type)
{
    if (layoutType == type)
        return;
    layoutType = type;
    Relayout();
}

void CGroupLayoutCell::SetSpacing(int32_t value)
{
    value = ClampGap(value);
    if (spacing == value)
        return;
    spacing = value;
    Relayout();
}

// With updateChildren it measures the children afresh; without, it takes the sizes that Arrange
// has just set. A row with margin 5, spacing 3 and widths 20 and 30 sums to 5, 28 and 61, then
// loses the last spacing and gains the far margin: 63.
void CGroupLayoutCell::ComputeContentSize(bool updateChildren)
{
    const int64_t hm = hMargin;
    const int64_t vm = vMargin;
    if (layoutType != eLayoutHorizontal && layoutType != eLayoutVertical && layoutType != eLayoutStack)
    {
        // The children are measured all the same; they only take no space.
        if (updateChildren)
            for (CLayoutChildEntry& entry : children)
                if (entry.cell && entry.cell->IsDisplayed())
                    entry.cell->UpdateSize();
        contentSize = Graphics::C2DSize(ClampExtent(hm), ClampExtent(vm));
        return;
    }
    // Along the axis (horizontal and vertical types): the running sum; across
    // it and for stacks: the largest need.
    int64_t along = layoutType == eLayoutVertical ? vm : hm;
    int64_t widthNeed = 0;
    int64_t heightNeed = 0;
    bool counted = false;
    for (CLayoutChildEntry& entry : children)
    {
        if (!entry.cell || !entry.cell->IsDisplayed())
            continue;
        if (updateChildren)
            entry.cell->UpdateSize();
        const Graphics::C2DSize size = entry.cell->GetSize();
        int64_t w = size.width;
        int64_t h = size.height;
        const CLayoutOptions& options = *entry.options;
        if (updateChildren)
        {
            // The ratio refers to the group's size, which is still being worked out, so the child
            // adds no extent yet, though its spacing still counts along the axis.
            if (options.GetWidthRatio() >= 0.0f)
                w = 0;
            if (options.GetHeightRatio() >= 0.0f)
                h = 0;
        }
        counted = true;
        // A set position already counts from the group's edge, so just the far margin is added:
        // position 40, width 20 and margin 5 need 65, while without a position the need is 30.
        const int64_t xNeed = options.IsHPositionSet() ? options.GetHPosition() + hm + w : w + 2 * hm;
        const int64_t yNeed = options.IsVPositionSet() ? options.GetVPosition() + h + vm : h + 2 * vm;
        widthNeed = std::max(widthNeed, xNeed);
        heightNeed = std::max(heightNeed, yNeed);
        if (layoutType == eLayoutHorizontal)
            along = (options.IsHPositionSet() ? options.GetHPosition() + w : along + w) + spacing;
        else if (layoutType == eLayoutVertical)
            along = (options.IsVPositionSet() ? options.GetVPosition() + h : along + h) + spacing;
        // A running sum beyond the range stays beyond it: no overflow.
        along = std::clamp<int64_t>(along, -(int64_t(1) << 40), int64_t(1) << 40);
    }
    if (layoutType == eLayoutStack)
    {
        contentSize = Graphics::C2DSize(ClampExtent(widthNeed), ClampExtent(heightNeed));
        return;
    }
    // Each counted child added a spacing, the last one too. With none counted there is nothing to
    // take back, and an empty row comes to twice the margin wide and 0 high.
    if (counted)
        along -= spacing;
    if (layoutType == eLayoutHorizontal)
        contentSize = Graphics::C2DSize(ClampExtent(along + hm), ClampExtent(heightNeed));
    else
        contentSize = Graphics::C2DSize(ClampExtent(widthNeed), ClampExtent(along + vm));
}

void CGroupLayoutCell::Arrange(const Core::C2DPoint& origin)
{
    CBusyScope scope(*this);
    StorePosition(origin);
    const Core::C2DPoint at = GetPosition();
    const Graphics::C2DSize own = GetSize();

    // Ratio sizes. The content size counted every child sized by ratio as 0,
    // so it is recomputed whenever there is one, also when the child already
    // had its ratio size.
    bool changed = false;
    for (CLayoutChildEntry& entry : children)
    {
        if (!entry.cell || !entry.cell->IsDisplayed())
            continue;
        const Graphics::C2DSize size = entry.cell->GetSize();
        const CLayoutOptions& options = *entry.options;
        Graphics::C2DSize wanted = size;
        if (options.GetWidthRatio() >= 0.0f)
        {
            // The ratio applies to what lies inside both margins, whatever the siblings take: a
            // width of 110 with margins of 5 passes on 100.
            wanted.width = RatioExtent(int64_t(own.width) - 2 * int64_t(hMargin), options.GetWidthRatio());
            changed = true;
        }
        if (options.GetHeightRatio() >= 0.0f)
        {
            wanted.height = RatioExtent(int64_t(own.height) - 2 * int64_t(vMargin), options.GetHeightRatio());
            changed = true;
        }
        if (wanted != size)
            entry.cell->SetSize(wanted);
    }
    // False keeps the sizes just set, as UpdateSize on the children could replace them; the free
    // extent below then counts ratio children in full.
    if (changed)
        ComputeContentSize(false);

    // Flex shares of the free extent along the axis, rounded halves away from
    // zero with the error carried on.
    if (layoutType == eLayoutHorizontal || layoutType == eLayoutVertical)
    {
        const bool horizontal = layoutType == eLayoutHorizontal;
        double total = 0.0;
        for (CLayoutChildEntry& entry : children)
            if (entry.cell && entry.cell->IsDisplayed())
                total += EffectiveFlex(entry.options->GetFlex());
        // Negative when the content is larger than the group; the flexible children then shrink
        // instead of growing.
        const int64_t free =
            horizontal ? int64_t(own.width) - contentSize.width : int64_t(own.height) - contentSize.height;
        if (total > 0.0 && free != 0)
        {
            const double share = double(free) / total;
            double error = 0.0;
            bool flexed = false;
            for (CLayoutChildEntry& entry : children)
            {
                if (!entry.cell || !entry.cell->IsDisplayed())
                    continue;
                const double flex = EffectiveFlex(entry.options->GetFlex());
                if (flex == 0.0)
                    continue;
                // Three children of equal flex sharing 10 get 3, 4 and 3: 3.33 leaves 0.33, 3.67
                // rounds up and leaves -0.33, and 3.00 ends even.
                const double a = share * flex + error;
                const int32_t r = RoundAwayFromZero(a);
                error = a - r;
                const Graphics::C2DSize size = entry.cell->GetSize();
                Graphics::C2DSize wanted = size;
                if (horizontal)
                    wanted.width = ClampExtent(int64_t(size.width) + r);
                else
                    wanted.height = ClampExtent(int64_t(size.height) + r);
                if (wanted != size)
                {
                    entry.cell->SetSize(wanted);
                    flexed = true;
                }
            }
            // Without this the internal alignment in ArrangeLine would still shift the children by
            // an extent already handed out.
            if (flexed)
                ComputeContentSize(false);
        }
    }

    if (layoutType == eLayoutHorizontal)
        ArrangeLine(at, true);
    else if (layoutType == eLayoutVertical)
        ArrangeLine(at, false);
    else if (layoutType == eLayoutStack)
        ArrangeStack(at);
}

void CGroupLayoutCell::ArrangeLine(const Core::C2DPoint& origin, bool horizontal)
{
    const Graphics::C2DSize own = GetSize();
    // In a row, origin 10, margin 5, spacing 3 and widths 20 and 30 place the children at 15 and
    // 38; centring the content of 63 in a group 100 wide shifts both by 18.
    int64_t running =
        horizontal
            ? int64_t(origin.x) + hMargin + InternalOffset(internalHAlign, own.width, contentSize.width)
            : int64_t(origin.y) + vMargin + InternalOffset(internalVAlign, own.height, contentSize.height);
    for (CLayoutChildEntry& entry : children)
    {
        if (!entry.cell)
            continue;
        if (!entry.cell->IsDisplayed())
        {
            // A hidden child is parked at 0, 0 and leaves the running coordinate alone, matching
            // its absence from the content size.
            entry.cell->Arrange(Core::C2DPoint(0, 0));
            continue;
        }
        const Graphics::C2DSize size = entry.cell->GetSize();
        const CLayoutOptions& options = *entry.options;
        int64_t x;
        int64_t y;
        if (horizontal)
        {
            x = options.IsHPositionSet() ? int64_t(origin.x) + options.GetHPosition() : running;
            y = options.IsVPositionSet()
                    ? int64_t(origin.y) + options.GetVPosition()
                    : AlignedCoordinate(options.GetVAlign(), origin.y, own.height, vMargin, size.height);
            // Goes on from the clamped coordinate the child really gets, so the sibling after a
            // child with a set position follows that child.
            running = ClampCoordinate(x) + int64_t(spacing) + size.width;
        }
        else
        {
            y = options.IsVPositionSet() ? int64_t(origin.y) + options.GetVPosition() : running;
            x = options.IsHPositionSet()
                    ? int64_t(origin.x) + options.GetHPosition()
                    : AlignedCoordinate(options.GetHAlign(), origin.x, own.width, hMargin, size.width);
            running = ClampCoordinate(y) + int64_t(spacing) + size.height;
        }
        entry.cell->Arrange(Core::C2DPoint(ClampCoordinate(x), ClampCoordinate(y)));
    }
}

void CGroupLayoutCell::ArrangeStack(const Core::C2DPoint& origin)
{
    const Graphics::C2DSize own = GetSize();
    // Each child is placed on its own against the whole group, so children may overlap; spacing
    // and internal alignment play no part. Hidden children are placed here like the others.
    for (CLayoutChildEntry& entry : children)
    {
        if (!entry.cell)
            continue;
        const Graphics::C2DSize size = entry.cell->GetSize();
        const CLayoutOptions& options = *entry.options;
        const int64_t x = options.IsHPositionSet() ? int64_t(origin.x) + options.GetHPosition()
                                                   : AlignedCoordinate(options.GetHAlign(), origin.x,
                                                                       own.width, hMargin, size.width);
        const int64_t y = options.IsVPositionSet() ? int64_t(origin.y) + options.GetVPosition()
                                                   : AlignedCoordinate(options.GetVAlign(), origin.y,
                                                                       own.height, vMargin, size.height);
        entry.cell->Arrange(Core::C2DPoint(ClampCoordinate(x), ClampCoordinate(y)));
    }
}

} // namespace Orvel::Layout
