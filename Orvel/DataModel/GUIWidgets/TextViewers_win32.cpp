/*
 * Connects a text viewer to a text drawer inside a display-only widget. Input targets are
 * registered at the end of construction and unregistered before the members are destroyed.
 */
#include "Orvel/DataModel/GUIWidgets/TextViewers_win32.h"

#include <windows.h>

namespace Orvel::DataModel::GUIWidgets
{

// Relies on the declaration order placeholder, viewer, drawer, since each may refer to the one
// before.
CGUIParamTextWidget::CGUIParamTextWidget(Controls::TConstParam* param)
    : viewer(param ? *param : placeholder), drawer(viewer)
{
    drawer.SetBackgroundColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    drawer.SetColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    RegisterInputTargets();
    SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    UnregisterInputTargets();
}

CGUIStringViewer::CGUIStringViewer(Controls::CStringViewer::TConstString* string)
    : viewer(string), drawer(viewer)
{
    drawer.SetTransparent(true);
    RegisterInputTargets();
}

CGUIStringViewer::~CGUIStringViewer()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
