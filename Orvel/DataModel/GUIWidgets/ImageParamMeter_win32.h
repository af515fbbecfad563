#pragma once

#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/LightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

// A display-only film strip that follows a parameter; clicks go to what lies
// below it.
class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the viewer.
    explicit CGUIImageParamMeter(Controls::TConstParam* param);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer& GetViewer() { return viewer; }
    CInactiveWidgetState& GetInactiveState() { return state; }
    CGUIImageParamMeterGraphics& GetMeterGraphics() { return graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }

private:
    // What the viewer follows until it is connected, when built on null.
    Objects::CCaptureParam placeholder;
    Controls::CParamViewer viewer;
    CInactiveWidgetState state;
    CGUIImageParamMeterGraphics graphics;
};

} // namespace Orvel::DataModel::GUIWidgets
