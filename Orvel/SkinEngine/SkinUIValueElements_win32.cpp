// The SKIN elements of the film-strip knob, the image slider, the linear and
// image meters, the parameter buttons and the toggle switches.

#include <memory>
#include <string>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/ImageParamKnob_win32.h"
#include "Orvel/DataModel/GUIWidgets/ImageParamMeter_win32.h"
#include "Orvel/DataModel/GUIWidgets/ImageParamSlider_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamButtons_win32.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

// The image set of a film-strip graphics as LoadStateImage fills it: every
// strip is drawn by alpha blending.
template <class G> class CStripSet
{
public:
    // The set keeps a reference and no copy, so it must not outlive the graphics; the functions
    // below create it as a local just for the loading calls.
    explicit CStripSet(G& graphics) : graphics(graphics) {}
    // The trailing byte has no name and is dropped, so both entry points end in the same
    // SetStripImage call and LoadStateImage may use either.
    void SetAlphaImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask, uint8_t)
    {
        graphics.SetStripImage(index, image, mask);
    }
    void SetImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask)
    {
        graphics.SetStripImage(index, image, mask);
    }

private:
    G& graphics;
};

// The state images of a pushable image graphics, likewise.
class CStateImageSet
{
public:
    // Same adapter idea as CStripSet, but the target takes whole state images through SetImage
    // instead of strips of frames.
    explicit CStateImageSet(CPushableImageWidgetGraphics& graphics) : graphics(graphics) {}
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

// Converts the graphics' current size into the point type AddWidget expects. The callers ask for
// it after their UpdateSize call, and after ApplyBarSize where there is one, so that the widget is
// added with its final size.
Core::C2DPoint SizeOf(Graphics::I2DGraphics& graphics)
{
    const Graphics::C2DSize size = graphics.GetSize();
    return Core::C2DPoint(size.width, size.height);
}

// The answer is a plain yes or no, so a misspelt direction is not reported; it simply selects the
// non-horizontal case.
bool IsHorizontal(const IConstNamedAttributes& attributes, const char* name)
{
    return IsAttributeExactly(attributes, name, "horizontal");
}

// "images_count" with its warning when the count cannot be a frame count.
int32_t FrameCount(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // Starts as false, so without a report from ReadFrameCount no warning is logged.
    bool replaced = false;
    const int32_t count = ReadFrameCount(attributes, replaced);
    if (replaced)
    {
        // A std::string cannot append a null pointer, so this line relies on the flag being raised
        // only when "images_count" is present.
        const std::string text = std::string("\"images_count\" \"") +
                                 attributes.GetAttribute("images_count") +
                                 "\" is not a frame count: 1 frame used instead.";
        handler.Log(1, text.c_str());
    }
    return count;
}

// The five strips of a pushable film strip: normal, disabled, hover, focus,
// pushed.
template <class G>
void LoadPushableStrips(CSkinUIElementsHandler& handler, G& graphics, const IConstNamedAttributes& attributes)
{
    // One adapter serves all five loads; the PushableWidget state passed with each name becomes
    // the strip index in SetStripImage.
    CStripSet<G> set(graphics);
    handler.LoadStateImage(set, attributes, Names({"image"}), PushableWidget::eNormal);
    handler.LoadStateImage(set, attributes, Names({"image", "_disabled"}), PushableWidget::eDisabled);
    handler.LoadStateImage(set, attributes, Names({"image", "_hover"}), PushableWidget::eMouseOver);
    handler.LoadStateImage(set, attributes, Names({"image", "_focus"}), PushableWidget::eFocus);
    handler.LoadStateImage(set, attributes, Names({"image", "_pushed"}), PushableWidget::ePushed);
}

// The light widget's own states of a slider bar (normal, disabled, hover,
// focus) for one picture, from 'base' and its suffixes.
template <class TSet>
void LoadBarStates(CSkinUIElementsHandler& handler, TSet& set, const IConstNamedAttributes& attributes,
                   std::initializer_list<const char*> base, bool allStates)
{
    // Builds a fresh list on every call, so the suffix of one state cannot leak into the next.
    // With base {"image", "_selected"} and "_hover" the parts are "image", "_selected", "_hover";
    // a null suffix leaves the base alone, which names the normal picture.
    auto with = [&](const char* suffix)
    {
        TNames names = Names(base);
        if (suffix)
            names.emplace_back(suffix);
        return names;
    };
    // The indexes belong to the light widget and differ from the call order: 1 is normal, 0
    // disabled, 3 hover and 2 focus. They must not be swapped for the PushableWidget states used
    // by the film strips.
    handler.LoadStateImage(set, attributes, with(nullptr), 1);
    handler.LoadStateImage(set, attributes, with("_disabled"), 0);
    // The linear meter passes false and stops here, so hover and focus pictures in its attributes
    // are never looked up.
    if (!allStates)
        return;
    handler.LoadStateImage(set, attributes, with("_hover"), 3);
    handler.LoadStateImage(set, attributes, with("_focus"), 2);
}

// "width" and "height" of a bar: either one given resizes the graphics, the
// missing one keeping the size from the images.
void ApplyBarSize(Graphics::I2DGraphics& graphics, const IConstNamedAttributes& attributes)
{
    // -1 marks a missing value, which means that writing width="-1" in the skin has the same
    // effect as leaving it out.
    const int32_t width = ReadIntegerAttribute(attributes, "width", -1);
    const int32_t height = ReadIntegerAttribute(attributes, "height", -1);
    if (width == -1 && height == -1)
        return;
    // Starts from the current size, so this has to run after UpdateSizeFromImages. With images of
    // 200 by 20 and only width="300" given, the result is 300 by 20.
    Graphics::C2DSize size = graphics.GetSize();
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    graphics.SetSize(size);
}

// AddWidget for an invisible widget: its "width" and "height" (-1 when absent
// or without a number) give the size, a negative one taken as 0; a missing
// one is measured by the layout cell from its content.
bool AddInvisibleWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                        const IConstNamedAttributes& attributes)
{
    // The raw values are kept beside the clamped size, because the test for a missing value below
    // needs the -1 that clamping would turn into 0.
    const int32_t width = ReadIntegerAttribute(attributes, "width", -1);
    const int32_t height = ReadIntegerAttribute(attributes, "height", -1);
    // For width="-5" and no height the size is 0 by 0, but only the height is flagged as missing:
    // -5 is a given width taken as 0, while -1 asks for measuring.
    const Core::C2DPoint size(width < 0 ? 0 : width, height < 0 ? 0 : height);
    return handler.AddWidget(widget, attributes, true, size, width == -1, height == -1, true);
}

