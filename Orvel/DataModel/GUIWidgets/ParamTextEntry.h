#pragma once

#include <string>

#include "Orvel/DataModel/CaptureValue.h"
#include "Orvel/DataModel/Controls/ParamTextViewer.h"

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
    void BeginCapture() override { control.BeginCapture(); }
    void EndCapture() override { control.EndCapture(); }

private:
    Controls::CParamTextControl& control;
};

} // namespace Orvel::DataModel::GUIWidgets
