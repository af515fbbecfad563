// The SKIN elements of the XY curves graph, the curve grid, the colour scale
// and the surface colour map.

#include <cstdlib>

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/GUIWidgets/ColorGraphs_win32.h"
#include "Orvel/DataModel/GUIWidgets/CurveGridViewer_win32.h"
#include "Orvel/DataModel/GUIWidgets/GraphPropertyWrappers_win32.h"
#include "Orvel/DataModel/GUIWidgets/SurfaceGraphPropertyWrappers_win32.h"
#include "Orvel/DataModel/GUIWidgets/XYCurvesGraph_win32.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIGraphAttributes_win32.h"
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

// Counts go up to the largest 32-bit integer too.
constexpr float kMaxCount = kMaxPixels;

// A null and an empty "id" both count as no id.
bool HasId(const char* id)
{
    return id && *id;
}

// Gives the widget the size of "width" and "height" (0 for a part not given).
SGivenSize SizeWidget(GUI::CLightWidget& widget, const IConstNamedAttributes& attributes)
{
    // ReadGivenSize marks a missing dimension with -1, but the widget gets the values from Size(),
    // so a missing one arrives here as 0. The result is returned because the caller still needs
    // the -1 marks when it adds the widget.
    const SGivenSize given = ReadGivenSize(attributes);
    widget.SetSize(Graphics::C2DSize(given.Size().x, given.Size().y));
    return given;
}

// Adds the sized widget, not mouse-sensitive unless the skin says so.
bool AddSizedWidget(CSkinUIElementsHandler& handler, GUI::CLightWidget* widget,
                    const IConstNamedAttributes& attributes, const SGivenSize& given)
{
    // The two comparisons tell the layout which dimensions the skin left out. With width="200" and
    // no height, the size is 200 x 0, the width flag is false and the height flag is true.
    return handler.AddWidget(widget, attributes, false, given.Size(), given.width == -1, given.height == -1,
                             true);
}

// A writable published value of a drawer, made only when the skin refers to it.
template <class TMake>
bool PublishWritable(CSkinUIElementsHandler& handler, const char* id, const char* name, int kind, float max,
                     float current, const char* valueNames, TMake make)
{
    // Without an id there is no full name to publish under. This returns true, as does the
    // unreferenced case below, because a value that nobody asked for must not turn the caller's
    // result into a failure.
    if (!HasId(id))
        return true;
    const Core::CCharString full = FullName(id, name);
    // The exposure flags are looked up by the full name, built from the id and the value name.
    // Zero flags end the work here, before the parameter info and its wrapper are created.
    if (handler.GetExposureFlags(full.GetText()) == 0)
        return true;
    // The range starts at 0 and ends at 'max', and 'current' is the value the drawer holds at this
    // moment, so the drawer has to be configured before this is called. 'valueNames' is a list
    // split by semicolons, as in "Off;On" for the values 0 and 1. A null list means the value has
    // no names and no text converter is made.
    const CParamInfo info(kind, 0.0f, max, current, full.GetText(), "", "",
                          valueNames ? new DataModel::Objects::CEnumToText(valueNames, 0) : nullptr);
    return handler.PublishParam(id, name, make(info));
}

