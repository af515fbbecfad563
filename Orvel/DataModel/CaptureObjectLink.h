#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/DisconnectAndPause.h"

namespace Orvel::DataModel
{

// A link makes one capture object (the target) follow another (the source):
// a change of the source's value runs Update, which writes the target; a
// gesture on the source (capture begin to capture end) becomes one capture on
// the target.
//
// Source is a read-only capture object type (TIConstCaptureObject<T, Info>),
// Target a writable one (TICaptureObject<U, Info2>). The link owns neither.
//
// A new link is disabled and has no target; it writes nothing until it is
// enabled with source and target set. Source and target may be wired in
// either order; the first write happens when the last of source, target and
// the enabled flag is set (unless trigger-on-modify is set, then only the
// next change of the source writes).
//
// Captures: the link marks the capture it began on its target and ends only
// that capture (a target already captured when the source's gesture begins
// is left to whoever captured it). The mark is released when the source's gesture ends (also
// while paused), when the link is disabled, when the target is replaced or
// dropped, on Disconnect and on destruction, so a target is never left
// captured by a link that can no longer end the capture.
//
// Runs on the thread that changes the source; no lock. Cycles of links end
// because an event provider never re-enters a listener that is still running.
template <class Source, class Target>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    typedef Source SourceType;
    typedef Target TargetType;

    // Wires the source (null: unconnected); the link starts disabled and
    // writes nothing.
    explicit TBaseCaptureObjectLink(Source* source = nullptr)
        : valueChangedCommand(this, &TBaseCaptureObjectLink::OnSourceValueChanged),
          captureBeginCommand(this, &TBaseCaptureObjectLink::OnSourceCaptureBegin),
          captureEndCommand(this, &TBaseCaptureObjectLink::OnSourceCaptureEnd)
    {
        SetSource(source);
        OnTargetChanged();
    }

    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    ~TBaseCaptureObjectLink() override
    {
        SetSource(nullptr);
        ReleaseTargetCapture();
        enabled = false;
    }

    // Replaces the source (null disconnects it). An enabled link is disabled
    // for the time of the change (the enable-changed event is notified twice)
    // and then re-reads the new source: it writes its value (unless
    // trigger-on-modify) and begins a capture when the new source is captured.
    void SetSource(Source* newSource)
    {
        const bool wasEnabled = enabled;
        Core::IEnable& enableFace = *this;
        enableFace.SetEnabled(false);
        if (source)
        {
            source->GetValueChangedEvent().RemoveListener(&valueChangedCommand);
            source->GetCaptureBeginEvent().RemoveListener(&captureBeginCommand);
            source->GetCaptureEndEvent().RemoveListener(&captureEndCommand);
        }
        source = newSource;
        if (source)
        {
            source->GetValueChangedEvent().AddListener(&valueChangedCommand);
            source->GetCaptureBeginEvent().AddListener(&captureBeginCommand);
            source->GetCaptureEndEvent().AddListener(&captureEndCommand);
        }
        OnSourceChanged();
        enableFace.SetEnabled(wasEnabled);
    }

    // Replaces the target (null disconnects it). A capture that the link
    // began on the previous target is ended first. Then, unless
    // trigger-on-modify is set, a new target is written at once (when the
    // link is enabled and not paused).
    void SetTarget(Target* newTarget)
    {
        if (newTarget != target)
            ReleaseTargetCapture();
        target = newTarget;
        OnTargetChanged();
        if (!triggerOnModify && target)
            OnSourceValueChanged();
    }

    Source* GetSource() const { return source; }
    Target* GetTarget() const { return target; }

    // The "modify" trigger: setters, wiring, enabling and resuming never
    // write; only a change of the source does. Set by the creator right after
    // construction.
    void SetTriggerOnModify(bool value) { triggerOnModify = value; }
    bool IsTriggerOnModify() const { return triggerOnModify; }

    // True while the link holds a capture it began on its target.
    bool IsTargetCaptured() const { return captured; }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }

    // Runs the enable or the disable sequence when the flag changes, then
    // notifies the enable-changed event.
    void SetEnabled(bool value) override
    {
        if (value == enabled)
            return;
        if (value)
            RunEnable();
        else
            RunDisable();
        enableChangedEvent.Notify();
    }

    bool IsPaused() const { return paused; }

    // Pausing only stores the flag. Resuming an enabled link re-reads its
    // source as enabling does (writes it unless trigger-on-modify, re-begins a
    // capture in progress on the source), without notifying the
    // enable-changed event.
    void SetPaused(bool value) override
    {
        if (value == paused)
            return;
        paused = value;
        if (!paused && enabled && source)
        {
            RunDisable();
            RunEnable();
        }
    }

    // Ends the link's capture on the target, drops the target, then the
    // source. The enabled flag ends as it was, so a link wired again works at
    // once.
    void Disconnect() override
    {
        ReleaseTargetCapture();
        target = nullptr;
        OnTargetChanged();
        SetSource(nullptr);
    }

    // Writes the target from the source.
    virtual void Update() = 0;

protected:
    // Hooks: run after the flag went on (enable sequence) or off (disable
    // sequence) while a source is set, after the source or the target was
    // replaced.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnSourceChanged() {}
    virtual void OnTargetChanged() {}

    // The source's listeners.
    virtual void OnSourceCaptureBegin()
    {
        if (!enabled || paused || !target || captured)
            return;
        // A target that is already captured is someone else's gesture: the
        // link neither begins nor later ends it.
        if (target->IsCaptured())
            return;
        captured = true;
        target->BeginCapture();
    }

    virtual void OnSourceValueChanged()
    {
        if (enabled && !paused)
            Update();
    }

    // Ends the capture that the link began, paused or not; a capture end
    // without the link's begin changes nothing on the target.
    virtual void OnSourceCaptureEnd() { ReleaseTargetCapture(); }

    // Ends the capture that the link began on its target, if any.
    void ReleaseTargetCapture()
    {
        if (!captured)
            return;
        captured = false;
        if (target)
            target->EndCapture();
    }

    Source* source = nullptr;
    Target* target = nullptr;
    bool triggerOnModify = false;
    bool captured = false;

private:
    void RunEnable()
    {
        enabled = true;
        if (!source)
            return;
        if (source->IsCaptured())
            OnSourceCaptureBegin();
        OnEnable();
        if (!triggerOnModify)
            OnSourceValueChanged();
    }

    void RunDisable()
    {
        enabled = false;
        if (!source)
            return;
        ReleaseTargetCapture();
        OnDisable();
    }

    Core::TCommand<TBaseCaptureObjectLink> valueChangedCommand;
    Core::TCommand<TBaseCaptureObjectLink> captureBeginCommand;
    Core::TCommand<TBaseCaptureObjectLink> captureEndCommand;
    bool enabled = false;
    bool paused = false;
    Core::CEventProvider enableChangedEvent;
};

// A link whose Update copies the source's value into the target (same value
// type on both sides). A curve target keeps its own copy of the function, a
// text target its own copy of the text.
template <class Source, class Target> class TCaptureObjectLink : public TBaseCaptureObjectLink<Source, Target>
{
public:
    explicit TCaptureObjectLink(Source* source = nullptr) : TBaseCaptureObjectLink<Source, Target>(source) {}
    ~TCaptureObjectLink() override {}

    void Update() override
    {
        if (this->source && this->target)
            this->target->SetValue(this->source->GetValue());
    }
};

} // namespace Orvel::DataModel
