#pragma once

#include "OrvelExt/DXPlugin/DXi.h"
#include "OrvelExt/DXPlugin/HostBuffer.h"
#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/MediaTypeCheck.h"
#include "OrvelExt/DXPlugin/ParamsAdapter.h"
#include "OrvelExt/DXPlugin/SampleConversion.h"

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/OutputCurveFactories.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/System/LockableBool.h"

#ifdef _WIN32
#include "OrvelExt/DirectShow/HostInterfaces.h"
#endif

#include <cstdint>
#include <memory>

namespace OrvelExt::DXPlugin
{

// Holds the filter lock for its scope. What the automation object would tell
// the host's callback on this thread meanwhile (values changed, captures
// begun and ended: output publishing, MIDI input, state and preset loads,
// the start and stop of the stream) reaches the host after the lock is
// released, so that a host whose callback waits for another of its threads
// never waits for a thread that waits for this lock. A hold nested in
// another on the same thread leaves the delivery to the outermost, so a path
// that takes the filter lock and may reach a hold (Run pausing a stopped
// filter) takes it through a hold too.
class CFilterLockHold
{
public:
    // automation may be null (nothing is deferred then).
    CFilterLockHold(CCritSec& lock, CMediaParams* automation);
    ~CFilterLockHold();
    CFilterLockHold(const CFilterLockHold&) = delete;
    CFilterLockHold& operator=(const CFilterLockHold&) = delete;

private:
    CCritSec& lock;
    CMediaParams* automation;
    bool deferring = false;
};

// The filter's audio engine: owns the plug-in core (block, editor, bypass,
// parameters), converts the host's interleaved samples to the block's float
// streams and back, pushes the automation values into the block with
// per-buffer ramps, runs the block through the core's bypass manager, plays
// out the block's tail, and publishes the block's output values and curves.
//
// Everything but the running flag runs under the filter lock (this object's
// CCritSec face), which the caller holds. The running flag has a lock of its
// own: Refresh reads it on host and editor threads.
//
// On Windows the engine is also the filter's IMfxInputPort; the filter
// implements that face.
class CDXPlugProcessor : public CDXi,
                         public IMediaParamsOwner
#ifdef _WIN32
    ,
                         public DirectShow::IMfxInputPort
#endif
{
public:
    typedef Orvel::Audio::Plugin::CAudioPluginInternalsBase CCore;
    typedef CCore::IStaticSettings IStaticSettings;

    // Takes over 'block' (required) and 'editor' (may be null); copies
    // 'productInfo' when given. The core uses 'configuration' (not owned; it
    // outlives this object), or the process-wide one when it is null.
    // 'result' (may be null) is left as it is: nothing here fails but an
    // allocation, which throws as construction does everywhere.
    CDXPlugProcessor(HRESULT* result, Orvel::Audio::DSP::IFilter* block,
                     Orvel::Audio::Plugin::IPluginGUI* editor, double outputRefreshRate,
                     const Orvel::DataModel::Objects::IConstProductInfo* productInfo,
                     IStaticSettings* configuration = nullptr);
    CDXPlugProcessor(const CDXPlugProcessor&) = delete;
    CDXPlugProcessor& operator=(const CDXPlugProcessor&) = delete;
    // Frees the conversion buffers and releases the automation object when it
    // is still held.
    ~CDXPlugProcessor() override;

    // CDXi
    HRESULT Start() override;
    HRESULT CheckInputFormat(const SWaveFormat& format) override;
    HRESULT CheckOutputFormat(const SWaveFormat& format) override;
    HRESULT CheckTransform(const SWaveFormat& input, const SWaveFormat& output) override;
    HRESULT SuggestOutputFormat(SWaveFormat& format) override;
    const SWaveFormat& GetInputFormat() const override { return inputFormat; }
    const SWaveFormat& GetOutputFormat() const override { return outputFormat; }
    HRESULT Process(int64_t position, HostBuffer* input, HostBuffer* output) override;
    HRESULT Initialize() override;
    HRESULT FreeResources() override;
    // Nothing here; the filter sends the control change.
    void SendControlChange(int outputIndex, uint32_t hostIndex, float value) override;

    // IMediaParamsOwner: values changed through the automation object's
    // callback face refresh the engine; a changed effective value reaches the
    // parameter adapters given to SetParamAdapters.
    void RefreshParams() override;
    void NotifyParamChanged(uint32_t index) override;

    // Brings the block up to date with the automation values while not
    // running: pushes the values, updates the outputs, stores the output
    // values as automation values and publishes the curves. Takes the running
    // flag's lock; any thread.
    void Refresh();
    // After every received buffer: when the output refresh is due, updates the
    // block's outputs, hands each output value to the automation object and to
    // SendControlChange, and publishes the changed curves. While not running
    // it takes the running flag's lock, as Refresh does.
    void PublishOutputs();

    // The formats the pins store (under the filter lock).
    void SetInputFormat(const SWaveFormat& format) { inputFormat = format; }
    void SetOutputFormat(const SWaveFormat& format) { outputFormat = format; }

    // Takes over one reference of the automation object (null for none); a
    // held one is released first.
    void SetMediaParams(CMediaParams* params);
    // Releases the automation object (the filter does so before its adapters
    // go).
    void ReleaseMediaParams() { SetMediaParams(nullptr); }
    CMediaParams* GetMediaParams() const { return automation; }

    // The adapters (owned by the filter, they outlive their use here) that
    // NotifyParamChanged notifies; null for none.
    void SetParamAdapters(CDXParamsAdapter* inputs, CConstDXParamsAdapter* outputs)
    {
        inputAdapters = inputs;
        outputAdapters = outputs;
    }

    CCore& GetCore() { return core; }
    const CCore& GetCore() const { return core; }
    Orvel::Audio::Plugin::CConstMTCaptureCurveFactories& GetOutputCurveFactories() { return *curveFactories; }

    // The running flag: set by the first Process after a stop or pause.
    bool IsRunning() const;
    // Clears the running flag under its lock (Stop and Pause).
    void ClearRunning();
    bool IsReady() const { return ready; }

    // What the last push handed to the block (entry 0 values, 1 slopes,
    // 2 curvatures; the count is the order).
    const Orvel::Audio::DSP::CParamsVariations& GetVariations() const { return variations; }
    // The values pushed last, one per block input parameter.
    const Orvel::Audio::DSP::CParamsValues& GetLastPushedValues() const { return lastPushed; }
    // The capacities of the conversion buffers in floats.
    int64_t GetInputBufferCapacity() const { return inputCapacity; }
    int64_t GetOutputBufferCapacity() const { return outputCapacity; }

protected:
    // The parameter push for a buffer of 'frames' frames.
    void PushParams(int frames);
    // A new conversion buffer of 'count' floats, or null when the memory
    // cannot be had (called only when a buffer grows).
    virtual float* NewFloatBuffer(int64_t count);

private:
    // The channel count the block declares for the formats (outputs, else
    // inputs; 0 when it declares neither).
    int GetDeclaredChannels() const;
    // Grows a conversion buffer to 'count' floats (contents dropped); false
    // when the memory cannot be had.
    bool GrowBuffer(std::unique_ptr<float[]>& buffer, int64_t& capacity, int64_t count);
    void FreeBuffers();
    // Automation value 'index' into the variations' value entry for every
    // block input.
    void CopyEffectiveValues();
    // Hands the bypass state of automation parameter 0 to the bypass manager.
    void UpdateBypass();
    // PublishOutputs' work over the block.
    void PublishDueOutputs(Orvel::Audio::DSP::IFilter* block);

    SWaveFormat inputFormat;
    SWaveFormat outputFormat;
    CMediaParams* automation = nullptr;
    bool ready = false;
    mutable Orvel::System::CLockableBool running;
    CCore core;
    bool changed = false;
    Orvel::Audio::DSP::CParamsValues lastPushed;
    Orvel::Audio::DSP::CParamsVariations variations;
    // One descriptor per channel (the formats have one or two).
    Orvel::Audio::DSP::CAudioStream inputStreams[2];
    Orvel::Audio::DSP::CAudioStream outputStreams[2];
    std::unique_ptr<float[]> inputBuffer;
    int64_t inputCapacity = 0;
    std::unique_ptr<float[]> outputBuffer;
    int64_t outputCapacity = 0;
    std::unique_ptr<Orvel::Audio::Plugin::CConstMTCaptureCurveFactories> curveFactories;
    CDXParamsAdapter* inputAdapters = nullptr;
    CConstDXParamsAdapter* outputAdapters = nullptr;
    double sampleRate = 44100.0;
};

} // namespace OrvelExt::DXPlugin
