#include "Orvel/Graphics/Bitmap_win32.h"

#include <cstdint>

#include <cstring>
#include <new>
#include <vector>

#include "Orvel/Graphics/BMPFileCheck.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/DIBPixelAccess.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/Image_win32.h"
#include "Orvel/Graphics/PixelAccess_win32.h"

namespace Orvel::Graphics
{

namespace
{

bool ReadBitmap(HBITMAP handle, BITMAP& info)
{
    info = BITMAP{};
    return handle && GetObjectA(handle, sizeof(BITMAP), &info) != 0;
}

// The length of one stored row of a DIB section; 0 for the depths Clear
// leaves alone.
int64_t ClearRowBytes(uint32_t bitsPerPixel, int32_t width)
{
    switch (bitsPerPixel)
    {
    case 8:
        return ((int64_t(width) * 8 + 31) / 8) & ~int64_t(3);
    case 16:
        return (int64_t(width) + width % 2) * 2;
    case 24:
        return ((int64_t(width) * 24 + 31) / 8) & ~int64_t(3);
    case 32:
        return int64_t(width) * 4;
    default:
        return 0;
    }
}

template <class TIterator> IRGBPixelAccess* NewDIBPixelAccess(void* bits, const C2DSize& size)
{
    return new (std::nothrow) TDIBPixelAccess<TIterator>(bits, size.width, size.height);
}

IRGBPixelAccess* NewPixelAccess(const IBitmap& bitmap, void* bits)
{
    if (!bits)
        return nullptr;
    const C2DSize size = bitmap.GetSize();
    switch (bitmap.GetBitsPerPixel())
    {
    case 8:
        return NewDIBPixelAccess<CDIB8MonoIterator>(bits, size);
    case 16:
        return NewDIBPixelAccess<CDIB16BGRIterator>(bits, size);
    case 24:
        return NewDIBPixelAccess<CDIB24BGRIterator>(bits, size);
    case 32:
        return NewDIBPixelAccess<CDIB32BGRIterator>(bits, size);
    default:
    {
        // A reader that cannot reach the pixels would read every pixel as
        // white: no access at all is the honest answer.
        CSysBitmapPixelAccess* access = new (std::nothrow) CSysBitmapPixelAccess(bitmap);
        if (access && !access->HasSurface())
        {
            delete access;
            return nullptr;
        }
        return access;
    }
    }
}

IDrawSurface* NewBitmapDrawSurface(HBITMAP handle, const IDrawSurface* reference)
{
    HDC dc = CreateCompatibleDC(reference ? reference->GetDC() : nullptr);
    if (!dc)
        return nullptr;
    HGDIOBJ previous = SelectObject(dc, handle);
    CBitmapSurface* surface = CreateBitmapSurfaceForDC(dc);
    if (!surface)
    {
        if (previous)
            SelectObject(dc, previous);
        DeleteDC(dc);
        return nullptr;
    }
    surface->SetPreviousBitmap(previous);
    return surface;
}

} // namespace

// ---- CBitmap

CBitmap::CBitmap(HBITMAP handle)
{
    Attach(handle);
}

CBitmap::CBitmap(CSharedGDIHandle* record) : m_record(record)
{
    if (m_record)
        m_record->AddReference();
}

CBitmap::~CBitmap()
{
    ReleaseRecord();
}

void CBitmap::ReleaseRecord()
{
    CSharedGDIHandle* record = m_record;
    m_record = nullptr;
    if (record)
        record->Release();
}

void CBitmap::Attach(HBITMAP handle)
{
    // Attaching the handle already held keeps it (releasing first would delete it).
    if (handle && handle == GetHandle())
        return;
    ReleaseRecord();
    m_record = new (std::nothrow) CSharedGDIHandle(handle);
    // The bitmap was given away: without a record nobody would delete it.
    if (!m_record && handle)
        DeleteObject(handle);
}

HBITMAP CBitmap::GetHandle() const
{
    return m_record ? static_cast<HBITMAP>(m_record->GetHandle()) : nullptr;
}

C2DSize CBitmap::GetSize() const
{
    return GetBitmapSize(GetHandle());
}

uint32_t CBitmap::GetBitsPerPixel() const
{
    return GetBitmapBitsPerPixel(GetHandle());
}

const void* CBitmap::GetBits() const
{
    return GetBitmapBits(GetHandle());
}

void* CBitmap::GetBits()
{
    return GetBitmapBits(GetHandle());
}

IDrawSurface* CBitmap::CreateDrawSurface(const IDrawSurface* reference) const
{
    return NewBitmapDrawSurface(GetHandle(), reference);
}

IDrawSurface* CBitmap::CreateDrawSurface(const IDrawSurface* reference)
{
    return NewBitmapDrawSurface(GetHandle(), reference);
}

void CBitmap::Clear()
{
    void* bits = GetBits();
    if (!bits)
        return;
    const C2DSize size = GetSize();
    const int64_t rowBytes = ClearRowBytes(GetBitsPerPixel(), size.width);
    if (rowBytes > 0 && size.height > 0)
    {
        GdiFlush();
        std::memset(bits, 0, size_t(rowBytes * size.height));
    }
}

ISharedImage* CBitmap::CreateImage()
{
    return new (std::nothrow) CSharedImage(m_record);
}

IRGBPixelAccess* CBitmap::CreateRGBPixelAccess() const
{
    return NewPixelAccess(*this, GetBitmapBits(GetHandle()));
}

IRGBPixelAccess* CBitmap::CreateRGBPixelAccess()
{
    return NewPixelAccess(*this, GetBits());
}

// ---- CSharedBitmap

CSharedBitmap::CSharedBitmap() : CBitmap(HBITMAP(nullptr)) {}

CSharedBitmap::CSharedBitmap(CSharedGDIHandle* record) : CBitmap(record) {}

ISharedBitmap* CSharedBitmap::Clone() const
{
    if (!m_record)
        return new (std::nothrow) CSharedBitmap();
    return new (std::nothrow) CSharedBitmap(m_record);
}

ISharedBitmap* CSharedBitmap::Clone()
{
    return static_cast<const CSharedBitmap*>(this)->Clone();
}

uint32_t CSharedBitmap::GetReferenceCount() const
{
    return m_record ? m_record->GetReferenceCount() : 0;
}

// ---- CDIBBitmap

CDIBBitmap::CDIBBitmap(const C2DSize& size, uint32_t bitsPerPixel) : m_bitsPerPixel(bitsPerPixel)
{
    Attach(CreateDIBSectionBitmap(size, bitsPerPixel));
}

uint32_t CDIBBitmap::GetBitsPerPixel() const
{
    if (GetHandle())
        m_bitsPerPixel = GetBitmapBitsPerPixel(GetHandle());
    return m_bitsPerPixel;
}

void CDIBBitmap::SetSize(const C2DSize& size)
{
    if (size == GetSize())
        return;
    if (size.width >= 1 && size.height >= 1)
        Attach(CreateDIBSectionBitmap(size, GetBitsPerPixel()));
    else
        Attach(nullptr);
}

// ---- CBitmapAdapter

HBITMAP CBitmapAdapter::Detach()
{
    const HBITMAP handle = GetHandle();
    if (m_record)
        m_record->SetHandle(nullptr);
    return handle;
}

// ---- functions

HBITMAP CreateDIBSectionBitmap(const C2DSize& size, uint32_t bitsPerPixel)
{
    if (size.width < 1 || size.height < 1)
        return nullptr;
    // Only these depths have a defined layout (and, for 1 and 8 bits, the
    // palette GDI reads).
    int paletteEntries = 0;
    switch (bitsPerPixel)
    {
    case 1:
        paletteEntries = 2;
        break;
    case 8:
        paletteEntries = 256;
        break;
    case 16:
    case 24:
    case 32:
        break;
    default:
        return nullptr;
    }
    std::vector<uint32_t> block((sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * paletteEntries + 3) / 4, 0u);
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = size.width;
    info->bmiHeader.biHeight = size.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bitsPerPixel);
    info->bmiHeader.biCompression = BI_RGB;
    RGBQUAD* palette = info->bmiColors;
    if (bitsPerPixel == 1)
    {
        palette[1].rgbRed = palette[1].rgbGreen = palette[1].rgbBlue = 255;
    }
    else if (bitsPerPixel == 8)
    {
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    }
    void* bits = nullptr;
    return CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

HBITMAP ConvertTo32BitDIB(HBITMAP handle)
{
    BITMAP source;
    if (!ReadBitmap(handle, source) || source.bmBitsPixel != 24 || source.bmWidth <= 0 ||
        source.bmHeight <= 0)
        return handle;
    const C2DSize size(source.bmWidth, source.bmHeight);
    HBITMAP converted = CreateDIBSectionBitmap(size, 32);
    void* bits = GetBitmapBits(converted);
    if (!bits)
    {
        if (converted)
            DeleteObject(converted);
        return handle;
    }
    HDC sourceDC = CreateCompatibleDC(nullptr);
    HDC targetDC = CreateCompatibleDC(nullptr);
    if (!sourceDC || !targetDC)
    {
        if (sourceDC)
            DeleteDC(sourceDC);
        if (targetDC)
            DeleteDC(targetDC);
        DeleteObject(converted);
        return handle;
    }
    HGDIOBJ oldSource = SelectObject(sourceDC, handle);
    HGDIOBJ oldTarget = SelectObject(targetDC, converted);
    BitBlt(targetDC, 0, 0, size.width, size.height, sourceDC, 0, 0, SRCCOPY);
    SelectObject(sourceDC, oldSource);
    SelectObject(targetDC, oldTarget);
    DeleteDC(sourceDC);
    DeleteDC(targetDC);
    DeleteObject(handle);
    GdiFlush();
    uint32_t* pixels = static_cast<uint32_t*>(bits);
    const int64_t count = int64_t(size.width) * size.height;
    for (int64_t i = 0; i < count; ++i)
        pixels[i] |= 0xFF000000u;
    return converted;
}

CRGBColor GetBitmapPixel(const IBitmap& bitmap, const Orvel::Core::C2DPoint& point)
{
    const C2DSize size = bitmap.GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return CRGBColor(0, 0, 0);
    IRGBPixelAccess* access = bitmap.CreateRGBPixelAccess();
    if (!access)
        return CRGBColor(0, 0, 0);
    const CRGBColor color = access->GetPixel(point);
    delete access;
    return color;
}

void* GetBitmapBits(HBITMAP handle)
{
    BITMAP info;
    return ReadBitmap(handle, info) ? info.bmBits : nullptr;
}

uint32_t GetBitmapBitsPerPixel(HBITMAP handle)
{
    BITMAP info;
    return ReadBitmap(handle, info) ? info.bmBitsPixel : 0u;
}

C2DSize GetBitmapSize(HBITMAP handle)
{
    BITMAP info;
    return ReadBitmap(handle, info) ? C2DSize(info.bmWidth, info.bmHeight) : C2DSize();
}

HBITMAP GetDIBSectionOfDC(HDC dc)
{
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    return GetBitmapBits(bitmap) ? bitmap : nullptr;
}

bool IsLoadableBMPFile(const char* path, const char** reason)
{
    const char* ignored = nullptr;
    if (!reason)
        reason = &ignored;
    if (!path || !*path)
    {
        *reason = "no file name";
        return false;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        *reason = "the file is missing or cannot be opened";
        return false;
    }
    LARGE_INTEGER size = {};
    uint8_t start[kBMPCheckBytes] = {};
    DWORD read = 0;
    const bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
                    ReadFile(file, start, DWORD(sizeof(start)), &read, nullptr);
    CloseHandle(file);
    if (!ok)
    {
        *reason = "the file cannot be read";
        return false;
    }
    return IsBMPFileComplete(start, read, uint64_t(size.QuadPart), reason);
}

HBITMAP LoadBitmapFile(const char* path)
{
    // the system's loader reads pixels wherever the headers say
    if (!IsLoadableBMPFile(path, nullptr))
        return nullptr;
    return static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
}

} // namespace Orvel::Graphics
