#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/LightWidgetPlatform.h"

// Outside Windows there are no screens and no draw surfaces: points stay in
// client coordinates, a shown host counts as active and nothing is drawn.

namespace Orvel::GUI
{

namespace Private
{

Core::C2DPoint HostClientToScreen(IWidget&, const Core::C2DPoint& point)
{
    return point;
}

bool HostIsInActiveWindow(IWidget& host)
{
    return host.IsShown();
}

} // namespace Private

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) {}

void CLightWidget::CRecursiveGraphics::DrawContentAndChildren(Graphics::IDrawSurface&,
                                                              const Graphics::ISimple2DRegion&)
{
}

void CLightWidget::CRecursiveGraphics::DeleteCache()
{
    cache = nullptr;
}

} // namespace Orvel::GUI
