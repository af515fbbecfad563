/*
 * Checks the pure layout functions of a nine-part box on plain sizes, with no image or drawing
 * involved. A table of part sizes goes into LayOutGroupBox with the box's width and height, and
 * the rectangles that come back are compared with numbers worked out by hand. HasGroupBoxGaps is
 * fed the same table with some sizes emptied. The tests index the table by part number, so they
 * depend on the order corners, top, left, right, bottom, centre.
 */
#include <gtest/gtest.h>

#include "Orvel/DataModel/GUIWidgets/ImageGroupBoxLayout.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using Core::C2DRectangle;
using Graphics::C2DSize;

namespace
{

// 10 x 10 corners, 10-pixel edges (their other side 4, a tile), a 7 x 7 centre.
TGroupBoxSizes TenPixelFrame()
{
    TGroupBoxSizes s;
    // Parts 0 to 3 are the four corners, which is why a plain loop can fill them before the edges
    // are set by name.
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = C2DSize(10, 10);
    s[GroupBox::eTop] = C2DSize(4, 10);
    s[GroupBox::eBottom] = C2DSize(4, 10);
    s[GroupBox::eLeft] = C2DSize(10, 4);
    s[GroupBox::eRight] = C2DSize(10, 4);
    s[GroupBox::eCenter] = C2DSize(7, 7);
    return s;
}

} // namespace

TEST(GroupBoxLayout, EachPartLandsAtItsPlaceInA100By60Box)
{
    const TGroupBoxRectangles r = LayOutGroupBox(TenPixelFrame(), 100, 60);
    // Listed by part number. The stretch between two corners is 100 - 10 - 10 = 80 across and 60 -
    // 10 - 10 = 40 down.
    const C2DRectangle expected[GroupBox::PartCount] = {{0, 0, 10, 10},   {90, 0, 10, 10},  {0, 50, 10, 10},
                                                        {90, 50, 10, 10}, {10, 0, 80, 10},  {0, 10, 10, 40},
                                                        {90, 10, 10, 40}, {10, 50, 80, 10}, {10, 10, 80, 40}};
    for (int i = 0; i < GroupBox::PartCount; ++i)
        EXPECT_EQ(expected[i], r[size_t(i)]) << "part " << i;
}

TEST(GroupBoxLayout, UnequalPartsPlaceEachEdgeByItsOwnNeighbours)
{
    // The outer parts differ in size so that an edge measured against the wrong corner gives a
    // wrong number. The centre's size is left unset, as its rectangle comes from the edges alone:
    // 25 x 15 here.
    TGroupBoxSizes s;
    s[GroupBox::eTopLeft] = C2DSize(3, 5);
    s[GroupBox::eTopRight] = C2DSize(7, 2);
    s[GroupBox::eBottomLeft] = C2DSize(4, 6);
    s[GroupBox::eBottomRight] = C2DSize(9, 8);
    s[GroupBox::eTop] = C2DSize(1, 11);
    s[GroupBox::eLeft] = C2DSize(12, 1);
    s[GroupBox::eRight] = C2DSize(13, 1);
    s[GroupBox::eBottom] = C2DSize(1, 14);
    const TGroupBoxRectangles r = LayOutGroupBox(s, 50, 40);
    EXPECT_EQ(C2DRectangle(43, 0, 7, 2), r[GroupBox::eTopRight]);
    EXPECT_EQ(C2DRectangle(0, 34, 4, 6), r[GroupBox::eBottomLeft]);
    EXPECT_EQ(C2DRectangle(41, 32, 9, 8), r[GroupBox::eBottomRight]);
    EXPECT_EQ(C2DRectangle(3, 0, 50 - 3 - 7, 11), r[GroupBox::eTop]);
    EXPECT_EQ(C2DRectangle(0, 5, 12, 40 - 5 - 6), r[GroupBox::eLeft]);
    EXPECT_EQ(C2DRectangle(37, 2, 13, 40 - 2 - 8), r[GroupBox::eRight]);
    EXPECT_EQ(C2DRectangle(4, 26, 50 - 4 - 9, 14), r[GroupBox::eBottom]);
    // The centre starts after the left edge and below the top edge.
    EXPECT_EQ(C2DRectangle(12, 11, 50 - 12 - 13, 40 - 11 - 14), r[GroupBox::eCenter]);
}

TEST(GroupBoxLayout, ABoxSmallerThanItsCornersGivesEdgesAndCentreOfExtentZero)
{
    // The corners need 20 pixels each way, so 15 - 20 and 12 - 20 would be negative; the extents
    // must stop at 0.
    const TGroupBoxRectangles r = LayOutGroupBox(TenPixelFrame(), 15, 12);
    for (int i : {GroupBox::eTop, GroupBox::eBottom})
        EXPECT_EQ(0, r[size_t(i)].width) << i;
    for (int i : {GroupBox::eLeft, GroupBox::eRight})
        EXPECT_EQ(0, r[size_t(i)].height) << i;
    EXPECT_EQ(0, r[GroupBox::eCenter].width);
    EXPECT_EQ(0, r[GroupBox::eCenter].height);
    // Corners keep their full size and overlap instead of shrinking: 15 - 10 = 5 and 12 - 10 = 2.
    EXPECT_EQ(C2DRectangle(5, 2, 10, 10), r[GroupBox::eBottomRight]);
}

TEST(GroupBoxLayout, GapsWhenEmptyOrWhenARowOrColumnMixesEmptyAndFilledParts)
{
    struct Case
    {
        const char* name;
        unsigned emptyMask; // bit i: part i has no image
        bool gaps;
    };
    // A wholly empty row or column takes no room, so a lone centre still fills the box. One empty
    // part beside filled ones leaves a hole.
    const Case cases[] = {
        {"all nine", 0, false},
        {"none", 0x1FF, true},
        {"centre only", 0x1FF & ~(1u << GroupBox::eCenter), false},
        {"no centre", 1u << GroupBox::eCenter, true},
        {"no top-left corner", 1u << GroupBox::eTopLeft, true},
        {"edges and centre only", 0x00F, true},
    };
    for (const Case& c : cases)
    {
        TGroupBoxSizes s = TenPixelFrame();
        // Odd parts lose their width and even parts their height, so a size with just one zero
        // side must count as empty too.
        for (int i = 0; i < GroupBox::PartCount; ++i)
            if (c.emptyMask & (1u << i))
                s[size_t(i)] = (i % 2) ? C2DSize(0, 5) : C2DSize(5, 0);
        EXPECT_EQ(c.gaps, HasGroupBoxGaps(s)) << c.name;
    }
}
