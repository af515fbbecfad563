/*
 * Joins a DirectShow filter with one input and one output pin to an audio processor and to the
 * host's automation. Media types are reduced to a plain wave format, tested, and only then stored
 * as the stream's formats. A sample enters through ReceiveSample, is cut at the automation's
 * change times and processed in ProcessSample, and goes downstream once the filter lock is free;
 * PlayTailAndEnd does the same without input. The streaming lock is taken before the filter lock,
 * so code that holds the filter lock must let go of it before it waits for streaming to finish.
 */
#include "OrvelExt/DXPlugin/DXPlug_win32.h"

#include "OrvelExt/DXPlugin/HostBuffer_win32.h"
#include "OrvelExt/DXPlugin/Registry_win32.h"

#include "OrvelExt/DirectShow/MediaType.h"

#include <mmreg.h>

#include <cstring>
#include <new>

namespace OrvelExt::DXPlugin
{

using DirectShow::CAutoLock;
using DirectShow::CMediaType;

namespace
{

// One second in the 100-nanosecond units of REFERENCE_TIME.
constexpr LONGLONG kUnitsPerSecond = 10000000;

// {00000001-0000-0010-8000-00AA00389B71}: integer samples in an extensible format.
constexpr GUID kSubFormatPcm = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
// The size of the extensible format block.
constexpr ULONG kExtensibleSize = 40;
// The bytes that follow the 18 of WAVEFORMATEX in the extensible block: 40 - 18 = 22.
constexpr WORD kExtensibleExtra = 22;

// The wave format of an audio type: false when the type is no audio, is
// temporally compressed, or has a format block below 18 bytes.
bool ReadWaveFormat(const AM_MEDIA_TYPE& type, SWaveFormat& format)
{
    if (type.majortype != MEDIATYPE_Audio || type.bTemporalCompression || type.pbFormat == nullptr ||
        type.cbFormat < sizeof(WAVEFORMATEX))
        return false;
    // Copied out, not read through a cast pointer: pbFormat is a plain byte block whose alignment
    // is not promised. The size test above covers exactly the bytes copied.
    WAVEFORMATEX wave;
    std::memcpy(&wave, type.pbFormat, sizeof(wave));
    format.formatTag = wave.wFormatTag;
    format.channels = wave.nChannels;
    format.samplesPerSec = wave.nSamplesPerSec;
    format.avgBytesPerSec = wave.nAvgBytesPerSec;
    format.blockAlign = wave.nBlockAlign;
    format.bitsPerSample = wave.wBitsPerSample;
    format.extraSize = wave.cbSize;
    format.subFormat = EWaveSubFormat::None;
    if (wave.wFormatTag == WAVE_FORMAT_EXTENSIBLE)
    {
        // Stays Other unless the block is long enough and also declares its extra bytes. A 40-byte
        // block with cbSize 0 is therefore Other, and its SubFormat is never looked at.
        format.subFormat = EWaveSubFormat::Other;
        if (type.cbFormat >= kExtensibleSize && wave.cbSize >= kExtensibleExtra)
        {
            WAVEFORMATEXTENSIBLE extensible;
            std::memcpy(&extensible, type.pbFormat, sizeof(extensible));
            if (extensible.SubFormat == kSubFormatPcm)
                format.subFormat = EWaveSubFormat::Pcm;
        }
    }
    return true;
}

// start (100-nanosecond units) in frames at rate, truncated toward zero,
// without overflowing for any time.
int64_t TimeToFrames(REFERENCE_TIME start, uint32_t rate)
{
    // Whole seconds and the remainder are converted apart, because start * rate could leave 64
    // bits. The remainder is below 10000000, so its product with a 32-bit rate fits. Example:
    // 15000000 (1.5 s) at 44100 gives 1 * 44100 + 5000000 * 44100 / 10000000 = 44100 + 22050 =
    // 66150 frames.
    const LONGLONG seconds = start / kUnitsPerSecond;
    const LONGLONG rest = start % kUnitsPerSecond;
    return seconds * LONGLONG(rate) + rest * LONGLONG(rate) / kUnitsPerSecond;
}

} // namespace

// ---- construction -------------------------------------------------------------

CDXPlug::CDXPlug(IUnknown* outer, HRESULT* result, const DirectShow::AMOVIESETUP_FILTER* setup,
                 REFCLSID propertyPage, Orvel::Audio::DSP::IFilter* block,
                 Orvel::Audio::Plugin::IPluginGUI* editor, double refreshRate,
                 const Orvel::DataModel::Objects::IConstProductInfo* product, IStaticSettings* configuration)
    : CDXPlugProcessor(result, block, editor, refreshRate, product, configuration),
      CBaseFilter(nullptr, outer, static_cast<CDXi*>(this),
                  setup != nullptr && setup->clsID != nullptr ? *setup->clsID : GUID_NULL),
      CDXPlugHostFaces(static_cast<IDXPlugHostFacesOwner&>(*this)), m_input(this, result),
      m_output(this, result), m_setup(setup), m_propertyPage(propertyPage),
      m_inputAdapters(GetCore().GetInputParamsInfo()),
      m_outputAdapters(block->GetOutputParamsInfo(), uint32_t(GetCore().GetInputParamsInfo().GetCount()))
{
    SetParamAdapters(&m_inputAdapters, &m_outputAdapters);
    // The processor base and both pins were given the same result pointer, so a failure in one of
    // them arrives here and the automation is not created.
    if (SUCCEEDED(*result))
    {
        CMediaParams* automation = nullptr;
        *result = CMediaParams::Create(GetOwner(), this, &block->GetInputParamsInfo(),
                                       &block->GetOutputParamsInfo(), &automation);
        if (SUCCEEDED(*result))
        {
            SetMediaParams(automation);
            // The adapters get their automation faces before ConnectGUI hands them to the core, so
            // nothing reached through the core meets an adapter that is still unconnected.
            m_inputAdapters.Connect(automation->GetMediaParams(), automation->GetUICallback());
            m_outputAdapters.Connect(automation->GetMediaParams(), automation->GetUICallback());
            GetCore().SetStateGuard(this);
            GetCore().ConnectGUI(&m_inputAdapters, &m_outputAdapters, &GetOutputCurveFactories());
            m_registeredAsSynth = IsRegisteredAsSynth();
        }
    }
    // Made even when construction has already failed; running out of memory here then replaces the
    // earlier code in *result.
    m_instrument = new (std::nothrow) CInstrument("Default");
    if (m_instrument == nullptr)
    {
        *result = E_OUTOFMEMORY;
        return;
    }
    // The filter's own reference, given back in the destructor.
    m_instrument->NonDelegatingAddRef();
    // Turns other success codes, such as S_FALSE, into S_OK; a failure from above is kept.
    if (SUCCEEDED(*result))
        *result = S_OK;
}

// The order matters. The tail thread works on this object, so it is waited for first. The editor
// and the core let go of the connections next, and the adapters are withdrawn before the
// automation object whose faces they were connected to is released.
CDXPlug::~CDXPlug()
{
    JoinUnconnectedTail();
    if (Orvel::Audio::Plugin::IPluginGUI* editor = GetCore().GetEditor())
        editor->SetGUIConnections(nullptr);
    GetCore().DisconnectGUI();
    GetCore().SetStateGuard(nullptr);
    SetParamAdapters(nullptr, nullptr);
    ReleaseMediaParams();
    if (m_instrument != nullptr)
        m_instrument->NonDelegatingRelease();
    m_instrument = nullptr;
}

// ---- interfaces ---------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDXPlug::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // the processor is no COM object: it is not handed out as one
    if (iid == IID_IDispatch)
        return E_NOINTERFACE;
    if (iid == IID_ISpecifyPropertyPages)
        return DirectShow::GetInterface(static_cast<ISpecifyPropertyPages*>(this), out);
    if (iid == IID_IPersistStream)
        return DirectShow::GetInterface(static_cast<IPersistStream*>(this), out);
    if (iid == DirectShow::IID_IDXCustomData)
        return DirectShow::GetInterface(static_cast<DirectShow::IDXCustomData*>(this), out);
    if (iid == DirectShow::IID_IStaticFilterPreset)
        return DirectShow::GetInterface(static_cast<DirectShow::IStaticFilterPreset*>(this), out);
    // When the filter is not registered as a synth, a request for either of these interfaces falls
    // through to the base class like an unknown one.
    if (m_registeredAsSynth)
    {
        if (iid == DirectShow::IID_IMfxInputPort)
            return DirectShow::GetInterface(static_cast<DirectShow::IMfxInputPort*>(this), out);
        if (iid == DirectShow::IID_IMfxSoftSynth)
            return DirectShow::GetInterface(static_cast<DirectShow::IMfxSoftSynth*>(this), out);
    }
    // These four faces belong to a separate automation object. It is absent when its creation
    // failed, and the requests then go on to the base class.
    if (CMediaParams* automation = GetMediaParams())
    {
        if (iid == __uuidof(IMediaParams))
            return DirectShow::GetInterface(automation->GetMediaParams(), out);
        if (iid == __uuidof(IMediaParamInfo))
            return DirectShow::GetInterface(automation->GetMediaParamInfo(), out);
        if (iid == __uuidof(IMediaParamsSetUICallback))
            return DirectShow::GetInterface(automation->GetSetUICallback(), out);
        if (iid == __uuidof(IMediaParamsUICallback))
            return DirectShow::GetInterface(automation->GetUICallback(), out);
    }
    return CBaseFilter::NonDelegatingQueryInterface(iid, out);
}

