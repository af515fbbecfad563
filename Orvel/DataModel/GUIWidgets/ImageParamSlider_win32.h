#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/LinearBarGraphics_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/LightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

// The knob's mouse behaviour with click-to-position: a press on the bar
// outside the thumb first moves the position to the pressed point.
class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
    CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                            Controls::IParamControl& control, CPushableWidgetState* state,
                            CSkinParamLinearSliderGraphics& graphics);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    CSkinParamLinearSliderGraphics& graphics;
};

// A bar with a thumb that the user moves; dragging follows the bar's axis
// pixel for pixel (the pixel range follows the bar's length). Disabling,
// hiding or destroying the slider ends a gesture that is still open.
class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the binder.
    explicit CSkinLinearParamSlider(Controls::TParam* param);
    ~CSkinLinearParamSlider() override;

    void SetHorizontal(bool horizontal);
    void SetPixelRange(int range);
    // The bar's length between its margins (not below 0) as the pixel range.
    void RefreshPixelRange();

    Controls::CParamControl& GetControl() { return control; }
    // Opens and owns the fine-edit dialog (double click, the key E).
    CParamFineEditOpener& GetFineEditOpener() { return fineEditOpener; }
    CPushableWidgetState& GetPushableState() { return state; }
    CSkinParamLinearSliderGraphics& GetSliderGraphics() { return graphics; }
    CParamSliderMouseTarget& GetMouseControl() { return mouseControl; }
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
    CSkinParamLinearSliderGraphics graphics;
    CParamSliderMouseTarget mouseControl;
    CParamKnobKeyboardControl keyboardControl;
    Core::TCommand<CSkinLinearParamSlider> refreshCommand;
    Core::TCommand<CSkinLinearParamSlider> availabilityCommand;
};

// The same bar and thumb showing a parameter the user cannot change; clicks
// go to what lies below it.
class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the viewer.
    explicit CGUIImageParamLinearMeter(Controls::TConstParam* param);
    ~CGUIImageParamLinearMeter() override;

    Controls::CParamViewer& GetViewer() { return viewer; }
    CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }

private:
    Objects::CCaptureParam placeholder;
    Controls::CParamViewer viewer;
    CGUIImageParamLinearMeterGraphics graphics;
};

} // namespace Orvel::DataModel::GUIWidgets
