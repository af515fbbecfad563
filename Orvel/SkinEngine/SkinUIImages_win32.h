#pragma once

#include <memory>
#include <vector>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IImage_win32.h"

namespace Orvel::GUI::LightWidgets
{
class CBitmapLightWidget;
}

namespace Orvel::Graphics
{
class CGraphicResourcesManager;
}

namespace Orvel::SkinEngine
{

class CSkinParser;

// Loads the image that the candidate names find (see
// CSkinParser::FindFileAttribute), combined with its transparency mask (the
// companion "_mask"), and its mouse mask (the companions "_mouse" + "_mask").
// The results are new holders owned by the caller (null when nothing was
// found or loaded; the shared copies stay in the process's image cache).
// Files that the cache refuses (missing, cut short, not a BMP) are reported
// to 'log' when one is given. The images come from 'cache' (null: the
// process's GUI resources). True when a transparency mask file was found.
bool LoadImageWithMask(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                       const std::vector<Core::CCharString>& names,
                       std::unique_ptr<Graphics::ISharedImage>& image,
                       std::unique_ptr<Graphics::ISharedBitmap>& mouseMask, Core::IMessageLog* log,
                       Graphics::CGraphicResourcesManager* cache = nullptr);
// LoadImageWithMask with one name.
bool LoadSingleImage(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                     const char* name, std::unique_ptr<Graphics::ISharedImage>& image,
                     std::unique_ptr<Graphics::ISharedBitmap>& mouseMask, Core::IMessageLog* log,
                     Graphics::CGraphicResourcesManager* cache = nullptr);

// The cursor of the "cursor" attribute (owned by the caller): "system::" and
// a system cursor name, or a cursor file relative to the parsed file. Null
// without the attribute, and (after a warning) for an unknown name or a file
// that does not load.
GUI::CCursor* ParseCursor(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                          Core::IMessageLog* log);

// The "IMAGE" element's widget: a bitmap light widget showing the "image"
// (with its masks), in draw mode 0, 1 ("repeat" "true") or 2 ("stretch"
// "true", which wins), sized to the image unless "width" or "height" (decimal
// integers, held to 0 .. the int range) replace a dimension. The widget is
// owned by the caller; 'size' gets its size and the automatic flags say
// which dimensions follow the content (repeat without the dimension given).
struct SImageElementSize
{
    int32_t width = 0;
    int32_t height = 0;
    bool autoWidth = false;
    bool autoHeight = false;
};
GUI::LightWidgets::CBitmapLightWidget* CreateImageWidget(CSkinParser& parser,
                                                         const Containers::IConstNamedAttributes& attributes,
                                                         SImageElementSize& size, Core::IMessageLog* log,
                                                         Graphics::CGraphicResourcesManager* cache = nullptr);

} // namespace Orvel::SkinEngine
