#pragma once

#include <new>

#include "Orvel/Math/FunctionsAggregate.h"
#include "Orvel/Math/FunctionsLibrary.h"

namespace Orvel::Math
{

namespace Detail
{

// Class GUID strings of the operations; part of the stored format.
template <float (*F)(float, float)> struct TFunctionsOperationTraits;

template <> struct TFunctionsOperationTraits<&FunctionsLibrary::Product>
{
    static constexpr const char* ClassGuid = "{3D5E106B-C306-476c-8817-24E755168A5C}";
};
template <> struct TFunctionsOperationTraits<&FunctionsLibrary::Sum>
{
    static constexpr const char* ClassGuid = "{B8280134-87FF-44ae-809E-1B645160B214}";
};
template <> struct TFunctionsOperationTraits<&FunctionsLibrary::Difference>
{
    static constexpr const char* ClassGuid = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
};
template <> struct TFunctionsOperationTraits<&FunctionsLibrary::Division>
{
    static constexpr const char* ClassGuid = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
};

} // namespace Detail

// The operands combined from left to right with F (Sum, Product, Difference
// or Division): the accumulator starts with operand 0 at x (0 when the list
// is empty or slot 0 is null), then takes F(accumulator, operand at x) for
// every following non-null slot. Division has no guard.
template <float (*F)(float, float)> class TFunctionsOperation : public TNFunctionsAggregate<IFunction>
{
    typedef TNFunctionsAggregate<IFunction> Base;

public:
    static constexpr const char* ClassGuid = Detail::TFunctionsOperationTraits<F>::ClassGuid;

    // An empty list that does not own its operands.
    TFunctionsOperation() : Base(0, 0) {}
    TFunctionsOperation(int count, int owned) : Base(count, owned) {}
    TFunctionsOperation(const TFunctionsOperation& other) : IFunction(), Containers::ICount(), Base(other) {}

    TFunctionsOperation& operator=(const TFunctionsOperation& other)
    {
        Base::operator=(other);
        return *this;
    }

    TFunctionsOperation* Duplicate() const override
    {
        return Base::CheckedCopy(new (std::nothrow) TFunctionsOperation(*this), *this);
    }

    float Evaluate(float x) const override
    {
        const int count = m_functions.GetCount();
        if (count == 0)
            return 0.0f;
        const IFunction* const* functions = m_functions.GetData();
        float accumulator = functions[0] != nullptr ? functions[0]->Evaluate(x) : 0.0f;
        for (int i = 1; i < count; ++i)
            if (functions[i] != nullptr)
                accumulator = F(accumulator, functions[i]->Evaluate(x));
        return accumulator;
    }

    const char* GetTypeId() const override { return ClassGuid; }
};

typedef TFunctionsOperation<&FunctionsLibrary::Sum> CFunctionsSum;
typedef TFunctionsOperation<&FunctionsLibrary::Product> CFunctionsProduct;
typedef TFunctionsOperation<&FunctionsLibrary::Difference> CFunctionsDifference;
typedef TFunctionsOperation<&FunctionsLibrary::Division> CFunctionsDivision;

} // namespace Orvel::Math
