#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/LightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

// A film-strip knob: shows its parameter as one frame of a strip and changes
// it by dragging, the wheel, the keyboard and resets. Disabling, hiding or
// destroying the knob ends a gesture that is still open.
class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the binder.
    explicit CGUIImageParamKnob(Controls::TParam* param);
    ~CGUIImageParamKnob() override;

    void SetPixelRange(int range);
    void SetHorizontalDrag(bool horizontal) { mouseControl.SetHorizontal(horizontal); }

    Controls::CParamControl& GetControl() { return control; }
    // Opens and owns the fine-edit dialog (double click, the key E).
    CParamFineEditOpener& GetFineEditOpener() { return fineEditOpener; }
    CPushableWidgetState& GetPushableState() { return state; }
    CParamKnobGraphics& GetKnobGraphics() { return graphics; }
    CParamKnobMouseControl& GetMouseControl() { return mouseControl; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return keyboardControl; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return keyboardControl; }

private:
    void OnAvailabilityChanged();

    Controls::CParamControl control;
    // goes before the binder its dialog edits
    CParamFineEditOpener fineEditOpener;
    CPushableWidgetState state;
    CParamKnobGraphics graphics;
    CParamKnobMouseControl mouseControl;
    CParamKnobKeyboardControl keyboardControl;
    Core::TCommand<CGUIImageParamKnob> availabilityCommand;
};

} // namespace Orvel::DataModel::GUIWidgets
