#pragma once

#include <cstddef>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/DisconnectAndPause.h"

namespace Orvel::DataModel
{

// A link from a list of sources to a list of targets: a change of one source
// runs Update with that source, which combines the sources and writes the
// targets (normally every target but the one that changed). One object may be
// both a source and a target. Source is a read-only capture object type,
// Target a writable one over the same value type; the link owns neither.
//
// A new link is disabled, with empty lists. With trigger-on-modify set,
// adding, enabling and the mapping setters never run the link; source changes
// still do.
//
// Captures: a gesture on a source begins a capture on every target (but that
// source) that is not captured yet; the link marks the captures it began and
// the sources whose gesture it follows, and ends its captures when the last
// of those gestures ends (also while paused), when it is disabled, when its
// sources are removed, on Disconnect and on destruction. A capture it did not
// begin is never ended by it.
//
// Driven from one thread at a time, no lock; the updating and guard flags stop
// re-entry from the link's own writes.
template <class Source, class Target>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    typedef Source SourceType;
    typedef Target TargetType;

    TMultipleCaptureObjectLink() = default;
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    ~TMultipleCaptureObjectLink() override
    {
        const bool wasEnabled = enabled;
        enabled = false;
        EndCaptures();
        if (wasEnabled)
            enableChangedEvent.Notify();
        RemoveAllSources();
        targets.clear();
    }

    // Null is ignored. Registers on the source's capture-begin, capture-end
    // and value-changed events, then runs the link for this source (when
    // enabled, not paused and not trigger-on-modify).
    void AddSource(Source* source)
    {
        if (!source)
            return;
        SourceRecord record;
        record.source = source;
        record.captureBegin =
            Core::NewArgCommandWrapper(this, &TMultipleCaptureObjectLink::OnSourceCaptureBegin, source);
        record.captureEnd =
            Core::NewArgCommandWrapper(this, &TMultipleCaptureObjectLink::OnSourceCaptureEnd, source);
        record.valueChanged =
            Core::NewArgCommandWrapper(this, &TMultipleCaptureObjectLink::OnSourceValueChanged, source);
        source->GetCaptureBeginEvent().AddListener(record.captureBegin);
        source->GetCaptureEndEvent().AddListener(record.captureEnd);
        source->GetValueChangedEvent().AddListener(record.valueChanged);
        sources.push_back(record);
        OnSourceAdded();
        RunGuardedUpdate(source);
    }

    // Null is ignored. Appends the target, then runs the link without a
    // source (when enabled, not paused and not trigger-on-modify).
    void AddTarget(Target* target)
    {
        if (!target)
            return;
        targets.push_back(TargetRecord{target, false});
        RunGuardedUpdate(nullptr);
    }

    // Unregisters from every source and forgets them. Captures the link began
    // on its targets are ended, since no source can end them any more.
    void RemoveAllSources()
    {
        for (SourceRecord& record : sources)
        {
            record.source->GetCaptureBeginEvent().ReleaseListener(record.captureBegin, true);
            record.source->GetCaptureEndEvent().ReleaseListener(record.captureEnd, true);
            record.source->GetValueChangedEvent().ReleaseListener(record.valueChanged, true);
        }
        sources.clear();
        EndCaptures();
        OnSourcesRemoved();
    }

    // Ends the link's captures, forgets the targets, then the sources.
    void Disconnect() override
    {
        EndCaptures();
        targets.clear();
        RemoveAllSources();
    }

    int GetSourcesCount() const { return static_cast<int>(sources.size()); }
    Source* GetSource(int index) const { return sources[static_cast<std::size_t>(index)].source; }
    int GetTargetsCount() const { return static_cast<int>(targets.size()); }
    Target* GetTarget(int index) const { return targets[static_cast<std::size_t>(index)].target; }