// Builds the graph on placeholder curves, binds the real ones by the "x_" and "y_" attributes,
// sets up the drawer, sizes it, publishes its values and finally adds it to the layout. Later
// steps read what earlier ones set, so the order matters.
bool OpenXYCurvesGraph(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // The style is pushed first because the graph's colour falls back to the current text colour
    // further down.
    handler.PushTextStyle(attributes);
    auto* graph = new CXYCurvesViewer(CurvePlaceholder(handler));
    handler.BindCurve(graph->GetXViewer(), attributes, "x_");
    handler.BindCurve(graph->GetYViewer(), attributes, "y_");
    bool result = ParseCurveViewerAttributes(handler, graph->GetXViewer(), attributes, "x_curve.");
    // The call stands to the left of && so that it runs even when an earlier step has failed. The
    // other steps that update 'result' keep the same order; swapping the operands would skip the y
    // curve's attributes after an error in the x curve.
    result = ParseCurveViewerAttributes(handler, graph->GetYViewer(), attributes, "y_curve.") && result;
    CXYCurvesGraphics& graphics = graph->GetXYCurvesGraphics();
    graphics.SetColor(ColorAttribute(attributes, "color", uint32_t(handler.GetCurrentTextColor())));
    graphics.SetPenStyle(ParsePenStyle(attributes.GetAttribute("pen_style")));
    // Dots are the default: an absent "graph_style", or any text other than exactly "curve",
    // selects them.
    graphics.SetGraphStyle(IsCurveStyle(attributes.GetAttribute("graph_style")) ? CXYCurvesGraphics::eCurve
                                                                                : CXYCurvesGraphics::eDots);
    graphics.SetAntiAlias(IsOnUnlessFalse(attributes, "anti_alias"));
    graphics.SetPositionsCount(ReadIntegerAttribute(attributes, "positions_count", 1024));
    // Sized first: the published extra pixels start at their current value.
    const SGivenSize given = SizeWidget(*graph, attributes);
    const char* id = attributes.GetAttribute("id");
    result = PublishExtraPixels(handler, id, graphics, &NewXYCurvesExtraPixelsWrapper) && result;
    // The switch starts from the drawer's own state, which "anti_alias" has set above. The lambda
    // captures the drawer by reference, and PublishWritable calls it before returning, if at all.
    result = PublishWritable(handler, id, "anti_alias", DataModel::Objects::eParamSwitch, 1.0f,
                             graphics.IsAntiAlias() ? 1.0f : 0.0f, "Off;On",
                             [&](const CParamInfo& info)
                             { return NewXYCurvesAntiAliasWrapper(graphics, info); }) &&
             result;
    // The style is published as its number, within the range 0 to 1 and with the names "Dots" and
    // "Curve".
    result = PublishWritable(handler, id, "graph_style", DataModel::Objects::eParamInteger, 1.0f,
                             float(graphics.GetGraphStyle()), "Dots;Curve",
                             [&](const CParamInfo& info)
                             { return NewXYCurvesGraphStyleWrapper(graphics, info); }) &&
             result;
    // No names are passed, so the count is shown as a plain number. Its upper limit is kMaxCount,
    // and its starting value is the one read above, 1024 when the skin gives none.
    result = PublishWritable(handler, id, "positions_count", DataModel::Objects::eParamInteger, kMaxCount,
                             float(graphics.GetPositionsCount()), nullptr,
                             [&](const CParamInfo& info)
                             { return NewXYCurvesPositionsCountWrapper(graphics, info); }) &&
             result;
    // The widget is added even if a publication or a curve attribute has failed; the failure shows
    // in the returned value alone.
    return AddSizedWidget(handler, graph, attributes, given) && result;
}

// Shows one curve's grid. The three line colours depend on each other through their fallbacks, so
// they are resolved in a fixed order: text colour, main colour, subdivision colour.
bool OpenCurveGrid(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* grid = new CGUICurveGridViewer(CurvePlaceholder(handler));
    handler.BindCurve(grid->GetViewer(), attributes);
    bool result = ParseCurveViewerAttributes(handler, grid->GetViewer(), attributes);
    CGridGraphics& graphics = grid->GetGridGraphics();
    const uint32_t textColor = uint32_t(handler.GetCurrentTextColor());
    graphics.SetOriginColor(ColorAttribute(attributes, "origin_color", textColor));
    graphics.SetOriginPenStyle(ParsePenStyle(attributes.GetAttribute("origin_pen_style")));
    // Kept as a raw colour number because it is also the fallback for "subdiv_color". With
    // color="#FF0000" and no "subdiv_color", both kinds of line are red, while the origin lines
    // keep the text colour unless "origin_color" is given.
    const uint32_t mainColor = ParseColorAttribute(attributes, "color", textColor);
    graphics.SetColor(Graphics::CRGBColor::FromColorRef(mainColor));
    graphics.SetPenStyle(ParsePenStyle(attributes.GetAttribute("pen_style")));
    graphics.SetSubdivColor(ColorAttribute(attributes, "subdiv_color", mainColor));
    graphics.SetSubdivPenStyle(ParsePenStyle(attributes.GetAttribute("subdiv_pen_style")));
    // Without these attributes the counts are 0.
    graphics.SetXSubdivCount(ReadIntegerAttribute(attributes, "x_subdiv_count", 0));
    graphics.SetYSubdivCount(ReadIntegerAttribute(attributes, "y_subdiv_count", 0));
    const SGivenSize given = SizeWidget(*grid, attributes);
    // Published after SizeWidget, as in the curves graph, so that the extra pixels start from the
    // sized drawer.
    result = PublishExtraPixels(handler, attributes.GetAttribute("id"), graphics,
                                &NewGridGraphicsExtraPixelsWrapper) &&
             result;
    return AddSizedWidget(handler, grid, attributes, given) && result;
}

