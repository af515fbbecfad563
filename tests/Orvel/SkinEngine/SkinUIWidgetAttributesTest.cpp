// The portable readers of the common widget attributes and the open list of
// the SKIN element handler.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/SkinEngine/SkinUIWidgetAttributes.h"
#include "Orvel/SkinEngine/SkinWidgetOpenList.h"

namespace
{

using namespace Orvel;
using namespace Orvel::SkinEngine;

// Sets the pairs in the order given, so a test can write an element's attributes inline. An empty
// list yields a set with no attributes, which is how the tests below ask for the defaults.
Containers::CNamedAttributes Attributes(const std::vector<std::pair<const char*, const char*>>& items)
{
    Containers::CNamedAttributes attributes;
    for (const auto& item : items)
        attributes.SetAttribute(item.first, item.second);
    return attributes;
}

TEST(SkinUIWidgetAttributes, OpacityTexts)
{
    // A percentage is divided by 100 and the result is limited to 0..1: "150%" gives 1.5 and so 1,
    // "-1" gives 0. Text without a number and non-finite numbers fall back to 1, even with a
    // percent sign as in "-nan%". Spaces before the number and before the percent sign are
    // accepted.
    const struct
    {
        const char* text;
        float opacity;
    } cases[] = {
        {"50%", 0.5f},   {"150%", 1.0f}, {"-1", 0.0f},  {"abc", 1.0f}, {"%", 1.0f},     {"0.25", 0.25f},
        {"25 %", 0.25f}, {"2", 1.0f},    {"nan", 1.0f}, {"inf", 1.0f}, {"-nan%", 1.0f}, {" 0.5", 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.opacity, ParseWidgetOpacity(c.text)) << c.text;
    EXPECT_FLOAT_EQ(1.0f, ParseWidgetOpacity(nullptr));
}

TEST(SkinUIWidgetAttributes, MouseSensitivityAgainstTheElementsDefault)
{
    // The exact lower-case words "true" and "false" override the element's default. Other
    // spellings, such as "yes", "False" or "TRUE", leave the default in force.
    const struct
    {
        const char* value;
        bool byDefault;
        bool sensitive;
    } cases[] = {
        {nullptr, true, true},   {"false", true, false}, {"yes", true, true},   {"False", true, true},
        {nullptr, false, false}, {"true", false, true},  {"yes", false, false}, {"TRUE", false, false},
    };
    for (const auto& c : cases)
    {
        Containers::CNamedAttributes attributes;
        // A null row leaves the attribute out, so the absent case is tested and not an empty
        // value.
        if (c.value)
            attributes.SetAttribute("mouse_sensitive", c.value);
        EXPECT_EQ(c.sensitive, ReadMouseSensitive(attributes, c.byDefault))
            << (c.value ? c.value : "(absent)") << " default " << c.byDefault;
    }
}

TEST(SkinUIWidgetAttributes, OffscreenModesAndBuffering)
{
    EXPECT_EQ(2, ReadOffscreenMode(Attributes({})));
    EXPECT_EQ(1, ReadOffscreenMode(Attributes({{"offscreen_type", "card"}})));
    EXPECT_EQ(0, ReadOffscreenMode(Attributes({{"offscreen_type", "none"}})));
    EXPECT_EQ(2, ReadOffscreenMode(Attributes({{"offscreen_type", "Card"}})));
    // anti_flicker="false" overrides the type: "card" alone gives 1, but 0 together with it. With
    // "true" the type decides again.
    EXPECT_EQ(0, ReadOffscreenMode(Attributes({{"offscreen_type", "card"}, {"anti_flicker", "false"}})));
    EXPECT_EQ(1, ReadOffscreenMode(Attributes({{"offscreen_type", "card"}, {"anti_flicker", "true"}})));
    // A buffered attribute that is present but empty gives 0, whereas leaving it out gives 2.
    EXPECT_EQ(0, ReadOffscreenMode(Attributes({{"buffered", ""}})));
    EXPECT_EQ(2, ReadOffscreenMode(Attributes({{"buffered", "true"}})));

    EXPECT_FALSE(ReadBuffered(Attributes({})));
    EXPECT_TRUE(ReadBuffered(Attributes({{"anti_flicker", "true"}})));
    // buffered takes precedence over anti_flicker when both are set, in either direction.
    EXPECT_FALSE(ReadBuffered(Attributes({{"buffered", "false"}, {"anti_flicker", "true"}})));
    EXPECT_TRUE(ReadBuffered(Attributes({{"buffered", "true"}, {"anti_flicker", "false"}})));
    EXPECT_FALSE(ReadBuffered(Attributes({{"anti_flicker", "yes"}})));
}

// Writes its name when it runs and "~" plus its name when it is deleted, so a single log shows
// both the order of execution and the moment of deletion. The log must outlive the command,
// because the destructor still writes to it.
class CRecordingCommand : public virtual Core::ICommand
{
public:
    CRecordingCommand(std::vector<std::string>& log, std::string name) : m_log(&log), m_name(std::move(name))
    {
    }
    ~CRecordingCommand() override { m_log->push_back("~" + m_name); }
    void Execute() override { m_log->push_back(m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

GUI::IChildCreate* Key(int i)
{
    // The pointers refer to no object and serve purely as identities, so they must not be
    // dereferenced. Adding 1 keeps Key(0) at 64 and not null.
    return reinterpret_cast<GUI::IChildCreate*>(static_cast<uintptr_t>(64 * (i + 1)));
}

TEST(SkinWidgetOpenList, RunsInQueueOrderAndDeletesEachCommandAfterItRan)
{
    std::vector<std::string> log;
    CSkinWidgetOpenList list;
    list.AddOpenCommand(Key(0), new CRecordingCommand(log, "a"));
    // A null command is accepted and counts as an entry, and Run passes over it without a log
    // line.
    list.AddOpenCommand(Key(1), nullptr);
    list.AddOpenCommand(Key(2), new CRecordingCommand(log, "b"));
    EXPECT_EQ(3u, list.GetCount());
    list.Run();
    EXPECT_EQ((std::vector<std::string>{"a", "~a", "b", "~b"}), log);
    EXPECT_EQ(0u, list.GetCount());
    // The first run emptied the list, so a second one adds nothing to the four log lines.
    list.Run();
    EXPECT_EQ(4u, log.size());
}

TEST(SkinWidgetOpenList, RemovingAKeyDeletesTheFirstOfItsCommandsUnrun)
{
    std::vector<std::string> log;
    CSkinWidgetOpenList list;
    list.AddOpenCommand(Key(0), new CRecordingCommand(log, "a"));
    list.AddOpenCommand(Key(1), new CRecordingCommand(log, "b1"));
    list.AddOpenCommand(Key(1), new CRecordingCommand(log, "b2"));
    // A key that was not queued changes nothing.
    list.RemoveOpenCommand(Key(5));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(3u, list.GetCount());
    // Two commands share this key. The one queued first is deleted without running, and b2 stays
    // in its place behind a.
    list.RemoveOpenCommand(Key(1));
    EXPECT_EQ((std::vector<std::string>{"~b1"}), log);
    list.Run();
    EXPECT_EQ((std::vector<std::string>{"~b1", "a", "~a", "b2", "~b2"}), log);
}

// A command that queues another one while the list runs.
class CQueueingCommand : public virtual Core::ICommand
{
public:
    CQueueingCommand(CSkinWidgetOpenList& list, std::vector<std::string>& log) : m_list(&list), m_log(&log) {}
    void Execute() override { m_list->AddOpenCommand(Key(9), new CRecordingCommand(*m_log, "late")); }

private:
    CSkinWidgetOpenList* m_list;
    std::vector<std::string>* m_log;
};

TEST(SkinWidgetOpenList, CommandsQueuedWhileRunningWaitAndUnrunOnesDieWithTheList)
{
    // Declared outside the inner scope because the list's destructor deletes "y", which writes to
    // the log after the list is gone.
    std::vector<std::string> log;
    {
        CSkinWidgetOpenList list;
        list.AddOpenCommand(Key(0), new CQueueingCommand(list, log));
        // The command adds "late" while the list is running. It has to stay queued for a later
        // run: the log is still empty afterwards and the count is 1.
        list.Run();
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(1u, list.GetCount());
        list.AddOpenCommand(Key(1), new CRecordingCommand(log, "x"));
        list.Clear();
        EXPECT_EQ((std::vector<std::string>{"~late", "~x"}), log);
        list.AddOpenCommand(Key(2), new CRecordingCommand(log, "y"));
    }
    EXPECT_EQ((std::vector<std::string>{"~late", "~x", "~y"}), log);
}

} // namespace
