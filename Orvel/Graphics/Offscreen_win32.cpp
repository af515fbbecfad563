/*
 * Keeps a bitmap in a counted record and makes drawing surfaces for it on fresh memory DCs. The
 * base class starts with a record of a null handle, and Attach swaps in a real bitmap, which is
 * how the device-dependent variant fills itself during construction. Drawing then selects that
 * bitmap into the new surface's DC. GDI lets a bitmap be selected into one DC at a time, so a
 * surface should be gone before the next is made.
 */
#include "Orvel/Graphics/Offscreen_win32.h"

#include <new>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DrawSurface_win32.h"

namespace Orvel::Graphics
{

namespace
{

// A surface on a memory DC into which an off-screen's bitmap is selected. It
// deletes the DC, never the bitmap, and must be destroyed before its
// off-screen.
class COffscreenSurface : public CDrawSurface
{
public:
    COffscreenSurface(HDC dc, HGDIOBJ previous) : CDrawSurface(dc), m_previous(previous) {}
    // Runs before the base destructor, while the DC still exists, so that the bitmap is deselected
    // and can be selected elsewhere or deleted.
    ~COffscreenSurface() override
    {
        if (m_previous && GetDC())
            SelectObject(GetDC(), m_previous);
    }

private:
    HGDIOBJ m_previous;
};

IDrawSurface* NewOffscreenSurface(HBITMAP bitmap, const IDrawSurface* reference)
{
    if (!bitmap)
        return nullptr;
    HDC dc = CreateCompatibleDC(reference ? reference->GetDC() : nullptr);
    if (!dc)
        return nullptr;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    COffscreenSurface* surface = new (std::nothrow) COffscreenSurface(dc, previous);
    if (!surface)
    {
        // No surface took the DC over, so the bitmap is deselected and the DC deleted by hand.
        if (previous)
            SelectObject(dc, previous);
        DeleteDC(dc);
    }
    return surface;
}

} // namespace

COffscreen::COffscreen() : m_record(new (std::nothrow) CSharedGDIHandle(nullptr)) {}

COffscreen::~COffscreen()
{
    ReleaseRecord();
}

void COffscreen::ReleaseRecord()
{
    // The member is cleared first because Release notifies listeners and may delete the record.
    CSharedGDIHandle* record = m_record;
    m_record = nullptr;
    if (record)
        record->Release();
}

void COffscreen::Attach(HBITMAP handle)
{
    // Attaching the handle already held keeps it (releasing first would delete it).
    if (handle && handle == GetHandle())
        return;
    ReleaseRecord();
    m_record = new (std::nothrow) CSharedGDIHandle(handle);
    if (!m_record && handle)
        DeleteObject(handle);
}

HBITMAP COffscreen::GetHandle() const
{
    return m_record ? static_cast<HBITMAP>(m_record->GetHandle()) : nullptr;
}

HBITMAP COffscreen::GetHandle()
{
    return m_record ? static_cast<HBITMAP>(m_record->GetHandle()) : nullptr;
}

C2DSize COffscreen::GetSize() const
{
    return GetBitmapSize(GetHandle());
}

IDrawSurface* COffscreen::CreateDrawSurface(const IDrawSurface* reference) const
{
    return NewOffscreenSurface(GetHandle(), reference);
}

IDrawSurface* COffscreen::CreateDrawSurface(const IDrawSurface* reference)
{
    return NewOffscreenSurface(GetHandle(), reference);
}

CDDBOffscreen::CDDBOffscreen(const C2DSize& size, const IDrawSurface* reference)
{
    // Returning here leaves the base's null-handle record, so CreateDrawSurface gives null.
    if (size.width == 0 || size.height == 0)
        return;
    HDC referenceDC = reference ? reference->GetDC() : nullptr;
    if (referenceDC)
    {
        // For a memory DC, the format follows the bitmap selected in it, so a fresh one yields a
        // monochrome bitmap.
        Attach(CreateCompatibleBitmap(referenceDC, size.width, size.height));
        return;
    }
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return;
    Attach(CreateCompatibleBitmap(screen, size.width, size.height));
    ReleaseDC(nullptr, screen);
}

} // namespace Orvel::Graphics
