/*
 * Serves skin pictures out of two maps keyed by path text, one for images and one for 1-bit
 * bitmaps. GetMaskedImage and GetMonochromeBitmap both fetch their sources through GetImage, so
 * plain files enter the image cache as a side effect and a failed file is reported once until a
 * complete clear. Each successful new result is stored as a clone while the first holder goes to
 * the caller, which makes a reference count of 1 mean that the cache alone still holds it.
 */
#include "Orvel/Graphics/GraphicResourcesManager_win32.h"

#include <cstdint>
#include <vector>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/Image_win32.h"

namespace Orvel::Graphics
{

namespace
{

// Windows file names cannot contain < or >, so a joined key such as a.bmp<+>b.bmp never equals the
// plain path of a file in the same map.
const char kMaskedKeySeparator[] = "<+>";

// Copies the whole image to (0, 0) of the bitmap (cut to the bitmap).
void DrawInto(IBitmap& bitmap, const IImage& image)
{
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    if (surface)
        surface->DrawImage(image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), image.GetSize());
}

// Works in two passes because erasing an entry inside the range-for would invalidate its iterator.
// The null test also keeps the entries of failed loads in place, so those files are not opened
// again.
template <class TCacheMap> void PurgeUnused(TCacheMap& cache)
{
    std::vector<std::string> unused;
    for (const auto& entry : cache)
        if (entry.second && entry.second->GetReferenceCount() == 1)
            unused.push_back(entry.first);
    for (const std::string& key : unused)
        cache.erase(key);
}

} // namespace

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    ReleaseUnused(true);
}

void CGraphicResourcesManager::ReportLoadFailure(const char* path, const char* reason)
{
    std::string text = "Cannot load the image file \"";
    text += path;
    text += "\": ";
    text += reason;
    if (m_log)
        m_log->LogMessage(Core::IMessageLog::eWarning, text.c_str(), 0);
    else
    {
        text += "\n";
        OutputDebugStringA(text.c_str());
    }
}

ISharedImage* CGraphicResourcesManager::LoadImageFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
    // the system's loader reads pixels wherever the headers say: a file cut
    // short never reaches it
    const char* reason = nullptr;
    if (!IsLoadableBMPFile(path, &reason))
    {
        ReportLoadFailure(path, reason);
        return nullptr;
    }
    HBITMAP handle = LoadBitmapFile(path);
    if (handle)
        handle = ConvertTo32BitDIB(handle);
    if (!handle)
    {
        ReportLoadFailure(path, "it is not a BMP file the system can load");
        return nullptr;
    }
    return new CSharedImage(handle);
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const std::string key(path);
    const auto found = m_images.find(key);
    // A null entry is a remembered failure and returns null at once, without another attempt or
    // report.
    if (found != m_images.end())
        return found->second ? found->second->Clone() : nullptr;
    ISharedImage* image = LoadImageFile(path);
    // Stored even when the load failed: the null entry is what stops later calls from opening the
    // file again.
    m_images[key].reset(image ? image->Clone() : nullptr);
    return image;
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* imagePath, const char* maskPath)
{
    if (!maskPath || !*maskPath)
        return GetImage(imagePath);
    if (!imagePath || !*imagePath)
        return nullptr;
    std::string key(imagePath);
    key += kMaskedKeySeparator;
    key += maskPath;
    const auto found = m_images.find(key);
    if (found != m_images.end())
        return found->second ? found->second->Clone() : nullptr;

    std::unique_ptr<ISharedImage> image(GetImage(imagePath));
    if (!image)
    {
        m_images[key].reset();
        return nullptr;
    }
    std::unique_ptr<ISharedImage> mask(GetImage(maskPath));
    // The fallback is not stored under the joined key. A repeated call gets here again, but finds
    // both files in the cache, the mask as a null entry, and opens neither.
    if (!mask)
        return image.release();
    ISharedImage* result = CreateMaskedImage(*image, *mask);
    m_images[key].reset(result ? result->Clone() : nullptr);
    return result;
}

ISharedBitmap* CGraphicResourcesManager::GetMonochromeBitmap(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const std::string key(path);
    const auto found = m_mouseMasks.find(key);
    if (found != m_mouseMasks.end())
        return found->second ? found->second->Clone() : nullptr;
    std::unique_ptr<ISharedImage> image(GetImage(path));
    if (!image)
        return nullptr;
    auto bitmap = std::make_unique<CDIBBitmap>(image->GetSize(), 1);
    DrawInto(*bitmap, *image);
    // GDI may batch drawing calls; flushing finishes the blit before any holder reads the pixel
    // memory directly.
    GdiFlush();
    m_mouseMasks[key].reset(bitmap->Clone());
    return bitmap.release();
}

void CGraphicResourcesManager::ReleaseUnused(bool clearAll)
{
    if (clearAll)
    {
        m_mouseMasks.clear();
        m_images.clear();
        return;
    }
    PurgeUnused(m_mouseMasks);
    PurgeUnused(m_images);
}

ISharedImage* CGraphicResourcesManager::CreateMaskedImage(const IImage& image, const IImage& mask)
{
    const C2DSize size = image.GetSize();
    CDIBBitmap picture(size, 32);
    DrawInto(picture, image);
    CDIBBitmap maskBuffer(size, 32);
    DrawInto(maskBuffer, mask);
    CDIBBitmap result(size, 32);
    // the blits above may still be queued
    GdiFlush();

    const auto* pictureBits = static_cast<const uint32_t*>(static_cast<const CDIBBitmap&>(picture).GetBits());
    const auto* maskBits = static_cast<const uint32_t*>(static_cast<const CDIBBitmap&>(maskBuffer).GetBits());
    auto* resultBits = static_cast<uint32_t*>(result.GetBits());
    // If one of the sections has no pixel memory the loop is skipped, and the result is still
    // wrapped as an image.
    if (pictureBits && maskBits && resultBits)
    {
        // the three sections have the same size and row layout
        const size_t count = size_t(size.width) * size_t(size.height);
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t m = maskBits[i];
            // Pixels are read as 0xAARRGGBB, so red sits at bit 16. A mask pixel 0x00804020 has R
            // 128, G 64 and B 32, giving alpha (128 + 128 + 32) / 4 = 72.
            const uint32_t alpha = MaskGrey(uint8_t(m >> 16), uint8_t(m >> 8), uint8_t(m));
            const uint32_t p = pictureBits[i];
            resultBits[i] = PremultiplyByMask(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), alpha);
        }
    }
    return result.CreateImage();
}

} // namespace Orvel::Graphics
