#pragma once

#include "Orvel/Math/IFunction.h"

namespace Orvel::Audio::DSP::Algorithm
{

// The frequency response of one first-order section, as a curve over the
// frequency in Hz: H(z) = (b0 + b1 z^-1) / (1 - o1 z^-1). Frequencies above
// half the sample rate evaluate to 0. The angle is rounded to float before
// its sine and cosine are taken.
//
// Stored fields (doubles): "inputCoeff0", "inputCoeff1", "outputCoeff1",
// "invSampleRate".
class CMonoQuadFrequencyResponse : public virtual Math::IFunction
{
public:
    CMonoQuadFrequencyResponse() = default;
    CMonoQuadFrequencyResponse(const CMonoQuadFrequencyResponse& other)
        : Math::IFunction(), m_b0(other.m_b0), m_b1(other.m_b1), m_o1(other.m_o1),
          m_invSampleRate(other.m_invSampleRate)
    {
    }
    CMonoQuadFrequencyResponse& operator=(const CMonoQuadFrequencyResponse& other)
    {
        m_b0 = other.m_b0;
        m_b1 = other.m_b1;
        m_o1 = other.m_o1;
        m_invSampleRate = other.m_invSampleRate;
        return *this;
    }

    void SetCoefficients(double b0, double b1, double o1)
    {
        m_b0 = b0;
        m_b1 = b1;
        m_o1 = o1;
    }
    double GetB0() const { return m_b0; }
    double GetB1() const { return m_b1; }
    double GetO1() const { return m_o1; }
    double GetInvSampleRate() const { return m_invSampleRate; }
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads every field; false when one is missing (it keeps its value).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    double m_b0 = 0.0;
    double m_b1 = 0.0;
    double m_o1 = 0.0;
    double m_invSampleRate = 0.0;
};

// |H(e^jw)|.
class CMonoQuadGain : public CMonoQuadFrequencyResponse
{
public:
    static constexpr const char* ClassGuid = "{C96C5418-F386-4cfb-A555-507D5DD01685}";

    CMonoQuadGain() = default;
    CMonoQuadGain(const CMonoQuadGain& other) : Math::IFunction(), CMonoQuadFrequencyResponse(other) {}
    CMonoQuadGain& operator=(const CMonoQuadGain& other)
    {
        CMonoQuadFrequencyResponse::operator=(other);
        return *this;
    }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

// The phase lag in turns, turns(N(e^-jw)) - turns(D(e^-jw)), in (-1, 1).
class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse
{
public:
    static constexpr const char* ClassGuid = "{A7586B7F-C19D-452e-8FAF-A04336A6ABBF}";

    CMonoQuadPhaseShift() = default;
    CMonoQuadPhaseShift(const CMonoQuadPhaseShift& other)
        : Math::IFunction(), CMonoQuadFrequencyResponse(other)
    {
    }
    CMonoQuadPhaseShift& operator=(const CMonoQuadPhaseShift& other)
    {
        CMonoQuadFrequencyResponse::operator=(other);
        return *this;
    }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

} // namespace Orvel::Audio::DSP::Algorithm
