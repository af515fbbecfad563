#include "Orvel/CoreUtilities/MemMessageLog.h"

#include <utility>

namespace Orvel::CoreUtilities
{

CMemMessageLog::CMemMessageLog() : maxLevel(UINT32_MAX) {}

CMemMessageLog::~CMemMessageLog() {}

void CMemMessageLog::LogMessage(uint32_t kind, const char* text, uint32_t level)
{
    if (level > maxLevel)
        return;
    CEntry entry;
    entry.kind = kind;
    entry.text.Assign(text ? text : "");
    entry.level = level;
    entries.push_back(std::move(entry));
}

void CMemMessageLog::RemoveMessages(uint32_t kind)
{
    std::vector<CEntry>::iterator out = entries.begin();
    for (std::vector<CEntry>::iterator it = entries.begin(); it != entries.end(); ++it)
    {
        if (it->kind == kind)
            continue;
        if (out != it)
            *out = *it;
        ++out;
    }
    entries.erase(out, entries.end());
}

void CMemMessageLog::ClearMessages()
{
    entries.clear();
}

uint32_t CMemMessageLog::GetMessageCount(uint32_t kind) const
{
    uint32_t n = 0;
    for (const CEntry& entry : entries)
        if (entry.kind == kind && entry.level <= maxLevel)
            ++n;
    return n;
}

uint32_t CMemMessageLog::GetAllMessagesCount() const
{
    uint32_t n = 0;
    for (const CEntry& entry : entries)
        if (entry.level <= maxLevel)
            ++n;
    return n;
}

const CMemMessageLog::CEntry* CMemMessageLog::GetEntry(int index) const
{
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    return &entries[size_t(index)];
}

} // namespace Orvel::CoreUtilities
