#pragma once

#include "OrvelExt/DXPlugin/MIDITimeline.h"
#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/DirectShow/PersistStream.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvel::Audio::Plugin
{
class CAudioPluginInternalsBase;
} // namespace Orvel::Audio::Plugin

namespace OrvelExt::DXPlugin
{

class CMediaParams;

// What the filter's host faces need of the filter.
class IDXPlugHostFacesOwner
{
public:
    // The filter lock (the processor's critical section).
    virtual DirectShow::CCritSec& GetFilterLock() = 0;
    virtual Orvel::Audio::Plugin::CAudioPluginInternalsBase& GetPluginCore() = 0;
    // The automation object, or null.
    virtual CMediaParams* GetAutomation() = 0;
    // The input format's sample rate (0 while unknown).
    virtual uint32_t GetInputSampleRate() = 0;
    // Parameters pushed to the block and outputs refreshed (after a state load).
    virtual void RefreshProcessor() = 0;
    // The face handed to the host's event sink with every event sent.
    virtual DirectShow::IMfxInputPort* GetInputPortFace() = 0;
    // The instrument description, or null.
    virtual DirectShow::IMfxInstrument* GetInstrument() = 0;
    virtual ~IDXPlugHostFacesOwner() {}
};

// The faces of the filter that hosts use besides streaming: the state chunk in
// the host's project (IPersistStream), the preset list, the editor's way in,
// and the DXi/MFX face with the host's timeline, its MIDI input and the
// control changes sent back. It keeps the host's event sink, tempo map and
// time converter, the timeline and the control changes waiting for their
// buffer.
//
// The IUnknown methods of all faces are the filter's (it delegates to its
// outer object); the filter supplies GetClassID.
//
// State chunk after the version text: a 32-bit count N, then N bytes of the
// "Preset" document's text with its terminating NUL. Loads refuse a count of 0
// or above MaxStateBytes, a chunk cut short and a text without its NUL, and
// change nothing then.
//
// Save, Load, the size estimate (which writes the state as Save does), the
// preset calls and the DXi/MFX calls take the filter lock, so that two host
// threads never write the plug-in core at once; the editor's faces do not.
// What a Load, a preset or MIDI input tells the host's automation callback
// reaches it after the lock is released (CFilterLockHold).
class CDXPlugHostFaces : public DirectShow::CPersistStream,
                         public DirectShow::IStaticFilterPreset,
                         public DirectShow::IMfxSoftSynth,
                         public DirectShow::IDXCustomData
{
public:
    // The largest state text accepted, its NUL included: what the document
    // loader accepts.
    static constexpr uint32_t MaxStateBytes = 64u * 1024u * 1024u + 1u;

    // owner outlives the faces.
    explicit CDXPlugHostFaces(IDXPlugHostFacesOwner& owner);
    // Releases the event sink, the time converter and the tempo map.
    ~CDXPlugHostFaces() override;
    CDXPlugHostFaces(const CDXPlugHostFaces&) = delete;
    CDXPlugHostFaces& operator=(const CDXPlugHostFaces&) = delete;

    // IStaticFilterPreset: the plug-in core's preset bank.
    HRESULT STDMETHODCALLTYPE GetPresetCount(LONG* count) override;
    // The name (ANSI code page) in UTF-16, cut to length - 1 characters and a
    // terminator. E_INVALIDARG for an index outside the bank or a length below
    // 1, E_POINTER for a null buffer.
    HRESULT STDMETHODCALLTYPE GetPresetName(LONG index, LPWSTR buffer, LONG length) override;
    // Applies the preset and takes an undo snapshot, under the filter lock.
    HRESULT STDMETHODCALLTYPE SelectPreset(LONG index) override;

    // IDXCustomData: plain pointers, no reference.
    Orvel::Audio::Plugin::IPluginGUIConnections* STDMETHODCALLTYPE GetGUIConnections() override;
    Orvel::Audio::Plugin::IPluginGUI* STDMETHODCALLTYPE GetGUI() override;

    // IMfxSoftSynth
    // Releases the held host interfaces and asks context for new ones; E_POINTER without a context.
    HRESULT STDMETHODCALLTYPE Connect(IUnknown* context) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE OnStart(LONG time) override;
    HRESULT STDMETHODCALLTYPE OnLoop(LONG loopStart, LONG loopEnd) override;
    HRESULT STDMETHODCALLTYPE OnStop() override;
    // Keeps the queue's control changes until their buffer; E_POINTER for a
    // null queue, E_OUTOFMEMORY when the list cannot grow, else the result of
    // the last queue call.
    HRESULT STDMETHODCALLTYPE OnEvents(DirectShow::IMfxEventQueue* queue) override;
    // Control changes drive parameters by the MIDI input settings; E_POINTER
    // for a null queue, else the result of the last queue call.
    HRESULT STDMETHODCALLTYPE OnInput(LONG time, DirectShow::IMfxDataQueue* queue) override;
    // The instrument's name lists; E_FAIL without an instrument.
    HRESULT STDMETHODCALLTYPE GetBankNumbers(int** banks, int* count) override;
    HRESULT STDMETHODCALLTYPE QueryPatchFlag(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE IsPatchValid(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE GetPatchNameList(int bank, DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetNoteNameList(int bank, int patch, DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetControllerNameList(DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetRpnNameList(DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetNrpnNameList(DirectShow::IMfxNameList** list) override;

    // For the processor's input port: keeps sink (reference added, the old one
    // released; null clears it); S_OK.
    HRESULT SetHostEventSink(DirectShow::IMfxEventSink* sink);
    // The held sink with a reference added (S_OK), or null (S_FALSE); E_POINTER for a null out.
    HRESULT GetHostEventSink(DirectShow::IMfxEventSink** sink);

    // Sends a control change for output parameter outputIndex (host index
    // hostIndex) at value, when a sink is held and the parameter's MIDI output
    // is enabled. Called under the filter lock; while the calling thread
    // defers its host calls (CFilterLockHold), the event is kept for
    // SendKeptControlChanges instead.
    void SendControlChange(int outputIndex, int hostIndex, float value);
    // Sends the kept control changes to the sink held now; called by the
    // streaming thread after a buffer, without the filter lock. Nothing is
    // allocated while the kept list has room.
    void SendKeptControlChanges();
    // Hands the waiting control changes due in the next frames frames to the
    // MIDI input; late ones are dropped. Called under the filter lock before
    // each buffer.
    void ProcessPendingCCEvents(int frames);
    // Counts processed frames (after each buffer and tail buffer).
    void AdvanceProcessedPosition(int64_t frames);

    int64_t TicksToSamples(LONG ticks);
    LONG SamplesToTicks(int64_t frames);

    const SHostTimeline& GetTimeline() const { return timeline; }
    const CPendingControlChanges& GetPendingControlChanges() const { return pending; }

protected:
    // CPersistStream hooks
    HRESULT WriteToStream(IStream* stream) override;
    HRESULT ReadFromStream(IStream* stream) override;
    int SizeMax() override;

private:
    void ReleaseHostInterfaces();
    HRESULT ReadState(IStream* stream);

    IDXPlugHostFacesOwner& owner;
    DirectShow::IMfxEventSink* eventSink = nullptr;
    DirectShow::IMfxTempoMap* tempoMap = nullptr;
    DirectShow::IMfxTimeConverter* timeConverter = nullptr;
    SHostTimeline timeline;
    CPendingControlChanges pending;
    // control changes kept under the filter lock, and those being sent
    std::vector<DirectShow::MfxEvent> keptEvents;
    std::vector<DirectShow::MfxEvent> sentEvents;
    std::atomic<bool> eventsKept{false};
};

} // namespace OrvelExt::DXPlugin
