#include "Orvel/DataModel/GUIWidgets/ParamMouseCoordinates.h"

#include "Orvel/DataModel/GUIWidgets/PadGeometry.h"

namespace Orvel::DataModel::GUIWidgets
{

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* next,
                                                             const Graphics::IConst2DSize& sizeSource,
                                                             Controls::IParamControl& x,
                                                             Controls::IParamControl& y)
    : GUI::CMouseTarget(next), sizeSource(sizeSource), x(x), y(y)
{
}

void CMouseCoordinatesMouseControl::SetCoordinates(const Core::C2DPoint& point)
{
    const Graphics::C2DSize size = GetAreaSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return;
    float p = 0.0f;
    if (PadAxisPosition(point.x, size.width, false, p))
        x.SetParamPosition(p);
    if (PadAxisPosition(point.y, size.height, true, p))
        y.SetParamPosition(p);
}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    SetCoordinates(event.GetPosition());
    GUI::CMouseTarget::OnMouseMove(event);
}

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Controls::TParam* x, Controls::TParam* y)
    : xControl(x), yControl(y), mouseControl(&CLightWidget::GetMouseHandler(), graphics, xControl, yControl)
{
    graphics.SetSize(Graphics::C2DSize(1, 1));
    RegisterInputTargets();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
