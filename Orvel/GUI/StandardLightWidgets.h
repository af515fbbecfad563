#pragma once

#include "Orvel/Core/Ownership.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/I2DGraphics.h"

namespace Orvel::GUI::LightWidgets
{

// A light widget that shows any graphics object and owns it. It keeps the
// base's input handlers, which do nothing.
class CGraphicsLightWidget : public CLightWidget
{
public:
    // Takes the graphics over; a null graphics gives a widget of size 0 x 0
    // that draws nothing and is never hit.
    explicit CGraphicsLightWidget(Graphics::I2DGraphics* graphics);
    ~CGraphicsLightWidget() override;

    using CLightWidget::GetGraphics;
    Graphics::I2DGraphics& GetGraphics() override { return *graphics.Get(); }

    Core::TOwnership<Graphics::I2DGraphics> graphics;
};

} // namespace Orvel::GUI::LightWidgets
