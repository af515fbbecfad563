#pragma once

#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// A function that ignores x and returns its value. Stored field: "value"
// (float).
class CConstantFunction : public virtual IFunction
{
public:
    static constexpr const char* ClassGuid = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

    // The object factory makes constant functions of value 0.
    explicit CConstantFunction(float value = 0.0f) : m_value(value) {}
    CConstantFunction(const CConstantFunction& other) : IFunction(), m_value(other.m_value) {}
    CConstantFunction& operator=(const CConstantFunction& other)
    {
        m_value = other.m_value;
        return *this;
    }

    float GetValue() const { return m_value; }
    void SetValue(float value) { m_value = value; }

    float Evaluate(float /*x*/) const override { return m_value; }
    IFunction* Clone() const override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "value"; false (value unchanged) when it is missing.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    float m_value;
};

} // namespace Orvel::Math
