/*
 * Declares the viewers through which a graph draws a curve or a surface, and the interfaces it
 * sees them by. A viewer holds a pointer to the object shown, one configuration per axis built
 * from the object's descriptor, and event providers of its own. Graphs subscribe to the viewer,
 * not to the object, so their subscriptions survive a Connect to another object. An embedded
 * placeholder stands in when no object is given, which keeps the pointer valid at all times.
 */
#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Update.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Controls
{

// The value of such an object is a function to evaluate, not a number; its descriptor supplies the
// descriptors that the axes are connected to.
typedef TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo> TConstCurve;
typedef TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo> TConstSurface;

// A graph's view of a curve: one viewer configuration per axis, and the
// events that make the graph redraw.
class ICurveViewer : public virtual Core::IConstCapture
{
public:
    // The viewer only stores the orientation and announces a change of it; GetYPosition gives the
    // same result either way.
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() = 0;
    // The returned configuration is the viewer's own, so a change made through it comes back as
    // the viewer's axis events.
    virtual IParamViewerConfig& GetXAxisConfig() = 0;
    virtual const IParamViewerConfig& GetXAxisConfig() const = 0;
    virtual IParamViewerConfig& GetYAxisConfig() = 0;
    virtual const IParamViewerConfig& GetYAxisConfig() const = 0;
    // The curve shown now. After a Connect this answers another object, so a caller should not
    // hold on to the reference across one.
    virtual TConstCurve& GetCurve() = 0;
    // The y-axis position of the curve at an x-axis position.
    virtual float GetYPosition(float xPosition, bool clamp) = 0;
    virtual void ResetPositionsCounts() = 0;
    // Raised when the curve's value changes, on Connect, and after each axes-changed report, so a
    // listener that simply redraws everything needs no other event for those cases.
    virtual Core::IEventProvider& GetCurveChangedEvent() = 0;
    // Raised for a changed axis configuration and for a changed orientation, before the matching
    // curve-changed event.
    virtual Core::IEventProvider& GetAxesChangedEvent() = 0;
    // The viewer's zoom handler raises this event alone, without the axes-changed or curve-changed
    // event.
    virtual Core::IEventProvider& GetAxesZoomChangedEvent() = 0;
};

// A graph's view of a surface: x, y and value axes.
class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
    virtual IParamViewerConfig& GetXAxisConfig() = 0;
    virtual const IParamViewerConfig& GetXAxisConfig() const = 0;
    virtual IParamViewerConfig& GetYAxisConfig() = 0;
    virtual const IParamViewerConfig& GetYAxisConfig() const = 0;
    virtual IParamViewerConfig& GetZAxisConfig() = 0;
    virtual const IParamViewerConfig& GetZAxisConfig() const = 0;
    // The value-axis position of the surface at an (x, y) position.
    virtual float GetZPosition(float xPosition, float yPosition, bool clamp) = 0;
    virtual void ResetPositionsCounts() = 0;
    // Raised when the surface's value changes and after each axes-changed report.
    virtual Core::IEventProvider& GetSurfaceChangedEvent() = 0;
    virtual Core::IEventProvider& GetAxesChangedEvent() = 0;
    virtual Core::IEventProvider& GetAxesZoomChangedEvent() = 0;
    virtual TConstSurface& GetSurface() = 0;
};

namespace Detail
{

// Holds the placeholder in a base class because bases are constructed before the members and
// destroyed after them. The viewer's axes read the descriptor of the placeholder while they are
// being initialised, so as an ordinary member declared after them it would not exist yet.
class CCurvePlaceholder
{
protected:
    Objects::CConstCaptureCurve placeholderCurve;
};

// Serves the surface viewer in the same way: the placeholder has to exist before the three axes
// are initialised from it.
class CSurfacePlaceholder
{
protected:
    Objects::CConstCaptureSurface placeholderSurface;
};

} // namespace Detail

