/*
 * Keeps one override of the GL calls per thread, so installing a recorder on one thread leaves the
 * others drawing as before.
 */
#include "Orvel/GUI/OpenGL/GLCalls.h"

namespace Orvel::GUI::OpenGL
{

namespace
{
thread_local IGLCalls* tInstalled = nullptr;
}

IGLCalls& GetGLCalls()
{
    return tInstalled ? *tInstalled : GetPlatformGLCalls();
}

IGLCalls* SetGLCalls(IGLCalls* calls)
{
    IGLCalls* previous = tInstalled;
    tInstalled = calls;
    return previous;
}

} // namespace Orvel::GUI::OpenGL