// Gives each widget here a parameter to be constructed with, before BindParam or BindConstParam is
// called for it with the element's attributes.
TParam* Placeholder(CSkinUIElementsHandler& handler)
{
    return handler.GetLookupModel().GetNotFoundParam();
}

// A failure does not end the function early. The outcome of ParseControlAttributes is kept in
// 'result' while the images are still loaded and the knob is still added, so the caller learns of
// it only from the return value.
bool OpenImageParamKnob(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* knob = new CGUIImageParamKnob(Placeholder(handler));
    handler.BindParam(knob->GetControl(), attributes);
    CParamKnobGraphics& graphics = knob->GetKnobGraphics();
    // The frame count, the strip direction and the strips themselves are all set before
    // UpdateSizeFromFrames; a new step that affects the frames belongs above that call too.
    graphics.SetFrameCount(FrameCount(handler, attributes));
    bool result = ParseControlAttributes(handler, knob->GetControl(), attributes, "");
    const int32_t pixelRange = ReadIntegerAttribute(attributes, "pixel_range", -1);
    // Without the attribute SetPixelRange is not called at all, so the knob keeps the range it was
    // constructed with.
    if (pixelRange != -1)
        knob->SetPixelRange(pixelRange);
    // Two independent directions: "orientation" chooses how the mouse is dragged,
    // "image_orientation" how the frames lie in the strip. A knob may combine a vertical drag with
    // a horizontal strip.
    knob->SetHorizontalDrag(IsHorizontal(attributes, "orientation"));
    graphics.SetHorizontalStrip(IsHorizontal(attributes, "image_orientation"));
    LoadPushableStrips(handler, graphics, attributes);
    graphics.UpdateSizeFromFrames();
    // AddWidget stands on the left of && on purpose of order: with 'result' first, an earlier
    // failure would short-circuit the expression and the newly created knob would never be handed
    // to the handler. The other element functions keep the same order.
    result = handler.AddWidget(knob, attributes, true, SizeOf(graphics), false, false, true) && result;
    return result;
}

