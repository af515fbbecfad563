/*
 * Builds layout cells from lists of skin attributes and checks the rectangles, options and
 * published parameters that result. A test reads the geometry, creates the cell from it, parses
 * the group's attributes and then adds the cell to a parent. Tests that check rectangles go on to
 * enable layout on the root and place it at the origin. Tests of publishing first request names
 * from the model's exposure, then look the parameters up by "id.value" and write through them to
 * the cell. The fixture holds the log, the model and the publishing context that these steps
 * share.
 */
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/LayoutCell.h"
#include "Orvel/Layout/LayoutOptions.h"
#include "Orvel/Layout/TableLayoutCell.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinUILayoutAttributes.h"

namespace
{

using Orvel::Containers::CNamedAttributes;
using Orvel::Core::C2DPoint;
using Orvel::Graphics::C2DSize;
using namespace Orvel::Layout;
using namespace Orvel::SkinEngine;

CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CNamedAttributes attributes;
    for (const auto& pair : pairs)
        attributes.SetAttribute(pair.first, pair.second);
    return attributes;
}

// Turns a parameter value into its display text. The converter hands back a char array that the
// caller must release with delete[], so it is copied into a string first; a pointer left null
// gives an empty string.
std::string TextOf(const Orvel::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

class SkinUILayout : public ::testing::Test
{
protected:
    // The publishing context is built from the model and its exposure, so the model has to exist
    // first.
    SkinUILayout() : model(nullptr, nullptr, &log), publishing{model, *model.GetExposure()} {}

    // Call this before the attributes are parsed or the cell is added, because those calls are
    // where publication is decided.
    void Refer(const char* name) { model.GetExposure()->RequestName(name); }
    // Returns null when no object has this name, which is how the tests recognise a value that was
    // not published.
    TParam* Param(const char* name)
    {
        auto* object = model.GetDynamicObjects().Get(name);
        return object ? static_cast<TParam*>(object->GetInterface(TParam::InterfaceGuid)) : nullptr;
    }
    // An empty group of a fixed size (a spacer).
    static CGroupLayoutCell* Spacer(int32_t width, int32_t height)
    {
        auto* cell = new CGroupLayoutCell(width, height);
        // Automatic sizing is turned off because the group has no children to take a size from;
        // the fixed size then decides its extent.
        cell->SetAutoSize(false);
        cell->SetFixedSize(C2DSize(width, height));
        return cell;
    }
    // Adds the cell (owned) as the element's handler does.
    bool Add(ILayoutCell& cell, IGroupLayoutCell& parent, const CNamedAttributes& attributes)
    {
        // The flag starts false, so the check proves that the call itself set it. It is tested
        // apart from the returned result, so a test that ignores the result still notices a cell
        // that was not inserted.
        bool added = false;
        const bool result = AddCellToParent(cell, &parent, true, attributes, publishing, added);
        EXPECT_TRUE(added);
        return result;
    }
    // Positions are measured from the origin of the whole layout, not from the parent. A failed
    // assertion here leaves only this helper, and the calling test carries on.
    static void ExpectRect(const ILayoutCell& cell, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        const auto* placed = dynamic_cast<const CLayoutCell*>(&cell);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetPosition().x, x);
        EXPECT_EQ(placed->GetPosition().y, y);
        EXPECT_EQ(cell.GetSize().width, width);
        EXPECT_EQ(cell.GetSize().height, height);
    }

    // Members are constructed in declaration order and destroyed in reverse. The log must precede
    // the model that takes its address, and the model must precede the publishing context made
    // from it.
    Orvel::CoreUtilities::CMemMessageLog log;
    CSkinModel model;
    SLayoutPublishing publishing;
};

