// The SKIN elements of texts, native controls, actions and the group box.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Orvel/CoreUtilities/DestroyAdapter.h"

#include "Orvel/DataModel/GUIWidgets/ActionButtons_win32.h"
#include "Orvel/DataModel/GUIWidgets/ImageGroupBox_win32.h"
#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamTextControl_win32.h"
#include "Orvel/DataModel/GUIWidgets/StringEditableViewer_win32.h"
#include "Orvel/DataModel/GUIWidgets/TextViewers_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/GUI/TextEditBox_win32.h"
#include "Orvel/GUI/Tooltip_win32.h"
#include "Orvel/Graphics/FontManager_win32.h"
#include "Orvel/Graphics/Font_win32.h"
#include "Orvel/Graphics/TextDrawer_win32.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"
#include "Orvel/SkinEngine/SkinUITextStyle_win32.h"
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

// "width", "height" and "pixel_range": -1 when absent or without a number.
int32_t ReadSize(const IConstNamedAttributes& attributes, const char* name)
{
    // Because -1 stands for absent, a skin that writes "-1" gets the same treatment as one that
    // leaves the attribute out.
    return ReadIntegerAttribute(attributes, name, -1);
}

bool HasWidth(const IConstNamedAttributes& attributes)
{
    return ReadSize(attributes, "width") != -1;
}

// The current font and colour and the text layout attributes on a drawer.
void ApplyTextAttributes(CSkinUIElementsHandler& handler, Graphics::CTextDrawer& drawer,
                         const IConstNamedAttributes& attributes)
{
    // Reads the handler's current font and colour, so the element must have pushed its text style
    // before this call.
    ParseTextAttributes(drawer, attributes, handler.GetCurrentFont(),
                        uint32_t(handler.GetCurrentTextColor()));
}

// The natural size of a text widget: "width" x "height", a missing one
// measured from the drawer's current text (unwrapped without a width, which
// also turns word breaking off); the drawer sizes itself automatically in
// each missing dimension from then on.
Core::C2DPoint TextSize(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes)
{
    const int32_t width = ReadSize(attributes, "width");
    const int32_t height = ReadSize(attributes, "height");
    // Word breaking has to be off before the text is measured; otherwise the drawer could break a
    // text that has no width to fit into.
    if (width == -1)
    {
        Graphics::CTextFormat format = drawer.GetFormat();
        format.flags &= ~Graphics::CTextFormat::kWordBreak;
        drawer.SetFormat(format);
        drawer.Invalidate();
    }
    // With a given width the text is measured inside it. For width="80" and no height, the result
    // is 80 by the height the text needs at 80 pixels. This needs the final text, font and format,
    // so callers set these first.
    const Graphics::C2DSize measured = drawer.MeasureText(width == -1 ? 0 : width);
    const Core::C2DPoint size(width == -1 ? measured.width : width, height == -1 ? measured.height : height);
    // Set after measuring, and only for the missing dimensions; one given in the skin stays fixed
    // when the text changes later.
    drawer.SetAutoSize(width == -1, height == -1);
    return size;
}

// The natural size of a box: "width" and "height" (below 0: 0); a missing
// one is measured by the layout cell.
bool AddBoxWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                  const IConstNamedAttributes& attributes, bool mouseSensitive)
{
    const int32_t width = ReadSize(attributes, "width");
    const int32_t height = ReadSize(attributes, "height");
    // Only -1 is reported to the layout as missing. A width of -5 becomes 0 like -1 does, but it
    // counts as given, so the cell does not measure it.
    const Core::C2DPoint size(width < 0 ? 0 : width, height < 0 ? 0 : height);
    return handler.AddWidget(widget, attributes, mouseSensitive, size, width == -1, height == -1, true);
}

Core::C2DPoint SizeOf(Graphics::I2DGraphics& graphics)
{
    const Graphics::C2DSize size = graphics.GetSize();
    return Core::C2DPoint(size.width, size.height);
}

