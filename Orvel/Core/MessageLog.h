#pragma once

#include <cstdint>

namespace Orvel::Core
{

// Receiver of the problems met while reading data (skin and model files):
// errors, warnings and pieces of information, each as a text.
class IMessageLog
{
public:
    // Message kinds.
    enum EMessageKind : uint32_t
    {
        eError = 0,
        eWarning = 1,
        eInformation = 2
    };

    // Records a message. 'kind' is one of EMessageKind; 'text' is copied (the
    // caller keeps it); 'level' is a verbosity level, 0 for every message the
    // system logs, higher numbers being less important.
    virtual void LogMessage(uint32_t kind, const char* text, uint32_t level) = 0;
    virtual ~IMessageLog() {}
};

} // namespace Orvel::Core
