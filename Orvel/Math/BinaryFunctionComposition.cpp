#include "Orvel/Math/BinaryFunctionComposition.h"

#include <new>

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/FormulaAlgebraStorage.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

namespace
{
const IFunction& SharedIdentity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetSharedInstance();
}
const IBinaryFunction& SharedAverage()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetSharedInstance();
}
} // namespace

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(&SharedIdentity(), 0), m_binaryFunction(&SharedAverage(), 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, int owned)
    : m_function(function, owned), m_binaryFunction(binaryFunction, owned)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const CBinaryFunctionComposition& other)
    : IBinaryFunction(), m_function(other.m_function), m_binaryFunction(other.m_binaryFunction)
{
}

CBinaryFunctionComposition::~CBinaryFunctionComposition() = default;

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    CBinaryFunctionComposition* copy = new (std::nothrow) CBinaryFunctionComposition(*this);
    if (copy != nullptr && ((m_function.Get() != nullptr && copy->m_function.Get() == nullptr) ||
                            (m_binaryFunction.Get() != nullptr && copy->m_binaryFunction.Get() == nullptr)))
    {
        delete copy; // an operand could not be cloned
        return nullptr;
    }
    return copy;
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = Detail::WriteOperand(stream, "function", m_function.Get());
    result = Detail::WriteOperand(stream, "binaryFunction", m_binaryFunction.Get()) && result;
    return result;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool result = true;
    if (const IFunction* function = Detail::ReadOperand<IFunction>(stream, "function"))
        m_function.Set(function, 1);
    else
    {
        m_function.Set(&SharedIdentity(), 0);
        result = false;
    }
    if (const IBinaryFunction* binary = Detail::ReadOperand<IBinaryFunction>(stream, "binaryFunction"))
        m_binaryFunction.Set(binary, 1);
    else
    {
        m_binaryFunction.Set(&SharedAverage(), 0);
        result = false;
    }
    return result;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CBinaryFunctionComposition, Orvel::Math::IBinaryFunction);
