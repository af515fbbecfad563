// Formula texts from skin files: parsed on their own (from a buffer that is
// not NUL-terminated) and built by every builder. Whatever is built must
// evaluate, take values and functions for its parameters, and clone; what
// the plain builders build must also store in a document and read back as
// a function with the same values.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/IParametrizedFunction.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"
#include "Orvel/SkinEngine/Formula/FormulaParse.h"

using namespace Orvel::Math;

namespace
{

// Evaluate and StoreAndRead take both x and y from this table, so one comparison covers 25 pairs.
// Constants and one-argument functions ignore what they don't need and simply repeat some
// evaluations.
const float kPoints[] = {-2.0f, 0.0f, 0.5f, 3.0f, NAN};

[[noreturn]] void Fail(const char* what, const char* formula)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, formula);
    std::abort();
}

bool Same(float a, float b)
{
    // The bits are compared first, so 0.0f and -0.0f count as different although == would call
    // them equal. NaN never equals itself, so two NaNs are accepted as the same whatever their
    // sign or payload.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// The three overloads give constants, curves and surfaces one call shape, so that the templates
// below can pass x and y to whichever interface they were instantiated with.
float Value(const IConstant& c, float, float)
{
    return c.GetValue();
}
float Value(const IFunction& f, float x, float)
{
    return f.Evaluate(x);
}
float Value(const IBinaryFunction& f, float x, float y)
{
    return f.Evaluate(x, y);
}

template <class I> void Evaluate(const I& object, const char* formula)
{
    // The clone belongs to this function and is deleted on return, while object stays with the
    // caller.
    std::unique_ptr<I> clone(object.Clone());
    if (clone == nullptr)
        Fail("a built formula does not clone", formula);
    for (float x : kPoints)
        for (float y : kPoints)
            if (!Same(Value(object, x, y), Value(*clone, x, y)))
                Fail("a clone evaluates differently", formula);
}

// Stores object as the type-tagged field "f" of a document and reads it back
// from the document's text; strict: a function that stores must read back.
template <class I> void StoreAndRead(const I& object, const char* formula, bool strict)
{
    using namespace Orvel::Serialization;
    CXmlDataObject out("Preset");
    if (!out.WriteObject("f", CTypeSerializer(&object)))
    {
        // With strict off, a refusal to store is an accepted outcome. Parametrized passes false,
        // the plain constant and function pass true.
        if (strict)
            Fail("a built formula does not store", formula);
        return;
    }
    char* text = nullptr;
    if (!out.SaveToText(text))
        Fail("a document does not save", formula);
    // The text is copied before its buffer is released, because the searches and the second
    // document below still need it. A null text becomes an empty string.
    const std::string stored = text != nullptr ? text : "";
    delete[] text;
    // "inf" and "nan" are written but, by the stored number form, not read
    if (stored.find("inf") != std::string::npos || stored.find("nan") != std::string::npos)
        strict = false;
    CXmlDataObject in("Preset");
    if (!in.LoadFromText(stored.c_str(), static_cast<int32_t>(stored.size())))
        Fail("a stored formula does not load", formula);
    TRuntimeDeSerializer<I> reader;
    const bool ok = in.ReadObject("f", reader);
    // Detach is called before ok is looked at, so an object left in the reader by a failed read is
    // owned and freed here too.
    std::unique_ptr<I> read(reader.Detach());
    if (!ok || read == nullptr)
    {
        if (strict)
            Fail("a stored formula does not read back", formula);
        return;
    }
    // Also reached when strict is off: a function may then fail to store or read, but once it has
    // been read its values must match.
    for (float x : kPoints)
        for (float y : kPoints)
            if (!Same(Value(object, x, y), Value(*read, x, y)))
                Fail("a stored formula evaluates differently after reading", formula);
}

// Takes ownership of the iterator and copies the names into strings, so the iterator is gone
// before the caller starts setting parameters. A null iterator gives an empty list.
std::vector<std::string> Names(Orvel::Containers::TIConstValueIterator<const char*>* iterator)
{
    std::vector<std::string> names;
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> owner(iterator);
    if (owner == nullptr)
        return names;
    for (owner->MoveFirst(); !owner->IsEnd(); owner->MoveNext())
        names.emplace_back(owner->GetCurrent());
    return names;
}

template <class I> void Parametrized(TIParametrizedFunction<I>* built, const char* formula)
{
    // Owns the built object from here on. Null means that the builder did not accept the formula,
    // which is no failure for arbitrary input.
    std::unique_ptr<TIParametrizedFunction<I>> function(built);
    if (function == nullptr)
        return;
    const I* object = function->GetFunction();
    if (object == nullptr)
        Fail("a parametrized formula without a function", formula);
    Evaluate(*object, formula);

    const TFunction<&FunctionsLibrary::Square> square;
    const TBinaryFunction<&FunctionsLibrary::Sum> sum;
    // The post-increment gives each value parameter a number of its own: the first gets 0.75, the
    // second 1.75, the third 2.75.
    float value = 0.75f;
    for (const std::string& name : Names(function->CreateValueNameIterator()))
        if (!function->SetParameterValue(name.c_str(), value++))
            Fail("a value parameter refuses a value", formula);
    for (const std::string& name : Names(function->CreateFunctionNameIterator()))
        if (!function->SetParameterFunction(name.c_str(), square))
            Fail("a function parameter refuses a function", formula);
    for (const std::string& name : Names(function->CreateBinaryFunctionNameIterator()))
        if (!function->SetParameterBinaryFunction(name.c_str(), sum))
            Fail("a binary function parameter refuses a function", formula);
    (void)function->SetParameterValue(nullptr, 1.0f);
    (void)function->SetParameterValue("no such parameter", 1.0f);
    // The function is asked for again instead of reusing object, so this check does not rely on
    // the pointer staying the same after the parameters were set.
    Evaluate(*function->GetFunction(), formula);
    StoreAndRead(*function->GetFunction(), formula, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    {
        // the bytes as they are: no terminator after them
        Orvel::SkinEngine::Formula::CFormulaParse parse(reinterpret_cast<const char*>(data),
                                                        static_cast<int>(size));
        // The tree is only walked when the parse reports itself usable.
        if (parse.IsUsable())
            (void)Orvel::SkinEngine::Formula::TreeDepth(parse.GetTree(), 1000);
    }
    // The string adds the terminator the builders need. They see the text up to the first zero
    // byte: for the five bytes "x+1", zero, "y" they get "x+1", while the parse above was given
    // all five.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* formula = text.c_str();

    if (std::unique_ptr<IConstant> constant{BuildConstant(formula)})
    {
        Evaluate(*constant, formula);
        StoreAndRead(*constant, formula, true);
    }
    if (std::unique_ptr<IFunction> function{BuildFunction(formula, "x")})
    {
        Evaluate(*function, formula);
        StoreAndRead(*function, formula, true);
    }
    Parametrized(BuildParametrizedConstant(formula), formula);
    Parametrized(BuildParametrizedFunction(formula, "x"), formula);
    Parametrized(BuildParametrizedBinaryFunction(formula, "x"), formula);
    return 0;
}
