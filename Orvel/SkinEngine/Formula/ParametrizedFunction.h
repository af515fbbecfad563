#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "Orvel/Containers/Converters.h"
#include "Orvel/Containers/StdIterators.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/FunctionProxy.h"
#include "Orvel/Math/IParametrizedFunction.h"

// The object that stands for a value parameter in a formula of I.
template <class I> struct TFormulaValueParameter;
template <> struct TFormulaValueParameter<Orvel::Math::IConstant>
{
    typedef Orvel::Math::CConstant Type;
};
template <> struct TFormulaValueParameter<Orvel::Math::IFunction>
{
    typedef Orvel::Math::CConstantFunction Type;
};
template <> struct TFormulaValueParameter<Orvel::Math::IBinaryFunction>
{
    typedef Orvel::Math::CConstantBinaryFunction Type;
};

// Hashing and comparison of parameter names, exact and case sensitive; a
// name is looked up by its text without building a string.
struct SFormulaNameHash
{
    using is_transparent = void;
    size_t operator()(const char* name) const noexcept
    {
        // FNV-1a over the text bytes, as std::hash of the string type.
        size_t h = size_t(14695981039346656037ull);
        for (const char* p = name != nullptr ? name : ""; *p; ++p)
        {
            h ^= size_t(static_cast<unsigned char>(*p));
            h *= size_t(1099511628211ull);
        }
        return h;
    }
    size_t operator()(const Orvel::Core::CCharString& name) const noexcept { return (*this)(name.GetText()); }
};

struct SFormulaNameEqual
{
    using is_transparent = void;
    static const char* Text(const char* name) { return name != nullptr ? name : ""; }
    static const char* Text(const Orvel::Core::CCharString& name) { return name.GetText(); }
    template <class A, class B> bool operator()(const A& a, const B& b) const noexcept
    {
        return std::strcmp(Text(a), Text(b)) == 0;
    }
};

// A function built from a parametrized formula (see TIParametrizedFunction),
// with its three parameter maps. Each map takes a name to the list of the
// objects that stand for it in the function tree, one per occurrence, in the
// order in which the build met them (left to right). The lists only point
// into the tree, which belongs to the function held here.
//
// It is filled by a parametrized formula builder (the maps during the walk,
// the function at the end of a successful build) and then lives as long as
// its owner.
template <class I> class TParametrizedFunction : public virtual Orvel::Math::TIParametrizedFunction<I>
{
public:
    typedef typename TFormulaValueParameter<I>::Type CValue;
    typedef std::vector<CValue*> CValueList;
    typedef std::vector<Orvel::Math::CFunctionProxy*> CFunctionList;
    typedef std::vector<Orvel::Math::CBinaryFunctionProxy*> CBinaryFunctionList;
    typedef std::unordered_map<Orvel::Core::CCharString, CValueList, SFormulaNameHash, SFormulaNameEqual>
        CValueMap;
    typedef std::unordered_map<Orvel::Core::CCharString, CFunctionList, SFormulaNameHash, SFormulaNameEqual>
        CFunctionMap;
    typedef std::unordered_map<Orvel::Core::CCharString, CBinaryFunctionList, SFormulaNameHash,
                               SFormulaNameEqual>
        CBinaryFunctionMap;
    typedef Orvel::Containers::TIConstValueIterator<const char*> INameIterator;

    TParametrizedFunction() = default;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

    // Frees the lists (not the objects they point to), then destroys the
    // function, and with it every parameter object.
    ~TParametrizedFunction() override
    {
        m_values.clear();
        m_functions.clear();
        m_binaryFunctions.clear();
        m_function.reset();
    }

    // Destroys the function held, if any, and takes ownership of function.
    // The parameter lists must point into the new function: this is the last
    // step of the build that filled them.
    virtual void SetFunction(I* function)
    {
        if (function == m_function.get())
            return;
        m_function.reset(function);
    }

    const I* GetFunction() const override { return m_function.get(); }

    bool SetParameterValue(const char* name, float value) override
    {
        if (name == nullptr)
            return false;
        const auto found = m_values.find(name);
        if (found == m_values.end() || found->second.empty())
            return false;
        for (CValue* parameter : found->second)
            parameter->SetValue(value);
        return true;
    }

    bool SetParameterFunction(const char* name, const Orvel::Math::IFunction& function) override
    {
        return SetProxies(m_functions, name, function);
    }

    bool SetParameterBinaryFunction(const char* name, const Orvel::Math::IBinaryFunction& function) override
    {
        return SetProxies(m_binaryFunctions, name, function);
    }

    INameIterator* CreateValueNameIterator() const override
    {
        return new (std::nothrow) TNameIterator<CValueMap>(&m_values);
    }
    INameIterator* CreateFunctionNameIterator() const override
    {
        return new (std::nothrow) TNameIterator<CFunctionMap>(&m_functions);
    }
    INameIterator* CreateBinaryFunctionNameIterator() const override
    {
        return new (std::nothrow) TNameIterator<CBinaryFunctionMap>(&m_binaryFunctions);
    }

    // The maps, filled by the builder.
    CValueMap& GetValueParameters() { return m_values; }
    CFunctionMap& GetFunctionParameters() { return m_functions; }
    CBinaryFunctionMap& GetBinaryFunctionParameters() { return m_binaryFunctions; }
    const CValueMap& GetValueParameters() const { return m_values; }
    const CFunctionMap& GetFunctionParameters() const { return m_functions; }
    const CBinaryFunctionMap& GetBinaryFunctionParameters() const { return m_binaryFunctions; }

private:
    template <class Map>
    using TNameIterator =
        Orvel::Containers::TStdConstValueIterator<const char*, Map, Orvel::Containers::CFirstAdapt>;

    // One clone for all the proxies of name: the first owns it, the others
    // refer to it. Each proxy's previous owned target is destroyed.
    template <class Map, class F> static bool SetProxies(Map& map, const char* name, const F& function)
    {
        if (name == nullptr)
            return false;
        const auto found = map.find(name);
        if (found == map.end() || found->second.empty())
            return false;
        const F* clone = function.Clone();
        if (clone == nullptr)
            return false;
        bool first = true;
        for (auto* proxy : found->second)
        {
            proxy->SetFunction(clone, first ? 1 : 0);
            first = false;
        }
        return true;
    }

    CValueMap m_values;
    CFunctionMap m_functions;
    CBinaryFunctionMap m_binaryFunctions;
    std::unique_ptr<I> m_function;
};
