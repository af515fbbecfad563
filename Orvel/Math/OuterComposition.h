#pragma once

#include <new>

#include "Orvel/Core/Ownership.h"
#include "Orvel/Math/FormulaAlgebraStorage.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

// A function of one variable applied to the value of an inner operand: the
// common part of CConstantComposition (inner: IConstant) and
// CBinaryFunctionComposition (inner: IBinaryFunction). Both holders clone on
// copy, so a copy owns its whole tree.
//
// Stored fields: "function" (type-tagged IFunction), then the inner operand
// (type-tagged TInner) under TDerived::kInnerField.
//
// TDerived supplies
//   static constexpr const char* kInnerField;
//   static void SetDefaultInner(Core::TOwnershipWithClone<const TInner>&);
// the second replaces an inner operand that cannot be read from a stream.
template <class TDerived, class I, class TInner> class TOuterComposition : public virtual I
{
public:
    TOuterComposition& operator=(const TOuterComposition&) = delete;

    const IFunction* GetFunction() const { return m_function.Get(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool result = Detail::WriteOperand(stream, "function", m_function.Get());
        result = Detail::WriteOperand(stream, TDerived::kInnerField, m_inner.Get()) && result;
        return result;
    }

    // A field that cannot be read is replaced: the function by the shared
    // identity (not owned), the inner operand by TDerived's default. The
    // previous objects are destroyed when they were owned. True only when
    // both fields were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        bool result = true;
        if (const IFunction* function = Detail::ReadOperand<IFunction>(stream, "function"))
            m_function.Set(function, 1);
        else
        {
            m_function.Set(&Detail::SharedIdentity(), 0);
            result = false;
        }
        if (const TInner* inner = Detail::ReadOperand<TInner>(stream, TDerived::kInnerField))
            m_inner.Set(inner, 1);
        else
        {
            TDerived::SetDefaultInner(m_inner);
            result = false;
        }
        return result;
    }

protected:
    TOuterComposition(const IFunction* function, int functionOwned, const TInner* inner, int innerOwned)
        : m_function(function, functionOwned), m_inner(inner, innerOwned)
    {
    }
    // Owns clones of other's function and inner operand.
    TOuterComposition(const TOuterComposition& other)
        : I(), m_function(other.m_function), m_inner(other.m_inner)
    {
    }
    ~TOuterComposition() override = default;

    // The function applied to value; a missing function counts as the
    // identity.
    float Apply(float value) const
    {
        const IFunction* function = m_function.Get();
        return function != nullptr ? function->Evaluate(value) : value;
    }

    // A copy of source for Clone; null when the copy or one of its clones
    // could not be allocated.
    static TDerived* CloneOf(const TDerived& source)
    {
        TDerived* copy = new (std::nothrow) TDerived(source);
        const TOuterComposition& from = source;
        const TOuterComposition* to = copy;
        if (copy != nullptr && ((from.m_function.Get() != nullptr && to->m_function.Get() == nullptr) ||
                                (from.m_inner.Get() != nullptr && to->m_inner.Get() == nullptr)))
        {
            delete copy;
            return nullptr;
        }
        return copy;
    }

    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const TInner> m_inner;
};

} // namespace Orvel::Math
