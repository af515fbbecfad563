#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/System/MTEventProvider.h"
#include "Orvel/System/MessageLoop.h"

#include <atomic>
#include <functional>

namespace OrvelThreadTest
{

// Bound of every wait: a deadlock or a lost update fails the test instead of
// hanging it.
constexpr int WaitLimitMs = 30000;

// A command running a function.
class CFunctionCommand : public virtual Orvel::Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> function) : function(std::move(function)) {}
    void Execute() override { function(); }

private:
    std::function<void()> function;
};

// Runs the function on the loop's thread and waits for it.
inline bool RunOn(Orvel::System::CMessageLoop& loop, std::function<void()> function)
{
    return loop.Invoke(new CFunctionCommand(std::move(function)), true);
}

// A parameter that any thread may set and read: an atomic value and events
// under their own locks, as the signal processing's parameters are. It stores
// every value and notifies on every change.
class CSharedParam
    : public virtual Orvel::DataModel::TICaptureObject<float, Orvel::DataModel::Objects::IConstParamInfo>
{
public:
    float GetValue() const override { return value.load(); }
    void SetValue(float newValue) override
    {
        if (value.exchange(newValue) != newValue)
            changed.Notify();
    }
    Orvel::Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    Orvel::Core::IEventProvider& GetCaptureBeginEvent() override { return captureBegin; }
    Orvel::Core::IEventProvider& GetCaptureEndEvent() override { return captureEnd; }
    bool IsCaptured() const override { return captured.load(); }
    void BeginCapture() override
    {
        if (!captured.exchange(true))
            captureBegin.Notify();
    }
    void EndCapture() override
    {
        if (captured.exchange(false))
            captureEnd.Notify();
    }
    const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() const override { return info; }
    const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() override { return info; }

private:
    std::atomic<float> value{0.0f};
    std::atomic<bool> captured{false};
    Orvel::System::CMTEventProvider changed;
    Orvel::System::CMTEventProvider captureBegin;
    Orvel::System::CMTEventProvider captureEnd;
    Orvel::DataModel::Objects::CParamInfo info;
};

} // namespace OrvelThreadTest
