/*
 * Drives a skin file through the parser twice and turns its root element into a configured window.
 * Each pass clears the parser's handlers and registers its own set; ParseSkin starts with
 * PreParseSkin unless that has just succeeded on the same path. In the parse pass, OpenSkin sets
 * up the owner window, its background and the root cell and leaves entries on the element
 * handler's stacks, which CloseSkin pops before it builds the widgets. m_lightRoot carries the
 * choice of mode from OpenSkin to CloseSkin, while m_preParsed and m_preParsedPath link the two
 * passes.
 */
#include "Orvel/SkinEngine/SkinUIFactory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/Command.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/StandardLightWidgets.h"
#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Graphics/ColorDrawer_win32.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/ISkinWindow.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUILayoutAttributes.h"
#include "Orvel/SkinEngine/SkinWindowPropertyWrappers.h"

namespace Orvel::SkinEngine
{

namespace
{

using Containers::IConstNamedAttributes;

// Compares the whole value with regard to case, so "True" does not match "true". An absent
// attribute gives false, which is why switches that default to on are tested for "false" and
// negated.
bool IsExactly(const IConstNamedAttributes& attributes, const char* name, const char* value)
{
    const char* text = attributes.GetAttribute(name);
    return text && std::strcmp(text, value) == 0;
}

// Absent becomes empty text, so the setters that take the result never receive null.
const char* TextOrEmpty(const IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetAttribute(name);
    return text ? text : "";
}

// A decimal integer at the start of the attribute, held to the int range;
// false when absent or without a leading number.
bool ReadInteger(const IConstNamedAttributes& attributes, const char* name, int32_t& value)
{
    const char* text = attributes.GetAttribute(name);
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    // The 64-bit read keeps numbers beyond the int range intact for the clamping below:
    // "3000000000" ends as 2147483647, and "12px" gives 12.
    const long long number = std::strtoll(text, &end, 10);
    // No digit was consumed, as with "auto"; value stays as the caller left it.
    if (end == text)
        return false;
    if (number > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    else if (number < std::numeric_limits<int32_t>::min())
        value = std::numeric_limits<int32_t>::min();
    else
        value = static_cast<int32_t>(number);
    return true;
}

// "#RRGGBB": the digits after the first '#' as one hexadecimal number; black
// when absent or without '#'.
Graphics::CRGBColor ReadBackgroundColor(const IConstNamedAttributes& attributes)
{
    const char* text = attributes.GetAttribute("background_color");
    const char* hash = text ? std::strchr(text, '#') : nullptr;
    if (!hash)
        return Graphics::CRGBColor(0, 0, 0);
    // "#FF8000" is read as 0xFF8000 and splits into red 255, green 128 and blue 0. Shorter texts
    // fill from the blue end, so "#FF" is pure blue.
    const unsigned long value = std::strtoul(hash + 1, nullptr, 16);
    return Graphics::CRGBColor(static_cast<uint8_t>((value >> 16) & 0xff),
                               static_cast<uint8_t>((value >> 8) & 0xff), static_cast<uint8_t>(value & 0xff));
}

} // namespace

// A null owner is accepted and leaves the element handler without a skin UI; OpenSkin then refuses
// the root. The parser is used at once by RegisterHandlers and must not be null.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* owner,
                               GUI::CResourcesManager* resources)
    : m_log(log), m_parser(parser), m_owner(owner),
      m_handler(std::make_unique<CSkinUIElementsHandler>(log, parser, owner ? &owner->GetSkinUI() : nullptr,
                                                         resources, nullptr, true))
{
    m_handler->ResetHandlerState();
    RegisterHandlers();
}

// Defined here because the header only forward-declares CSkinUIElementsHandler, and unique_ptr
// needs the complete type to delete it.
CSkinUIFactory::~CSkinUIFactory() = default;

void CSkinUIFactory::RegisterHandlers()
{
    // Both SKIN commands are bound to this object, so the parser must not run them once the
    // factory is gone.
    m_parser->RegisterOpenHandler(
        "SKIN", new Core::TArgReturnCommand<CSkinUIFactory, bool, const IConstNamedAttributes&>(
                    this, &CSkinUIFactory::OpenSkin));
    m_parser->RegisterCloseHandler(
        "SKIN", new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::CloseSkin));
    m_handler->RegisterParseHandlers();
}

void CSkinUIFactory::ResetHandlerState()
{
    m_handler->ResetHandlerState();
}

// Gives each pass a clean start, so that handlers of the pre-parse pass do not act in the parse
// pass. ParseSkin has to call RegisterHandlers after this, since the registrations made by the
// constructor are cleared too.
void CSkinUIFactory::PrepareParser()
{
    m_parser->ClearHandlers();
    m_parser->RegisterPreprocessorHandlers();
    m_parser->SetRootElementName("SKIN");
}