// The state colours of a parameter text control from the current colour and
// the per-state attributes; focus falls back to hover, pushed to focus.
void ApplyStateColors(CSkinUIElementsHandler& handler, CTextControlGraphics& graphics,
                      const IConstNamedAttributes& attributes)
{
    // Each colour is the fallback of a later one, so the order of these lines matters. If only
    // "text_color_hover" is given, hover, focus and pushed all take it, while the disabled state
    // keeps the normal colour.
    const uint32_t normal = uint32_t(handler.GetCurrentTextColor());
    const uint32_t disabled = ParseColorAttribute(attributes, "text_color_disabled", normal);
    const uint32_t hover = ParseColorAttribute(attributes, "text_color_hover", normal);
    const uint32_t focus = ParseColorAttribute(attributes, "text_color_focus", hover);
    const uint32_t pushed = ParseColorAttribute(attributes, "text_color_pushed", focus);
    graphics.SetStateColor(PushableWidget::eNormal, Graphics::CRGBColor::FromColorRef(normal));
    graphics.SetStateColor(PushableWidget::eDisabled, Graphics::CRGBColor::FromColorRef(disabled));
    graphics.SetStateColor(PushableWidget::eMouseOver, Graphics::CRGBColor::FromColorRef(hover));
    graphics.SetStateColor(PushableWidget::eFocus, Graphics::CRGBColor::FromColorRef(focus));
    graphics.SetStateColor(PushableWidget::ePushed, Graphics::CRGBColor::FromColorRef(pushed));
}

