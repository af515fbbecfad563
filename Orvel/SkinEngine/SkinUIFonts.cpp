/*
 * Counts the users of each font file, so that the add function runs for the first and the remove
 * function for the last. Acquire and Release reduce the path to a common key and keep m_lock while
 * they call these functions, so adding and removing one file cannot overlap between threads. Each
 * successful Acquire needs one Release.
 */
#include "Orvel/SkinEngine/SkinUIFonts.h"

#include <cstring>
#include <utility>
#include <vector>

namespace Orvel::SkinEngine
{

CPrivateFontRegistry::CPrivateFontRegistry(TAddFunction add, TRemoveFunction remove)
    : m_add(std::move(add)), m_remove(std::move(remove))
{
}

CPrivateFontRegistry::~CPrivateFontRegistry()
{
    std::vector<std::string> held;
    {
        // Paths are copied out under the lock and removed after it is released, once per file
        // however many references remain.
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& entry : m_entries)
            held.push_back(entry.second.path);
        m_entries.clear();
    }
    if (m_remove)
        for (const auto& path : held)
            m_remove(path.c_str());
}

std::string CPrivateFontRegistry::KeyOf(const char* path)
{
    // "C:/Skins/A.ttf" and "c:\skins\a.TTF" share one key. Only the letters A to Z are folded.
    std::string key(path ? path : "");
    for (char& c : key)
    {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

int CPrivateFontRegistry::Acquire(const char* path)
{
    if (!path || !*path || std::strchr(path, '|'))
        return 0;
    const std::string key = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_entries.find(key);
    if (found != m_entries.end())
    {
        ++found->second.references;
        return found->second.fonts;
    }
    // A failed add leaves no entry, so the next Acquire tries again.
    const int fonts = m_add ? m_add(path) : 0;
    if (fonts <= 0)
        return 0;
    SEntry& entry = m_entries[key];
    entry.references = 1;
    entry.fonts = fonts;
    entry.path = path;
    return fonts;
}

void CPrivateFontRegistry::Release(const char* path)
{
    if (!path || !*path)
        return;
    const std::string key = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    if (--found->second.references > 0)
        return;
    // Moved out first, because erase destroys the entry that holds it.
    const std::string added = std::move(found->second.path);
    m_entries.erase(found);
    if (m_remove)
        m_remove(added.c_str());
}

int CPrivateFontRegistry::GetReferenceCount(const char* path) const
{
    const std::string key = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_entries.find(key);
    return found == m_entries.end() ? 0 : found->second.references;
}

int AcquirePrivateFont(const char* path)
{
    return CPrivateFontRegistry::Instance().Acquire(path);
}

void ReleasePrivateFont(const char* path)
{
    CPrivateFontRegistry::Instance().Release(path);
}

} // namespace Orvel::SkinEngine
