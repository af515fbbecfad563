/*
 * Gets the process id that CTempFolder puts into its folder names, per platform.
 */
#include "SkinTestSupport.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace SkinTest
{

long CTempFolder::Pid()
{
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

} // namespace SkinTest
