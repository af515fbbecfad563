#pragma once

#include <cstdint>

#include "Orvel/GUI/NativeTypes.h"

namespace Orvel::GUI
{

// The common controls, loaded inside the module's activation context (the
// manifest selects version 6) when first needed; the functions are found then
// too. False when the library or the function is missing.
bool InitializeCommonControls();
// InitCommonControlsEx with the structure's size and the class mask.
bool InitializeCommonControlsEx(uint32_t size, uint32_t classes);

} // namespace Orvel::GUI
