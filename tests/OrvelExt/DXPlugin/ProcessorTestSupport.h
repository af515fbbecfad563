/*
 * Plays the host and the filter around a processor, so that a test can call Process directly and
 * examine both ends. The rig builds the processor over a given block, creates the automation
 * object from the block's parameter lists, connects both adapters to it and sets the two formats.
 * A test then sets values through Params or the adapters, calls Initialize, wraps sample memory
 * with Record and hands the records to Process. The block leaves what it received in public
 * fields, which tests read through the raw pointer they kept. Lifetimes matter: the processor
 * holds plain pointers to the adapters, so the rig detaches them before they go.
 */
#pragma once

// Test-side pieces around the processor: host samples over plain memory, a
// small block that records what it receives, a processor with the filter's
// remaining faces stubbed, and a rig that wires a processor to an automation
// object and parameter adapters as the filter does.

#include "OrvelExt/DXPlugin/DXPlugProcessor.h"
#include "OrvelExt/DXPlugin/HostBuffer.h"
#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/MediaTypeCheck.h"
#include "OrvelExt/DXPlugin/ParamsAdapter.h"

#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace OrvelExt::DXPlugin::Testing
{

// A sample over memory of its own; it may carry a silence flag of its own.
class CMemorySample : public IHostSample
{
public:
    // The vector starts zeroed, so a new sample is silence for 16-bit and float formats, but not
    // for 8-bit ones, whose silence is 128.
    explicit CMemorySample(size_t bytes, bool withSilenceFlag = false)
        : memory(bytes), hasFlag(withSilenceFlag)
    {
    }

    uint8_t* GetMemory(int32_t& size) override
    {
        size = int32_t(memory.size());
        return memory.empty() ? nullptr : memory.data();
    }
    bool HasSilenceFlag() const override { return hasFlag; }
    void ClearSilence() override
    {
        // The call is counted even without a flag, so tests can see how often the processor
        // cleared a sample; flagSilent changes just when the sample has a flag.
        ++clearSilenceCalls;
        if (hasFlag)
            flagSilent = false;
    }

    int16_t Int16(size_t index) const
    {
        // The bytes are copied instead of read through a cast pointer, which would break the
        // aliasing rules. The index counts samples, not frames: in stereo, frame k has its left
        // value at 2k and its right value at 2k + 1. No accessor here checks the range.
        int16_t v;
        std::memcpy(&v, memory.data() + 2 * index, 2);
        return v;
    }
    void SetInt16(size_t index, int16_t v) { std::memcpy(memory.data() + 2 * index, &v, 2); }
    float Float(size_t index) const
    {
        float v;
        std::memcpy(&v, memory.data() + 4 * index, 4);
        return v;
    }
    void SetFloat(size_t index, float v) { std::memcpy(memory.data() + 4 * index, &v, 4); }

    std::vector<uint8_t> memory;
    bool hasFlag;
    bool flagSilent = true;
    int clearSilenceCalls = 0;
};

// Three inputs: "Gain" (0..4, 1) scales the signal and follows the
// variations sample by sample (value, then slope added after each sample, the
// curvature added to the slope first), "B" and "C" (-10..10, 0) do nothing.
// One output "Level" (0..1). Records the variations of the last Process and
// counts calls; allocates nothing while processing.
class CSpyBlock : public Orvel::Audio::DSP::CBaseCoreDSPFilter
{
public:
    static constexpr int kParams = 3;

    // The tail size is in frames. Tests also pass 0 channels, for a block that takes mono as well
    // as stereo.
    explicit CSpyBlock(int channels = 2, int tailSize = 0) : processInfo(channels, channels), outputValues(1)
    {
        m_tailSize = tailSize;
        m_inputParamsInfo.SetSize(kParams);
        m_inputParamsInfo.GetElement(0) = Orvel::DataModel::Objects::CParamInfo(2, 0.0f, 4.0f, 1.0f, "Gain");
        m_inputParamsInfo.GetElement(1) = Orvel::DataModel::Objects::CParamInfo(2, -10.0f, 10.0f, 0.0f, "B");
        m_inputParamsInfo.GetElement(2) = Orvel::DataModel::Objects::CParamInfo(2, -10.0f, 10.0f, 0.0f, "C");
        m_outputParamsInfo.SetSize(1);
        m_outputParamsInfo.GetElement(0) =
            Orvel::DataModel::Objects::CParamInfo(2, 0.0f, 1.0f, 0.0f, "Level");
    }
    CSpyBlock(const CSpyBlock& other) = default;

    IFilter* Clone() const override { return new CSpyBlock(*this); }
    const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const Orvel::DataModel::Objects::CProductInfo info("Spy block", "1.0", "Test", "Records");
        return info;
    }
    const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return processInfo; }

    void SetInputParams(const Orvel::Containers::TIConstValueVector<float>& values) override
    {
        ++setInputCalls;
        // A shorter list leaves the remaining values as they were. The gain then jumps to the new
        // value without a ramp, unlike a change that arrives as a variation.
        for (int i = 0; i < kParams && i < values.GetCount(); ++i)
            lastSet[i] = values.GetValue(i);
        gain = lastSet[0];
    }

    void Process(const Orvel::Audio::DSP::IConstAudioStreams& inputs,
                 Orvel::Audio::DSP::IAudioStreams& outputs, int n,
                 const Orvel::Audio::DSP::IParamsVariations* variations) override
    {
        ++processCalls;
        processedFrames += n;
        // -1 means that no variations object came, 0 that one came with no entries, 1 a value, 2 a
        // value and slope, 3 a curvature too.
        order = variations ? variations->GetCount() : -1;
        for (int e = 0; e < 3; ++e)
            for (int p = 0; p < kParams; ++p)
            {
                // Entries that did not come are stored as zero, so a slope from an earlier buffer
                // cannot be mistaken for a new one.
                const Orvel::Containers::TIConstValueVector<float>* entry =
                    (variations && e < variations->GetCount()) ? variations->GetAt(e) : nullptr;
                received[e][p] = entry ? entry->GetValue(p) : 0.0f;
            }
        // Without a value entry the gain goes on from where the last buffer ended.
        if (order >= 1)
            gain = received[0][0];
        const float slope = order >= 2 ? received[1][0] : 0.0f;
        const float curvature = order >= 3 ? received[2][0] : 0.0f;
        const int count = inputs.GetCount() < outputs.GetCount() ? inputs.GetCount() : outputs.GetCount();
        float endGain = gain;
        for (int c = 0; c < count; ++c)
        {
            const Orvel::Audio::DSP::IAudioStream& in = *inputs.GetAt(c);
            Orvel::Audio::DSP::IAudioStream& out = *outputs.GetAt(c);
            const float* x = in.GetData();
            float* y = out.GetData();
            const int xs = in.GetStride();
            const int ys = out.GetStride();
            // Each channel starts again from the same gain and slope; otherwise the second channel
            // would continue the first one's ramp.
            float g = gain;
            float d = slope;
            for (int k = 0; k < n; ++k)
            {
                // With gain 1, slope 1/64 and no curvature, sample k is scaled by 1 + k/64. After
                // 64 samples the gain is 2, which no sample of this buffer has used yet; it is
                // kept for the next one.
                y[k * ys] = x[k * xs] * g;
                d += curvature;
                g += d;
            }
            endGain = g;
        }
        gain = endGain;
    }

    bool ProcessTail(Orvel::Audio::DSP::IAudioStreams& outputs, int n,
                     const Orvel::Audio::DSP::IParamsVariations* variations) override
    {
        // Counted before the base class decides what to do, so tests can compare the tail calls
        // with the Process calls that came out of them.
        ++tailCalls;
        return CBaseCoreDSPFilter::ProcessTail(outputs, n, variations);
    }

    const Orvel::Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return outputValues;
    }

    float level = 0.0f;
    float gain = 1.0f;
    float lastSet[kParams] = {};
    // The first index is the order (value, slope, curvature), the second the block's own parameter
    // number, which starts at "Gain" and leaves out the host's "Bypass".
    float received[3][kParams] = {};
    int order = -1;
    int processCalls = 0;
    int tailCalls = 0;
    int setInputCalls = 0;
    int updateCalls = 0;
    int64_t processedFrames = 0;