// Builds the slider from three picture groups, the unlit bar, the lit bar and the thumb, each with
// four states. Margins and anchors are set before the pictures, and the size is settled only after
// all three groups are loaded.
bool OpenImageParamSlider(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* slider = new CSkinLinearParamSlider(Placeholder(handler));
    handler.BindParam(slider->GetControl(), attributes);
    // Passes the count on even when it is -1, so a slider without "positions_count" is explicitly
    // made continuous. The shared mapping code in SkinUIValueMapping.cpp skips negative counts
    // instead.
    slider->GetControl().SetPositionsCount(ReadIntegerAttribute(attributes, "positions_count", -1));
    slider->SetHorizontal(IsHorizontal(attributes, "orientation"));
    bool result = ParseControlAttributes(handler, slider->GetControl(), attributes, "");
    CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    graphics.SetStartMargin(ReadIntegerAttribute(attributes, "margin_before", 0));
    graphics.SetEndMargin(ReadIntegerAttribute(attributes, "margin_after", 0));
    // Each coordinate falls back to -1 on its own, so a skin may give "h_center" without
    // "v_center"; the thumb anchor below works the same way.
    graphics.SetBarAnchor(Core::C2DPoint(ReadIntegerAttribute(attributes, "h_center", -1),
                                         ReadIntegerAttribute(attributes, "v_center", -1)));
    graphics.SetCursorAnchor(Core::C2DPoint(ReadIntegerAttribute(attributes, "thumb_h_center", -1),
                                            ReadIntegerAttribute(attributes, "thumb_v_center", -1)));
    LoadBarStates(handler, graphics.GetBar().GetUnlitCatalog(), attributes, {"image"}, true);
    // The lit bar takes its pictures from the "_selected" names, with the state suffix after that
    // part, while the unlit bar uses the plain "image" names.
    LoadBarStates(handler, graphics.GetBar().GetLitCatalog(), attributes, {"image", "_selected"}, true);
    LoadBarStates(handler, graphics.GetCursor().GetCatalog(), attributes, {"thumb_image"}, true);
    graphics.UpdateSizeFromImages();
    // Explicit sizes come last so that they override the size from the images; called earlier,
    // they would be replaced by UpdateSizeFromImages.
    ApplyBarSize(graphics, attributes);
    const int32_t pixelRange = ReadIntegerAttribute(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        slider->SetPixelRange(pixelRange);
    result = handler.AddWidget(slider, attributes, true, SizeOf(graphics), false, false, true) && result;
    return result;
}

// The display-only counterpart of the slider: it binds a viewer through BindConstParam, reads no
// pixel range or anchors, and loads only the normal and disabled pictures.
bool OpenImageParamLinearMeter(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* meter = new CGUIImageParamLinearMeter(Placeholder(handler));
    handler.BindConstParam(meter->GetViewer(), attributes);
    CGUIImageParamLinearMeterGraphics& graphics = meter->GetMeterGraphics();
    graphics.SetHorizontal(IsHorizontal(attributes, "orientation"));
    // As in the slider, a failed mapping is remembered but the pictures are still loaded and the
    // meter is still added.
    bool result = ParseMeterAttributes(handler, meter->GetViewer(), attributes);
    graphics.SetStartMargin(ReadIntegerAttribute(attributes, "margin_before", 0));
    graphics.SetEndMargin(ReadIntegerAttribute(attributes, "margin_after", 0));
    LoadBarStates(handler, graphics.GetBar().GetUnlitCatalog(), attributes, {"image"}, false);
    LoadBarStates(handler, graphics.GetBar().GetLitCatalog(), attributes, {"image", "_selected"}, false);
    LoadBarStates(handler, graphics.GetCursor().GetCatalog(), attributes, {"thumb_image"}, false);
    graphics.UpdateSizeFromImages();
    ApplyBarSize(graphics, attributes);
    result = handler.AddWidget(meter, attributes, false, SizeOf(graphics), false, false, true) && result;
    return result;
}

// A film strip like the knob's, but for a viewer that takes no input, so two strips are enough
// instead of five.
bool OpenImageParamMeter(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* meter = new CGUIImageParamMeter(Placeholder(handler));
    handler.BindConstParam(meter->GetViewer(), attributes);
    CGUIImageParamMeterGraphics& graphics = meter->GetMeterGraphics();
    graphics.SetFrameCount(FrameCount(handler, attributes));
    graphics.SetHorizontalStrip(IsHorizontal(attributes, "image_orientation"));
    bool result = ParseMeterAttributes(handler, meter->GetViewer(), attributes);
    CStripSet<CGUIImageParamMeterGraphics> set(graphics);
    // The states come from InactiveWidget here, not from PushableWidget as in LoadPushableStrips;
    // the index has to match the kind of graphics that receives the strip.
    handler.LoadStateImage(set, attributes, Names({"image"}), InactiveWidget::eNormal);
    handler.LoadStateImage(set, attributes, Names({"image", "_disabled"}), InactiveWidget::eDisabled);
    graphics.UpdateSizeFromFrames();
    result = handler.AddWidget(meter, attributes, false, SizeOf(graphics), false, false, true) && result;
    return result;
}

// Shares CParamKnobGraphics with the knob, so the frame count, strip direction and five pushable
// strips are set up in the same way; there is no drag direction or pixel range to read.
bool OpenImageParamButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* button = new CGUIImageParamButton(Placeholder(handler));
    handler.BindParam(button->GetControl(), attributes);
    CParamKnobGraphics& graphics = button->GetWidgetGraphics();
    graphics.SetFrameCount(FrameCount(handler, attributes));
    graphics.SetHorizontalStrip(IsHorizontal(attributes, "image_orientation"));
    button->SetLoop(IsOnUnlessFalse(attributes, "loop"));
    bool result = ParseControlAttributes(handler, button->GetControl(), attributes, "");
    LoadPushableStrips(handler, graphics, attributes);
    graphics.UpdateSizeFromFrames();
    result = handler.AddWidget(button, attributes, true, SizeOf(graphics), false, false, true) && result;
    return result;
}

