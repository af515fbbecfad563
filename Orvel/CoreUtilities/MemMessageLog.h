#pragma once

#include <cstdint>
#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"

namespace Orvel::CoreUtilities
{

// A message log that keeps its messages in memory, in the order in which they
// were logged. Messages whose level is above the maximum level are dropped;
// by default every message is kept. Takes no lock: it is filled and read on
// one thread.
class CMemMessageLog : public virtual Core::IMessageLog
{
public:
    // One kept message.
    class CEntry
    {
    public:
        uint32_t kind;
        Core::CCharString text;
        uint32_t level;
    };

    CMemMessageLog();
    ~CMemMessageLog() override;

    // Appends a copy of the message when level <= the maximum level. A null
    // text is kept as the empty text.
    void LogMessage(uint32_t kind, const char* text, uint32_t level) override;

    // Removes every message of 'kind'; the others keep their order.
    virtual void RemoveMessages(uint32_t kind);
    // Removes every message.
    virtual void ClearMessages();
    // The number of messages of 'kind' whose level is at most the maximum.
    virtual uint32_t GetMessageCount(uint32_t kind) const;
    // The number of messages whose level is at most the maximum.
    virtual uint32_t GetAllMessagesCount() const;

    uint32_t GetMaxLevel() const { return maxLevel; }
    // Later messages above 'level' are dropped; the counts ignore kept
    // messages above it.
    void SetMaxLevel(uint32_t level) { maxLevel = level; }

    // The kept messages in logging order.
    int GetEntryCount() const { return static_cast<int>(entries.size()); }
    // Entry 'index', null out of range.
    const CEntry* GetEntry(int index) const;
    const std::vector<CEntry>& GetEntries() const { return entries; }

private:
    uint32_t maxLevel;
    std::vector<CEntry> entries;
};

} // namespace Orvel::CoreUtilities
