#include "Orvel/Audio/DSP/BypassManager.h"

#include <cmath>
#include <cstddef>

#include "Orvel/Audio/DSP/ProcessInfo.h"

namespace Orvel::Audio::DSP
{

namespace
{

inline float Clamp01(float r)
{
    if (r > 1.0f)
        r = 1.0f;
    if (r < 0.0f)
        r = 0.0f;
    return r;
}

inline bool IsBetween(float r)
{
    return r != 0.0f && r != 1.0f;
}

// A stream without writable samples gets nothing; one without readable samples
// reads as zeros (a silent stream reads its one zero at stride 0).
float CrossFadeStream(const IAudioStream& dry, const IAudioStream& wet, IAudioStream& output, int n, float r,
                      float step)
{
    float* out = output.GetData();
    const float* d = dry.GetData();
    const float* w = wet.GetData();
    static const float zero = 0.0f;
    const std::ptrdiff_t os = output.GetStride();
    const std::ptrdiff_t ds = d ? dry.GetStride() : 0;
    const std::ptrdiff_t ws = w ? wet.GetStride() : 0;
    if (!d)
        d = &zero;
    if (!w)
        w = &zero;
    if (!out)
    {
        for (int k = 0; k < n; ++k)
            r = Clamp01(r + step);
        return r;
    }
    for (int k = 0; k < n; ++k)
    {
        const float x = d[k * ds];
        out[k * os] = x + (w[k * ws] - x) * r;
        r = Clamp01(r + step);
    }
    return r;
}

float FadeStream(const IAudioStream& source, IAudioStream& output, int n, float r, float step)
{
    float* out = output.GetData();
    const float* s = source.GetData();
    static const float zero = 0.0f;
    const std::ptrdiff_t os = output.GetStride();
    const std::ptrdiff_t ss = s ? source.GetStride() : 0;
    if (!s)
        s = &zero;
    if (!out)
    {
        for (int k = 0; k < n; ++k)
            r = Clamp01(r + step);
        return r;
    }
    for (int k = 0; k < n; ++k)
    {
        out[k * os] = s[k * ss] * r;
        r = Clamp01(r + step);
    }
    return r;
}

inline int MinCount(int a, int b)
{
    return a < b ? a : b;
}

// The smallest per-sample change that moves a ramp next to 1.0.
constexpr double kMinimumStep = 1.0 / 16777216.0;

} // namespace

bool CrossFade(const IConstAudioStreams& dry, const IConstAudioStreams& wet, IAudioStreams& outputs, int n,
               float& ramp, float step)
{
    const int count = MinCount(MinCount(dry.GetCount(), wet.GetCount()), outputs.GetCount());
    float reached = ramp;
    for (int c = 0; c < count; ++c)
    {
        const IAudioStream* d = dry.GetAt(c);
        const IAudioStream* w = wet.GetAt(c);
        IAudioStream* o = outputs.GetAt(c);
        if (d && w && o)
            reached = CrossFadeStream(*d, *w, *o, n, ramp, step);
    }
    ramp = reached;
    return IsBetween(ramp);
}

bool Fade(const IConstAudioStreams& sources, IAudioStreams& outputs, int n, float& ramp, float step)
{
    const int count = MinCount(sources.GetCount(), outputs.GetCount());
    float reached = ramp;
    for (int c = 0; c < count; ++c)
    {
        const IAudioStream* s = sources.GetAt(c);
        IAudioStream* o = outputs.GetAt(c);
        if (s && o)
            reached = FadeStream(*s, *o, n, ramp, step);
    }
    ramp = reached;
    return IsBetween(ramp);
}

void CFilterBypassManagerBase::Initialize(double sampleRate)
{
    m_sampleRate = sampleRate;
    m_fading = false;
    m_ramp = m_active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetRampTime(float ms)
{
    const double samples = double(ms) * m_sampleRate * double(0.001f);
    // No fade without a positive finite length (no sample rate, a time of 0, a
    // negative or non-finite time): the state then switches at once.
    double step = 0.0;
    if (m_sampleRate > 0.0 && std::isfinite(samples) && samples > 0.0)
        step = 1.0 / samples;
    // A step below the resolution of the ramp next to 1.0 would never move it: the
    // fade would hold forever. Fades are bounded to that many samples (2^24, about
    // six minutes at 44.1 kHz).
    if (step > 0.0 && step < kMinimumStep)
        step = kMinimumStep;
    m_step = float(step);
    if (!std::isfinite(m_step))
        m_step = 0.0f;
    if (!m_active)
        m_step = -m_step;
    // A fade that can no longer move ends at the current state's end value instead
    // of holding a mix of input and output.
    if (m_step == 0.0f && m_fading)
    {
        m_fading = false;
        m_ramp = m_active ? 1.0f : 0.0f;
    }
}

bool CFilterBypassManagerBase::SetBypass(bool bypass)
{
    if (m_active == !bypass)
        return m_active;
    m_active = !bypass;
    m_step = -m_step;
    m_fading = (m_step != 0.0f);
    // Without a fade the mix weight goes straight to the new state's end value, so a
    // later fade starts from where the output really is.
    if (!m_fading)
        m_ramp = m_active ? 1.0f : 0.0f;
    return m_active;
}

void CFilterBypassManagerBase::PrepareScratch(const IFilter& filter, int n)
{
    const int channels = filter.GetProcessInfo().GetOutputsInfo().GetCount();
    m_scratch->SetSize(channels, false);
    for (int c = 0; c < channels; ++c)
        m_scratch->GetElement(c).SetSize(n, false);
}

void CFilterBypassManagerBase::Process(IFilter& filter, const IConstAudioStreams& inputs,
                                       IAudioStreams& outputs, int n, const IParamsVariations* variations)
{
    if (n < 0)
        n = 0;
    if (m_fading)
    {
        PrepareScratch(filter, n);
        filter.ResetTailPosition();
        filter.Process(inputs, *m_scratch, n, variations);
        m_fading = CrossFade(inputs, *m_scratch, outputs, n, m_ramp, m_step);
    }
    else if (m_active)
    {
        filter.ResetTailPosition();
        filter.Process(inputs, outputs, n, variations);
    }
    else
    {
        PrepareScratch(filter, n);
        filter.ProcessTail(*m_scratch, n, variations);
        CopyStreams(inputs, outputs, n);
    }
}

bool CFilterBypassManagerBase::ProcessTail(IFilter& filter, IAudioStreams& outputs, int n,
                                           const IParamsVariations* variations)
{
    if (n < 0)
        n = 0;
    CEmptyStreams silence(filter.GetProcessInfo().GetOutputsInfo().GetCount(), n);
    bool ringing;
    if (m_fading)
    {
        PrepareScratch(filter, n);
        ringing = filter.ProcessTail(*m_scratch, n, variations);
        m_fading = CrossFade(silence, *m_scratch, outputs, n, m_ramp, m_step);
    }
    else if (m_active)
    {
        ringing = filter.ProcessTail(outputs, n, variations);
    }
    else
    {
        CopyStreams(silence, outputs, n);
        PrepareScratch(filter, n);
        ringing = filter.ProcessTail(*m_scratch, n, variations);
    }
    return ringing;
}

} // namespace Orvel::Audio::DSP
