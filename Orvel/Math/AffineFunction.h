#pragma once

#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// a x + b, computed as x * a, then + b. Stored fields: "a" and "b" (floats).
class CAffineFunction : public virtual IFunction
{
public:
    static constexpr const char* ClassGuid = "{971F2261-2DC1-4dcb-9D31-CA9FBF3448FC}";

    // a = 0 and b = 0: 0 everywhere.
    CAffineFunction() : m_a(0.0f), m_b(0.0f) {}
    CAffineFunction(float a, float b) : m_a(a), m_b(b) {}
    CAffineFunction(const CAffineFunction& other) : IFunction(), m_a(other.m_a), m_b(other.m_b) {}
    CAffineFunction& operator=(const CAffineFunction& other)
    {
        m_a = other.m_a;
        m_b = other.m_b;
        return *this;
    }

    float GetA() const { return m_a; }
    float GetB() const { return m_b; }
    void SetA(float a) { m_a = a; }
    void SetB(float b) { m_b = b; }

    float Evaluate(float x) const override { return x * m_a + m_b; }
    IFunction* Clone() const override;

    // Writes "a" then "b".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "a" then "b"; true only when both were read (a missing one keeps
    // its value).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    float m_a;
    float m_b;
};

} // namespace Orvel::Math
