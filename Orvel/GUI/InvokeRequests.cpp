#include "Orvel/GUI/InvokeRequests.h"

#include "Orvel/Core/AutoLock.h"

#include <vector>

namespace Orvel::GUI
{

CInvokeRequestSet::~CInvokeRequestSet()
{
    Clear();
}

CInvokeRequest* CInvokeRequestSet::Add(Core::ICommand* command, bool owned, bool synchronous)
{
    auto* record = new CInvokeRequest(command, owned, synchronous);
    Core::CAutoLock lock(m_pending);
    m_records.insert(record);
    return record;
}

CInvokeRequestSet::EResult CInvokeRequestSet::Execute(std::uintptr_t record, std::intptr_t marker)
{
    if (marker != static_cast<std::intptr_t>(kInvokeMarker) || record == 0)
        return EResult::eRejected;
    Core::CAutoLock execution(m_execution);
    auto* request = reinterpret_cast<CInvokeRequest*>(record);
    bool valid = false;
    {
        Core::CAutoLock pending(m_pending);
        auto found = m_records.find(request);
        if (found == m_records.end())
            return EResult::eNotPending;
        m_records.erase(found);
        // a pending record is one of ours: its head carries the marker
        valid = request->GetMarker() == kInvokeMarker;
        if (valid && request->IsSynchronous())
            request->m_state.store(CInvokeRequest::eRunning);
    }
    if (!valid)
    {
        // a synchronous record stays with its sender, who learns it did not run
        if (!request->IsSynchronous())
            delete request;
        return EResult::eRejected;
    }
    if (request->IsSynchronous())
    {
        // the sender deletes it, unless it went on while the command ran
        if (Core::ICommand* command = request->GetCommand())
            command->Execute();
        bool abandoned = false;
        {
            Core::CAutoLock pending(m_pending);
            abandoned = request->m_state.load() == CInvokeRequest::eAbandoned;
            if (!abandoned)
                request->m_state.store(CInvokeRequest::eRan);
        }
        if (abandoned)
            delete request;
        return EResult::eRan;
    }
    std::unique_ptr<CInvokeRequest> running(request);
    if (Core::ICommand* command = running->GetCommand())
        command->Execute();
    return EResult::eRan;
}

bool CInvokeRequestSet::FinishSent(CInvokeRequest* record)
{
    int state = CInvokeRequest::eWaiting;
    {
        Core::CAutoLock pending(m_pending);
        m_records.erase(record);
        state = record->m_state.load();
        if (state == CInvokeRequest::eRunning)
            record->m_state.store(CInvokeRequest::eAbandoned);
    }
    // still running: the running call deletes it when the command ends
    if (state == CInvokeRequest::eRunning)
        return true;
    delete record;
    return state == CInvokeRequest::eRan;
}

void CInvokeRequestSet::Withdraw(CInvokeRequest* record)
{
    bool pending = false;
    {
        Core::CAutoLock lock(m_pending);
        pending = m_records.erase(record) != 0;
    }
    if (pending)
        delete record;
}

void CInvokeRequestSet::Clear()
{
    std::vector<CInvokeRequest*> drop;
    Core::CAutoLock execution(m_execution);
    {
        Core::CAutoLock pending(m_pending);
        // a synchronous record stays with its waiting sender
        for (CInvokeRequest* record : m_records)
            if (!record->IsSynchronous())
                drop.push_back(record);
        m_records.clear();
    }
    // outside the pending lock: an owned command's destructor may call back
    for (CInvokeRequest* record : drop)
        delete record;
}

std::size_t CInvokeRequestSet::GetPendingCount() const
{
    Core::CAutoLock pending(m_pending);
    return m_records.size();
}

} // namespace Orvel::GUI
