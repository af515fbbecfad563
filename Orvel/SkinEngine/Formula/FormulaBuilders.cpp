/*
 * Turns formula text into constant, function or parametrized function objects by running the
 * matching builder once per call. The plain forms return the builder's result directly. The
 * parametrized forms share one template, which creates a target, lets the builder work with it and
 * then gives it the finished function.
 */
#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"

#include <new>

#include "Orvel/SkinEngine/Formula/LocalFormulaBuilder.h"
#include "Orvel/SkinEngine/Formula/ParametrizedFunction.h"
#include "Orvel/SkinEngine/Formula/ParametrizedFunctionFormulaBuilder.h"

using namespace Orvel::Math;

namespace
{

// A new target filled by one build; destroyed again when the build fails.
template <class I, class Builder, class... Names>
TIParametrizedFunction<I>* BuildParametrized(const char* formula, const Names&... names)
{
    if (formula == nullptr)
        return nullptr;
    // Lack of memory for the target gives null, like a formula that cannot be built, instead of an
    // exception.
    TParametrizedFunction<I>* target = new (std::nothrow) TParametrizedFunction<I>();
    if (target == nullptr)
        return nullptr;
    // The target must exist before the builder, which takes it together with the variable names:
    // none for a constant, one for a function, two for a binary function.
    Builder builder(target, names...);
    I* function = builder.Build(formula);
    if (function == nullptr)
    {
        delete target;
        return nullptr;
    }
    // Reached only with a function that was built, so a returned target has had its function set.
    target->SetFunction(function);
    return target;
}

} // namespace

IConstant* BuildConstant(const char* formula)
{
    CConstantFormulaBuilder builder;
    return builder.Build(formula);
}

IFunction* BuildFunction(const char* formula, const char* xName)
{
    CFunctionFormulaBuilder builder(xName);
    return builder.Build(formula);
}

TIParametrizedFunction<IConstant>* BuildParametrizedConstant(const char* formula)
{
    return BuildParametrized<IConstant, TParametrizedFunctionFormulaBuilder<IConstant>>(formula);
}

TIParametrizedFunction<IFunction>* BuildParametrizedFunction(const char* formula, const char* xName)
{
    return BuildParametrized<IFunction, CParametrizedFunctionFormulaBuilder>(formula, xName);
}

TIParametrizedFunction<IBinaryFunction>* BuildParametrizedBinaryFunction(const char* formula,
                                                                         const char* xName)
{
    // The second variable is fixed as "y" here; the overload below does the work.
    return BuildParametrizedBinaryFunction(formula, xName, "y");
}

TIParametrizedFunction<IBinaryFunction>* BuildParametrizedBinaryFunction(const char* formula,
                                                                         const char* xName, const char* yName)
{
    return BuildParametrized<IBinaryFunction, CParametrizedBinaryFunctionFormulaBuilder>(formula, xName,
                                                                                         yName);
}
