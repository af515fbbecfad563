/*
 * Checks a region class that wraps a GDI HRGN, from construction through clipping, moving and
 * copying to the release of the handle. Results are read back mostly as bounding boxes, which
 * SameBox compares and prints on a mismatch. The last tests build raw handles with CreateRectRgn
 * and pass a flag that says whether the region object takes over their deletion.
 */
#include "Orvel/Graphics/Simple2DRegion_win32.h"

#include <gtest/gtest.h>

#include <memory>

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::CSimple2DRegion;
using Orvel::Graphics::ISimple2DRegion;

namespace
{

::testing::AssertionResult SameBox(const C2DRectangle& expected, const C2DRectangle& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.width << ", "
           << expected.height << ") got (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
           << actual.height << ")";
}

} // namespace

TEST(Simple2DRegion, BoundingBoxOfARectangle)
{
    CSimple2DRegion region(C2DRectangle(3, 4, 10, 5));
    EXPECT_TRUE(SameBox(C2DRectangle(3, 4, 10, 5), region.GetBoundingBox()));
    EXPECT_FALSE(region.IsEmpty());
    // A RECT holds edges, not extents: right is 3 + 10 = 13 and bottom is 4 + 5 = 9.
    RECT box = {};
    ASSERT_EQ(SIMPLEREGION, GetRgnBox(region.GetHandle(), &box));
    EXPECT_EQ(13, box.right);
    EXPECT_EQ(9, box.bottom);
}

TEST(Simple2DRegion, EmptyRectanglesGiveEmptyRegions)
{
    const C2DRectangle rows[] = {C2DRectangle(3, 4, 0, 5), C2DRectangle(3, 4, 5, 0), C2DRectangle()};
    for (const C2DRectangle& rectangle : rows)
    {
        SCOPED_TRACE(testing::Message() << rectangle.width << " x " << rectangle.height);
        CSimple2DRegion region(rectangle);
        EXPECT_TRUE(region.IsEmpty());
    }
}

// A null handle must behave as an empty region: changing it has no effect, queries give a zero
// box, and Clone still returns an object.
TEST(Simple2DRegion, InvalidRegionHasAZeroBox)
{
    CSimple2DRegion region(nullptr, false);
    EXPECT_TRUE(SameBox(C2DRectangle(0, 0, 0, 0), region.GetBoundingBox()));
    EXPECT_TRUE(region.IsEmpty());
    region.Intersect(C2DRectangle(0, 0, 5, 5));
    region.Offset(C2DPoint(1, 1));
    EXPECT_TRUE(SameBox(C2DRectangle(0, 0, 0, 0), region.GetIntersectionBox(C2DRectangle(0, 0, 5, 5))));
    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsEmpty());
}

TEST(Simple2DRegion, IntersectKeepsTheCommonPart)
{
    struct Row
    {
        C2DRectangle with;
        C2DRectangle box;
        bool empty;
    };
    // The second row starts left of the region, so the common part runs from x 0 to -5 + 8 = 3.
    // The last row begins exactly at the right edge 10, which is exclusive, so nothing is shared
    // and the box falls back to zeros.
    const Row rows[] = {
        {C2DRectangle(5, 5, 20, 20), C2DRectangle(5, 5, 5, 5), false},
        {C2DRectangle(-5, 2, 8, 3), C2DRectangle(0, 2, 3, 3), false},
        {C2DRectangle(20, 20, 5, 5), C2DRectangle(0, 0, 0, 0), true},
        {C2DRectangle(10, 0, 5, 5), C2DRectangle(0, 0, 0, 0), true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.with.x << ", " << row.with.y);
        CSimple2DRegion region(C2DRectangle(0, 0, 10, 10));
        region.Intersect(row.with);
        EXPECT_TRUE(SameBox(row.box, region.GetBoundingBox()));
        EXPECT_EQ(row.empty, region.IsEmpty());
    }
}

TEST(Simple2DRegion, IntersectionBoxLeavesTheRegionUnchanged)
{
    CSimple2DRegion region(C2DRectangle(0, 0, 10, 10));
    // The query reaches to 55 and 56 but the region ends at 10, which leaves 10 - 5 = 5 by 10 - 6
    // = 4.
    EXPECT_TRUE(SameBox(C2DRectangle(5, 6, 5, 4), region.GetIntersectionBox(C2DRectangle(5, 6, 50, 50))));
    EXPECT_TRUE(SameBox(C2DRectangle(0, 0, 0, 0), region.GetIntersectionBox(C2DRectangle(30, 30, 5, 5))));
    EXPECT_TRUE(SameBox(C2DRectangle(0, 0, 10, 10), region.GetBoundingBox()));
}

TEST(Simple2DRegion, OffsetMovesTheRegion)
{
    CSimple2DRegion region(C2DRectangle(1, 2, 3, 4));
    region.Offset(C2DPoint(-5, 10));
    EXPECT_TRUE(SameBox(C2DRectangle(-4, 12, 3, 4), region.GetBoundingBox()));
}

TEST(Simple2DRegion, CloneIsIndependent)
{
    CSimple2DRegion region(C2DRectangle(1, 2, 3, 4));
    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(SameBox(C2DRectangle(1, 2, 3, 4), clone->GetBoundingBox()));
    // After the move the clone covers 3 x 4 from (101, 102), and the clip cuts it to its first
    // pixel. If both objects shared one handle, the original's box would change too.
    clone->Offset(C2DPoint(100, 100));
    clone->Intersect(C2DRectangle(101, 102, 1, 1));
    EXPECT_TRUE(SameBox(C2DRectangle(101, 102, 1, 1), clone->GetBoundingBox()));
    EXPECT_TRUE(SameBox(C2DRectangle(1, 2, 3, 4), region.GetBoundingBox()));
}

TEST(Simple2DRegion, CloneOfAComplexRegionKeepsItsShape)
{
    HRGN two = CreateRectRgn(0, 0, 2, 2);
    HRGN other = CreateRectRgn(8, 8, 10, 10);
    // The destination may be one of the sources. The result does not depend on other afterwards,
    // so other can be deleted at once.
    CombineRgn(two, two, other, RGN_OR);
    DeleteObject(other);
    // Ownership of two passes to region here, so the test must not delete it.
    CSimple2DRegion region(two, true);
    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    EXPECT_TRUE(SameBox(C2DRectangle(0, 0, 10, 10), clone->GetBoundingBox()));
    // the gap between the two parts is not in the copy
    EXPECT_TRUE(SameBox(C2DRectangle(0, 0, 0, 0), clone->GetIntersectionBox(C2DRectangle(3, 3, 4, 4))));
}

TEST(Simple2DRegion, NotOwnedRegionSurvives)
{
    HRGN handle = CreateRectRgn(0, 0, 4, 4);
    {
        CSimple2DRegion region(handle, false);
    }
    // GetObjectType returns 0 for a handle that is no longer valid. Nonzero means that the
    // destructor left the handle alone, so the test has to delete it itself.
    EXPECT_NE(0u, GetObjectType(handle));
    DeleteObject(handle);
}

TEST(Simple2DRegion, OwnedRegionIsDeleted)
{
    HRGN handle = CreateRectRgn(0, 0, 4, 4);
    {
        CSimple2DRegion region(handle, true);
    }
    EXPECT_EQ(0u, GetObjectType(handle));
}
