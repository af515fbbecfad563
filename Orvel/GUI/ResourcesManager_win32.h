#pragma once

#include <map>
#include <memory>
#include <string>

#include "Orvel/GUI/ICursor.h"
#include "Orvel/Graphics/GraphicResourcesManager_win32.h"

namespace Orvel::GUI
{

// The GUI resources of the skinned editor window: one process-wide instance
// made on first use, holding images and masks and a table of cursor objects
// by name (owned). GUI thread only.
class CResourcesManager
{
public:
    static CResourcesManager& GetInstance();
    ~CResourcesManager();
    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;

    Graphics::CGraphicResourcesManager& GetGraphicResources() { return m_graphics; }

    // Takes the cursor over under the name (a previous one of the name is
    // deleted); null removes the entry.
    void SetCursor(const char* name, ICursor* cursor);
    // Null when the name has no cursor.
    ICursor* GetCursor(const char* name) const;
    std::size_t GetCursorCount() const { return m_cursors.size(); }

    // Releases the images only the cache holds (purge false) or all of them
    // (purge true), and deletes every cursor of the table.
    void Clear(bool purge);

private:
    CResourcesManager() = default;
    Graphics::CGraphicResourcesManager m_graphics;
    std::map<std::string, std::unique_ptr<ICursor>> m_cursors;
};

} // namespace Orvel::GUI
