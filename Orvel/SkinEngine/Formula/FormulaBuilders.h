#pragma once

// The formula builder functions used by the skin model. Each returns a new
// object owned by the caller, or null when the formula cannot be built (a
// null text, a syntax error, an unknown name for the plain forms, a node that
// means nothing in a formula: the modulo operator, a string, a date, a call
// with no argument or with more than two). Syntax errors are reported by the
// parser's runtime on the standard error stream; nothing else is reported.

#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/IParametrizedFunction.h"

// A constant formula (numbers, true, false, pi).
Orvel::Math::IConstant* BuildConstant(const char* formula);
// A formula of the variable xName.
Orvel::Math::IFunction* BuildFunction(const char* formula, const char* xName);

// Parametrized formulas: every name that is not built in is a parameter of
// the result. The caller destroys the result through its interface.
Orvel::Math::TIParametrizedFunction<Orvel::Math::IConstant>* BuildParametrizedConstant(const char* formula);
Orvel::Math::TIParametrizedFunction<Orvel::Math::IFunction>* BuildParametrizedFunction(const char* formula,
                                                                                       const char* xName);
// A formula of the variables xName and "y".
Orvel::Math::TIParametrizedFunction<Orvel::Math::IBinaryFunction>*
BuildParametrizedBinaryFunction(const char* formula, const char* xName);
// A formula of the variables xName and yName.
Orvel::Math::TIParametrizedFunction<Orvel::Math::IBinaryFunction>*
BuildParametrizedBinaryFunction(const char* formula, const char* xName, const char* yName);
