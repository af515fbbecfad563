#pragma once

#include "OrvelExt/DXPlugin/DXPlugHostFaces_win32.h"
#include "OrvelExt/DXPlugin/DXPlugPins_win32.h"
#include "OrvelExt/DXPlugin/DXPlugProcessor.h"
#include "OrvelExt/DXPlugin/HostBuffer.h"
#include "OrvelExt/DXPlugin/MediaTypeCheck.h"
#include "OrvelExt/DXPlugin/InstrumentNames_win32.h"
#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/ParamEnvelope.h"
#include "OrvelExt/DXPlugin/ParamsAdapter.h"

#include "OrvelExt/DirectShow/BaseFilter.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/DirectShow/SetupData.h"

#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <windows.h>
#include <dshow.h>
#include <ocidl.h>

#include <cstdint>

namespace OrvelExt::DXPlugin
{

// The plug-in as the host sees it: a DirectShow audio transform filter with
// the pins "Input" and "Output", and the object that carries the host's
// automation, the DXi/MFX faces, the state persistence, the preset list and
// the property page. The processor base does the audio work; the filter lock
// is the processor's critical section.
//
// The streaming thread holds the filter lock while it processes one received
// buffer (automation, processing, output publishing), but not while it waits
// for a delivery buffer or delivers downstream: a downstream filter that holds
// a sample (a paused renderer) never keeps the host's calls, the state changes
// or the state chunk waiting. The streaming lock spans a buffer's whole way,
// delivery included; Stop waits for it after the pins went inactive, so no
// delivery is under way when Stop returns. Lock order: streaming, then filter.
// Flushing reaches downstream before it waits for the filter lock. The host's
// automation callback is never called with the filter lock held: what it is
// to be told (published outputs, captures of the stream's start and stop,
// MIDI input) is kept and told after the lock is released, and so are the
// control changes for the host's MIDI event sink. The output pin's
// QueryInterface takes no filter lock. The editor's state writes (its preset
// loads, undo and redo) take the filter lock through a hold, as the host's
// state calls do (the core's state guard); while that thread waits for the
// lock it answers the messages sent to its windows, because a host thread
// that holds the lock may be waiting for the editor's window.
class CDXPlug : public CDXPlugProcessor,
                public DirectShow::CBaseFilter,
                public ISpecifyPropertyPages,
                public CDXPlugHostFaces,
                private IDXPlugHostFacesOwner,
                private Orvel::Audio::Plugin::IPluginStateGuard
{
public:
    // outer: the controlling unknown of an aggregate, or null; result: set to
    // a failure when construction fails; setup: the filter's setup records
    // (never null, they outlive the filter); propertyPage: the class of the
    // filter's property page; block (taken over, never null) and editor
    // (taken over, may be null); refreshRate: the outputs' refresh rate in Hz;
    // product: the plug-in's descriptor (copied, may be null); configuration:
    // the plug-in core's settings (not owned), the process-wide ones when null.
    CDXPlug(IUnknown* outer, HRESULT* result, const DirectShow::AMOVIESETUP_FILTER* setup,
            REFCLSID propertyPage, Orvel::Audio::DSP::IFilter* block,
            Orvel::Audio::Plugin::IPluginGUI* editor, double refreshRate,
            const Orvel::DataModel::Objects::IConstProductInfo* product,
            IStaticSettings* configuration = nullptr);
    ~CDXPlug() override;
    CDXPlug(const CDXPlug&) = delete;
    CDXPlug& operator=(const CDXPlug&) = delete;

    ORVEL_DECLARE_IUNKNOWN

    // IDispatch is refused; then the property page, persistence, custom-data
    // and preset faces; the synth faces only when registered as a synth; the
    // automation faces; last the base filter's interfaces.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    // CBaseFilter
    int GetPinCount() override;
    DirectShow::CBasePin* GetPin(int index) override;
    const DirectShow::AMOVIESETUP_FILTER* GetSetupData() override;
    // IPersist, IPersistStream: the class of the setup records.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;

    // ISpecifyPropertyPages: the one property page.
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;

    // The processor's IMfxInputPort: the host's event sink.
    HRESULT STDMETHODCALLTYPE SetEventSink(DirectShow::IMfxEventSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetEventSink(DirectShow::IMfxEventSink** sink) override;
    // The processor's control-change output.
    void SendControlChange(int outputIndex, uint32_t hostIndex, float value) override;

    // What the pins call.
    // The media-type test of one pin's type (input or output direction).
    HRESULT CheckPinType(const AM_MEDIA_TYPE* type, bool input);
    // Both pass, then the same rate, sample type and bit depth, then the
    // processor's transform check.
    HRESULT CheckTypePair(const AM_MEDIA_TYPE* input, const AM_MEDIA_TYPE* output);
    HRESULT SetInputType(const AM_MEDIA_TYPE* type);
    HRESULT SetOutputType(const AM_MEDIA_TYPE* type);
    // The input format adjusted for the output into the caller's type.
    HRESULT SuggestOutputType(DirectShow::CMediaType* type);
    HRESULT ReceiveSample(IMediaSample* sample);
    // The tail in fresh buffers (at most kMaxTailSeconds of audio), then one
    // end of stream downstream. mayWait: delivery buffers may be waited for.
    HRESULT PlayTailAndEnd(bool mayWait);
    HRESULT ForwardBeginFlush();
    HRESULT ForwardEndFlush();
    HRESULT ForwardNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    CDXPlugInputPin& InputPin() { return m_input; }
    CDXPlugOutputPin& OutputPin() { return m_output; }
    DirectShow::CCritSec* FilterLock() { return static_cast<CDXi*>(this); }
    // Held by the thread that streams a buffer or the end of stream.
    DirectShow::CCritSec* StreamingLock() { return &m_streamingLock; }
    bool IsRegisteredSynth() const { return m_registeredAsSynth; }
    int64_t GetStreamPosition() const { return m_streamPosition; }
    CDXParamsAdapter& InputAdapters() { return m_inputAdapters; }
    CConstDXParamsAdapter& OutputAdapters() { return m_outputAdapters; }

    // The longest tail played at end of stream, in seconds of audio.
    static constexpr int kMaxTailSeconds = 10;

private:
    // IDXPlugHostFacesOwner
    DirectShow::CCritSec& GetFilterLock() override;
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& GetPluginCore() override;
    CMediaParams* GetAutomation() override;
    uint32_t GetInputSampleRate() override;
    void RefreshProcessor() override;
    DirectShow::IMfxInputPort* GetInputPortFace() override;
    DirectShow::IMfxInstrument* GetInstrument() override;

    // IPluginStateGuard
    void RunStateWrite(Orvel::Core::ICommand& write) override;

    // A fresh delivery buffer (no times, no marks); mayWait false asks the
    // allocator not to wait for a free one.
    HRESULT GetFreshBuffer(IMediaSample** sample, bool mayWait);
    // With the input unconnected, the tail is played on a thread of its own
    // when the stream starts: a renderer downstream holds the first buffer
    // while paused, so the state change itself must not deliver it. Start
    // runs under the filter lock; Join waits for the thread, without it.
    void StartUnconnectedTail();
    void JoinUnconnectedTail();
    static DWORD WINAPI UnconnectedTailThread(void* self);

    // The buffer's work under the filter lock; *ready receives the sample to
    // deliver (with the filter's reference), or null when there is none.
    HRESULT ProcessSample(IMediaSample* sample, IMediaSample* delivery, const SWaveFormat& inputFormat,
                          const SWaveFormat& outputFormat, bool inPlace, int32_t frames,
                          IMediaSample** ready);

    DirectShow::CCritSec m_streamingLock;
    HANDLE m_tailThread = nullptr;
    CDXPlugInputPin m_input;
    CDXPlugOutputPin m_output;
    int64_t m_streamPosition = 0;
    const DirectShow::AMOVIESETUP_FILTER* m_setup;
    CLSID m_propertyPage;
    CInstrument* m_instrument = nullptr;
    bool m_registeredAsSynth = true;
    CDXParamsAdapter m_inputAdapters;
    CConstDXParamsAdapter m_outputAdapters;
    // kept across buffers so that gathering allocates only when it grows
    CChangeTimes m_changeTimes;
};

} // namespace OrvelExt::DXPlugin
