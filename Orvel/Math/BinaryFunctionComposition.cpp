#include "Orvel/Math/BinaryFunctionComposition.h"

#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : Base(&Detail::SharedIdentity(), 0, &Detail::SharedAverage(), 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, int owned)
    : Base(function, owned, binaryFunction, owned)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const CBinaryFunctionComposition& other)
    : IBinaryFunction(), Base(other)
{
}

CBinaryFunctionComposition::~CBinaryFunctionComposition() = default;

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    return CloneOf(*this);
}

void CBinaryFunctionComposition::SetDefaultInner(Core::TOwnershipWithClone<const IBinaryFunction>& inner)
{
    inner.Set(&Detail::SharedAverage(), 0);
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CBinaryFunctionComposition, Orvel::Math::IBinaryFunction);
