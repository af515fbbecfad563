#pragma once

#include "Orvel/Math/IFunction.h"

namespace Orvel::Audio::DSP::Algorithm
{

// 20 log10 x in double (minus infinity for x <= 0 and NaN), clamped to
// [lower, upper]; the upper bound wins when the bounds are crossed.
// Stored fields (floats): "mindB" (default -200), "maxdB" (default 200).
class CTodBFunction : public virtual Math::IFunction
{
public:
    static constexpr const char* ClassGuid = "{4E900DDA-AFCC-4f5a-AD56-09BE7F975C74}";

    CTodBFunction() = default;
    CTodBFunction(float mindB, float maxdB) : m_mindB(mindB), m_maxdB(maxdB) {}
    CTodBFunction(const CTodBFunction& other)
        : Math::IFunction(), m_mindB(other.m_mindB), m_maxdB(other.m_maxdB)
    {
    }
    CTodBFunction& operator=(const CTodBFunction& other)
    {
        m_mindB = other.m_mindB;
        m_maxdB = other.m_maxdB;
        return *this;
    }

    float GetMindB() const { return m_mindB; }
    void SetMindB(float value) { m_mindB = value; }
    float GetMaxdB() const { return m_maxdB; }
    void SetMaxdB(float value) { m_maxdB = value; }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_mindB = -200.0f;
    float m_maxdB = 200.0f;
};

// A static dynamics curve over a level in dB: a "down" stage (expansion below
// its threshold for a ratio above 1) followed by an "up" stage (compression
// above its threshold for a ratio below 1). A ratio is a slope in dB per dB,
// a knee K half the width of the parabola joining the two straight parts; a
// stage whose ratio is exactly 1 is skipped. The defaults are the identity.
// Stored fields (floats): "upRatio", "upThres", "upKnee", "downRatio",
// "downThres", "downKnee".
class CdBCompFunction : public virtual Math::IFunction
{
public:
    static constexpr const char* ClassGuid = "{C27ABC81-B0E7-4446-A2D1-2C0F50CDF5B6}";

    CdBCompFunction() = default;
    CdBCompFunction(const CdBCompFunction& other)
        : Math::IFunction(), m_upRatio(other.m_upRatio), m_upThres(other.m_upThres), m_upKnee(other.m_upKnee),
          m_downRatio(other.m_downRatio), m_downThres(other.m_downThres), m_downKnee(other.m_downKnee)
    {
    }
    CdBCompFunction& operator=(const CdBCompFunction& other)
    {
        m_upRatio = other.m_upRatio;
        m_upThres = other.m_upThres;
        m_upKnee = other.m_upKnee;
        m_downRatio = other.m_downRatio;
        m_downThres = other.m_downThres;
        m_downKnee = other.m_downKnee;
        return *this;
    }

    void SetUp(float ratio, float threshold, float knee)
    {
        m_upRatio = ratio;
        m_upThres = threshold;
        m_upKnee = knee;
    }
    void SetDown(float ratio, float threshold, float knee)
    {
        m_downRatio = ratio;
        m_downThres = threshold;
        m_downKnee = knee;
    }
    float GetUpRatio() const { return m_upRatio; }
    float GetUpThres() const { return m_upThres; }
    float GetUpKnee() const { return m_upKnee; }
    float GetDownRatio() const { return m_downRatio; }
    float GetDownThres() const { return m_downThres; }
    float GetDownKnee() const { return m_downKnee; }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_upRatio = 1.0f;
    float m_upThres = 0.0f;
    float m_upKnee = 0.0f;
    float m_downRatio = 1.0f;
    float m_downThres = -60.0f;
    float m_downKnee = 0.0f;
};

} // namespace Orvel::Audio::DSP::Algorithm