// Has no graphics, hence no images to load and no size to derive from them; AddInvisibleWidget
// takes the size from the attributes.
bool OpenInvisibleParamButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* button = new CGUIInvisibleParamButton(Placeholder(handler));
    handler.BindParam(button->GetControl(), attributes);
    button->SetLoop(IsOnUnlessFalse(attributes, "loop"));
    bool result = ParseControlAttributes(handler, button->GetControl(), attributes, "");
    result = AddInvisibleWidget(handler, button, attributes) && result;
    return result;
}

// Uses one whole picture per state rather than a strip of frames, so no frame count or strip
// direction is read and the size comes straight from the images.
bool OpenImageParamToggleSwitch(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* toggle = new CGUIImageParamToggleSwitch(Placeholder(handler));
    // The toggles parse the control attributes before binding the parameter, the reverse of the
    // knob, slider and buttons, so the mapping settings are already in place when BindParam runs.
    bool result = ParseControlAttributes(handler, toggle->GetControl(), attributes, "");
    handler.BindParam(toggle->GetControl(), attributes);
    CPushableImageWidgetGraphics& graphics = toggle->GetWidgetGraphics();
    CStateImageSet set(graphics);
    handler.LoadStateImage(set, attributes, Names({"image"}), PushableWidget::eNormal);
    handler.LoadStateImage(set, attributes, Names({"image", "_disabled"}), PushableWidget::eDisabled);
    handler.LoadStateImage(set, attributes, Names({"image", "_hover"}), PushableWidget::eMouseOver);
    handler.LoadStateImage(set, attributes, Names({"image", "_focus"}), PushableWidget::eFocus);
    handler.LoadStateImage(set, attributes, Names({"image", "_pushed"}), PushableWidget::ePushed);
    graphics.UpdateSizeFromImages();
    result = handler.AddWidget(toggle, attributes, true, SizeOf(graphics), false, false, true) && result;
    return result;
}

// Combines the parse-then-bind order of the image toggle with the attribute-based sizing of the
// invisible button.
bool OpenInvisibleParamToggleSwitch(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* toggle = new CGUIInvisibleParamToggleSwitch(Placeholder(handler));
    bool result = ParseControlAttributes(handler, toggle->GetControl(), attributes, "");
    handler.BindParam(toggle->GetControl(), attributes);
    result = AddInvisibleWidget(handler, toggle, attributes) && result;
    return result;
}

} // namespace

// The Open functions are local to this source file and are reached only through this table, so a
// new element needs both a function with the same signature and a row here.
void RegisterValueWidgetElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The pre-parse pass only collects their "param_id" (the handler's table).
    if (preParse)
        return;
    handler.RegisterWidgetElements({
        {"IMAGE_PARAM_KNOB", &OpenImageParamKnob},
        {"IMAGE_PARAM_SLIDER", &OpenImageParamSlider},
        {"IMAGE_PARAM_LINEAR_METER", &OpenImageParamLinearMeter},
        {"IMAGE_PARAM_METER", &OpenImageParamMeter},
        {"IMAGE_PARAM_BUTTON", &OpenImageParamButton},
        {"INVISIBLE_PARAM_BUTTON", &OpenInvisibleParamButton},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &OpenImageParamToggleSwitch},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &OpenInvisibleParamToggleSwitch},
    });
}

} // namespace Orvel::SkinEngine
