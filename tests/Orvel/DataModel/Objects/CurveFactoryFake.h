/*
 * Stands in for a curve source that several threads may read and replace. Readers get their own
 * clone, writers swap in a new curve and then notify, and captures are forwarded to a capture
 * object. Two atomics let a test count the requests for copies and make them fail.
 */
#pragma once

#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Capture.h"
#include "Orvel/DataModel/Objects/CurveFactory.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/MTEventProvider.h"

#include <atomic>
#include <memory>

namespace OrvelTest
{

// A curve factory holding a constant curve: copies are made and the curve is
// replaced under its lock; the change event may be fired from any thread.
class CCurveFactoryFake : public virtual Orvel::DataModel::Objects::ICaptureCurveFactory
{
public:
    CCurveFactoryFake() : curve(new Orvel::Math::CConstantFunction(0.0f)) {}

    const Orvel::DataModel::Objects::IConstCurveInfo& GetCurveInfo() const override { return info; }
    const Orvel::DataModel::Objects::IConstCurveInfo& GetCurveInfo() override { return info; }

    Orvel::Math::IFunction* CreateCurve() override
    {
        // Refused requests are counted too, since the count is raised before the refusal is
        // checked. The caller owns a returned clone and must handle null.
        ++created;
        if (refuseCopies.load())
            return nullptr;
        Orvel::Core::CAutoLock guard(lock);
        return curve->Clone();
    }

    Orvel::Core::IEventProvider& GetCurveChangedEvent() override { return changed; }

    void SetCurve(const Orvel::Math::IFunction& function) override
    {
        // Cloning happens before the lock is taken, so the lock is held just for the swap.
        // Afterwards copy holds the former curve, which is deleted outside the lock.
        std::unique_ptr<Orvel::Math::IFunction> copy(function.Clone());
        {
            Orvel::Core::CAutoLock guard(lock);
            curve.swap(copy);
        }
        // Fired after the lock is released, so a listener can call CreateCurve at once, even from
        // another thread, and gets the new curve.
        changed.Notify();
    }

    void SetConstant(float value) { SetCurve(Orvel::Math::CConstantFunction(value)); }

    Orvel::Core::IEventProvider& GetCaptureBeginEvent() override { return capture.GetCaptureBeginEvent(); }
    Orvel::Core::IEventProvider& GetCaptureEndEvent() override { return capture.GetCaptureEndEvent(); }
    bool IsCaptured() const override { return capture.IsCaptured(); }
    void BeginCapture() override { capture.BeginCapture(); }
    void EndCapture() override { capture.EndCapture(); }

    std::atomic<int> created{0};
    std::atomic<bool> refuseCopies{false};

private:
    Orvel::System::CCriticalSection lock;
    std::unique_ptr<Orvel::Math::IFunction> curve;
    Orvel::System::CMTEventProvider changed;
    Orvel::Core::CCapture capture;
    Orvel::DataModel::Objects::CCurveInfo info;
};

} // namespace OrvelTest
