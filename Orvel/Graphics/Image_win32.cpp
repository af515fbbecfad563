/*
 * Gives images their bitmap through a counted record: constructing from a record adds a holder,
 * destroying one gives it back, and cloning adds another without copying pixels. Handle, size and
 * depth are read through the record on each call.
 */
#include "Orvel/Graphics/Image_win32.h"

#include <new>

#include "Orvel/Graphics/Bitmap_win32.h"

namespace Orvel::Graphics
{

CImage::CImage(HBITMAP handle) : m_record(new (std::nothrow) CSharedGDIHandle(handle))
{
    // without a record nobody would ever delete the handle
    if (!m_record && handle)
        DeleteObject(handle);
}

CImage::CImage(CSharedGDIHandle* record) : m_record(record)
{
    if (m_record)
        m_record->AddReference();
}

CImage::~CImage()
{
    if (m_record)
        m_record->Release();
}

HBITMAP CImage::GetHandle() const
{
    return m_record ? static_cast<HBITMAP>(m_record->GetHandle()) : nullptr;
}

HBITMAP CImage::GetHandle()
{
    return m_record ? static_cast<HBITMAP>(m_record->GetHandle()) : nullptr;
}

C2DSize CImage::GetSize() const
{
    return GetBitmapSize(GetHandle());
}

uint32_t CImage::GetBitsPerPixel() const
{
    return GetBitmapBitsPerPixel(GetHandle());
}

ISharedImage* CSharedImage::Clone() const
{
    // The cast picks the handle constructor, since a bare nullptr would fit both pointer
    // constructors.
    if (!m_record)
        return new CSharedImage(static_cast<HBITMAP>(nullptr));
    // Constructing from the record raises its count, say from 1 to 2.
    return new CSharedImage(m_record);
}

ISharedImage* CSharedImage::Clone()
{
    return static_cast<const CSharedImage*>(this)->Clone();
}

uint32_t CSharedImage::GetReferenceCount() const
{
    return m_record ? m_record->GetReferenceCount() : 0;
}

} // namespace Orvel::Graphics