    void SetTriggerOnModify(bool value) { triggerOnModify = value; }
    bool IsTriggerOnModify() const { return triggerOnModify; }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }

    // Disabling ends the link's captures. Enabling begins captures for the
    // sources that are captured, then runs the link without a source (unless
    // trigger-on-modify or paused). Notifies when the flag changes.
    void SetEnabled(bool value) override
    {
        const bool previous = enabled;
        if (!value)
        {
            enabled = false;
            EndCaptures();
        }
        else if (!enabled)
        {
            enabled = true;
            bool anyCaptured = false;
            for (const SourceRecord& record : sources)
                anyCaptured = anyCaptured || record.source->IsCaptured();
            if (anyCaptured)
                OnSourceCaptureBegin(nullptr);
            if (!triggerOnModify && !paused)
                RunGuardedUpdate(nullptr);
        }
        if (value != previous)
            enableChangedEvent.Notify();
    }

    bool IsPaused() const { return paused; }

    // Resuming an enabled link disables and enables it again (two
    // notifications of the enable-changed event).
    void SetPaused(bool value) override
    {
        if (value == paused)
            return;
        paused = value;
        if (!paused && enabled)
        {
            Core::IEnable& enableFace = *this;
            enableFace.SetEnabled(false);
            enableFace.SetEnabled(true);
        }
    }

    // True while the link holds captures it began on targets.
    bool IsCapturePropagated() const { return captured; }

    // Combines the sources and writes the targets; source is the one that
    // changed, or null.
    virtual void Update(Source* source) = 0;

protected:
    // Run after a source is added, after the sources are removed.
    virtual void OnSourceAdded() {}
    virtual void OnSourcesRemoved() {}

    // Source null: every source that is captured.
    virtual void OnSourceCaptureBegin(Source* source)
    {
        if (paused || !enabled || beginGuard)
            return;
        bool any = false;
        for (SourceRecord& record : sources)
            if (source ? record.source == source : record.source->IsCaptured())
                any = record.captured = true;
        if (!any)
            return;
        captured = true;
        beginGuard = true;
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            Target* target = targets[i].target;
            if (IsSourceFace(target, source) || target->IsCaptured())
                continue;
            targets[i].begun = true;
            target->BeginCapture();
        }
        beginGuard = false;
    }

    // Ends the link's captures when no followed gesture is left.
    virtual void OnSourceCaptureEnd(Source* source)
    {
        if (endGuard)
            return;
        for (SourceRecord& record : sources)
            if (record.source == source)
                record.captured = false;
        for (const SourceRecord& record : sources)
            if (record.captured)
                return;
        EndCaptures();
    }

    virtual void OnSourceValueChanged(Source* source)
    {
        if (paused || !enabled || updating)
            return;
        updating = true;
        Update(source);
        updating = false;
    }

    // True when the target's read-only face is the given source.
    static bool IsSourceFace(Target* target, const Source* source)
    {
        return source && static_cast<const Source*>(target) == source;
    }

    // Runs Update under the updating guard (nothing while an update runs).
    void RunUpdate(Source* source)
    {
        if (updating)
            return;
        updating = true;
        Update(source);
        updating = false;
    }

    // The mapping setters' rule: Update without a source when enabled and not
    // trigger-on-modify.
    void RefreshAfterSetting()
    {
        if (enabled && !triggerOnModify)
            RunUpdate(nullptr);
    }

    bool triggerOnModify = false;
    bool updating = false;

private:
    struct SourceRecord
    {
        Source* source = nullptr;
        Core::ICommand* captureBegin = nullptr;
        Core::ICommand* captureEnd = nullptr;
        Core::ICommand* valueChanged = nullptr;
        // The link follows this source's gesture.
        bool captured = false;
    };

    struct TargetRecord
    {
        Target* target;
        // The link began the target's current capture.
        bool begun;
    };

    void RunGuardedUpdate(Source* source)
    {
        if (!enabled || paused || triggerOnModify || updating)
            return;
        updating = true;
        Update(source);
        updating = false;
    }

    // Ends every capture the link began and forgets the followed gestures.
    void EndCaptures()
    {
        for (SourceRecord& record : sources)
            record.captured = false;
        if (!captured)
            return;
        captured = false;
        endGuard = true;
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            if (!targets[i].begun)
                continue;
            targets[i].begun = false;
            targets[i].target->EndCapture();
        }
        endGuard = false;
    }

    std::vector<SourceRecord> sources;
    std::vector<TargetRecord> targets;
    bool enabled = false;
    bool paused = false;
    bool beginGuard = false;
    bool endGuard = false;
    Core::CEventProvider enableChangedEvent;
    bool captured = false;
};

} // namespace Orvel::DataModel
