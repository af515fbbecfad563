// The SKIN elements of the curve graph, the grid and the rulers.

#include <cstdlib>

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/GUIWidgets/CurveGraph_win32.h"
#include "Orvel/DataModel/GUIWidgets/GraphPropertyWrappers_win32.h"
#include "Orvel/DataModel/GUIWidgets/GridRulers_win32.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIGraphAttributes_win32.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using DataModel::Objects::CParamInfo;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GraphAttributes;

namespace
{

// Grids and rulers take a reference when they are constructed, before the attributes naming the
// real parameter information are read, so they start with this one.
const DataModel::Objects::IConstParamInfo& InfoPlaceholder(CSkinUIElementsHandler& handler)
{
    return handler.GetLookupModel().GetNotFoundParam()->GetInfo();
}

// The graph is built on a placeholder curve and bound to the curve of its attributes afterwards. A
// failed step lowers the result but does not stop the ones that follow.
bool OpenCurveGraph(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // Comes first because the current text colour, read below, is the fallback for "color".
    handler.PushTextStyle(attributes);
    auto* graph = new CGUICurveViewer(CurvePlaceholder(handler));
    handler.BindCurve(graph->GetViewer(), attributes);
    bool result = ParseCurveViewerAttributes(handler, graph->GetViewer(), attributes);
    CCurveGraphics& graphics = graph->GetCurveGraphics();
    graphics.SetColor(ColorAttribute(attributes, "color", uint32_t(handler.GetCurrentTextColor())));
    graphics.SetPenStyle(ParsePenStyle(attributes.GetAttribute("pen_style")));
    graphics.SetGraphStyle(IsBargraphStyle(attributes.GetAttribute("graph_style"))
                               ? CCurveGraphics::BarGraphStyle
                               : CCurveGraphics::CurveStyle);
    graphics.SetAntiAlias(IsOnUnlessFalse(attributes, "anti_alias"));
    graphics.SetSampleRate(ReadFloatAttribute(attributes, "sample_rate", 1.0f));
    // -1 stands for a side that is not given: it is sized 0 and reported to AddWidget as
    // automatic. With width="300" alone the graph is 300 by 0 with an automatic height. An
    // explicit -5 is also sized 0 but is not automatic.
    const SGivenSize given = ReadGivenSize(attributes);
    graph->SetSize(Graphics::C2DSize(given.Size().x, given.Size().y));
    const char* id = attributes.GetAttribute("id");
    result = PublishExtraPixels(handler, id, graphics, &NewCurveGraphicsExtraPixelsWrapper) && result;
    // For the id "g1" the name looked up is "g1.anti_alias". When its exposure flags are 0,
    // neither the parameter information nor the wrapper is created.
    if (id && *id && handler.GetExposureFlags(FullName(id, "anti_alias").GetText()) != 0)
    {
        const Core::CCharString name = FullName(id, "anti_alias");
        // The information takes the state that SetAntiAlias received above, so this block has to
        // stay after it.
        const CParamInfo info(DataModel::Objects::eParamSwitch, 0.0f, 1.0f,
                              graphics.IsAntiAlias() ? 1.0f : 0.0f, name.GetText(), "", "",
                              new DataModel::Objects::CEnumToText("Off;On", 0));
        result = handler.PublishParam(id, "anti_alias", NewCurveGraphicsAntiAliasWrapper(graphics, info)) &&
                 result;
    }
    // AddWidget stands before result so that the graph is handed over even after a failed step;
    // nothing else here keeps the pointer.
    return handler.AddWidget(graph, attributes, false, given.Size(), given.width == -1, given.height == -1,
                             true) &&
           result;
}

// Both axes are set up from one element, told apart by the prefixes "x_" and "y_". An axis without
// its parameter information has its lines disabled.
bool OpenGrid(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* grid = new CGUIGrid(InfoPlaceholder(handler));
    CGridGraphics& graphics = grid->GetGridGraphics();
    // Presence alone decides: an attribute with empty text still counts as a connected axis.
    const bool hasX = attributes.GetAttribute("x_param_info_id") != nullptr;
    const bool hasY = attributes.GetAttribute("y_param_info_id") != nullptr;
    // The mapping results of a grid do not count.
    if (hasX)
    {
        handler.BindParamInfo(grid->GetXConfig(), attributes, "x_");
        ParseViewerConfigAttributes(handler, grid->GetXConfig(), attributes, "x_");
    }
    else
        graphics.DisableXLines();
    if (hasY)
    {
        handler.BindParamInfo(grid->GetYConfig(), attributes, "y_");
        ParseViewerConfigAttributes(handler, grid->GetYConfig(), attributes, "y_");
    }
    else
        graphics.DisableYLines();
    // A grid with neither axis is only worth a warning. It is still added, with both sets of lines
    // disabled, and the result is not lowered.
    if (!hasX && !hasY)
    {
        // The parser supplies the element name for the message; the fixed name serves a handler
        // that has no parser.
        Core::CCharString text(handler.GetParser() ? handler.GetParser()->GetCurrentElementName() : "GRID");
        text.Append(", not connected to any parameter information (x or y)");
        handler.Log(Core::IMessageLog::eWarning, text.GetText());
    }
    const uint32_t textColor = uint32_t(handler.GetCurrentTextColor());
    graphics.SetOriginColor(ColorAttribute(attributes, "origin_color", textColor));
    graphics.SetOriginPenStyle(ParsePenStyle(attributes.GetAttribute("origin_pen_style")));
    // Kept as a number because it is also the fallback for the subdivision colour. With only
    // "color" given, main and subdivision lines share it, while the origin lines take the text
    // colour.
    const uint32_t mainColor = ParseColorAttribute(attributes, "color", textColor);
    graphics.SetColor(Graphics::CRGBColor::FromColorRef(mainColor));
    graphics.SetPenStyle(ParsePenStyle(attributes.GetAttribute("pen_style")));
    graphics.SetSubdivColor(ColorAttribute(attributes, "subdiv_color", mainColor));
    graphics.SetSubdivPenStyle(ParsePenStyle(attributes.GetAttribute("subdiv_pen_style")));
    graphics.SetXSubdivCount(ReadIntegerAttribute(attributes, "x_subdiv_count", 0));
    graphics.SetYSubdivCount(ReadIntegerAttribute(attributes, "y_subdiv_count", 0));
    const SGivenSize given = ReadGivenSize(attributes);
    grid->SetSize(Graphics::C2DSize(given.Size().x, given.Size().y));
    // The result of a grid starts here, so only the published extra pixels and AddWidget can make
    // the element fail.
    bool result = PublishExtraPixels(handler, attributes.GetAttribute("id"), graphics,
                                     &NewGridGraphicsExtraPixelsWrapper);
    return handler.AddWidget(grid, attributes, false, given.Size(), given.width == -1, given.height == -1,
                             true) &&
           result;
}

// The value text attributes, then the label colour; the result of the value
// text attributes.
bool ParseRulerText(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics,
                    const IConstNamedAttributes& attributes)
{
    const bool result =
        handler.GetModelFactory().ParseValueFormat(graphics.GetLabelText().GetConverter(), attributes);
    // Follows the change to the converter, so that the label is updated with the new format.
    graphics.GetLabelText().Update();
    graphics.SetColor(ColorAttribute(attributes, "color", uint32_t(handler.GetCurrentTextColor())));
    return result;
}

// The font belongs to the handler's current text style, so the opener must have called
// PushTextStyle before.
void ApplyRulerFont(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics)
{
    graphics.SetFont(handler.GetCurrentFont());
    graphics.Invalidate();
}

bool OpenRuler(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* ruler = new CGUIRuler(InfoPlaceholder(handler));
    handler.BindParamInfo(ruler->GetConfig(), attributes);
    bool result = ParseViewerConfigAttributes(handler, ruler->GetConfig(), attributes);
    CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
    // The return value is left out on purpose of the count: for a ruler, only the mapping
    // attributes and AddWidget decide the result.
    ParseRulerText(handler, graphics, attributes);
    const bool vertical = IsAttributeExactly(attributes, "orientation", "vertical");
    graphics.SetOrientation(vertical ? CGUIRulerGraphics::Vertical : CGUIRulerGraphics::Horizontal);
    // The general margin is only a fallback for the one of the chosen orientation. With margin="4"
    // and h_margin="10", a horizontal ruler gets 10 and a vertical one 4.
    const int32_t margin = ReadIntegerAttribute(attributes, "margin", 0);
    graphics.SetMargin(ReadIntegerAttribute(attributes, vertical ? "v_margin" : "h_margin", margin));
    graphics.SetCentered(
        IsAttributeExactly(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    ApplyRulerFont(handler, graphics);
    // Needs the font applied just before. The fitted size then fills in for the sides not given:
    // with a fitted height of 14, width="200" alone makes the ruler 200 by 14. As the height is
    // always known this way, it is never passed to AddWidget as automatic.
    graphics.FitHeightToText();
    const SGivenSize given = ReadGivenSize(attributes);
    Graphics::C2DSize size = graphics.GetSize();
    if (given.width != -1)
        size.width = given.width;
    if (given.height != -1)
        size.height = given.height;
    ruler->SetSize(size);
    return handler.AddWidget(ruler, attributes, false, Core::C2DPoint(size.width, size.height),
                             given.width == -1, false, true) &&
           result;
}

// The common body of both curve scales. TRuler supplies the viewer, which is bound to a curve
// rather than to parameter information, and vertical selects the attribute names and whether the
// value text result counts.
template <class TRuler>
bool OpenCurveRuler(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, bool vertical)
{
    handler.PushTextStyle(attributes);
    auto* ruler = new TRuler(CurvePlaceholder(handler));
    handler.BindCurve(ruler->GetViewer(), attributes);
    bool result = ParseCurveViewerAttributes(handler, ruler->GetViewer(), attributes);
    CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
    const bool textResult = ParseRulerText(handler, graphics, attributes);
    // The value text attributes count for the x scale only.
    if (!vertical)
        result = textResult && result;
    // There is no general "margin" fallback as for RULER; without the attribute of its own
    // direction the scale gets 0.
    graphics.SetMargin(ReadIntegerAttribute(attributes, vertical ? "v_margin" : "h_margin", 0));
    graphics.SetCentered(
        IsAttributeExactly(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    ApplyRulerFont(handler, graphics);
    // No height is fitted to the text here, so a side that is not given is 0 and automatic, as for
    // the curve graph.
    const SGivenSize given = ReadGivenSize(attributes);
    ruler->SetSize(Graphics::C2DSize(given.Size().x, given.Size().y));
    return handler.AddWidget(ruler, attributes, false, given.Size(), given.width == -1, given.height == -1,
                             true) &&
           result;
}

bool OpenCurveXScale(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    return OpenCurveRuler<CGUIXCurveRuler>(handler, attributes, false);
}

bool OpenCurveYScale(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    return OpenCurveRuler<CGUIYCurveRuler>(handler, attributes, true);
}

} // namespace

void RegisterGraphWidgetElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The pre-parse pass only collects their ids (the handler's table).
    if (preParse)
        return;
    // All openers share one signature, so another element needs a function of that form and a row
    // here. The names are matched with the elements of the skin file.
    handler.RegisterWidgetElements({
        {"CURVE_GRAPH", &OpenCurveGraph},
        {"GRID", &OpenGrid},
        {"RULER", &OpenRuler},
        {"CURVE_XSCALE", &OpenCurveXScale},
        {"CURVE_YSCALE", &OpenCurveYScale},
    });
}

} // namespace Orvel::SkinEngine