// The scale binds to the description of a parameter and not to its value, hence BindParamInfo and
// the placeholder parameter's info. Nothing is published for this element, so its result comes
// from the viewer configuration and the layout.
bool OpenColorScale(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* scale = new CGUIColorScaleViewer(handler.GetLookupModel().GetNotFoundParam()->GetInfo());
    handler.BindParamInfo(scale->GetConfig(), attributes);
    bool result = ParseViewerConfigAttributes(handler, scale->GetConfig(), attributes);
    CColorScaleGraphics& graphics = scale->GetColorScaleGraphics();
    // Without attributes the scale runs from black to white. Both defaults read the same in either
    // byte order.
    graphics.SetLowColor(ColorAttribute(attributes, "low_color", 0x000000u));
    graphics.SetHighColor(ColorAttribute(attributes, "high_color", 0xFFFFFFu));
    // Anything but exactly "vertical" leaves the scale horizontal.
    graphics.SetVertical(IsAttributeExactly(attributes, "orientation", "vertical"));
    const SGivenSize given = SizeWidget(*scale, attributes);
    return AddSizedWidget(handler, scale, attributes, given) && result;
}

// Starts on the placeholder surface and then binds the one the attributes name. The colour
// defaults match those of the colour scale, so a map and a scale that both leave them out show the
// same two end colours.
bool OpenSurfaceColorMap(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* map = new CGUISurfaceColorMap(handler.GetLookupModel().GetNotFoundSurface());
    handler.BindSurface(map->GetViewer(), attributes);
    bool result = ParseSurfaceViewerAttributes(handler, map->GetViewer(), attributes);
    CGUISurfaceColorMapDrawer& graphics = map->GetColorMapDrawer();
    graphics.SetLowColor(ColorAttribute(attributes, "low_color", 0x000000u));
    graphics.SetHighColor(ColorAttribute(attributes, "high_color", 0xFFFFFFu));
    graphics.SetAntiAlias(IsOnUnlessFalse(attributes, "anti_alias"));
    // The rate is 1.0 when the skin gives none.
    graphics.SetSampleRate(ReadFloatAttribute(attributes, "sample_rate", 1.0f));
    const SGivenSize given = SizeWidget(*map, attributes);
    result = PublishExtraPixels(handler, attributes.GetAttribute("id"), graphics,
                                &NewSurfaceColorMapExtraPixelsWrapper) &&
             result;
    return AddSizedWidget(handler, map, attributes, given) && result;
}

} // namespace

// Connects each element name with the function that opens it. A new element of this group needs an
// entry in the table below and a function with the same signature.
void RegisterSurfaceGraphElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The pre-parse pass only collects their ids (the handler's table).
    if (preParse)
        return;
    handler.RegisterWidgetElements({
        {"XY_CURVES_GRAPH", &OpenXYCurvesGraph},
        {"CURVE_GRID", &OpenCurveGrid},
        {"COLOR_SCALE", &OpenColorScale},
        {"SURFACE_COLORMAP_2DPLOT", &OpenSurfaceColorMap},
    });
}

} // namespace Orvel::SkinEngine