// The state images of an action button as LoadStateImage fills them.
class CStateImageSet
{
public:
    // Holds a reference, so the graphics must outlive this object. OpenImageActionButton uses it
    // as a local that ends with the function.
    explicit CStateImageSet(CPushableImageWidgetGraphics& graphics) : graphics(graphics) {}
    // The last argument is ignored: the button's graphics takes an image and a mask through one
    // call, with or without alpha. Both methods exist because the loader's image set needs the two
    // names.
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

// The font a native tooltip uses by default, taken once.
const Graphics::CSharedFont& DefaultTooltipFont()
{
    // The lambda runs on the first call only, and C++ guarantees that even with several threads.
    // Later calls return the same object, so a change of the system font afterwards is not picked
    // up.
    static const std::unique_ptr<Graphics::CSharedFont> font = []
    {
        // A tiny popup that is never shown, since it lacks WS_VISIBLE. It serves as the owner of
        // the probe tooltip below.
        HWND frame =
            ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // Without an owner window the probe is given up and the shared font's own default is used
        // for the rest of the run.
        if (!frame)
            return std::make_unique<Graphics::CSharedFont>(&Graphics::CFontManager::Instance());
        HWND tip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, frame, nullptr,
                                     nullptr, nullptr);
        // WM_GETFONT returns null when a control uses the system font. In that case, or when no
        // tooltip could be created, the stock GUI font takes its place; a stock object does not
        // have to be deleted.
        HFONT handle = tip ? reinterpret_cast<HFONT>(::SendMessageA(tip, WM_GETFONT, 0, 0)) : nullptr;
        const Graphics::CFont description(handle ? handle
                                                 : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
        // The font is made from the description while the probe tooltip still exists, because the
        // handle belongs to that window's setup. The windows are destroyed only after this, the
        // tooltip before its owner.
        auto shared =
            std::make_unique<Graphics::CSharedFont>(&Graphics::CFontManager::Instance(), description);
        if (tip)
            ::DestroyWindow(tip);
        ::DestroyWindow(frame);
        return shared;
    }();
    return *font;
}

bool IsBalloon(const IConstNamedAttributes& attributes)
{
    return IsAttributeExactly(attributes, "tip_style", "balloon");
}

// Colours, delays, the show-on-click flag and the font of a tooltip. The
// tooltip keeps them until its window exists. An absent or negative delay
// leaves the native default.
void ParseTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const IConstNamedAttributes& attributes)
{
    // GetSysColor returns 0x00BBGGRR, the same layout that ParseColorAttribute produces, so the
    // system's tooltip colours can serve directly as fallbacks.
    tooltip.SetBackgroundColor(Graphics::CRGBColor::FromColorRef(
        ParseColorAttribute(attributes, "background_color", ::GetSysColor(COLOR_INFOBK))));
    tooltip.SetTextColor(Graphics::CRGBColor::FromColorRef(
        ParseColorAttribute(attributes, "text_color", ::GetSysColor(COLOR_INFOTEXT))));
    // The default of -1 makes an absent delay fail the test below, so SetDelay is not called. A
    // given delay keeps its low 16 bits: 500 stays 500, and 70000 becomes 4464.
    const int32_t delay = ReadIntegerAttribute(attributes, "delay_ms", -1);
    if (delay >= 0)
        tooltip.SetDelay(delay & 0xFFFF);
    const int32_t showTime = ReadIntegerAttribute(attributes, "show_time_ms", -1);
    if (showTime >= 0)
        tooltip.SetShowTime(showTime & 0xFFFF);
    tooltip.SetShowOnClick(IsAttributeExactly(attributes, "show_on_click", "true"));
    // Works on a local font started from the shared default, which is const and must stay
    // unchanged for the next tooltip. Relative sizes in the skin therefore count from the native
    // tooltip font and not from the surrounding text style.
    Graphics::CSharedFont font(DefaultTooltipFont());
    ApplyFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

// Makes one of two widgets, a viewer bound to a string of the model or a fixed text. Both branches
// leave the widget and a pointer to its drawer, so the styling, measuring and adding below are
// shared.
bool OpenText(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    GUI::ILightWidget* widget = nullptr;
    Graphics::CTextDrawer* drawer = nullptr;
    // The presence of "string_id" decides, whatever its value. If the attribute is there, "value"
    // is not read.
    if (attributes.GetAttribute("string_id"))
    {
        auto* viewer = new CGUIStringViewer(handler.GetLookupModel().GetNotFoundString());
        handler.BindConstString(viewer->GetViewer(), attributes);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    }
    else
    {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        const char* value = attributes.GetAttribute("value");
        // An absent "value" shows as an empty text, so a null pointer does not reach SetText.
        text->SetText(value ? value : "");
        widget = text;
        drawer = &text->textDrawer;
    }
    // The font must be in place before TextSize measures with it.
    ApplyTextAttributes(handler, *drawer, attributes);
    const Core::C2DPoint size = TextSize(*drawer, attributes);
    // TextSize has already filled in the missing dimensions, so both missing flags are false here,
    // unlike for the boxes below.
    return handler.AddWidget(widget, attributes, false, size, false, false, true);
}

// Shows a parameter's value as text that cannot be edited, which is why it uses the const binding
// and is not mouse-sensitive.
bool OpenParamText(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* text = new CGUIParamTextWidget(handler.GetLookupModel().GetNotFoundParam());
    handler.BindConstParam(text->GetViewer(), attributes);
    ApplyTextAttributes(handler, text->GetTextDrawer(), attributes);
    // The value format has to be known before Update writes the text, and the text has to be there
    // before TextSize measures it. Moving either call would give a size that belongs to another
    // text.
    bool result = handler.GetModelFactory().ParseValueFormat(text->GetViewer().GetConverter(), attributes);
    text->GetViewer().Update();
    const Core::C2DPoint size = TextSize(text->GetTextDrawer(), attributes);
    // The last argument depends on "width" here, whereas the fixed text passes true.
    // PARAM_TEXT_CONTROL, whose text also follows a value, does the same.
    result = handler.AddWidget(text, attributes, false, size, false, false, HasWidth(attributes)) && result;
    return result;
}

// The colours, edges, font and typing mode of a native edit box, then its
// native-widget attributes and its place ("width" x "height", 100 x 20 when
// absent); true when both of the last succeeded.
bool ParseEditBoxAttributes(CSkinUIElementsHandler& handler, GUI::Widgets::CTextEditBoxBase& box,
                            const IConstNamedAttributes& attributes)
{
    box.SetTextColor(Graphics::CRGBColor::FromColorRef(uint32_t(handler.GetCurrentTextColor())));
    // "background_color" paints both the box and the area behind the text. "background_edit_color"
    // is read after it and replaces the second colour alone, so the two blocks must stay in this
    // order.
    if (const char* value = attributes.GetAttribute("background_color"))
    {
        // A value without '#' leaves the control's own background. As the '#' is checked here, the
        // fallback 0 passed below is not used.
        if (std::strchr(value, '#'))
        {
            const Graphics::CRGBColor color =
                Graphics::CRGBColor::FromColorRef(ParseColorAttribute(attributes, "background_color", 0));
            box.SetBackgroundColor(color);
            box.SetTextBackgroundColor(color);
        }
    }
    if (const char* value = attributes.GetAttribute("background_edit_color"))
    {
        if (std::strchr(value, '#'))
            box.SetTextBackgroundColor(Graphics::CRGBColor::FromColorRef(
                ParseColorAttribute(attributes, "background_edit_color", 0)));
    }
    // The defaults are opposite: edges show unless the text is exactly "false", while updating on
    // each change is off unless it is exactly "true".
    box.SetClientEdge(!IsAttributeExactly(attributes, "show_edges", "false"));
    box.SetFont(handler.GetCurrentFont());
    box.SetUpdateOnChange(IsAttributeExactly(attributes, "change_on_type", "true"));
    bool result = handler.ParseSystemWidgetAttributes(box, attributes);
    const Core::C2DPoint size(ReadIntegerAttribute(attributes, "width", 100),
                              ReadIntegerAttribute(attributes, "height", 20));
    // The box is placed last, after its colours, font and modes are set, and also when the
    // native-widget attributes failed.
    result = handler.PlaceNativeWidget(&box, attributes, size, false, false) && result;
    return result;
}

// Edits a string of the model in a native control. It uses BindString and not the const form
// because typing changes the string.
bool OpenTextEditBox(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* box = new CGUISysStringEditBox(handler.GetLookupModel().GetNotFoundString());
    handler.BindString(box->GetControl(), attributes);
    DataModel::Controls::CStringControl& control = box->GetControl();
    // The result is stored and not returned at once, because the control still has to be
    // registered as a capture source of the skin.
    const bool result = ParseEditBoxAttributes(handler, *box, attributes);
    handler.GetSkinUI()->AddCaptureSource(&control);
    return result;
}

bool OpenParamTextEditBox(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* box = new CGUISysParamTextEditBox(handler.GetLookupModel().GetNotFoundParam());
    handler.BindParam(box->GetControl(), attributes);
    DataModel::Controls::CParamTextControl& control = box->GetControl();
    bool result = handler.GetModelFactory().ParseValueFormat(control.GetConverter(), attributes);
    // Writes the value again now that the converter knows its format; before this the control
    // could show it in the default format.
    control.Update();
    result = ParseEditBoxAttributes(handler, *box, attributes) && result;
    handler.GetSkinUI()->AddCaptureSource(&control);
    return result;
}

// Tooltips are not part of the layout. They are owned by the skin, take no place in a cell, and
// their windows are only queued for opening here. No text style is pushed either, since their font
// starts from the native one.
bool OpenTooltip(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    GUI::Widgets::CTooltipBase* tooltip = nullptr;
    if (attributes.GetAttribute("string_id"))
    {
        auto* bound = new CGUISysStringTooltip(handler.GetLookupModel().GetNotFoundString());
        handler.BindConstString(bound->GetViewer(), attributes);
        tooltip = bound;
    }
    else
    {
        // "tip_style" is read for the plain tooltip only; the one bound to a string is created
        // without it.
        auto* plain = new GUI::Widgets::CTooltip(IsBalloon(attributes) ? 1 : 0);
        if (const char* text = attributes.GetAttribute("text"))
            plain->SetText(text);
        tooltip = plain;
    }
    // From here on the skin owns the tooltip through the adapter, so the code below must not
    // delete it.
    handler.GetSkinUI()->AddOwnedObject(CoreUtilities::NewDestroyAdapter(tooltip));
    ParseTooltipAttributes(*tooltip, attributes);
    // Queued after the attributes are set, so the window opens with its colours, delays and font
    // in place.
    handler.QueueOpenWindow(tooltip);
    return true;
}

// Follows the same steps as TOOLTIP, plus the value format of the parameter. The returned value
// reflects that format alone, and the tooltip is queued even if it could not be parsed.
bool OpenParamTooltip(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    auto* tooltip =
        new CGUISysParamTooltip(handler.GetLookupModel().GetNotFoundParam(), IsBalloon(attributes));
    handler.BindConstParam(tooltip->GetViewer(), attributes);
    handler.GetSkinUI()->AddOwnedObject(CoreUtilities::NewDestroyAdapter(tooltip));
    ParseTooltipAttributes(*tooltip, attributes);
    const bool result =
        handler.GetModelFactory().ParseValueFormat(tooltip->GetViewer().GetConverter(), attributes);
    // Needs the converter's format from the call above, so that the first text shown is already in
    // the right form.
    tooltip->GetViewer().Update();
    handler.QueueOpenWindow(tooltip);
    return result;
}

// An editable text drawn by the skin itself and not by a native control. It is therefore measured
// like TEXT, but it is mouse-sensitive and is registered as a capture source like the edit boxes.
bool OpenTextField(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* viewer = new CGUIStringEditableViewer(handler.GetLookupModel().GetNotFoundString());
    handler.BindString(viewer->GetControl(), attributes);
    ApplyTextAttributes(handler, viewer->GetDrawer(), attributes);
    const Core::C2DPoint size = TextSize(viewer->GetDrawer(), attributes);
    DataModel::Controls::CStringControl& control = viewer->GetControl();
    const bool result = handler.AddWidget(viewer, attributes, true, size, false, false, true);
    handler.GetSkinUI()->AddCaptureSource(&control);
    return result;
}

bool OpenParamTextControl(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* text = new CGUIParamTextControl(handler.GetLookupModel().GetNotFoundParam(), true);
    // Two bindings come from the same attributes: the control changes the parameter when the user
    // drags, and the viewer turns its value into text. Without the second, the text would stay on
    // the placeholder.
    handler.BindParam(text->GetControl(), attributes);
    handler.BindConstParam(text->GetTextViewer(), attributes);
    Graphics::CTextDrawer& drawer = text->GetTextGraphics().GetDrawer();
    ApplyTextAttributes(handler, drawer, attributes);
    bool result =
        handler.GetModelFactory().ParseValueFormat(text->GetTextViewer().GetConverter(), attributes);
    // The format is parsed just before and the size measured just after, for the same reason as in
    // PARAM_TEXT.
    text->GetTextViewer().Update();
    const Core::C2DPoint size = TextSize(drawer, attributes);
    ApplyStateColors(handler, text->GetTextGraphics(), attributes);
    // When "pixel_range" is absent the control keeps its own drag distance.
    const int32_t pixelRange = ReadSize(attributes, "pixel_range");
    if (pixelRange != -1)
        text->SetPixelRange(pixelRange);
    // Dragging is vertical unless "orientation" is exactly "horizontal".
    text->SetHorizontalDrag(IsAttributeExactly(attributes, "orientation", "horizontal"));
    result = ParseControlAttributes(handler, text->GetControl(), attributes, "") && result;
    result = handler.AddWidget(text, attributes, true, size, false, false, HasWidth(attributes)) && result;
    return result;
}

// The button starts on the placeholder action, then binds the real one and loads up to five state
// images. Its size comes from those images, so "width" and "height" are not read here.
bool OpenImageActionButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* button = new CGUIImageActionButton(*handler.GetLookupModel().GetNotFoundAction());
    handler.BindAction(button->GetActionPointer(), attributes);
    CPushableImageWidgetGraphics& graphics = button->GetWidgetGraphics();
    CStateImageSet set(graphics);
    // A missing state image is no error.
    handler.LoadStateImage(set, attributes, Names({"image"}), PushableWidget::eNormal);
    handler.LoadStateImage(set, attributes, Names({"image", "_disabled"}), PushableWidget::eDisabled);
    handler.LoadStateImage(set, attributes, Names({"image", "_hover"}), PushableWidget::eMouseOver);
    handler.LoadStateImage(set, attributes, Names({"image", "_focus"}), PushableWidget::eFocus);
    handler.LoadStateImage(set, attributes, Names({"image", "_pushed"}), PushableWidget::ePushed);
    // Must follow the loading of all images and come before SizeOf, which reads the size this call
    // sets.
    graphics.UpdateSizeFromImages();
    return handler.AddWidget(button, attributes, true, SizeOf(graphics), false, false, true);
}

