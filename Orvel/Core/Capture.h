#pragma once

#include "Orvel/Core/EventProvider.h"

namespace Orvel::Core
{

// The begin and end marks of a continuous change by the user (a drag on a knob, a
// text being edited).
class IConstCapture
{
public:
    virtual IEventProvider& GetCaptureBeginEvent() = 0;
    virtual IEventProvider& GetCaptureEndEvent() = 0;
    virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() {}
};

class ICapture : public virtual IConstCapture
{
public:
    virtual void BeginCapture() = 0;
    virtual void EndCapture() = 0;
};

// A capture flag with its two events. Captures do not nest: a second
// BeginCapture does nothing, one EndCapture ends the capture. The flag is changed
// before the listeners run.
class CCapture : public virtual ICapture
{
public:
    CCapture() = default;
    ~CCapture() override {}
    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;

    IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    void BeginCapture() override
    {
        if (captured)
            return;
        captured = true;
        captureBeginEvent.Notify();
    }

    void EndCapture() override
    {
        if (!captured)
            return;
        captured = false;
        captureEndEvent.Notify();
    }

private:
    CEventProvider spareEvent; // neither notified nor handed out by CCapture itself
    CEventProvider captureBeginEvent;
    CEventProvider captureEndEvent;
    bool captured = false;
};

} // namespace Orvel::Core
