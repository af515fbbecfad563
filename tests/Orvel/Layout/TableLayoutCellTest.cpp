/*
 * Checks how a table sizes its columns and rows, places its cells and handles their ownership.
 * Hand-worked cases feed one parameterised test, which builds a table from each, lays it out and
 * compares the table size, column widths, row heights and cell rectangles. The single tests after
 * it follow the current row and insertion point, which decide where AddRow and AddCell put things,
 * then removal, deletion and relayout after a change. A row must be added before the first cell.
 * Probe cells with a chosen natural size serve as content, and some raise a flag when they are
 * deleted.
 */
#include "Orvel/Layout/TableLayoutCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "LayoutTestCells.h"

using namespace Orvel::Layout;
using namespace LayoutTest;

namespace
{

// One cell and the rectangle it must get. The defaults describe a visible cell that is centred
// both ways and has no ratio, so the helper functions below set just what differs.
struct CCellCase
{
    C2DSize natural;
    // 0 puts the cell at the left or top, 1 in the centre and 2 at the right or bottom. A 4 x 4
    // cell with 2 and 2, in a column that starts at 10 and is 20 wide and a row 10 high, lies at
    // (10 + 20 - 4, 10 - 4) = (26, 6).
    int hAlign = 1;
    int vAlign = 1;
    float widthRatio = -1.0f;
    float heightRatio = -1.0f;
    bool displayed = true;
    // In absolute coordinates, with the origin included: the last case centres 10 in 100 and adds
    // the origin's 3, giving x = 45 + 3 = 48.
    CRect expected;
};

// A row takes its height from fixedHeight, from ratio or from its tallest cell; -1 switches off
// either of the first two. In the case 110 high with vertical margins of 5, the ratio 0.5 gives
// half of the inner 100, so 50.
struct CRowCase
{
    float ratio;
    int fixedHeight;
    std::vector<CCellCase> cells;
};

// Margins count on both sides and spacings only between neighbours. In the first case the columns
// are 30 and 20 wide, so the width is 2 + 30 + 4 + 20 + 2 = 58; the rows are 12 and 8 high, so the
// height is 1 + 12 + 3 + 8 + 1 = 25. Its last cell, 5 wide in the column at 36, lies at 36 + (20 -
// 5) / 2 = 43, the half pixel dropped.
struct CTableCase
{
    const char* name;
    int hMargin, vMargin, hSpacing, vSpacing;
    int internalHAlign, internalVAlign;
    // Without a value the table takes the size of its content. With one, the inner extent for the
    // ratios comes from this size, and the internal alignment distributes what the content leaves
    // free.
    std::optional<C2DSize> fixed;
    C2DPoint origin;
    std::vector<CRowCase> rows;
    C2DSize expectedSize;
    std::vector<int> expectedColumns;
    std::vector<int> expectedRows;
};

CCellCase Cell(C2DSize natural, CRect expected)
{
    CCellCase c;
    c.natural = natural;
    c.expected = expected;
    return c;
}

CCellCase Aligned(C2DSize natural, int hAlign, int vAlign, CRect expected)
{
    CCellCase c = Cell(natural, expected);
    c.hAlign = hAlign;
    c.vAlign = vAlign;
    return c;
}

CCellCase Ratio(C2DSize natural, float widthRatio, float heightRatio, CRect expected)
{
    CCellCase c = Cell(natural, expected);
    c.widthRatio = widthRatio;
    c.heightRatio = heightRatio;
    return c;
}

CCellCase Hidden(C2DSize natural)
{
    // Only the position (0, 0) is compared for a hidden cell; the zero width and height are
    // placeholders.
    CCellCase c = Cell(natural, {0, 0, 0, 0});
    c.displayed = false;
    return c;
}

// Every expected value below is worked out by hand from the table rules.
const CTableCase kTableCases[] = {
    {"columns as wide as their widest cell, rows as high as their tallest",
     2,
     1,
     4,
     3,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {{-1.0f, -1, {Cell({10, 10}, {12, 2, 10, 10}), Cell({20, 12}, {36, 1, 20, 12})}},
      {-1.0f, -1, {Cell({30, 8}, {2, 16, 30, 8}), Cell({5, 6}, {43, 17, 5, 6})}}},
     {58, 25},
     {30, 20},
     {12, 8}},
    {"alignments inside the column and the row; an unknown one gives 0",
     0,
     0,
     0,
     0,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {{-1.0f, -1, {Aligned({10, 10}, 0, 0, {0, 0, 10, 10}), Aligned({4, 4}, 2, 2, {26, 6, 4, 4})}},
      {-1.0f, -1, {Cell({6, 20}, {2, 10, 6, 20}), Cell({20, 2}, {10, 19, 20, 2})}},
      {-1.0f, -1, {Aligned({2, 2}, 9, 0, {0, 30, 2, 2})}}},
     {30, 32},
     {10, 20},
     {10, 20, 2}},
    {"a fixed row and a ratio row of the inner height, a cell's height ratio of its row",
     0,
     5,
     0,
     0,
     0,
     0,
     C2DSize(40, 110),
     C2DPoint(0, 0),
     {{-1.0f, 25, {Cell({10, 10}, {0, 12, 10, 10})}},
      {0.5f, -1, {Ratio({10, 10}, -1.0f, 1.0f, {0, 30, 10, 50}), Cell({8, 8}, {10, 51, 8, 8})}}},
     {40, 110},
     {10, 8},
     {25, 50}},
    {"a hidden cell takes no column and is arranged at (0, 0)",
     0,
     0,
     1,
     0,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {{-1.0f, -1, {Cell({10, 10}, {0, 0, 10, 10}), Hidden({20, 20}), Cell({30, 5}, {11, 2, 30, 5})}},
      {-1.0f, -1, {Cell({5, 5}, {2, 12, 5, 5}), Cell({7, 7}, {22, 11, 7, 7}), Cell({9, 9}, {42, 10, 9, 9})}}},
     {51, 19},
     {10, 30, 9},
     {10, 9}},
    {"a width ratio of the table's inner width",
     10,
     0,
     0,
     0,
     0,
     0,
     C2DSize(100, 20),
     C2DPoint(0, 0),
     {{-1.0f, -1, {Ratio({5, 5}, 0.5f, -1.0f, {10, 0, 40, 5})}}},
     {100, 20},
     {40},
     {5}},
    // the first cell is already trunc(100 x 0.5) = 50 wide: its column is
    // 50 wide all the same, and the second cell follows it
    {"a cell already at its width ratio widens its column",
     0,
     0,
     0,
     0,
     0,
     0,
     C2DSize(100, 10),
     C2DPoint(0, 0),
     {{-1.0f, -1, {Ratio({50, 10}, 0.5f, -1.0f, {0, 0, 50, 10}), Cell({10, 10}, {50, 0, 10, 10})}}},
     {100, 10},
     {50, 10},
     {10}},
    // a NaN row ratio is no ratio: the row is as high as its tallest cell
    {"a row whose ratio is NaN is sized by its cells",
     0,
     0,
     0,
     2,
     0,
     0,
     std::nullopt,
     C2DPoint(0, 0),
     {{NAN, -1, {Cell({10, 12}, {0, 0, 10, 12})}}, {-1.0f, -1, {Cell({10, 4}, {0, 14, 10, 4})}}},
     {10, 18},
     {10},
     {12, 4}},
    {"content centered and at the bottom of a larger table",
     0,
     0,
     0,
     0,
     1,
     2,
     C2DSize(100, 50),
     C2DPoint(3, 4),
     {{-1.0f, -1, {Cell({10, 10}, {48, 44, 10, 10})}}},
     {100, 50},
     {10},
     {10}},
};

// GoogleTest finds this function by the type of its argument and prints the case name in messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const CTableCase& c, std::ostream* out)
{
    *out << c.name;
}

class TableLayoutCase : public ::testing::TestWithParam<CTableCase>
{
};

} // namespace

