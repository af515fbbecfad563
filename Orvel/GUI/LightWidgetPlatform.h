#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/GUI/IWidget.h"

namespace Orvel::GUI::Private
{

// A point of the host's client area in screen coordinates (unchanged where
// there is no screen).
Core::C2DPoint HostClientToScreen(IWidget& host, const Core::C2DPoint& point);

// Whether the host lies in the active window, so that a light widget may take
// the keyboard focus when the pointer enters it.
bool HostIsInActiveWindow(IWidget& host);

} // namespace Orvel::GUI::Private
