#pragma once

#include "Orvel/GUI/NativeTypes.h"
#include "Orvel/GUI/TimerTable.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::GUI
{

// The timers of a widget or window as Win32 window timers: the timer object
// is the timer's id, its ticks arrive as WM_TIMER on the GUI thread. TOwner
// gives the window through GetHandle (IWidget, IWindow). The owner arms the
// stored timers on WM_CREATE (ArmAll) and runs ticks on WM_TIMER (RunTick).
// The provider never owns the timer objects; destroying it kills no timer
// (the owner's window destruction does).
template <class TOwner> class TGUIWin32TimerProvider : public virtual System::ITimerProvider
{
public:
    explicit TGUIWin32TimerProvider(TOwner* owner) : m_owner(owner) {}
    ~TGUIWin32TimerProvider() override {}
    TGUIWin32TimerProvider(const TGUIWin32TimerProvider&) = delete;
    TGUIWin32TimerProvider& operator=(const TGUIWin32TimerProvider&) = delete;

    // With a window, starts (or re-times) the timer at once; the stored period
    // is the first one given (used when the window is created again).
    void AddTimer(int periodMs, Core::ICommand* timer) override
    {
        if (!timer)
            return;
        if (HWND window = OwnerWindow())
            SetTimer(window, reinterpret_cast<UINT_PTR>(timer), CTimerTable::ClampPeriod(periodMs), nullptr);
        m_timers.Add(timer, periodMs);
    }

    void RemoveTimer(Core::ICommand*& timer, bool destroy) override
    {
        if (HWND window = OwnerWindow(); window && timer)
            KillTimer(window, reinterpret_cast<UINT_PTR>(timer));
        m_timers.Remove(timer);
        if (destroy && timer)
        {
            delete timer;
            timer = nullptr;
        }
    }

    // WM_CREATE: starts every stored timer on the new window.
    void ArmAll(HWND window)
    {
        if (!window)
            return;
        m_timers.ForEach([window](Core::ICommand* timer, std::int32_t period)
                         { SetTimer(window, reinterpret_cast<UINT_PTR>(timer), period, nullptr); });
    }

    // WM_TIMER: runs the stored timer whose id is wParam; false for any other
    // id. The timer may delete the owner: nothing is touched after it ran.
    bool RunTick(WPARAM id)
    {
        Core::ICommand* timer = m_timers.Find(static_cast<std::uintptr_t>(id));
        if (!timer)
            return false;
        timer->Execute();
        return true;
    }

    const CTimerTable& GetTimers() const { return m_timers; }

private:
    HWND OwnerWindow() const
    {
        HWND window = m_owner ? m_owner->GetHandle() : nullptr;
        return window && IsWindow(window) ? window : nullptr;
    }

    TOwner* m_owner;
    CTimerTable m_timers;
};

} // namespace Orvel::GUI
