#include "Orvel/Core/EventProvider.h"

namespace Orvel::Core
{

CEventProvider::~CEventProvider() {}

void CEventProvider::AddListener(ICommand* command)
{
    AddListenerEntry(command);
}

void CEventProvider::AddListenerEntry(ICommand* command)
{
    listeners.Append(command);
}

void CEventProvider::RemoveListener(ICommand* command)
{
    listeners.Remove(command);
}

void CEventProvider::ReleaseListener(ICommand*& command, bool destroy)
{
    if (!command)
        return;
    // Through the virtual face, so that a derived provider's lock is taken.
    RemoveListener(command);
    if (destroy)
    {
        delete command;
        command = nullptr;
    }
}

void CEventProvider::Notify() const
{
    listeners.Notify([](ICommand* command) { command->Execute(); });
}

} // namespace Orvel::Core
