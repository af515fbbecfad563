#pragma once

#include "Orvel/Math/IConstant.h"

namespace Orvel::Math
{

// A constant holding one float. Stored field: "value" (float).
class CConstant : public virtual IConstant
{
public:
    static constexpr const char* ClassGuid = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

    // The object factory makes constants of value 0.
    explicit CConstant(float value = 0.0f) : m_value(value) {}
    CConstant(const CConstant& other) : m_value(other.m_value) {}

    float GetValue() const override { return m_value; }
    IConstant* Clone() const override;

    // Stores a new value; nothing is notified.
    void SetValue(float value) { m_value = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A missing "value" leaves the value as it was and reports false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    float m_value;
};

} // namespace Orvel::Math