TEST_F(SkinUILayout, ContainersPlaceTheirContentAtTheRectanglesTheAttributesGive)
{
    // <COLUMN margin="4" spacing="2">
    //   <ROW margin="1" spacing="3" h_align="right"> spacer 10x20, spacer 30x10 </ROW>
    //   <CELL layout_type="layer_stack" width="50" height="40" internal_h_align="right"
    //         internal_v_align="bottom"> spacer 8x6 h_align="right" v_align="bottom" </CELL>
    // </COLUMN>
    const CNamedAttributes columnAttributes = Attributes({{"margin", "4"}, {"spacing", "2"}});
    // Only the root is held by a smart pointer. Cells added below it pass to their parents, so the
    // raw pointers kept for the checks stay valid while the root lives.
    std::unique_ptr<CGroupLayoutCell> column(
        CreateContainerCell(ReadGroupGeometry(columnAttributes), eLayoutVertical));
    ASSERT_TRUE(ParseGroupAttributes(*column, columnAttributes, publishing));

    const CNamedAttributes rowAttributes =
        Attributes({{"margin", "1"}, {"spacing", "3"}, {"h_align", "right"}});
    CGroupLayoutCell* row = CreateContainerCell(ReadGroupGeometry(rowAttributes), eLayoutHorizontal);
    ASSERT_TRUE(ParseGroupAttributes(*row, rowAttributes, publishing));
    // The same attribute set serves twice: parsing applies the group's own settings, while adding
    // reads h_align, which places the row inside the column.
    ASSERT_TRUE(Add(*row, *column, rowAttributes));
    CGroupLayoutCell* first = Spacer(10, 20);
    CGroupLayoutCell* second = Spacer(30, 10);
    ASSERT_TRUE(Add(*first, *row, Attributes({})));
    ASSERT_TRUE(Add(*second, *row, Attributes({})));

    const CNamedAttributes cellAttributes = Attributes({{"layout_type", "layer_stack"},
                                                        {"width", "50"},
                                                        {"height", "40"},
                                                        {"internal_h_align", "right"},
                                                        {"internal_v_align", "bottom"}});
    CGroupLayoutCell* cell =
        CreateContainerCell(ReadGroupGeometry(cellAttributes), ParseCellLayoutType(cellAttributes));
    ASSERT_TRUE(ParseGroupAttributes(*cell, cellAttributes, publishing));
    ASSERT_TRUE(Add(*cell, *column, cellAttributes));
    CGroupLayoutCell* stacked = Spacer(8, 6);
    // The alignment is given on the spacer itself as well as on the stack through its internal
    // alignments, and both say bottom right.
    ASSERT_TRUE(Add(*stacked, *cell, Attributes({{"h_align", "right"}, {"v_align", "bottom"}})));

    // Layout is enabled on the root once the whole tree is in place, and the rectangles are read
    // only after LayoutAt.
    column->SetLayoutEnabled(true);
    column->LayoutAt(C2DPoint(0, 0));

    // Row: 1 + 10 + 3 + 30 + 1 = 45 wide, 1 + 20 + 1 = 22 high. Column: the
    // widest child (50) + 2 x 4 = 58; 4 + 22 + 2 + 40 + 4 = 72.
    ExpectRect(*column, 0, 0, 58, 72);
    // The row sits at the right of the column's inner width: 4 + 50 - 45.
    ExpectRect(*row, 9, 4, 45, 22);
    // The row's corner (9, 4) plus its margin of 1 gives (10, 5). The second spacer then starts at
    // 10 + 10 + 3 = 23.
    ExpectRect(*first, 10, 5, 10, 20);
    // Vertically centred in the row's inner height: 5 + (20 - 10) / 2.
    ExpectRect(*second, 23, 10, 30, 10);
    // The cell begins below the row at 4 + 22 + 2 = 28. Its spacer ends flush with the far corner:
    // x is 4 + 50 - 8 = 46 and y is 28 + 40 - 6 = 62.
    ExpectRect(*cell, 4, 28, 50, 40);
    // Bottom right of the 50 x 40 stack.
    ExpectRect(*stacked, 46, 62, 8, 6);
}

