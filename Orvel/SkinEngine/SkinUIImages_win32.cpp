/*
 * Turns the image and cursor attributes of a skin element into loaded images, mouse masks, cursors
 * and a ready bitmap widget. The parser resolves attributes to paths, and the graphics cache or
 * the cursor functions open them. CreateImageWidget goes through LoadSingleImage to
 * LoadImageWithMask, whose result decides between alpha and plain drawing. The cache's message log
 * is shared state: it is set for the length of one load and cleared afterwards.
 */
#include "Orvel/SkinEngine/SkinUIImages_win32.h"

#include <cstring>

#include "Orvel/GUI/ResourcesManager_win32.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/Graphics/GraphicResourcesManager_win32.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinStrings.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;

namespace
{

// A new[] text handed out by the parser.
struct SPath
{
    // Takes over the array. A null text is allowed, since delete[] ignores it, and copying is
    // barred because two holders would delete the same array.
    explicit SPath(char* text) : text(text) {}
    ~SPath() { delete[] text; }
    SPath(const SPath&) = delete;
    SPath& operator=(const SPath&) = delete;
    char* text;
};

// Reports the cache's refusals into the log while it lives.
class CReportScope
{
public:
    // With a null log the scope does nothing at either end, and the cache keeps the log it has.
    CReportScope(Graphics::CGraphicResourcesManager& cache, Core::IMessageLog* log)
        : m_cache(cache), m_active(log != nullptr)
    {
        if (m_active)
            m_cache.SetMessageLog(log);
    }
    ~CReportScope()
    {
        // The log is cleared, not put back to an earlier one, so scopes on the same cache must not
        // be nested: the inner one would end the reporting of the outer.
        if (m_active)
            m_cache.SetMessageLog(nullptr);
    }
    CReportScope(const CReportScope&) = delete;
    CReportScope& operator=(const CReportScope&) = delete;

private:
    Graphics::CGraphicResourcesManager& m_cache;
    bool m_active;
};

// A decimal dimension held to 0 .. the int range; false when absent or not
// a number.
bool ReadDimension(const IConstNamedAttributes& attributes, const char* name, int32_t& value)
{
    const char* text = attributes.GetAttribute(name);
    int32_t number = 0;
    if (!text || ParseInt(text, number) == 0)
        return false;
    // 'value' is written only on this path, so callers can preset a default. "-5" gives 0 and
    // true; "abc" gives false and leaves the default.
    value = number < 0 ? 0 : number;
    return true;
}

bool IsTrue(const IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetAttribute(name);
    // The match is exact: "True" or "1" counts as false, like a missing attribute.
    return text && std::strcmp(text, "true") == 0;
}

} // namespace

bool LoadImageWithMask(CSkinParser& parser, const IConstNamedAttributes& attributes,
                       const std::vector<CCharString>& names, std::unique_ptr<Graphics::ISharedImage>& image,
                       std::unique_ptr<Graphics::ISharedBitmap>& mouseMask, Core::IMessageLog* log,
                       Graphics::CGraphicResourcesManager* resources)
{
    // Both results are emptied first, so a caller that reuses its pointers does not keep an
    // earlier image when nothing is found.
    image.reset();
    mouseMask.reset();
    SPath imageFile(parser.FindFileAttribute(attributes, names));
    SPath maskFile(parser.FindCompanionFileAttribute(attributes, names, {CCharString("_mask")}));
    // Only the presence of the mask file counts. The result can be true while 'image' is null, so
    // callers test the image as well.
    const bool masked = maskFile.text && parser.FileExists(maskFile.text);

    Graphics::CGraphicResourcesManager& cache =
        resources ? *resources : GUI::CResourcesManager::GetInstance().GetGraphicResources();
    // Covers both loads below and ends on return.
    CReportScope report(cache, log);
    // The mask path is handed over only when the file exists; without it the image is requested
    // unmasked.
    if (imageFile.text)
        image.reset(cache.GetMaskedImage(imageFile.text, masked ? maskFile.text : nullptr));
    // Looked up apart from the image, so a mouse mask can be returned even when no image was
    // found.
    SPath mouseFile(
        parser.FindCompanionFileAttribute(attributes, names, {CCharString("_mouse"), CCharString("_mask")}));
    if (mouseFile.text)
        mouseMask.reset(cache.GetMonochromeBitmap(mouseFile.text));
    return masked;
}