int CDXPlug::GetPinCount()
{
    return 2;
}

// Index 0 is the input and 1 the output, in step with GetPinCount; any other index gives null. The
// pins are members of the filter, and no reference is added for the caller.
DirectShow::CBasePin* CDXPlug::GetPin(int index)
{
    if (index == 0)
        return &m_input;
    if (index == 1)
        return &m_output;
    return nullptr;
}

const DirectShow::AMOVIESETUP_FILTER* CDXPlug::GetSetupData()
{
    return m_setup;
}

// The setup data's class wins; without it the answer is the class held by the base filter, which
// the constructor set to GUID_NULL in that case.
HRESULT STDMETHODCALLTYPE CDXPlug::GetClassID(CLSID* classId)
{
    if (classId == nullptr)
        return E_POINTER;
    *classId = m_setup != nullptr && m_setup->clsID != nullptr ? *m_setup->clsID : m_clsid;
    return S_OK;
}

// The one-element array comes from CoTaskMemAlloc and belongs to the caller, who frees it with
// CoTaskMemFree. The count is zero until the allocation has succeeded, so a failed call never
// announces an element that is not there.
HRESULT STDMETHODCALLTYPE CDXPlug::GetPages(CAUUID* pages)
{
    if (pages == nullptr)
        return E_POINTER;
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (pages->pElems == nullptr)
        return E_OUTOFMEMORY;
    pages->cElems = 1;
    pages->pElems[0] = m_propertyPage;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlug::SetEventSink(DirectShow::IMfxEventSink* sink)
{
    return SetHostEventSink(sink);
}

HRESULT STDMETHODCALLTYPE CDXPlug::GetEventSink(DirectShow::IMfxEventSink** sink)
{
    return GetHostEventSink(sink);
}

void CDXPlug::SendControlChange(int outputIndex, uint32_t hostIndex, float value)
{
    // The qualified name is needed: an unqualified call would find this method again, convert the
    // index back and recurse without end.
    CDXPlugHostFaces::SendControlChange(outputIndex, int(hostIndex), value);
}

// ---- what the host faces need -------------------------------------------------

DirectShow::CCritSec& CDXPlug::GetFilterLock()
{
    return *FilterLock();
}

Orvel::Audio::Plugin::CAudioPluginInternalsBase& CDXPlug::GetPluginCore()
{
    return GetCore();
}

CMediaParams* CDXPlug::GetAutomation()
{
    return GetMediaParams();
}

uint32_t CDXPlug::GetInputSampleRate()
{
    return GetInputFormat().samplesPerSec;
}

void CDXPlug::RefreshProcessor()
{
    Refresh();
}

void CDXPlug::RunStateWrite(Orvel::Core::ICommand& write)
{
    // a host thread holding the filter lock may be sending to this thread's
    // windows (the editor's state is read and written there): answer what it
    // sends while waiting
    while (!FilterLock()->TryLock())
    {
        // Peeking is what lets Windows dispatch the messages sent from other threads. PM_NOREMOVE
        // with PM_QS_SENDMESSAGE leaves posted messages in the queue, so no unrelated input is
        // handled in the middle of a write.
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // The release of the lock wakes nobody here, so the wait is limited to 1 ms and the lock
        // is tried again, whether or not a message came.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    }
    {
        // what the write tells the host reaches it after the lock is released
        CFilterLockHold hold(*FilterLock(), GetMediaParams());
        // The lock is held twice at this point, by TryLock and by the hold. This gives back the
        // first, so that the end of the hold really frees the lock.
        FilterLock()->Unlock();
        write.Execute();
        // Still under the lock: ProcessSample needs it too, so no buffer can be processed between
        // the write and the refresh.
        RefreshProcessor();
    }
}

DirectShow::IMfxInputPort* CDXPlug::GetInputPortFace()
{
    return static_cast<DirectShow::IMfxInputPort*>(this);
}

DirectShow::IMfxInstrument* CDXPlug::GetInstrument()
{
    return m_instrument;
}

// ---- media types --------------------------------------------------------------

HRESULT CDXPlug::CheckPinType(const AM_MEDIA_TYPE* type, bool input)
{
    if (type == nullptr)
        return E_POINTER;
    // The format must first be readable and of an accepted kind, which is the same test for both
    // pins; then the processor judges it for the given direction, and its code is returned
    // unchanged.
    SWaveFormat format;
    if (!ReadWaveFormat(*type, format) || !IsAcceptedWaveFormat(format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return input ? CheckInputFormat(format) : CheckOutputFormat(format);
}

HRESULT CDXPlug::CheckTypePair(const AM_MEDIA_TYPE* input, const AM_MEDIA_TYPE* output)
{
    HRESULT result = CheckPinType(input, true);
    if (FAILED(result))
        return result;
    result = CheckPinType(output, false);
    if (FAILED(result))
        return result;
    SWaveFormat in;
    SWaveFormat out;
    // The results need no test: CheckPinType has just read the same two types successfully.
    ReadWaveFormat(*input, in);
    ReadWaveFormat(*output, out);
    if (!IsAcceptedTransform(in, out))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return CDXPlugProcessor::CheckTransform(in, out);
}

HRESULT CDXPlug::SetInputType(const AM_MEDIA_TYPE* type)
{
    CAutoLock lock(FilterLock());
    const HRESULT result = CheckPinType(type, true);
    if (FAILED(result))
        return result;
    SWaveFormat format;
    ReadWaveFormat(*type, format);
    // The input format is stored before the automation learns the rate. Both happen under the
    // filter lock, so a buffer sees either the old pair or the new one.
    SetInputFormat(format);
    if (CMediaParams* automation = GetMediaParams())
        automation->SetSampleRate(format.samplesPerSec);
    return result;
}

HRESULT CDXPlug::SetOutputType(const AM_MEDIA_TYPE* type)
{
    CAutoLock lock(FilterLock());
    const HRESULT result = CheckPinType(type, false);
    if (FAILED(result))
        return result;
    SWaveFormat format;
    ReadWaveFormat(*type, format);
    SetOutputFormat(format);
    // The input's rate, although the output type is what changed: stream positions and change
    // times are counted in input frames.
    if (CMediaParams* automation = GetMediaParams())
        automation->SetSampleRate(GetInputFormat().samplesPerSec);
    return result;
}

HRESULT CDXPlug::SuggestOutputType(CMediaType* type)
{
    if (type == nullptr)
        return E_POINTER;
    const CMediaType& input = m_input.CurrentMediaType();
    if (input.Format() == nullptr || input.FormatLength() < sizeof(WAVEFORMATEX))
        return E_FAIL;
    // Starts as a full copy of the input's type, so whatever the processor does not choose,
    // including format bytes beyond WAVEFORMATEX, carries over to the suggestion.
    const HRESULT copied = type->Set(input);
    if (FAILED(copied))
        return copied;
    SWaveFormat format = GetInputFormat();
    const HRESULT result = SuggestOutputFormat(format);
    if (FAILED(result))
        return result;
    WAVEFORMATEX wave;
    std::memcpy(&wave, type->Format(), sizeof(wave));
    wave.wFormatTag = format.formatTag;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.samplesPerSec;
    wave.wBitsPerSample = format.bitsPerSample;
    // the frame size follows the channel count the processor chose
    wave.nBlockAlign = WORD(format.channels * (format.bitsPerSample / 8));
    // Two channels of 16 bits at 44100 Hz: 2 * (16 / 8) = 4 bytes a frame and 44100 * 4 = 176400
    // bytes a second.
    wave.nAvgBytesPerSec = wave.nSamplesPerSec * wave.nBlockAlign;
    std::memcpy(type->Format(), &wave, sizeof(wave));
    return result;
}

// ---- streaming ----------------------------------------------------------------

HRESULT CDXPlug::GetFreshBuffer(IMediaSample** sample, bool mayWait)
{
    *sample = nullptr;
    // Without AM_GBF_NOWAIT the call may block until downstream returns a buffer; with it, a lack
    // of free buffers comes back as a failure.
    const HRESULT result = m_output.GetDeliveryBuffer(sample, nullptr, nullptr, mayWait ? 0 : AM_GBF_NOWAIT);
    if (FAILED(result))
    {
        *sample = nullptr;
        return result;
    }
    // A success without a sample is turned into a failure, so callers may use the buffer whenever
    // the result succeeded.
    return *sample != nullptr ? S_OK : E_POINTER;
}

HRESULT CDXPlug::ReceiveSample(IMediaSample* sample)
{
    if (sample == nullptr)
        return E_POINTER;
    // Held until the sample has been delivered. It keeps the unconnected tail out, and Stop waits
    // on it for a buffer that is still on its way.
    CAutoLock streaming(&m_streamingLock);
    // what the buffer needs, read under the lock, so that the delivery
    // buffer can be waited for without it
    SWaveFormat inputFormat;
    SWaveFormat outputFormat;
    bool inPlace = false;
    {
        CAutoLock lock(FilterLock());
        inputFormat = GetInputFormat();
        outputFormat = GetOutputFormat();
        // Working in place needs identical formats and an input whose samples may be written;
        // otherwise a delivery buffer is fetched.
        inPlace = AreIdenticalFormats(inputFormat, outputFormat) && !m_input.IsReadOnly();
    }
    if (!m_output.IsConnected())
        return E_UNEXPECTED;
    const int32_t frames = WholeFrames(sample->GetActualDataLength(), inputFormat.blockAlign);

    IMediaSample* delivery = nullptr;
    if (!inPlace)
    {
        const HRESULT result = GetFreshBuffer(&delivery, true);
        if (FAILED(result))
            return result;
        // a buffer that cannot take the data is refused, never overrun
        if (!HoldsFrames(delivery->GetSize(), outputFormat.blockAlign, frames))
        {
            delivery->Release();
            return VFW_E_BUFFER_OVERFLOW;
        }
    }

    // From this call on ProcessSample owns the delivery buffer. It either releases it or returns
    // it, or the input sample in place, as ready with one reference, which is given back after
    // Deliver.
    IMediaSample* ready = nullptr;
    HRESULT result = ProcessSample(sample, delivery, inputFormat, outputFormat, inPlace, frames, &ready);
    // the control changes of the published outputs, without the filter lock
    SendKeptControlChanges();
    // Not always an error: an empty sample, or one for which the processor produced nothing, ends
    // here with S_OK and nothing is delivered.
    if (ready == nullptr)
        return result;
    // downstream may hold the sample for long (a paused renderer): the filter
    // lock is not held meanwhile
    result = m_output.Deliver(ready);
    ready->Release();
    return result;
}

HRESULT CDXPlug::ProcessSample(IMediaSample* sample, IMediaSample* delivery, const SWaveFormat& inputFormat,
                               const SWaveFormat& outputFormat, bool inPlace, int32_t frames,
                               IMediaSample** ready)
{
    *ready = nullptr;
    // what the buffer tells the host's automation (published outputs, MIDI
    // input) reaches it after the lock is released
    CFilterLockHold lock(*FilterLock(), GetMediaParams());
    // the stream may have stopped, flushed or changed its formats meanwhile
    HRESULT result = m_input.StreamingState();
    // The delivery buffer was sized for the formats read earlier, and the filter lock was free
    // while it was waited for. If either format has changed since, the sample is refused.
    if (result == S_OK && !(AreIdenticalFormats(inputFormat, GetInputFormat()) &&
                            AreIdenticalFormats(outputFormat, GetOutputFormat())))
        result = VFW_E_WRONG_STATE;
    if (result != S_OK)
    {
        if (delivery != nullptr)
            delivery->Release();
        return result;
    }

    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timesRead = false;
    // Only a discontinuous sample sets the position from its time stamp; the others continue from
    // the count of frames, so rounded time stamps cause no jumps. A start of 10000000 at 48000 Hz
    // puts the position at frame 48000.
    if (sample->IsDiscontinuity() == S_OK)
    {
        const HRESULT times = sample->GetTime(&start, &stop);
        if (times == S_OK || times == VFW_S_NO_STOP_TIME)
        {
            timesRead = true;
            m_streamPosition = TimeToFrames(start, inputFormat.samplesPerSec);
            // The sample gave no stop time, so the start stands in for it when the times are
            // copied to the delivery buffer.
            if (times == VFW_S_NO_STOP_TIME)
                stop = start;
        }
    }

    ProcessPendingCCEvents(frames);

    CMediaSampleMemory inputMemory;
    inputMemory.Attach(sample);
    HostBuffer input;
    input.frames = frames;
    input.byteOffset = 0;
    input.sample = &inputMemory;
    input.silent = inputMemory.ReportsSilence();

    CMediaParams* automation = GetMediaParams();
    // The list is a member reused for each buffer; without clearing, old times would remain when
    // there is no automation.
    m_changeTimes.Clear();
    if (automation != nullptr)
    {
        result = automation->GatherChangeTimes(m_streamPosition, m_streamPosition + frames, m_changeTimes);
        if (FAILED(result))
        {
            if (delivery != nullptr)
                delivery->Release();
            return result;
        }
    }

    // Either way one reference to target is held from here on: the delivery buffer's own, or the
    // one added to the input sample. Every exit below must release it or pass it on through ready.
    IMediaSample* target = inPlace ? sample : delivery;
    if (inPlace)
        sample->AddRef();
    else
    {
        if (timesRead)
            delivery->SetTime(&start, &stop);
        delivery->SetSyncPoint(sample->IsSyncPoint() == S_OK);
        delivery->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
        delivery->SetPreroll(sample->IsPreroll() == S_OK);
    }
    CMediaSampleMemory outputMemory;
    outputMemory.Attach(target);
    HostBuffer output;
    output.frames = frames;
    output.byteOffset = 0;
    output.sample = &outputMemory;
    output.silent = false;
    // A separate buffer starts out marked silent. In place the buffer already holds the input, so
    // it must not be marked.
    if (!inPlace)
    {
        output.silent = true;
        outputMemory.MarkSilent();
    }

    // one Process call per stretch between change times; each starts with the
    // automation values of its first frame
    int64_t current = m_streamPosition;
    const int64_t end = m_streamPosition + frames;
    int32_t done = 0;
    HRESULT processed = S_OK;
    bool processFailed = false;
    // Throughout, current equals m_streamPosition + done. Example with position 1000, 512 frames
    // and times 1000, 1200 and 1512: 1000 is the current frame and is skipped, 1200 yields a
    // stretch of 200 frames, and 1512 is the end and is skipped. The remaining 312 frames from
    // 1200 are processed after the loop.
    for (size_t i = 0; i < m_changeTimes.GetCount() && !processFailed; ++i)
    {
        const int64_t t = m_changeTimes[i];
        if (automation != nullptr)
        {
            result = automation->ApplyAutomation(current);
            if (FAILED(result))
            {
                target->Release();
                return result;
            }
        }
        if (t == current || t >= end)
            continue;
        const int32_t count = int32_t(t - current < frames - done ? t - current : frames - done);
        // A time before the current frame gives a negative count and is passed over.
        if (count <= 0)
            continue;
        input.frames = count;
        output.frames = count;
        processed = Process(current, &input, &output);
        if (FAILED(processed))
        {
            processFailed = true;
            break;
        }
        input.byteOffset += count * inputFormat.blockAlign;
        output.byteOffset += count * outputFormat.blockAlign;
        current = t;
        done += count;
    }
    // Times at or past the end are skipped above, so a buffer with frames always has a last
    // stretch here, and its code decides below whether the buffer is delivered. With no frames
    // Process is not called at all.
    if (!processFailed && done < frames)
    {
        if (automation != nullptr)
        {
            result = automation->ApplyAutomation(current);
            if (FAILED(result))
            {
                target->Release();
                return result;
            }
        }
        input.frames = frames - done;
        output.frames = frames - done;
        processed = Process(current, &input, &output);
    }

    // delivery of the whole buffer: the data when the processor produced
    // some; nothing for an empty buffer or when nothing was produced
    if (FAILED(processed))
    {
        // a failed buffer delivers nothing and leaves the position where the
        // sample put it
        target->Release();
        return processed;
    }
    result = S_OK;
    if (processed == S_OK && frames > 0)
    {
        result = target->SetActualDataLength(LONG(frames) * LONG(outputFormat.blockAlign));
        if (SUCCEEDED(result))
            *ready = target;
        else
            target->Release();
    }
    else
        target->Release();

    // The positions move on even when the processor produced nothing, so the next sample without a
    // discontinuity continues at the right frame.
    m_streamPosition += frames;
    AdvanceProcessedPosition(frames);
    PublishOutputs();
    return result;
}

HRESULT CDXPlug::PlayTailAndEnd(bool mayWait)
{
    const int64_t rate = GetInputFormat().samplesPerSec;
    // An upper bound for a processor that never reports the end of its tail. It is tested before
    // each buffer and the last buffer is not shortened, so the tail may pass it by less than one
    // buffer. A rate of 0 plays nothing.
    const int64_t maxFrames = rate > 0 ? rate * kMaxTailSeconds : 0;
    int64_t played = 0;
    HRESULT result = S_OK;
    bool tailInterrupted = false;
    while (true)
    {
        if (!m_output.IsConnected())
        {
            result = E_UNEXPECTED;
            break;
        }
        if (played >= maxFrames)
            break;
        // a fresh buffer each time: downstream may still hold the last one
        IMediaSample* buffer = nullptr;
        result = GetFreshBuffer(&buffer, mayWait);
        if (FAILED(result))
            break;

        int32_t frames = 0;
        {
            CFilterLockHold lock(*FilterLock(), GetMediaParams());
            // A stop or flush may have come while the buffer was waited for. The flag tells this
            // S_FALSE from the processor's own, which means the tail is over: the caller gets
            // S_FALSE for an interrupted tail and S_OK for a finished one.
            if (IsStopped() || m_input.IsFlushing())
            {
                buffer->Release();
                result = S_FALSE;
                tailInterrupted = true;
                break;
            }
            CMediaSampleMemory memory;
            memory.Attach(buffer);
            HostBuffer output;
            output.frames = WholeFrames(buffer->GetSize(), GetOutputFormat().blockAlign);
            output.byteOffset = 0;
            output.sample = &memory;
            output.silent = true;
            memory.MarkSilent();
            // A buffer too small for a single frame would never advance played, and the loop would
            // not end.
            if (output.frames <= 0)
            {
                buffer->Release();
                result = VFW_E_BUFFER_OVERFLOW;
                break;
            }
            ProcessPendingCCEvents(output.frames);
            // There is no input, so the processor gets null for it. S_OK means a filled buffer and
            // another round; any other code ends the tail without delivering this buffer.
            result = Process(m_streamPosition, nullptr, &output);
            if (result == S_OK)
            {
                frames = output.frames;
                result = buffer->SetActualDataLength(LONG(frames) * LONG(GetOutputFormat().blockAlign));
                m_streamPosition += frames;
                AdvanceProcessedPosition(frames);
                played += frames;
            }
        }
        // delivered without the filter lock, as in Receive
        if (result == S_OK)
            result = m_output.Deliver(buffer);
        buffer->Release();
        if (result != S_OK)
            break;
    }
    // Sent after the last tail buffer, and also when the tail failed or was interrupted, as long
    // as the output is connected.
    if (m_output.IsConnected())
        m_output.DeliverEndOfStream();
    // S_FALSE from the processor: the tail is over, as it should be
    return result == S_FALSE && !tailInterrupted ? S_OK : result;
}

// With no connected output there is nobody to tell, which counts as success; the other two
// forwarders follow the same rule.
HRESULT CDXPlug::ForwardBeginFlush()
{
    if (!m_output.IsConnected())
        return S_OK;
    return m_output.DeliverBeginFlush();
}

HRESULT CDXPlug::ForwardEndFlush()
{
    if (!m_output.IsConnected())
        return S_OK;
    return m_output.DeliverEndFlush();
}

HRESULT CDXPlug::ForwardNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    if (!m_output.IsConnected())
        return S_OK;
    return m_output.DeliverNewSegment(start, stop, rate);
}

// ---- states -------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CDXPlug::Stop()
{
    HRESULT result = S_OK;
    {
        // the captures ended here reach the host after the lock is released
        CFilterLockHold lock(*FilterLock(), GetMediaParams());
        // A filter that is already stopped skips only this part; the waits below are made
        // regardless.
        if (m_State != State_Stopped)
        {
            result = CBaseFilter::Stop();
            if (SUCCEEDED(result))
                FreeResources();
        }
    }
    // a buffer still on its way downstream arrives (or is turned away by the
    // stopped filters) before Stop returns; the pins may be disconnected then
    {
        CAutoLock streaming(&m_streamingLock);
    }
    // The filter lock must be free here: the tail thread takes it for each buffer, and waiting
    // with it held would deadlock.
    JoinUnconnectedTail();
    ClearRunning();
    return result;
}

HRESULT STDMETHODCALLTYPE CDXPlug::Pause()
{
    // the captures begun here reach the host after the lock is released
    CFilterLockHold lock(*FilterLock(), GetMediaParams());
    HRESULT result = S_OK;
    if (m_State != State_Paused)
    {
        // Remembered now because the base class's Pause changes m_State. Initialize below is the
        // counterpart of FreeResources in Stop, so it runs only when leaving the stopped state.
        const bool fromStopped = m_State == State_Stopped;
        // a running stream that pauses keeps its position
        if (fromStopped)
            m_streamPosition = 0;
        result = CBaseFilter::Pause();
        if (fromStopped && SUCCEEDED(result))
            Initialize();
        if (SUCCEEDED(result) && !m_input.IsConnected())
        {
            // an unconnected input is not activated by the base filter: its
            // stream starts here
            if (fromStopped)
                m_input.Active();
            StartUnconnectedTail();
        }
    }
    ClearRunning();
    return result;
}

HRESULT STDMETHODCALLTYPE CDXPlug::Run(REFERENCE_TIME start)
{
    // a stopped filter pauses first: the captures begun there reach the host
    // after this lock is released (an inner hold would deliver them while it
    // is still held here)
    CFilterLockHold lock(*FilterLock(), GetMediaParams());
    const HRESULT result = CBaseFilter::Run(start);
    // When the filter came from stopped, Pause has already started the tail, and the thread handle
    // makes this second call do nothing.
    if (SUCCEEDED(result) && !m_input.IsConnected())
        StartUnconnectedTail();
    return result;
}

void CDXPlug::StartUnconnectedTail()
{
    // one tail per stream
    if (m_tailThread != nullptr || m_input.IsAtEndOfStream())
        return;
    // Both callers hold the filter lock, so the handle is stored before JoinUnconnectedTail can
    // look for it. The handle stays set after the thread has ended, until that join, which keeps a
    // second tail from starting.
    m_tailThread = CreateThread(nullptr, 0, &CDXPlug::UnconnectedTailThread, this, 0, nullptr);
    // without a thread the tail is played here, taking only free buffers
    if (m_tailThread == nullptr)
        m_input.HandleEndOfStream(false);
}

void CDXPlug::JoinUnconnectedTail()
{
    // The handle is taken out under the lock, so of two callers only one waits and closes it. The
    // wait itself is made without the lock, which the thread needs in order to finish.
    HANDLE thread = nullptr;
    {
        CAutoLock lock(FilterLock());
        thread = m_tailThread;
        m_tailThread = nullptr;
    }
    if (thread == nullptr)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

DWORD WINAPI CDXPlug::UnconnectedTailThread(void* self)
{
    auto* plug = static_cast<CDXPlug*>(self);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // a Stop meanwhile ends the tail; the filter lives until Stop or the
        // destructor has waited for this thread
        CAutoLock streaming(plug->StreamingLock());
        plug->m_input.HandleEndOfStream(true);
    }
    // Only a successful CoInitializeEx is balanced, and S_FALSE counts as one.
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

} // namespace OrvelExt::DXPlugin
