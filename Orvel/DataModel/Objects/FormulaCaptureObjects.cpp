/*
 * Turns formula texts into capture parameters, curves and surfaces. The three factories share one
 * template, which builds a parametrized function from the text and hands it to the constructor of
 * the new object. A failed build reaches that constructor as null after the error is logged, so
 * the factories return an object in either case.
 */
#include "Orvel/DataModel/Objects/FormulaCaptureObjects.h"

#include <memory>
#include <string>

#include "Orvel/SkinEngine/Formula/ParametrizedFunction.h"
#include "Orvel/SkinEngine/Formula/ParametrizedFunctionFormulaBuilder.h"

namespace Orvel::DataModel::Objects
{

namespace
{

void ReportInvalid(Core::IMessageLog* log, const char* formula)
{
    if (!log)
        return;
    // The null check is needed because constructing a std::string from a null pointer is
    // undefined; a null formula is shown as empty quotes.
    const std::string text =
        std::string("Cannot build formula object, invalid formula \"") + (formula ? formula : "") + "\".";
    log->LogMessage(Core::IMessageLog::eError, text.c_str(), 0);
}

// The parametrized function of the text, or null (reported) when it does
// not build.
template <class F, class... Names>
Math::TIParametrizedFunction<F>* Build(const char* formula, Core::IMessageLog* log, const Names&... names)
{
    // The target must exist before the builder, which is given its raw pointer. Until the release
    // below the unique_ptr owns it, so the failing path frees it on return.
    auto target = std::make_unique<TParametrizedFunction<F>>();
    TParametrizedFunctionFormulaBuilder<F> builder(target.get(), names...);
    F* function = formula ? builder.Build(formula) : nullptr;
    if (!function)
    {
        ReportInvalid(log, formula);
        return nullptr;
    }
    target->SetFunction(function);
    return target.release();
}

} // namespace

CFormulaCaptureParam* CreateFormulaCaptureParam(const char* formula, Core::IMessageLog* log)
{
    return new CFormulaCaptureParam(Build<Math::IConstant>(formula, log));
}

CFormulaCaptureCurve* CreateFormulaCaptureCurve(const char* formula, const char* xName,
                                                Core::IMessageLog* log)
{
    const char* x = xName ? xName : "x";
    return new CFormulaCaptureCurve(Build<Math::IFunction>(formula, log, x));
}

CFormulaCaptureSurface* CreateFormulaCaptureSurface(const char* formula, const char* xName, const char* yName,
                                                    Core::IMessageLog* log)
{
    const char* x = xName ? xName : "x";
    const char* y = yName ? yName : "y";
    return new CFormulaCaptureSurface(Build<Math::IBinaryFunction>(formula, log, x, y));
}

} // namespace Orvel::DataModel::Objects
