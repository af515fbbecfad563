#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Layout/BaseGroupLayoutCell.h"

namespace Orvel::Layout
{

// A row of a table.
class ITableLayoutRow
{
public:
    // Asks the table to remove (and destroy) this row.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() {}
};

// Cells in rows and columns: a column is as wide as its widest displayed cell,
// a row as high as its tallest one unless it has a fixed height (0 or more)
// or a height ratio (0 or more) of the table's inner height. Rows are added
// one after the other and cells into the current row. Of a cell's options
// only the alignments and the width and height ratios take effect (a height
// ratio is relative to the cell's row). Spacings are kept in -kMaxExtent ..
// kMaxExtent.
class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
    class CRow : public virtual ITableLayoutRow
    {
    public:
        CRow(CTableLayoutCell& table, float heightRatio, int32_t fixedHeight);
        CRow(const CRow&) = delete;
        CRow& operator=(const CRow&) = delete;
        // Unsubscribes from every options copy and deletes the owned cells.
        ~CRow() override;

        void Remove() override;

        std::list<CLayoutChildEntry> cells;
        // Negative (and NaN) ratio: none; negative fixed height: none.
        float heightRatio;
        int32_t fixedHeight;
        int32_t cellCount = 0;
        CTableLayoutCell& table;
    };

    CTableLayoutCell(int32_t hMargin = 0, int32_t vMargin = 0, int32_t hSpacing = 0, int32_t vSpacing = 0);
    // Switches the table and its cells inactive, then removes everything
    // without laying out.
    ~CTableLayoutCell() override;

    // Adds a row before the current row position and makes it the current row.
    void AddRow(float heightRatio = -1.0f, int32_t fixedHeight = -1);
    virtual void RemoveRow(ITableLayoutRow* row);
    virtual void SetCurrentRow(ITableLayoutRow* row);
    virtual ITableLayoutRow* GetCurrentRow();

    void RemoveAllCells() override;
    void Arrange(const Core::C2DPoint& origin) override;
    void SetActive(bool flag) override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
    void RemoveCell(ILayoutCell* cell, bool deleteCell) override;
    void SetInsertionPoint(ILayoutCell* cell) override;
    ILayoutCell* GetCurrentCell() override;

    void ComputeContentSize(bool updateChildren) override;

    int32_t GetHSpacing() const { return hSpacing; }
    int32_t GetVSpacing() const { return vSpacing; }
    int32_t GetColumnCount() const { return columnCount; }
    int32_t GetRowCount() const { return rowCount; }
    // As last computed (empty before the first computation).
    const Core::TNCDynamicVector<int32_t>& GetColumnWidths() const { return columnWidths; }
    const Core::TNCDynamicVector<int32_t>& GetRowHeights() const { return rowHeights; }

private:
    typedef std::list<std::unique_ptr<CRow>> Rows;
    typedef std::list<CLayoutChildEntry> Entries;

    CRow* CurrentRow();
    // The current cell position inside the row (its end when the stored
    // position belongs to another row).
    Entries::iterator CellPosition(CRow* row);
    void MoveToEnd();
    void RecountColumns();

    int32_t hSpacing;
    int32_t vSpacing;
    int32_t columnCount = 0;
    int32_t rowCount = 0;
    Core::TNCDynamicVector<int32_t> columnWidths;
    Core::TNCDynamicVector<int32_t> rowHeights;
    Rows rows;
    Rows::iterator currentRow;
    // The row that the current cell position belongs to (null: none).
    CRow* cellRow = nullptr;
    Entries::iterator cellPosition;
};

} // namespace Orvel::Layout
