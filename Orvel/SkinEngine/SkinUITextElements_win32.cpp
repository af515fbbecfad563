// The SKIN elements of texts, native controls, actions and the group box.

#include <cstdint>
#include <memory>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/ActionButtons_win32.h"
#include "Orvel/DataModel/GUIWidgets/ImageGroupBox_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamTextControl_win32.h"
#include "Orvel/DataModel/GUIWidgets/StringEditableViewer_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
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

typedef std::vector<Core::CCharString> TNames;

TNames Names(std::initializer_list<const char*> parts)
{
    TNames names;
    for (const char* part : parts)
        names.emplace_back(part);
    return names;
}

// "width", "height" and "pixel_range": -1 when absent or without a number.
int32_t ReadSize(const IConstNamedAttributes& attributes, const char* name)
{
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
    if (width == -1)
    {
        Graphics::CTextFormat format = drawer.GetFormat();
        format.flags &= ~Graphics::CTextFormat::kWordBreak;
        drawer.SetFormat(format);
        drawer.Invalidate();
    }
    const Graphics::C2DSize measured = drawer.MeasureText(width == -1 ? 0 : width);
    const Core::C2DPoint size(width == -1 ? measured.width : width, height == -1 ? measured.height : height);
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
    handler.BindParam(text->GetControl(), attributes);
    handler.BindConstParam(text->GetTextViewer(), attributes);
    Graphics::CTextDrawer& drawer = text->GetTextGraphics().GetDrawer();
    ApplyTextAttributes(handler, drawer, attributes);
    bool result =
        handler.GetModelFactory().ParseValueFormat(text->GetTextViewer().GetConverter(), attributes);
    text->GetTextViewer().Update();
    const Core::C2DPoint size = TextSize(drawer, attributes);
    ApplyStateColors(handler, text->GetTextGraphics(), attributes);
    const int32_t pixelRange = ReadSize(attributes, "pixel_range");
    if (pixelRange != -1)
        text->SetPixelRange(pixelRange);
    text->SetHorizontalDrag(IsAttributeExactly(attributes, "orientation", "horizontal"));
    result = ParseControlAttributes(handler, text->GetControl(), attributes, "") && result;
    result = handler.AddWidget(text, attributes, true, size, false, false, HasWidth(attributes)) && result;
    return result;
}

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
    graphics.UpdateSizeFromImages();
    return handler.AddWidget(button, attributes, true, SizeOf(graphics), false, false, true);
}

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
    for (const auto& part : parts)
    {
        std::unique_ptr<Graphics::ISharedImage> image;
        std::unique_ptr<Graphics::ISharedBitmap> mask;
        const bool transparency =
            handler.LoadImageWithMask(attributes, Names({"image", part.suffix}), image, mask);
        if (!image)
            continue;
        if (transparency)
            graphics.SetPartAlphaImage(part.part, image.get(), mask.get());
        else
            graphics.SetPartImage(part.part, image.get(), mask.get());
    }
    const bool result = AddBoxWidget(handler, box, attributes, false);
    const int32_t width = ReadSize(attributes, "width");
    const int32_t height = ReadSize(attributes, "height");
    if (width != -1 && height != -1)
        graphics.SetSize(Graphics::C2DSize(width, height));
    return result;
}

} // namespace

void RegisterTextWidgetElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // The pre-parse pass only collects their ids (the handler's table).
    if (preParse)
        return;
    const struct
    {
        const char* name;
        bool (*open)(CSkinUIElementsHandler&, const IConstNamedAttributes&);
    } elements[] = {
        {"TEXT_FIELD", &OpenTextField},
        {"PARAM_TEXT_CONTROL", &OpenParamTextControl},
        {"IMAGE_ACTION_BUTTON", &OpenImageActionButton},
        {"INVISIBLE_ACTION_BUTTON", &OpenInvisibleActionButton},
        {"IMAGE_GROUP_BOX", &OpenImageGroupBox},
    };
    for (const auto& element : elements)
        handler.RegisterElement(element.name, element.open, &CSkinUIElementsHandler::CloseWidget);
}

} // namespace Orvel::SkinEngine