bool LoadSingleImage(CSkinParser& parser, const IConstNamedAttributes& attributes, const char* name,
                     std::unique_ptr<Graphics::ISharedImage>& image,
                     std::unique_ptr<Graphics::ISharedBitmap>& mouseMask, Core::IMessageLog* log,
                     Graphics::CGraphicResourcesManager* cache)
{
    return LoadImageWithMask(parser, attributes, {CCharString(name ? name : "")}, image, mouseMask, log,
                             cache);
}

GUI::CCursor* ParseCursor(CSkinParser& parser, const IConstNamedAttributes& attributes,
                          Core::IMessageLog* log)
{
    SPath path(parser.GetFileAttribute(attributes, "cursor"));
    if (!path.text)
        return nullptr;
    // The marker is searched for anywhere in the text, not only at its start, because the parser
    // hands out a path: "skins/system::hand" gives the name "hand".
    if (const char* system = std::strstr(path.text, "system::"))
    {
        // Points into 'path' and is valid only while that holder lives.
        const char* name = system + std::strlen("system::");
        const int32_t index = ParseSystemCursorName(name);
        // A negative index means an unknown name. That and a failed creation both end in the
        // warning below.
        GUI::CCursor* cursor = index >= 0 ? CreateSystemCursor(index) : nullptr;
        if (!cursor && log)
        {
            CCharString text("'");
            text.Append(name);
            text.Append("': unknown system cursor. Using default cursor instead.");
            log->LogMessage(Core::IMessageLog::eWarning, text.GetText(), 0);
        }
        // Returns even when null, so a system name is never tried as a file.
        return cursor;
    }
    GUI::CCursor* cursor = CreateCursorFromFile(path.text);
    if (!cursor && log)
    {
        CCharString text("'");
        text.Append(path.text);
        text.Append("': could not load cursor. Using default cursor instead.");
        log->LogMessage(Core::IMessageLog::eWarning, text.GetText(), 0);
    }
    return cursor;
}

GUI::LightWidgets::CBitmapLightWidget* CreateImageWidget(CSkinParser& parser,
                                                         const IConstNamedAttributes& attributes,
                                                         SImageElementSize& size, Core::IMessageLog* log,
                                                         Graphics::CGraphicResourcesManager* cache)
{
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& graphics = widget->imageGraphics;
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    const bool masked = LoadSingleImage(parser, attributes, "image", image, mouseMask, log, cache);
    // Without an image the widget is still built and returned, so the element keeps its place in
    // the layout.
    if (image)
    {
        if (masked)
            graphics.SetAlphaImage(image.get(), mouseMask.get());
        else
            graphics.SetImage(image.get(), mouseMask.get());
    }
    const bool repeat = IsTrue(attributes, "repeat");
    int32_t mode = Graphics::CImageGraphics::eNormal;
    if (repeat)
        mode = Graphics::CImageGraphics::eRepeat;
    // Tested last, so it overrides "repeat". The 'repeat' flag stays true all the same and still
    // drives the automatic flags below.
    if (IsTrue(attributes, "stretch"))
        mode = Graphics::CImageGraphics::eStretch;
    graphics.SetMode(mode);
    // Has to follow the image calls and come before GetSize, which supplies the default
    // dimensions.
    graphics.UpdateSizeFromImage();

    const Graphics::C2DSize natural = graphics.GetSize();
    size.width = natural.width;
    size.height = natural.height;
    // ReadDimension leaves the natural size alone when the attribute is missing. A 64 by 32 image
    // with "width" "100" becomes 100 by 32; with "repeat" as well, the width is fixed and the
    // height is automatic.
    const bool widthGiven = ReadDimension(attributes, "width", size.width);
    const bool heightGiven = ReadDimension(attributes, "height", size.height);
    size.autoWidth = repeat && !widthGiven;
    size.autoHeight = repeat && !heightGiven;
    // Written back so that the graphics and the size reported to the caller agree.
    graphics.SetSize(Graphics::C2DSize(size.width, size.height));
    return widget;
}

} // namespace Orvel::SkinEngine
