#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

class IDrawSurface;

// An off-screen bitmap that widgets paint into before copying it to the screen.
class IOffscreen
{
public:
    // The bitmap (may be null).
    virtual HBITMAP GetHandle() const = 0;
    virtual HBITMAP GetHandle() = 0;
    // Width and height of the bitmap; (0, 0) without one.
    virtual C2DSize GetSize() const = 0;
    // A surface on a new memory DC (compatible with the reference's DC, or the
    // screen's without a reference) with the bitmap selected, owned by the
    // caller and destroyed before the off-screen; null without a bitmap.
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const = 0;
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) = 0;
    virtual ~IOffscreen() {}
};

} // namespace Orvel::Graphics
