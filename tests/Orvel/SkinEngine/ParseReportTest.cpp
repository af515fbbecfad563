// The parse report: the box's text, title and icon, and the success
// information it appends, shown through an injected presenter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orvel/SkinEngine/ParseReport.h"

using namespace Orvel;
using namespace Orvel::SkinEngine;

namespace
{
// One presenter call. The strings are copied, so they can be checked after the report function has
// returned and its buffers may be gone.
struct SShown
{
    GUI::NativeWindowHandle owner;
    std::string text;
    std::string title;
    GUI::EMessageBoxIcon icon;
};
// Global because the presenter is a plain function pointer and has no way to carry a fixture
// instance.
std::vector<SShown> g_shown;

void Capture(GUI::NativeWindowHandle owner, const char* text, const char* title, GUI::EMessageBoxIcon icon)
{
    g_shown.push_back({owner, text, title, icon});
}

class ParseReport : public ::testing::Test
{
protected:
    // The list outlives each test, so it is emptied here. The presenter is process-wide state as
    // well, and the previous one is kept for TearDown to put back.
    void SetUp() override
    {
        g_shown.clear();
        previous = SetSkinParseReportPresenter(&Capture);
    }
    void TearDown() override { SetSkinParseReportPresenter(previous); }

    SkinParseReportPresenter previous = nullptr;
    CoreUtilities::CMemMessageLog log;
};
} // namespace

TEST_F(ParseReport, ErrorBoxListsTheSelectedEntriesInLogOrder)
{
    // Logged as information, error, warning, so a listing sorted by severity would not match the
    // expected texts.
    log.LogMessage(Core::IMessageLog::eInformation, "i1", 0);
    log.LogMessage(Core::IMessageLog::eError, "e1", 0);
    log.LogMessage(Core::IMessageLog::eWarning, "w1", 0);
    struct SCase
    {
        bool warnings;
        bool information;
        std::string text;
    };
    const SCase cases[] = {
        {false, false, "There were errors while parsing the skin:\n- error: e1"},
        {true, false, "There were errors while parsing the skin:\n- error: e1\n- warning: w1"},
        {false, true, "There were errors while parsing the skin:\n- info: i1\n- error: e1"},
        {true, true, "There were errors while parsing the skin:\n- info: i1\n- error: e1\n- warning: w1"},
    };
    // Only the address matters: a distinct non-null handle that must reach the presenter
    // unchanged.
    int owner = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        g_shown.clear();
        ShowSkinParseReport(log, &owner, row.warnings, row.information);
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0].text, row.text);
        EXPECT_EQ(g_shown[0].title, "Skin Parsing Error");
        EXPECT_EQ(g_shown[0].icon, GUI::EMessageBoxIcon::eError);
        EXPECT_EQ(g_shown[0].owner, &owner);
    }
    // Still the three entries logged above after four reports, so a log with errors gets no
    // success line.
    EXPECT_EQ(log.GetEntryCount(), 3);
}

TEST_F(ParseReport, WarningBox)
{
    log.LogMessage(Core::IMessageLog::eWarning, "w1", 0);
    log.LogMessage(Core::IMessageLog::eInformation, "i1", 0);
    ShowSkinParseReport(log, nullptr, true, true);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, "There were warnings while parsing the skin:\n- warning: w1\n- info: i1");
    EXPECT_EQ(g_shown[0].title, "Skin Parsing Warning");
    EXPECT_EQ(g_shown[0].icon, GUI::EMessageBoxIcon::eWarning);
    EXPECT_EQ(g_shown[0].owner, nullptr);
    // A log whose warnings are shown gets no success line either.
    EXPECT_EQ(log.GetEntryCount(), 2);
}

TEST_F(ParseReport, HiddenWarningsCountAsACleanLog)
{
    log.LogMessage(Core::IMessageLog::eWarning, "w1", 0);
    // With both flags off there is nothing to show, yet the success line is still appended: one
    // warning plus one information entry makes two.
    ShowSkinParseReport(log, nullptr, false, false);
    EXPECT_TRUE(g_shown.empty());
    ASSERT_EQ(log.GetEntryCount(), 2);
    EXPECT_STREQ(log.GetEntry(1)->text.GetText(), "Skin parsing successful");
    EXPECT_EQ(log.GetEntry(1)->kind, uint32_t(Core::IMessageLog::eInformation));

    // This call appends a second success line before it builds the text, so the box lists the line
    // twice. The warning stays out of it.
    ShowSkinParseReport(log, nullptr, false, true);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(
        g_shown[0].text,
        "Information logged during skin parsing:\n- Skin parsing successful\n- Skin parsing successful");
}

TEST_F(ParseReport, CleanLogShowsTheInformationBox)
{
    ShowSkinParseReport(log, nullptr, true, true);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, "Information logged during skin parsing:\n- Skin parsing successful");
    EXPECT_EQ(g_shown[0].title, "Skin Parsing Info");
    EXPECT_EQ(g_shown[0].icon, GUI::EMessageBoxIcon::eInformation);

    // With information off no second box appears, so the count of shown boxes stays at one, but
    // the log still grows from one entry to two.
    ShowSkinParseReport(log, nullptr, true, false);
    EXPECT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(log.GetEntryCount(), 2);
}
