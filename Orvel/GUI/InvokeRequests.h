#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/System/CriticalSection.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

namespace Orvel::GUI
{

// The window message that carries a command record to the GUI thread
// (WM_APP + 1): wParam is the record, lParam the marker.
constexpr unsigned kInvokeMessage = 0x8001;
// The marker at the head of every record and in the message's lParam; a
// receiver runs only messages and records that carry it.
constexpr std::uint32_t kInvokeMarker = 0x4C56524Fu;

// One command on its way to the GUI thread. Deleting the record deletes an
// owned command.
class CInvokeRequest
{
public:
    CInvokeRequest(Core::ICommand* command, bool owned, bool synchronous)
        : m_marker(kInvokeMarker), m_command(command, owned ? 1 : 0), m_synchronous(synchronous)
    {
    }
    CInvokeRequest(const CInvokeRequest&) = delete;
    CInvokeRequest& operator=(const CInvokeRequest&) = delete;

    std::uint32_t GetMarker() const { return m_marker; }
    Core::ICommand* GetCommand() const { return m_command.Get(); }
    bool IsSynchronous() const { return m_synchronous; }
    // Whether the command has run (synchronous records, read by their sender).
    bool HasRun() const { return m_state.load() == eRan; }

private:
    friend class CInvokeRequestSet;
    // The life of a synchronous record, changed under the set's pending lock.
    // A command may let its sender go on before it ends (ReplyMessage): the
    // sender then abandons the running record and the running call deletes it.
    enum EState
    {
        eWaiting,
        eRunning,
        eRan,
        eAbandoned
    };

    // first member: the head of the record
    std::uint32_t m_marker;
    Core::TOwnership<Core::ICommand> m_command;
    bool m_synchronous;
    std::atomic<int> m_state{eWaiting};
};

// The records of one invoker that are sent or posted and not run yet, with the
// two locks: the execution lock is held while a record runs and while the set
// is cleared, the pending lock guards the set; taken in this order, and the
// pending lock is never held while a command runs.
//
// An invoker keeps the set through a shared pointer and every running call
// holds its own reference, so a command may delete the invoker that runs it:
// the locks and the set live until the call returns.
class CInvokeRequestSet
{
public:
    enum class EResult
    {
        // not a record of this system (wrong marker, null record): not run
        eRejected,
        // no longer pending (already run, or dropped by Clear): not touched
        eNotPending,
        // the command ran and the record is gone
        eRan
    };

    CInvokeRequestSet() = default;
    ~CInvokeRequestSet();
    CInvokeRequestSet(const CInvokeRequestSet&) = delete;
    CInvokeRequestSet& operator=(const CInvokeRequestSet&) = delete;

    // A new pending record for the command (not null). A posted record
    // belongs to the set (deleted when it has run or is dropped); a
    // synchronous one belongs to its sender, who ends it with FinishSent, so
    // its address is never reused while the sender still refers to it.
    CInvokeRequest* Add(Core::ICommand* command, bool owned, bool synchronous);

    // The receiving side: runs the record when it carries the marker and is
    // still pending. record and marker are the message's wParam and lParam.
    EResult Execute(std::uintptr_t record, std::intptr_t marker);

    // The sender's end of a synchronous record after the send returned: true
    // when its command ran or is still running. Deletes the record (and an
    // owned command), or leaves a running one to the call that runs it.
    bool FinishSent(CInvokeRequest* record);
    // Takes back a posted record whose message could not be posted and
    // deletes it.
    void Withdraw(CInvokeRequest* record);

    // Drops every pending record: waits for a running command to end, deletes
    // the posted records (owned commands with them); a record whose sender is
    // still waiting is left to that sender, who then reports that it did not
    // run. A message that arrives later for one of them runs nothing.
    void Clear();

    std::size_t GetPendingCount() const;

private:
    mutable System::CCriticalSection m_execution;
    mutable System::CCriticalSection m_pending;
    // pending records, ordered by address
    std::set<CInvokeRequest*> m_records;
};

} // namespace Orvel::GUI