protected:
    void UpdateOutputValues() override
    {
        // A level set by a test becomes visible in the output values with this call, not at the
        // moment it is assigned.
        ++updateCalls;
        outputValues.SetValue(0, level);
    }

private:
    Orvel::Audio::DSP::CProcessInfo processInfo;
    Orvel::Audio::DSP::CParamsValues outputValues;
};

// The processor with the filter's other faces stubbed; counts the control
// changes it is asked to send (without allocating). A conversion-buffer
// allocation can be made to fail.
class CTestProcessor : public CDXPlugProcessor
{
public:
    using CDXPlugProcessor::CDXPlugProcessor;

    void SendControlChange(int outputIndex, uint32_t hostIndex, float value) override
    {
        ++sentCount;
        lastSentOutput = outputIndex;
        lastSentHost = hostIndex;
        lastSentValue = value;
    }

#ifdef _WIN32
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    // The constant counts mean that COM calls do not govern the lifetime here; the rig's
    // unique_ptr does.
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return 1;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        return 1;
    }
    HRESULT STDMETHODCALLTYPE SetEventSink(DirectShow::IMfxEventSink*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEventSink(DirectShow::IMfxEventSink** sink) override
    {
        if (sink)
            *sink = nullptr;
        return S_FALSE;
    }
#endif

    std::atomic<int> sentCount{0};
    int lastSentOutput = -1;
    uint32_t lastSentHost = 0;
    float lastSentValue = 0.0f;
    bool failAllocations = false;

protected:
    float* NewFloatBuffer(int64_t count) override
    {
        // Returns null as a failed allocation would, without reaching the base class, so the
        // capacity a test reads afterwards shows what the processor made of the failure.
        if (failAllocations)
            return nullptr;
        return CDXPlugProcessor::NewFloatBuffer(count);
    }
};

