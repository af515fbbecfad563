/*
 * Turns a formula text into a tree of math objects by recursive descent. Build parses the text and
 * passes the root to BuildNode, which chooses a step by token type; the combining and composing
 * steps call BuildNode again for their operands. One template serves constants, curves and
 * surfaces, and if constexpr selects the concrete classes. A failure at some depth is a null that
 * travels up to Build, while holders destroy the parts built so far. What a bare name means is
 * left to the derived builders through BuildIdentifier.
 */
#include "Orvel/SkinEngine/Formula/LocalFormulaBuilder.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/BinaryFunctionComposition.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantComposition.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsCombination.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/SkinEngine/Formula/FormulaParse.h"
// Last: the generated header defines the token types (and EOF) as macros.
#include "Orvel/SkinEngine/Formula/FormulaParser.h"

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;

namespace
{

// Hands out a clone because the composites take ownership of the functions they receive; the
// shared instance itself must not end up in a formula tree, which would delete it.
template <float (*F)(float)> IFunction* CloneShared()
{
    return TFunction<F>::GetSharedInstance().Clone();
}

template <float (*F)(float, float)> IBinaryFunction* CloneSharedBinary()
{
    return TBinaryFunction<F>::GetSharedInstance().Clone();
}

// F is a template argument of CloneShared, so a plain function pointer is enough to tell the
// entries apart, with no captured state.
struct SBuiltInFunction
{
    const char* name;
    IFunction* (*create)();
};

// An entry added here becomes callable from the constant, curve and surface builders alike, and
// IsBuiltInFunction reports it too. Negate and Not are absent because operators reach them through
// BuildNode, not by name.
const SBuiltInFunction kBuiltInFunctions[] = {
    {"exp", &CloneShared<&FL::Exp>},   {"log", &CloneShared<&FL::Log>},
    {"cosh", &CloneShared<&FL::Cosh>}, {"sinh", &CloneShared<&FL::Sinh>},
    {"tanh", &CloneShared<&FL::Tanh>}, {"sqrt", &CloneShared<&FL::SquareRoot>},
    {"cos", &CloneShared<&FL::Cos>},   {"sin", &CloneShared<&FL::Sin>},
    {"tan", &CloneShared<&FL::Tan>},   {"floor", &CloneShared<&FL::Floor>},
    {"ceil", &CloneShared<&FL::Ceil>}, {"round", &CloneShared<&FL::Round>},
    {"abs", &CloneShared<&FL::Abs>},
};

struct SBuiltInBinaryFunction
{
    const char* name;
    IBinaryFunction* (*create)();
};

const SBuiltInBinaryFunction kBuiltInBinaryFunctions[] = {
    {"min", &CloneSharedBinary<&FL::Min>},
    {"max", &CloneSharedBinary<&FL::Max>},
};

// The match is exact and case sensitive: "sin" is found, "Sin" is not. The result points into the
// static table and must not be freed.
const SBuiltInFunction* FindFunction(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const SBuiltInFunction& f : kBuiltInFunctions)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

const SBuiltInBinaryFunction* FindBinaryFunction(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const SBuiltInBinaryFunction& f : kBuiltInBinaryFunctions)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

// The index must be below the child count; the callers here check ChildCount first. The cast is
// needed because the runtime returns children as void pointers.
ANTLR3_BASE_TREE_struct* Child(ANTLR3_BASE_TREE_struct* node, int index)
{
    return static_cast<pANTLR3_BASE_TREE>(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}

// A number token (digits, optionally a point and digits) read as a double in
// the "C" form, then rounded to the nearest float. False when no character
// could be read.
bool ParseNumber(const char* text, float& value)
{
    const char* end = text + std::strlen(text);
    double number = 0.0;
    // from_chars ignores the locale, so the decimal separator is a point whatever the process has
    // set. The fixed format reads no exponent.
    const std::from_chars_result result = std::from_chars(text, end, number, std::chars_format::fixed);
    if (result.ptr == text)
        return false;
    // On this error from_chars leaves number untouched, so it still holds 0.0 and can't tell
    // overflow from underflow; the text has to. A 1 followed by 400 zeros gives infinity, while
    // "0." followed by 400 zeros and a 1 gives 0.
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the doubles: a whole part other than zeros is too large,
        // anything else too small.
        bool large = false;
        for (const char* p = text; p < end && *p != '.'; ++p)
            if (*p != '0')
                large = true;
        value = large ? std::numeric_limits<float>::infinity() : 0.0f;
        return true;
    }
    if (result.ec != std::errc())
        return false;
    // Round to the nearest float; beyond the largest float (from half an
    // ulp above it) the result is infinite.
    const double limit = 3.4028235677973366e+38; // (2 - 2^-24) * 2^127
    // Both tests come before the cast because converting a double outside float's range has no
    // defined result. A value of 3.4028235e38 lies just above the largest float but below limit,
    // so it becomes the largest float; 3.5e38 becomes infinity.
    if (number >= limit)
        value = std::numeric_limits<float>::infinity();
    else if (number > static_cast<double>(std::numeric_limits<float>::max()))
        value = std::numeric_limits<float>::max();
    else
        value = static_cast<float>(number);
    return true;
}

// Holds a part until a composite has taken it over. Pointing to const lets it accept the const
// operator parameters as well as freshly built operands; T needs a virtual destructor, since the
// object held is of a derived class.
template <class T> using Owned = std::unique_ptr<const T>;

} // namespace

