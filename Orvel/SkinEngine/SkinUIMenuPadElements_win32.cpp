// The SKIN elements of the menu buttons and of the scratch pad.

#include <string>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/ParamDropDownList_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamScratchPad_win32.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

// The state images of a pushable image graphics as LoadStateImage fills them.
class CStateImageSet
{
public:
    // Keeps a reference only, so the graphics must outlive the set.
    explicit CStateImageSet(CPushableImageWidgetGraphics& graphics) : graphics(graphics) {}
    // The last argument is dropped: both setters end in the same SetImage call, which takes just
    // the index, the image and the mask.
    void SetAlphaImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask, uint8_t)
    {
        graphics.SetImage(index, image, mask);
    }
    void SetImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask)
    {
        graphics.SetImage(index, image, mask);
    }

private:
    CPushableImageWidgetGraphics& graphics;
};

// The model's not-found parameter, which gives a new widget something to refer to until BindParam
// connects it.
TParam* Placeholder(CSkinUIElementsHandler& handler)
{
    return handler.GetLookupModel().GetNotFoundParam();
}

// Tests presence only, so an attribute with an empty value counts as there.
bool HasAttribute(const IConstNamedAttributes& attributes, const char* name)
{
    return attributes.GetAttribute(name) != nullptr;
}

// AddWidget for an invisible widget: its "width" and "height" (-1 when absent
// or without a number) give the size, a negative one taken as 0; a missing
// one is measured by the layout cell from its content.
bool AddInvisibleWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                        const IConstNamedAttributes& attributes)
{
    const int32_t width = ReadIntegerAttribute(attributes, "width", -1);
    const int32_t height = ReadIntegerAttribute(attributes, "height", -1);
    const Core::C2DPoint size(width < 0 ? 0 : width, height < 0 ? 0 : height);
    // The automatic flags look at the values as read, not at the clamped size. With width="120"
    // and no height the size is (120, 0) with automatic height; height="-5" gives a fixed height
    // of 0, while "-1" acts like an absent attribute.
    return handler.AddWidget(widget, attributes, true, size, width == -1, height == -1, true);
}

// The mapping, the item format and the binding of a menu button, in this
// order.
template <class W>
bool ParseMenuButtonAttributes(CSkinUIElementsHandler& handler, W& button,
                               const IConstNamedAttributes& attributes)
{
    bool result = ParseControlAttributes(handler, button.GetControl(), attributes, "");
    DataModel::Controls::CParamTextViewer& viewer = button.GetAction().GetTextViewer();
    // The call stands left of && so that it runs even when the control attributes failed.
    result = handler.GetModelFactory().ParseValueFormat(viewer.GetConverter(), attributes) && result;
    // The converter has just been given its format, so the viewer is refreshed before the
    // parameter is bound.
    viewer.Update();
    handler.BindParam(button.GetControl(), attributes);
    return result;
}

// The state images have to be loaded before the button is added, because they decide its size.
// Failures on the way are only gathered in the result; the button is added in any case.
bool OpenImageMenuButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* button = new CGUIImageParamDropDownList(Placeholder(handler));
    bool result = ParseMenuButtonAttributes(handler, *button, attributes);
    CPushableImageWidgetGraphics& graphics = button->GetWidgetGraphics();
    CStateImageSet set(graphics);
    // A missing state image is no error.
    handler.LoadStateImage(set, attributes, Names({"image"}), PushableWidget::eNormal);
    handler.LoadStateImage(set, attributes, Names({"image", "_disabled"}), PushableWidget::eDisabled);
    handler.LoadStateImage(set, attributes, Names({"image", "_hover"}), PushableWidget::eMouseOver);
    handler.LoadStateImage(set, attributes, Names({"image", "_focus"}), PushableWidget::eFocus);
    handler.LoadStateImage(set, attributes, Names({"image", "_pushed"}), PushableWidget::ePushed);
    // Must follow the last LoadStateImage and precede GetSize, or the size handed to AddWidget
    // would not reflect the images.
    graphics.UpdateSizeFromImages();
    const Graphics::C2DSize size = graphics.GetSize();
    // Both automatic flags are off, so the size measured from the images is used as it is.
    result = handler.AddWidget(button, attributes, true, Core::C2DPoint(size.width, size.height), false,
                               false, true) &&
             result;
    return result;
}

// Has no images to take a size from, so the size comes from the attributes or, where they are
// absent, from the layout cell.
bool OpenInvisibleMenuButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* button = new CGUIInvisibleParamDropDownList(Placeholder(handler));
    bool result = ParseMenuButtonAttributes(handler, *button, attributes);
    result = AddInvisibleWidget(handler, button, attributes) && result;
    return result;
}

