/*
 * Checks integer rectangles stored as an origin and a size: how they are built, how negative sizes
 * are turned round, and how two rectangles are intersected or subtracted. An empty result is not
 * one fixed value; it keeps the position and the size of the axis that is not empty.
 */
#include "Orvel/Core/2DRectangle.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using namespace Orvel::Core;

namespace Orvel::Core
{
// GoogleTest finds this function by argument-dependent lookup, so it has to be in the namespace of
// C2DRectangle. Failed comparisons then show the four numbers instead of raw bytes.
void PrintTo(const C2DRectangle& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace Orvel::Core

TEST(Rectangle, Construction)
{
    const C2DRectangle a(1, 2, 3, 4);
    EXPECT_EQ(1, a.x);
    EXPECT_EQ(2, a.y);
    EXPECT_EQ(3, a.width);
    EXPECT_EQ(4, a.height);
    EXPECT_EQ(a, C2DRectangle(std::make_pair(1, 2), std::make_pair(3, 4)));
    // Both corner points are inside the rectangle, so equal corners give a size of 1 by 1, and
    // corners at x 0 and 9 give a width of 10.
    EXPECT_EQ(C2DRectangle(2, 3, 1, 1), C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3)));
    EXPECT_EQ(C2DRectangle(0, 0, 10, 5), C2DRectangle(C2DPoint(0, 0), C2DPoint(9, 4)));
    EXPECT_TRUE(C2DRectangle().IsEmpty());
}

TEST(Rectangle, Normalize)
{
    // A negative size reaches left or up from the origin. The same area with positive sizes starts
    // at 10 - 4 = 6 and 10 - 6 = 4.
    C2DRectangle r(10, 10, -4, -6);
    r.Normalize();
    EXPECT_EQ(C2DRectangle(6, 4, 4, 6), r);
    // Only the negative axis changes: y becomes 1 - 2 = -1, while x and the width stay.
    C2DRectangle s(1, 1, 3, -2);
    s.Normalize();
    EXPECT_EQ(C2DRectangle(1, -1, 3, 2), s);
}

TEST(Rectangle, Intersection)
{
    EXPECT_EQ(C2DRectangle(5, 5, 5, 5),
              C2DRectangle::Intersection(C2DRectangle(0, 0, 10, 10), C2DRectangle(5, 5, 10, 10)));
    // Without overlap in x, the result starts at the larger left edge, 20, and its width is 0
    // instead of the negative 10 - 20. The y axis keeps its overlap of 0 to 5.
    EXPECT_EQ(C2DRectangle(20, 0, 0, 5),
              C2DRectangle::Intersection(C2DRectangle(0, 0, 10, 10), C2DRectangle(20, 0, 5, 5)));
    EXPECT_EQ(C2DRectangle(2, 2, 3, 3),
              C2DRectangle::Intersection(C2DRectangle(0, 0, 10, 10), C2DRectangle(2, 2, 3, 3)));
    EXPECT_EQ(C2DRectangle(0, 30, 10, 0),
              C2DRectangle::Intersection(C2DRectangle(0, 0, 10, 10), C2DRectangle(0, 30, 10, 10)));
}

TEST(Rectangle, Subtract)
{
    struct Case
    {
        C2DRectangle other;
        C2DRectangle expected;
    };
    // The result must remain one rectangle, so a part is cut off only if the other rectangle spans
    // the full width or height and covers an edge. In the second row it covers y from 40 to beyond
    // 50, which leaves a height of 40. A middle band would leave two pieces, so nothing is cut.
    const Case cases[] = {
        {{0, 0, 100, 10}, {0, 10, 100, 40}},   // top band
        {{-5, 40, 200, 100}, {0, 0, 100, 40}}, // bottom band
        {{0, 0, 30, 50}, {30, 0, 70, 50}},     // left band
        {{80, -1, 20, 60}, {0, 0, 80, 50}},    // right band
        {{10, 10, 10, 10}, {0, 0, 100, 50}},   // inside: nothing
        {{0, 0, 100, 50}, {0, 50, 100, 0}},    // everything: empty, width kept
        {{0, -20, 100, 10}, {0, 0, 100, 50}},  // above, not touching
        {{0, 10, 100, 10}, {0, 0, 100, 50}},   // middle band: not removable
        {{200, 0, 10, 50}, {0, 0, 100, 50}},   // disjoint
    };
    for (const Case& c : cases)
    {
        // Made anew for each row, because Subtract changes the rectangle in place.
        C2DRectangle r(0, 0, 100, 50);
        r.Subtract(c.other);
        EXPECT_EQ(c.expected, r);
    }
}
