#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "Orvel/Core/MessageLog.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/Graphics/ImageGeometry.h"

namespace Orvel::Graphics
{

// The pictures of the skins, each file loaded once: plain images, images
// combined with a transparency mask (32-bit premultiplied alpha) and mouse
// masks (1-bit bitmaps). Every result is a new holder owned by the caller
// (null means failure); the cache keeps one holder of its own per entry. A
// file that failed to load is remembered and not opened again until the
// cache is cleared completely. Keys are the exact path texts (case matters).
// GUI thread only.
class CGraphicResourcesManager
{
public:
    CGraphicResourcesManager() = default;
    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
    // Clears both caches completely.
    virtual ~CGraphicResourcesManager();

    // Where the files that cannot be loaded are reported (not owned; null:
    // the debugger output).
    void SetMessageLog(Core::IMessageLog* log) { m_log = log; }

    // Loads a BMP file (a 24-bit one becomes 32-bit with opaque alpha); not
    // cached. Null for a null or empty path, or a file that is missing, cut
    // short or cannot be loaded (reported to the message log).
    ISharedImage* LoadImageFile(const char* path);
    // The image of a file, loaded on first request.
    ISharedImage* GetImage(const char* path);
    // The image of a file with the transparency of a mask file; without a mask
    // path, or when the mask cannot be loaded, the plain image.
    ISharedImage* GetMaskedImage(const char* imagePath, const char* maskPath);
    // The image of a file as a 1-bit bitmap (a mouse mask).
    ISharedBitmap* GetMonochromeBitmap(const char* path);

    // Drops the entries nobody but the cache holds (entries of failed loads
    // stay); with 'clearAll' every entry, failed ones included. Holders given
    // out stay valid either way.
    void ReleaseUnused(bool clearAll);

    // A 32-bit image of the image's size with premultiplied alpha: the mask's
    // grey (R + 2 G + B) / 4 becomes the alpha and scales the colours. Mask
    // parts outside the image are cut, image parts outside the mask are
    // transparent.
    static ISharedImage* CreateMaskedImage(const IImage& image, const IImage& mask);

private:
    template <class T> using TCache = std::unordered_map<std::string, std::unique_ptr<T>, CResourceKeyHash>;

    void ReportLoadFailure(const char* path, const char* reason);

    TCache<ISharedBitmap> m_mouseMasks;
    TCache<ISharedImage> m_images;
    Core::IMessageLog* m_log = nullptr;
};

} // namespace Orvel::Graphics