// The published range of one axis of a pad: a whole number from 0 to the
// largest 32-bit integer (as the nearest float), read and written through the
// pad's getter and setter.
bool PublishPixelRange(CSkinUIElementsHandler& handler, CParamScratchPad& pad, const char* id,
                       const char* name, int (CParamScratchPad::*getter)(),
                       void (CParamScratchPad::*setter)(int))
{
    // For the id "pad" and the name "x_pixel_range" this is "pad.x_pixel_range".
    const std::string full = std::string(id) + "." + name;
    // Takes the range the pad has at this moment, so a range from the attributes must be set
    // before this call.
    const DataModel::Objects::CParamInfo info(DataModel::Objects::eParamInteger, 0.0f, 2147483648.0f,
                                              float((pad.*getter)()), full.c_str());
    // The wrapper holds the pad and its two member functions rather than a copied value, so it
    // depends on the pad staying alive.
    auto* wrapper = new CScratchPadRangeCaptureValueWrapper(&pad, getter, setter, nullptr, nullptr);
    // Set before publishing, so that the parameter enters the model with its limits and full name
    // in place.
    wrapper->GetOwnInfo().Set(info);
    return handler.PublishParam(id, name, wrapper);
}

// Only axes with a "*_param_id" attribute are bound; the others keep the placeholder. Control
// attributes and pixel ranges are handled for all three axes, bound or not.
bool OpenScratchPad(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* pad = new CParamScratchPad(Placeholder(handler), Placeholder(handler), Placeholder(handler));
    const bool hasX = HasAttribute(attributes, "x_param_id");
    const bool hasY = HasAttribute(attributes, "y_param_id");
    const bool hasZ = HasAttribute(attributes, "z_param_id");
    if (hasX)
        handler.BindParam(pad->GetXControl(), attributes, "x_");
    if (hasY)
        handler.BindParam(pad->GetYControl(), attributes, "y_");
    // The z axis serves fine editing, which is switched off when no z parameter is named.
    if (hasZ)
        handler.BindParam(pad->GetZControl(), attributes, "z_");
    else
        pad->DisableFineEdit();
    // A pad without any parameter is reported but still built, and the result is not affected.
    // Without a parser the message falls back to a fixed element name.
    if (!hasX && !hasY && !hasZ)
    {
        const std::string text =
            std::string(handler.GetParser() ? handler.GetParser()->GetCurrentElementName()
                                            : "XYZ_PARAM_SCRATCH_PAD") +
            ", not connected to any parameter (x, y or z)";
        handler.Log(1, text.c_str());
    }
    bool result = ParseControlAttributes(handler, pad->GetXControl(), attributes, "x_");
    result = ParseControlAttributes(handler, pad->GetYControl(), attributes, "y_") && result;
    result = ParseControlAttributes(handler, pad->GetZControl(), attributes, "z_") && result;

    const char* id = attributes.GetAttribute("id");
    // One row per axis; the name serves both as the attribute to read and as the name to publish
    // under.
    const struct
    {
        const char* name;
        int (CParamScratchPad::*getter)();
        void (CParamScratchPad::*setter)(int);
    } axes[] = {
        {"x_pixel_range", &CParamScratchPad::GetXPixelRange, &CParamScratchPad::SetXPixelRange},
        {"y_pixel_range", &CParamScratchPad::GetYPixelRange, &CParamScratchPad::SetYPixelRange},
        {"z_pixel_range", &CParamScratchPad::GetZPixelRange, &CParamScratchPad::SetZPixelRange},
    };
    for (const auto& axis : axes)
    {
        // -1 stands for an absent attribute and keeps the pad's own range, whereas 0 is passed on
        // to the setter.
        const int32_t range = ReadIntegerAttribute(attributes, axis.name, -1);
        if (range != -1)
            (pad->*axis.setter)(range);
        // The range is published even when its attribute is absent, then with the pad's own value.
        // A pad with a missing or empty id publishes nothing, as there would be no prefix for the
        // name.
        if (id && *id)
            result = PublishPixelRange(handler, *pad, id, axis.name, axis.getter, axis.setter) && result;
    }
    // Comes last, when the controls and ranges are set up, and runs even if an earlier step
    // failed, since this is where the pad is handed to the handler.
    result = AddInvisibleWidget(handler, pad, attributes) && result;
    return result;
}

} // namespace

void RegisterMenuAndScratchPadElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The pre-parse pass only collects their parameter ids (the handler's table).
    if (preParse)
        return;
    // Only opening functions are given here. Each of them pushes a text style first, which has to
    // be popped when the element closes.
    handler.RegisterWidgetElements({
        {"IMAGE_PARAM_MENU_BUTTON", &OpenImageMenuButton},
        {"INVISIBLE_PARAM_MENU_BUTTON", &OpenInvisibleMenuButton},
        {"XYZ_PARAM_SCRATCH_PAD", &OpenScratchPad},
    });
}

} // namespace Orvel::SkinEngine
