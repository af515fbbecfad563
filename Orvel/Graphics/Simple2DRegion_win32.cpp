/*
 * Wraps a GDI region and converts between its corner coordinates and rectangles given as position
 * and size. Intersect and Offset change the held region in place, while Clone and
 * GetIntersectionBox work on temporary or new regions and leave it as it was. Sums and differences
 * are taken in 64 bits and clamped, so huge rectangles do not wrap around.
 */
#include "Orvel/Graphics/Simple2DRegion_win32.h"

#include <cstdint>
#include <limits>
#include <new>

namespace Orvel::Graphics
{

namespace
{

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;

int ClampToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

HRGN CreateRectangleRegion(const C2DRectangle& r)
{
    // GDI takes corners, with right and bottom exclusive: x 10 and width 5 give right 15. With x
    // 2147483000 and width 1000 the sum passes the int range and is cut to 2147483647.
    return CreateRectRgn(r.x, r.y, ClampToInt(int64_t(r.x) + r.width), ClampToInt(int64_t(r.y) + r.height));
}

C2DRectangle BoxOf(HRGN region)
{
    RECT box = {};
    if (!region || GetRgnBox(region, &box) == ERROR)
        return C2DRectangle();
    return C2DRectangle(box.left, box.top, ClampToInt(int64_t(box.right) - box.left),
                        ClampToInt(int64_t(box.bottom) - box.top));
}

} // namespace

CSimple2DRegion::CSimple2DRegion(const C2DRectangle& rectangle)
    : m_region(CreateRectangleRegion(rectangle)), m_owned(true)
{
}

CSimple2DRegion::CSimple2DRegion(HRGN region, bool owned) : m_region(region), m_owned(owned) {}

CSimple2DRegion::~CSimple2DRegion()
{
    if (m_owned && m_region)
        DeleteObject(m_region);
}

C2DRectangle CSimple2DRegion::GetBoundingBox() const
{
    return BoxOf(m_region);
}

bool CSimple2DRegion::IsEmpty() const
{
    const C2DRectangle box = GetBoundingBox();
    return box.width == 0 || box.height == 0;
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
    // CombineRgn needs an existing destination region, so an empty one is made first. Without a
    // source region the clone simply keeps this empty one.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (copy && m_region)
        CombineRgn(copy, m_region, nullptr, RGN_COPY);
    CSimple2DRegion* clone = new (std::nothrow) CSimple2DRegion(copy, true);
    if (!clone && copy)
        DeleteObject(copy);
    return clone;
}

void CSimple2DRegion::Intersect(const C2DRectangle& rectangle)
{
    if (!m_region)
        return;
    HRGN other = CreateRectangleRegion(rectangle);
    if (!other)
        return;
    // The destination may also be a source, so the handle stays the same; for a region that is not
    // owned, its owner sees the change too.
    CombineRgn(m_region, m_region, other, RGN_AND);
    DeleteObject(other);
}

void CSimple2DRegion::Offset(const C2DPoint& delta)
{
    if (m_region)
        OffsetRgn(m_region, delta.x, delta.y);
}

C2DRectangle CSimple2DRegion::GetIntersectionBox(const C2DRectangle& rectangle) const
{
    if (!m_region)
        return C2DRectangle();
    HRGN other = CreateRectangleRegion(rectangle);
    HRGN common = CreateRectRgn(0, 0, 0, 0);
    C2DRectangle box;
    // The result goes to a separate region: a 10 x 10 region at (0, 0) and a 10 x 10 rectangle at
    // (5, 5) give a 5 x 5 box at (5, 5).
    if (other && common && CombineRgn(common, m_region, other, RGN_AND) != ERROR)
        box = BoxOf(common);
    if (other)
        DeleteObject(other);
    if (common)
        DeleteObject(common);
    return box;
}

} // namespace Orvel::Graphics
