#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener_win32.h"
#include "Orvel/DataModel/GUIWidgets/ScratchPadControls.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DEmptyGraphics.h"

namespace Orvel::DataModel::GUIWidgets
{

// An invisible rectangle that changes up to three parameters by relative
// gestures: a left drag moves x and y, the wheel and "+" / "-" move z, the
// arrows and page keys move x and y, a right press, Alt+click and "D" reset
// all three, a double click and "E" open the fine-edit dialog of z.
// Disabling, hiding or destroying the pad ends a gesture that is still open.
class CParamScratchPad : public GUI::CLightWidget
{
public:
    // The parameters (not owned) may be null and bound later through the
    // binders.
    CParamScratchPad(Controls::TParam* x, Controls::TParam* y, Controls::TParam* z);
    ~CParamScratchPad() override;

    // The whole-number ranges of the three axes: x and y are the drag's and
    // the keys' ranges, z the wheel's and the keys'. Getters round the
    // mouse control's range.
    void SetXPixelRange(int range);
    int GetXPixelRange();
    void SetYPixelRange(int range);
    int GetYPixelRange();
    void SetZPixelRange(int range);
    int GetZPixelRange();
    // A double click and "E" open nothing from now on.
    void DisableFineEdit();

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Controls::CParamControl& GetZControl() { return zControl; }
    CScratchPadMouseControl& GetMouseControl() { return mouseControl; }
    CScratchPadKeyboardControl& GetKeyboardControl() { return keyboardControl; }
    // The dialogs opened by a double click and by "E".
    CParamFineEditOpener& GetMouseFineEditOpener() { return mouseFineEdit; }
    CParamFineEditOpener& GetKeyboardFineEditOpener() { return keyboardFineEdit; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return keyboardControl; }

private:
    void OnAvailabilityChanged();

    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Controls::CParamControl zControl;
    Graphics::C2DEmptyGraphics graphics;
    // go before the binders their dialogs edit
    CParamFineEditOpener mouseFineEdit;
    CParamFineEditOpener keyboardFineEdit;
    CScratchPadMouseControl mouseControl;
    CScratchPadKeyboardControl keyboardControl;
    Core::TCommand<CParamScratchPad> availabilityCommand;
};

// The published pixel range of one axis of a pad ("x_pixel_range",
// "y_pixel_range", "z_pixel_range"): a whole number read and written through
// the pad's getter and setter, no source and no hooks.
typedef TCaptureValueWrapper<CParamScratchPad, Objects::IConstParamInfo, Objects::CParamInfo, int, int,
                             Core::CEventProvider>
    CScratchPadRangeCaptureValueWrapper;

} // namespace Orvel::DataModel::GUIWidgets