// A clickable area without images or text. With nothing to measure, its size comes from "width"
// and "height", or from the layout cell when they are missing.
bool OpenInvisibleActionButton(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* button = new CGUIInvisibleActionButton(*handler.GetLookupModel().GetNotFoundAction());
    handler.BindAction(button->GetActionPointer(), attributes);
    return AddBoxWidget(handler, button, attributes, true);
}

bool OpenImageGroupBox(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    auto* box = new CGUIImageGroupBox();
    CImageGroupBoxGraphics& graphics = box->GetBoxGraphics();
    const struct
    {
        const char* suffix;
        int32_t part;
    } parts[] = {{"_top_left", GroupBox::eTopLeft},        {"_top", GroupBox::eTop},
                 {"_top_right", GroupBox::eTopRight},      {"_left", GroupBox::eLeft},
                 {"_center", GroupBox::eCenter},           {"_right", GroupBox::eRight},
                 {"_bottom_left", GroupBox::eBottomLeft},  {"_bottom", GroupBox::eBottom},
                 {"_bottom_right", GroupBox::eBottomRight}};
    // Each suffix is joined to "image", so the top left corner is looked up as "image_top_left".
    // The part number in the same row says where the picture goes, so suffix and number must be
    // kept together.
    for (const auto& part : parts)
    {
        // Both owners live for one pass of the loop. The graphics is given plain pointers, and the
        // owners let go of the image and mask when the pass ends.
        std::unique_ptr<Graphics::ISharedImage> image;
        std::unique_ptr<Graphics::ISharedBitmap> mask;
        const bool transparency =
            handler.LoadImageWithMask(attributes, Names({"image", part.suffix}), image, mask);
        // A missing part is skipped and is no error, so a box may consist of a few parts only,
        // such as a centre and two sides.
        if (!image)
            continue;
        // The loader's result tells whether the picture needs alpha drawing and so selects the
        // setter.
        if (transparency)
            graphics.SetPartAlphaImage(part.part, image.get(), mask.get());
        else
            graphics.SetPartImage(part.part, image.get(), mask.get());
    }
    const bool result = AddBoxWidget(handler, box, attributes, false);
    const int32_t width = ReadSize(attributes, "width");
    const int32_t height = ReadSize(attributes, "height");
    // The drawer is sized here only when both dimensions are given. With one missing, its final
    // size is not known yet, as the layout cell still has to measure it.
    if (width != -1 && height != -1)
        graphics.SetSize(Graphics::C2DSize(width, height));
    return result;
}

} // namespace

