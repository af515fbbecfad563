#pragma once

#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/StandardLightWidgets.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

namespace Orvel::GUI::LightWidgets
{

// A light widget that shows a text. Its creator sets the text through the
// text value (or SetText) and its font, colours and format through the text
// drawer; the widget's size is the drawer's (with automatic width it follows
// the text). Opaque, it fills its area with its background colour (at first
// the system window colour; the text in the window-text colour).
class CTextLightWidget : public CLightWidget
{
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    using CLightWidget::GetGraphics;
    Graphics::I2DGraphics& GetGraphics() override { return textDrawer; }

    void SetText(const char* value) { text.SetValue(value); }

    DataModel::CCaptureText text;
    Graphics::CTextDrawer textDrawer;
};

// A light widget that shows an image (none at first: size 0 x 0, nothing
// drawn); the image's masks decide its hit test.
class CBitmapLightWidget : public CLightWidget
{
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    using CLightWidget::GetGraphics;
    Graphics::I2DGraphics& GetGraphics() override { return imageGraphics; }

    Graphics::CImageGraphics imageGraphics;
};

} // namespace Orvel::GUI::LightWidgets
