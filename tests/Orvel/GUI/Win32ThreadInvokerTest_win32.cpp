#include "Orvel/GUI/Win32ThreadInvoker_win32.h"
#include "Orvel/GUI/Win32TimerProvider_win32.h"

#include "GUITestSupport_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Orvel::GUI
{
namespace
{

using Testing::CFunctionCommand;
using Testing::PumpFor;
using Testing::PumpUntil;

// A window that owns an invoker and timers the way widgets and windows do:
// attach on WM_CREATE, detach on WM_NCDESTROY.
class CHost
{
public:
    CHost() : m_timers(this) {}
    ~CHost()
    {
        Detach();
        if (m_handle)
        {
            SetWindowLongPtrA(m_handle, GWLP_USERDATA, 0);
            DestroyWindow(m_handle);
        }
    }

    bool Create()
    {
        static const char* const className = "OrvelGUITestInvokerHost";
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &CHost::WindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass);
        return CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), this) != nullptr;
    }

    HWND GetHandle() { return m_handle; }
    CWin32WindowThreadInvoker& GetInvoker() { return m_invoker; }
    TGUIWin32TimerProvider<CHost>& GetTimers() { return m_timers; }
    int m_unhandledTimers = 0;

private:
    void Detach()
    {
        m_invoker.SetTarget(nullptr);
        m_invoker.Clear();
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CREATE)
        {
            auto* host = static_cast<CHost*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
            host->m_handle = window;
            host->m_invoker.SetTarget(window);
            host->m_timers.ArmAll(window);
            return 0;
        }
        auto* host = reinterpret_cast<CHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (!host)
            return DefWindowProcA(window, message, wParam, lParam);
        switch (message)
        {
        case kInvokeMessage:
            if (host->m_invoker.ExecuteCommand(wParam, lParam))
                return 0;
            break;
        case WM_TIMER:
            if (host->m_timers.RunTick(wParam))
                return 0;
            ++host->m_unhandledTimers;
            break;
        case WM_NCDESTROY:
            host->Detach();
            host->m_handle = nullptr;
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            break;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_handle = nullptr;
    CWin32WindowThreadInvoker m_invoker;
    TGUIWin32TimerProvider<CHost> m_timers;
};

TEST(Win32ThreadInvokerTest, InvokeOnTheGUIThreadRunsBeforeReturning)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    int runs = 0;
    bool destroyed = false;
    EXPECT_TRUE(host.GetInvoker().Invoke(new CFunctionCommand([&] { ++runs; }, &destroyed), true));
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0u, host.GetInvoker().GetPendingCount());
}

TEST(Win32ThreadInvokerTest, PostedCommandsRunInTheOrderOfPosting)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            host.GetInvoker().InvokeAsync(new CFunctionCommand([&order, i] { order.push_back(i); }), true));
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), order);
}

TEST(Win32ThreadInvokerTest, WithoutWindowCallsFailAndOwnedCommandsAreDeleted)
{
    CWin32WindowThreadInvoker invoker;
    for (bool synchronous : {false, true})
    {
        int runs = 0;
        bool destroyed = false;
        auto* owned = new CFunctionCommand([&] { ++runs; }, &destroyed);
        EXPECT_FALSE(synchronous ? invoker.Invoke(owned, true) : invoker.InvokeAsync(owned, true));
        EXPECT_TRUE(destroyed);
        destroyed = false;
        CFunctionCommand kept([&] { ++runs; }, &destroyed);
        EXPECT_FALSE(synchronous ? invoker.Invoke(&kept, false) : invoker.InvokeAsync(&kept, false));
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(0, runs);
    }
    EXPECT_FALSE(invoker.InvokeAsync(nullptr, true));
}

