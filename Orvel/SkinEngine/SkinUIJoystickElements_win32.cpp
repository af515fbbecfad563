// The SKIN elements of the image joystick, the XY pad and the XY zoom
// selector.

#include <string>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/ImageParamJoystick_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamMouseCoordinates.h"
#include "Orvel/DataModel/GUIWidgets/XYZoomSelector_win32.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

// The controls are built on the model's not-found parameter, so they have one from the start.
// BindParam then replaces it where the skin gives an id; the others keep it.
TParam* Placeholder(CSkinUIElementsHandler& handler)
{
    return handler.GetLookupModel().GetNotFoundParam();
}

bool HasParamId(const IConstNamedAttributes& attributes, const char* prefix)
{
    // Only the presence counts, so an empty id is still handed to BindParam. The prefix "x_" looks
    // for "x_param_id".
    return attributes.GetAttribute((std::string(prefix) + "param_id").c_str()) != nullptr;
}

// The warning of a pad bound to no parameter: the element, then 'text'.
void WarnNotConnected(CSkinUIElementsHandler& handler, const char* element, const char* text)
{
    CSkinParser* parser = handler.GetParser();
    // 'element' is used only when there is no parser to name the current element. The text reads,
    // for example, "XY_PARAM_PAD, not connected to any parameter (x or y)".
    const std::string message = std::string(parser ? parser->GetCurrentElementName() : element) + text;
    handler.Log(1, message.c_str());
}

// "width" and "height" (-1 when absent or without a number): the widget's
// graphics take the size, a negative one as 0; a missing one is measured by
// the layout cell from its content. Then AddWidget.
bool AddSizedWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                    const IConstNamedAttributes& attributes)
{
    const int32_t width = ReadIntegerAttribute(attributes, "width", -1);
    const int32_t height = ReadIntegerAttribute(attributes, "height", -1);
    // Only -1 stands for a missing dimension. A "width" of "-5" becomes a fixed width of 0, while
    // "-1" also becomes 0 but is flagged automatic, as if the attribute were absent.
    const Core::C2DPoint size(width < 0 ? 0 : width, height < 0 ? 0 : height);
    widget->GetGraphics().SetSize(Graphics::C2DSize(size.x, size.y));
    return handler.AddWidget(widget, attributes, true, size, width == -1, height == -1, true);
}

bool OpenJoystick(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // Pushed before the steps that can fail, so each opened joystick pushes exactly one style.
    handler.PushTextStyle(attributes);
    auto* joystick =
        new CGUIImageParamJoystick(Placeholder(handler), Placeholder(handler), Placeholder(handler));
    bool result = true;
    // Pairs each prefix with a reference to the joystick's own control, so both loops below treat
    // the axes alike. The table must not outlive the joystick.
    const struct
    {
        const char* prefix;
        DataModel::Controls::CParamControl& control;
    } axes[] = {
        {"x_", joystick->GetXControl()},
        {"y_", joystick->GetYControl()},
        {"z_", joystick->GetZControl()},
    };
    bool any = false;
    for (const auto& axis : axes)
    {
        if (HasParamId(attributes, axis.prefix))
        {
            any = true;
            handler.BindParam(axis.control, attributes, axis.prefix);
            // The call stands to the left of &&, so it runs even when an earlier axis failed. The
            // other accumulations of 'result' keep the same order for the same reason.
            result = handler.GetModelFactory().ParseEnabledAttribute(axis.control, attributes, axis.prefix) &&
                     result;
        }
        else
        {
            // The joystick never changes an axis the skin did not bind.
            axis.control.SetEnabled(false);
        }
    }
    // Fine editing goes with the z axis: without "z_param_id" it is turned off, even when x and y
    // are bound.
    if (!HasParamId(attributes, "z_"))
        joystick->DisableFineEdit();
    // Only a warning: 'result' is untouched and the joystick is still added to the layout.
    if (!any)
        WarnNotConnected(handler, "XYZ_IMAGE_PARAM_JOYSTICK", ", not connected to any parameter (x, y or z)");
    // A second pass, run once all bindings are made. It includes the unbound axes, which still
    // hold the placeholder parameter.
    for (const auto& axis : axes)
        result = ParseControlAttributes(handler, axis.control, attributes, axis.prefix) && result;
    CImageJoystickGraphics& graphics = joystick->GetJoystickGraphics();
    // The second name is the suffix of the state, so "thumb_image" with "_hover" serves the
    // mouse-over state. None of these loads feeds 'result', so a state without an image does not
    // fail the element.
    handler.LoadStateImage(graphics, attributes, Names({"thumb_image"}), PushableWidget::eNormal);
    handler.LoadStateImage(graphics, attributes, Names({"thumb_image", "_disabled"}),
                           PushableWidget::eDisabled);
    handler.LoadStateImage(graphics, attributes, Names({"thumb_image", "_hover"}),
                           PushableWidget::eMouseOver);
    handler.LoadStateImage(graphics, attributes, Names({"thumb_image", "_focus"}), PushableWidget::eFocus);
    handler.LoadStateImage(graphics, attributes, Names({"thumb_image", "_pushed"}), PushableWidget::ePushed);
    // The current margin is the fallback, so a missing attribute keeps the default of the
    // graphics.
    graphics.SetHMargin(ReadIntegerAttribute(attributes, "h_margin", graphics.GetHMargin()));
    graphics.SetVMargin(ReadIntegerAttribute(attributes, "v_margin", graphics.GetVMargin()));
    // Reached whatever 'result' holds, because this call hands the joystick over; skipping it
    // would leave the widget without an owner.
    result = AddSizedWidget(handler, joystick, attributes) && result;
    return result;
}

