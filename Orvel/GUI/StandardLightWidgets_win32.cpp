/*
 * Builds the text and bitmap light widgets, connecting each one's drawer in the constructor and
 * disconnecting it while the drawer still exists.
 */
#include "Orvel/GUI/StandardLightWidgets_win32.h"

namespace Orvel::GUI::LightWidgets
{

// text is declared before textDrawer, so it is built first and destroyed last.
CTextLightWidget::CTextLightWidget(bool transparent) : text(""), textDrawer(text)
{
    if (textDrawer.IsTransparent() != transparent)
        textDrawer.SetTransparent(transparent);
    textDrawer.SetBackgroundColor(Graphics::CRGBColor::FromColorRef(::GetSysColor(COLOR_WINDOW)));
    textDrawer.SetColor(Graphics::CRGBColor::FromColorRef(::GetSysColor(COLOR_WINDOWTEXT)));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
    DisconnectGraphics();
}

CBitmapLightWidget::CBitmapLightWidget()
{
    ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget()
{
    DisconnectGraphics();
}

} // namespace Orvel::GUI::LightWidgets
