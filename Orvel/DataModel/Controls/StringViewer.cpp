/*
 * Binds a viewer or control to a string model object and passes its value changes on.
 * CBaseStringViewer keeps one listener on whichever string is current, and Connect moves it
 * across; without a string, the built-in placeholder takes that place, so the pointer is never
 * null. CStringControl keeps a second, writable pointer to the same string, so both pointers have
 * to move together.
 */
#include "Orvel/DataModel/Controls/StringViewer.h"

#include "Orvel/Core/CharString.h"

namespace Orvel::DataModel::Controls
{

namespace
{

const char* TextOf(const char* text)
{
    return text ? text : "";
}

} // namespace

CBaseStringViewer::CBaseStringViewer(TConstString* newString)
    : string(newString ? newString : &placeholderString),
      valueListener(this, &CBaseStringViewer::OnValueChanged)
{
    // Passing the string already held makes old and new text equal, so construction subscribes
    // without notifying.
    Connect(*string);
}

CBaseStringViewer::~CBaseStringViewer()
{
    string->GetValueChangedEvent().RemoveListener(&valueListener);
}

void CBaseStringViewer::Connect(TConstString& newString)
{
    string->GetValueChangedEvent().RemoveListener(&valueListener);
    // Taken before the pointer moves; through TextOf a null text and "" count as equal.
    const Core::CCharString oldText(TextOf(string->GetValue()));
    string = &newString;
    string->GetValueChangedEvent().AddListener(&valueListener);
    if (oldText != TextOf(string->GetValue()))
        valueChangedEvent.Notify();
}

CStringControl::CStringControl(TString* newString)
    : CBaseStringViewer(static_cast<TConstString*>(newString)),
      controlled(newString ? newString : &GetPlaceholder())
{
    CBaseStringViewer::Connect(*controlled);
}

CStringControl::~CStringControl() {}

void CStringControl::Connect(TString& newString)
{
    const bool moveCapture = captured && HasString();
    if (moveCapture)
        controlled->EndCapture();
    controlled = &newString;
    CBaseStringViewer::Connect(newString);
    if (moveCapture && HasString())
        controlled->BeginCapture();
    else if (moveCapture)
    {
        captured = false;
        captureEndEvent.Notify();
    }
}

void CStringControl::SetValue(const char* value)
{
    if (HasString())
        controlled->SetValue(value);
}

void CStringControl::BeginCapture()
{
    if (captured || !HasString())
        return;
    // Set before notifying, so a listener that calls BeginCapture again stops at the guard above.
    captured = true;
    captureBeginEvent.Notify();
    controlled->BeginCapture();
}

void CStringControl::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
    controlled->EndCapture();
}

} // namespace Orvel::DataModel::Controls
