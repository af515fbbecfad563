#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Orvel/CoreUtilities/MemMessageLog.h"

using Orvel::Core::IMessageLog;
using Orvel::CoreUtilities::CMemMessageLog;

namespace
{

void ExpectEntry(const CMemMessageLog& log, int index, uint32_t kind, const char* text)
{
    const CMemMessageLog::CEntry* entry = log.GetEntry(index);
    ASSERT_NE(entry, nullptr) << index;
    EXPECT_EQ(entry->kind, kind) << index;
    EXPECT_STREQ(entry->text.GetText(), text) << index;
}

} // namespace

TEST(MemMessageLog, NewLogIsEmpty)
{
    CMemMessageLog log;
    EXPECT_EQ(log.GetAllMessagesCount(), 0u);
    EXPECT_EQ(log.GetMessageCount(IMessageLog::eError), 0u);
    EXPECT_EQ(log.GetMaxLevel(), UINT32_MAX);
    EXPECT_EQ(log.GetEntry(0), nullptr);
}

TEST(MemMessageLog, CountsByKindAndKeepsOrder)
{
    CMemMessageLog log;
    IMessageLog& face = log;
    face.LogMessage(0, "first error", 0);
    face.LogMessage(1, "a warning", 0);
    face.LogMessage(0, "second error", 0);
    EXPECT_EQ(log.GetMessageCount(0), 2u);
    EXPECT_EQ(log.GetMessageCount(1), 1u);
    EXPECT_EQ(log.GetMessageCount(2), 0u);
    EXPECT_EQ(log.GetAllMessagesCount(), 3u);
    ASSERT_EQ(log.GetEntryCount(), 3);
    ExpectEntry(log, 0, 0, "first error");
    ExpectEntry(log, 1, 1, "a warning");
    ExpectEntry(log, 2, 0, "second error");

    log.RemoveMessages(1);
    ASSERT_EQ(log.GetEntryCount(), 2);
    ExpectEntry(log, 0, 0, "first error");
    ExpectEntry(log, 1, 0, "second error");
    EXPECT_EQ(log.GetMessageCount(1), 0u);

    log.ClearMessages();
    EXPECT_EQ(log.GetAllMessagesCount(), 0u);
    EXPECT_EQ(log.GetMessageCount(0), 0u);
    EXPECT_EQ(log.GetEntryCount(), 0);
}

TEST(MemMessageLog, LargestLevelIsKeptByDefault)
{
    CMemMessageLog log;
    log.LogMessage(2, "info", UINT32_MAX);
    ASSERT_EQ(log.GetEntryCount(), 1);
    EXPECT_EQ(log.GetEntry(0)->level, UINT32_MAX);
    EXPECT_EQ(log.GetMessageCount(2), 1u);
}

TEST(MemMessageLog, MessagesAboveTheMaximumLevelAreDropped)
{
    CMemMessageLog log;
    log.SetMaxLevel(1);
    log.LogMessage(0, "kept", 0);
    log.LogMessage(0, "kept too", 1);
    log.LogMessage(0, "dropped", 2);
    EXPECT_EQ(log.GetEntryCount(), 2);
    EXPECT_EQ(log.GetMessageCount(0), 2u);
    // Lowering the maximum afterwards hides the entries above it from the counts.
    log.SetMaxLevel(0);
    EXPECT_EQ(log.GetMessageCount(0), 1u);
    EXPECT_EQ(log.GetAllMessagesCount(), 1u);
}

TEST(MemMessageLog, TextIsCopied)
{
    CMemMessageLog log;
    char* text = new char[6];
    std::strcpy(text, "hello");
    log.LogMessage(1, text, 0);
    text[0] = 'J';
    delete[] text;
    ExpectEntry(log, 0, 1, "hello");
    log.LogMessage(0, nullptr, 0);
    ExpectEntry(log, 1, 0, "");
}

