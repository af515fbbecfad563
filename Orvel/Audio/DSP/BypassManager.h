#pragma once

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Core/Holder.h"

namespace Orvel::Audio::DSP
{

// Mixes dry and wet: output = dry + (wet - dry) * r for each sample, then r += step,
// clamped to [0, 1], for every channel below the smallest of the three counts, each
// channel starting from the stored ramp. The ramp becomes the value reached; true
// while it lies strictly between 0 and 1.
bool CrossFade(const IConstAudioStreams& dry, const IConstAudioStreams& wet, IAudioStreams& outputs, int n,
               float& ramp, float step);
// The same with output = source * r.
bool Fade(const IConstAudioStreams& sources, IAudioStreams& outputs, int n, float& ramp, float step);

// Runs a block so that switching it on and off cross-fades between its input and
// its output over a fixed time; while bypassed the block rings out through its tail
// processing. The scratch list (not owned) receives the block's output while it is
// faded or bypassed.
class CFilterBypassManagerBase
{
public:
    explicit CFilterBypassManagerBase(CDynamicAudioStreams* scratch) : m_scratch(scratch) {}
    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;
    virtual ~CFilterBypassManagerBase() {}

    // Stores the rate and ends any fade at the end value of the current state.
    void Initialize(double sampleRate);
    // step = 1 / (ms * rate * 0.001), negated while bypassed; 0 when no fade can be
    // computed (no sample rate, a time that is not positive and finite).
    void SetRampTime(float ms);
    // Switches the state; returns the new active flag.
    bool SetBypass(bool bypass);

    void Process(IFilter& filter, const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations);
    // Returns the block's own ProcessTail result.
    bool ProcessTail(IFilter& filter, IAudioStreams& outputs, int n, const IParamsVariations* variations);

    bool IsActive() const { return m_active; }
    bool IsFading() const { return m_fading; }
    float GetRamp() const { return m_ramp; }
    float GetStep() const { return m_step; }
    double GetSampleRate() const { return m_sampleRate; }

private:
    // Sizes the scratch list for the block's outputs and n samples (never shrinking).
    void PrepareScratch(const IFilter& filter, int n);

    CDynamicAudioStreams* m_scratch;
    double m_sampleRate = 0.0;
    bool m_fading = false;
    float m_ramp = 0.0f;
    float m_step = 0.0f;
    bool m_active = true;
};

// A bypass manager that owns its scratch list.
class CFilterBypassManager : public Core::THolder<CDynamicAudioStreams>, public CFilterBypassManagerBase
{
public:
    CFilterBypassManager() : CFilterBypassManagerBase(&GetHeld()) {}
    ~CFilterBypassManager() override {}
};

} // namespace Orvel::Audio::DSP
