#include "Orvel/Math/FunctionProxy.h"

#include <new>

#include "Orvel/Math/FormulaAlgebraStorage.h"
#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

// ---- CFunctionProxy --------------------------------------------------------

CFunctionProxy::CFunctionProxy() : m_target(&Detail::SharedIdentity(), 0) {}

CFunctionProxy::CFunctionProxy(const CFunctionProxy& other) : IFunction(), m_target(other.m_target) {}

CFunctionProxy::~CFunctionProxy() = default;

IFunction* CFunctionProxy::Clone() const
{
    CFunctionProxy* copy = new (std::nothrow) CFunctionProxy(*this);
    if (copy != nullptr && m_target.Get() != nullptr && copy->m_target.Get() == nullptr)
    {
        delete copy; // the target could not be cloned
        return nullptr;
    }
    return copy;
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteOperand(stream, "value", m_target.Get());
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const IFunction* target = Detail::ReadOperand<IFunction>(stream, "value");
    if (target == nullptr)
    {
        m_target.Set(&Detail::SharedIdentity(), 0);
        return false;
    }
    m_target.Set(target, 1);
    return true;
}

// ---- CBinaryFunctionProxy --------------------------------------------------

CBinaryFunctionProxy::CBinaryFunctionProxy() : m_target(&Detail::SharedAverage(), 0) {}

CBinaryFunctionProxy::CBinaryFunctionProxy(const CBinaryFunctionProxy& other)
    : IBinaryFunction(), m_target(other.m_target)
{
}

CBinaryFunctionProxy::~CBinaryFunctionProxy() = default;

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    CBinaryFunctionProxy* copy = new (std::nothrow) CBinaryFunctionProxy(*this);
    if (copy != nullptr && m_target.Get() != nullptr && copy->m_target.Get() == nullptr)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteOperand(stream, "value", m_target.Get());
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const IBinaryFunction* target = Detail::ReadOperand<IBinaryFunction>(stream, "value");
    if (target == nullptr)
    {
        m_target.Set(&Detail::SharedAverage(), 0);
        return false;
    }
    m_target.Set(target, 1);
    return true;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionProxy, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CBinaryFunctionProxy, Orvel::Math::IBinaryFunction);
