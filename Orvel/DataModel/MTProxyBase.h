#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObjectProxy.h"
#include "Orvel/DataModel/QueuedCommandGate.h"
#include "Orvel/System/ThreadInvoker.h"

#include <atomic>

namespace Orvel::DataModel::Detail
{

// What the multi-thread proxies of every kind share: the proxy's own events,
// the two invokers, the mirrored captured state, the listeners on the target
// and the commands queued to the proxy side.
//
// Two threads meet here. The proxy side creates, reads, writes and destroys
// the proxy, and its events fire there. The target side is where the
// target's events fire: the listeners run there and only store a value and
// queue a command to the proxy side (InvokeAsync), never waiting for it.
// Connection, writes and disconnection run on the target side through Invoke
// while the proxy side waits.
//
// The two captured flags are atomics written on one side and read on the
// other. Each side stores its own flag before it reads the other's, so a
// capture change is never lost between a queued capture-sync command and the
// target's next report.
//
// Commands queued to the proxy side go through a gate that the proxy closes
// when it is destroyed: a queued update or capture-sync still waiting in the
// proxy side's queue then does nothing.
template <class C> class TMTProxyBase : public virtual TIConstCaptureObjectProxy<C>
{
public:
    typedef typename C::InfoType Info;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return proxyCaptured.load(); }

    // The target's own descriptor, read without a thread change.
    const Info& GetInfo() const override { return target->GetInfo(); }
    const Info& GetInfo() override { return target->GetInfo(); }

    // False when the target side did not run the connection (its invoker
    // refused it): the proxy then holds no copy of the target's value (it
    // answers the kind's empty value), does not listen to the target and
    // never changes by itself.
    bool IsConnected() const { return connected; }

protected:
    TMTProxyBase(C* target, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* targetInvoker)
        : proxyInvoker(proxyInvoker), targetInvoker(targetInvoker), target(target),
          updateCommand(this, &IProxyValueUpdate::UpdateProxyValue),
          captureSyncCommand(this, &TMTProxyBase::SyncCaptureState)
    {
    }

    ~TMTProxyBase() override { Disconnect(); }

    TMTProxyBase(const TMTProxyBase&) = delete;
    TMTProxyBase& operator=(const TMTProxyBase&) = delete;

    // Called by the proxy class of the kind at the end of its constructor:
    // connects on the target side, then reports a captured target.
    void Connect()
    {
        connected = InvokeOnTarget(Core::NewCommand(this, &TMTProxyBase::UpdateFromTarget));
        if (connected && proxyCaptured.load())
            captureBeginEvent.Notify();
    }

    // Called by the proxy class of the kind first in its destructor: removes
    // the listeners from the target (on the target side; directly when the
    // target side refuses the call), then cancels whatever is still queued to
    // the proxy side. Once only.
    void Disconnect()
    {
        if (disconnected)
            return;
        disconnected = true;
        if (connected && !InvokeOnTarget(Core::NewCommand(this, &TMTProxyBase::DisconnectFromTarget)))
            DisconnectFromTarget();
        gate.Close();
    }

    // Target side, during the connection: copies the target's value into the
    // kind's cells.
    virtual void ReadTargetValue() = 0;
    // Target side, as a listener of the target's value-changed event.
    virtual void OnTargetValueChanged() = 0;

    // Queues the update command to the proxy side; false when refused.
    bool QueueUpdate() { return gate.Queue(proxyInvoker, &updateCommand); }

    // Runs a new command, owned, on the target side and waits for it; false
    // when the target side refused it (it did not run).
    bool InvokeOnTarget(Core::ICommand* command)
    {
        if (!targetInvoker)
        {
            delete command;
            return false;
        }
        return targetInvoker->Invoke(command, true);
    }

    // The captures of the read/write proxies, on the target's ICapture face.
    void BeginCaptureOnTarget(Core::ICapture* capture)
    {
        const bool wasCaptured = proxyCaptured.exchange(true);
        if (!InvokeOnTarget(Core::NewCommand(capture, &Core::ICapture::BeginCapture)))
        {
            proxyCaptured.store(wasCaptured);
            return;
        }
        if (!wasCaptured)
            captureBeginEvent.Notify();
    }

    void EndCaptureOnTarget(Core::ICapture* capture)
    {
        const bool wasCaptured = proxyCaptured.exchange(false);
        if (!InvokeOnTarget(Core::NewCommand(capture, &Core::ICapture::EndCapture)))
        {
            proxyCaptured.store(wasCaptured);
            return;
        }
        if (wasCaptured)
            captureEndEvent.Notify();
    }

    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    System::IThreadInvoker* proxyInvoker;
    System::IThreadInvoker* targetInvoker;
    std::atomic<bool> proxyCaptured{false};
    std::atomic<bool> targetCaptured{false};
    C* target;

private:
    // Target side, once, while the proxy side waits in the constructor.
    void UpdateFromTarget()
    {
        captureBeginListener = Core::NewListenerCommand(target->GetCaptureBeginEvent(), this,
                                                        &TMTProxyBase::OnTargetCaptureBegin);
        captureEndListener =
            Core::NewListenerCommand(target->GetCaptureEndEvent(), this, &TMTProxyBase::OnTargetCaptureEnd);
        valueChangedListener =
            Core::NewListenerCommand(target->GetValueChangedEvent(), this, &TMTProxyBase::OnValueChanged);
        ReadTargetValue();
        const bool captured = target->IsCaptured();
        proxyCaptured.store(captured);
        targetCaptured.store(captured);
    }

    // Target side, during destruction.
    void DisconnectFromTarget()
    {
        target->GetCaptureBeginEvent().ReleaseListener(captureBeginListener, true);
        target->GetCaptureEndEvent().ReleaseListener(captureEndListener, true);
        target->GetValueChangedEvent().ReleaseListener(valueChangedListener, true);
    }

    void OnValueChanged() { OnTargetValueChanged(); }

    void OnTargetCaptureBegin()
    {
        targetCaptured.store(true);
        if (!proxyCaptured.load())
            gate.Queue(proxyInvoker, &captureSyncCommand);
    }

    void OnTargetCaptureEnd()
    {
        targetCaptured.store(false);
        if (proxyCaptured.load())
            gate.Queue(proxyInvoker, &captureSyncCommand);
    }

    // Proxy side: takes over the target's captured state. The target's flag
    // is read again after each change, so a report that found the proxy's
    // flag not yet changed is taken over here.
    void SyncCaptureState()
    {
        for (;;)
        {
            const bool captured = targetCaptured.load();
            if (proxyCaptured.load() == captured)
                return;
            proxyCaptured.store(captured);
            if (captured)
                captureBeginEvent.Notify();
            else
                captureEndEvent.Notify();
        }
    }

    Core::ICommand* captureBeginListener = nullptr;
    Core::ICommand* captureEndListener = nullptr;
    Core::ICommand* valueChangedListener = nullptr;
    Core::TCommand<IProxyValueUpdate> updateCommand;
    Core::TCommand<TMTProxyBase> captureSyncCommand;
    CQueuedCommandGate gate;
    bool connected = false;
    bool disconnected = false;
};

} // namespace Orvel::DataModel::Detail