TEST_F(SkinUILayout, ARowWithoutSizeTakesItsChildrenPlusMarginsAndSpacing)
{
    const CNamedAttributes attributes = Attributes({{"h_margin", "6"}, {"v_margin", "2"}, {"spacing", "5"}});
    std::unique_ptr<CGroupLayoutCell> row(
        CreateContainerCell(ReadGroupGeometry(attributes), eLayoutHorizontal));
    // With neither width nor height among the attributes, both dimensions follow the content.
    EXPECT_TRUE(row->IsAutoWidth());
    EXPECT_TRUE(row->IsAutoHeight());
    Add(*Spacer(7, 3), *row, Attributes({}));
    Add(*Spacer(9, 11), *row, Attributes({}));
    Add(*Spacer(2, 2), *row, Attributes({}));
    row->SetLayoutEnabled(true);
    row->LayoutAt(C2DPoint(0, 0));
    // Three children have two gaps between them, and the margin counts on both sides, giving 40
    // wide. The height takes only the tallest child, 11, plus both margins, giving 15.
    EXPECT_EQ(row->GetSize(), C2DSize(6 + 7 + 5 + 9 + 5 + 2 + 6, 2 + 11 + 2));
}

TEST_F(SkinUILayout, GivenDimensionsAreFixedAndTheOthersAutomatic)
{
    std::unique_ptr<CGroupLayoutCell> wide(
        CreateContainerCell(ReadGroupGeometry(Attributes({{"width", "80"}})), eLayoutVertical));
    EXPECT_FALSE(wide->IsAutoWidth());
    EXPECT_TRUE(wide->IsAutoHeight());
    // In the fixed size, -1 marks a dimension that was not given.
    EXPECT_EQ(wide->GetFixedSize(), C2DSize(80, -1));
    // "N%" counts as a given width of N.
    std::unique_ptr<CGroupLayoutCell> ratio(CreateContainerCell(
        ReadGroupGeometry(Attributes({{"width", "50%"}, {"height", "x"}})), eLayoutVertical));
    EXPECT_FALSE(ratio->IsAutoWidth());
    // A height that is not a number is treated as if it were absent, so it stays automatic.
    EXPECT_TRUE(ratio->IsAutoHeight());
    EXPECT_EQ(ratio->GetFixedSize(), C2DSize(50, -1));
    // Sizes are never negative.
    const SGroupGeometry negative = ReadGroupGeometry(Attributes({{"width", "-30"}, {"height", "-1"}}));
    // Negative input becomes 0, not -1, so a height of "-1" cannot be mistaken for the marker of a
    // dimension not given.
    EXPECT_EQ(negative.width, 0);
    EXPECT_EQ(negative.height, 0);

    // Matching is case-sensitive: "Row" is not recognised and falls back to vertical, the same
    // result as having no layout_type.
    EXPECT_EQ(ParseCellLayoutType(Attributes({{"layout_type", "row"}})), eLayoutHorizontal);
    EXPECT_EQ(ParseCellLayoutType(Attributes({{"layout_type", "layer_stack"}})), eLayoutStack);
    EXPECT_EQ(ParseCellLayoutType(Attributes({{"layout_type", "column"}})), eLayoutVertical);
    EXPECT_EQ(ParseCellLayoutType(Attributes({{"layout_type", "Row"}})), eLayoutVertical);
    EXPECT_EQ(ParseCellLayoutType(Attributes({})), eLayoutVertical);
}

