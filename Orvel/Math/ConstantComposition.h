#pragma once

#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/OuterComposition.h"

namespace Orvel::Math
{

// A function of one variable applied to a constant: function(constant).
// Stored fields: "function" (type-tagged IFunction), "constFunction"
// (type-tagged IConstant).
class CConstantComposition : public TOuterComposition<CConstantComposition, IConstant, IConstant>
{
    typedef TOuterComposition<CConstantComposition, IConstant, IConstant> Base;
    friend Base;

public:
    static constexpr const char* ClassGuid = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

    // A clone of the shared identity applied to a new constant 0, both owned.
    CConstantComposition();
    // Takes ownership of both.
    CConstantComposition(const IFunction* function, const IConstant* constant);
    // Owns clones of other's function and constant.
    CConstantComposition(const CConstantComposition& other);
    ~CConstantComposition() override;

    // A missing function counts as the identity, a missing constant as 0.
    float GetValue() const override
    {
        const IConstant* constant = m_inner.Get();
        return Apply(constant != nullptr ? constant->GetValue() : 0.0f);
    }
    IConstant* Clone() const override;

    const IConstant* GetConstant() const { return m_inner.Get(); }

    // (Serialize and DeSerialize: see TOuterComposition. A constant that
    // cannot be read becomes a new constant 0, owned.)
    const char* GetTypeId() const override { return ClassGuid; }

private:
    static constexpr const char* kInnerField = "constFunction";
    static void SetDefaultInner(Core::TOwnershipWithClone<const IConstant>& inner);
};

} // namespace Orvel::Math