bool CSkinUIFactory::PreParseSkin(const char* path)
{
    // IsPreParsed already answers true while the pass runs; the real outcome replaces this value
    // below.
    m_preParsed = true;
    PrepareParser();
    if (m_log)
        m_log->LogMessage(Core::IMessageLog::eInformation, "Pre-Parsing the model...", 0);
    m_handler->RegisterPreParseHandlers();
    m_preParsed = m_parser->ParseFile(path);
    // A failed pass leaves no path behind, so ParseSkin cannot match a file whose identifiers were
    // not fully collected.
    m_preParsedPath.Assign(m_preParsed && path ? path : "");
    return m_preParsed;
}

bool CSkinUIFactory::ParseSkin(const char* path)
{
    // The comparison is byte for byte: the same file spelled with other case or separators is
    // pre-parsed again. A null path never matches.
    const bool samePath = path && std::strcmp(m_preParsedPath.GetText(), path) == 0;
    if (!(m_preParsed && samePath) && !PreParseSkin(path))
    {
        if (m_log)
            m_log->LogMessage(Core::IMessageLog::eError, "Fatal error: skin parsing failed", 0);
        m_preParsed = false;
        return false;
    }
    if (m_log)
        m_log->LogMessage(Core::IMessageLog::eInformation, "Parsing the skin...", 0);
    PrepareParser();
    RegisterHandlers();
    const bool result = m_parser->ParseFile(path);
    // One pre-parse pass serves one parse, whatever its outcome. A second ParseSkin on the same
    // path therefore pre-parses again and sees a file edited in between.
    m_preParsed = false;
    if (!result && m_log)
        m_log->LogMessage(Core::IMessageLog::eError, "Fatal error: skin parsing failed", 0);
    return result;
}

