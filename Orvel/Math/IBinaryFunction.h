#pragma once

#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Math
{

// A real function of two float variables: a surface. Same contract as
// IFunction (pure, allocation-free evaluation; Clone owned by the caller,
// null on allocation failure).
class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

    virtual float Evaluate(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
};

} // namespace Orvel::Math
