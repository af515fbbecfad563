#include "Orvel/GUI/TimerTable.h"

namespace Orvel::GUI
{

void CTimerTable::Add(Core::ICommand* timer, int periodMs)
{
    if (timer)
        m_timers.emplace(timer, ClampPeriod(periodMs));
}

void CTimerTable::Remove(Core::ICommand* timer)
{
    m_timers.erase(timer);
}

bool CTimerTable::Contains(const Core::ICommand* timer) const
{
    return m_timers.count(const_cast<Core::ICommand*>(timer)) != 0;
}

std::int32_t CTimerTable::GetPeriod(const Core::ICommand* timer) const
{
    auto found = m_timers.find(const_cast<Core::ICommand*>(timer));
    return found == m_timers.end() ? 0 : found->second;
}

Core::ICommand* CTimerTable::Find(std::uintptr_t id) const
{
    if (id == 0)
        return nullptr;
    // a look-up by address: an id that is no stored timer is never dereferenced
    auto found = m_timers.find(reinterpret_cast<Core::ICommand*>(id));
    return found == m_timers.end() ? nullptr : found->first;
}

} // namespace Orvel::GUI
