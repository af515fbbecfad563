#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamMouseCoordinates.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

class CGUIXYZoomSelector;

// The selection outline of a zoom selector: a rectangle outline in one
// colour (white at first) drawn at the selection's place; an empty
// selection shows nothing. Every point of the area hits.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIXYZoomSelectorGraphics();
    ~CGUIXYZoomSelectorGraphics() override;

    // Asks for a redraw of the old and the new rectangle when it changed.
    void SetSelection(const Core::C2DRectangle& selection);
    Core::C2DRectangle GetSelection() const;
    void SetColor(const Graphics::CRGBColor& color) { outline.SetColor(color); }
    const Graphics::CRGBColor& GetColor() const { return outline.GetColor(); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

private:
    void OnOutlineRedraw(const Core::C2DRectangle& area);
    void RequestRedraw(const Core::C2DRectangle& area);

    Graphics::C2DRectangleGraphics outline;
    Core::C2DPoint position;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> redrawCommand;
};

// The zoom selector's mouse: the pointer's place on every move (as the XY
// pad), a left drag that selects the rectangle to zoom into (written on
// release), Alt with a left press and a right click that reset the zoom and
// offsets. The four zoom and offset binders stay captured once from the
// press to the release, however the presses overlap.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
    // Nothing is owned.
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next, CGUIXYZoomSelector& widget);
    ~CGUIXYZoomSelectorMouseControl() override;

    bool IsSelecting() const { return selecting; }
    // Ends a selection (without zooming) or a right press that is still open.
    void EndGesture();

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;

private:
    void BeginZoomCapture();
    void EndZoomCapture();
    void ResetZoom();
    void Zoom(const Core::C2DPoint& pointer);
    bool IsHeld() const { return selecting || rightHeld; }

    CGUIXYZoomSelector& widget;
    Core::C2DPoint anchor;
    bool selecting = false;
    bool rightHeld = false;
};

// Lies over a graph and zooms it: the rectangle dragged with the left button
// becomes the whole view, written as zoom and offset values of both axes into
// the four parameters that the skin links to the graph. The x and y binders
// carry the current view in their zoom and offset (set by the skin) and
// follow the pointer as the XY pad does. Disabling, hiding or destroying the
// widget ends a gesture that is still open.
class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
    // The parameters (not owned) may be null and bound later through the binders.
    CGUIXYZoomSelector(Controls::TParam* x, Controls::TParam* y, Controls::TParam* xZoom,
                       Controls::TParam* xOffset, Controls::TParam* yZoom, Controls::TParam* yOffset);
    ~CGUIXYZoomSelector() override;

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Controls::CParamControl& GetXZoomControl() { return xZoomControl; }
    Controls::CParamControl& GetYZoomControl() { return yZoomControl; }
    Controls::CParamControl& GetXOffsetControl() { return xOffsetControl; }
    Controls::CParamControl& GetYOffsetControl() { return yOffsetControl; }
    CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return graphics; }
    CGUIXYZoomSelectorMouseControl& GetMouseControl() { return mouseControl; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseControl; }

private:
    void OnAvailabilityChanged();

    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Controls::CParamControl xZoomControl;
    Controls::CParamControl yZoomControl;
    Controls::CParamControl xOffsetControl;
    Controls::CParamControl yOffsetControl;
    CGUIXYZoomSelectorGraphics graphics;
    CGUIXYZoomSelectorMouseControl mouseControl;
    Core::TCommand<CGUIXYZoomSelector> availabilityCommand;
};

} // namespace Orvel::DataModel::GUIWidgets
