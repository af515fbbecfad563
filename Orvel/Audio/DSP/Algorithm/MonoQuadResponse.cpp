/*
 * Evaluates the gain and the phase lag of a first-order filter section at a frequency in Hz. Both
 * curves share the coefficients and the serialization of their base class, and both first
 * normalize the frequency, returning 0 when that fails. They then evaluate numerator and
 * denominator separately on the unit circle.
 */
#include "Orvel/Audio/DSP/Algorithm/MonoQuadResponse.h"

#include <cmath>
#include <new>

#include "Orvel/Audio/DSP/Algorithm/BiquadResponse.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Audio::DSP::Algorithm
{

// Writes no curve type, so gain and phase curves store the same fields.
bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("inputCoeff0", m_b0);
    ok = stream.WriteDouble("inputCoeff1", m_b1) && ok;
    ok = stream.WriteDouble("outputCoeff1", m_o1) && ok;
    ok = stream.WriteDouble("invSampleRate", m_invSampleRate) && ok;
    return ok;
}

bool CMonoQuadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = stream.ReadDouble("inputCoeff0", m_b0);
    ok = stream.ReadDouble("inputCoeff1", m_b1) && ok;
    ok = stream.ReadDouble("outputCoeff1", m_o1) && ok;
    ok = stream.ReadDouble("invSampleRate", m_invSampleRate) && ok;
    return ok;
}

float CMonoQuadGain::Evaluate(float x) const
{
    double nu = 0.0;
    if (!NormalizedResponseFrequency(x, m_invSampleRate, nu))
        return 0.0f;
    const double w = static_cast<float>(kTwoPi * nu);
    const double c1 = std::cos(w);
    const double s1 = std::sin(w);
    const double reN = m_b0 + m_b1 * c1;
    // Imaginary parts carry the opposite sign to e^-jw, which conjugates numerator and denominator
    // alike and leaves the magnitude unchanged. At w = 0 with b0 = b1 = 0.1 and o1 = 0.8 the gain
    // is 0.2 / 0.2 = 1.
    const double imN = m_b1 * s1;
    const double reD = 1.0 - m_o1 * c1;
    const double imD = -(m_o1 * s1);
    return static_cast<float>(std::sqrt(reN * reN + imN * imN) / std::sqrt(reD * reD + imD * imD));
}

Math::IFunction* CMonoQuadGain::Clone() const
{
    return new (std::nothrow) CMonoQuadGain(*this);
}

float CMonoQuadPhaseShift::Evaluate(float x) const
{
    double nu = 0.0;
    if (!NormalizedResponseFrequency(x, m_invSampleRate, nu))
        return 0.0f;
    const double w = static_cast<float>(kTwoPi * nu);
    const double c1 = std::cos(w);
    const double s1 = std::sin(w);
    // The conjugated sign makes a delay positive. For b0 = 0, b1 = 1, o1 = 0 (one sample of delay)
    // at a quarter of the sample rate, the numerator points along +j and the lag is 0.25 turns.
    const double numerator = Turns(m_b0 + m_b1 * c1, m_b1 * s1);
    const double denominator = Turns(1.0 - m_o1 * c1, -(m_o1 * s1));
    // The difference is not wrapped, so a lag may exceed half a turn.
    return static_cast<float>(numerator - denominator);
}

Math::IFunction* CMonoQuadPhaseShift::Clone() const
{
    return new (std::nothrow) CMonoQuadPhaseShift(*this);
}

} // namespace Orvel::Audio::DSP::Algorithm

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CMonoQuadGain, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CMonoQuadPhaseShift, Orvel::Math::IFunction);