// ---- TLocalFormulaBuilder --------------------------------------------------

template <class I> I* TLocalFormulaBuilder<I>::Build(const char* formula)
{
    if (formula == nullptr)
        return nullptr;
    try
    {
        // Input stream, lexer, token stream and parser, released in the
        // order parser, token stream, lexer, input stream when parse goes.
        const Orvel::SkinEngine::Formula::CFormulaParse parse(formula);
        // No syntax error, and a tree shallow enough for the recursive walk.
        if (!parse.IsUsable())
            return nullptr;
        // parse is destroyed as this returns, so a built object must not keep a node or a NodeText
        // pointer; numbers and names have to be turned into values or copies during the walk.
        return BuildNode(parse.GetTree());
    }
    catch (...)
    {
        // An allocation failed during the walk: what was built is destroyed
        // by its holders, the recognizers by parse.
        return nullptr;
    }
}

// Recursion is bounded by the depth limit behind IsUsable. For the tree PLUS(1, MULT(x, 2)) the
// constant 1 is built first, then x and 2, then their product, and last the sum.
template <class I> I* TLocalFormulaBuilder<I>::BuildNode(FormulaNode node)
{
    if (node == nullptr)
        return nullptr;
    switch (node->getType(node))
    {
    case PARAM:
        return BuildIdentifier(node);
    // The operator's clone is made before its operands are built. A null clone needs no test in
    // these cases, because the callee checks it and fails.
    case NEGATE:
        return BuildComposition(node, CloneShared<&FL::Negate>());
    case NOT:
        return BuildComposition(node, CloneShared<&FL::Not>());
    case OR:
        return BuildCombination(node, CloneSharedBinary<&FL::Or>());
    case AND:
        return BuildCombination(node, CloneSharedBinary<&FL::And>());
    case EQUALS:
        return BuildCombination(node, CloneSharedBinary<&FL::Equality>());
    case NOTEQUALS:
        return BuildCombination(node, CloneSharedBinary<&FL::NotEqual>());
    case LTH:
        return BuildCombination(node, CloneSharedBinary<&FL::LowerThan>());
    case LTEQ:
        return BuildCombination(node, CloneSharedBinary<&FL::LowerThanEqual>());
    case GT:
        return BuildCombination(node, CloneSharedBinary<&FL::GreaterThan>());
    case GTEQ:
        return BuildCombination(node, CloneSharedBinary<&FL::GreaterThanEqual>());
    case PLUS:
        return BuildCombination(node, CloneSharedBinary<&FL::Sum>());
    case MINUS:
        return BuildCombination(node, CloneSharedBinary<&FL::Difference>());
    case MULT:
        return BuildCombination(node, CloneSharedBinary<&FL::Product>());
    case DIV:
        return BuildCombination(node, CloneSharedBinary<&FL::Division>());
    case POW:
        return BuildCombination(node, CloneSharedBinary<&FL::Power>());
    // Integers become floats too, so large ones lose digits: 16777217 is stored as 16777216 under
    // the default rounding.
    case INTEGER:
    case FLOAT:
    {
        float value = 0.0f;
        if (!ParseNumber(NodeText(node), value))
            return nullptr;
        return NewConstant(value);
    }
    // There is no separate truth type: true and false become the constants 1 and 0 in the same
    // form as a number.
    case BOOLEAN:
    {
        const char* text = NodeText(node);
        if (std::strcmp(text, "true") == 0)
            return NewConstant(1.0f);
        if (std::strcmp(text, "false") == 0)
            return NewConstant(0.0f);
        return nullptr;
    }
    // A call node carries the function name as its own text and the arguments as children; a bare
    // name arrives as PARAM instead. The argument count picks the table, so in a plain builder min
    // with one argument is looked up among the one-variable functions and fails.
    case IDENT:
        switch (ChildCount(node))
        {
        case 1:
            return BuildFunctionCall(node);
        case 2:
            return BuildBinaryFunctionCall(node);
        default:
            return nullptr; // no argument, or more than two
        }
    default:
        // MOD, STRING, DATETIME: the modulo operator, strings and dates have
        // no meaning in a formula.
        return nullptr;
    }
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildCombination(FormulaNode node, const Orvel::Math::IBinaryFunction* combine)
{
    // Taken into a holder before the first return, so that the early failures below also destroy
    // combine.
    Owned<IBinaryFunction> combineHolder(combine);
    if (combine == nullptr || ChildCount(node) != 2)
        return nullptr;
    // Left before right is part of the contract: the parameter lists of a parametrized function
    // record occurrences in the order the walk meets them.
    Owned<I> first(BuildNode(Child(node, 0)));
    if (first == nullptr)
        return nullptr;
    Owned<I> second(BuildNode(Child(node, 1)));
    if (second == nullptr)
        return nullptr;

    I* result = nullptr;
    if constexpr (std::is_same_v<I, IConstant>)
        result = new (std::nothrow) CConstantsCombination(first.get(), second.get(), combine, 1);
    else if constexpr (std::is_same_v<I, IFunction>)
        result = new (std::nothrow) CFunctionsCombination(first.get(), second.get(), combine, 1);
    else
        result = new (std::nothrow) CBinaryFunctionsCombination(first.get(), second.get(), combine, 1);
    // When a nothrow allocation fails the constructor doesn't run, so the parts still belong to
    // the holders and are destroyed here.
    if (result == nullptr)
        return nullptr;
    // The result now owns both operands and combine (the flag 1 above). Without these releases
    // they would be destroyed a second time by the holders; releasing before the null test would
    // leak them.
    first.release();
    second.release();
    combineHolder.release();
    return result;
}

// Serves the unary operators and the one-argument calls alike, since both kinds of node have their
// operand as the only child.
template <class I>
I* TLocalFormulaBuilder<I>::BuildComposition(FormulaNode node, const Orvel::Math::IFunction* function)
{
    Owned<IFunction> functionHolder(function);
    if (function == nullptr || ChildCount(node) != 1)
        return nullptr;
    Owned<I> child(BuildNode(Child(node, 0)));
    if (child == nullptr)
        return nullptr;

    I* result = nullptr;
    if constexpr (std::is_same_v<I, IConstant>)
    {
        result = new (std::nothrow) CConstantComposition(function, child.get());
    }
    else if constexpr (std::is_same_v<I, IBinaryFunction>)
    {
        result = new (std::nothrow) CBinaryFunctionComposition(function, child.get(), 1);
    }
    else
    {
        // The child is applied first (slot 0), the function to its result.
        CFunctionsComposition* composition = new (std::nothrow) CFunctionsComposition(2, 1);
        if (composition == nullptr)
            return nullptr;
        // Slots 0 and 1 are written below, so the count must be confirmed first. At this point the
        // composition has received neither part, so deleting it leaves child and function to their
        // holders.
        if (composition->GetCount() != 2)
        {
            delete composition;
            return nullptr;
        }
        // For sin(x), slot 0 gets the identity clone that stands for x and slot 1 gets the sine.
        composition->SetFunction(0, child.get());
        composition->SetFunction(1, function);
        result = composition;
    }
    if (result == nullptr)
        return nullptr;
    child.release();
    functionHolder.release();
    return result;
}

template <class I> I* TLocalFormulaBuilder<I>::BuildFunctionCall(FormulaNode node)
{
    if (ChildCount(node) != 1)
        return nullptr;
    // The name is resolved before a clone is made, so an unknown name fails with nothing to
    // release.
    const SBuiltInFunction* builtIn = FindFunction(NodeText(node));
    if (builtIn == nullptr)
        return nullptr;
    return BuildComposition(node, builtIn->create());
}

template <class I> I* TLocalFormulaBuilder<I>::BuildBinaryFunctionCall(FormulaNode node)
{
    if (ChildCount(node) != 2)
        return nullptr;
    const SBuiltInBinaryFunction* builtIn = FindBinaryFunction(NodeText(node));
    if (builtIn == nullptr)
        return nullptr;
    return BuildCombination(node, builtIn->create());
}

template <class I> I* TLocalFormulaBuilder<I>::NewConstant(float value)
{
    if constexpr (std::is_same_v<I, IConstant>)
        return new (std::nothrow) CConstant(value);
    else if constexpr (std::is_same_v<I, IFunction>)
        return new (std::nothrow) CConstantFunction(value);
    else
        return new (std::nothrow) CConstantBinaryFunction(value);
}

template <class I> float TLocalFormulaBuilder<I>::Pi()
{
    return std::bit_cast<float>(static_cast<uint32_t>(0x40490FDBu)); // 3.1415927
}

// The name is borrowed from the parser's tree and is valid only during the build; copy it to keep
// it.
template <class I> const char* TLocalFormulaBuilder<I>::IdentifierName(FormulaNode node)
{
    if (node == nullptr || ChildCount(node) != 1)
        return nullptr;
    return NodeText(Child(node, 0));
}

// The empty string in place of null lets callers pass the result straight to strcmp and strlen. It
// matches no built-in name, and ParseNumber rejects it.
template <class I> const char* TLocalFormulaBuilder<I>::NodeText(FormulaNode node)
{
    if (node == nullptr)
        return "";
    const pANTLR3_STRING text = node->getText(node);
    if (text == nullptr || text->chars == nullptr)
        return "";
    return reinterpret_cast<const char*>(text->chars);
}

template <class I> int TLocalFormulaBuilder<I>::ChildCount(FormulaNode node)
{
    if (node == nullptr)
        return 0;
    const ANTLR3_UINT32 count = node->getChildCount(node);
    // Clamped so that a huge unsigned count can't turn negative as an int; the clamped value still
    // fails the tests for one or two children.
    return count > 0x7fffffffu ? 0x7fffffff : static_cast<int>(count);
}

template <class I> bool TLocalFormulaBuilder<I>::IsBuiltInFunction(const char* name)
{
    return FindFunction(name) != nullptr;
}

template <class I> bool TLocalFormulaBuilder<I>::IsBuiltInBinaryFunction(const char* name)
{
    return FindBinaryFunction(name) != nullptr;
}

template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

// ---- the plain builders ----------------------------------------------------

bool CConstantFormulaBuilder::AcceptsIdentifier(const char* name) const
{
    return name != nullptr && std::strcmp(name, "pi") == 0;
}

IConstant* CConstantFormulaBuilder::BuildIdentifier(FormulaNode node)
{
    const char* name = IdentifierName(node);
    // Also catches the null that IdentifierName returns for a node without exactly one child.
    if (!AcceptsIdentifier(name))
        return nullptr;
    return new (std::nothrow) CConstant(Pi());
}

bool CFunctionFormulaBuilder::AcceptsIdentifier(const char* name) const
{
    // An empty name is refused before the comparison, so it can't match a variable whose stored
    // name is empty.
    if (name == nullptr || *name == '\0')
        return false;
    return std::strcmp(name, "pi") == 0 || m_xName == name;
}

IFunction* CFunctionFormulaBuilder::BuildIdentifier(FormulaNode node)
{
    const char* name = IdentifierName(node);
    if (!AcceptsIdentifier(name))
        return nullptr;
    if (std::strcmp(name, "pi") == 0)
        return new (std::nothrow) CConstantFunction(Pi());
    // Having passed AcceptsIdentifier and not being "pi", the name must be the variable. Each
    // occurrence gets its own clone, so x*x holds two identity objects.
    return CloneShared<&FL::Identity>();
}

bool CBinaryFunctionFormulaBuilder::AcceptsIdentifier(const char* name) const
{
    if (name == nullptr || *name == '\0')
        return false;
    return std::strcmp(name, "pi") == 0 || m_xName == name || m_yName == name;
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildIdentifier(FormulaNode node)
{
    const char* name = IdentifierName(node);
    if (!AcceptsIdentifier(name))
        return nullptr;
    if (std::strcmp(name, "pi") == 0)
        return new (std::nothrow) CConstantBinaryFunction(Pi());
    // The order decides when both variables share a name: with x and y both called "t", the
    // formula "t" yields X.
    if (m_xName == name)
        return CloneSharedBinary<&FL::X>();
    // AcceptsIdentifier lets three names through, and two are handled above, so this is the y
    // name. Accepting a further name there without a branch here would silently turn it into Y.
    return CloneSharedBinary<&FL::Y>();
}
