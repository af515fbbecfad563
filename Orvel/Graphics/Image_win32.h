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
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/Graphics/SharedGDIHandle_win32.h"

namespace Orvel::Graphics
{

// A picture held through a shared handle record; the record (and with its
// last holder the bitmap) is released when the image is destroyed.
class CImage : public virtual IImage
{
public:
    // Takes the handle over: a new record with count 1 (null allowed).
    explicit CImage(HBITMAP handle);
    // Shares the record (count + 1); a null record gives an image without one.
    explicit CImage(CSharedGDIHandle* record);
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() override;

    HBITMAP GetHandle() const override;
    HBITMAP GetHandle() override;
    C2DSize GetSize() const override;
    uint32_t GetBitsPerPixel() const override;

    // The record (null only after an allocation failure).
    CSharedGDIHandle* GetRecord() const { return m_record; }

protected:
    CSharedGDIHandle* m_record = nullptr;
};

// An image whose record further holders can share: how a bitmap hands its
// pixels to an image, and how the caches give every user a holder of its own.
class CSharedImage : public CImage, public virtual ISharedImage
{
public:
    explicit CSharedImage(HBITMAP handle) : CImage(handle) {}
    explicit CSharedImage(CSharedGDIHandle* record) : CImage(record) {}

    // A holder without a record clones into a holder of a null handle.
    ISharedImage* Clone() const override;
    ISharedImage* Clone() override;
    uint32_t GetReferenceCount() const override;
};

} // namespace Orvel::Graphics
