/*
 * Tests integer points and rectangles whose right and bottom edges are exclusive: x 10 with width
 * 5 covers 10 to 14. Rectangles can be built from a position and size or from two corners, then
 * normalized, intersected or cut down by another rectangle. Several checks use tables of cases.
 */
#include "Orvel/Core/2DRectangle.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using namespace Orvel::Core;

namespace Orvel::Core
{
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in the namespace of
// C2DRectangle.
void PrintTo(const C2DRectangle& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace Orvel::Core

TEST(Point, Operations)
{
    C2DPoint p(3, -4);
    EXPECT_TRUE(p == C2DPoint(3, -4));
    EXPECT_TRUE(p != C2DPoint(3, 4));
    EXPECT_TRUE(p != C2DPoint(2, -4));
    p += C2DPoint(1, 10);
    EXPECT_EQ(C2DPoint(4, 6), p);
    p.Negate();
    EXPECT_EQ(C2DPoint(-4, -6), p);
    C2DPoint q = p;
    EXPECT_EQ(p, q);

    const C2DFloatPoint f(1.5f, -2.0f);
    EXPECT_EQ(1.5f, f.x);
    EXPECT_EQ(-2.0f, f.y);
}

TEST(Point, IsIn)
{
    const C2DRectangle r(10, 10, 5, 5);
    struct Case
    {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{10, 10, true},  {14, 14, true}, {15, 10, false},
                          {10, 15, false}, {9, 12, false}, {12, 9, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, C2DPoint(c.x, c.y).IsIn(r)) << c.x << "," << c.y;
        EXPECT_EQ(c.inside, r.Contains(C2DPoint(c.x, c.y)));
    }
    // A zero or negative size holds no point, not even the rectangle's own corner.
    EXPECT_FALSE(C2DPoint(0, 0).IsIn(C2DRectangle(0, 0, 0, 10)));
    EXPECT_FALSE(C2DPoint(0, 0).IsIn(C2DRectangle(0, 0, 10, -1)));
    // Adding x and width would overflow an int here, so the check must do without that sum; the
    // offset of the point, 4, is well below the width.
    EXPECT_TRUE(C2DPoint(INT_MAX - 1, 0).IsIn(C2DRectangle(INT_MAX - 5, 0, INT_MAX, 1)));
}

TEST(Rectangle, Construction)
{
    const C2DRectangle a(1, 2, 3, 4);
    EXPECT_EQ(1, a.x);
    EXPECT_EQ(2, a.y);
    EXPECT_EQ(3, a.width);
    EXPECT_EQ(4, a.height);
    EXPECT_EQ(a, C2DRectangle(std::make_pair(1, 2), std::make_pair(3, 4)));
    // Both corners are inclusive: equal points give a 1 by 1 rectangle, and 0 to 9 gives a width
    // of 10.
    EXPECT_EQ(C2DRectangle(2, 3, 1, 1), C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3)));
    EXPECT_EQ(C2DRectangle(0, 0, 10, 5), C2DRectangle(C2DPoint(0, 0), C2DPoint(9, 4)));
    EXPECT_TRUE(C2DRectangle().IsEmpty());
}

TEST(Rectangle, Normalize)
{
    // Width -4 at x 10 spans 6 to 10, so x becomes 6 and the width 4; y goes from 10 to 4 in the
    // same way.
    C2DRectangle r(10, 10, -4, -6);
    r.Normalize();
    EXPECT_EQ(C2DRectangle(6, 4, 4, 6), r);
    C2DRectangle s(1, 1, 3, -2);
    s.Normalize();
    EXPECT_EQ(C2DRectangle(1, -1, 3, 2), s);
}

TEST(Rectangle, Intersection)
{
    EXPECT_EQ(C2DRectangle(5, 5, 5, 5),
              C2DRectangle::Intersection(C2DRectangle(0, 0, 10, 10), C2DRectangle(5, 5, 10, 10)));
    // Without overlap the size is 0 on the separated axis, not negative. x is the larger left
    // edge, 20, and the other axis keeps its overlap of 5.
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
    // The result must stay a single rectangle, so a cut happens only when the other one spans the
    // full width or height and covers an edge.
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
        C2DRectangle r(0, 0, 100, 50);
        r.Subtract(c.other);
        EXPECT_EQ(c.expected, r);
    }
}
