#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
