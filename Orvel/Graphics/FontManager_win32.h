#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Orvel/Graphics/FontDescription.h"
#include "Orvel/Graphics/IFont_win32.h"
#include "Orvel/Graphics/SharedGDIHandle_win32.h"

namespace Orvel::Graphics
{

class CSharedFont;

// The process-wide cache of GDI fonts: one GDI font per distinct description,
// counted by its users. Used on the GUI thread only.
class CFontManager
{
public:
    CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;
    // Frees the map; records still counted are left to the process end.
    virtual ~CFontManager();

    // The GDI font for the description, one user more; the manager keeps
    // owning it. Null when GDI cannot make the font.
    virtual HFONT Acquire(const IFontDescription& description);
    // One user less for the description; the GDI font is deleted with its
    // last user. An unknown description does nothing.
    virtual void Release(const IFontDescription& description);

    // The number of users of the description's font, 0 when it has none
    // (for diagnostics).
    uint32_t GetUserCount(const IFontDescription& description) const;
    // The number of distinct descriptions held.
    size_t GetEntryCount() const { return entries.size(); }

    // The process-wide manager, created on first use.
    static CFontManager& Instance();
    // The process-wide shared font with the description of the system's
    // default GUI font; it belongs to the system and is never destroyed by
    // the caller.
    static IFont* GetDefaultFont();

private:
    std::unordered_map<CFontDescription, CSharedGDIHandle*, CFontDescriptionHash, CFontDescriptionEqual>
        entries;
    std::unique_ptr<CSharedFont> defaultFont;
};

} // namespace Orvel::Graphics
