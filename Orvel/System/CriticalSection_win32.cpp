/*
 * Keeps a Windows critical section inside the object's raw byte buffer: the constructor builds it
 * there, the other members reach it through Section, and the destructor deletes it.
 */
#include "Orvel/System/CriticalSection.h"

#include <windows.h>

#include <new>

namespace Orvel::System
{

namespace
{

CRITICAL_SECTION* Section(unsigned char* room)
{
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(room));
}

} // namespace

CCriticalSection::CCriticalSection()
{
    // Stops the build if the header's fixed buffer cannot hold the system's structure.
    static_assert(sizeof(CRITICAL_SECTION) <= kSectionBytes, "the room of the critical section is too small");
    static_assert(alignof(CRITICAL_SECTION) <= alignof(void*),
                  "the critical section needs a wider alignment");
    InitializeCriticalSection(new (m_section) CRITICAL_SECTION);
}

CCriticalSection::~CCriticalSection()
{
    // No thread may still hold or wait for the section here.
    DeleteCriticalSection(Section(m_section));
}

void CCriticalSection::Lock()
{
    EnterCriticalSection(Section(m_section));
}

void CCriticalSection::Unlock()
{
    LeaveCriticalSection(Section(m_section));
}

bool CCriticalSection::TryLock()
{
    return TryEnterCriticalSection(Section(m_section)) != FALSE;
}

} // namespace Orvel::System
