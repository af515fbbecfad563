/*
 * Two level curves: one turns a linear magnitude into clamped dB, the other maps a dB level
 * through an expander stage and then a compressor stage. Both are stateless in evaluation, so a
 * result depends on the input and the stored parameters alone.
 */
#include "Orvel/Audio/DSP/Algorithm/LevelFunctions.h"

#include <cmath>
#include <limits>
#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Audio::DSP::Algorithm
{

float CTodBFunction::Evaluate(float x) const
{
    // The comparison is false for NaN too, so the logarithm sees positive numbers only; minus
    // infinity is then raised to the lower bound.
    double v =
        x > 0.0f ? 20.0 * std::log10(static_cast<double>(x)) : -std::numeric_limits<double>::infinity();
    if (v < m_mindB)
        v = m_mindB;
    if (v > m_maxdB)
        v = m_maxdB;
    return static_cast<float>(v);
}

Math::IFunction* CTodBFunction::Clone() const
{
    return new (std::nothrow) CTodBFunction(*this);
}

bool CTodBFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteFloat("mindB", m_mindB);
    ok = stream.WriteFloat("maxdB", m_maxdB) && ok;
    return ok;
}

bool CTodBFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = stream.ReadFloat("mindB", m_mindB);
    ok = stream.ReadFloat("maxdB", m_maxdB) && ok;
    return ok;
}

// The stages run in series: the up stage compares its threshold with the down stage's output, not
// with x.
float CdBCompFunction::Evaluate(float x) const
{
    float y = x;
    if (m_downRatio != 1.0f)
    {
        const float r = m_downRatio;
        const float t = m_downThres;
        const float k = m_downKnee;
        // With a knee of 0 this test and the last branch cover every number, so the division by k
        // is not reached.
        if (x >= t + k)
            y = x;
        else if (x > t - k)
        {
            // The parabola meets both straight parts in value and slope. For r = 2, t = -60, k =
            // 6, an input of -60 gives d = -6 and y = -61.5; at -66 it reaches -72, as the line
            // does.
            const float d = x - t - k;
            y = x + (1.0f - r) * d * d / (4.0f * k);
        }
        else
            y = t + (x - t) * r;
    }
    float z = y;
    if (m_upRatio != 1.0f)
    {
        const float r = m_upRatio;
        const float t = m_upThres;
        const float k = m_upKnee;
        if (y <= t - k)
            z = y;
        else if (y >= t + k)
            z = t + (y - t) * r;
        else
        {
            // Mirror image of the lower knee, with d measured from the knee's bottom. For r = 0.5,
            // t = -20, k = 4, a level of -20 gives d = 4 and z = -20.5.
            const float d = y - t + k;
            z = y + (r - 1.0f) * d * d / (4.0f * k);
        }
    }
    return z;
}

Math::IFunction* CdBCompFunction::Clone() const
{
    return new (std::nothrow) CdBCompFunction(*this);
}

bool CdBCompFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteFloat("upRatio", m_upRatio);
    ok = stream.WriteFloat("upThres", m_upThres) && ok;
    ok = stream.WriteFloat("upKnee", m_upKnee) && ok;
    ok = stream.WriteFloat("downRatio", m_downRatio) && ok;
    ok = stream.WriteFloat("downThres", m_downThres) && ok;
    ok = stream.WriteFloat("downKnee", m_downKnee) && ok;
    return ok;
}

bool CdBCompFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = stream.ReadFloat("upRatio", m_upRatio);
    ok = stream.ReadFloat("upThres", m_upThres) && ok;
    ok = stream.ReadFloat("upKnee", m_upKnee) && ok;
    ok = stream.ReadFloat("downRatio", m_downRatio) && ok;
    ok = stream.ReadFloat("downThres", m_downThres) && ok;
    ok = stream.ReadFloat("downKnee", m_downKnee) && ok;
    return ok;
}

} // namespace Orvel::Audio::DSP::Algorithm

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CTodBFunction, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CdBCompFunction, Orvel::Math::IFunction);
