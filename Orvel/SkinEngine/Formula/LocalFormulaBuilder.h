#pragma once

// Formula builders: a formula text becomes a constant, a curve (a function of
// one variable) or a surface (a function of two variables), built from the
// function library and the formula algebra. The text is parsed by the
// formula grammar; a text with any syntax error builds nothing. The result
// is owned by the caller.
//
// A plain builder knows the built-in names only: the constant "pi", its
// declared variables, the one-argument calls exp, log, cosh, sinh, tanh,
// sqrt, cos, sin, tan, floor, ceil, round, abs and the two-argument calls min
// and max. Any other name makes the build fail (see
// ParametrizedFunctionFormulaBuilder.h for builders that turn other names
// into parameters).
//
// Builders live on the stack for one or a few builds. A build uses only its
// own objects and clones of the shared library instances, so builds may run
// on different threads.

#include "Orvel/Core/CharString.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"

// A node of the parser's tree (the runtime's base tree).
struct ANTLR3_BASE_TREE_struct;

template <class I> class TLocalFormulaBuilder
{
public:
    typedef ANTLR3_BASE_TREE_struct* FormulaNode;

    // The formula as a new I owned by the caller; null for a null text, a
    // text with a syntax error (lexical errors alone do not count), a tree
    // too deep to walk, or any node that cannot be built. A failed build
    // leaves nothing allocated.
    I* Build(const char* formula);

protected:
    TLocalFormulaBuilder() = default;
    TLocalFormulaBuilder(const TLocalFormulaBuilder&) = default;
    TLocalFormulaBuilder& operator=(const TLocalFormulaBuilder&) = default;
    // Not virtual: builders are created and destroyed by value.
    ~TLocalFormulaBuilder() = default;

    // Each of these returns a new I owned by the caller, or null.

    // A PARAM node, whose only child is the identifier.
    virtual I* BuildIdentifier(FormulaNode node) = 0;
    // Builds the node's only child and applies function to it. The function
    // is owned by the callee from the call on (destroyed on failure); a null
    // function fails.
    virtual I* BuildComposition(FormulaNode node, const Orvel::Math::IFunction* function);
    // A call node with one argument: a built-in function of one variable.
    virtual I* BuildFunctionCall(FormulaNode node);
    // A call node with two arguments: min or max.
    virtual I* BuildBinaryFunctionCall(FormulaNode node);

    // The walk: dispatches on the node's token type.
    I* BuildNode(FormulaNode node);
    // Builds the node's two children (first, then second) and combines them
    // through combine, which is owned by the callee from the call on.
    I* BuildCombination(FormulaNode node, const Orvel::Math::IBinaryFunction* combine);

    // A constant of value v in the form of I: CConstant, CConstantFunction or
    // CConstantBinaryFunction. Null when the allocation fails.
    static I* NewConstant(float value);
    // The float nearest to pi.
    static float Pi();
    // The name under a PARAM node (its only child's text), or null when the
    // node does not have exactly one child.
    static const char* IdentifierName(FormulaNode node);
    // The text of a node; never null.
    static const char* NodeText(FormulaNode node);
    // The number of children of a node.
    static int ChildCount(FormulaNode node);
    // Whether name is a built-in function of one variable (exp, sin, ...), or
    // of two variables (min, max).
    static bool IsBuiltInFunction(const char* name);
    static bool IsBuiltInBinaryFunction(const char* name);
};

// Constant formulas: numbers, true, false, pi and operators.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<Orvel::Math::IConstant>
{
public:
    CConstantFormulaBuilder() = default;

    // The identifiers this builder knows: "pi".
    bool AcceptsIdentifier(const char* name) const;

protected:
    Orvel::Math::IConstant* BuildIdentifier(FormulaNode node) override;
};

// Formulas of one variable. "pi" takes precedence over a variable of that
// name.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Orvel::Math::IFunction>
{
public:
    // A null name declares no variable.
    explicit CFunctionFormulaBuilder(const char* xName = "x") : m_xName(xName) {}

    const char* GetXName() const { return m_xName.GetText(); }
    void SetXName(const char* xName) { m_xName.Assign(xName); }

    // The identifiers this builder knows: "pi" and the x name.
    bool AcceptsIdentifier(const char* name) const;

protected:
    Orvel::Math::IFunction* BuildIdentifier(FormulaNode node) override;

private:
    Orvel::Core::CCharString m_xName;
};

// Formulas of two variables. "pi" is tested first, then the x name, then the
// y name.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Orvel::Math::IBinaryFunction>
{
public:
    // A null name declares no variable.
    explicit CBinaryFunctionFormulaBuilder(const char* xName = "x", const char* yName = "y")
        : m_xName(xName), m_yName(yName)
    {
    }

    const char* GetXName() const { return m_xName.GetText(); }
    const char* GetYName() const { return m_yName.GetText(); }
    void SetXName(const char* xName) { m_xName.Assign(xName); }
    void SetYName(const char* yName) { m_yName.Assign(yName); }

    // The identifiers this builder knows: "pi", the x name and the y name.
    bool AcceptsIdentifier(const char* name) const;

protected:
    Orvel::Math::IBinaryFunction* BuildIdentifier(FormulaNode node) override;

private:
    Orvel::Core::CCharString m_xName;
    Orvel::Core::CCharString m_yName;
};

extern template class TLocalFormulaBuilder<Orvel::Math::IConstant>;
extern template class TLocalFormulaBuilder<Orvel::Math::IFunction>;
extern template class TLocalFormulaBuilder<Orvel::Math::IBinaryFunction>;
