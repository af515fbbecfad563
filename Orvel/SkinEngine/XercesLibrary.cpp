/*
 * Counts the process's holds on Xerces-C under one mutex, so that the first hold initialises the
 * library and the last one terminates it.
 */
#include "Orvel/SkinEngine/XercesLibrary.h"

#include <mutex>

#include <xercesc/util/PlatformUtils.hpp>

namespace Orvel::SkinEngine
{

namespace
{
std::mutex& LibraryMutex()
{
    // Built on first use, so a hold taken during static initialisation still finds a constructed
    // mutex.
    static std::mutex mutex;
    return mutex;
}
int g_holds = 0;
} // namespace

CXercesLibraryHold::CXercesLibraryHold() : m_held(false)
{
    Acquire();
}

CXercesLibraryHold::~CXercesLibraryHold()
{
    Release();
}

bool CXercesLibraryHold::Acquire()
{
    if (m_held)
        return true;
    std::lock_guard<std::mutex> lock(LibraryMutex());
    if (g_holds == 0)
    {
        try
        {
            xercesc::XMLPlatformUtils::Initialize("en_US");
        }
        catch (...)
        {
            // Neither the count nor m_held has changed, so the next Acquire tries the
            // initialisation again.
            return false;
        }
    }
    ++g_holds;
    m_held = true;
    return true;
}

void CXercesLibraryHold::Release()
{
    if (!m_held)
        return;
    std::lock_guard<std::mutex> lock(LibraryMutex());
    m_held = false;
    // With two holds, the first release leaves 1 and the library running; the second reaches 0.
    if (--g_holds == 0)
        xercesc::XMLPlatformUtils::Terminate();
}

int CXercesLibraryHold::GetHoldCount()
{
    std::lock_guard<std::mutex> lock(LibraryMutex());
    return g_holds;
}

} // namespace Orvel::SkinEngine
