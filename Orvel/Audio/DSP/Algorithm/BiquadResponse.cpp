/*
 * Evaluates the gain and the phase lag of one second-order section at a frequency in Hz, and
 * stores and restores the section's coefficients. Both curves first normalize the frequency and
 * return 0 above half the sample rate, then evaluate numerator and denominator on the unit circle.
 * The gain divides their magnitudes, while the phase subtracts their angles as given by Turns.
 */
#include "Orvel/Audio/DSP/Algorithm/BiquadResponse.h"

#include <cmath>
#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Audio::DSP::Algorithm
{

double Turns(double re, double im)
{
    const double magnitude = std::sqrt(re * re + im * im);
    // Without this exit 0 / 0 would turn the angle into a NaN.
    if (magnitude == 0.0)
        return 0.0;
    const double t = std::acos(re / magnitude) * 0.15915494309189535;
    // acos only covers half a turn, so the sign of im picks the half: (0, 1) gives 0.25 and (0,
    // -1) gives 0.75.
    return im >= 0.0 ? t : 1.0 - t;
}

bool NormalizedResponseFrequency(float x, double invSampleRate, double& nu)
{
    nu = static_cast<double>(x) * invSampleRate;
    // nu is set in either case. Exactly 0.5 is accepted, and so is a NaN, because the comparison
    // with it is false.
    return !(nu > 0.5);
}

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("inputCoeff0", m_coefficients.b0);
    // The call stands to the left of ok, so a failure does not keep the later fields from being
    // written.
    ok = stream.WriteDouble("inputCoeff1", m_coefficients.b1) && ok;
    ok = stream.WriteDouble("inputCoeff2", m_coefficients.b2) && ok;
    ok = stream.WriteDouble("outputCoeff1", m_coefficients.o1) && ok;
    ok = stream.WriteDouble("outputCoeff2", m_coefficients.o2) && ok;
    ok = stream.WriteDouble("invSampleRate", m_invSampleRate) && ok;
    return ok;
}

// The names must stay the same as in Serialize. A false result can leave a mix of newly read and
// earlier values.
bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = stream.ReadDouble("inputCoeff0", m_coefficients.b0);
    ok = stream.ReadDouble("inputCoeff1", m_coefficients.b1) && ok;
    ok = stream.ReadDouble("inputCoeff2", m_coefficients.b2) && ok;
    ok = stream.ReadDouble("outputCoeff1", m_coefficients.o1) && ok;
    ok = stream.ReadDouble("outputCoeff2", m_coefficients.o2) && ok;
    ok = stream.ReadDouble("invSampleRate", m_invSampleRate) && ok;
    return ok;
}

float CBiquadGain::Evaluate(float x) const
{
    double nu = 0.0;
    if (!NormalizedResponseFrequency(x, m_invSampleRate, nu))
        return 0.0f;
    const double w = kTwoPi * nu;
    const double c1 = std::cos(w);
    const double s1 = std::sin(w);
    const double c2 = std::cos(2.0 * w);
    const double s2 = std::sin(2.0 * w);
    const SBiquadCoefficients& k = m_coefficients;
    // The sums use e^(+jw) for z^-1. With real coefficients that only conjugates N and D, so the
    // magnitudes are those of the true response. At 0 Hz the result is |b0 + b1 + b2| / |1 - o1 -
    // o2|.
    const double reN = k.b0 + k.b1 * c1 + k.b2 * c2;
    const double imN = k.b1 * s1 + k.b2 * s2;
    const double reD = 1.0 - k.o1 * c1 - k.o2 * c2;
    const double imD = -(k.o1 * s1 + k.o2 * s2);
    return static_cast<float>(std::sqrt(reN * reN + imN * imN) / std::sqrt(reD * reD + imD * imD));
}

Math::IFunction* CBiquadGain::Clone() const
{
    // A failed allocation gives null instead of an exception.
    return new (std::nothrow) CBiquadGain(*this);
}

float CBiquadPhaseShift::Evaluate(float x) const
{
    double nu = 0.0;
    if (!NormalizedResponseFrequency(x, m_invSampleRate, nu))
        return 0.0f;
    const double w = static_cast<float>(kTwoPi * nu);
    const double c1 = std::cos(w);
    const double s1 = std::sin(w);
    const double c2 = std::cos(2.0 * w);
    const double s2 = std::sin(2.0 * w);
    const SBiquadCoefficients& k = m_coefficients;
    // The conjugated sums make a lag positive: a pure one-sample delay (b1 = 1, the rest 0) gives
    // about 0.25 at nu = 0.25. The difference is not wrapped, so 0.1 - 0.9 stays -0.8.
    const double numerator = Turns(k.b0 + k.b1 * c1 + k.b2 * c2, k.b1 * s1 + k.b2 * s2);
    const double denominator = Turns(1.0 - k.o1 * c1 - k.o2 * c2, -(k.o1 * s1 + k.o2 * s2));
    return static_cast<float>(numerator - denominator);
}

Math::IFunction* CBiquadPhaseShift::Clone() const
{
    return new (std::nothrow) CBiquadPhaseShift(*this);
}

} // namespace Orvel::Audio::DSP::Algorithm

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CBiquadGain, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CBiquadPhaseShift, Orvel::Math::IFunction);
