#pragma once

#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/GUIWidgets/GridRulers_win32.h"
#include "Orvel/GUI/LightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

// The CURVE_GRID widget: a grid over the x and y axes of a curve, so that it
// lines up with a curve graph bound to the same curve with the same axis
// settings. Both kinds of lines stay on; not mouse-sensitive.
class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
    // The placeholder curve (not owned) until the skin links the real one;
    // null gives the binder's own placeholder.
    explicit CGUICurveGridViewer(Controls::TConstCurve* placeholder);
    ~CGUICurveGridViewer() override;

    Controls::CCurveViewer& GetViewer() { return viewer; }
    CGridGraphics& GetGridGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CCurveViewer viewer;
    CGridGraphics drawer;
};

} // namespace Orvel::DataModel::GUIWidgets
