/*
 * Gives the process one registry whose fonts are added with FR_PRIVATE, which keeps them to this
 * process and must be repeated on removal.
 */
#include "Orvel/SkinEngine/SkinUIFonts.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace Orvel::SkinEngine
{

CPrivateFontRegistry& CPrivateFontRegistry::Instance()
{
    static CPrivateFontRegistry registry(
        [](const char* path) { return AddFontResourceExA(path, FR_PRIVATE, nullptr); },
        [](const char* path) { RemoveFontResourceExA(path, FR_PRIVATE, nullptr); });
    return registry;
}

} // namespace Orvel::SkinEngine
