/*
 * Holds commands that open widgets, owned and kept in the order added, until Run executes them or
 * they are dropped.
 */
#include "Orvel/SkinEngine/SkinWidgetOpenList.h"

namespace Orvel::SkinEngine
{

CSkinWidgetOpenList::~CSkinWidgetOpenList() = default;

void CSkinWidgetOpenList::AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command)
{
    m_entries.push_back(SEntry{key, std::unique_ptr<Core::ICommand>(command)});
}

void CSkinWidgetOpenList::RemoveOpenCommand(GUI::IChildCreate* key)
{
    // Removes the first entry with this key; an unknown key changes nothing.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->key == key)
        {
            m_entries.erase(it);
            return;
        }
}

void CSkinWidgetOpenList::Run()
{
    std::vector<SEntry> entries;
    // Commands added during the run land in the emptied member and wait for the next Run, so the
    // loop's vector never changes under it.
    entries.swap(m_entries);
    for (SEntry& entry : entries)
    {
        if (entry.command)
            entry.command->Execute();
        entry.command.reset();
    }
}

void CSkinWidgetOpenList::Clear()
{
    m_entries.clear();
}

} // namespace Orvel::SkinEngine