// The curve viewer. The curve is not owned; it must outlive the viewer or be
// replaced by Connect first. A viewer without a curve (created on null)
// reports nothing and places every position at 0 until it is connected.
class CCurveViewer : private Detail::CCurvePlaceholder,
                     public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<TConstCurve>
{
public:
    // Null is accepted and gives a viewer without a curve.
    explicit CCurveViewer(TConstCurve* curve);
    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;
    ~CCurveViewer() override;

    // The previous curve must still exist during the call. The orientation is kept, and neither
    // capture event is raised, so after a swap in mid-capture a listener has to ask IsCaptured for
    // the new state.
    void Connect(TConstCurve& curve) override;
    // Runs as the listener of the curve's value-changed event; a caller may also use it to force a
    // redraw.
    void Update() override { curveChangedEvent.Notify(); }

    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    // Read from the curve at each call, with no flag kept here, so the answer follows Connect at
    // once.
    bool IsCaptured() const override { return curve->IsCaptured(); }

    void SetVertical(bool vertical) override;
    bool IsVertical() override { return vertical; }
    IParamViewerConfig& GetXAxisConfig() override { return xAxis; }
    const IParamViewerConfig& GetXAxisConfig() const override { return xAxis; }
    IParamViewerConfig& GetYAxisConfig() override { return yAxis; }
    const IParamViewerConfig& GetYAxisConfig() const override { return yAxis; }
    TConstCurve& GetCurve() override { return *curve; }
    float GetYPosition(float xPosition, bool clamp) override;
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetCurveChangedEvent() override { return curveChangedEvent; }
    Core::IEventProvider& GetAxesChangedEvent() override { return axesChangedEvent; }
    Core::IEventProvider& GetAxesZoomChangedEvent() override { return axesZoomChangedEvent; }

private:
    // Tests identity with this viewer's own placeholder. Any other object counts as a curve, even
    // one that is itself empty.
    bool HasCurve() const { return curve != &placeholderCurve; }
    void OnAxisChanged();
    void OnAxisZoomChanged() { axesZoomChangedEvent.Notify(); }
    void OnCaptureBegin() { captureBeginEvent.Notify(); }
    void OnCaptureEnd() { captureEndEvent.Notify(); }
    void ReleaseCurveListeners();

    // Must stay declared before the axes: members are initialised in declaration order, and the
    // axes' initialisers read the descriptor through this pointer.
    TConstCurve* curve;
    CParamViewerConfig xAxis;
    CParamViewerConfig yAxis;
    Core::CEventProvider curveChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Core::CEventProvider axesChangedEvent;
    Core::CEventProvider axesZoomChangedEvent;
    // The listener pointers are kept because releasing needs the same command that was registered.
    // The first three belong to the current curve and are renewed by Connect; the axis ones stay
    // the same for the viewer's lifetime.
    Core::ICommand* valueListener = nullptr;
    Core::ICommand* captureBeginListener = nullptr;
    Core::ICommand* captureEndListener = nullptr;
    Core::ICommand* xConfigListener = nullptr;
    Core::ICommand* yConfigListener = nullptr;
    Core::ICommand* xZoomListener = nullptr;
    Core::ICommand* yZoomListener = nullptr;
    bool vertical = false;
};

// The surface viewer; the same contract as the curve viewer with a third
// (value) axis and no orientation.
class CSurfaceViewer : private Detail::CSurfacePlaceholder,
                       public virtual ISurfaceViewer,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<TConstSurface>
{
public:
    explicit CSurfaceViewer(TConstSurface* surface);
    CSurfaceViewer(const CSurfaceViewer&) = delete;
    CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;
    ~CSurfaceViewer() override;

    // The previous surface must outlast this call, which first releases the listeners from it.
    void Connect(TConstSurface& surface) override;
    void Update() override { surfaceChangedEvent.Notify(); }

    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    // Asks the surface itself, so the result can differ before and after a Connect without any
    // capture event.
    bool IsCaptured() const override { return surface->IsCaptured(); }

    IParamViewerConfig& GetXAxisConfig() override { return xAxis; }
    const IParamViewerConfig& GetXAxisConfig() const override { return xAxis; }
    IParamViewerConfig& GetYAxisConfig() override { return yAxis; }
    const IParamViewerConfig& GetYAxisConfig() const override { return yAxis; }
    IParamViewerConfig& GetZAxisConfig() override { return zAxis; }
    const IParamViewerConfig& GetZAxisConfig() const override { return zAxis; }
    float GetZPosition(float xPosition, float yPosition, bool clamp) override;
    // Passes the reset to each of the three axes; the surface is not involved.
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetSurfaceChangedEvent() override { return surfaceChangedEvent; }
    Core::IEventProvider& GetAxesChangedEvent() override { return axesChangedEvent; }
    Core::IEventProvider& GetAxesZoomChangedEvent() override { return axesZoomChangedEvent; }
    TConstSurface& GetSurface() override { return *surface; }

private:
    // GetZPosition depends on this test to answer 0 without evaluating the placeholder.
    bool HasSurface() const { return surface != &placeholderSurface; }
    void OnAxisChanged();
    void OnAxisZoomChanged() { axesZoomChangedEvent.Notify(); }
    void OnCaptureBegin() { captureBeginEvent.Notify(); }
    void OnCaptureEnd() { captureEndEvent.Notify(); }
    void ReleaseSurfaceListeners();

    // Declared ahead of the axes for the same reason as in the curve viewer: their initialisers go
    // through it.
    TConstSurface* surface;
    CParamViewerConfig xAxis;
    CParamViewerConfig yAxis;
    CParamViewerConfig zAxis;
    // These providers belong to the viewer and are untouched by Connect, so a graph subscribes
    // once.
    Core::CEventProvider surfaceChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Core::CEventProvider axesChangedEvent;
    Core::CEventProvider axesZoomChangedEvent;
    // Renewed with each surface, unlike the axis listeners below, which are set once in the
    // constructor.
    Core::ICommand* valueListener = nullptr;
    Core::ICommand* captureBeginListener = nullptr;
    Core::ICommand* captureEndListener = nullptr;
    Core::ICommand* xConfigListener = nullptr;
    Core::ICommand* yConfigListener = nullptr;
    Core::ICommand* zConfigListener = nullptr;
    Core::ICommand* xZoomListener = nullptr;
    Core::ICommand* yZoomListener = nullptr;
    Core::ICommand* zZoomListener = nullptr;
};

} // namespace Orvel::DataModel::Controls
