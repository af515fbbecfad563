#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Core/ICommand.h"
#include "Orvel/GUI/Window_win32.h"
#include "WidgetTestSupport_win32.h"

namespace GUITest
{

// A command that runs a function (counts its runs).
class CCallCommand : public Orvel::Core::ICommand
{
public:
    explicit CCallCommand(std::function<void()> body = {}) : body(std::move(body)) {}
    void Execute() override
    {
        ++count;
        if (body)
            body();
    }
    int count = 0;
    std::function<void()> body;
};

// A frame window of the toolkit, created, active and in front; the controls'
// parent is its widget view.
class CControlFrame
{
public:
    explicit CControlFrame(int width = 400, int height = 300)
    {
        frame.SetSize(Orvel::Graphics::C2DSize(width, height));
        created = frame.Create(nullptr);
        if (created)
        {
            SetForegroundWindow(frame.GetHandle());
            SetActiveWindow(frame.GetHandle());
        }
        Pump(10);
    }
    Orvel::GUI::IWidget* Parent() { return frame.GetWidget(); }
    HWND Handle() { return frame.GetHandle(); }

    Orvel::GUI::CFrameWindow frame;
    bool created = false;
};

// Records the class and styles every window of the thread is created with
// (before the control's own creation code changes them).
class CCreationRecorder
{
public:
    struct CEntry
    {
        std::string className;
        uint32_t style;
        uint32_t exStyle;
        std::string title;
    };
    CCreationRecorder()
    {
        Current() = this;
        hook = SetWindowsHookExA(WH_CBT, &CCreationRecorder::Procedure, nullptr, GetCurrentThreadId());
    }
    ~CCreationRecorder()
    {
        if (hook)
            UnhookWindowsHookEx(hook);
        Current() = nullptr;
    }
    // The last window created on the class (case-insensitive); null when none.
    const CEntry* Find(const char* className) const
    {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (MatchesClass(it->className, className))
                return &*it;
        return nullptr;
    }
    std::string Describe() const
    {
        std::string text;
        for (const CEntry& entry : entries)
            text += "[" + entry.className + " " + std::to_string(entry.style) + "]";
        return text;
    }
    std::vector<CEntry> entries;

private:
    // The name, or a versioned name of the class ("<version>!<name>").
    static bool MatchesClass(const std::string& recorded, const char* name)
    {
        const size_t bang = recorded.find('!');
        const std::string plain = bang == std::string::npos ? recorded : recorded.substr(bang + 1);
        return _stricmp(plain.c_str(), name) == 0;
    }
    static CCreationRecorder*& Current()
    {
        static CCreationRecorder* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && Current())
        {
            const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
            CEntry entry;
            if (create->lpszClass && HIWORD(reinterpret_cast<ULONG_PTR>(create->lpszClass)))
                entry.className = create->lpszClass;
            entry.style = uint32_t(create->style);
            entry.exStyle = uint32_t(create->dwExStyle);
            if (create->lpszName && HIWORD(reinterpret_cast<ULONG_PTR>(create->lpszName)))
                entry.title = create->lpszName;
            Current()->entries.push_back(entry);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook = nullptr;
};

// The focus messages the system sends when the focus moves from one window to
// another (sent directly: the active window of a process running beside others
// under one display is not the test's to keep).
inline void MoveFocus(HWND from, HWND to)
{
    if (from)
        SendMessageA(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (to)
        SendMessageA(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

inline std::string ClassOf(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline uint32_t StyleOf(HWND window)
{
    return uint32_t(GetWindowLongPtrA(window, GWL_STYLE));
}

inline uint32_t ExStyleOf(HWND window)
{
    return uint32_t(GetWindowLongPtrA(window, GWL_EXSTYLE));
}

} // namespace GUITest
