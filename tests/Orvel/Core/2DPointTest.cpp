/*
 * Checks the arithmetic and comparison of points, and the rule for a point in a rectangle: the
 * left and top edges belong to it, the right and bottom ones do not.
 */
#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Orvel::Core;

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
    // The rectangle covers 10 to 14 on both axes; 10 + 5 = 15 is already outside.
    const Case cases[] = {{10, 10, true},  {14, 14, true}, {15, 10, false},
                          {10, 15, false}, {9, 12, false}, {12, 9, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, C2DPoint(c.x, c.y).IsIn(r)) << c.x << "," << c.y;
        EXPECT_EQ(c.inside, r.Contains(C2DPoint(c.x, c.y)));
    }
    // A zero or negative size holds no point, not even the rectangle's own origin.
    EXPECT_FALSE(C2DPoint(0, 0).IsIn(C2DRectangle(0, 0, 0, 10)));
    EXPECT_FALSE(C2DPoint(0, 0).IsIn(C2DRectangle(0, 0, 10, -1)));
    // INT_MAX - 5 + INT_MAX does not fit in an int, so the edge test cannot rest on a plain int
    // sum.
    EXPECT_TRUE(C2DPoint(INT_MAX - 1, 0).IsIn(C2DRectangle(INT_MAX - 5, 0, INT_MAX, 1)));
}
