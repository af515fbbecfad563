#pragma once

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Orvel/Audio/DSP/Filters/BiquadFilter.h"
#include "Orvel/Containers/ValueVector.h"

// The internal parameters of the biquad blocks and their rules: how a value
// vector (user units) becomes a parameter set, how a set advances along a
// ramp (angles and bandwidths added, amplitude factors multiplied, so gains
// move linearly in dB) and which coefficients a set gives. A value vector
// with fewer values than the block's table leaves set 0 as it was and makes
// an increment set the identity step (nothing moves).

namespace Orvel::Audio::DSP::Filters
{

// Shelves: w (angle), s (square root of the shelf amplitude).
struct SShelfSet
{
    float w = 0.0f;
    float s = 0.0f;
};

template <Algorithm::SBiquadCoefficients (*Compute)(float, float)> struct TShelfDesign
{
    typedef SShelfSet TSet;
    static constexpr int kValueCount = 2;

    static void Convert(const Containers::TIConstValueVector<float>& values, TSet& set, double invSampleRate)
    {
        if (values.GetCount() < kValueCount)
            return;
        set.w = Algorithm::FrequencyToAngle(values.GetValue(0), invSampleRate);
        set.s = Algorithm::ShelfAmplitudeRoot(values.GetValue(1));
    }
    static void Advance(TSet& set, const TSet& step)
    {
        set.w += step.w;
        set.s *= step.s;
    }
    static Algorithm::SBiquadCoefficients Coefficients(const TSet& set) { return Compute(set.w, set.s); }
    static TSet Identity() { return {0.0f, 1.0f}; }
};

// Pass filters: w.
struct SPassSet
{
    float w = 0.0f;
};

template <Algorithm::SBiquadCoefficients (*Compute)(float)> struct TPassDesign
{
    typedef SPassSet TSet;
    static constexpr int kValueCount = 1;

    static void Convert(const Containers::TIConstValueVector<float>& values, TSet& set, double invSampleRate)
    {
        if (values.GetCount() < kValueCount)
            return;
        set.w = Algorithm::FrequencyToAngle(values.GetValue(0), invSampleRate);
    }
    static void Advance(TSet& set, const TSet& step) { set.w += step.w; }
    static Algorithm::SBiquadCoefficients Coefficients(const TSet& set) { return Compute(set.w); }
    static TSet Identity() { return {0.0f}; }
};

// Peak: w, h (half the bandwidth in octaves), A (amplitude).
struct SPeakSet
{
    float w = 0.0f;
    float h = 0.0f;
    float a = 0.0f;
};

struct SPeakDesign
{
    typedef SPeakSet TSet;
    static constexpr int kValueCount = 3;

    static void Convert(const Containers::TIConstValueVector<float>& values, TSet& set, double invSampleRate)
    {
        if (values.GetCount() < kValueCount)
            return;
        set.w = Algorithm::FrequencyToAngle(values.GetValue(0), invSampleRate);
        set.h = values.GetValue(1) * 0.5f;
        set.a = Algorithm::PeakAmplitude(values.GetValue(2));
    }
    static void Advance(TSet& set, const TSet& step)
    {
        set.w += step.w;
        set.h += step.h;
        set.a *= step.a;
    }
    static Algorithm::SBiquadCoefficients Coefficients(const TSet& set)
    {
        return Algorithm::ComputePeak(set.w, set.h, set.a);
    }
    static TSet Identity() { return {0.0f, 0.0f, 1.0f}; }
};

typedef TShelfDesign<&Algorithm::ComputeHighShelf> CHighShelfDesign;
typedef TShelfDesign<&Algorithm::ComputeLowShelf> CLowShelfDesign;
typedef TPassDesign<&Algorithm::ComputeHighPass> CHighPassDesign;
typedef TPassDesign<&Algorithm::ComputeLowPass> CLowPassDesign;

// A biquad block of one design: three parameter sets (set 0 in force, sets 1
// and 2 the ramp increments), the conversion and the coefficient formula.
template <class D> class TBiquadDesignFilter : public CBiquadFilter
{
public:
    typedef D Design;
    typedef typename D::TSet TSet;

    TBiquadDesignFilter()
    {
        m_sets[1] = D::Identity();
        m_sets[2] = D::Identity();
    }
    TBiquadDesignFilter(const TBiquadDesignFilter& other) : IFilter(), CBiquadFilter(other)
    {
        for (int i = 0; i < 3; ++i)
            m_sets[i] = other.m_sets[i];
    }
    TBiquadDesignFilter& operator=(const TBiquadDesignFilter& other)
    {
        CBiquadFilter::operator=(other);
        for (int i = 0; i < 3; ++i)
            m_sets[i] = other.m_sets[i];
        return *this;
    }

    // While the sample rate is 0 nothing changes; otherwise the values become
    // set 0 and the coefficients are recomputed.
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override
    {
        if (m_sampleRate == 0.0)
            return;
        ConvertParams(values, 0);
        m_curvesChanged = true;
        ComputeCoefficients();
    }

    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        ProcessDesign<D>(inputs, outputs, n, variations, m_sets);
    }

    // Converts a value vector into parameter set 'set' (0, 1 or 2).
    void ConvertParams(const Containers::TIConstValueVector<float>& values, int set)
    {
        if (set == 0)
            D::Convert(values, m_sets[0], m_invSampleRate);
        else if (set > 0 && set < 3)
            ConvertStep<D>(values, m_sets[set], m_invSampleRate);
    }
    // The coefficients of set 0.
    void ComputeCoefficients() { m_coefficients = D::Coefficients(m_sets[0]); }

    const TSet& GetParams(int set) const { return m_sets[set]; }

protected:
    TSet m_sets[3];
};

} // namespace Orvel::Audio::DSP::Filters
