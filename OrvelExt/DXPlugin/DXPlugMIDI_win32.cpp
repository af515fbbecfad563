/*
 * Carries control changes and song time between the host and the plug-in. Connect asks the host
 * for its event sink, tempo map and time converter, and these stay referenced until the next
 * Connect or Disconnect. Incoming events wait in pending with their tick times.
 * ProcessPendingCCEvents hands them on through a queue to OnInput, which sets parameters on the
 * automation object. In the other direction SendControlChange makes an event from an output value
 * and sends it at once, or keeps it for SendKeptControlChanges while host calls are deferred. The
 * filter lock guards the host pointers, the pending events and the timeline.
 */
#include "OrvelExt/DXPlugin/DXPlugHostFaces_win32.h"

#include "OrvelExt/DXPlugin/DXPlugProcessor.h"
#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/MfxDataQueue_win32.h"

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"

#include <new>
#include <utility>

namespace OrvelExt::DXPlugin
{

using DirectShow::CAutoLock;

namespace
{

// The host's time converter seen by the tick arithmetic.
class CConverterView : public IHostTimeConverter
{
public:
    // The pointer is borrowed and may be null, since the callers below build the view before they
    // test the pointer. ConvertTime must not be called in that case.
    explicit CConverterView(DirectShow::IMfxTimeConverter* converter) : converter(converter) {}
    bool ConvertTime(uint32_t fromFormat, int64_t value, uint32_t toFormat, int64_t& result) override
    {
        DirectShow::MfxTime time;
        time.format = fromFormat;
        time.value = value;
        // On failure result keeps its old value, so the caller has to test the return value first.
        if (FAILED(converter->ConvertMfxTime(&time, toFormat)))
            return false;
        result = time.value;
        return true;
    }

private:
    DirectShow::IMfxTimeConverter* converter;
};

// The host's tempo map seen by the tick arithmetic.
class CTempoMapView : public IHostTempoMap
{
public:
    explicit CTempoMapView(DirectShow::IMfxTempoMap* map) : map(map) {}
    int32_t TicksToMsecs(int32_t ticks) override { return map->TicksToMsecs(ticks); }
    int32_t MsecsToTicks(int32_t msecs) override { return map->MsecsToTicks(msecs); }

private:
    DirectShow::IMfxTempoMap* map;
};

// Where the MIDI input puts parameter values: the automation object.
class CAutomationTarget : public IMIDIInputTarget
{
public:
    CAutomationTarget(CMediaParams& automation, DirectShow::CPersistStream& persistence)
        : automation(automation), persistence(persistence)
    {
    }

    bool IsBypassed() override
    {
        MP_DATA bypass = 0.0f;
        if (FAILED(automation.GetParam(0, &bypass)))
            return false;
        // Written as a negated comparison so that a NaN counts as bypassed, as it does in
        // CDXPlugProcessor::UpdateBypass. 0.49 gives false, 0.5 gives true.
        return !(bypass < 0.5f);
    }

