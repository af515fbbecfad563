#pragma once

#include <vector>

#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/LayoutArithmetic.h"
#include "Orvel/Layout/LayoutCell.h"

namespace LayoutTest
{

using Orvel::Core::C2DPoint;
using Orvel::Graphics::C2DSize;

// A leaf cell of a natural size that counts its layout calls and remembers
// where it was arranged; 'destroyed' (when given) is set by its destructor.
class CProbeCell : public Orvel::Layout::CLayoutCell
{
public:
    explicit CProbeCell(C2DSize natural, bool* destroyed = nullptr) : natural(natural), destroyed(destroyed)
    {
    }
    ~CProbeCell() override
    {
        if (destroyed)
            *destroyed = true;
    }

    void RemoveAllCells() override {}
    void UpdateSize() override
    {
        ++updates;
        if (!IsDirty())
            return;
        SetSize(natural);
        ClearDirty();
    }
    void Arrange(const C2DPoint& at) override
    {
        ++arranges;
        StorePosition(at);
    }

    void SetNatural(C2DSize size)
    {
        natural = size;
        Relayout();
    }

    C2DSize natural;
    bool* destroyed;
    int updates = 0;
    int arranges = 0;
};

// The rectangle of a cell as (x, y, width, height).
struct CRect
{
    int x, y, w, h;
    bool operator==(const CRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

inline CRect RectOf(Orvel::Layout::CLayoutCell& cell)
{
    return CRect{cell.GetPosition().x, cell.GetPosition().y, cell.GetSize().width, cell.GetSize().height};
}

inline std::ostream& operator<<(std::ostream& out, const CRect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

// A rectangle is sound when its size is 0 .. kMaxExtent and its position
// inside the coordinate range.
inline bool IsBounded(const CRect& r)
{
    using namespace Orvel::Layout;
    return r.w >= 0 && r.h >= 0 && r.w <= kMaxExtent && r.h <= kMaxExtent && r.x >= -kMaxCoordinate &&
           r.x <= kMaxCoordinate && r.y >= -kMaxCoordinate && r.y <= kMaxCoordinate;
}

} // namespace LayoutTest
