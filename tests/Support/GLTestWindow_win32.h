#pragma once

// Helpers of the OpenGL view tests: a plain top-level host window, message
// pumping, packed mouse positions, a message log, an event-order probe and
// a viewer that poisons its storage when deleted.

#include <windows.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"

namespace GLTest
{

// Runs the thread's messages for a bounded time.
inline void Pump(DWORD milliseconds = 20)
{
    const DWORD start = GetTickCount();
    MSG message;
    do
    {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
}

inline LPARAM Pack(int x, int y)
{
    return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}

// Sets the modifier keys as GetKeyState sees them on this thread.
inline void SetModifiers(bool shift, bool control)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_LCONTROL] = control ? 0x80 : 0;
    SetKeyboardState(state);
}

// A plain top-level window (not a toolkit object) with a client area of the
// given size.
class CHostWindow
{
public:
    explicit CHostWindow(int width = 200, int height = 150)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelGLTestHost";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassA(&windowClass);
        RECT rect = {0, 0, width, height};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        handle =
            CreateWindowExA(0, "OrvelGLTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            10, 10, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
        Pump(10);
    }
    ~CHostWindow()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
    }
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    HWND handle = nullptr;
};

// Keeps every logged message.
class CMessages : public Orvel::Core::IMessageLog
{
public:
    void LogMessage(uint32_t kind, const char* text, uint32_t) override
    {
        kinds.push_back(kind);
        texts.push_back(text ? text : "");
    }
    std::vector<uint32_t> kinds;
    std::vector<std::string> texts;
};

// Appends its number to a shared list whenever its event fires.
class COrderProbe
{
public:
    COrderProbe(Orvel::Core::IEventProvider* events, int number, std::vector<int>& order)
        : m_events(events), m_number(number), m_order(order), m_command(this, &COrderProbe::OnEvent)
    {
        m_events->AddListener(&m_command);
    }
    ~COrderProbe() { m_events->RemoveListener(&m_command); }
    COrderProbe(const COrderProbe&) = delete;
    COrderProbe& operator=(const COrderProbe&) = delete;

private:
    void OnEvent() { m_order.push_back(m_number); }
    Orvel::Core::IEventProvider* m_events;
    int m_number;
    std::vector<int>& m_order;
    Orvel::Core::TCommand<COrderProbe> m_command;
};

// A viewer whose storage is overwritten when it is destroyed, so that any
// use of it afterwards reads garbage; the storage itself stays until Bury.
class CPoisonedViewer : public Orvel::GUI::OpenGL::CGUI3DObjectViewer
{
public:
    static CPoisonedViewer* Make() { return new (::operator new(sizeof(CPoisonedViewer))) CPoisonedViewer(); }
    // Destroys the viewer (null: nothing) and poisons its storage.
    static void Kill(CPoisonedViewer*& viewer)
    {
        if (!viewer)
            return;
        void* storage = viewer;
        viewer->~CPoisonedViewer();
        std::memset(storage, 0xDD, sizeof(CPoisonedViewer));
        Graveyard().push_back(storage);
        viewer = nullptr;
    }
    static void Bury()
    {
        for (void* storage : Graveyard())
            ::operator delete(storage);
        Graveyard().clear();
    }

private:
    CPoisonedViewer() : Orvel::GUI::OpenGL::CGUI3DObjectViewer(nullptr) {}
    static std::vector<void*>& Graveyard()
    {
        static std::vector<void*> graves;
        return graves;
    }
};

// Destroys the viewer when its event fires.
class CDeleter
{
public:
    explicit CDeleter(CPoisonedViewer*& viewer) : m_viewer(viewer), m_command(this, &CDeleter::OnEvent) {}
    Orvel::Core::TCommand<CDeleter>& Command() { return m_command; }

private:
    void OnEvent() { CPoisonedViewer::Kill(m_viewer); }
    CPoisonedViewer*& m_viewer;
    Orvel::Core::TCommand<CDeleter> m_command;
};

} // namespace GLTest