TEST_F(SkinUILayout, ChildOptionsFromTheAttributes)
{
    struct SCase
    {
        CNamedAttributes attributes;
        // Alignments are numbered along their axis: 0 is left or top, 1 is the centre and 2 is
        // right or bottom. Missing or unrecognised words give 1.
        int32_t hAlign, vAlign;
        bool xSet;
        int32_t x;
        // Percentages are stored as fractions, so "12.5%" becomes 0.125. A ratio of -1 means there
        // is none, which covers plain pixel sizes such as "50" and a "%" without digits.
        float widthRatio, heightRatio, flex;
    };
    // Note the difference between positions and sizes: h_position="abc" still counts as set, at 0,
    // whereas an unreadable size gives no ratio.
    const SCase cases[] = {
        {Attributes({}), 1, 1, false, 0, -1.0f, -1.0f, 0.0f},
        {Attributes({{"h_align", "left"}, {"v_align", "bottom"}}), 0, 1 + 1, false, 0, -1.0f, -1.0f, 0.0f},
        {Attributes({{"h_align", "right"}, {"v_align", "top"}}), 2, 0, false, 0, -1.0f, -1.0f, 0.0f},
        {Attributes({{"h_align", "Left"}, {"v_align", "middle"}}), 1, 1, false, 0, -1.0f, -1.0f, 0.0f},
        {Attributes({{"h_position", "abc"}}), 1, 1, true, 0, -1.0f, -1.0f, 0.0f},
        {Attributes({{"h_position", "17"}}), 1, 1, true, 17, -1.0f, -1.0f, 0.0f},
        {Attributes({{"width", "50%"}, {"height", "12.5%"}}), 1, 1, false, 0, 0.5f, 0.125f, 0.0f},
        {Attributes({{"width", "50"}, {"height", "%"}}), 1, 1, false, 0, -1.0f, -1.0f, 0.0f},
        {Attributes({{"flex", "2.5"}}), 1, 1, false, 0, -1.0f, -1.0f, 2.5f},
        {Attributes({{"flex", "many"}}), 1, 1, false, 0, -1.0f, -1.0f, 0.0f},
        // A share of the spare extent is never negative.
        {Attributes({{"flex", "-3"}}), 1, 1, false, 0, -1.0f, -1.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        CLayoutOptions options;
        // A flex of 7 is put in beforehand so that the expected 0 proves the call overwrites it
        // even when there is no flex attribute.
        options.SetFlex(7.0f);
        EXPECT_TRUE(ApplyChildLayoutOptions(&options, c.attributes, publishing));
        EXPECT_EQ(options.GetHAlign(), c.hAlign);
        EXPECT_EQ(options.GetVAlign(), c.vAlign);
        EXPECT_EQ(options.IsHPositionSet(), c.xSet);
        EXPECT_EQ(options.GetHPosition(), c.x);
        EXPECT_FLOAT_EQ(options.GetWidthRatio(), c.widthRatio);
        EXPECT_FLOAT_EQ(options.GetHeightRatio(), c.heightRatio);
        EXPECT_FLOAT_EQ(options.GetFlex(), c.flex);
    }
    CLayoutOptions options;
    // Unlike sizes and flex, a position may be negative and is kept as given.
    EXPECT_TRUE(ApplyChildLayoutOptions(&options, Attributes({{"v_position", "-4"}}), publishing));
    EXPECT_TRUE(options.IsVPositionSet());
    EXPECT_EQ(options.GetVPosition(), -4);
    // Null options are accepted and count as success, even when the attributes carry an id.
    EXPECT_TRUE(ApplyChildLayoutOptions(nullptr, Attributes({{"id", "x"}}), publishing));
}

TEST_F(SkinUILayout, GroupAttributesSetAlignmentAndDisplay)
{
    CGroupLayoutCell cell;
    ASSERT_TRUE(ParseGroupAttributes(
        cell,
        Attributes({{"internal_h_align", "left"}, {"internal_v_align", "bottom"}, {"display", "false"}}),
        publishing));
    EXPECT_EQ(cell.GetInternalHAlign(), 0);
    EXPECT_EQ(cell.GetInternalVAlign(), 2);
    EXPECT_FALSE(cell.IsDisplayed());
    // Parsing the same cell again replaces its earlier state. "Left" is not recognised because of
    // its capital, so the alignment goes from 0 to the centre, and display="no" shows the cell
    // again.
    ASSERT_TRUE(ParseGroupAttributes(
        cell, Attributes({{"internal_h_align", "Left"}, {"internal_v_align", "top"}, {"display", "no"}}),
        publishing));
    EXPECT_EQ(cell.GetInternalHAlign(), 1);
    EXPECT_EQ(cell.GetInternalVAlign(), 0);
    EXPECT_TRUE(cell.IsDisplayed());
    // Absent attributes restore the defaults instead of keeping old values: the vertical alignment
    // returns from 0 to 1.
    ASSERT_TRUE(ParseGroupAttributes(cell, Attributes({}), publishing));
    EXPECT_EQ(cell.GetInternalHAlign(), 1);
    EXPECT_EQ(cell.GetInternalVAlign(), 1);
}

TEST_F(SkinUILayout, TablesAndRowsReadTheirSpacingsAndHeights)
{
    // The general spacing and margin fill in for an axis without its own attribute. Here v_spacing
    // and v_margin override them vertically, so horizontal spacing stays 4 and vertical spacing is
    // 8.
    const SGroupGeometry geometry = ReadGroupGeometry(
        Attributes({{"spacing", "4"}, {"v_spacing", "8"}, {"margin", "3"}, {"v_margin", "1"}}));
    std::unique_ptr<CTableLayoutCell> table(CreateTableCell(geometry));
    EXPECT_EQ(table->GetHSpacing(), 4);
    EXPECT_EQ(table->GetVSpacing(), 8);
    EXPECT_EQ(table->GetHMargin(), 3);
    EXPECT_EQ(table->GetVMargin(), 1);

    struct SRowCase
    {
        // Null stands for a row with no height attribute at all, as distinct from one whose height
        // is empty.
        const char* height;
        float ratio;
        int32_t pixels;
    };
    // At most one of the two results is meaningful: a percentage fills the ratio, a plain number
    // fills the pixels, and -1 marks the unused one. Unreadable text leaves both at -1.
    const SRowCase rows[] = {{"30%", 0.3f, -1},   {"30", -1.0f, 30},    {"", -1.0f, -1},
                             {"tall", -1.0f, -1}, {nullptr, -1.0f, -1}, {"12.5%", 0.125f, -1}};
    for (const SRowCase& row : rows)
    {
        // Both outputs start at 7, a value no case expects, so an output left unwritten would be
        // noticed.
        float ratio = 7.0f;
        int32_t pixels = 7;
        ReadTableRowHeight(row.height ? Attributes({{"height", row.height}}) : Attributes({}), ratio, pixels);
        EXPECT_FLOAT_EQ(ratio, row.ratio) << (row.height ? row.height : "(none)");
        EXPECT_EQ(pixels, row.pixels) << (row.height ? row.height : "(none)");
    }
}

TEST_F(SkinUILayout, TableCellsGoIntoTheLastRow)
{
    // <TABLE margin="2" spacing="3"> two rows: 10x5 | 20x7, then 4x9 </TABLE>
    const CNamedAttributes attributes = Attributes({{"margin", "2"}, {"spacing", "3"}});
    std::unique_ptr<CTableLayoutCell> table(CreateTableCell(ReadGroupGeometry(attributes)));
    ASSERT_TRUE(ParseGroupAlignAttributes(*table, attributes, publishing));
    // A row must exist before its cells are added, since each cell goes into the latest row. With
    // -1 for both ratio and pixels, the height comes from the content.
    table->AddRow(-1.0f, -1);
    CGroupLayoutCell* a = Spacer(10, 5);
    CGroupLayoutCell* b = Spacer(20, 7);
    Add(*a, *table, Attributes({{"h_align", "left"}}));
    Add(*b, *table, Attributes({}));
    // From here on cells go into the second row, whose height is fixed at 12 pixels although its
    // content is only 9 high.
    table->AddRow(-1.0f, 12);
    CGroupLayoutCell* c = Spacer(4, 9);
    Add(*c, *table, Attributes({{"h_align", "left"}, {"v_align", "top"}}));
    table->SetLayoutEnabled(true);
    table->LayoutAt(C2DPoint(0, 0));
    // Columns 10 and 20 wide; rows 7 high and (fixed) 12 high.
    EXPECT_EQ(table->GetSize(), C2DSize(2 + 10 + 3 + 20 + 2, 2 + 7 + 3 + 12 + 2));
    // The first cell is centred vertically in the 7 high row: 2 + (7 - 5) / 2 = 3. The second
    // column starts at 2 + 10 + 3 = 15 and the second row at 2 + 7 + 3 = 12.
    ExpectRect(*a, 2, 3, 10, 5);
    ExpectRect(*b, 15, 2, 20, 7);
    ExpectRect(*c, 2, 12, 4, 9);
}

TEST_F(SkinUILayout, LayoutValuesArePublishedOnlyWhenTheSkinRefersToThem)
{
    Refer("eq.internal_h_align");
    Refer("eq.spacing");
    Refer("eq.flex");
    const CNamedAttributes attributes = Attributes({{"id", "eq"},
                                                    {"spacing", "6"},
                                                    {"min_spacing", "-10"},
                                                    {"max_spacing", "40"},
                                                    {"internal_h_align", "right"},
                                                    {"flex", "3"}});
    // The parent takes over the cell when it is added, so the raw pointer below remains usable
    // until the test ends.
    CGroupLayoutCell parent;
    CGroupLayoutCell* cell = CreateContainerCell(ReadGroupGeometry(attributes), eLayoutVertical);
    ASSERT_TRUE(ParseGroupAttributes(*cell, attributes, publishing));
    ASSERT_TRUE(Add(*cell, parent, attributes));

    TParam* align = Param("eq.internal_h_align");
    ASSERT_NE(align, nullptr);
    EXPECT_STREQ(align->GetInfo().GetName(), "Internal H-Align");
    EXPECT_EQ(align->GetInfo().GetType(), 1);
    EXPECT_FLOAT_EQ(align->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(align->GetInfo().GetMax(), 2.0f);
    // The parameter starts from the value given by the attribute: "right" is 2.
    EXPECT_FLOAT_EQ(align->GetValue(), 2.0f);
    EXPECT_EQ(TextOf(align->GetInfo(), 0.0f), "left");
    EXPECT_EQ(TextOf(align->GetInfo(), 1.0f), "center");
    EXPECT_EQ(TextOf(align->GetInfo(), 2.0f), "right");
    // Writing it moves the content.
    align->SetValue(0.0f);
    // The write reaches the cell at once, with no new layout pass needed to see the changed
    // setting.
    EXPECT_EQ(cell->GetInternalHAlign(), 0);

    TParam* spacing = Param("eq.spacing");
    ASSERT_NE(spacing, nullptr);
    EXPECT_STREQ(spacing->GetInfo().GetName(), "Spacing");
    // The limits come from min_spacing and max_spacing, and the spacing attribute itself supplies
    // the default.
    EXPECT_FLOAT_EQ(spacing->GetInfo().GetMin(), -10.0f);
    EXPECT_FLOAT_EQ(spacing->GetInfo().GetMax(), 40.0f);
    EXPECT_FLOAT_EQ(spacing->GetInfo().GetDefault(), 6.0f);
    EXPECT_EQ(TextOf(spacing->GetInfo(), 6.0f), "6");
    spacing->SetValue(9.0f);
    EXPECT_EQ(cell->GetSpacing(), 9);

    TParam* flex = Param("eq.flex");
    ASSERT_NE(flex, nullptr);
    EXPECT_STREQ(flex->GetInfo().GetName(), "Flex");
    // No max_flex is given here, so this is the upper limit used by default.
    EXPECT_FLOAT_EQ(flex->GetInfo().GetMax(), 100.0f);
    EXPECT_FLOAT_EQ(flex->GetValue(), 3.0f);

    // Not referred to: not published.
    EXPECT_EQ(Param("eq.h_margin"), nullptr);
    EXPECT_EQ(Param("eq.display"), nullptr);
    EXPECT_EQ(Param("eq.layout_type"), nullptr);
    EXPECT_EQ(Param("eq.h_align"), nullptr);
}

TEST_F(SkinUILayout, EveryLayoutValueHasItsDescriptor)
{
    struct SCase
    {
        const char* name;
        const char* descriptor;
        // The type is 0 for the on/off display value and 1 for the numeric and list values.
        int kind;
        float min, max;
        const char* text0;
    };
    const SCase cases[] = {
        {"g.h_margin", "H Margin", 1, -100.0f, 100.0f, "0"},
        {"g.v_margin", "V Margin", 1, -100.0f, 100.0f, "0"},
        {"g.internal_v_align", "Internal V-Align", 1, 0.0f, 2.0f, "top"},
        {"g.display", "Display", 0, 0.0f, 1.0f, "false"},
        {"g.layout_type", "Layout", 1, 0.0f, 2.0f, "horizontal"},
        {"g.h_align", "H Align", 1, 0.0f, 2.0f, "left"},
        {"g.v_align", "V Align", 1, 0.0f, 2.0f, "top"},
    };
    // Every name is requested before the cell is created and parsed, so that all of them get
    // published.
    for (const SCase& c : cases)
        Refer(c.name);
    // The unreadable min_h_margin is there to show that it is ignored: the margin's lower limit is
    // still expected to be -100.
    const CNamedAttributes attributes = Attributes({{"id", "g"}, {"min_h_margin", "abc"}});
    CGroupLayoutCell parent;
    CGroupLayoutCell* cell = CreateContainerCell(ReadGroupGeometry(attributes), eLayoutVertical);
    ASSERT_TRUE(ParseGroupAttributes(*cell, attributes, publishing));
    ASSERT_TRUE(Add(*cell, parent, attributes));
    for (const SCase& c : cases)
    {
        TParam* param = Param(c.name);
        // This assertion ends the test on a missing parameter, so the lookups after the loop can
        // be dereferenced without their own checks.
        ASSERT_NE(param, nullptr) << c.name;
        EXPECT_STREQ(param->GetInfo().GetName(), c.descriptor) << c.name;
        EXPECT_EQ(param->GetInfo().GetType(), c.kind) << c.name;
        EXPECT_FLOAT_EQ(param->GetInfo().GetMin(), c.min) << c.name;
        EXPECT_FLOAT_EQ(param->GetInfo().GetMax(), c.max) << c.name;
        EXPECT_EQ(TextOf(param->GetInfo(), 0.0f), c.text0) << c.name;
    }
    // The value numbers are 0 for horizontal, 1 for vertical and 2 for the layer stack, so a
    // vertical container starts at 1.
    EXPECT_FLOAT_EQ(Param("g.layout_type")->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(Param("g.display")->GetValue(), 1.0f);
    Param("g.display")->SetValue(0.0f);
    EXPECT_FALSE(cell->IsDisplayed());
    Param("g.layout_type")->SetValue(2.0f);
    EXPECT_EQ(cell->GetLayoutType(), eLayoutStack);
}

TEST_F(SkinUILayout, ANameAlreadyTakenFailsTheElementAndStopsItsPublications)
{
    // Both names are requested, so a missing dup.display can only come from the clash and not from
    // the lack of a request.
    Refer("dup.h_margin");
    Refer("dup.display");
    // Occupying the margin's name beforehand makes its publication fail. The display value is
    // published after the margin, which is why it is the one that goes missing.
    ASSERT_TRUE(model.AddParam("dup.h_margin", new Orvel::DataModel::Objects::CCaptureParam(), 1, 1));
    CGroupLayoutCell cell;
    EXPECT_FALSE(ParseGroupAttributes(cell, Attributes({{"id", "dup"}, {"display", "false"}}), publishing));
    // The attributes still apply; the later publication is not made.
    EXPECT_FALSE(cell.IsDisplayed());
    EXPECT_EQ(Param("dup.display"), nullptr);
}

TEST_F(SkinUILayout, AnEmptyIdPublishesNothing)
{
    // This is the name that would result from joining an empty id and h_margin with a dot.
    // Requesting it rules out a missing request as the reason that nothing is published.
    Refer(".h_margin");
    CGroupLayoutCell cell;
    // An empty id is not an error: parsing still succeeds and only the publication is left out.
    EXPECT_TRUE(ParseGroupAttributes(cell, Attributes({{"id", ""}}), publishing));
    EXPECT_EQ(Param(".h_margin"), nullptr);
}

} // namespace
