#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/Graphics/ISimple2DRegion.h"

namespace Orvel::Graphics
{

// A GDI region; deleted with the object when owned.
class CSimple2DRegion : public ISimple2DRegion
{
public:
    // An owned rectangle region.
    explicit CSimple2DRegion(const Orvel::Core::C2DRectangle& rectangle);
    // Wraps a region; owned says whether it is deleted with the object.
    CSimple2DRegion(HRGN region, bool owned);
    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
    ~CSimple2DRegion() override;

    Orvel::Core::C2DRectangle GetBoundingBox() const override;
    bool IsEmpty() const override;
    ISimple2DRegion* Clone() const override;
    void Intersect(const Orvel::Core::C2DRectangle& rectangle) override;
    void Offset(const Orvel::Core::C2DPoint& delta) override;
    Orvel::Core::C2DRectangle GetIntersectionBox(const Orvel::Core::C2DRectangle& rectangle) const override;

    HRGN GetHandle() const { return m_region; }

private:
    HRGN m_region;
    bool m_owned;
};

} // namespace Orvel::Graphics
