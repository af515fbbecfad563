#pragma once

#include <string>

#include "Orvel/DataModel/CaptureValue.h"
#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/StringViewer.h"

namespace Orvel::DataModel::GUIWidgets
{

// What a parameter edit box writes its text through: the binder's text value,
// given only the text's leading decimal number (blanks, sign, digits with "."
// as the decimal point, exponent; no hexadecimal, infinity or NaN), whatever
// follows it ignored. A text without such a number changes nothing, and a
// text equal to the one the binder shows is not written again, so a focus
// change or an Enter on an untouched box leaves the parameter's exact value
// instead of the value rounded to the shown digits.
class CParamTextEntry : public virtual TICaptureValue<const char*>
{
public:
    // The binder is not owned and must outlive the entry.
    explicit CParamTextEntry(Controls::CParamTextControl& control) : control(control) {}
    ~CParamTextEntry() override {}

    void SetValue(const char* typed) override;
    // The leading decimal number of a text (without what follows it); empty
    // when the text does not start with one.
    static std::string LeadingDecimalNumber(const char* text);
    const char* GetValue() const override { return control.GetValue(); }
    Core::IEventProvider& GetValueChangedEvent() override { return control.GetValueChangedEvent(); }
    Core::IEventProvider& GetCaptureBeginEvent() override { return control.GetCaptureBeginEvent(); }
    Core::IEventProvider& GetCaptureEndEvent() override { return control.GetCaptureEndEvent(); }
    bool IsCaptured() const override { return control.IsCaptured(); }
    void BeginCapture() override
    {
        if (!capturesHeld)
            control.BeginCapture();
    }
    void EndCapture() override
    {
        if (!capturesHeld)
            control.EndCapture();
    }
    // While held, BeginCapture and EndCapture do nothing: whoever holds them
    // keeps the parameter in one capture for the whole entry (a fine-edit
    // dialog), so an Enter does not end it halfway.
    void SetCapturesHeld(bool held) { capturesHeld = held; }
    bool AreCapturesHeld() const { return capturesHeld; }

private:
    Controls::CParamTextControl& control;
    bool capturesHeld = false;
};

// What a string edit box writes its text through: the binder, with captures
// that can be held as for CParamTextEntry.
class CStringTextEntry : public virtual TICaptureValue<const char*>
{
public:
    // The binder is not owned and must outlive the entry.
    explicit CStringTextEntry(Controls::CStringControl& control) : control(control) {}
    ~CStringTextEntry() override {}

    // Passes on a copy: the typed text may lie in a buffer that the write's
    // own notifications refill.
    void SetValue(const char* typed) override;
    const char* GetValue() const override { return control.GetValue(); }
    Core::IEventProvider& GetValueChangedEvent() override { return control.GetValueChangedEvent(); }
    Core::IEventProvider& GetCaptureBeginEvent() override { return control.GetCaptureBeginEvent(); }
    Core::IEventProvider& GetCaptureEndEvent() override { return control.GetCaptureEndEvent(); }
    bool IsCaptured() const override { return control.IsCaptured(); }
    void BeginCapture() override
    {
        if (!capturesHeld)
            control.BeginCapture();
    }
    void EndCapture() override
    {
        if (!capturesHeld)
            control.EndCapture();
    }
    void SetCapturesHeld(bool held) { capturesHeld = held; }
    bool AreCapturesHeld() const { return capturesHeld; }

private:
    Controls::CStringControl& control;
    bool capturesHeld = false;
};

} // namespace Orvel::DataModel::GUIWidgets
