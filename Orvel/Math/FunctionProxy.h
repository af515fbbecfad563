#pragma once

#include "Orvel/Core/Ownership.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// A stand-in for a function of one variable that is set later: a named
// function parameter of a parametrized formula. It evaluates as its target,
// which starts as the shared identity (not owned). Stored field: "value"
// (type-tagged IFunction).
class CFunctionProxy : public virtual IFunction
{
public:
    static constexpr const char* ClassGuid = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";

    CFunctionProxy();
    // Owns a clone of other's target.
    CFunctionProxy(const CFunctionProxy& other);
    CFunctionProxy& operator=(const CFunctionProxy&) = delete;
    ~CFunctionProxy() override;

    // A proxy whose target was taken away (a null SetFunction) evaluates as
    // the identity.
    float Evaluate(float x) const override
    {
        const IFunction* target = m_target.Get();
        return target != nullptr ? target->Evaluate(x) : x;
    }
    IFunction* Clone() const override;

    // Destroys the current target when it is owned, then stores the new one
    // with its owned flag (1: the proxy destroys it).
    void SetFunction(const IFunction* function, int owned) { m_target.Set(function, owned); }
    const IFunction* GetFunction() const { return m_target.Get(); }
    bool IsFunctionOwned() const { return m_target.IsOwned(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // The target read from "value" (owned); when it cannot be read, the
    // shared identity (not owned) and false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    Core::TOwnershipWithClone<const IFunction> m_target;
};

// A stand-in for a function of two variables that is set later. It evaluates
// as its target, which starts as the shared average (not owned). Stored
// field: "value" (type-tagged IBinaryFunction).
class CBinaryFunctionProxy : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassGuid = "{3F409A8F-20F5-4531-80DA-99441215C125}";

    CBinaryFunctionProxy();
    // Owns a clone of other's target.
    CBinaryFunctionProxy(const CBinaryFunctionProxy& other);
    CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;
    ~CBinaryFunctionProxy() override;

    // Without a target (a null SetFunction) it evaluates as the average.
    float Evaluate(float x, float y) const override
    {
        const IBinaryFunction* target = m_target.Get();
        return target != nullptr ? target->Evaluate(x, y) : (x + y) * 0.5f;
    }
    IBinaryFunction* Clone() const override;

    // Destroys the current target when it is owned, then stores the new one
    // with its owned flag (1: the proxy destroys it).
    void SetFunction(const IBinaryFunction* function, int owned) { m_target.Set(function, owned); }
    const IBinaryFunction* GetFunction() const { return m_target.Get(); }
    bool IsFunctionOwned() const { return m_target.IsOwned(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // The target read from "value" (owned); when it cannot be read, the
    // shared average (not owned) and false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    Core::TOwnershipWithClone<const IBinaryFunction> m_target;
};

} // namespace Orvel::Math
