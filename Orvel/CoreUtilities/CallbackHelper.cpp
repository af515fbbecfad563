/*
 * Registers a command with an event provider on construction and removes it on destruction; if
 * either pointer is null, both steps are skipped, so they stay paired.
 */
#include "Orvel/CoreUtilities/CallbackHelper.h"

namespace Orvel::CoreUtilities
{

CCallbackHelper::CCallbackHelper(Core::IEventProvider* provider, Core::ICommand* command)
    : provider(provider), command(command)
{
    if (provider && command)
        provider->AddListenerEntry(command);
}

CCallbackHelper::CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* command)
    : CCallbackHelper(&provider, command)
{
}

CCallbackHelper::~CCallbackHelper()
{
    if (provider && command)
        provider->RemoveListener(command);
}

} // namespace Orvel::CoreUtilities
