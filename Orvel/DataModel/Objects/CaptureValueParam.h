#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

typedef TIConstCaptureObject<float, IConstParamInfo> IConstCaptureParamSource;
typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> IConstCaptureCurveSource;
typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> IConstCaptureSurfaceSource;

// A read-only parameter whose value is a curve read at the value of an x
// parameter. It notifies a value change whenever the curve or the x
// parameter changes, and counts as captured while either is captured (one
// capture begin at the first input's begin, one capture end after the last
// input's end).
//
// Its descriptor starts as continuous, range and default 0, no texts; while a
// curve is connected it is a copy of the curve's y-axis descriptor, copied
// again whenever the curve's descriptor changes. Without a curve, or without
// an x parameter, the value is the descriptor's default.
//
// The inputs are not owned; they must outlive their connection.
class CCaptureCurveValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    CCaptureCurveValueParam();
    CCaptureCurveValueParam(const CCaptureCurveValueParam&) = delete;
    CCaptureCurveValueParam& operator=(const CCaptureCurveValueParam&) = delete;
    ~CCaptureCurveValueParam() override;

    // Replace an input (null disconnects it). An input that goes while it is
    // captured takes its part of the capture with it: the param's capture
    // ends when no other input is captured.
    void SetCurve(IConstCaptureCurveSource* curve);
    void SetXParam(IConstCaptureParamSource* xParam);

    // Both inputs to null.
    void Disconnect() override;

    float GetValue() const override;
    bool IsCaptured() const override { return curveCaptured || xCaptured; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    const IConstParamInfo& GetInfo() const override { return descriptor; }
    const IConstParamInfo& GetInfo() override { return descriptor; }

private:
    void OnInputValueChanged();
    void OnCurveCaptureBegin();
    void OnCurveCaptureEnd();
    void OnXCaptureBegin();
    void OnXCaptureEnd();
    void OnCurveInfoChanged();
    // Sets or clears one input's flag; notifies the param's capture events
    // when the combined state changes.
    void SetInputCaptured(bool& flag, bool captured);

    IConstCaptureCurveSource* curve = nullptr;
    IConstCaptureParamSource* xParam = nullptr;
    CParamInfo descriptor;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool curveCaptured = false;
    bool xCaptured = false;
    Core::TCommand<CCaptureCurveValueParam> curveValueCommand;
    Core::TCommand<CCaptureCurveValueParam> curveBeginCommand;
    Core::TCommand<CCaptureCurveValueParam> curveEndCommand;
    Core::TCommand<CCaptureCurveValueParam> curveInfoCommand;
    Core::TCommand<CCaptureCurveValueParam> xValueCommand;
    Core::TCommand<CCaptureCurveValueParam> xBeginCommand;
    Core::TCommand<CCaptureCurveValueParam> xEndCommand;
};

// The same for a surface read at the values of an x and a y parameter; the
// descriptor follows the surface's value (z) axis. Without a surface, or
// without either parameter, the value is the descriptor's default.
class CCaptureSurfaceValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    CCaptureSurfaceValueParam();
    CCaptureSurfaceValueParam(const CCaptureSurfaceValueParam&) = delete;
    CCaptureSurfaceValueParam& operator=(const CCaptureSurfaceValueParam&) = delete;
    ~CCaptureSurfaceValueParam() override;

    void SetSurface(IConstCaptureSurfaceSource* surface);
    void SetXParam(IConstCaptureParamSource* xParam);
    void SetYParam(IConstCaptureParamSource* yParam);

    // All three inputs to null.
    void Disconnect() override;

    float GetValue() const override;
    bool IsCaptured() const override { return surfaceCaptured || xCaptured || yCaptured; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    const IConstParamInfo& GetInfo() const override { return descriptor; }
    const IConstParamInfo& GetInfo() override { return descriptor; }

private:
    void OnInputValueChanged();
    void OnSurfaceCaptureBegin();
    void OnSurfaceCaptureEnd();
    void OnXCaptureBegin();
    void OnXCaptureEnd();
    void OnYCaptureBegin();
    void OnYCaptureEnd();
    void OnSurfaceInfoChanged();
    void SetInputCaptured(bool& flag, bool captured);
    void SetParam(IConstCaptureParamSource*& slot, IConstCaptureParamSource* param, bool& flag,
                  Core::ICommand& valueCommand, Core::ICommand& beginCommand, Core::ICommand& endCommand);

    IConstCaptureSurfaceSource* surface = nullptr;
    IConstCaptureParamSource* xParam = nullptr;
    IConstCaptureParamSource* yParam = nullptr;
    CParamInfo descriptor;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool surfaceCaptured = false;
    bool xCaptured = false;
    bool yCaptured = false;
    Core::TCommand<CCaptureSurfaceValueParam> surfaceValueCommand;
    Core::TCommand<CCaptureSurfaceValueParam> xValueCommand;
    Core::TCommand<CCaptureSurfaceValueParam> yValueCommand;
    Core::TCommand<CCaptureSurfaceValueParam> surfaceBeginCommand;
    Core::TCommand<CCaptureSurfaceValueParam> surfaceEndCommand;
    Core::TCommand<CCaptureSurfaceValueParam> surfaceInfoCommand;
    Core::TCommand<CCaptureSurfaceValueParam> xBeginCommand;
    Core::TCommand<CCaptureSurfaceValueParam> xEndCommand;
    Core::TCommand<CCaptureSurfaceValueParam> yBeginCommand;
    Core::TCommand<CCaptureSurfaceValueParam> yEndCommand;
};

} // namespace Orvel::DataModel::Objects
