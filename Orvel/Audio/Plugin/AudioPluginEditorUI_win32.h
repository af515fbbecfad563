#pragma once

#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"
#include "Orvel/GUI/Menu_win32.h"

namespace Orvel::Audio::Plugin
{

// Appends the described items to the native menu: actions (not owned),
// separators and sub-menus (owned by the menu), with their check marks.
// False when an item could not be inserted.
bool FillEditorMenu(GUI::IMenu& menu, const std::vector<SEditorMenuItem>& items);

} // namespace Orvel::Audio::Plugin