TEST(Win32ThreadInvokerTest, MessagesWithoutTheMarkerAreNotExecuted)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    EXPECT_FALSE(host.GetInvoker().ExecuteCommand(reinterpret_cast<WPARAM>(&command), 0));
    EXPECT_FALSE(host.GetInvoker().ExecuteCommand(0, static_cast<LPARAM>(kInvokeMarker)));
    // a foreign 0x8001 with the marker: looked up, not pending, never read
    SendMessageA(host.GetHandle(), kInvokeMessage, reinterpret_cast<WPARAM>(&command), kInvokeMarker);
    PostMessageA(host.GetHandle(), kInvokeMessage, 1234, 99);
    PumpFor(30);
    EXPECT_EQ(0, runs);
}

// Commands from four worker threads reach the GUI thread in each thread's
// order: posted ones, and synchronous ones, which return after they ran.
TEST(Win32ThreadInvokerTest, CommandsFromFourWorkerThreadsReachTheGUIThreadInOrder)
{
    for (bool synchronous : {false, true})
    {
        CHost host;
        ASSERT_TRUE(host.Create());
        constexpr int kThreads = 4;
        const int perThread = synchronous ? 50 : 250;
        const DWORD guiThread = GetCurrentThreadId();
        std::vector<std::vector<int>> seen(kThreads);
        std::atomic<int> ran{0}, wrongThread{0}, failed{0}, returnedEarly{0};
        std::atomic<int> finished{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < perThread; ++i)
                    {
                        auto* command = new CFunctionCommand(
                            [&, t, i]
                            {
                                if (GetCurrentThreadId() != guiThread)
                                    ++wrongThread;
                                seen[t].push_back(i);
                                ++ran;
                            });
                        if (synchronous)
                        {
                            if (!host.GetInvoker().Invoke(command, true))
                                ++failed;
                            // returned after it ran: this thread's count is complete
                            else if (int(seen[t].size()) != i + 1)
                                ++returnedEarly;
                        }
                        else if (!host.GetInvoker().InvokeAsync(command, true))
                            ++failed;
                    }
                    ++finished;
                });
        const bool done =
            PumpUntil([&] { return finished == kThreads && ran == kThreads * perThread; }, 20000);
        // workers waiting in a synchronous call need the pump to end
        if (!done)
            host.GetInvoker().SetTarget(nullptr);
        PumpUntil([&] { return finished == kThreads; }, 20000);
        for (std::thread& worker : workers)
            worker.join();
        ASSERT_TRUE(done) << (synchronous ? "sent: " : "posted: ") << ran.load() << " ran, " << failed.load()
                          << " failed";
        EXPECT_EQ(0, wrongThread.load());
        EXPECT_EQ(0, failed.load());
        EXPECT_EQ(0, returnedEarly.load());
        for (int t = 0; t < kThreads; ++t)
        {
            ASSERT_EQ(static_cast<size_t>(perThread), seen[t].size());
            for (int i = 0; i < perThread; ++i)
                ASSERT_EQ(i, seen[t][i]) << "thread " << t;
        }
        EXPECT_EQ(0u, host.GetInvoker().GetPendingCount());
    }
}

TEST(Win32ThreadInvokerTest, ADetachedTargetRunsNoneOfItsQueuedCommands)
{
    auto host = std::make_unique<CHost>();
    ASSERT_TRUE(host->Create());
    int runs = 0;
    int destroyed = 0;
    struct CCounted : CFunctionCommand
    {
        CCounted(int* runs, int* destroyed) : CFunctionCommand([runs] { ++*runs; }), m_destroyed(destroyed) {}
        ~CCounted() override { ++*m_destroyed; }
        int* m_destroyed;
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(host->GetInvoker().InvokeAsync(new CCounted(&runs, &destroyed), true));
    const HWND window = host->GetHandle();
    // the object goes with its commands still queued
    host.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(3, destroyed);
    PumpFor(50);
    EXPECT_EQ(0, runs);
}

TEST(Win32ThreadInvokerTest, ACommandThatDeletesItsTargetEndsTheQueue)
{
    auto* host = new CHost();
    ASSERT_TRUE(host->Create());
    int runs = 0, laterRuns = 0;
    bool laterDestroyed = false;
    ASSERT_TRUE(host->GetInvoker().InvokeAsync(new CFunctionCommand(
                                                   [&]
                                                   {
                                                       ++runs;
                                                       delete host;
                                                       host = nullptr;
                                                   }),
                                               true));
    ASSERT_TRUE(
        host->GetInvoker().InvokeAsync(new CFunctionCommand([&] { ++laterRuns; }, &laterDestroyed), true));
    ASSERT_TRUE(PumpUntil([&] { return host == nullptr; }));
    PumpFor(30);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, laterRuns);
    EXPECT_TRUE(laterDestroyed);
}

