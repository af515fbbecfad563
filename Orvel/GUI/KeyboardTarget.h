#pragma once

#include "Orvel/GUI/ITargets.h"

namespace Orvel::GUI
{

// A keyboard target that passes every call to an inner target (not owned,
// may be null); without one it does nothing and wants no key. Derived
// classes override single operations.
class CKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CKeyboardTarget(IKeyboardTarget* target = nullptr) : target(target) {}
    ~CKeyboardTarget() override {}

    void SetTarget(IKeyboardTarget* newTarget) { target = newTarget; }
    IKeyboardTarget* GetTarget() const { return target; }

    void OnKeyDown(const IKeyEvent& event) override
    {
        if (target)
            target->OnKeyDown(event);
    }
    void OnKeyUp(const IKeyEvent& event) override
    {
        if (target)
            target->OnKeyUp(event);
    }
    void OnHotKey(const IHotKeyEvent& event) override
    {
        if (target)
            target->OnHotKey(event);
    }
    bool WantsKey(const IKeyEvent& event) override { return target ? target->WantsKey(event) : false; }
    void OnFocusGained(const IEvent& event) override
    {
        if (target)
            target->OnFocusGained(event);
    }
    void OnFocusLost(const IEvent& event) override
    {
        if (target)
            target->OnFocusLost(event);
    }

private:
    IKeyboardTarget* target;
};

} // namespace Orvel::GUI
