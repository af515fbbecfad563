#include "Orvel/Math/FunctionsComposition.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

CFunctionsComposition::CFunctionsComposition(const CFunctionsComposition& other)
    : IFunction(), Containers::ICount(), Base(other)
{
}

CFunctionsComposition& CFunctionsComposition::operator=(const CFunctionsComposition& other)
{
    Base::operator=(other);
    return *this;
}

CFunctionsComposition* CFunctionsComposition::Duplicate() const
{
    return CheckedCopy(new (std::nothrow) CFunctionsComposition(*this), *this);
}

float CFunctionsComposition::Evaluate(float x) const
{
    const int count = m_functions.GetCount();
    const IFunction* const* functions = m_functions.GetData();
    float value = x;
    for (int i = 0; i < count; ++i)
        if (functions[i] != nullptr)
            value = functions[i]->Evaluate(value);
    return value;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionsComposition, Orvel::Math::IFunction);
