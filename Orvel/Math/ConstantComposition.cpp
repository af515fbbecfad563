#include "Orvel/Math/ConstantComposition.h"

#include <new>

#include "Orvel/Math/Constant.h"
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
} // namespace

CConstantComposition::CConstantComposition()
    : m_function(SharedIdentity().Clone(), 1), m_constant(new (std::nothrow) CConstant(0.0f), 1)
{
}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant)
    : m_function(function, 1), m_constant(constant, 1)
{
}

CConstantComposition::CConstantComposition(const CConstantComposition& other)
    : IConstant(), m_function(other.m_function), m_constant(other.m_constant)
{
}

CConstantComposition::~CConstantComposition() = default;

IConstant* CConstantComposition::Clone() const
{
    CConstantComposition* copy = new (std::nothrow) CConstantComposition(*this);
    if (copy != nullptr && ((m_function.Get() != nullptr && copy->m_function.Get() == nullptr) ||
                            (m_constant.Get() != nullptr && copy->m_constant.Get() == nullptr)))
    {
        delete copy; // an operand could not be cloned
        return nullptr;
    }
    return copy;
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = Detail::WriteOperand(stream, "function", m_function.Get());
    result = Detail::WriteOperand(stream, "constFunction", m_constant.Get()) && result;
    return result;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool result = true;
    if (const IFunction* function = Detail::ReadOperand<IFunction>(stream, "function"))
        m_function.Set(function, 1);
    else
    {
        m_function.Set(&SharedIdentity(), 0);
        result = false;
    }
    if (const IConstant* constant = Detail::ReadOperand<IConstant>(stream, "constFunction"))
        m_constant.Set(constant, 1);
    else
    {
        m_constant.Set(new (std::nothrow) CConstant(0.0f), 1);
        result = false;
    }
    return result;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CConstantComposition, Orvel::Math::IConstant);
