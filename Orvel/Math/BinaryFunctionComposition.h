#pragma once

#include "Orvel/Core/Ownership.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// A function of one variable applied to a function of two:
// function(binary function(x, y)). Stored fields: "function" (type-tagged
// IFunction), "binaryFunction" (type-tagged IBinaryFunction).
class CBinaryFunctionComposition : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassGuid = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

    // The shared identity applied to the shared average, neither owned.
    CBinaryFunctionComposition();
    // One owned flag for both (1: this object destroys them).
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, int owned);
    // Owns clones of other's functions.
    CBinaryFunctionComposition(const CBinaryFunctionComposition& other);
    CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;
    ~CBinaryFunctionComposition() override;

    // A missing function counts as the identity, a missing binary function
    // as the average.
    float Evaluate(float x, float y) const override
    {
        const IBinaryFunction* binary = m_binaryFunction.Get();
        const float value = binary != nullptr ? binary->Evaluate(x, y) : (x + y) * 0.5f;
        const IFunction* function = m_function.Get();
        return function != nullptr ? function->Evaluate(value) : value;
    }
    IBinaryFunction* Clone() const override;

    const IFunction* GetFunction() const { return m_function.Get(); }
    const IBinaryFunction* GetBinaryFunction() const { return m_binaryFunction.Get(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A field that cannot be read is replaced by the shared identity or the
    // shared average (not owned). True only when both were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
};

} // namespace Orvel::Math
