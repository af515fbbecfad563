#pragma once

#include "Orvel/Math/FunctionsAggregate.h"

namespace Orvel::Math
{

// The operands applied one after another: v starts as x and becomes each
// non-null operand evaluated at v, in slot order. An empty list (or one of
// null slots only) is the identity. f(g(x)) is a composition of two slots,
// slot 0 holding g and slot 1 holding f.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>
{
    typedef TNFunctionsAggregate<IFunction> Base;

public:
    static constexpr const char* ClassGuid = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";

    explicit CFunctionsComposition(int count = 0, int owned = 0) : Base(count, owned) {}
    CFunctionsComposition(const CFunctionsComposition& other);
    CFunctionsComposition& operator=(const CFunctionsComposition& other);

    CFunctionsComposition* Duplicate() const override;
    float Evaluate(float x) const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

} // namespace Orvel::Math
