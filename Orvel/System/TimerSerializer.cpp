/*
 * Many periodic commands share a single timer of the provider, each record counting its own
 * elapsed milliseconds. Adding or removing a record works out the base tick again, and a changed
 * tick is registered anew while enabled. Execute then advances the records by one tick and runs
 * the commands whose period is reached. Records removed during a tick are only marked, which keeps
 * the loop's indices and pointers valid until PurgeRemoved.
 */
#include "Orvel/System/TimerSerializer.h"

#include <algorithm>

namespace Orvel::System
{

namespace
{

// Euclid's algorithm: 40 and 30 become 30 and 10, then 10 and 0, giving 10. Two zeros give 10
// instead of 0, so the result is never a zero period.
uint32_t GreatestCommonDivisor(uint32_t a, uint32_t b)
{
    while (b != 0)
    {
        const uint32_t rest = a % b;
        a = b;
        b = rest;
    }
    return a == 0 ? 10 : a;
}

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider)
    : m_baseTick(UndefinedTick), m_provider(provider), m_enabled(true), m_tickDepth(0)
{
}

CTimerSerializer::~CTimerSerializer()
{
    for (SRecord* record : m_records)
    {
        delete record;
    }
    m_records.clear();
}

int CTimerSerializer::RoundPeriod(int periodMs)
{
    const int atLeast = std::max(periodMs, 10);
    // Keeps the largest requests representable.
    const int clamped = std::min(atLeast, 2000000000);
    // Adding 9 before the integer division rounds up: 41 becomes 50, while 40 stays 40.
    return 10 * ((clamped + 9) / 10);
}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command)
{
    if (!command)
    {
        return;
    }
    SRecord* record = new SRecord{command, 0, RoundPeriod(periodMs), false};
    m_records.push_back(record);
    const uint32_t period = static_cast<uint32_t>(record->period);
    // The current tick already divides the earlier periods, so only the new one must be folded in:
    // periods 100 and 250 give 50, and adding 30 gives 10.
    UpdateBaseTick(m_baseTick == UndefinedTick ? period : GreatestCommonDivisor(m_baseTick, period));
}

void CTimerSerializer::RemoveTimer(Core::ICommand*& command, bool destroy)
{
    for (size_t i = 0; i < m_records.size(); ++i)
    {
        SRecord* record = m_records[i];
        if (record->removed || record->command != command)
        {
            continue;
        }
        if (m_tickDepth > 0)
        {
            // The running tick may still hold this record: free it afterwards.
            record->removed = true;
            record->command = nullptr;
        }
        else
        {
            m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
            delete record;
        }
        break;
    }
    if (destroy && command)
    {
        delete command;
        command = nullptr;
    }

    // The old tick cannot be adjusted for a removal, so it is computed afresh: dropping 30 from
    // 100, 250 and 30 raises it from 10 to 50.
    uint32_t baseTick = UndefinedTick;
    for (const SRecord* record : m_records)
    {
        if (record->removed)
        {
            continue;
        }
        const uint32_t period = static_cast<uint32_t>(record->period);
        baseTick = baseTick == UndefinedTick ? period : GreatestCommonDivisor(baseTick, period);
    }
    if (baseTick == UndefinedTick)
    {
        // m_enabled is left as it is, so the next AddTimer registers the tick again.
        RemoveTick();
        m_baseTick = UndefinedTick;
        return;
    }
    UpdateBaseTick(std::max<uint32_t>(baseTick, 10));
}

void CTimerSerializer::UpdateBaseTick(uint32_t newBaseTick)
{
    if (newBaseTick == m_baseTick)
    {
        return;
    }
    // Must be stored before registering, because SetEnabled passes m_baseTick to the provider.
    // While disabled, the value waits for the next enabling.
    m_baseTick = newBaseTick;
    if (m_enabled)
    {
        RegisterAgain();
    }
}

// Replaces the provider's timer by switching off and on, so listeners of the enable-changed event
// are notified twice.
void CTimerSerializer::RegisterAgain()
{
    SetEnabled(false);
    SetEnabled(true);
}

void CTimerSerializer::RemoveTick()
{
    if (m_provider)
    {
        Core::ICommand* tick = this;
        m_provider->RemoveTimer(tick, false);
    }
}

void CTimerSerializer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
    {
        return;
    }
    m_enabled = enabled;
    if (m_enabled && m_baseTick != UndefinedTick)
    {
        if (m_provider)
        {
            m_provider->AddTimer(static_cast<int>(m_baseTick), this);
        }
    }
    else
    {
        RemoveTick();
    }
    m_enableChangedEvent.Notify();
}

void CTimerSerializer::SetProvider(ITimerProvider* provider)
{
    // Disabling has to come first: RemoveTick works on m_provider, which must still be the old
    // provider.
    SetEnabled(false);
    m_provider = provider;
    SetEnabled(true);
}

void CTimerSerializer::Reset()
{
    for (SRecord* record : m_records)
    {
        record->elapsed = 0;
    }
}

void CTimerSerializer::Execute()
{
    // Copied because a command run below may add or remove timers and change m_baseTick; this tick
    // advances its records by one and the same amount.
    const uint32_t baseTick = m_baseTick;
    if (baseTick == UndefinedTick)
    {
        return;
    }
    ++m_tickDepth;
    // Records added by the commands of this tick start counting at the next one.
    const size_t count = m_records.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Fetched by index, since an AddTimer from a command may reallocate the vector.
        SRecord* record = m_records[i];
        if (record->removed)
        {
            continue;
        }
        // Summed in 64 bits because periods reach 2000000000 and the sum could exceed an int. With
        // a tick of 50 and a period of 100, the first tick stores 50 and the second reaches 100
        // and fires.
        const int64_t elapsed = static_cast<int64_t>(record->elapsed) + baseTick;
        if (elapsed >= record->period)
        {
            record->elapsed = 0;
            record->command->Execute();
        }
        else
        {
            record->elapsed = static_cast<int>(elapsed);
        }
    }
    // A nested tick must not purge: the outer loop still relies on its count and record pointers.
    if (--m_tickDepth == 0)
    {
        PurgeRemoved();
    }
}

void CTimerSerializer::PurgeRemoved()
{
    auto removed = std::remove_if(m_records.begin(), m_records.end(),
                                  [](SRecord* record)
                                  {
                                      if (!record->removed)
                                      {
                                          return false;
                                      }
                                      // Freed here because remove_if leaves unspecified values
                                      // behind the new end; it tests each element exactly once, so
                                      // no record is deleted twice.
                                      delete record;
                                      return true;
                                  });
    m_records.erase(removed, m_records.end());
}

// The index skips marked records, so during a tick it can differ from the position in the vector.
// Negative or too large indices give null.
CTimerSerializer::SRecord* CTimerSerializer::RecordAt(int index) const
{
    int visible = 0;
    for (SRecord* record : m_records)
    {
        if (record->removed)
        {
            continue;
        }
        if (visible == index)
        {
            return record;
        }
        ++visible;
    }
    return nullptr;
}

int CTimerSerializer::GetTimerCount() const
{
    return static_cast<int>(
        std::count_if(m_records.begin(), m_records.end(), [](SRecord* record) { return !record->removed; }));
}

int CTimerSerializer::GetTimerPeriod(int index) const
{
    const SRecord* record = RecordAt(index);
    return record ? record->period : -1;
}

Core::ICommand* CTimerSerializer::GetTimerCommand(int index) const
{
    const SRecord* record = RecordAt(index);
    return record ? record->command : nullptr;
}

} // namespace Orvel::System
