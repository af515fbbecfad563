#pragma once

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Audio::DSP::Algorithm
{

// The frequency response of one second-order section, as a curve over the
// frequency in Hz. H(z) = N(z) / D(z), N(z) = b0 + b1 z^-1 + b2 z^-2,
// D(z) = 1 - o1 z^-1 - o2 z^-2, the feedback coefficients having the sign of
// the difference equation. Frequencies above half the sample rate evaluate
// to 0; an inverse sample rate of 0 evaluates every frequency at 0 Hz.
//
// Stored fields (doubles): "inputCoeff0", "inputCoeff1", "inputCoeff2",
// "outputCoeff1", "outputCoeff2", "invSampleRate".
class CBiquadFrequencyResponse : public virtual Math::IFunction
{
public:
    CBiquadFrequencyResponse() = default;
    CBiquadFrequencyResponse(const CBiquadFrequencyResponse& other)
        : Math::IFunction(), m_coefficients(other.m_coefficients), m_invSampleRate(other.m_invSampleRate)
    {
    }
    CBiquadFrequencyResponse& operator=(const CBiquadFrequencyResponse& other)
    {
        m_coefficients = other.m_coefficients;
        m_invSampleRate = other.m_invSampleRate;
        return *this;
    }

    const SBiquadCoefficients& GetCoefficients() const { return m_coefficients; }
    void SetCoefficients(const SBiquadCoefficients& coefficients) { m_coefficients = coefficients; }
    double GetInvSampleRate() const { return m_invSampleRate; }
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    // Writes every field; true when all writes succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads every field; false when one is missing (it keeps its value).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    SBiquadCoefficients m_coefficients;
    double m_invSampleRate = 0.0;
};

// |H(e^jw)|, computed in double.
class CBiquadGain : public CBiquadFrequencyResponse
{
public:
    static constexpr const char* ClassGuid = "{CC9F57AB-FA74-447f-8045-98A28018D406}";

    CBiquadGain() = default;
    CBiquadGain(const CBiquadGain& other) : Math::IFunction(), CBiquadFrequencyResponse(other) {}
    CBiquadGain& operator=(const CBiquadGain& other)
    {
        CBiquadFrequencyResponse::operator=(other);
        return *this;
    }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

// The phase lag of the section in turns: turns(N(e^-jw)) - turns(D(e^-jw)),
// each turns value in [0, 1), so the result lies in (-1, 1). The angle is
// rounded to float before its sines and cosines are taken.
class CBiquadPhaseShift : public CBiquadFrequencyResponse
{
public:
    static constexpr const char* ClassGuid = "{B135F140-38C3-462f-97D4-7A61875ECEDF}";

    CBiquadPhaseShift() = default;
    CBiquadPhaseShift(const CBiquadPhaseShift& other) : Math::IFunction(), CBiquadFrequencyResponse(other) {}
    CBiquadPhaseShift& operator=(const CBiquadPhaseShift& other)
    {
        CBiquadFrequencyResponse::operator=(other);
        return *this;
    }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

// The angle of a complex number in turns, in [0, 1): acos(re / |z|) / 2 pi
// for im >= 0, one minus that otherwise; 0 for z = 0.
double Turns(double re, double im);

// nu = x * inverse sample rate, in double; false when nu lies above 0.5
// (above half the sample rate nothing is drawn).
bool NormalizedResponseFrequency(float x, double invSampleRate, double& nu);

} // namespace Orvel::Audio::DSP::Algorithm
