#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::Controls
{

namespace Detail
{

// The string a binder created without one stands in front of.
class CStringPlaceholder
{
protected:
    Objects::CCaptureString placeholderString;
};

} // namespace Detail

// Shows a string model object: its text and descriptor, re-notifying its
// value changes. The binder's capture is its own (the string control's); the
// string's own captures are not followed.
//
// A binder without a string (created on null) shows "" and reports nothing
// until it is connected to one.
class CBaseStringViewer : private Detail::CStringPlaceholder,
                          public virtual TIConstCaptureObject<const char*, Objects::IConstStringInfo>
{
public:
    typedef TIConstCaptureObject<const char*, Objects::IConstStringInfo> TConstString;

    // The string is not owned; it must outlive the viewer or be replaced.
    explicit CBaseStringViewer(TConstString* string);
    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;
    ~CBaseStringViewer() override;

    // Notifies value-changed when the new string's text differs.
    void Connect(TConstString& string);

    const char* GetValue() const override { return string->GetValue(); }
    const Objects::IConstStringInfo& GetInfo() const override { return string->GetInfo(); }
    const Objects::IConstStringInfo& GetInfo() override { return string->GetInfo(); }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

protected:
    bool HasString() const { return string != &placeholderString; }
    Objects::CCaptureString& GetPlaceholder() { return placeholderString; }

    bool captured = false;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;

private:
    void OnValueChanged() { valueChangedEvent.Notify(); }

    Core::CEventProvider valueChangedEvent;
    TConstString* string;
    Core::TCommand<CBaseStringViewer> valueListener;
};

class CStringViewer : public CBaseStringViewer,
                      public virtual Core::TIConnect<CBaseStringViewer::TConstString>
{
public:
    explicit CStringViewer(TConstString* string) : CBaseStringViewer(string) {}
    ~CStringViewer() override {}

    void Connect(TConstString& string) override { CBaseStringViewer::Connect(string); }
};

// Typed text sets the string; the control's captures capture the string
// once however often they are called.
class CStringControl : public CBaseStringViewer,
                       public virtual TICaptureObject<const char*, Objects::IConstStringInfo>,
                       public virtual Core::TIConnect<TICaptureObject<const char*, Objects::IConstStringInfo>>
{
public:
    typedef TICaptureObject<const char*, Objects::IConstStringInfo> TString;

    // The string is not owned. Null gives a control that does nothing until
    // it is connected.
    explicit CStringControl(TString* string);
    ~CStringControl() override;

    // A capture held on the old string moves to the new one (ended there,
    // begun here).
    void Connect(TString& string) override;

    void SetValue(const char* value) override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    TString* controlled;
};

} // namespace Orvel::DataModel::Controls
