// LOAD_FONT and IMAGE, and the text-style, image and cursor routines of the
// SKIN element handler.

#include <memory>

#include "Orvel/Core/CharString.h"
#include "Orvel/GUI/ResourcesManager_win32.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIFonts.h"
#include "Orvel/SkinEngine/SkinUIImages_win32.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;

namespace
{

// Null when the handler has no resources manager. CreateImageWidget passes that null on, and
// LoadImageWithMask then takes the process-wide GUI resources instead.
Graphics::CGraphicResourcesManager* ImageCache(CSkinUIElementsHandler& handler)
{
    GUI::CResourcesManager* resources = handler.GetResourcesManager();
    return resources ? &resources->GetGraphicResources() : nullptr;
}

bool LoadFont(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    std::unique_ptr<char[]> path(handler.GetParser()->GetFileAttribute(attributes, "file"));
    // An absent attribute ends here, before any font count is touched, so this failure leaves
    // nothing to release.
    if (!path)
    {
        handler.Log(Core::IMessageLog::eError, "Cannot load font. \"file\" attribute missing.");
        return false;
    }
    // Counted process-wide: a file another skin holds is not added again, and
    // only its last holder removes it.
    if (AcquirePrivateFont(path.get()) <= 0)
    {
        Core::CCharString text("Could not load font ");
        text.Append(path.get());
        handler.Log(Core::IMessageLog::eError, text.GetText());
        return false;
    }
    // Reached only after a successful acquire, so the skin UI is not told of a file that this
    // element failed to take.
    handler.GetSkinUI()->AddFontFile(path.get());
    return true;
}

bool OpenImage(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // Pushed before the image is read, so one style goes on the stacks however the rest turns out.
    handler.PushTextStyle(attributes);
    SImageElementSize size;
    // CreateImageWidget fills 'size' and its automatic flags, so it has to run before AddWidget
    // reads them.
    GUI::LightWidgets::CBitmapLightWidget* widget = CreateImageWidget(
        *handler.GetParser(), attributes, size, handler.GetMessageLog(), ImageCache(handler));
    return handler.AddWidget(widget, attributes, false, Core::C2DPoint(size.width, size.height),
                             size.autoWidth, size.autoHeight, true);
}

} // namespace

void RegisterImageAndFontElements(CSkinUIElementsHandler& handler, bool preParse)
{
    // Neither element has work in the pre-parse pass, so no handler is registered for it.
    if (preParse)
        return;
    handler.RegisterElement("LOAD_FONT", LoadFont, {});
    handler.RegisterElement("IMAGE", OpenImage, &CSkinUIElementsHandler::CloseWidget);
}

bool CSkinUIElementsHandler::PushTextStyle(const IConstNamedAttributes& attributes)
{
    // The style starts from the current font and colour, so what the attributes leave out is
    // inherited from the enclosing element. One font and one colour are pushed on every call, even
    // without style attributes, which lets the closing side pop one of each.
    Graphics::CSharedFont font(GetCurrentFont());
    ApplyFontAttributes(font, attributes);
    const uint32_t color = ParseTextColor(attributes, static_cast<uint32_t>(GetCurrentTextColor()));
    PushFont(font);
    PushTextColor(static_cast<int32_t>(color));
    return true;
}

bool CSkinUIElementsHandler::LoadImageWithMask(const IConstNamedAttributes& attributes,
                                               const std::vector<Core::CCharString>& names,
                                               std::unique_ptr<Graphics::ISharedImage>& image,
                                               std::unique_ptr<Graphics::ISharedBitmap>& mouseMask)
{
    // The namespace is spelled out because the plain name would find this member and hide the free
    // function.
    return SkinEngine::LoadImageWithMask(*m_parser, attributes, names, image, mouseMask, m_log,
                                         m_resources ? &m_resources->GetGraphicResources() : nullptr);
}

GUI::CCursor* CSkinUIElementsHandler::ParseCursorAttribute(const IConstNamedAttributes& attributes)
{
    // The caller owns the cursor; null means that no cursor of its own was set or loaded.
    return ParseCursor(*m_parser, attributes, m_log);
}

} // namespace Orvel::SkinEngine
