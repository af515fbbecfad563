/*
 * Checks that an info object keeps its own name and description and raises its change event once
 * per setter call, even when the text stays the same. The fixture registers a counting listener on
 * a shared object before the test body and removes it afterwards, so the counter tells how many
 * notifications the body caused.
 */
#include "Orvel/DataModel/ObjectInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "Orvel/Core/Command.h"

using Orvel::DataModel::CObjectInfo;

namespace
{

struct CCounter
{
    int count = 0;
    void OnEvent() { ++count; }
};

class ObjectInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { info.GetInfoChangedEvent().AddListener(&listener); }
    // Members are destroyed in reverse order, the listener before info, so it has to be taken off
    // here while both still exist.
    void TearDown() override { info.GetInfoChangedEvent().RemoveListener(&listener); }

    CObjectInfo info{"In"};
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener{&counter, &CCounter::OnEvent};
};

} // namespace

TEST_F(ObjectInfoTest, ConstructionCopiesTheNameAndLeavesTheDescriptionEmpty)
{
    EXPECT_STREQ("In", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
}

TEST(ObjectInfo, AnEmptyNameReadsAsEmptyText)
{
    CObjectInfo info(nullptr);
    ASSERT_NE(nullptr, info.GetName());
    EXPECT_STREQ("", info.GetName());
    ASSERT_NE(nullptr, info.GetDescription());
}

TEST_F(ObjectInfoTest, TextSettersNotifyOnEveryCallAfterStoring)
{
    std::string seen;
    struct CReader
    {
        CObjectInfo* info;
        std::string* seen;
        // Runs inside the notification, so it captures the name as a listener sees it: "Out"
        // appears only if the text is stored before the event is raised.
        void Read() { *seen = info->GetName(); }
    } reader{&info, &seen};
    Orvel::Core::TCommand<CReader> readListener(&reader, &CReader::Read);
    info.GetInfoChangedEvent().AddListener(&readListener);

    info.SetName("Out");
    EXPECT_EQ("Out", seen);
    EXPECT_EQ(1, counter.count);
    // An unchanged name still notifies, so listeners cannot take a notification as proof of a
    // difference.
    info.SetName("Out");
    EXPECT_EQ(2, counter.count);
    info.SetDescription("text");
    EXPECT_STREQ("text", info.GetDescription());
    EXPECT_EQ(3, counter.count);
    // Null is accepted and reads back as empty text.
    info.SetDescription(nullptr);
    EXPECT_STREQ("", info.GetDescription());
    EXPECT_EQ(4, counter.count);

    // The reader and its command are locals that die before the fixture's info, so they must not
    // stay registered.
    info.GetInfoChangedEvent().RemoveListener(&readListener);
}

TEST_F(ObjectInfoTest, SettingTheOwnTextKeepsIt)
{
    // The argument is what the getter returned; a setter that released its old text before copying
    // the new one would read freed memory.
    info.SetName(info.GetName());
    EXPECT_STREQ("In", info.GetName());
    info.SetDescription("d");
    info.SetDescription(info.GetDescription());
    EXPECT_STREQ("d", info.GetDescription());
}

TEST_F(ObjectInfoTest, SetCopiesBothTextsAndNotifiesOnce)
{
    CObjectInfo source("Source");
    source.SetDescription("Described");
    info.Set(source);
    EXPECT_STREQ("Source", info.GetName());
    EXPECT_STREQ("Described", info.GetDescription());
    // Two texts changed but one notification: calling the two setters in turn would have given 2.
    EXPECT_EQ(1, counter.count);

    // Setting an object from itself loses nothing and still notifies, from 1 to 2.
    info.Set(info);
    EXPECT_STREQ("Source", info.GetName());
    EXPECT_STREQ("Described", info.GetDescription());
    EXPECT_EQ(2, counter.count);
}

TEST_F(ObjectInfoTest, ACopyHasTheTextsButNoListeners)
{
    info.SetDescription("d");
    // SetDescription has just notified the fixture's listener; the reset makes the 0 below speak
    // for the copy alone.
    counter.count = 0;
    CObjectInfo copy(info);
    EXPECT_STREQ("In", copy.GetName());
    EXPECT_STREQ("d", copy.GetDescription());
    copy.SetName("x");
    EXPECT_EQ(0, counter.count);
}
