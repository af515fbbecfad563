/*
 * Shows the fine-edit dialog for a control at a point of its widget: it checks that a window can
 * own the dialog, drops the previous one, then creates, places and shows the new one.
 */
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener_win32.h"

#include "Orvel/GUI/LightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

CParamFineEditOpener::CParamFineEditOpener() {}

CParamFineEditOpener::~CParamFineEditOpener() {}

void CParamFineEditOpener::OpenFineEdit(Controls::IParamControl& control, GUI::ILightWidget& widget,
                                        const Core::C2DPoint& point)
{
    auto* binder = dynamic_cast<Controls::CParamControl*>(&control);
    auto* light = dynamic_cast<GUI::CLightWidget*>(&widget);
    GUI::IWidget* host = widget.GetHost();
    if (!binder || !light || !host || !host->GetHandle())
        return;
    // The old dialog goes before the new one is built; assigning alone would keep both alive for a
    // moment.
    dialog.reset();
    dialog = std::make_unique<CGUISysParamFineEditDialog>(*binder);
    dialog->SetVisible(false);
    if (!dialog->Create(host->GetTopLevelHandle()))
    {
        dialog.reset();
        return;
    }
    dialog->SetPosition(light->ToScreen(point));
    dialog->BringToFront();
    dialog->SetVisible(true);
}

} // namespace Orvel::DataModel::GUIWidgets
