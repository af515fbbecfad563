/*
 * Counts the holders of one GDI object and deletes it with the last.
 */
#include "Orvel/Graphics/SharedGDIHandle_win32.h"

#include "Orvel/Core/Assert.h"

namespace Orvel::Graphics
{

CSharedGDIHandle::CSharedGDIHandle(HGDIOBJ handle) : m_handle(handle) {}

CSharedGDIHandle::~CSharedGDIHandle()
{
    if (m_handle)
        DeleteObject(m_handle);
}

void CSharedGDIHandle::AddReference()
{
    ++m_count;
    Notify();
}

void CSharedGDIHandle::Release()
{
    ORVEL_ASSERT(m_count > 0);
    if (m_count > 0)
        --m_count;
    // Listeners are told before the deletion, so at count 0 they still find the record and its
    // handle alive.
    Notify();
    if (m_count == 0)
        delete this;
}

} // namespace Orvel::Graphics
