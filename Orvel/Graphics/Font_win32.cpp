/*
 * Turns font descriptions into GDI fonts on demand. A change to a description only sets a flag
 * through the change listener; the next GetHandle call does the GDI work, so several setter calls
 * in a row cost one new font. One class owns its handle and deletes it, the other borrows a
 * counted handle from the font manager and gives it back.
 */
#include "Orvel/Graphics/Font_win32.h"

#include <cstring>

#include "Orvel/Graphics/DrawSurface_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/FontManager_win32.h"

namespace Orvel::Graphics
{

namespace
{

BYTE ToLogFontQuality(int32_t quality)
{
    switch (quality)
    {
    case 1:
        return ANTIALIASED_QUALITY;
    case 2:
        return CLEARTYPE_QUALITY;
    case 3:
        return NONANTIALIASED_QUALITY;
    default:
        return DEFAULT_QUALITY;
    }
}

} // namespace

HFONT CreateFontFromDescription(const IFontDescription& description)
{
    LOGFONTA font;
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = description.GetHeight();
    font.lfWidth = description.GetWidth();
    // GDI counts escapement in tenths of a degree, and the half rounds: 12.36 degrees gives 123.6
    // + 0.5 = 124.1, cut to 124.
    const float tenths = description.GetAngle() * 10.0f + 0.5f;
    font.lfEscapement = LONG(TruncateToInt32(tenths));
    // In GDI's compatible graphics mode both angles must be the same.
    font.lfOrientation = font.lfEscapement;
    font.lfWeight = description.GetWeight();
    font.lfItalic = description.IsItalic() ? 1 : 0;
    font.lfUnderline = description.IsUnderline() ? 1 : 0;
    font.lfStrikeOut = description.IsStrikeOut() ? 1 : 0;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = ToLogFontQuality(description.GetQuality());
    font.lfPitchAndFamily = 0;
    const char* face = description.GetFaceName();
    // LF_FACESIZE is 32, so a longer face name is cut to 31 bytes plus the terminator.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return CreateFontIndirectA(&font);
}

// CFont

CFont::CFont(const IFontDescription& description)
    : CFontDescription(description), changeListener(this, &CFont::OnDescriptionChanged)
{
    StartListening();
}

// Takes over the description but not the handle: two fonts owning one handle would both delete it.
CFont::CFont(const CFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), changeListener(this, &CFont::OnDescriptionChanged)
{
    StartListening();
}

CFont::CFont(HFONT newHandle) : changeListener(this, &CFont::OnDescriptionChanged)
{
    StartListening();
    Attach(newHandle);
}

CFont::~CFont()
{
    // The listener is a member and dies before the base class's event, so it must be taken off the
    // list first.
    GetChangeEventProvider().RemoveListener(&changeListener);
    if (handle)
        DeleteObject(handle);
}

void CFont::StartListening()
{
    GetChangeEventProvider().AddListenerEntry(&changeListener);
}

void CFont::OnDescriptionChanged()
{
    dirty = true;
}

void CFont::Assign(const CFont& other)
{
    // The handle is not copied. If the descriptions differ, the notification marks this font
    // dirty; if they are equal, the current handle stays.
    CFontDescription::Assign(static_cast<const IFontDescription&>(other));
}

void CFont::Assign(const IFont& other)
{
    CFontDescription::Assign(static_cast<const IFontDescription&>(other));
}

void CFont::Attach(HFONT newHandle)
{
    // Attaching the font's own handle again must not delete it.
    if (handle && handle != newHandle)
        DeleteObject(handle);
    handle = newHandle;
    if (!newHandle)
    {
        // Notifies nobody when the description already holds the defaults, so the flag is set by
        // hand below.
        CFontDescription::Assign(CFontDescription());
        // No handle to match: one is made from the defaults when asked for.
        dirty = true;
        return;
    }
    ReadFontDescription(newHandle, *this);
    // Must follow the read: its setters notify and mark the font dirty, and the next GetHandle
    // would then delete the attached handle and build another.
    dirty = false;
}

HFONT CFont::Detach()
{
    // Brings the handle up to date first, so the caller gets a font matching the description and
    // becomes its owner.
    GetHandle();
    HFONT detached = handle;
    handle = nullptr;
    dirty = false;
    return detached;
}

IFont* CFont::Clone() const
{
    return new CFont(*this);
}

HFONT CFont::GetHandle()
{
    return static_cast<const CFont*>(this)->GetHandle();
}

// May delete the previous GDI font, so a handle fetched before a description change must not be
// used after this call.
HFONT CFont::GetHandle() const
{
    if (dirty)
    {
        if (handle)
            DeleteObject(handle);
        handle = CreateFontFromDescription(*this);
        dirty = false;
    }
    return handle;
}

// CSharedFont

CSharedFont::CSharedFont(CFontManager* fontManager)
    : manager(fontManager), changeListener(this, &CSharedFont::OnDescriptionChanged)
{
    StartListening();
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), manager(other.manager),
      changeListener(this, &CSharedFont::OnDescriptionChanged)
{
    StartListening();
}

CSharedFont::CSharedFont(CFontManager* fontManager, const IFontDescription& description)
    : CFontDescription(description), manager(fontManager),
      changeListener(this, &CSharedFont::OnDescriptionChanged)
{
    StartListening();
}

CSharedFont::~CSharedFont()
{
    GetChangeEventProvider().RemoveListener(&changeListener);
    // Releases under the description used for acquiring, since the current one may have changed
    // since.
    if (handle && manager)
        manager->Release(acquiredFor);
}

void CSharedFont::StartListening()
{
    GetChangeEventProvider().AddListenerEntry(&changeListener);
}

void CSharedFont::OnDescriptionChanged()
{
    stale = true;
}

IFont* CSharedFont::Clone() const
{
    return new CSharedFont(*this);
}

HFONT CSharedFont::GetHandle()
{
    return static_cast<const CSharedFont*>(this)->GetHandle();
}

HFONT CSharedFont::GetHandle() const
{
    if (stale && manager)
    {
        // After SetWeight(700) on a font acquired with weight 400, the count to give back still
        // belongs to the 400 entry.
        if (handle)
            manager->Release(acquiredFor);
        handle = manager->Acquire(*this);
        // Remembers the key for the later release; it may be overwritten only once the old font
        // has been released.
        acquiredFor.Assign(static_cast<const IFontDescription&>(*this));
        stale = false;
    }
    return handle;
}

} // namespace Orvel::Graphics
