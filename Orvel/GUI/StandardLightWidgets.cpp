/*
 * Lets a light widget show a graphics object it owns; a null one is replaced by an invisible
 * object, so GetGraphics has something to dereference.
 */
#include "Orvel/GUI/StandardLightWidgets.h"

#include "Orvel/Graphics/2DGraphicsBase.h"

namespace Orvel::GUI::LightWidgets
{

namespace
{

// What a graphics widget shows when it was given nothing.
class CNoGraphics : public Graphics::C2DGraphicsBase
{
public:
    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return true; }
};

} // namespace

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* given)
    : graphics(given ? given : new CNoGraphics(), 1)
{
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget()
{
    // Runs while the graphics still exists; the member is destroyed after this body.
    DisconnectGraphics();
}

} // namespace Orvel::GUI::LightWidgets