TEST(Win32ThreadInvokerTest, ASynchronousCallToAWindowThatGoesReportsFailure)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    std::atomic<int> result{-1};
    bool destroyed = false;
    int runs = 0;
    std::thread worker;
    // while the GUI thread runs this command, a worker sends a command and
    // waits; then the window goes: the worker's record is dropped
    ASSERT_TRUE(host.GetInvoker().InvokeAsync(
        new CFunctionCommand(
            [&]
            {
                worker = std::thread(
                    [&] {
                        result =
                            host.GetInvoker().Invoke(new CFunctionCommand([&] { ++runs; }, &destroyed), true)
                                ? 1
                                : 0;
                    });
                Sleep(100);
                DestroyWindow(host.GetHandle());
            }),
        true));
    PumpUntil([&] { return result != -1; }, 5000);
    worker.join();
    EXPECT_EQ(0, runs);
    EXPECT_EQ(0, result.load());
    EXPECT_TRUE(destroyed);
}

// A command that replies early (ReplyMessage) lets its sender go on while
// it still runs: the sender must not delete the running record.
TEST(Win32ThreadInvokerTest, ACommandThatRepliesEarlyIsNotDeletedWhileItRuns)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    std::atomic<bool> senderReturned{false};
    std::atomic<int> result{-1};
    bool destroyed = false;
    bool destroyedWhileRunning = true;
    bool sawReturn = false;
    auto* command = new CFunctionCommand(
        [&]
        {
            ReplyMessage(0);
            // the sender is free now; wait until it has finished its call
            const DWORD end = GetTickCount() + 3000;
            while (!senderReturned && GetTickCount() < end)
                Sleep(1);
            sawReturn = senderReturned;
            destroyedWhileRunning = destroyed;
        },
        &destroyed);
    std::thread worker(
        [&]
        {
            result = host.GetInvoker().Invoke(command, true) ? 1 : 0;
            senderReturned = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return result != -1; }, 5000));
    worker.join();
    EXPECT_TRUE(sawReturn);
    EXPECT_FALSE(destroyedWhileRunning);
    // the command ran (it runs still when the sender returns)
    EXPECT_EQ(1, result.load());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0u, host.GetInvoker().GetPendingCount());
}

TEST(Win32ThreadInvokerTest, TheHiddenWindowInvokerRunsCommandsAndGoesWithItsOwner)
{
    CHost owner;
    ASSERT_TRUE(owner.Create());
    CWin32ThreadInvoker invoker(owner.GetHandle());
    const HWND hidden = invoker.GetInvokerWindow();
    ASSERT_NE(nullptr, hidden);
    EXPECT_EQ(hidden, invoker.GetTarget());
    EXPECT_EQ(owner.GetHandle(), GetWindow(hidden, GW_OWNER));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(IsWindowEnabled(hidden));
    char name[256] = {};
    GetClassNameA(hidden, name, sizeof(name));
    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "%p", static_cast<void*>(GetModuleHandleA(nullptr)));
    EXPECT_EQ(std::string(prefix) + "::_Orvel_GUI_ThreadInvokerWindow64_", name);

    std::vector<int> order;
    EXPECT_TRUE(invoker.Invoke(new CFunctionCommand([&] { order.push_back(0); }), true));
    EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&] { order.push_back(1); }), true));
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ((std::vector<int>{0, 1}), order);

    // the owner's destruction takes the hidden window and the pending records
    bool destroyed = false;
    int runs = 0;
    EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&] { ++runs; }, &destroyed), true));
    DestroyWindow(owner.GetHandle());
    EXPECT_FALSE(IsWindow(hidden));
    EXPECT_EQ(nullptr, invoker.GetInvokerWindow());
    EXPECT_TRUE(destroyed);
    destroyed = false;
    EXPECT_FALSE(invoker.InvokeAsync(new CFunctionCommand([&] { ++runs; }, &destroyed), true));
    EXPECT_TRUE(destroyed);
    PumpFor(20);
    EXPECT_EQ(0, runs);
}

