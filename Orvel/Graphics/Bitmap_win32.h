#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/SharedGDIHandle_win32.h"

namespace Orvel::Graphics
{

// A bitmap held through a shared handle record. Implements IBitmap once for the
// whole family.
class CBitmap : public virtual IBitmap
{
public:
    // Takes the handle over (null allowed).
    explicit CBitmap(HBITMAP handle);
    // Shares the record (one more holder).
    explicit CBitmap(CSharedGDIHandle* record);
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override;

    // Releases the current record and holds a new one for the handle (a null
    // handle also gets a record).
    virtual void Attach(HBITMAP handle);

    HBITMAP GetHandle() const override;
    C2DSize GetSize() const override;
    uint32_t GetBitsPerPixel() const override;
    const void* GetBits() const override;
    void* GetBits() override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) override;
    void Clear() override;
    ISharedImage* CreateImage() override;
    IRGBPixelAccess* CreateRGBPixelAccess() const override;
    IRGBPixelAccess* CreateRGBPixelAccess() override;

    // The record (null only after an allocation failure).
    CSharedGDIHandle* GetRecord() const { return m_record; }

protected:
    // Releases the record; the bitmap then holds none.
    void ReleaseRecord();

    CSharedGDIHandle* m_record = nullptr;
};

// A bitmap whose handle record can be shared with further holders.
class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
    // A record with a null handle.
    CSharedBitmap();
    // Shares the record.
    explicit CSharedBitmap(CSharedGDIHandle* record);

    ISharedBitmap* Clone() const override;
    ISharedBitmap* Clone() override;
    uint32_t GetReferenceCount() const override;
};

// A DIB section of a chosen depth (1, 8, 16, 24 or 32 bits per pixel) whose
// pixel memory is reached directly. An empty one (size below 1 x 1) still
// knows its depth and re-creates its section at that depth.
class CDIBBitmap : public CSharedBitmap
{
public:
    CDIBBitmap(const C2DSize& size, uint32_t bitsPerPixel);

    // With a handle: GDI's answer (0 on failure), which is remembered; without:
    // the remembered depth.
    uint32_t GetBitsPerPixel() const override;

    // A new zeroed section of that size when it differs from GetSize and both
    // width and height are at least 1; below 1 x 1 the bitmap becomes empty.
    // The old pixels are not kept, and the pixel memory pointer changes.
    void SetSize(const C2DSize& size);

private:
    mutable uint32_t m_bitsPerPixel;
};

// An IBitmap view of a bitmap that belongs to somebody else (the bitmap
// selected into a device context). Its owner detaches before destroying it.
class CBitmapAdapter : public CBitmap
{
public:
    explicit CBitmapAdapter(HBITMAP handle) : CBitmap(handle) {}

    // Returns the handle and takes it out of the record, so that releasing the
    // record deletes nothing.
    virtual HBITMAP Detach();
};

// A DIB section (rows bottom-up, zeroed; a black and white palette for 1 bit,
// 256 greys for 8 bits); null when the size is below 1 x 1 or GDI fails.
HBITMAP CreateDIBSectionBitmap(const C2DSize& size, uint32_t bitsPerPixel);

// A 24-bit bitmap with a positive size becomes a 32-bit DIB section with alpha
// 255 (the source is deleted); any other bitmap, or when the section cannot be
// made, comes back unchanged.
HBITMAP ConvertTo32BitDIB(HBITMAP handle);

// One pixel read safely: a point outside the bitmap, or a bitmap without pixel
// access, reads as black.
CRGBColor GetBitmapPixel(const IBitmap& bitmap, const Orvel::Core::C2DPoint& point);

// What GDI reports about a bare bitmap handle: the pixel memory of a DIB
// section (null when none), bits per pixel (0 on failure), the size (0 x 0 on
// failure).
void* GetBitmapBits(HBITMAP handle);
uint32_t GetBitmapBitsPerPixel(HBITMAP handle);
C2DSize GetBitmapSize(HBITMAP handle);
// The bitmap selected into the DC when it has pixel memory, else null.
HBITMAP GetDIBSectionOfDC(HDC dc);
// Whether the file exists, can be read and holds all the BMP data its headers
// promise; 'reason' (may be null) gets a short text when not.
bool IsLoadableBMPFile(const char* path, const char** reason);
// Loads a BMP file as a DIB section; null for a null or empty path or when the
// file cannot be loaded. A file that holds less than its headers promise is
// refused before the system's loader reads it.
HBITMAP LoadBitmapFile(const char* path);

} // namespace Orvel::Graphics
