#pragma once

#include "Orvel/Core/Ownership.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// A function of one variable applied to a constant: function(constant).
// Stored fields: "function" (type-tagged IFunction), "constFunction"
// (type-tagged IConstant).
class CConstantComposition : public virtual IConstant
{
public:
    static constexpr const char* ClassGuid = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

    // A clone of the shared identity applied to a new constant 0, both owned.
    CConstantComposition();
    // Takes ownership of both.
    CConstantComposition(const IFunction* function, const IConstant* constant);
    // Owns clones of other's function and constant.
    CConstantComposition(const CConstantComposition& other);
    CConstantComposition& operator=(const CConstantComposition&) = delete;
    ~CConstantComposition() override;

    // A missing function counts as the identity, a missing constant as 0.
    float GetValue() const override
    {
        const IConstant* constant = m_constant.Get();
        const float value = constant != nullptr ? constant->GetValue() : 0.0f;
        const IFunction* function = m_function.Get();
        return function != nullptr ? function->Evaluate(value) : value;
    }
    IConstant* Clone() const override;

    const IFunction* GetFunction() const { return m_function.Get(); }
    const IConstant* GetConstant() const { return m_constant.Get(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A field that cannot be read is replaced: the function by the shared
    // identity (not owned), the constant by a new constant 0 (owned). True
    // only when both were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IConstant> m_constant;
};

} // namespace Orvel::Math
