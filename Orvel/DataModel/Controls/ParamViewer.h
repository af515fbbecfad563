#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Update.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Controls
{

typedef TIConstCaptureObject<float, Objects::IConstParamInfo> TConstParam;
typedef TICaptureObject<float, Objects::IConstParamInfo> TParam;

// A widget's view of a parameter: its position 0..1 through the viewer
// configuration, and a capture state that mirrors the parameter's captures.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
    virtual TConstParam& GetParam() = 0;
    // Clamped to 0..1, quantized, zoomed and reversed.
    virtual float GetParamPosition() = 0;
    // Captured while anyone holds a capture on the parameter.
    virtual Core::IConstCapture& GetCaptureMirror() = 0;
    virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
};

// A widget's handle on a parameter it changes: positions, reset, gestures
// (captures) and a fine-adjustment mode.
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable
{
public:
    virtual void SetParamPosition(float position) = 0;
    virtual void ResetToDefault() = 0;
    virtual void BeginCaptureMirror() = 0;
    virtual void EndCaptureMirror() = 0;
    virtual void SetFineMode(bool fineMode) = 0;
    virtual bool IsFineMode() = 0;
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() = 0;
    virtual TParam& GetControlledParam() = 0;
    virtual float GetLargeStepFactor() = 0;
};

namespace Detail
{

// The parameter a binder created without one stands in front of: never
// written, so it never notifies.
class CParamPlaceholder
{
protected:
    Objects::CCaptureParam placeholderParam;
};

} // namespace Detail

// The common part of parameter viewers and controls: follows the parameter's
// value, captures and descriptor, and recomputes the position on every value
// or configuration change (position-changed only when the number changes).
//
// A binder without a parameter (a control created on null) does nothing and
// reports nothing until it is connected to one.
class CBaseParamViewer : private Detail::CParamPlaceholder,
                         public CParamViewerConfig,
                         public virtual IParamViewer,
                         public virtual Core::IUpdate
{
public:
    // The parameter is not owned; it must outlive the viewer or be replaced.
    explicit CBaseParamViewer(TConstParam& param);
    ~CBaseParamViewer() override;

    void Connect(TConstParam& param);
    virtual void UpdatePosition();

    // IUpdate
    void Update() override { UpdatePosition(); }

    // IParamViewer
    TConstParam& GetParam() override { return *param; }
    float GetParamPosition() override { return position; }
    Core::IConstCapture& GetCaptureMirror() override { return captureMirror; }
    Core::IEventProvider& GetPositionChangedEvent() override { return positionChangedEvent; }

    // IConstCapture: the binder's own capture (changed only by a control).
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

protected:
    // Null stands for no parameter.
    explicit CBaseParamViewer(TConstParam* param);

    bool HasParam() const { return param != &placeholderParam; }
    Objects::CCaptureParam& GetPlaceholder() { return placeholderParam; }

    float position = 0.0f;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool captured = false;
    Core::CCapture captureMirror;

private:
    TConstParam* param;
    Core::CEventProvider positionChangedEvent;
    Core::TCommand<Core::IUpdate> valueListener;
    Core::TCommand<Core::ICapture> captureBeginListener;
    Core::TCommand<Core::ICapture> captureEndListener;
    Core::TCommand<CBaseParamViewer> configListener;
};

// The read-only binder (meters).
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<TConstParam>
{
public:
    explicit CParamViewer(TConstParam& param) : CBaseParamViewer(param) {}
    ~CParamViewer() override {}

    void Connect(TConstParam& param) override { CBaseParamViewer::Connect(param); }
};

// The read/write binder (knobs, sliders, buttons, pads, edit boxes).
// Widgets bracket every gesture with BeginCapture and EndCapture, which
// capture the parameter once however often they are called.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<TParam>
{
public:
    // The parameter is not owned. Null gives a control that does nothing
    // until it is connected.
    explicit CParamControl(TParam* param);
    ~CParamControl() override;

    // A capture held on the old parameter moves to the new one (ended there,
    // begun here); then the connection-changed event is notified.
    void Connect(TParam& param) override;
    // Notified after every Connect.
    Core::IEventProvider& GetConnectionChangedEvent() { return connectionChangedEvent; }

    // ICapture
    void BeginCapture() override;
    void EndCapture() override;

    // IEnable: a disabled control ignores SetParamPosition and ResetToDefault.
    bool IsEnabled() const override { return enable.IsEnabled(); }
    Core::IEventProvider& GetEnableChangedEvent() override { return enable.GetEnableChangedEvent(); }
    void SetEnabled(bool enabled) override { enable.SetEnabled(enabled); }

    // IParamControl
    void SetParamPosition(float position) override;
    void ResetToDefault() override;
    void BeginCaptureMirror() override;
    void EndCaptureMirror() override;
    void SetFineMode(bool fineMode) override;
    bool IsFineMode() override { return fineMode; }
    void SetFineRatio(int ratio) override;
    int GetFineRatio() override { return fineRatio; }
    TParam& GetControlledParam() override { return *controlled; }
    float GetLargeStepFactor() override { return largeStepFactor; }

private:
    Core::CEnable enable;
    Core::CEventProvider connectionChangedEvent;
    TParam* controlled;
    const float largeStepFactor = 5.0f;
    int fineRatio = 10;
    bool fineMode = false;
};

} // namespace Orvel::DataModel::Controls
