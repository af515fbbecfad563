#pragma once

#include "Orvel/Core/IEventProvider.h"

namespace Orvel::CoreUtilities
{

// Ties one listener registration to its own lifetime: the constructor registers
// the command on the provider, the destructor removes it again. Neither the
// provider nor the command is owned; the command is never destroyed here. The
// provider must outlive the helper.
class CCallbackHelper
{
public:
    CCallbackHelper(Core::IEventProvider* provider, Core::ICommand* command);
    CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* command);
    virtual ~CCallbackHelper();

    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;

private:
    Core::IEventProvider* provider;
    Core::ICommand* command;
};

} // namespace Orvel::CoreUtilities
