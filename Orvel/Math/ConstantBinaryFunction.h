#pragma once

#include "Orvel/Math/IBinaryFunction.h"

namespace Orvel::Math
{

// A surface that ignores x and y and returns its value: a number or a named
// value of a formula of two variables. Stored field: "value" (float).
class CConstantBinaryFunction : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassGuid = "{D21815E0-885C-4996-B493-90E08E953055}";

    // The object factory makes constant surfaces of value 0.
    explicit CConstantBinaryFunction(float value = 0.0f) : m_value(value) {}
    CConstantBinaryFunction(const CConstantBinaryFunction& other) : IBinaryFunction(), m_value(other.m_value)
    {
    }
    CConstantBinaryFunction& operator=(const CConstantBinaryFunction&) = delete;

    float GetValue() const { return m_value; }
    // Stores the value; nothing is notified.
    void SetValue(float value) { m_value = value; }

    float Evaluate(float /*x*/, float /*y*/) const override { return m_value; }
    IBinaryFunction* Clone() const override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "value"; false (value unchanged) when it is missing.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    float m_value;
};

} // namespace Orvel::Math
