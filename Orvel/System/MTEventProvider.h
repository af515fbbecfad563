#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/System/CriticalSection.h"

namespace Orvel::System
{

// An event provider that several threads may touch: every operation, the
// notification included, runs under the provider's own critical section. The
// section is re-entrant, so listeners may register or remove listeners of the
// same provider on the notifying thread; other threads wait until the
// notification has finished. A listener must not wait for another thread that is
// itself trying to use this provider, and must not destroy the provider (the
// notification still holds its lock).
class CMTEventProvider : public Core::CEventProvider
{
public:
    CMTEventProvider() = default;
    ~CMTEventProvider() override;

    void AddListener(Core::ICommand* command) override;
    void AddListenerEntry(Core::ICommand* command) override;
    void RemoveListener(Core::ICommand* command) override;
    void ReleaseListener(Core::ICommand*& command, bool destroy) override;
    void Notify() const override;

private:
    mutable CCriticalSection lock;
};

} // namespace Orvel::System
