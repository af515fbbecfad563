/*
 * Gives the block tests a derived filter whose inner state can be read and set from outside. Its
 * hooks note themselves in a fixed event array, and several also raise a counter, so a test can
 * check both the order and the number of calls. Process applies the gain and stores where it
 * ended, which is where the next block starts.
 */
#pragma once

// A small block for the tests of the block model: it multiplies its inputs by a
// "Gain" parameter that follows the variations sample by sample, and counts the
// calls it receives (without allocating, so that the allocation tests can use it).

#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace Orvel::Audio::DSP::Testing
{

class CGainTestBlock : public CBaseCoreDSPFilter
{
public:
    // Numbering starts at 1, so a 0 in events marks a slot that holds no event.
    enum EEvent
    {
        eOnInitialize = 1,
        eSetInputParams,
        eResetState,
        eUpdateOutputValues,
        eUpdateOutputCurves,
        eProcess,
        eSkipSamples
    };

    explicit CGainTestBlock(int channels = 1, int tailSize = 0) : m_processInfo(channels, channels)
    {
        m_tailSize = tailSize;
        m_inputParamsInfo.SetSize(1);
        // Range 0 to 4 with default 1: once Initialize has set the inputs, samples pass unchanged
        // until the gain changes.
        m_inputParamsInfo.GetElement(0) =
            DataModel::Objects::CParamInfo(2, 0.0f, 4.0f, 1.0f, "Gain", "", "Output factor");
        m_outputParamsInfo.SetSize(1);
        m_outputParamsInfo.GetElement(0) = DataModel::Objects::CParamInfo(2, 0.0f, 1.0f, 0.0f, "Level");
    }
    // Counters, events and gain are copied too, so a clone goes on from the source's numbers.
    CGainTestBlock(const CGainTestBlock& other) = default;

    IFilter* Clone() const override { return new CGainTestBlock(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const DataModel::Objects::CProductInfo info("Gain test block", "1.0", "Test", "Multiplies");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    void SetInputParams(const Containers::TIConstValueVector<float>& values) override
    {
        // Process calls this method as well, so event and counter include changes that arrive
        // through variations. An empty vector is counted but leaves the gain alone.
        Record(eSetInputParams);
        ++setInputCalls;
        if (values.GetCount() >= 1)
            gain = values.GetValue(0);
    }

    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        Record(eProcess);
        ++processCalls;
        processedSamples += n;
        // Entry 0 sets the starting gain; entries 1 and 2 give its first and second differences.
        // From gain 1 with steps 0.5 and 0.25, d1 becomes 0.75 and then 1, so the samples get
        // gains 1, 1.75 and 2.75.
        if (variations && variations->GetCount() >= 1 && variations->GetAt(0))
            SetInputParams(*variations->GetAt(0));
        const float step1 = GetVariationStep(variations, 1, 0);
        const float step2 = GetVariationStep(variations, 2, 0);
        int count = inputs.GetCount() < outputs.GetCount() ? inputs.GetCount() : outputs.GetCount();
        // Without a channel to process, the gain is stored back unchanged.
        float endGain = gain;
        float endStep = step1;
        for (int c = 0; c < count; ++c)
        {
            // The const reference picks the GetData overload that also works for silent streams,
            // whose writable data is null.
            const IAudioStream& in = *inputs.GetAt(c);
            IAudioStream& out = *outputs.GetAt(c);
            const float* x = in.GetData();
            float* y = out.GetData();
            const int xs = in.GetStride();
            const int ys = out.GetStride();
            // Each channel starts from the same gain. The member is written only after the loop,
            // or the second channel would start where the first one ended.
            float g = gain;
            float d1 = step1;
            for (int k = 0; k < n; ++k)
            {
                y[k * ys] = x[k * xs] * g;
                d1 += step2;
                g += d1;
            }
            endGain = g;
            endStep = d1;
        }
        gain = endGain;
        (void)endStep;
    }

    void SkipSamples(int n) override
    {
        Record(eSkipSamples);
        ++skipCalls;
        skippedSamples += n;
    }

    // Lets a test place the position near the top of int64_t, which no practical run of blocks
    // would reach.
    void SetTailPosition(int64_t position) { m_tailPosition = position; }
    void SetTailSize(int size) { m_tailSize = size; }
    CParamsInfoCollection& InitInfo() { return m_initParamsInfo; }

    void ClearEvents()
    {
        // Only the event record is cleared; the counters run on.
        eventCount = 0;
        for (int& e : events)
            e = 0;
    }

    float gain = 1.0f;
    int processCalls = 0;
    long long processedSamples = 0;
    int skipCalls = 0;
    long long skippedSamples = 0;
    int setInputCalls = 0;
    int onInitializeCalls = 0;
    // -1 means that OnInitialize hasn't run, as an empty vector gives 0.
    int lastInitCount = -1;
    float lastInitValue = 0.0f;
    int resetStateCalls = 0;
    int events[32] = {};
    int eventCount = 0;

protected:
    void OnInitialize(const Containers::TIConstValueVector<float>& values) override
    {
        Record(eOnInitialize);
        ++onInitializeCalls;
        lastInitCount = values.GetCount();
        lastInitValue = values.GetCount() > 0 ? values.GetValue(0) : 0.0f;
    }
    void ResetState() override
    {
        Record(eResetState);
        ++resetStateCalls;
    }
    void UpdateOutputValues() override { Record(eUpdateOutputValues); }
    void UpdateOutputCurves() override { Record(eUpdateOutputCurves); }

private:
    void Record(int event)
    {
        // Events past the 32nd are dropped, so long runs must be checked by the counters.
        if (eventCount < 32)
            events[eventCount++] = event;
    }

    CProcessInfo m_processInfo;
};

} // namespace Orvel::Audio::DSP::Testing