bool OpenXYPad(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* pad = new CGUIParamMouseCoordinates(Placeholder(handler), Placeholder(handler));
    // Kept in variables because the warning needs both: a pad with one bound axis is accepted
    // silently. Unlike in the joystick, an unbound axis is not disabled here.
    const bool hasX = HasParamId(attributes, "x_");
    const bool hasY = HasParamId(attributes, "y_");
    if (hasX)
        handler.BindParam(pad->GetXControl(), attributes, "x_");
    if (hasY)
        handler.BindParam(pad->GetYControl(), attributes, "y_");
    if (!hasX && !hasY)
        WarnNotConnected(handler, "XY_PARAM_PAD", ", not connected to any parameter (x or y)");
    // Comes after both bindings and runs for an unbound axis too, on its placeholder.
    bool result = ParseControlAttributes(handler, pad->GetXControl(), attributes, "x_");
    result = ParseControlAttributes(handler, pad->GetYControl(), attributes, "y_") && result;
    result = AddSizedWidget(handler, pad, attributes) && result;
    return result;
}

// The zoom selector's parameters in the order of their attributes.
const char* const kZoomSelectorPrefixes[] = {"x_", "y_", "x_zoom_", "y_zoom_", "x_offset_", "y_offset_"};

bool OpenZoomSelector(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    TParam* p = Placeholder(handler);
    // All six controls start on the same placeholder; the loop below rebinds those that have an
    // id.
    auto* selector = new CGUIXYZoomSelector(p, p, p, p, p, p);
    // Must keep the order of kZoomSelectorPrefixes, since both loops use one index for the two
    // arrays: index 2 pairs the x zoom control with "x_zoom_". A new parameter needs an entry in
    // both, a higher loop limit and its id in CollectZoomSelectorIds.
    DataModel::Controls::CParamControl* controls[] = {
        &selector->GetXControl(),     &selector->GetYControl(),       &selector->GetXZoomControl(),
        &selector->GetYZoomControl(), &selector->GetXOffsetControl(), &selector->GetYOffsetControl(),
    };
    for (size_t i = 0; i < 6; ++i)
        if (HasParamId(attributes, kZoomSelectorPrefixes[i]))
            handler.BindParam(*controls[i], attributes, kZoomSelectorPrefixes[i]);
    CGUIXYZoomSelectorGraphics& graphics = selector->GetSelectorGraphics();
    // The present colour is the fallback, passed as a colour reference because ParseColorAttribute
    // works in that form.
    graphics.SetColor(Graphics::CRGBColor::FromColorRef(
        ParseColorAttribute(attributes, "color", graphics.GetColor().ToColorRef())));
    bool result = true;
    for (size_t i = 0; i < 6; ++i)
        result =
            ParseControlAttributes(handler, *controls[i], attributes, kZoomSelectorPrefixes[i]) && result;
    result = AddSizedWidget(handler, selector, attributes) && result;
    return result;
}

bool CollectZoomSelectorIds(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // These are the prefixes of kZoomSelectorPrefixes with "param_id" added, so "x_zoom_" gives
    // "x_zoom_param_id". An id left out here would be bound when the element opens but not
    // collected in the pre-parse. The list is built once, on the first call.
    static const std::vector<const char*> names = {"x_param_id",        "y_param_id",
                                                   "x_zoom_param_id",   "y_zoom_param_id",
                                                   "x_offset_param_id", "y_offset_param_id"};
    handler.CollectIds(attributes, names);
    return true;
}

} // namespace

void RegisterJoystickAndZoomElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The two passes are exclusive: the pre-parse only collects ids, and the widgets are created
    // by the handlers registered below.
    if (preParse)
    {
        // The joystick and the XY pad use the handler's table.
        handler.RegisterPreParseElement("XY_ZOOM_SELECT_PAD", &CollectZoomSelectorIds);
        return;
    }
    handler.RegisterWidgetElements({
        {"XYZ_IMAGE_PARAM_JOYSTICK", &OpenJoystick},
        {"XY_PARAM_PAD", &OpenXYPad},
        {"XY_ZOOM_SELECT_PAD", &OpenZoomSelector},
    });
}

} // namespace Orvel::SkinEngine