    // A capture begins on the parameter (left open) and the value is set
    // through the callback face; the state becomes dirty.
    void ApplyParameter(int index, float value) override
    {
        if (index < 0 || uint32_t(index) >= automation.GetInputCount())
            return;
        DWORD indices[1] = {DWORD(index)};
        MP_DATA values[1] = {value};
        // The capture has to be open before the change is reported.
        // CDXPlugProcessor::FreeResources later ends the captures.
        automation.ParamsBeginCapture(indices, 1, values);
        automation.ParamsChanged(indices, 1, values);
        persistence.SetDirty(true);
    }

private:
    CMediaParams& automation;
    DirectShow::CPersistStream& persistence;
};

} // namespace

// Converts host ticks to sample frames at the input sample rate. The caller holds the filter lock,
// because Connect and Disconnect release the host pointers used here.
int64_t CDXPlugHostFaces::TicksToSamples(LONG ticks)
{
    CConverterView converter(timeConverter);
    CTempoMapView tempo(tempoMap);
    // A null argument tells the arithmetic that the host lacks that interface; the view itself is
    // never null and could not show it.
    return DXPlugin::TicksToSamples(ticks, timeConverter ? &converter : nullptr, tempoMap ? &tempo : nullptr,
                                    owner.GetInputSampleRate());
}

LONG CDXPlugHostFaces::SamplesToTicks(int64_t frames)
{
    CConverterView converter(timeConverter);
    CTempoMapView tempo(tempoMap);
    return DXPlugin::SamplesToTicks(frames, timeConverter ? &converter : nullptr, tempoMap ? &tempo : nullptr,
                                    owner.GetInputSampleRate());
}

// Replaces the sink and takes a reference of its own; null removes the sink.
HRESULT CDXPlugHostFaces::SetHostEventSink(DirectShow::IMfxEventSink* sink)
{
    CAutoLock lock(&owner.GetFilterLock());
    // The new sink is referenced before the old one is released. If both are the same object, the
    // reverse order could drop its last reference.
    if (sink)
        sink->AddRef();
    if (eventSink)
        eventSink->Release();
    eventSink = sink;
    return S_OK;
}

HRESULT CDXPlugHostFaces::GetHostEventSink(DirectShow::IMfxEventSink** sink)
{
    if (!sink)
        return E_POINTER;
    CAutoLock lock(&owner.GetFilterLock());
    *sink = eventSink;
    // S_FALSE is a success code and comes with a null pointer, so a caller that tests only with
    // SUCCEEDED must also test the pointer. With S_OK the caller owns a reference.
    if (!eventSink)
        return S_FALSE;
    eventSink->AddRef();
    return S_OK;
}

// Gives back the references taken in Connect or SetHostEventSink. The pointers are cleared
// afterwards, so a second call does nothing.
void CDXPlugHostFaces::ReleaseHostInterfaces()
{
    if (eventSink)
        eventSink->Release();
    if (timeConverter)
        timeConverter->Release();
    if (tempoMap)
        tempoMap->Release();
    eventSink = nullptr;
    timeConverter = nullptr;
    tempoMap = nullptr;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::Connect(IUnknown* context)
{
    CAutoLock lock(&owner.GetFilterLock());
    // The old interfaces go first, even for a null context: such a call disconnects the host and
    // still returns E_POINTER.
    ReleaseHostInterfaces();
    if (!context)
        return E_POINTER;
    // Each interface is optional. QueryInterface adds the reference that ReleaseHostInterfaces
    // gives back, and a missing interface leaves its member null, so Connect succeeds even if the
    // host offers none of them.
    void* face = nullptr;
    if (SUCCEEDED(context->QueryInterface(DirectShow::IID_IMfxEventSink, &face)))
        eventSink = static_cast<DirectShow::IMfxEventSink*>(face);
    face = nullptr;
    if (SUCCEEDED(context->QueryInterface(DirectShow::IID_IMfxTempoMap, &face)))
        tempoMap = static_cast<DirectShow::IMfxTempoMap*>(face);
    face = nullptr;
    if (SUCCEEDED(context->QueryInterface(DirectShow::IID_IMfxTimeConverter, &face)))
        timeConverter = static_cast<DirectShow::IMfxTimeConverter*>(face);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::Disconnect()
{
    CAutoLock lock(&owner.GetFilterLock());
    ReleaseHostInterfaces();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::OnStart(LONG time)
{
    CAutoLock lock(&owner.GetFilterLock());
    timeline.Start(TicksToSamples(time));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::OnLoop(LONG loopStart, LONG loopEnd)
{
    CAutoLock lock(&owner.GetFilterLock());
    timeline.Loop(TicksToSamples(loopStart), TicksToSamples(loopEnd));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::OnStop()
{
    CAutoLock lock(&owner.GetFilterLock());
    // Pending events and the timeline stay as they are when the host stops.
    return S_OK;
}

// Stores the control changes of the host's queue for later blocks. If reading fails part way, the
// events added before the failure stay pending.
HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::OnEvents(DirectShow::IMfxEventQueue* queue)
{
    if (!queue)
        return E_POINTER;
    CAutoLock lock(&owner.GetFilterLock());
    int count = 0;
    HRESULT result = queue->GetCount(&count);
    if (FAILED(result))
        return result;
    for (int i = 0; i < count; ++i)
    {
        DirectShow::MfxEvent event{};
        result = queue->GetAt(i, &event);
        if (FAILED(result))
            return result;
        if (event.type != DirectShow::MfxEventControlChange)
            continue;
        // The time stays in ticks here. It becomes a stream frame only in ProcessPendingCCEvents,
        // with the tempo map and timeline valid at that moment.
        const SMIDIShortMessage message{event.time, ControlChangeStatus(event.channel), event.controller,
                                        event.value, 0};
        if (!pending.Add(message))
            return E_OUTOFMEMORY;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::OnInput(LONG, DirectShow::IMfxDataQueue* queue)
{
    if (!queue)
        return E_POINTER;
    // the captures and values of the control changes reach the host after
    // the lock is released
    CFilterLockHold lock(owner.GetFilterLock(), owner.GetAutomation());
    int count = 0;
    HRESULT result = queue->GetCount(&count);
    if (FAILED(result))
        return result;
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& core = owner.GetPluginCore();
    Orvel::Audio::Plugin::CMIDIController& midi = core.GetMIDIController();
    // Reads one queue entry for ProcessMIDIInput, which sees only true or false. The HRESULT of
    // the latest GetAt stays in result, and OnInput returns it.
    auto read = [&](int index, SMIDIShortMessage& message)
    {
        DirectShow::MfxData data{};
        result = queue->GetAt(index, &data);
        if (FAILED(result))
            return false;
        message = FromMfxData(data);
        return true;
    };
    CMediaParams* automation = owner.GetAutomation();
    if (automation)
    {
        // This object is also passed as the persistent stream, so a parameter set by MIDI marks
        // the plug-in's state dirty.
        CAutomationTarget target(*automation, *this);
        ProcessMIDIInput(count, read, midi.GetInputCCSettings(), target, midi.GetLastMessage());
    }
    else
    {
        // nothing to drive: the last control change still reaches the editor
        class CNoTarget : public IMIDIInputTarget
        {
        public:
            bool IsBypassed() override { return true; }
            void ApplyParameter(int, float) override {}
        } none;
        ProcessMIDIInput(count, read, midi.GetInputCCSettings(), none, midi.GetLastMessage());
    }
    return result;
}

// Delivers the pending events for a block of the given number of frames, counted from the
// processed position. The position itself moves only in AdvanceProcessedPosition, so that call
// belongs after this one.
void CDXPlugHostFaces::ProcessPendingCCEvents(int frames)
{
    CAutoLock lock(&owner.GetFilterLock());
    if (pending.GetCount() == 0)
        return;
    // A local queue of the host's queue type lets stored events take the same path through OnInput
    // as data the host sends directly.
    CMfxDataQueue queue;
    pending.Deliver(
        timeline.processedPosition, frames,
        [this](const SMIDIShortMessage& message)
        { return timeline.StreamFrame(TicksToSamples(message.time)); },
        [&queue](const SMIDIShortMessage& message) { queue.Add(ToMfxData(message)); });
    int count = 0;
    // OnInput ignores its first argument. It takes the filter lock again on this thread, so the
    // lock has to be recursive.
    if (SUCCEEDED(queue.GetCount(&count)) && count > 0)
        OnInput(LONG(0xFFFFFFFF), &queue);
}

void CDXPlugHostFaces::AdvanceProcessedPosition(int64_t frames)
{
    // Takes no lock itself, while ProcessPendingCCEvents and SendControlChange read the position
    // under the filter lock.
    timeline.processedPosition += frames;
}

// Sends one output value as a control change. outputIndex selects the entry in the output CC
// settings; a missing sink, an index out of range or a setting that yields no message ends the
// call silently.
void CDXPlugHostFaces::SendControlChange(int outputIndex, int, float value)
{
    CAutoLock lock(&owner.GetFilterLock());
    if (!eventSink)
        return;
    const Orvel::Audio::Plugin::IConstMIDICCSettings& settings =
        owner.GetPluginCore().GetMIDIController().GetOutputCCSettings();
    if (outputIndex < 0 || outputIndex >= settings.GetCount())
        return;
    const Orvel::Audio::Plugin::IMIDICCSetting* setting = settings.GetAt(outputIndex);
    SControlChangeOutput output{};
    if (!setting || !MakeControlChangeOutput(*setting, value, output))
        return;
    DirectShow::MfxEvent event{};
    // The event is stamped with the processed position, converted back to the host's ticks.
    event.time = SamplesToTicks(timeline.HostFrameOfProcessedPosition());
    event.port = 0;
    event.channel = output.channel;
    event.type = DirectShow::MfxEventControlChange;
    event.controller = output.controller;
    event.value = output.value;
    CMediaParams* automation = owner.GetAutomation();
    if (automation && automation->DefersHostCalls())
    {
        // the sink may wait for a thread that waits for the filter lock: the
        // event is sent once the lock is released
        try
        {
            // The flag is set after the event is stored, so a failed push_back does not announce
            // an event that is not there.
            keptEvents.push_back(event);
            eventsKept.store(true);
        }
        catch (const std::bad_alloc&)
        {
            // no memory for it: the event is not sent
        }
        return;
    }
    eventSink->OnEvent(owner.GetInputPortFace(), event);
}

// Sends the events that SendControlChange kept. Call it without the filter lock, or the sink would
// again be called under it. sentEvents is read outside the lock, so two calls must not overlap.
void CDXPlugHostFaces::SendKeptControlChanges()
{
    // The atomic flag spares the lock when nothing was kept.
    if (!eventsKept.load())
        return;
    DirectShow::IMfxEventSink* sink = nullptr;
    {
        CAutoLock lock(&owner.GetFilterLock());
        // both lists keep their room
        std::swap(keptEvents, sentEvents);
        eventsKept.store(false);
        // The extra reference keeps the sink alive if Disconnect or SetHostEventSink releases it
        // while the events are being sent.
        sink = eventSink;
        if (sink)
            sink->AddRef();
    }
    if (sink)
    {
        for (const DirectShow::MfxEvent& event : sentEvents)
            sink->OnEvent(owner.GetInputPortFace(), event);
        sink->Release();
    }
    // Emptied even without a sink, which drops the events. The next swap relies on this list being
    // empty, or old events would be sent again.
    sentEvents.clear();
}

} // namespace OrvelExt::DXPlugin
