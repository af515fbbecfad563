// The Win32 pieces of the skin engine under the real system functions: the
// parse report's message box (answered by the test) and cursors.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinStrings.h"
#include "SkinTestSupport.h"

using namespace Orvel;

namespace
{
struct SAnswered
{
    std::string title;
    std::string text;
    int boxes = 0;
};
SAnswered g_answered;
HHOOK g_hook = nullptr;

// Reads the box once its dialog is set up and presses its OK button.
LRESULT CALLBACK AnswerBox(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG)
    {
        HWND box = message->hwnd;
        char buffer[4096] = {};
        GetWindowTextA(box, buffer, sizeof(buffer));
        g_answered.title = buffer;
        buffer[0] = 0;
        if (HWND label = GetDlgItem(box, 0xFFFF))
            GetWindowTextA(label, buffer, sizeof(buffer));
        g_answered.text = buffer;
        ++g_answered.boxes;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// Closes every window of the test's thread if the hook did not answer in
// time, so that a box is never left waiting.
class CWatchdog
{
public:
    CWatchdog() : m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_thread(GetCurrentThreadId())
    {
        m_watcher = CreateThread(nullptr, 0, &CWatchdog::Watch, this, 0, nullptr);
    }
    ~CWatchdog()
    {
        SetEvent(m_done);
        WaitForSingleObject(m_watcher, INFINITE);
        CloseHandle(m_watcher);
        CloseHandle(m_done);
    }
    bool Fired() const { return m_fired; }

private:
    static DWORD WINAPI Watch(LPVOID self)
    {
        auto* watchdog = static_cast<CWatchdog*>(self);
        while (WaitForSingleObject(watchdog->m_done, 20000) == WAIT_TIMEOUT)
        {
            watchdog->m_fired = true;
            EnumThreadWindows(
                watchdog->m_thread,
                [](HWND window, LPARAM) -> BOOL
                {
                    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    return TRUE;
                },
                0);
        }
        return 0;
    }

    HANDLE m_done;
    DWORD m_thread;
    HANDLE m_watcher = nullptr;
    volatile bool m_fired = false;
};
} // namespace

TEST(WindowsReport, TheMessageBoxShowsTheReportAndIsAnswered)
{
    g_answered = SAnswered();
    SkinEngine::SetSkinParseReportPresenter(nullptr);
    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &AnswerBox, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    {
        CWatchdog watchdog;
        CoreUtilities::CMemMessageLog log;
        log.LogMessage(Core::IMessageLog::eError, "e1", 0);
        log.LogMessage(Core::IMessageLog::eWarning, "w1", 0);
        SkinEngine::ShowSkinParseReport(log, nullptr, true, false);

        CoreUtilities::CMemMessageLog clean;
        SkinEngine::ShowSkinParseReport(clean, nullptr, true, true);
        EXPECT_FALSE(watchdog.Fired());
    }
    UnhookWindowsHookEx(g_hook);
    if (g_answered.boxes == 0)
        GTEST_SKIP() << "no desktop: the system could not show a message box";
    EXPECT_EQ(g_answered.boxes, 2);
    EXPECT_EQ(g_answered.title, "Skin Parsing Info");
    EXPECT_EQ(g_answered.text, "Information logged during skin parsing:\n- Skin parsing successful");
}

TEST(WindowsReport, TheErrorBoxCarriesTitleAndText)
{
    g_answered = SAnswered();
    SkinEngine::SetSkinParseReportPresenter(nullptr);
    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &AnswerBox, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    {
        CWatchdog watchdog;
        CoreUtilities::CMemMessageLog log;
        log.LogMessage(Core::IMessageLog::eError, "e1", 0);
        log.LogMessage(Core::IMessageLog::eWarning, "w1", 0);
        SkinEngine::ShowSkinParseReport(log, nullptr, true, false);
    }
    UnhookWindowsHookEx(g_hook);
    if (g_answered.boxes == 0)
        GTEST_SKIP() << "no desktop: the system could not show a message box";
    EXPECT_EQ(g_answered.boxes, 1);
    EXPECT_EQ(g_answered.title, "Skin Parsing Error");
    EXPECT_EQ(g_answered.text, "There were errors while parsing the skin:\n- error: e1\n- warning: w1");
}

namespace
{
// A 32 by 32 monochrome cursor file: an arrow-like square with its hot spot
// at (1, 2).
std::string CursorFile()
{
    std::string bytes;
    auto u16 = [&](uint16_t v) { bytes.push_back(char(v & 0xFF)), bytes.push_back(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)), u16(uint16_t(v >> 16)); };
    const uint32_t imageSize = 40 + 8 + 128 + 128;
    u16(0), u16(2), u16(1); // header: cursor, one image
    bytes.push_back(32), bytes.push_back(32), bytes.push_back(0), bytes.push_back(0);
    u16(1), u16(2), u32(imageSize), u32(6 + 16); // hot spot, size, offset
    u32(40), u32(32), u32(64), u16(1), u16(1), u32(0), u32(256), u32(0), u32(0), u32(2), u32(2);
    u32(0x00000000), u32(0x00FFFFFF);  // palette
    for (int row = 0; row < 32; ++row) // colour mask
        u32(row >= 8 && row < 24 ? 0x00FFFF00u : 0u);
    for (int row = 0; row < 32; ++row) // transparency mask
        u32(row >= 8 && row < 24 ? 0xFF0000FFu : 0xFFFFFFFFu);
    return bytes;
}
} // namespace

TEST(WindowsCursors, CursorFileAndSystemCursors)
{
    SkinTest::CTempFolder folder;
    const std::string path = folder.Write("hand.cur", CursorFile());
    std::unique_ptr<GUI::CCursor> loaded(SkinEngine::CreateCursorFromFile(path.c_str()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->GetNative(), nullptr);
    {
        std::unique_ptr<GUI::ICursor> copy(loaded->Clone());
        EXPECT_EQ(loaded->GetReferenceCount(), 2);
    }
    EXPECT_EQ(loaded->GetReferenceCount(), 1);

    const std::string broken = folder.Write("broken.cur", "not a cursor");
    EXPECT_EQ(SkinEngine::CreateCursorFromFile(broken.c_str()), nullptr);

    for (int index = 0; index < GUI::kSystemCursorCount; ++index)
    {
        SCOPED_TRACE(index);
        std::unique_ptr<GUI::CCursor> cursor(SkinEngine::CreateSystemCursor(index));
        ASSERT_NE(cursor, nullptr);
        EXPECT_NE(cursor->GetNative(), nullptr);
    }
}

#endif
