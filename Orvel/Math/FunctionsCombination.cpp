#include "Orvel/Math/FunctionsCombination.h"

#include <new>

#include "Orvel/Math/Constant.h"
#include "Orvel/Math/FormulaAlgebraStorage.h"
#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

template <class I> bool TNFunctionsCombination<I>::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = Detail::WriteOperand(stream, "func1", m_first);
    result = Detail::WriteOperand(stream, "func2", m_second) && result;
    result = Detail::WriteOperand(stream, "combineFunction", m_combine) && result;
    return result;
}

template <class I> bool TNFunctionsCombination<I>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    DestroyOperands();
    m_owned = 1; // every pointer below is a fresh object

    bool result = true;
    m_first = Detail::ReadOperand<I>(stream, "func1");
    if (m_first == nullptr)
    {
        m_first = CreateDefaultFunction();
        result = false;
    }
    m_second = Detail::ReadOperand<I>(stream, "func2");
    if (m_second == nullptr)
    {
        m_second = CreateDefaultFunction();
        result = false;
    }
    m_combine = Detail::ReadOperand<IBinaryFunction>(stream, "combineFunction");
    if (m_combine == nullptr)
    {
        m_combine = Detail::SharedAverage().Clone();
        result = false;
    }
    return result;
}

template class TNFunctionsCombination<IFunction>;
template class TNFunctionsCombination<IBinaryFunction>;
template class TNFunctionsCombination<IConstant>;

// ---- CFunctionsCombination -------------------------------------------------

CFunctionsCombination::CFunctionsCombination()
    : Base(&Detail::SharedIdentity(), &Detail::SharedIdentity(), &Detail::SharedAverage(), 0)
{
}

IFunction* CFunctionsCombination::Clone() const
{
    return CheckedCopy(new (std::nothrow) CFunctionsCombination(*this), *this);
}

IFunction* CFunctionsCombination::CreateDefaultFunction() const
{
    return Detail::SharedIdentity().Clone();
}

// ---- CBinaryFunctionsCombination -------------------------------------------

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : Base(&Detail::SharedAverage(), &Detail::SharedAverage(), &Detail::SharedAverage(), 0)
{
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    return CheckedCopy(new (std::nothrow) CBinaryFunctionsCombination(*this), *this);
}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const
{
    return Detail::SharedAverage().Clone();
}

// ---- CConstantsCombination -------------------------------------------------

CConstantsCombination::CConstantsCombination()
    : Base(new (std::nothrow) CConstant(0.0f), new (std::nothrow) CConstant(0.0f),
           Detail::SharedAverage().Clone(), 1)
{
}

IConstant* CConstantsCombination::Clone() const
{
    return CheckedCopy(new (std::nothrow) CConstantsCombination(*this), *this);
}

IConstant* CConstantsCombination::CreateDefaultFunction() const
{
    return new (std::nothrow) CConstant(0.0f);
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionsCombination, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CBinaryFunctionsCombination, Orvel::Math::IBinaryFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CConstantsCombination, Orvel::Math::IConstant);
