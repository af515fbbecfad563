/*
 * Runs the DSP block on the host's sample buffers and keeps its parameters in step with the
 * automation object. Initialize prepares the block, Process handles each buffer, PublishOutputs
 * reports output values and curves, and FreeResources ends the captures and frees the buffers. The
 * running flag decides who may touch the block: Process sets it, and while it is clear Refresh may
 * update the block from another thread. Both push parameters through PushParams, which shares
 * lastPushed, variations and changed between calls. In the automation object index 0 is the
 * bypass, followed by the block's inputs and then its outputs.
 */
#include "OrvelExt/DXPlugin/DXPlugProcessor.h"

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Core/AutoLock.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace OrvelExt::DXPlugin
{

namespace
{

using Orvel::Audio::DSP::CAudioStream;
using Orvel::Audio::DSP::CAudioStreams;
using Orvel::Audio::DSP::IFilter;

// One entry each for values, slopes and curvatures, which PushParams fills as entries 0, 1 and 2.
constexpr int kMaxOrder = 3;

Orvel::Audio::Plugin::CAudioPluginInternalsBase::IStaticSettings*
ChooseConfiguration(Orvel::Audio::Plugin::CAudioPluginInternalsBase::IStaticSettings* configuration)
{
    // A null configuration selects the plug-in's global one.
    if (configuration)
        return configuration;
    return &Orvel::Audio::Plugin::CAudioPluginInternals::GetPluginConfig();
}

int BlockInputCount(const IFilter* block)
{
    return block ? block->GetInputParamsInfo().GetCount() : 0;
}

// Channel c of 'frames' interleaved frames of 'channels' channels.
void SetStreams(CAudioStream* streams, int streamCount, float* data, int channels, int frames)
{
    // With 2 channels and 4 frames, channel 1 gets offset 1, a total of 8 and a step of 2, which
    // are the floats 1, 3, 5 and 7.
    for (int c = 0; c < streamCount; ++c)
        streams[c].Set(data, c, channels * frames, channels);
}

// The two records lie in one sample's memory.
bool SameMemory(HostBuffer& a, HostBuffer& b)
{
    if (!a.sample || !b.sample)
        return false;
    if (a.sample == b.sample)
        return true;
    int32_t sizeA = 0;
    int32_t sizeB = 0;
    const uint8_t* memoryA = a.sample->GetMemory(sizeA);
    // Two different sample objects can share one buffer, so the start addresses are compared. The
    // sizes are fetched only because GetMemory returns them, and a null address does not count as
    // shared.
    return memoryA && memoryA == b.sample->GetMemory(sizeB);
}

} // namespace

CDXPlugProcessor::CDXPlugProcessor(HRESULT* /*result*/, Orvel::Audio::DSP::IFilter* block,
                                   Orvel::Audio::Plugin::IPluginGUI* editor, double outputRefreshRate,
                                   const Orvel::DataModel::Objects::IConstProductInfo* productInfo,
                                   IStaticSettings* configuration)
    : core(block, outputRefreshRate, editor, productInfo, ChooseConfiguration(configuration)),
      lastPushed(BlockInputCount(block)), variations(kMaxOrder, BlockInputCount(block))
{
    {
        // The factories read the block's curves and keep the address of the core's lock, so they
        // are built while it is held and must not outlive the core.
        Orvel::Core::CAutoLock lock(core.GetLock());
        curveFactories = std::make_unique<Orvel::Audio::Plugin::CConstMTCaptureCurveFactories>(
            core.GetFilter()->GetOutputCurvesInfo(), core.GetFilter()->GetOutputCurves(), &core.GetLock());
    }
    // Process converts integer samples in a single buffer only once this is set.
    ready = true;
}

CDXPlugProcessor::~CDXPlugProcessor()
{
    FreeBuffers();
    // Gives up the hold on the automation object.
    SetMediaParams(nullptr);
}

CFilterLockHold::CFilterLockHold(CCritSec& filterLock, CMediaParams* params)
    : lock(filterLock), automation(params)
{
    // The lock is taken before deferring begins, so the deferral starts and ends under the lock.
    lock.Lock();
    if (automation)
        deferring = automation->DeferHostCalls();
}

// Deferring stops under the lock, but the collected calls go out after Unlock: the host may wait
// for a thread that itself waits for the filter lock. Only a hold whose DeferHostCalls returned
// true stops the deferral and delivers.
CFilterLockHold::~CFilterLockHold()
{
    if (deferring)
        automation->StopDeferringHostCalls();
    lock.Unlock();
    if (deferring)
        automation->DeliverHostCalls();
}

HRESULT CDXPlugProcessor::Start()
{
    return S_OK;
}

// Returns the block's output channels, or its input channels if it has no outputs: 0 outputs and 2
// inputs give 2. A result of 0 means that the block declares no channels, and the format checks
// then accept any count.
int CDXPlugProcessor::GetDeclaredChannels() const
{
    const IFilter* block = core.GetFilter();
    if (!block)
        return 0;
    const Orvel::Audio::DSP::IProcessInfo& info = block->GetProcessInfo();
    const int outputs = info.GetOutputsInfo().GetCount();
    if (outputs > 0)
        return outputs;
    return info.GetInputsInfo().GetCount();
}

HRESULT CDXPlugProcessor::CheckInputFormat(const SWaveFormat& format)
{
    return CheckOutputFormat(format);
}

HRESULT CDXPlugProcessor::CheckOutputFormat(const SWaveFormat& format)
{
    const int declared = GetDeclaredChannels();
    if (declared == 0 || int(format.channels) == declared)
        return S_OK;
    return kTypeNotAccepted;
}

HRESULT CDXPlugProcessor::CheckTransform(const SWaveFormat& input, const SWaveFormat& output)
{
    if (input.channels != output.channels)
        return kTypeNotAccepted;
    // Both sides are read and written in one sample type: an integer side
    // paired with a float side, or two bit depths, would be converted with the
    // wrong sizes.
    const ESampleType type = GetSampleType(input.formatTag, input.bitsPerSample);
    // None is tested by itself because two unsupported formats would otherwise compare as equal
    // and pass.
    if (type == ESampleType::None || type != GetSampleType(output.formatTag, output.bitsPerSample))
        return kTypeNotAccepted;
    return S_OK;
}

// Changes only the channel count, and leaves the format as it came when the block declares no
// channels.
HRESULT CDXPlugProcessor::SuggestOutputFormat(SWaveFormat& format)
{
    const int declared = GetDeclaredChannels();
    if (declared > 0)
        format.channels = uint16_t(declared);
    return S_OK;
}

// Does nothing here. PublishDueOutputs calls it for every output value it publishes.
void CDXPlugProcessor::SendControlChange(int, uint32_t, float) {}

void CDXPlugProcessor::SetMediaParams(CMediaParams* params)
{
    // Setting the same object again must do nothing, or its hold would be released while it is
    // still in use.
    if (automation == params)
        return;
    // The member is replaced before the old object is released, so code that runs during the
    // release no longer finds the old object. No hold is added for the new one.
    CMediaParams* old = automation;
    automation = params;
    if (old)
        old->ReleaseHold();
}

void CDXPlugProcessor::RefreshParams()
{
    Refresh();
}

void CDXPlugProcessor::NotifyParamChanged(uint32_t index)
{
    // Changes reported before both adapters exist are ignored.
    if (inputAdapters && outputAdapters)
        NotifyParamAdapter(*inputAdapters, *outputAdapters, index);
}

bool CDXPlugProcessor::IsRunning() const
{
    Orvel::Core::CAutoLock lock(running);
    return running.GetValue();
}

// From here on Refresh may work on the block again, until the next Process call sets the flag.
void CDXPlugProcessor::ClearRunning()
{
    Orvel::Core::CAutoLock lock(running);
    running.SetValue(false);
}

// Makes room for count floats; the old contents are lost when the buffer grows. With a capacity of
// 1024 a count of 960 keeps the buffer, while 2048 replaces it. A count of 0 succeeds even if the
// buffer is null.
bool CDXPlugProcessor::GrowBuffer(std::unique_ptr<float[]>& buffer, int64_t& capacity, int64_t count)
{
    if (count <= capacity)
        return true;
    // The old buffer is freed first, so both never exist together. If the allocation then fails, a
    // capacity of 0 matches the null buffer.
    buffer.reset();
    capacity = 0;
    buffer.reset(NewFloatBuffer(count));
    if (!buffer)
        return false;
    capacity = count;
    return true;
}

float* CDXPlugProcessor::NewFloatBuffer(int64_t count)
{
    // The limit keeps the size in bytes within size_t. This matters in a 32-bit process, where it
    // is 1073741823 floats.
    if (count <= 0 || uint64_t(count) > uint64_t(SIZE_MAX / sizeof(float)))
        return nullptr;
    return new (std::nothrow) float[size_t(count)];
}

void CDXPlugProcessor::FreeBuffers()
{
    inputBuffer.reset();
    inputCapacity = 0;
    outputBuffer.reset();
    outputCapacity = 0;
}

// Compares each input's envelope with the value pushed last and fills values, slopes and
// curvatures for a block of the given length. It overwrites lastPushed, so each call consumes the
// changes it finds and must be followed by handing variations to the block.
void CDXPlugProcessor::PushParams(int frames)
{
    variations.SetCount(0);
    if (!automation)
        return;
    // A ramp in the last block counts as a change in this one, so the block gets its settled value
    // once more. After a ramp in block 1, a steady block 2 still pushes and block 3 has nothing
    // left to push.
    const bool changedBefore = changed;
    changed = false;
    bool anyChange = false;
    bool anySlope = false;
    bool anyCurvature = false;
    Orvel::Audio::DSP::CParamsValues* values = variations.GetEntry(0);
    Orvel::Audio::DSP::CParamsValues* slopes = variations.GetEntry(1);
    Orvel::Audio::DSP::CParamsValues* curvatures = variations.GetEntry(2);
    const int count = lastPushed.GetCount();
    const uint32_t envelopes = automation->GetCount();
    // The bypass occupies envelope 0, so input i reads envelope i + 1. The loop ends at the
    // shorter of the two lists.
    for (int i = 0; i < count && uint32_t(i) + 1 < envelopes; ++i)
    {
        const SEnvelopeState state = automation->GetEnvelope(uint32_t(i) + 1).GetState();
        const SParamPush push = ComputeParamPush(state, lastPushed.GetValue(i), frames);
        values->SetValue(i, push.value);
        slopes->SetValue(i, push.slope);
        curvatures->SetValue(i, push.curvature);
        anyChange = anyChange || push.changed;
        changed = changed || push.ramp;
        anySlope = anySlope || push.slope != 0.0f;
        anyCurvature = anyCurvature || push.curvature != 0.0f;
        lastPushed.SetValue(i, state.effectiveValue);
    }
    // Set last, because the count depends on what the whole loop found. A count of 0 tells Refresh
    // that there is nothing to set.
    variations.SetCount(ChooseVariationsOrder(anyCurvature, anySlope, anyChange || changedBefore));
}

void CDXPlugProcessor::UpdateBypass()
{
    if (!automation || automation->GetCount() == 0)
        return;
    // Below 0.5 the block is active, from 0.5 on it is bypassed. The manager is called only when
    // the state differs, so a steady value does not set the bypass again in every block.
    const bool active = automation->GetEnvelope(0).GetEffectiveValue() < 0.5f;
    Orvel::Audio::DSP::CFilterBypassManager& bypass = core.GetBypassManager();
    if (active != bypass.IsActive())
        bypass.SetBypass(!active);
}

// Processes one buffer; a null input means that only the block's tail is wanted. S_OK means the
// output holds valid samples, S_FALSE that there is nothing to deliver. The caller holds the
// filter lock.
HRESULT CDXPlugProcessor::Process(int64_t /*position*/, HostBuffer* input, HostBuffer* output)
{
    IFilter* block = core.GetFilter();
    if (!output || !block)
        return S_FALSE;
    // Taking the lock waits for a Refresh in progress. Once the flag is set, later Refresh calls
    // return at once, and the block and variations belong to this thread.
    if (!running.GetValue())
    {
        Orvel::Core::CAutoLock lock(running);
        running.SetValue(true);
    }

    const int frames = output->frames;
    if (frames < 0)
        return S_FALSE;
    const ESampleType inType = GetSampleType(inputFormat.formatTag, inputFormat.bitsPerSample);
    const ESampleType outType = GetSampleType(outputFormat.formatTag, outputFormat.bitsPerSample);
    const int inChannels = inputFormat.channels;
    const int outChannels = outputFormat.channels;
    // Only mono and stereo are handled, with one sample type on both sides.
    if (inType == ESampleType::None || inType != outType || inChannels < 1 || inChannels > 2 ||
        outChannels < 1 || outChannels > 2)
        return kTypeNotAccepted;

    // Counts are in samples, not frames: 480 stereo frames give 960 samples, or 1920 bytes at 16
    // bits.
    const int64_t inCount = int64_t(inChannels) * frames;
    const int64_t outCount = int64_t(outChannels) * frames;
    uint8_t* inMemory = nullptr;
    if (input)
    {
        inMemory = input->GetData(inCount * GetSampleBytes(inType));
        if (!inMemory)
            return E_POINTER;
    }
    // Written in place, the output's memory holds the input: it is never
    // cleared as silence.
    if (input && output->silent && SameMemory(*input, *output))
        output->silent = false;
    uint8_t* outMemory = output->GetData(outCount * GetSampleBytes(outType));
    if (!outMemory)
        return S_FALSE;

    // The conversion buffers first: a buffer that cannot grow leaves the
    // parameter changes for the next call.
    float* inFloats = nullptr;
    float* outFloats = nullptr;
    if (inType == ESampleType::Float32)
    {
        // Float samples are processed directly in the host's memory. inFloats stays null without
        // an input.
        inFloats = reinterpret_cast<float*>(inMemory);
        outFloats = reinterpret_cast<float*>(outMemory);
    }
    else
    {
        // With identical integer formats one buffer serves as both input and output, and the
        // second is not allocated.
        const bool inPlace = ready && AreIdenticalFormats(inputFormat, outputFormat);
        if (!GrowBuffer(inputBuffer, inputCapacity, inPlace && !input ? outCount : inCount))
            return E_OUTOFMEMORY;
        if (!inPlace && !GrowBuffer(outputBuffer, outputCapacity, outCount))
            return E_OUTOFMEMORY;
        // Null without an input, even though inputBuffer may exist as the place for the output.
        inFloats = input ? inputBuffer.get() : nullptr;
        outFloats = inPlace ? inputBuffer.get() : outputBuffer.get();
    }

    PushParams(frames);

    if (inMemory && inType == ESampleType::Int16)
        ConvertInt16ToFloat(inMemory, inFloats, inCount);
    else if (inMemory && inType == ESampleType::UInt8)
        ConvertUInt8ToFloat(inMemory, inFloats, inCount);

    const bool silent = input && IsSilent(inFloats, inCount);

    SetStreams(inputStreams, inChannels, inFloats, inChannels, frames);
    SetStreams(outputStreams, outChannels, outFloats, outChannels, frames);
    // Without an input the streams were set on a null pointer, so a channel count of 0 keeps them
    // from being read.
    CAudioStreams inputs(input ? inChannels : 0, inputStreams);
    CAudioStreams outputs(outChannels, outputStreams);

    UpdateBypass();

    Orvel::Audio::DSP::CFilterBypassManager& bypass = core.GetBypassManager();
    const bool declaresInputs = block->GetProcessInfo().GetInputsInfo().GetCount() > 0;
    HRESULT result = S_OK;
    // A block with inputs that gets none, or only silence, just plays out its tail. A block that
    // declares no inputs makes its own sound and always takes the normal path.
    if ((!input || silent) && declaresInputs)
    {
        const bool ringing = bypass.ProcessTail(*block, outputs, frames, &variations);
        // The tail has ended. Without an input there is nothing to deliver; with silent input the
        // silence is copied, since the output would otherwise keep its old contents. In place it
        // is already there.
        if (!ringing)
        {
            if (!input)
                result = S_FALSE;
            else if (inFloats != outFloats)
                Orvel::Audio::DSP::CopyStreams(inputs, outputs, frames);
        }
    }
    else
    {
        bypass.Process(*block, inputs, outputs, frames, &variations);
    }

    // Float output is already in the host's memory, and after S_FALSE nothing is written.
    if (result == S_OK)
    {
        if (outType == ESampleType::Int16)
            ConvertFloatToInt16(outFloats, outMemory, outCount);
        else if (outType == ESampleType::UInt8)
            ConvertFloatToUInt8(outFloats, outMemory, outCount);
    }

    // Time passes for S_FALSE too; the earlier error returns leave the clock alone.
    core.AdvanceOutputClock(frames);
    return result;
}

// Fills only the values entry, without slopes, and leaves lastPushed and the variation count
// untouched.
void CDXPlugProcessor::CopyEffectiveValues()
{
    if (!automation)
        return;
    Orvel::Audio::DSP::CParamsValues* values = variations.GetEntry(0);
    const int count = lastPushed.GetCount();
    for (int i = 0; i < count && uint32_t(i) + 1 < automation->GetCount(); ++i)
        values->SetValue(i, automation->GetEnvelope(uint32_t(i) + 1).GetEffectiveValue());
}

HRESULT CDXPlugProcessor::Initialize()
{
    // The block and the variations are Refresh's while not running: an editor
    // or host thread may refresh meanwhile.
    Orvel::Core::CAutoLock lock(running);
    // Without a rate in the input format the previous rate stays.
    if (inputFormat.samplesPerSec > 0)
        sampleRate = double(inputFormat.samplesPerSec);
    // The stream starts in the current bypass state: "Bypass" may have changed
    // while stopped, and the core's initialisation ends any fade at the end
    // value of that state instead of fading at the stream's first frames.
    UpdateBypass();
    core.Initialize(sampleRate);
    IFilter* block = core.GetFilter();
    CopyEffectiveValues();
    // Set directly, because Refresh below sets the inputs only if PushParams counts a change, and
    // an unchanged value would not reach the freshly initialised block.
    if (block && automation)
        block->SetInputParams(*variations.GetEntry(0));
    if (block && automation)
    {
        const int inputs = block->GetInputParamsInfo().GetCount();
        const int outputs = block->GetOutputParamsInfo().GetCount();
        const Orvel::Audio::Plugin::IAutomationSettings& settings =
            core.GetMIDIController().GetAutomationSettings();
        for (int i = 0; i < outputs && i < settings.GetCount(); ++i)
        {
            const Orvel::Audio::Plugin::IAutomationSetting* setting = settings.GetAt(i);
            if (!setting || !setting->IsEnabled())
                continue;
            // Outputs follow the bypass and the inputs: with 5 inputs, output 0 has index 6. The
            // capture opened here spans the ParamsChanged calls of PublishDueOutputs until
            // FreeResources ends it.
            DWORD index = DWORD(inputs + 1 + i);
            MP_DATA value = 0.0f;
            automation->GetParam(index, &value);
            automation->ParamsBeginCapture(&index, 1, &value);
        }
    }
    // Refresh takes the running flag's lock again on this thread, so that lock has to be
    // recursive. It does nothing if the flag is still set.
    Refresh();
    // The stream starts without a ramp left to settle.
    changed = false;
    return S_OK;
}

// Brings the block and its outputs up to date while nothing is processed. The lock is held to the
// end, so a first Process call waits for it before touching the block.
void CDXPlugProcessor::Refresh()
{
    Orvel::Core::CAutoLock lock(running);
    if (running.GetValue())
        return;
    IFilter* block = core.GetFilter();
    if (!block)
        return;
    // Zero frames, as no audio passes during this update. Only the values entry goes to the block.
    PushParams(0);
    if (variations.GetCount() != 0)
        block->SetInputParams(*variations.GetEntry(0));
    block->UpdateOutputs();
    if (automation)
    {
        const int inputs = block->GetInputParamsInfo().GetCount();
        const Orvel::Containers::TIConstValueVector<float>& values = block->GetOutputParamsValues();
        const int outputs = block->GetOutputParamsInfo().GetCount();
        // Outputs are only stored here; PublishDueOutputs also reports enabled ones through
        // ParamsChanged.
        for (int i = 0; i < outputs; ++i)
            automation->SetParam(DWORD(inputs + 1 + i), values.GetValue(i));
    }
    curveFactories->PublishDirtyCurves(block->GetOutputCurves(), block->GetOutputCurvesDirty());
}

void CDXPlugProcessor::PublishOutputs()
{
    IFilter* block = core.GetFilter();
    if (!block)
        return;
    // While not running (nothing processed since the last stop or pause) an
    // editor or host thread may refresh the block: publishing then takes the
    // running flag's lock as Refresh does. The flag changes only under the
    // filter lock, which the caller holds.
    if (!running.GetValue())
    {
        Orvel::Core::CAutoLock lock(running);
        PublishDueOutputs(block);
        return;
    }
    // While running, Refresh leaves the block alone, so no lock is needed.
    PublishDueOutputs(block);
}

void CDXPlugProcessor::PublishDueOutputs(IFilter* block)
{
    Orvel::Audio::DSP::IOutputDataSync* sync = core.GetOutputDataSync();
    // Output values go out only when the sync object says they are due, not after every buffer.
    // Without that object nothing is published.
    if (!sync || !sync->IsUpdateDue())
        return;
    sync->Reset();
    block->UpdateOutputs();
    if (automation)
    {
        const int inputs = block->GetInputParamsInfo().GetCount();
        const Orvel::Containers::TIConstValueVector<float>& values = block->GetOutputParamsValues();
        const int outputs = block->GetOutputParamsInfo().GetCount();
        const Orvel::Audio::Plugin::IAutomationSettings& settings =
            core.GetMIDIController().GetAutomationSettings();
        for (int i = 0; i < outputs; ++i)
        {
            DWORD index = DWORD(inputs + 1 + i);
            MP_DATA value = values.GetValue(i);
            const Orvel::Audio::Plugin::IAutomationSetting* setting =
                i < settings.GetCount() ? settings.GetAt(i) : nullptr;
            // Initialize opened a capture for the enabled outputs, so their changes are reported
            // through ParamsChanged. The others are just stored.
            if (setting && setting->IsEnabled())
                automation->ParamsChanged(&index, 1, &value);
            else
                automation->SetParam(index, value);
            SendControlChange(i, index, value);
        }
    }
    curveFactories->PublishDirtyCurves(block->GetOutputCurves(), block->GetOutputCurvesDirty());
}

// Ends the capture on every parameter at its current value, including those opened by Initialize
// and by MIDI input, without checking whether one is open. The conversion buffers grow again in
// the next Process call that needs them.
HRESULT CDXPlugProcessor::FreeResources()
{
    if (automation)
    {
        const uint32_t count = automation->GetCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            DWORD index = i;
            MP_DATA value = 0.0f;
            automation->GetParam(index, &value);
            automation->ParamsEndCapture(&index, 1, &value);
        }
    }
    FreeBuffers();
    return S_OK;
}

} // namespace OrvelExt::DXPlugin
