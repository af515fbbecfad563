#pragma once

#include "Orvel/GUI/InvokeRequests.h"
#include "Orvel/GUI/NativeTypes.h"
#include "Orvel/System/ThreadInvoker.h"

#include <atomic>
#include <memory>

namespace Orvel::GUI
{

// Runs commands on the thread of a target window: a command travels as a
// record in message 0x8001 (wParam the record, lParam the marker) and runs
// inside the target's window procedure, which hands the message to
// ExecuteCommand. Invoke and InvokeAsync may be called from any thread.
class CWin32ThreadInvokerBase : public virtual System::IThreadInvoker
{
public:
    using CInvokeRequest = GUI::CInvokeRequest;

    CWin32ThreadInvokerBase();
    ~CWin32ThreadInvokerBase() override;
    CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase&) = delete;
    CWin32ThreadInvokerBase& operator=(const CWin32ThreadInvokerBase&) = delete;

    // Sends the record and returns after it ran; true only when the command ran
    // (or, when it let the sender go on with ReplyMessage, is still running).
    // Without target window (or with a null command) false, and an owned
    // command is deleted.
    bool Invoke(Core::ICommand* command, bool owned) override;
    // Posts the record; true when it was posted. Posted records run in the
    // order of posting. A record that cannot be posted is dropped at once
    // (an owned command deleted) and the call returns false.
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    // The receiving side, called by the target's window procedure for message
    // 0x8001: false when the message is not one of ours (wrong marker, null
    // record; the caller then gives it its default processing), true when the
    // record was ours, whether it still ran or had been dropped. The command
    // may delete this invoker.
    bool ExecuteCommand(WPARAM record, LPARAM marker);

    // Drops every pending record: later messages for them run nothing.
    void Clear();

    // The window whose procedure runs the records (null: none).
    void SetTarget(HWND target) { m_target.store(target); }
    HWND GetTarget() const { return m_target.load(); }

    std::size_t GetPendingCount() const { return m_requests->GetPendingCount(); }

private:
    bool Deliver(Core::ICommand* command, bool owned, bool synchronous);

    std::atomic<HWND> m_target;
    std::shared_ptr<CInvokeRequestSet> m_requests;
};

// The invoker of a widget or top-level window: its target is the owner's own
// window, set by the owner's attach and cleared by its detach.
class CWin32WindowThreadInvoker : public CWin32ThreadInvokerBase
{
public:
    CWin32WindowThreadInvoker() = default;
    ~CWin32WindowThreadInvoker() override {}
};

// An invoker with a hidden window of its own (class
// "<module>::_Orvel_GUI_ThreadInvokerWindow64_"), owned by the given window, so
// that records never reach a foreign window's procedure. Made with a null
// owner it has no window and every call fails. Created and destroyed on the
// GUI thread. When the owner window goes, the hidden window goes with it and
// the invoker drops its records.
class CWin32ThreadInvoker : public CWin32ThreadInvokerBase
{
public:
    explicit CWin32ThreadInvoker(HWND owner);
    ~CWin32ThreadInvoker() override;

    HWND GetInvokerWindow() const { return m_window; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void CreateInvokerWindow(HWND owner);
    void OnWindowGone();

    HWND m_window = nullptr;
};

} // namespace Orvel::GUI
