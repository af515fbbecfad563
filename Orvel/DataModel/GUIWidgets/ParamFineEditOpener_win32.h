#pragma once

#include <memory>

#include "Orvel/DataModel/GUIWidgets/FineEditDialogs_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener.h"

namespace Orvel::DataModel::GUIWidgets
{

// Opens the parameter fine-edit dialog of a widget and owns it: the dialog of
// the previous opening is deleted first, the last one with the opener. The
// opener must go before the binder it opened a dialog for.
class CParamFineEditOpener : public IParamFineEditOpener
{
public:
    CParamFineEditOpener();
    ~CParamFineEditOpener() override;

    // Nothing happens for a control that is no parameter control or a widget
    // that is not placed in a window.
    void OpenFineEdit(Controls::IParamControl& control, GUI::ILightWidget& widget,
                      const Core::C2DPoint& point) override;
    // The dialog of the last opening, or null.
    CGUISysParamFineEditDialog* GetDialog() const { return dialog.get(); }
    // Deletes the dialog (its window closes first).
    void Close() { dialog.reset(); }

private:
    std::unique_ptr<CGUISysParamFineEditDialog> dialog;
};

} // namespace Orvel::DataModel::GUIWidgets
