#include "Orvel/SkinEngine/SkinUIFonts.h"

namespace Orvel::SkinEngine
{

CPrivateFontRegistry& CPrivateFontRegistry::Instance()
{
    // No private fonts outside Windows: nothing is ever added.
    static CPrivateFontRegistry registry([](const char*) { return 0; }, [](const char*) {});
    return registry;
}

} // namespace Orvel::SkinEngine