TEST_P(TableLayoutCase, PlacesEveryCell)
{
    const CTableCase& c = GetParam();
    CTableLayoutCell table(c.hMargin, c.vMargin, c.hSpacing, c.vSpacing);
    table.SetInternalAlign({c.internalHAlign, c.internalVAlign});
    if (c.fixed)
    {
        // The fixed size describes the table only once automatic sizing is off, so both calls
        // belong together.
        table.SetAutoSize(false);
        table.SetFixedSize(*c.fixed);
    }
    // Pairs each probe, owned by the table, with its expectation. The loops below run over
    // references so that &cell points into the parameter, which outlives the test body; a copy
    // made by the loop would leave dangling pointers.
    std::vector<std::pair<CProbeCell*, const CCellCase*>> probes;
    for (const CRowCase& row : c.rows)
    {
        table.AddRow(row.ratio, row.fixedHeight);
        for (const CCellCase& cell : row.cells)
        {
            CLayoutOptions options;
            options.SetHAlign(cell.hAlign);
            options.SetVAlign(cell.vAlign);
            options.SetWidthRatio(cell.widthRatio);
            options.SetHeightRatio(cell.heightRatio);
            auto* probe = new CProbeCell(cell.natural);
            ASSERT_NE(nullptr, table.AddCell(probe, options, true));
            probe->SetDisplayed(cell.displayed);
            probes.emplace_back(probe, &cell);
        }
    }
    // Activating already lays the table out, and two more layouts follow. The checks thus also
    // require that repeating a layout does not add up sizes or offsets, and that the last call
    // moves everything to the origin.
    table.SetActive(true);
    table.Layout();
    table.LayoutAt(c.origin);

    EXPECT_EQ(c.expectedSize, table.GetSize()) << c.name;
    // The count is a fatal check because the loop after it indexes the table's list by the
    // expected size.
    ASSERT_EQ(int(c.expectedColumns.size()), table.GetColumnWidths().GetCount()) << c.name;
    for (size_t i = 0; i < c.expectedColumns.size(); ++i)
        EXPECT_EQ(c.expectedColumns[i], table.GetColumnWidths()[int(i)]) << c.name << ", column " << i;
    ASSERT_EQ(int(c.expectedRows.size()), table.GetRowHeights().GetCount()) << c.name;
    for (size_t i = 0; i < c.expectedRows.size(); ++i)
        EXPECT_EQ(c.expectedRows[i], table.GetRowHeights()[int(i)]) << c.name << ", row " << i;
    for (size_t i = 0; i < probes.size(); ++i)
    {
        if (probes[i].second->displayed)
            EXPECT_EQ(probes[i].second->expected, RectOf(*probes[i].first)) << c.name << ", cell " << i;
        else
            EXPECT_EQ(C2DPoint(0, 0), probes[i].first->GetPosition()) << c.name << ", cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, TableLayoutCase, ::testing::ValuesIn(kTableCases));

TEST(TableLayoutCell, AddCellNeedsACurrentRow)
{
    CTableLayoutCell table(0, 0, 0, 0);
    CProbeCell cell({1, 1});
    EXPECT_EQ(nullptr, table.GetCurrentRow());
    EXPECT_EQ(nullptr, table.AddCell(&cell, CLayoutOptions(), false));
    EXPECT_FALSE(cell.HasParent());
    table.AddRow(-1.0f, -1);
    // A null cell is refused even though a current row now exists, so this refusal is separate
    // from the one above.
    EXPECT_EQ(nullptr, table.AddCell(nullptr, CLayoutOptions(), false));
    EXPECT_NE(nullptr, table.AddCell(&cell, CLayoutOptions(), false));
    EXPECT_TRUE(cell.HasParent());
    EXPECT_EQ(&cell, table.GetCurrentCell());
}

TEST(TableLayoutCell, ARowOfAnotherTableLeavesNoCurrentRow)
{
    CTableLayoutCell table(0, 0, 0, 0);
    CTableLayoutCell other(0, 0, 0, 0);
    table.AddRow(-1.0f, -1);
    other.AddRow(-1.0f, -1);
    ITableLayoutRow* foreign = other.GetCurrentRow();
    ASSERT_NE(nullptr, foreign);
    ASSERT_NE(nullptr, table.GetCurrentRow());
    // Selecting a row that belongs to another table clears the selection instead of keeping the
    // old row. The AddCell below then fails just as in a table without rows.
    table.SetCurrentRow(foreign);
    EXPECT_EQ(nullptr, table.GetCurrentRow());
    CProbeCell cell({1, 1});
    EXPECT_EQ(nullptr, table.AddCell(&cell, CLayoutOptions(), false));
    table.RemoveRow(foreign); // not in the table: only the positions move (to the end)
    EXPECT_EQ(1, table.GetRowCount());
    // The removal put the positions at the end, so the table's own single row is current again.
    EXPECT_NE(nullptr, table.GetCurrentRow());
}

TEST(TableLayoutCell, RowsAndCellsGoWhereThePositionsSay)
{
    // Two rows; a third row inserted at the front; a cell inserted at the
    // front of the first row with the null insertion point.
    CTableLayoutCell table(0, 0, 0, 0);
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({20, 20});
    auto* c = new CProbeCell({5, 5});
    auto* d = new CProbeCell({7, 7});
    table.AddRow(-1.0f, -1);
    ITableLayoutRow* first = table.GetCurrentRow();
    table.AddCell(a, CLayoutOptions(), true);
    table.AddRow(-1.0f, -1);
    table.AddCell(b, CLayoutOptions(), true);
    table.SetCurrentRow(nullptr); // no current row: AddRow inserts at the front
    EXPECT_EQ(nullptr, table.GetCurrentRow());
    table.AddRow(-1.0f, 3);
    // Selecting a row also moves the insertion point behind its last cell, here a.
    table.SetCurrentRow(first);
    EXPECT_EQ(first, table.GetCurrentRow());
    EXPECT_EQ(a, table.GetCurrentCell());
    table.SetInsertionPoint(nullptr);
    EXPECT_EQ(nullptr, table.GetCurrentCell());
    table.AddCell(c, CLayoutOptions(), true); // first row: c a
    // Naming a cell as the insertion point selects its row too: the first row was current until
    // here, and d still lands in the second one.
    table.SetInsertionPoint(b);               // second row after b: b d
    table.AddCell(d, CLayoutOptions(), true);
    EXPECT_EQ(3, table.GetRowCount());
    EXPECT_EQ(2, table.GetColumnCount());
    // The first column is as wide as b (20) and the second as wide as a (10). The row of c and a
    // starts at 3, below the empty fixed row, so c lies at ((20 - 5) / 2, 3 + (10 - 5) / 2) = (7,
    // 5), both halves truncated.
    table.LayoutAt(C2DPoint(0, 0));
    // rows 3 (fixed), 10, 20 high; columns 20 and 10 wide
    EXPECT_EQ(C2DSize(30, 33), table.GetSize());
    EXPECT_EQ((CRect{7, 5, 5, 5}), RectOf(*c));
    EXPECT_EQ((CRect{20, 3, 10, 10}), RectOf(*a));
    EXPECT_EQ((CRect{0, 13, 20, 20}), RectOf(*b));
    EXPECT_EQ((CRect{21, 19, 7, 7}), RectOf(*d));
}

TEST(TableLayoutCell, RemovingCellsAndRowsRecountsColumnsAndRows)
{
    CTableLayoutCell table(0, 0, 4, 6);
    bool bGone = false, rowCellGone = false;
    auto* a = new CProbeCell({10, 10});
    auto* b = new CProbeCell({10, 10}, &bGone);
    auto* c = new CProbeCell({10, 10}, &rowCellGone);
    table.AddRow(-1.0f, -1);
    table.AddCell(a, CLayoutOptions(), true);
    table.AddCell(b, CLayoutOptions(), true);
    table.AddRow(-1.0f, -1);
    // This pointer is valid only until second->Remove() below, which takes the row out of the
    // table.
    ITableLayoutRow* second = table.GetCurrentRow();
    table.AddCell(c, CLayoutOptions(), true);
    table.SetActive(true);
    EXPECT_EQ(2, table.GetColumnCount());
    // 10 + 4 + 10 = 24 wide and 10 + 6 + 10 = 26 high. The table is active, so the sizes below
    // follow each removal without another layout call.
    EXPECT_EQ(C2DSize(24, 26), table.GetSize());

    table.RemoveCell(b, true); // the widest row loses a cell: one column left
    EXPECT_TRUE(bGone);
    EXPECT_EQ(1, table.GetColumnCount());
    EXPECT_EQ(C2DSize(10, 26), table.GetSize());

    second->Remove(); // its owned cell goes with it; no spacing is left for the row
    EXPECT_TRUE(rowCellGone);
    EXPECT_EQ(1, table.GetRowCount());
    EXPECT_EQ(C2DSize(10, 10), table.GetSize());

    CProbeCell stranger({1, 1});
    // The stranger is a local object, so a table that obeyed the delete flag without looking for
    // the cell first would delete memory that did not come from new.
    table.RemoveCell(&stranger, true); // not in the table: nothing
    EXPECT_EQ(1, table.GetColumnCount());
}

TEST(TableLayoutCell, RemoveAllCellsAndTheDestructorDeleteOwnedCellsOnly)
{
    bool ownedGone = false, laterGone = false;
    // Declared outside the inner block, so it outlives the table that refers to it without owning
    // it.
    CProbeCell notOwned({4, 4});
    {
        CTableLayoutCell table(1, 1, 0, 0);
        table.AddRow(-1.0f, -1);
        table.AddCell(new CProbeCell({3, 3}, &ownedGone), CLayoutOptions(), true);
        table.AddCell(&notOwned, CLayoutOptions(), false);
        table.SetActive(true);
        // 1 + 3 + 4 + 1 = 9 wide and 1 + 4 + 1 = 6 high.
        EXPECT_EQ(C2DSize(9, 6), table.GetSize());
        table.RemoveAllCells();
        EXPECT_TRUE(ownedGone);
        EXPECT_FALSE(notOwned.HasParent());
        EXPECT_EQ(0, table.GetRowCount());
        EXPECT_EQ(0, table.GetColumnCount());
        EXPECT_EQ(nullptr, table.GetCurrentRow());
        // The margins of 1 do not count either, otherwise an empty table would be 2 x 2.
        EXPECT_EQ(C2DSize(0, 0), table.GetSize()); // empty again: no size left over
        table.AddRow(-1.0f, -1);
        table.AddCell(new CProbeCell({3, 3}, &laterGone), CLayoutOptions(), true);
    }
    EXPECT_TRUE(laterGone);
}

TEST(TableLayoutCell, ATableInAGroupRelayoutsTheGroupWhenItGrows)
{
    CGroupLayoutCell column(0, 0, 0, 0, 2, eLayoutVertical);
    auto* table = new CTableLayoutCell(0, 0, 1, 1);
    auto* below = new CProbeCell({5, 5});
    column.AddCell(table, CLayoutOptions(), true);
    column.AddCell(below, CLayoutOptions(), true);
    table->AddRow(-1.0f, -1);
    table->AddCell(new CProbeCell({10, 10}), CLayoutOptions(), true);
    column.SetActive(true);
    EXPECT_EQ((CRect{2, 12, 5, 5}), RectOf(*below));
    // Only the inner table is changed. It grows to 10 + 1 + 20 = 31, and the column must notice
    // and move the lower cell to 31 + 2 = 33 with no layout call here.
    table->AddRow(-1.0f, 20);
    EXPECT_EQ(C2DSize(10, 31), table->GetSize());
    EXPECT_EQ((CRect{2, 33, 5, 5}), RectOf(*below));
}

TEST(TableLayoutCell, ACellsOptionChangeRelayoutsTheTable)
{
    CTableLayoutCell table(0, 0, 0, 0);
    auto* tall = new CProbeCell({10, 30});
    auto* small = new CProbeCell({10, 10});
    table.AddRow(-1.0f, -1);
    table.AddCell(tall, CLayoutOptions(), true);
    // These are the options the table keeps for the cell, so the setters below take effect at
    // once. The row is 30 high: bottom alignment gives y = 30 - 10 = 20, and the height ratio then
    // gives 15 high at y = 30 - 15.
    ILayoutOptions* options = table.AddCell(small, CLayoutOptions(), true);
    table.SetActive(true);
    EXPECT_EQ((CRect{10, 10, 10, 10}), RectOf(*small));
    options->SetVAlign(2);
    EXPECT_EQ((CRect{10, 20, 10, 10}), RectOf(*small));
    options->SetHeightRatio(0.5f); // of its row: 15
    EXPECT_EQ((CRect{10, 15, 10, 15}), RectOf(*small));
}

TEST(TableLayoutCell, CellsLeaveWithoutALinkToTheTable)
{
    CProbeCell kept({4, 4});
    CProbeCell inRow({4, 4});
    {
        CTableLayoutCell table(0, 0, 0, 0);
        table.AddRow(-1.0f, -1);
        table.AddCell(&kept, CLayoutOptions(), false);
        table.AddCell(&inRow, CLayoutOptions(), false);
        CTableLayoutCell other(0, 0, 0, 0);
        other.AddRow(-1.0f, -1);
        EXPECT_EQ(nullptr, other.AddCell(&kept, CLayoutOptions(), false));  // already in a table
        // A table inside itself would make the layout recurse without end, so this is refused like
        // a cell that already has a parent.
        EXPECT_EQ(nullptr, table.AddCell(&table, CLayoutOptions(), false)); // itself
        table.RemoveCell(&kept, true);                                      // not owned: not deleted
        EXPECT_FALSE(kept.HasParent());
        EXPECT_TRUE(inRow.HasParent());
    }
    EXPECT_FALSE(inRow.HasParent()); // the table is gone: so is the link
}
