#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/MTProxyBase.h"

namespace Orvel::DataModel
{

// A read-only proxy of a parameter or a text (T: float or const char*; C:
// the read-only capture-object face over T and Info) living on another
// thread. See Detail::TMTProxyBase for the two sides.
//
// Holder keeps the values: the current one, which GetValue answers and only
// the proxy side changes, and the one last read from the target, with
//   void Init(T)          target side, at connection: both values;
//   bool StorePending(T)  target side: stores the target's value; true when
//                         the proxy side has to take it over;
//   bool TakePending()    proxy side: takes the stored value over; true when
//                         the current value changed;
//   bool Write(T)         proxy side: a write of the proxy; true when the
//                         current value changed;
//   void UndoWrite()      proxy side: restores the value before the last
//                         Write that changed it;
//   T GetCurrent() const.
// Each change of the target that the proxy side has to take over queues one
// update.
template <class C, class Info, class T, class Holder>
class TConstCaptureValueMTProxy : public Detail::TMTProxyBase<C>
{
public:
    TConstCaptureValueMTProxy(C* target, System::IThreadInvoker* proxyInvoker,
                              System::IThreadInvoker* targetInvoker)
        : Detail::TMTProxyBase<C>(target, proxyInvoker, targetInvoker)
    {
        this->Connect();
    }

    ~TConstCaptureValueMTProxy() override { this->Disconnect(); }

    T GetValue() const override { return holder.GetCurrent(); }

    void UpdateProxyValue() override
    {
        if (holder.TakePending())
            this->valueChangedEvent.Notify();
    }

protected:
    void ReadTargetValue() override { holder.Init(this->target->GetValue()); }

    void OnTargetValueChanged() override
    {
        // A refused update leaves the value for the next change to queue.
        if (holder.StorePending(this->target->GetValue()))
            this->QueueUpdate();
    }

    Holder holder;
};

// The read/write form (W: the read/write face matching C). SetValue takes the
// value over on the proxy side, sets the target on the target side and waits,
// then notifies the proxy's listeners when the proxy's value changed; the
// target's own report of the change finds the proxy up to date. Refused by
// the target side, a write changes nothing.
template <class W, class C, class Info, class T, class Holder>
class TCaptureValueMTProxy : public virtual TICaptureObjectProxy<C, W>,
                             public TConstCaptureValueMTProxy<C, Info, T, Holder>
{
public:
    TCaptureValueMTProxy(W* target, System::IThreadInvoker* proxyInvoker,
                         System::IThreadInvoker* targetInvoker)
        : TConstCaptureValueMTProxy<C, Info, T, Holder>(target, proxyInvoker, targetInvoker),
          writeTarget(target)
    {
    }

    // A text is passed to the target as the caller's pointer: the call is
    // synchronous.
    void SetValue(T value) override
    {
        const bool changed = this->holder.Write(value);
        if (!this->InvokeOnTarget(
                Core::NewArgCommandWrapper(writeTarget, &Core::TIValue<T>::SetValue, value)))
        {
            if (changed)
                this->holder.UndoWrite();
            return;
        }
        if (changed)
            this->valueChangedEvent.Notify();
    }

    void BeginCapture() override { this->BeginCaptureOnTarget(writeTarget); }
    void EndCapture() override { this->EndCaptureOnTarget(writeTarget); }

private:
    W* writeTarget;
};

} // namespace Orvel::DataModel
