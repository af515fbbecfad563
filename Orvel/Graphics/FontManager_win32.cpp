#include "Orvel/Graphics/FontManager_win32.h"

#include "Orvel/Graphics/DrawSurface_win32.h"
#include "Orvel/Graphics/Font_win32.h"

namespace Orvel::Graphics
{

CFontManager::CFontManager() {}

CFontManager::~CFontManager()
{
    // The default font gives its handle back while the map still exists.
    defaultFont.reset();
    entries.clear();
}

HFONT CFontManager::Acquire(const IFontDescription& description)
{
    const CFontDescription key(description);
    auto found = entries.find(key);
    if (found != entries.end())
    {
        found->second->AddReference();
        return static_cast<HFONT>(found->second->GetHandle());
    }
    HFONT handle = nullptr;
    {
        CFont font(description);
        handle = font.Detach();
    }
    // A font GDI cannot make is not cached: the next request tries again.
    if (!handle)
        return nullptr;
    entries.emplace(key, new CSharedGDIHandle(handle));
    return handle;
}

void CFontManager::Release(const IFontDescription& description)
{
    auto found = entries.find(CFontDescription(description));
    if (found == entries.end())
        return;
    CSharedGDIHandle* record = found->second;
    if (record->GetReferenceCount() == 1)
        entries.erase(found);
    // The last release deletes the GDI font and the record.
    record->Release();
}

uint32_t CFontManager::GetUserCount(const IFontDescription& description) const
{
    auto found = entries.find(CFontDescription(description));
    return found == entries.end() ? 0u : found->second->GetReferenceCount();
}

CFontManager& CFontManager::Instance()
{
    // Never destroyed: shared fonts in static storage may give their fonts
    // back after the statics of this file are gone.
    static CFontManager* const instance = new CFontManager;
    return *instance;
}

IFont* CFontManager::GetDefaultFont()
{
    CFontManager& manager = Instance();
    if (!manager.defaultFont)
    {
        CFontDescription description;
        ReadFontDescription(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), description);
        manager.defaultFont = std::make_unique<CSharedFont>(&manager, description);
        manager.defaultFont->GetHandle();
    }
    return manager.defaultFont.get();
}

} // namespace Orvel::Graphics
