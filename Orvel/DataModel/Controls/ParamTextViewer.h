#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Update.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamDataToText.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Controls
{

// A parameter shown as text (a number with its unit).
class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
    virtual TIConstCaptureObject<float, Objects::IConstParamInfo>& GetParam() = 0;
};

// A parameter shown as text that typed text sets.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*>
{
public:
    virtual TICaptureObject<float, Objects::IConstParamInfo>& GetControlledParam() = 0;
};

namespace Detail
{

// The parameter a text binder created without one stands in front of.
class CTextParamPlaceholder
{
protected:
    Objects::CCaptureParam placeholderParam;
};

} // namespace Detail

// The text of a parameter, formatted by the binder's own converter (template
// "{text_value} {unit}", numbers "%.1f", or "%.0f" for parameters shown as
// whole numbers); follows value, descriptor, converter and capture changes,
// and notifies value-changed only when the text changes.
//
// A binder without a parameter (a control created on null) shows "" and
// reports nothing until it is connected to one.
class CBaseParamTextViewer : private Detail::CTextParamPlaceholder,
                             public virtual IParamTextViewer,
                             public virtual Core::IUpdate
{
public:
    typedef TIConstCaptureObject<float, Objects::IConstParamInfo> TConstParam;

    // The parameter is not owned; it must outlive the viewer or be replaced.
    explicit CBaseParamTextViewer(TConstParam& param);
    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;
    ~CBaseParamTextViewer() override;

    virtual void Connect(TConstParam& param);

    // The converter, for the owning widget's template and number settings.
    Objects::CParamDataToText& GetConverter() { return converter; }

    // IUpdate
    void Update() override;

    // The text stays valid until it next changes; never null.
    const char* GetValue() const override { return text.GetText(); }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return param->IsCaptured(); }
    TConstParam& GetParam() override { return *param; }

protected:
    // Null stands for no parameter.
    explicit CBaseParamTextViewer(TConstParam* param);

    bool HasParam() const { return param != &placeholderParam; }
    Objects::CCaptureParam& GetPlaceholder() { return placeholderParam; }

    void NotifyValueChanged() { valueChangedEvent.Notify(); }

    Objects::CParamDataToText converter;
    Core::CCharString text;

private:
    void OnCaptureBegin() { captureBeginEvent.Notify(); }
    void OnCaptureEnd() { captureEndEvent.Notify(); }
    void OnInfoChanged();
    void RemoveListeners();

    TConstParam* param;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Core::TCommand<Core::IUpdate> updateListener;
    Core::TCommand<CBaseParamTextViewer> captureBeginListener;
    Core::TCommand<CBaseParamTextViewer> captureEndListener;
    Core::TCommand<CBaseParamTextViewer> infoListener;
};

class CParamTextViewer : public CBaseParamTextViewer,
                         public virtual Core::TIConnect<CBaseParamTextViewer::TConstParam>
{
public:
    explicit CParamTextViewer(TConstParam& param) : CBaseParamTextViewer(param) {}
    ~CParamTextViewer() override {}

    void Connect(TConstParam& param) override { CBaseParamTextViewer::Connect(param); }
};

// Typed text sets the parameter: the longest leading number, read in the "C"
// locale whatever the user's locale ("1.5" is one and a half), held to the
// descriptor's range; whatever follows it (a unit) is ignored. Afterwards the
// text shows the parameter's value again.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<TICaptureObject<float, Objects::IConstParamInfo>>
{
public:
    typedef TICaptureObject<float, Objects::IConstParamInfo> TParam;

    // The parameter is not owned. Null gives a control that does nothing
    // until it is connected.
    explicit CParamTextControl(TParam* param);
    ~CParamTextControl() override;

    void Connect(TParam& param) override;

    void SetValue(const char* typed) override;
    // Forwarded to the parameter.
    void BeginCapture() override;
    void EndCapture() override;

    TParam& GetControlledParam() override { return *controlled; }

private:
    TParam* controlled;
};

} // namespace Orvel::DataModel::Controls