// Links the element names to the functions above. Widgets go into one table, and the two tooltips
// are registered one by one below.
void RegisterTextWidgetElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The pre-parse pass only collects their ids (the handler's table).
    if (preParse)
        return;
    handler.RegisterWidgetElements({
        {"TEXT", &OpenText},
        {"TEXT_FIELD", &OpenTextField},
        {"TEXT_EDIT_BOX", &OpenTextEditBox},
        {"PARAM_TEXT", &OpenParamText},
        {"PARAM_TEXT_CONTROL", &OpenParamTextControl},
        {"PARAM_TEXT_EDIT_BOX", &OpenParamTextEditBox},
        {"IMAGE_ACTION_BUTTON", &OpenImageActionButton},
        {"INVISIBLE_ACTION_BUTTON", &OpenInvisibleActionButton},
        {"IMAGE_GROUP_BOX", &OpenImageGroupBox},
    });
    // Tooltips are not layout widgets, so they name their own closing method instead of going
    // through the widget table. The two kinds share it.
    handler.RegisterElement("TOOLTIP", &OpenTooltip, &CSkinUIElementsHandler::CloseTooltip);
    handler.RegisterElement("PARAM_TOOLTIP", &OpenParamTooltip, &CSkinUIElementsHandler::CloseTooltip);
}

} // namespace Orvel::SkinEngine
