#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValue.h"

namespace Orvel::DataModel
{

// A capturable text without descriptor (the text of tooltips and text
// widgets). SetValue copies the text and notifies on every call, also when the
// text did not change; a null text reads as the empty text.
class CCaptureText : public virtual TICaptureValue<const char*>
{
public:
    explicit CCaptureText(const char* initial = nullptr);
    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;
    ~CCaptureText() override;

    // Never null; valid until the next SetValue.
    const char* GetValue() const override { return text.GetText(); }
    void SetValue(const char* value) override;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    void BeginCapture() override;
    void EndCapture() override;

private:
    Core::CCharString text;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool captured = false;
};

} // namespace Orvel::DataModel
