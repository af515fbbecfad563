#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IRGBPixelAccess.h"

namespace Orvel::Graphics
{

class IDrawSurface;
class ISharedImage;

// A GDI bitmap. Every object returned by a Create operation is owned by the
// caller and must be destroyed before the bitmap is resized or destroyed.
class IBitmap
{
public:
    // The bitmap handle (null when there is none).
    virtual HBITMAP GetHandle() const = 0;
    // Width and height; 0 x 0 when GDI cannot describe the handle.
    virtual C2DSize GetSize() const = 0;
    // Bits per pixel; 0 when GDI cannot describe the handle.
    virtual uint32_t GetBitsPerPixel() const = 0;
    // The pixel memory; non-null only for a DIB section.
    virtual const void* GetBits() const = 0;
    virtual void* GetBits() = 0;
    // A draw surface on a new memory DC (compatible with the reference's DC,
    // or the screen's without a reference) with this bitmap selected; null
    // when none can be made.
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const = 0;
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) = 0;
    // Zeroes the pixel memory (DIB sections of 8, 16, 24 and 32 bits).
    virtual void Clear() = 0;
    // A new image sharing this bitmap's handle record.
    virtual ISharedImage* CreateImage() = 0;
    // Pixel access on the pixel memory, or through GDI for other depths; null
    // when the bitmap has no pixel memory.
    virtual IRGBPixelAccess* CreateRGBPixelAccess() const = 0;
    virtual IRGBPixelAccess* CreateRGBPixelAccess() = 0;
    virtual ~IBitmap() {}
};

// A bitmap whose handle any number of holders share.
class ISharedBitmap : public virtual IBitmap
{
public:
    // A new holder of the same handle record (count + 1), owned by the caller.
    virtual ISharedBitmap* Clone() const = 0;
    virtual ISharedBitmap* Clone() = 0;
    // How many holders share the handle.
    virtual uint32_t GetReferenceCount() const = 0;
};

} // namespace Orvel::Graphics
