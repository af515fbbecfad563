#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/GUI/ILightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

// What a parameter widget's input controls call to open the fine-edit dialog
// of their binder (a double click, the key E).
class IParamFineEditOpener
{
public:
    // point: where the dialog's top-left corner goes, in the widget's
    // coordinates.
    virtual void OpenFineEdit(Controls::IParamControl& control, GUI::ILightWidget& widget,
                              const Core::C2DPoint& point) = 0;
    virtual ~IParamFineEditOpener() {}
};

} // namespace Orvel::DataModel::GUIWidgets
