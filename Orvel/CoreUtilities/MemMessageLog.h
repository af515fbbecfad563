#pragma once

#include <cstddef>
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
//
// The log is bounded: it keeps the first kMaxEntries messages and at most
// kMaxTextBytes characters of text, each text cut to kMaxMessageLength
// characters. Later messages are dropped and counted by one more entry,
// "<n> more messages were dropped: the message log is full.", whose kind is
// the most severe kind among them (an error that was dropped still counts as
// an error). The last kMaxLastErrors errors among the later messages follow
// that entry, so that the error that ended a long run of messages is seen.
class CMemMessageLog : public virtual Core::IMessageLog
{
public:
    // Bounds of what the log keeps.
    static constexpr size_t kMaxEntries = 1000;
    static constexpr size_t kMaxTextBytes = size_t(1) << 20;
    static constexpr size_t kMaxMessageLength = 4096;
    static constexpr size_t kMaxLastErrors = 8;

    // One kept message.
    class CEntry
    {
    public:
        uint32_t kind;
        Core::CCharString text;
        uint32_t level;
        // True for the entry that counts the dropped messages.
        bool dropNotice = false;
    };

    CMemMessageLog();
    ~CMemMessageLog() override;

    // Appends a copy of the message when level <= the maximum level. A null
    // text is kept as the empty text; a text longer than kMaxMessageLength
    // is cut and ends with "...". A full log counts the message as dropped.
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

    // The number of messages dropped because the log was full (the last
    // errors that follow the notice not counted).
    uint64_t GetDroppedCount() const { return dropped; }

    // The kept messages in logging order.
    int GetEntryCount() const { return static_cast<int>(entries.size()); }
    // Entry 'index', null out of range.
    const CEntry* GetEntry(int index) const;
    const std::vector<CEntry>& GetEntries() const { return entries; }

private:
    void Drop(uint32_t kind, CEntry&& entry);
    void UpdateNotice();
    void Recount();

    uint32_t maxLevel;
    std::vector<CEntry> entries;
    // The first messages kept (the notice and the last errors not included)
    // and the characters of their texts.
    size_t keptCount;
    size_t keptBytes;
    uint64_t dropped;
    // The last errors kept after the notice.
    size_t lastErrors;
};

} // namespace Orvel::CoreUtilities
