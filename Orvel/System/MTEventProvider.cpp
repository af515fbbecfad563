/*
 * Runs each base-class operation under one re-entrant lock, so no other thread can change the
 * listeners during a notification.
 */
#include "Orvel/System/MTEventProvider.h"

#include "Orvel/Core/AutoLock.h"

namespace Orvel::System
{

// The guard is a local, so it unlocks before the member lock is destroyed.
CMTEventProvider::~CMTEventProvider()
{
    // Waits for a notification or registration running on another thread.
    Core::CAutoLock guard(lock);
}

void CMTEventProvider::AddListener(Core::ICommand* command)
{
    Core::CAutoLock guard(lock);
    // The qualified name matters: an unqualified call would re-enter this override without end.
    CEventProvider::AddListener(command);
}

void CMTEventProvider::AddListenerEntry(Core::ICommand* command)
{
    Core::CAutoLock guard(lock);
    CEventProvider::AddListenerEntry(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand* command)
{
    Core::CAutoLock guard(lock);
    CEventProvider::RemoveListener(command);
}

void CMTEventProvider::ReleaseListener(Core::ICommand*& command, bool destroy)
{
    Core::CAutoLock guard(lock);
    CEventProvider::ReleaseListener(command, destroy);
}

void CMTEventProvider::Notify() const
{
    Core::CAutoLock guard(lock);
    // A listener that calls AddListener here locks a second time and returns to one level.
    CEventProvider::Notify();
}

} // namespace Orvel::System