// After the window check nothing returns early. Each later call stands to the left of "&& result",
// so it still runs when an earlier step has failed, and the failure is reported at the end.
bool CSkinUIFactory::OpenSkin(const IConstNamedAttributes& attributes)
{
    CSkinUIElementsHandler& handler = *m_handler;
    // The window this root configures; a factory without one (or whose owner
    // is no native widget) refuses the root.
    GUI::IWidget* window = dynamic_cast<GUI::IWidget*>(m_owner);
    if (!m_owner || !window || !handler.GetSkinUI())
    {
        handler.Log(Core::IMessageLog::eError, ": no window to show the skin in.");
        return false;
    }
    ISkinUI& skinUI = *handler.GetSkinUI();

    // 1. Model attributes (refresh times of the dynamic objects, model name).
    bool result = handler.GetModelFactory().OpenModel(attributes);
    // The parent's priority is taken over first; a "refresh_priority" attribute is applied later,
    // in step 5, through the owner.
    if (ISkinUI* parent = handler.GetParentSkinUI())
        skinUI.SetRefreshPriority(parent->GetRefreshPriority());

    // 2. The text style of the whole skin.
    result = handler.PushTextStyle(attributes) && result;

    // 3. Report flags.
    m_owner->SetShowInfo(IsExactly(attributes, "show_info", "true"));
    // Warnings are on unless switched off, information is off unless switched on. Any other text,
    // such as "no" or "yes", leaves these defaults.
    m_owner->SetShowWarnings(!IsExactly(attributes, "show_warnings", "false"));

    // 4. Texts.
    m_owner->SetSkinName(TextOrEmpty(attributes, "name"));
    m_owner->SetAuthor(TextOrEmpty(attributes, "author"));
    m_owner->SetComment(TextOrEmpty(attributes, "comment"));
    m_owner->SetEngineLanguageVersion(CSkinUIElementsHandler::kLanguageVersion);
    m_owner->SetLanguageVersion(TextOrEmpty(attributes, "language_version"));

    // 5. Refresh priority, only when given.
    if (const char* priority = attributes.GetAttribute("refresh_priority"))
    {
        // Any text but the two words below gives 0. That differs from leaving the attribute out,
        // where the owner's priority is not touched.
        int value = 0;
        if (std::strcmp(priority, "normal") == 0)
            value = 1;
        else if (std::strcmp(priority, "high") == 0)
            value = 2;
        m_owner->SetRefreshPriority(value);
    }

    // 6. Background: an image (once, tiled or stretched) or a plain colour.
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    const std::vector<Core::CCharString> names{Core::CCharString("background_image")};
    const bool transparency = handler.LoadImageWithMask(attributes, names, image, mouseMask);
    Graphics::I2DGraphics* background = nullptr;
    // Marks a background that sets no size by itself: a plain colour or a repeated image. Only
    // then can a side that is not given become automatic.
    bool sizedByContent = false;
    Graphics::C2DSize defaultSize(0, 0);
    if (image)
    {
        auto* graphics = new Graphics::CImageGraphics();
        if (transparency)
            graphics->SetAlphaImage(image.get(), mouseMask.get());
        else
            graphics->SetImage(image.get(), mouseMask.get());
        int32_t mode = Graphics::CImageGraphics::eNormal;
        if (IsExactly(attributes, "repeat", "true"))
            mode = Graphics::CImageGraphics::eRepeat;
        // Tested after "repeat", so stretching wins when both are "true".
        if (IsExactly(attributes, "stretch", "true"))
            mode = Graphics::CImageGraphics::eStretch;
        graphics->SetMode(mode);
        if (mode == Graphics::CImageGraphics::eRepeat)
        {
            sizedByContent = true;
        }
        else
        {
            graphics->UpdateSizeFromImage();
            defaultSize = graphics->GetSize();
        }
        background = graphics;
    }
    else
    {
        background = new Graphics::CColorDrawer(ReadBackgroundColor(attributes), true);
        sizedByContent = true;
    }

    // 7. Size.
    int32_t width = 0;
    int32_t height = 0;
    const bool widthGiven = ReadInteger(attributes, "width", width);
    const bool heightGiven = ReadInteger(attributes, "height", height);
    if (widthGiven || heightGiven)
    {
        // Once one side is given, the other comes from the window's current size and no longer
        // from the image. With width="500" in a window of 640 by 480, defaultSize becomes 500 by
        // 480. Negative values count as 0.
        const Graphics::C2DSize current = window->GetSize();
        defaultSize = Graphics::C2DSize(widthGiven ? std::max(width, 0) : current.width,
                                        heightGiven ? std::max(height, 0) : current.height);
    }
    // With width="500" and a plain colour, only the height is automatic; with a normal or
    // stretched image neither side is.
    const bool autoWidth = !widthGiven && sizedByContent;
    const bool autoHeight = !heightGiven && sizedByContent;

    // 8. Light or system mode, the root cell and the current parent.
    const bool lightMode =
        !IsExactly(attributes, "light_mode", "false") && !IsExactly(attributes, "system_widget", "true");
    ISkinModel& model = handler.GetLookupModel();
    const SLayoutPublishing publishing{model, *model.GetExposure()};
    GUI::CWidgetLayoutCell* root = nullptr;
    // Light mode is the default; light_mode="false" or system_widget="true" turns it off. Both
    // branches set m_lightRoot, as the value from an earlier skin would make CloseSkin pop the
    // wrong number of entries.
    if (lightMode)
    {
        m_lightRoot = true;
        // The window's own cell gets no attributes in this mode, because the root's attributes go
        // to the background widget added in step 10.
        const Containers::CNamedAttributes none;
        root = CreateNativeWidgetCell(window, none, Graphics::C2DSize(0, 0), true, true, false);
    }
    else
    {
        m_lightRoot = false;
        // The drawer is handed on once: to the owner here, or to the light widget further down.
        // The pointer is cleared afterwards so that it cannot be passed on twice.
        m_owner->SetBackground(background);
        background = nullptr;
        result = handler.ParseSystemWidgetAttributes(*window, attributes) && result;
        root = CreateNativeWidgetCell(window, attributes, defaultSize, autoWidth, autoHeight, true);
        if (root)
            result = ParseGroupAttributes(*root, attributes, publishing) && result;
    }

    // 9. The root cell belongs to the skin; it is laid out once the widgets
    // are built.
    if (root)
    {
        skinUI.AddLayoutCell(root);
        root->SetLayoutEnabled(false);
    }

    // 10. The state every element falls back to.
    CSkinUIElementsHandler::CHandlerState state;
    state.layoutCell = root;
    state.nativeParent = window;
    state.lightMode = lightMode;
    handler.SetHandlerState(state);
    handler.PushLayoutCell(root);
    handler.PushWidgetParent(window, nullptr);
    if (lightMode)
    {
        // Everything of the skin goes into the background widget.
        auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(background);
        background = nullptr;
        // With a plain colour and neither side given this is 0 by 0, and both sides are automatic.
        const Core::C2DPoint size(defaultSize.width, defaultSize.height);
        result = handler.AddWidget(widget, attributes, true, size, autoWidth, autoHeight, true) && result;
    }

    // 11. Opacity.
    const char* opacityText = attributes.GetAttribute("window.opacity");
    // The published value below needs a number even without the attribute, so it starts at 1. The
    // window's own opacity is changed only when the attribute is present.
    const float opacity = opacityText ? ParseSkinOpacity(opacityText) : 1.0f;
    if (opacityText)
        m_owner->SetOpacity(opacity);

    // 12, 13. The window's published values, when the skin refers to them.
    result = handler.PublishParam("window", "opacity", CreateSkinWindowOpacityWrapper(*m_owner, opacity)) &&
             result;
    result = handler.PublishConstParam("window", "loaded", CreateSkinWindowLoadedWrapper(*m_owner)) && result;
    return result;
}

// Balances OpenSkin. System mode has one widget parent and one element state to pop; light mode
// has two of each, because the background widget opened its own on top of the window's.
// BuildWidgets comes last, when all child elements have been read, and its result decides that of
// the element.
bool CSkinUIFactory::CloseSkin()
{
    m_handler->PopWidgetParent();
    if (m_lightRoot)
    {
        m_handler->PopWidgetParent();
        m_handler->PopElementState();
    }
    m_handler->PopElementState();
    return m_handler->BuildWidgets();
}

} // namespace Orvel::SkinEngine
