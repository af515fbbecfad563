#pragma once

#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/System/TimerProvider.h"

#include <cstdint>
#include <vector>

namespace Orvel::System
{

// Many timers on one timer of another provider. Periods are rounded up to
// multiples of 10 ms; the underlying timer (this object's ICommand face, the
// tick) runs every base tick, the greatest common divisor of the periods, so
// every timer fires exactly every period of the underlying ticks.
//
// No lock of its own: use it on the thread of the underlying provider (where
// its tick runs). Commands may add and remove timers, their own included,
// while the tick runs them. Not owned: the commands and the provider. The
// destructor does not deregister the tick: disable the serializer (or destroy
// its provider) first.
class CTimerSerializer : public virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable
{
public:
    static constexpr uint32_t UndefinedTick = 0xFFFFFFFFu;

    explicit CTimerSerializer(ITimerProvider* provider);
    ~CTimerSerializer() override;

    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    // Adds a timer record; the same command may be added several times (one
    // record each). A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // Removes the first record of the command; with destroy set, destroys the
    // command (when not null) and nulls the caller's pointer.
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // The tick, run by the underlying provider every base tick.
    void Execute() override;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }
    void SetEnabled(bool enabled) override;

    // Moves the tick to another provider; the serializer is enabled afterwards.
    void SetProvider(ITimerProvider* provider);
    ITimerProvider* GetProvider() const { return m_provider; }

    // Every timer counts its full period again from the next tick.
    void Reset();

    // The base tick in milliseconds, UndefinedTick without records.
    uint32_t GetBaseTick() const { return m_baseTick; }
    // The records, in registration order.
    int GetTimerCount() const;
    // The period of record index in milliseconds, -1 for an invalid index.
    int GetTimerPeriod(int index) const;
    // The command of record index, null for an invalid index.
    Core::ICommand* GetTimerCommand(int index) const;

    // A requested period rounded up to a multiple of 10 ms, at least 10.
    static int RoundPeriod(int periodMs);

private:
    struct SRecord
    {
        Core::ICommand* command;
        int elapsed;
        int period;
        bool removed;
    };

    void RegisterAgain();
    void RemoveTick();
    void UpdateBaseTick(uint32_t newBaseTick);
    void PurgeRemoved();
    SRecord* RecordAt(int index) const;

    std::vector<SRecord*> m_records;
    uint32_t m_baseTick;
    ITimerProvider* m_provider;
    bool m_enabled;
    Core::CEventProvider m_enableChangedEvent;
    // Nesting depth of running ticks: records removed meanwhile are only
    // marked, and freed when the outermost tick ends.
    int m_tickDepth;
};

} // namespace Orvel::System
