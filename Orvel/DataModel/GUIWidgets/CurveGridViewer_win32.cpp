/*
 * Binds a grid drawer to both axis configurations of its own curve binder; the destructor undoes
 * the constructor's input target registration.
 */
#include "Orvel/DataModel/GUIWidgets/CurveGridViewer_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

CGUICurveGridViewer::CGUICurveGridViewer(Controls::TConstCurve* placeholder)
    : viewer(placeholder), drawer(viewer.GetXAxisConfig(), viewer.GetYAxisConfig())
{
    SetMouseSensitive(false);
    RegisterInputTargets();
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
