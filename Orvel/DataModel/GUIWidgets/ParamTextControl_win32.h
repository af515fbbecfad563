#pragma once

#include <array>
#include <cstdint>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Value.h"
#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A text drawn in the colour of the current pushable state: entry i of a
// five-colour table (all black at first) for state i.
class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Neither the text nor the state is owned; both outlive the graphics.
    CTextControlGraphics(Core::TIConstValue<const char*>& text,
                         Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CTextControlGraphics() override;

    // Stores a changed entry and applies the current state's colour, so only
    // a change of the current state's entry repaints. A bad index is ignored.
    void SetStateColor(int32_t stateIndex, const Graphics::CRGBColor& color);
    Graphics::CRGBColor GetStateColor(int32_t stateIndex) const;

    // The drawer, for its font, format, size flags and colours.
    Graphics::CTextDrawer& GetDrawer() { return drawer; }

    // The drawer's size first, then the graphics' own.
    void SetSize(const Graphics::C2DSize& size) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override { return drawer.HitTest(point); }
    bool IsTransparent() override { return drawer.IsTransparent(); }

private:
    void UpdateColor();
    void OnDrawerRedraw(const Core::C2DRectangle& area);
    void OnDrawerSize();

    Graphics::CTextDrawer drawer;
    std::array<Graphics::CRGBColor, PushableWidget::StateCount> colors;
    Core::TIConstValue<PushableWidget::EStateValue>& state;
    Core::TCommand<CTextControlGraphics> updateCommand;
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> redrawCommand;
    Core::TCommand<CTextControlGraphics> sizeCommand;
};

// A parameter's text that the user operates like a knob: drag (over 60
// pixels at first, vertically unless set horizontal), wheel, keys and
// resets, each gesture one capture on the binder; a double click or the key E
// opens the parameter fine-edit dialog. The text takes the colour
// of the widget's state (pushed while dragged). Takes the keyboard focus when
// hovered. Disabling, hiding or destroying it ends an open gesture.
class CGUIParamTextControl : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the
    // binder and the text viewer.
    CGUIParamTextControl(Controls::TParam* param, bool transparentBackground);
    ~CGUIParamTextControl() override;

    void SetPixelRange(int range);
    void SetHorizontalDrag(bool horizontal) { mouseControl.SetHorizontal(horizontal); }

    Controls::CParamControl& GetControl() { return control; }
    Controls::CParamTextViewer& GetTextViewer() { return viewer; }
    // Opens and owns the fine-edit dialog (double click, the key E).
    CParamFineEditOpener& GetFineEditOpener() { return fineEditOpener; }
    CPushableWidgetState& GetPushableState() { return state; }
    CTextControlGraphics& GetTextGraphics() { return graphics; }
    CParamKnobMouseControl& GetMouseControl() { return mouseControl; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return keyboardControl; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return keyboardControl; }

private:
    void OnAvailabilityChanged();

    Controls::CParamControl control;
    Controls::CParamTextViewer viewer;
    // Goes before the binder its dialog edits.
    CParamFineEditOpener fineEditOpener;
    CPushableWidgetState state;
    CTextControlGraphics graphics;
    CParamKnobMouseControl mouseControl;
    CParamKnobKeyboardControl keyboardControl;
    Core::TCommand<CGUIParamTextControl> availabilityCommand;
};

} // namespace Orvel::DataModel::GUIWidgets
