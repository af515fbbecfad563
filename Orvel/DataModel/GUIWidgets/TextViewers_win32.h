#pragma once

#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Controls/StringViewer.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A display-only text of a parameter's value ("{text_value} {unit}" unless
// the viewer's template is changed): system window-text colour on the system
// window colour, not mouse-sensitive.
class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the viewer.
    explicit CGUIParamTextWidget(Controls::TConstParam* param);
    ~CGUIParamTextWidget() override;

    Controls::CParamTextViewer& GetViewer() { return viewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    // What the viewer follows until it is connected, when built on null.
    Objects::CCaptureParam placeholder;
    Controls::CParamTextViewer viewer;
    Graphics::CTextDrawer drawer;
};

// A display-only text of a string: black text on a transparent background.
class CGUIStringViewer : public GUI::CLightWidget
{
public:
    // The string (not owned) may be null and bound later through the viewer.
    explicit CGUIStringViewer(Controls::CStringViewer::TConstString* string);
    ~CGUIStringViewer() override;

    Controls::CStringViewer& GetViewer() { return viewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CStringViewer viewer;
    Graphics::CTextDrawer drawer;
};

} // namespace Orvel::DataModel::GUIWidgets
