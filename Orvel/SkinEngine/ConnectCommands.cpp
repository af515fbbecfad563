/*
 * Words and logs the error for GetTypedObject, and so for the connect commands that look up their
 * source through it.
 */
#include "Orvel/SkinEngine/ConnectCommands.h"

namespace Orvel::SkinEngine
{

void LogTypedLookupFailure(ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* kind)
{
    Core::IMessageLog* log = dictionary.GetMessageLog();
    // Without a log, the failure shows only in the null that GetTypedObject returns.
    if (!log)
        return;
    Core::CCharString text(id ? id : "");
    if (kind)
    {
        text.Append(": Unknown ");
        text.Append(kind);
        text.Append(" identifier (wrong object type).");
    }
    else
        text.Append(": Unknown identifier (object does not exist).");
    log->LogMessage(Core::IMessageLog::eError, text.GetText(), 0);
}

} // namespace Orvel::SkinEngine
