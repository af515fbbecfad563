/*
 * Keeps one shared set of images and named cursors, which empties itself when statics are
 * destroyed at program exit.
 */
#include "Orvel/GUI/ResourcesManager_win32.h"

namespace Orvel::GUI
{

CResourcesManager& CResourcesManager::GetInstance()
{
    static CResourcesManager instance;
    return instance;
}

CResourcesManager::~CResourcesManager()
{
    Clear(true);
}

void CResourcesManager::SetCursor(const char* name, ICursor* cursor)
{
    // A null name means the same entry as an empty one, here and in GetCursor.
    const std::string key = name ? name : "";
    if (cursor)
        m_cursors[key].reset(cursor);
    else
        m_cursors.erase(key);
}

ICursor* CResourcesManager::GetCursor(const char* name) const
{
    auto found = m_cursors.find(name ? name : "");
    return found == m_cursors.end() ? nullptr : found->second.get();
}

// Pointers got from GetCursor dangle afterwards, whatever purge is.
void CResourcesManager::Clear(bool purge)
{
    m_graphics.ReleaseUnused(purge);
    m_cursors.clear();
}

} // namespace Orvel::GUI
