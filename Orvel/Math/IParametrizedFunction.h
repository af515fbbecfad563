#pragma once

#include "Orvel/Containers/Iterator.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// A function (I: IConstant, IFunction or IBinaryFunction) built from a
// parametrized formula, with the named parameters that the formula uses:
// values (a name used as a value), functions of one variable (a name called
// with one argument) and functions of two variables (a name called with two
// arguments). Setting a parameter changes every occurrence of its name in
// the function at once; the function sees the change at its next evaluation.
//
// Names are NUL-terminated texts compared exactly, case included. The set of
// names is fixed when the function is built; only the parameters' values and
// functions change afterwards. No lock is taken: parameter changes and
// evaluation must not overlap.
template <class I> class TIParametrizedFunction
{
public:
    // The built function (still owned by this object; null when none is
    // set). Clone it to keep a copy.
    virtual const I* GetFunction() const = 0;
    // Stores value into every occurrence of the value parameter name. False
    // for a null name or a name that is not a value parameter.
    virtual bool SetParameterValue(const char* name, float value) = 0;
    // Makes every occurrence of the function parameter name evaluate as a
    // clone of function (one clone shared by all occurrences; the caller keeps
    // function). False for a null name, a name that is not a function
    // parameter, or a failed clone.
    virtual bool SetParameterFunction(const char* name, const IFunction& function) = 0;
    // The same for the binary-function parameters.
    virtual bool SetParameterBinaryFunction(const char* name, const IBinaryFunction& function) = 0;
    // New iterators over the names of the value, function and binary-function
    // parameters; owned by the caller (null when the allocation fails), they
    // must not outlive this object. Each starts at the end: call MoveFirst.
    virtual Containers::TIConstValueIterator<const char*>* CreateValueNameIterator() const = 0;
    virtual Containers::TIConstValueIterator<const char*>* CreateFunctionNameIterator() const = 0;
    virtual Containers::TIConstValueIterator<const char*>* CreateBinaryFunctionNameIterator() const = 0;
    virtual ~TIParametrizedFunction() {}
};

} // namespace Orvel::Math
