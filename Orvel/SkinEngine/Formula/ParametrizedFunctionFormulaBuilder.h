#pragma once

// Parametrized formula builders: like the plain builders, but every name that
// the plain builder does not know becomes a named parameter of the target
// (a TParametrizedFunction), which the builder fills and never owns:
// - a name used as a value: a value object of value 0 (CConstant,
//   CConstantFunction or CConstantBinaryFunction, by the form of I);
// - a name called with one argument: a CFunctionProxy (the identity until
//   set) applied to the argument;
// - a name called with two arguments: a CBinaryFunctionProxy (the average
//   until set) combining the arguments.
// Built-in names keep their meaning: exp(k) is always the exponential, of
// the value parameter k. A call with no argument or with three or more
// arguments fails.

#include <cstdint>
#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/SkinEngine/Formula/LocalFormulaBuilder.h"
#include "Orvel/SkinEngine/Formula/ParametrizedFunction.h"

// The plain builder of each form of formula.
template <class I> struct TPlainFormulaBuilder;
template <> struct TPlainFormulaBuilder<Orvel::Math::IConstant>
{
    typedef CConstantFormulaBuilder Type;
};
template <> struct TPlainFormulaBuilder<Orvel::Math::IFunction>
{
    typedef CFunctionFormulaBuilder Type;
};
template <> struct TPlainFormulaBuilder<Orvel::Math::IBinaryFunction>
{
    typedef CBinaryFunctionFormulaBuilder Type;
};

template <class I> class TParametrizedFunctionFormulaBuilder : protected TPlainFormulaBuilder<I>::Type
{
    typedef typename TPlainFormulaBuilder<I>::Type Base;

public:
    typedef typename Base::FormulaNode FormulaNode;

    // names: the variable names of the plain builder (none for constants).
    template <class... Names>
    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target, const Names&... names)
        : Base(names...), m_target(target)
    {
    }

    // The formula as a new I owned by the caller, or null, as the plain
    // builder's Build; the parameters met on the way are entered into the
    // target. A failed build takes out of the target again what it entered,
    // so the target never points into a destroyed tree.
    I* Build(const char* formula);

    TParametrizedFunction<I>* GetTarget() const { return m_target; }
    void SetTarget(TParametrizedFunction<I>* target) { m_target = target; }

protected:
    I* BuildIdentifier(FormulaNode node) override;
    I* BuildFunctionCall(FormulaNode node) override;
    I* BuildBinaryFunctionCall(FormulaNode node) override;

private:
    enum EKind
    {
        kValue,
        kFunction,
        kBinaryFunction
    };
    // One entry made in the target by the running build.
    struct SEntry
    {
        EKind kind;
        Orvel::Core::CCharString name;
        const void* object;
        bool newName;
    };

    template <class Map, class T> void Enter(Map& map, EKind kind, const char* name, T* object);
    template <class Map> static void Remove(Map& map, const SEntry& entry);
    void Undo();

    TParametrizedFunction<I>* m_target;
    std::vector<SEntry> m_entries;
};

class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<Orvel::Math::IFunction>
{
public:
    explicit CParametrizedFunctionFormulaBuilder(
        TParametrizedFunction<Orvel::Math::IFunction>* target = nullptr, const char* xName = "x")
        : TParametrizedFunctionFormulaBuilder<Orvel::Math::IFunction>(target, xName)
    {
    }
};

class CParametrizedBinaryFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Orvel::Math::IBinaryFunction>
{
public:
    explicit CParametrizedBinaryFunctionFormulaBuilder(
        TParametrizedFunction<Orvel::Math::IBinaryFunction>* target = nullptr, const char* xName = "x",
        const char* yName = "y")
        : TParametrizedFunctionFormulaBuilder<Orvel::Math::IBinaryFunction>(target, xName, yName)
    {
    }
};

extern template class TParametrizedFunctionFormulaBuilder<Orvel::Math::IConstant>;
extern template class TParametrizedFunctionFormulaBuilder<Orvel::Math::IFunction>;
extern template class TParametrizedFunctionFormulaBuilder<Orvel::Math::IBinaryFunction>;