// The filter's outer object for the automation object: answers nothing.
class CNullOuter : public IUnknown
{
public:
    HRESULT ORVEL_COM_CALL QueryInterface(REFIID, void** object) override
    {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG ORVEL_COM_CALL AddRef() override { return 1; }
    ULONG ORVEL_COM_CALL Release() override { return 1; }
};

typedef Orvel::Audio::Plugin::TAudioPluginConfig<Orvel::Audio::Plugin::CAudioPluginFilePathsBase>
    CNoFilesConfig;

inline SWaveFormat MakeFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    SWaveFormat format;
    format.formatTag = tag;
    format.channels = channels;
    format.samplesPerSec = rate;
    // Stereo 16-bit gives 2 * 2 = 4 bytes a frame and 176400 bytes a second at 44100 Hz. The
    // division takes whole bytes, so bits should be a multiple of 8; 24 gives 6 bytes a frame in
    // stereo.
    format.blockAlign = uint16_t(channels * (bits / 8));
    format.avgBytesPerSec = rate * format.blockAlign;
    format.bitsPerSample = bits;
    format.extraSize = 0;
    return format;
}

inline SWaveFormat Pcm16(uint16_t channels = 2, uint32_t rate = 44100)
{
    return MakeFormat(kWaveFormatPcm, channels, rate, 16);
}
inline SWaveFormat Pcm8(uint16_t channels = 2, uint32_t rate = 44100)
{
    return MakeFormat(kWaveFormatPcm, channels, rate, 8);
}
inline SWaveFormat Float32(uint16_t channels = 2, uint32_t rate = 44100)
{
    return MakeFormat(kWaveFormatIeeeFloat, channels, rate, 32);
}

// A processor over a block, wired as the filter wires it: the automation
// object (owned by the processor), the adapters (notified through the
// processor) and the formats. Initialize is left to the test.
class CProcessorRig
{
public:
    CProcessorRig(Orvel::Audio::DSP::IFilter* block, const SWaveFormat& input, const SWaveFormat& output)
    {
        // The processor comes first because its core supplies the parameter lists from which the
        // adapters and the automation object are built.
        processor = std::make_unique<CTestProcessor>(nullptr, block, nullptr, 20.0, nullptr, &config);
        CDXPlugProcessor::CCore& core = processor->GetCore();
        inputs = std::make_unique<CDXParamsAdapter>(core.GetInputParamsInfo());
        const int n = core.GetFilter()->GetInputParamsInfo().GetCount();
        // Host indices run through "Bypass" at 0 and the n inputs at 1 to n, so outputs begin at n
        // + 1: index 4 for the three inputs of the spy block.
        outputs =
            std::make_unique<CConstDXParamsAdapter>(core.GetFilter()->GetOutputParamsInfo(), uint32_t(n + 1));
        CMediaParams* params = nullptr;
        // A constructor cannot use the ASSERT macros, so the result is kept for the test. If no
        // object was created the adapters stay unconnected, and Params must not be called.
        createResult = CMediaParams::Create(&outer, processor.get(), &core.GetFilter()->GetInputParamsInfo(),
                                            &core.GetFilter()->GetOutputParamsInfo(), &params);
        processor->SetMediaParams(params);
        if (params)
        {
            inputs->Connect(params->GetMediaParams(), params->GetUICallback());
            outputs->Connect(params->GetMediaParams(), params->GetUICallback());
        }
        processor->SetParamAdapters(inputs.get(), outputs.get());
        processor->SetInputFormat(input);
        processor->SetOutputFormat(output);
    }
    ~CProcessorRig()
    {
        // The adapters are declared after the processor and are destroyed before it, so its
        // pointers to them are cleared first. The automation object is released while the
        // processor and the outer object it was created with still exist.
        processor->SetParamAdapters(nullptr, nullptr);
        processor->ReleaseMediaParams();
    }
    CProcessorRig(const CProcessorRig&) = delete;
    CProcessorRig& operator=(const CProcessorRig&) = delete;

    CMediaParams& Params() { return *processor->GetMediaParams(); }

    // The declaration order counts: the processor was given the address of config, and the
    // automation object that of outer, so both are declared first and destroyed last.
    CNoFilesConfig config;
    CNullOuter outer;
    std::unique_ptr<CTestProcessor> processor;
    std::unique_ptr<CDXParamsAdapter> inputs;
    std::unique_ptr<CConstDXParamsAdapter> outputs;
    HRESULT createResult = E_FAIL;
};

// A host buffer record over a sample (offset 0).
inline HostBuffer Record(CMemorySample& sample, int32_t frames, bool silent = false)
{
    HostBuffer buffer;
    buffer.frames = frames;
    buffer.byteOffset = 0;
    buffer.sample = &sample;
    buffer.silent = silent;
    return buffer;
}

} // namespace OrvelExt::DXPlugin::Testing
