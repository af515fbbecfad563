#include "Orvel/SkinEngine/SkinUIElementsHandler.h"

namespace Orvel::SkinEngine
{

// The SKIN elements of texts, native controls, actions and the group box.
void RegisterTextWidgetElements(CSkinUIElementsHandler& handler, bool preParse)
{
    (void)handler;
    (void)preParse;
}

} // namespace Orvel::SkinEngine
