/*
 * Shows a parameter for display only, with mouse input turned off.
 */
#include "Orvel/DataModel/GUIWidgets/ImageParamMeter_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A null parameter is replaced by the placeholder, so the viewer has a target.
CGUIImageParamMeter::CGUIImageParamMeter(Controls::TConstParam* param)
    : viewer(param ? *param : placeholder), state(*this), graphics(viewer, state)
{
    SetMouseSensitive(false);
    RegisterInputTargets();
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
