#pragma once

#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/OuterComposition.h"

namespace Orvel::Math
{

// A function of one variable applied to a function of two:
// function(binary function(x, y)). Stored fields: "function" (type-tagged
// IFunction), "binaryFunction" (type-tagged IBinaryFunction).
class CBinaryFunctionComposition
    : public TOuterComposition<CBinaryFunctionComposition, IBinaryFunction, IBinaryFunction>
{
    typedef TOuterComposition<CBinaryFunctionComposition, IBinaryFunction, IBinaryFunction> Base;
    friend Base;

public:
    static constexpr const char* ClassGuid = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

    // The shared identity applied to the shared average, neither owned.
    CBinaryFunctionComposition();
    // One owned flag for both (1: this object destroys them).
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, int owned);
    // Owns clones of other's functions.
    CBinaryFunctionComposition(const CBinaryFunctionComposition& other);
    ~CBinaryFunctionComposition() override;

    // A missing function counts as the identity, a missing binary function
    // as the average.
    float Evaluate(float x, float y) const override
    {
        const IBinaryFunction* binary = m_inner.Get();
        return Apply(binary != nullptr ? binary->Evaluate(x, y) : (x + y) * 0.5f);
    }
    IBinaryFunction* Clone() const override;

    const IBinaryFunction* GetBinaryFunction() const { return m_inner.Get(); }

    // (Serialize and DeSerialize: see TOuterComposition. A binary function
    // that cannot be read becomes the shared average, not owned.)
    const char* GetTypeId() const override { return ClassGuid; }

private:
    static constexpr const char* kInnerField = "binaryFunction";
    static void SetDefaultInner(Core::TOwnershipWithClone<const IBinaryFunction>& inner);
};

} // namespace Orvel::Math