TEST(MemMessageLog, KeepsTheFirstMessagesAndCountsTheDroppedOnes)
{
    CMemMessageLog log;
    const int max = int(CMemMessageLog::kMaxEntries);
    for (int i = 0; i < max + 250; ++i)
        log.LogMessage(2, ("message " + std::to_string(i)).c_str(), 0);
    ASSERT_EQ(log.GetEntryCount(), max + 1);
    ExpectEntry(log, 0, 2, "message 0");
    ExpectEntry(log, max - 1, 2, ("message " + std::to_string(max - 1)).c_str());
    ExpectEntry(log, max, 2, "250 more messages were dropped: the message log is full.");
    EXPECT_TRUE(log.GetEntry(max)->dropNotice);
    EXPECT_EQ(log.GetDroppedCount(), 250u);
    // Emptied, the log keeps messages again.
    log.ClearMessages();
    EXPECT_EQ(log.GetDroppedCount(), 0u);
    log.LogMessage(1, "again", 0);
    ASSERT_EQ(log.GetEntryCount(), 1);
    ExpectEntry(log, 0, 1, "again");
}

TEST(MemMessageLog, AFullLogKeepsTheLastErrorsAfterTheNotice)
{
    CMemMessageLog log;
    const int max = int(CMemMessageLog::kMaxEntries);
    const int last = int(CMemMessageLog::kMaxLastErrors);
    for (int i = 0; i < max; ++i)
        log.LogMessage(2, "info", 0);
    log.LogMessage(1, "dropped warning", 0);
    for (int i = 0; i < last + 3; ++i)
        log.LogMessage(0, ("error " + std::to_string(i)).c_str(), 0);
    ASSERT_EQ(log.GetEntryCount(), max + 1 + last);
    // The warning and the three oldest errors are counted, the notice is an error.
    ExpectEntry(log, max, 0, "4 more messages were dropped: the message log is full.");
    for (int i = 0; i < last; ++i)
        ExpectEntry(log, max + 1 + i, 0, ("error " + std::to_string(i + 3)).c_str());
    EXPECT_EQ(log.GetMessageCount(0), uint32_t(last + 1));
    EXPECT_EQ(log.GetDroppedCount(), 4u);
}

TEST(MemMessageLog, BoundsTheTextItKeeps)
{
    CMemMessageLog log;
    // A long text is cut.
    const std::string name(64 * 1024, 'n');
    log.LogMessage(2, ("Skipping '" + name + "': unknown tag").c_str(), 0);
    ASSERT_EQ(log.GetEntryCount(), 1);
    const std::string kept = log.GetEntry(0)->text.GetText();
    EXPECT_EQ(kept.size(), CMemMessageLog::kMaxMessageLength);
    EXPECT_EQ(kept.substr(0, 12), "Skipping 'nn");
    EXPECT_EQ(kept.substr(kept.size() - 3), "...");
    // Long texts reach the byte bound before the count bound.
    for (int i = 0; i < 1000; ++i)
        log.LogMessage(1, name.c_str(), 0);
    size_t bytes = 0;
    for (const auto& entry : log.GetEntries())
        bytes += size_t(entry.text.GetLength());
    EXPECT_LE(bytes, CMemMessageLog::kMaxTextBytes + 100);
    EXPECT_LT(log.GetEntryCount(), 1000);
    EXPECT_EQ(log.GetDroppedCount() + uint64_t(log.GetEntryCount()), 1001u + 1u);
    const CMemMessageLog::CEntry* notice = log.GetEntry(log.GetEntryCount() - 1);
    EXPECT_TRUE(notice->dropNotice);
    EXPECT_EQ(notice->kind, 1u);
}

TEST(MemMessageLog, RemovingTheNoticeStartsCountingAgain)
{
    CMemMessageLog log;
    for (size_t i = 0; i < CMemMessageLog::kMaxEntries; ++i)
        log.LogMessage(2, "info", 0);
    log.LogMessage(1, "dropped warning", 0);
    EXPECT_EQ(log.GetDroppedCount(), 1u);
    ExpectEntry(log, int(CMemMessageLog::kMaxEntries), 1,
                "1 more message was dropped: the message log is full.");
    log.RemoveMessages(2);
    log.RemoveMessages(1);
    EXPECT_EQ(log.GetEntryCount(), 0);
    EXPECT_EQ(log.GetDroppedCount(), 0u);
    log.LogMessage(0, "kept", 0);
    ExpectEntry(log, 0, 0, "kept");
}
