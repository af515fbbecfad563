/*
 * Lays out cells in rows and columns in two steps: ComputeContentSize measures column widths and
 * row heights from the cells, then Arrange resolves the ratios against the table's own size,
 * measures again if there were any, and places the cells. Both steps share columnWidths and
 * rowHeights, whose lengths must match columnCount and rowCount before Arrange places anything.
 * Editing goes through a cursor made of currentRow, cellRow and cellPosition. The edits update
 * lists, counts and the affected cursor parts before they call Relayout.
 */
#include "Orvel/Layout/TableLayoutCell.h"

#include <algorithm>

#include "Orvel/Layout/LayoutArithmetic.h"

namespace Orvel::Layout
{

namespace
{

// Zeroes the elements that were there before as well, because the measuring takes running maxima
// from them.
void Resize(Core::TNCDynamicVector<int32_t>& vector, int32_t count)
{
    vector.SetSize(count, false);
    for (int32_t& value : vector)
        value = 0;
}

// With start 10, slot 100 and extent 40 the results are 10 (align 0), 40 (align 1) and 70 (align
// 2). An extent above the slot gives a negative difference, so a centered cell of 140 starts at
// -10 and overhangs both sides.
int64_t AlignedInSlot(int32_t align, int64_t start, int64_t slot, int64_t extent)
{
    switch (align)
    {
    case 0:
        return start;
    case 1:
        return start + (slot - extent) / 2;
    case 2:
        return start + slot - extent;
    default:
        return 0;
    }
}

// Shifts the whole content inside the table. With space 300 and extent 180, align 1 gives 60 and
// align 2 gives 120; content larger than the table gives a negative offset.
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

} // namespace

// NaN becomes -1 because it would fail both the < 0 and the >= 0 tests used later, leaving the row
// neither sized by ratio nor by its cells.
CTableLayoutCell::CRow::CRow(CTableLayoutCell& table, float heightRatio, int32_t fixedHeight)
    : heightRatio(heightRatio == heightRatio ? heightRatio : -1.0f),
      fixedHeight(fixedHeight < 0 ? -1 : std::min(fixedHeight, kMaxExtent)), table(table)
{
}

CTableLayoutCell::CRow::~CRow()
{
    // The entries leave the row before they are released, so code reached from Release finds the
    // row empty.
    std::list<CLayoutChildEntry> old;
    old.swap(cells);
    for (CLayoutChildEntry& entry : old)
        table.Release(entry, true);
}

// The table destroys this row during the call, so no member may be touched after it.
void CTableLayoutCell::CRow::Remove()
{
    table.RemoveRow(this);
}

CTableLayoutCell::CTableLayoutCell(int32_t hMargin, int32_t vMargin, int32_t hSpacing, int32_t vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), hSpacing(ClampGap(hSpacing)), vSpacing(ClampGap(vSpacing)),
      currentRow(rows.end())
{
}

CTableLayoutCell::~CTableLayoutCell()
{
    // Must come first: while the table is inactive, the Relayout at the end of RemoveAllCells only
    // marks it dirty.
    SetActive(false);
    RemoveAllCells();
}

// currentRow points one past the current row. With rows A, B, C, a currentRow at C means B is
// current, end() means C, and begin() means none.
CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow()
{
    if (rows.empty() || currentRow == rows.begin())
        return nullptr;
    return std::prev(currentRow)->get();
}

// A list iterator may be compared or used for inserting only with its own list, hence the check of
// cellRow before cellPosition is used.
CTableLayoutCell::Entries::iterator CTableLayoutCell::CellPosition(CRow* row)
{
    return cellRow == row ? cellPosition : row->cells.end();
}

void CTableLayoutCell::MoveToEnd()
{
    currentRow = rows.end();
    // Without rows cellPosition keeps its old value and must not be read; the null cellRow says
    // so.
    cellRow = rows.empty() ? nullptr : rows.back().get();
    if (cellRow)
        cellPosition = cellRow->cells.end();
}

// Cells that are not displayed count too, so hiding one leaves the column count unchanged.
void CTableLayoutCell::RecountColumns()
{
    columnCount = 0;
    for (const std::unique_ptr<CRow>& row : rows)
        columnCount = std::max(columnCount, row->cellCount);
}

void CTableLayoutCell::AddRow(float heightRatio, int32_t fixedHeight)
{
    // Inserting into a list keeps currentRow valid and still one past the new row, which thereby
    // becomes current. If no row was current, the new one goes to the front.
    const Rows::iterator added =
        rows.insert(currentRow, std::make_unique<CRow>(*this, heightRatio, fixedHeight));
    cellRow = added->get();
    cellPosition = cellRow->cells.end();
    ++rowCount;
    Relayout();
}

// The pointer is only compared, not followed. An unknown or null row removes nothing, but still
// moves the cursor to the end of the last row.
void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const Rows::iterator found = std::find_if(
        rows.begin(), rows.end(), [row](const std::unique_ptr<CRow>& r) { return r.get() == row; });
    if (found == rows.end())
    {
        MoveToEnd();
        return;
    }
    std::unique_ptr<CRow> removed = std::move(*found);
    // currentRow may be the very iterator erased below (when the row before it is current), so it
    // is reset first.
    currentRow = rows.end();
    cellRow = nullptr;
    // Erased before the recount, since the list element is now a null pointer that RecountColumns
    // would follow.
    rows.erase(found);
    if (removed->cellCount >= columnCount)
        RecountColumns();
    removed.reset();
    --rowCount;
    Relayout();
    MoveToEnd();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    // Selecting the row that is already current keeps the cell position; selecting another row
    // moves it to that row's end.
    if (GetCurrentRow() == row)
        return;
    const Rows::iterator found = std::find_if(
        rows.begin(), rows.end(), [row](const std::unique_ptr<CRow>& r) { return r.get() == row; });
    if (found == rows.end() || !row)
    {
        // No current row; the cell position is left as it was.
        currentRow = rows.begin();
        return;
    }
    currentRow = std::next(found);
    cellRow = found->get();
    cellPosition = cellRow->cells.end();
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow()
{
    return CurrentRow();
}

// Returns null, with nothing stored, if no row is current or CanAdopt refuses the cell. Otherwise
// the result points to the entry's own copy of the options: later changes must go through it, and
// it lives only as long as the entry.
ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
{
    CRow* row = CurrentRow();
    if (!row || !CanAdopt(cell))
        return nullptr;
    const Entries::iterator position = CellPosition(row);
    CLayoutChildEntry entry;
    entry.cell = cell;
    entry.options = std::make_unique<CLayoutOptions>(options);
    entry.owned = owned;
    const Entries::iterator added = row->cells.insert(position, std::move(entry));
    cellRow = row;
    // The position stays behind the new cell, so successive calls keep their order: with the
    // position at b in a, b, adding x and then y gives a, x, y, b.
    cellPosition = position;
    CLayoutOptions* copy = added->options.get();
    cell->SetParent(this);
    ++row->cellCount;
    columnCount = std::max(columnCount, row->cellCount);
    // Takes the entry in the list, as the local one has been moved from.
    Subscribe(*added);
    Relayout();
    return copy;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteCell)
{
    if (!cell)
        return;
    for (const std::unique_ptr<CRow>& row : rows)
    {
        const Entries::iterator found =
            std::find_if(row->cells.begin(), row->cells.end(),
                         [cell](const CLayoutChildEntry& entry) { return entry.cell == cell; });
        if (found == row->cells.end())
            continue;
        // Erasing invalidates iterators to that entry only. In the current row the position simply
        // moves to the row's end; in another row it is dropped if it points at the erased entry.
        if (row.get() == CurrentRow())
        {
            cellRow = row.get();
            cellPosition = row->cells.end();
        }
        else if (cellRow == row.get() && cellPosition == found)
            cellRow = nullptr;
        CLayoutChildEntry entry = std::move(*found);
        row->cells.erase(found);
        // Compared before the decrement: only a row with the most cells can lower the column
        // count. With rows of 3 and 2 cells, a removal from the first recounts to 2, one from the
        // second skips the recount.
        const bool heldColumnCount = row->cellCount == columnCount;
        --row->cellCount;
        if (heldColumnCount)
            RecountColumns();
        Release(entry, deleteCell);
        Relayout();
        return;
    }
}

// New cells will follow the given cell, whose row becomes current. Null means the front of the
// current row, and a cell not found here moves the cursor to the end of the last row.
void CTableLayoutCell::SetInsertionPoint(ILayoutCell* cell)
{
    if (GetCurrentCell() == cell)
        return;
    if (!cell)
    {
        CRow* row = CurrentRow();
        if (!row)
            return;
        cellRow = row;
        cellPosition = row->cells.begin();
        return;
    }
    for (Rows::iterator r = rows.begin(); r != rows.end(); ++r)
    {
        CRow* row = r->get();
        const Entries::iterator found =
            std::find_if(row->cells.begin(), row->cells.end(),
                         [cell](const CLayoutChildEntry& entry) { return entry.cell == cell; });
        if (found == row->cells.end())
            continue;
        currentRow = std::next(r);
        cellRow = row;
        cellPosition = std::next(found);
        return;
    }
    MoveToEnd();
}

// The current cell is the one just before the insertion position, so it is null at the front of a
// row.
ILayoutCell* CTableLayoutCell::GetCurrentCell()
{
    CRow* row = CurrentRow();
    if (!row)
        return nullptr;
    const Entries::iterator position = CellPosition(row);
    if (position == row->cells.begin())
        return nullptr;
    return std::prev(position)->cell;
}

void CTableLayoutCell::RemoveAllCells()
{
    // The rows are taken out first: a relayout running meanwhile sees none.
    Rows old;
    old.swap(rows);
    // After the swap the old iterator no longer belongs to this list, so the cursor is set again.
    currentRow = rows.end();
    cellRow = nullptr;
    columnCount = 0;
    rowCount = 0;
    columnWidths.SetSize(0, true);
    rowHeights.SetSize(0, true);
    old.clear();
    Relayout();
}

void CTableLayoutCell::SetActive(bool flag)
{
    // The table switches before its cells. When activated dirty it lays out while they are still
    // unswitched; when deactivated, a relayout request from a cell only marks it dirty.
    CLayoutCell::SetActive(flag);
    for (const std::unique_ptr<CRow>& row : rows)
        for (CLayoutChildEntry& entry : row->cells)
            if (entry.cell)
                entry.cell->SetActive(flag);
}

// With updateChildren the cells are measured first and whatever is sized by ratio counts as 0.
// Without it, as called from Arrange, the sizes just assigned are taken as they are.
void CTableLayoutCell::ComputeContentSize(bool updateChildren)
{
    // This holds for rows without cells too: their fixed heights and the margins add nothing.
    if (columnCount == 0)
    {
        // No cell: nothing to measure (and no size left over from before).
        contentSize = Graphics::C2DSize(0, 0);
        return;
    }
    Resize(columnWidths, columnCount);
    // Not zeroed on every call, because the second measuring needs the heights Arrange has just
    // stored for the ratio rows.
    if (rowHeights.GetCount() != rowCount)
        Resize(rowHeights, rowCount);
    int32_t i = 0;
    for (const std::unique_ptr<CRow>& row : rows)
    {
        if (i >= rowHeights.GetCount())
            break;
        if (row->fixedHeight < 0 && row->heightRatio < 0.0f)
            rowHeights[i] = 0;
        ++i;
    }
    i = 0;
    for (const std::unique_ptr<CRow>& row : rows)
    {
        if (i >= rowHeights.GetCount())
            break;
        const bool sizedByCells = row->fixedHeight < 0 && row->heightRatio < 0.0f;
        int32_t c = 0;
        for (CLayoutChildEntry& entry : row->cells)
        {
            // Skipped without advancing c, so later cells move one column to the left; Arrange
            // counts columns the same way.
            if (!entry.cell || !entry.cell->IsDisplayed())
                continue;
            if (updateChildren)
                entry.cell->UpdateSize();
            const Graphics::C2DSize size = entry.cell->GetSize();
            int32_t w = ClampExtent(size.width);
            int32_t h = ClampExtent(size.height);
            if (updateChildren)
            {
                // A ratio size derives from the table's size; counting the previous one here would
                // feed it back into that size.
                if (entry.options->GetWidthRatio() >= 0.0f)
                    w = 0;
                if (entry.options->GetHeightRatio() >= 0.0f)
                    h = 0;
            }
            if (c < columnWidths.GetCount())
                columnWidths[c] = std::max(columnWidths[c], w);
            if (sizedByCells)
                rowHeights[i] = std::max(rowHeights[i], h);
            ++c;
        }
        if (row->fixedHeight >= 0)
            rowHeights[i] = row->fixedHeight;
        else if (row->heightRatio >= 0.0f && updateChildren)
            rowHeights[i] = 0;
        ++i;
    }
    // Three columns of 50 with spacing 10 and margin 5 give 2 * 10 + 2 * 5 + 150 = 180. Negative
    // spacings or margins can take the sum below 0, which the clamp below turns into 0.
    int64_t width = int64_t(columnCount - 1) * hSpacing + 2 * int64_t(hMargin);
    for (int32_t value : columnWidths)
        width += value;
    int64_t height = int64_t(rowCount - 1) * vSpacing + 2 * int64_t(vMargin);
    i = 0;
    for (const std::unique_ptr<CRow>& row : rows)
    {
        if (i >= rowHeights.GetCount())
            break;
        if (row->fixedHeight >= 0)
            height += row->fixedHeight;
        else if (row->heightRatio < 0.0f)
            height += rowHeights[i];
        else if (row->heightRatio != 0.0f && !updateChildren)
            height += rowHeights[i];
        ++i;
    }
    contentSize = Graphics::C2DSize(ClampExtent(width), ClampExtent(height));
}

void CTableLayoutCell::Arrange(const Core::C2DPoint& origin)
{
    // Resizing cells below notifies listeners; relayouts they request on this table wait until the
    // scope ends.
    CBusyScope scope(*this);
    StorePosition(origin);
    const Core::C2DPoint at = GetPosition();
    // Differing lengths mean the rows or columns changed since the last measuring; the position is
    // stored, but no cell is placed.
    if (columnWidths.GetCount() != columnCount || rowHeights.GetCount() != rowCount)
        return;
    const Graphics::C2DSize own = GetSize();

    // Ratio rows and ratio cells. The column widths and row heights counted
    // every cell sized by ratio as 0, so they are recomputed whenever there is
    // one, also when the cell already had its ratio size.
    bool changed = false;
    int32_t i = 0;
    for (const std::unique_ptr<CRow>& row : rows)
    {
        if (i >= rowHeights.GetCount())
            break;
        if (row->heightRatio >= 0.0f && row->fixedHeight < 0)
        {
            // Set before the row's cells are visited, since their height ratios refer to it. A
            // table 300 high with margin 10 and ratio 0.5 gives 140, and a cell of ratio 0.5 in
            // that row gets 70.
            rowHeights[i] = RatioExtent(int64_t(own.height) - 2 * int64_t(vMargin), row->heightRatio);
            changed = true;
        }
        for (CLayoutChildEntry& entry : row->cells)
        {
            if (!entry.cell || !entry.cell->IsDisplayed())
                continue;
            const Graphics::C2DSize size = entry.cell->GetSize();
            Graphics::C2DSize wanted = size;
            if (entry.options->GetWidthRatio() >= 0.0f)
            {
                // Relative to the table's inner width, not to the column: width 420, margin 10 and
                // ratio 0.25 give 100.
                wanted.width =
                    RatioExtent(int64_t(own.width) - 2 * int64_t(hMargin), entry.options->GetWidthRatio());
                changed = true;
            }
            if (entry.options->GetHeightRatio() >= 0.0f)
            {
                wanted.height = RatioExtent(rowHeights[i], entry.options->GetHeightRatio());
                changed = true;
            }
            if (wanted != size)
                entry.cell->SetSize(wanted);
        }
        ++i;
    }
    // Updates columns, rows and contentSize for the new sizes; the table's own size stays, so the
    // result only affects placement.
    if (changed)
        ComputeContentSize(false);

    // contentSize includes both margins, so it is compared with the full own width and the margin
    // is added separately. Width 300, content 180 and margin 5, centered, start at at.x + 65.
    const int64_t x0 = int64_t(at.x) + hMargin + InternalOffset(internalHAlign, own.width, contentSize.width);
    int64_t y = int64_t(at.y) + vMargin + InternalOffset(internalVAlign, own.height, contentSize.height);
    i = 0;
    for (const std::unique_ptr<CRow>& row : rows)
    {
        if (i >= rowHeights.GetCount())
            break;
        const int64_t rowHeight = rowHeights[i];
        int64_t x = x0;
        int32_t c = 0;
        for (CLayoutChildEntry& entry : row->cells)
        {
            if (!entry.cell)
                continue;
            if (!entry.cell->IsDisplayed())
            {
                entry.cell->Arrange(Core::C2DPoint(0, 0));
                continue;
            }
            const Graphics::C2DSize size = entry.cell->GetSize();
            const int64_t columnWidth = c < columnWidths.GetCount() ? columnWidths[c] : 0;
            const int64_t cx = AlignedInSlot(entry.options->GetHAlign(), x, columnWidth, size.width);
            const int64_t cy = AlignedInSlot(entry.options->GetVAlign(), y, rowHeight, size.height);
            entry.cell->Arrange(Core::C2DPoint(ClampCoordinate(cx), ClampCoordinate(cy)));
            // Steps by the column's width rather than the cell's, which keeps columns aligned
            // across rows: from x 65, a column of 50 and spacing 10 lead to 125.
            x = ClampCoordinate(x + hSpacing + columnWidth);
            ++c;
        }
        y = ClampCoordinate(y + rowHeight + vSpacing);
        ++i;
    }
}

} // namespace Orvel::Layout
