#pragma once

#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/Graphics/2DEmptyGraphics.h"

namespace Orvel::DataModel::GUIWidgets
{

// Sets x and y from the pointer's place on every move over an area (with or
// without a button down): the left column gives x = 0, the right one 1, the
// bottom row y = 0, the top one 1. An axis of fewer than 2 pixels is never
// set, a pointer outside the area sets nothing. Marks no captures; every
// event goes on to the next target.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
    // Nothing is owned.
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* next, const Graphics::IConst2DSize& sizeSource,
                                  Controls::IParamControl& x, Controls::IParamControl& y);
    ~CMouseCoordinatesMouseControl() override {}

    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    // The area's size.
    Graphics::C2DSize GetAreaSize() const { return sizeSource.GetSize(); }
    void SetCoordinates(const Core::C2DPoint& point);

    const Graphics::IConst2DSize& sizeSource;
    Controls::IParamControl& x;
    Controls::IParamControl& y;
};

// An invisible rectangle (1 x 1 until its size is set) that sets x and y
// from the pointer position as it moves over it.
class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
    // The parameters (not owned) may be null and bound later through the binders.
    CGUIParamMouseCoordinates(Controls::TParam* x, Controls::TParam* y);
    ~CGUIParamMouseCoordinates() override;

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    CMouseCoordinatesMouseControl& GetMouseControl() { return mouseControl; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseControl; }

private:
    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Graphics::C2DEmptyGraphics graphics;
    CMouseCoordinatesMouseControl mouseControl;
};

} // namespace Orvel::DataModel::GUIWidgets