TEST(Win32ThreadInvokerTest, WithoutOwnerTheHiddenWindowInvokerHasNoWindow)
{
    CWin32ThreadInvoker invoker(nullptr);
    EXPECT_EQ(nullptr, invoker.GetInvokerWindow());
    bool destroyed = false;
    EXPECT_FALSE(invoker.Invoke(new CFunctionCommand({}, &destroyed), true));
    EXPECT_TRUE(destroyed);
}

// ---------------------------------------------------------------------------

TEST(Win32TimerProviderTest, ATimerAddedBeforeCreationStartsWithTheWindow)
{
    CHost host;
    int ticks = 0;
    CFunctionCommand timer([&] { ++ticks; });
    host.GetTimers().AddTimer(10, &timer);
    PumpFor(30);
    EXPECT_EQ(0, ticks);
    ASSERT_TRUE(host.Create());
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    Core::ICommand* pointer = &timer;
    host.GetTimers().RemoveTimer(pointer, false);
    EXPECT_EQ(&timer, pointer);
    PumpFor(20);
    const int stopped = ticks;
    PumpFor(60);
    EXPECT_EQ(stopped, ticks);
}

TEST(Win32TimerProviderTest, ATimerAddedAfterCreationStartsAtOnce)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    int ticks = 0;
    CFunctionCommand timer([&] { ++ticks; });
    host.GetTimers().AddTimer(10, &timer);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    Core::ICommand* pointer = &timer;
    host.GetTimers().RemoveTimer(pointer, false);
}

TEST(Win32TimerProviderTest, AddingTwiceRetimesTheRunningTimerAndKeepsTheFirstPeriod)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    int ticks = 0;
    CFunctionCommand timer([&] { ++ticks; });
    host.GetTimers().AddTimer(60000, &timer);
    host.GetTimers().AddTimer(10, &timer);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    EXPECT_EQ(60000, host.GetTimers().GetTimers().GetPeriod(&timer));
    Core::ICommand* pointer = &timer;
    host.GetTimers().RemoveTimer(pointer, false);
}

TEST(Win32TimerProviderTest, RemovingWithDestroyDeletesTheTimerAndClearsThePointer)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    bool destroyed = false;
    int ticks = 0;
    Core::ICommand* timer = new CFunctionCommand([&] { ++ticks; }, &destroyed);
    host.GetTimers().AddTimer(10, timer);
    host.GetTimers().RemoveTimer(timer, true);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(nullptr, timer);
    EXPECT_EQ(0u, host.GetTimers().GetTimers().GetCount());
    PumpFor(40);
    EXPECT_EQ(0, ticks);
}

TEST(Win32TimerProviderTest, ATickForAnUnknownIdIsPassedOn)
{
    CHost host;
    ASSERT_TRUE(host.Create());
    int ticks = 0;
    CFunctionCommand timer([&] { ++ticks; });
    host.GetTimers().AddTimer(100000, &timer);
    SendMessageA(host.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(&ticks), 0);
    SendMessageA(host.GetHandle(), WM_TIMER, 0, 0);
    EXPECT_EQ(2, host.m_unhandledTimers);
    EXPECT_EQ(0, ticks);
    SendMessageA(host.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(&timer), 0);
    EXPECT_EQ(1, ticks);
    Core::ICommand* pointer = &timer;
    host.GetTimers().RemoveTimer(pointer, false);
    SendMessageA(host.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(&timer), 0);
    EXPECT_EQ(1, ticks);
}

} // namespace
} // namespace Orvel::GUI
