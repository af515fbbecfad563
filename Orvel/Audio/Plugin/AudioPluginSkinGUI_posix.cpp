#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"

namespace Orvel::Audio::Plugin
{

// Without a windowing system the editor never has a window.

CAudioPluginSkinGUI::CAudioPluginSkinGUI() = default;

CAudioPluginSkinGUI::~CAudioPluginSkinGUI() = default;

bool CAudioPluginSkinGUI::Open(void*, const Core::C2DRectangle&)
{
    return false;
}

void CAudioPluginSkinGUI::Close() {}

void CAudioPluginSkinGUI::Show(bool) {}

void CAudioPluginSkinGUI::Move(const Core::C2DRectangle&) {}

} // namespace Orvel::Audio::Plugin
