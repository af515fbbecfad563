#pragma once

#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/MTProxyBase.h"
#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/System/CriticalSection.h"

#include <type_traits>

namespace Orvel::DataModel
{

namespace Detail
{

// What a curve or surface proxy answers while it holds no copy (its
// connection failed): the shared identity curve, the shared average surface.
template <class F> const F& EmptyProxyFunction()
{
    if constexpr (std::is_same_v<F, Math::IFunction>)
        return Math::CIdentityFunction::GetSharedInstance();
    else
        return Math::CAverageFunction::GetSharedInstance();
}

} // namespace Detail

// A read-only proxy of a curve or surface (F: Math::IFunction or
// Math::IBinaryFunction; C: the read-only capture-object face over const F&
// and Info) living on another thread. See Detail::TMTProxyBase for the two
// sides.
//
// GetValue answers a clone of the target's function owned by the proxy (the
// current copy), valid until the proxy side next takes over a newer one. A
// change of the target stores a new clone as the pending copy (dropping an
// older pending one) and queues one update to the proxy side when none is
// queued, so a burst of changes costs one update and leaves the newest clone.
// The proxy lock guards only the pending copy and the queued mark: each side
// holds it for a pointer exchange; clones are made and deleted outside it.
template <class C, class Info, class F> class TConstObjectMTProxy : public Detail::TMTProxyBase<C>
{
public:
    TConstObjectMTProxy(C* target, System::IThreadInvoker* proxyInvoker,
                        System::IThreadInvoker* targetInvoker)
        : Detail::TMTProxyBase<C>(target, proxyInvoker, targetInvoker)
    {
        this->Connect();
    }

    ~TConstObjectMTProxy() override
    {
        this->Disconnect();
        delete current;
        const F* left = nullptr;
        {
            Core::CAutoLock guard(lock);
            left = pending;
            pending = nullptr;
        }
        delete left;
    }

    const F& GetValue() const override { return current ? *current : Detail::EmptyProxyFunction<F>(); }

    void UpdateProxyValue() override
    {
        const F* taken = nullptr;
        {
            Core::CAutoLock guard(lock);
            taken = pending;
            pending = nullptr;
            updateQueued = false;
        }
        if (!taken)
            return;
        const F* previous = current;
        current = taken;
        delete previous;
        this->valueChangedEvent.Notify();
    }

protected:
    void ReadTargetValue() override
    {
        delete current;
        current = this->target->GetValue().Clone();
    }

    void OnTargetValueChanged() override
    {
        const F* clone = this->target->GetValue().Clone();
        if (!clone)
            return;
        const F* dropped = nullptr;
        bool queue = false;
        {
            Core::CAutoLock guard(lock);
            dropped = pending;
            pending = clone;
            queue = !updateQueued;
            updateQueued = true;
        }
        delete dropped;
        if (queue && !this->QueueUpdate())
        {
            // Refused: the next change queues again.
            Core::CAutoLock guard(lock);
            updateQueued = false;
        }
    }

    // Proxy side: makes a clone of the caller's function current (nothing when
    // it cannot be cloned).
    void SetCurrent(const F* clone)
    {
        const F* previous = current;
        current = clone;
        delete previous;
    }

private:
    System::CCriticalSection lock;
    const F* current = nullptr;
    const F* pending = nullptr;
    bool updateQueued = false;
};

// The read/write form (W: the read/write face matching C). SetValue sets the
// target on the target side and waits; the proxy's listeners hear of it when
// the update queued by the target's change runs on the proxy side.
template <class W, class C, class Info, class F>
class TObjectMTProxy : public virtual TICaptureObjectProxy<C, W>, public TConstObjectMTProxy<C, Info, F>
{
public:
    TObjectMTProxy(W* target, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* targetInvoker)
        : TConstObjectMTProxy<C, Info, F>(target, proxyInvoker, targetInvoker), writeTarget(target)
    {
    }

    // The caller's function is passed by reference: the call is synchronous.
    // The clone is made first, so the function may be this proxy's own value.
    // Refused by the target side, it changes nothing.
    void SetValue(const F& function) override
    {
        const F* clone = function.Clone();
        if (!this->InvokeOnTarget(
                Core::NewArgCommandWrapper(writeTarget, &Core::TIValue<const F&>::SetValue, function)))
        {
            delete clone;
            return;
        }
        if (clone)
            this->SetCurrent(clone);
    }

    void BeginCapture() override { this->BeginCaptureOnTarget(writeTarget); }
    void EndCapture() override { this->EndCaptureOnTarget(writeTarget); }

private:
    W* writeTarget;
};

} // namespace Orvel::DataModel
