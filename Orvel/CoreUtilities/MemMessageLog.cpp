/*
 * Collects messages in memory up to limits on entries and text bytes. The vector holds the first
 * messages, then, once a limit is hit, one notice with the number dropped, then the newest errors
 * up to kMaxLastErrors. LogMessage fills the first part and passes the overflow to Drop. Removing
 * or clearing messages ends in Recount, which takes the notice out and lets logging resume if
 * there is room.
 */
#include "Orvel/CoreUtilities/MemMessageLog.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace Orvel::CoreUtilities
{

CMemMessageLog::CMemMessageLog() : maxLevel(UINT32_MAX), keptCount(0), keptBytes(0), dropped(0), lastErrors(0)
{
}

CMemMessageLog::~CMemMessageLog() {}

void CMemMessageLog::LogMessage(uint32_t kind, const char* text, uint32_t level)
{
    if (level > maxLevel)
        return;
    const char* source = text ? text : "";
    size_t length = std::strlen(source);
    const bool cut = length > kMaxMessageLength;
    // Three characters are left for the dots, so a cut text ends up exactly kMaxMessageLength
    // long.
    if (cut)
        length = kMaxMessageLength - 3;
    // Once a message was dropped, every later one is.
    const bool full =
        entries.size() > keptCount || keptCount >= kMaxEntries || keptBytes + length > kMaxTextBytes;
    if (full && kind != eError)
    {
        // Only the count is kept: the text is not even copied.
        Drop(kind, CEntry());
        return;
    }
    CEntry entry;
    entry.kind = kind;
    if (cut)
    {
        std::string shortened(source, length);
        shortened += "...";
        entry.text.Assign(shortened.c_str());
    }
    else
        entry.text.Assign(source);
    entry.level = level;
    if (full)
    {
        Drop(kind, std::move(entry));
        return;
    }
    entries.push_back(std::move(entry));
    ++keptCount;
    keptBytes += length;
}

// Handles a message that no longer fits: an error is stored after the notice and enters the count
// only when a newer one pushes it out; other kinds are counted at once.
void CMemMessageLog::Drop(uint32_t kind, CEntry&& entry)
{
    const bool noticeShown = entries.size() > keptCount;
    if (!noticeShown)
    {
        CEntry notice;
        notice.kind = kind;
        notice.level = 0;
        notice.dropNotice = true;
        entries.push_back(std::move(notice));
    }
    // Fetched after the push_back above and not used after the one below, since either may
    // reallocate the vector.
    CEntry& notice = entries[keptCount];
    // Lower kinds are more severe, so the notice takes the worst kind seen: an error after a
    // warning turns it from 1 to 0.
    if (kind < notice.kind)
        notice.kind = kind;
    if (kind == eError)
    {
        // The oldest of the last errors moves into the count.
        if (lastErrors == kMaxLastErrors)
        {
            // The notice is at keptCount, so the oldest of these errors is right behind it.
            entries.erase(entries.begin() + std::ptrdiff_t(keptCount + 1));
            --lastErrors;
            ++dropped;
        }
        entries.push_back(std::move(entry));
        ++lastErrors;
    }
    else
        ++dropped;
    UpdateNotice();
}

void CMemMessageLog::UpdateNotice()
{
    CEntry& notice = entries[keptCount];
    std::string text = std::to_string(dropped);
    text += dropped == 1 ? " more message was dropped" : " more messages were dropped";
    text += ": the message log is full.";
    notice.text.Assign(text.c_str());
}

void CMemMessageLog::Recount()
{
    // What remains of the first messages, the notice and the last errors is
    // kept as it stands; counting starts again without a notice.
    keptCount = 0;
    keptBytes = 0;
    lastErrors = 0;
    dropped = 0;
    std::vector<CEntry>::iterator out = entries.begin();
    for (std::vector<CEntry>::iterator it = entries.begin(); it != entries.end(); ++it)
    {
        if (it->dropNotice)
            continue;
        ++keptCount;
        keptBytes += size_t(it->text.GetLength());
        if (out != it)
            *out = std::move(*it);
        ++out;
    }
    entries.erase(out, entries.end());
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
    // Entries have shifted, so the counters no longer match; this also removes the notice,
    // whatever its kind.
    Recount();
}

void CMemMessageLog::ClearMessages()
{
    entries.clear();
    Recount();
}

// The notice has level 0, so it is counted under its own kind at any maxLevel.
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

// Indexes all stored entries, without the level filter that the counts apply.
const CMemMessageLog::CEntry* CMemMessageLog::GetEntry(int index) const
{
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    return &entries[size_t(index)];
}

} // namespace Orvel::CoreUtilities
