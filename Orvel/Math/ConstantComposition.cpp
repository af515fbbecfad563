#include "Orvel/Math/ConstantComposition.h"

#include <new>

#include "Orvel/Math/Constant.h"
#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

CConstantComposition::CConstantComposition()
    : Base(Detail::SharedIdentity().Clone(), 1, new (std::nothrow) CConstant(0.0f), 1)
{
}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant)
    : Base(function, 1, constant, 1)
{
}

CConstantComposition::CConstantComposition(const CConstantComposition& other) : IConstant(), Base(other) {}

CConstantComposition::~CConstantComposition() = default;

IConstant* CConstantComposition::Clone() const
{
    return CloneOf(*this);
}

void CConstantComposition::SetDefaultInner(Core::TOwnershipWithClone<const IConstant>& inner)
{
    inner.Set(new (std::nothrow) CConstant(0.0f), 1);
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CConstantComposition, Orvel::Math::IConstant);
