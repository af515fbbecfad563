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

namespace Orvel::Graphics
{

// A loaded picture: a GDI bitmap and what GDI reports about it.
class IImage
{
public:
    virtual HBITMAP GetHandle() const = 0;
    virtual HBITMAP GetHandle() = 0;
    // Width and height in pixels; 0 x 0 when GDI cannot describe the handle.
    virtual C2DSize GetSize() const = 0;
    // Bits per pixel; 0 when GDI cannot describe the handle.
    virtual uint32_t GetBitsPerPixel() const = 0;
    virtual ~IImage() {}
};

// A holder of a picture shared by reference count: every holder refers to the
// same handle record, and the bitmap dies with the last holder.
class ISharedImage : public virtual IImage
{
public:
    // A new holder of the same record, owned by the caller.
    virtual ISharedImage* Clone() const = 0;
    virtual ISharedImage* Clone() = 0;
    // The number of holders of the record (0 for a holder without one).
    virtual uint32_t GetReferenceCount() const = 0;
};

} // namespace Orvel::Graphics
