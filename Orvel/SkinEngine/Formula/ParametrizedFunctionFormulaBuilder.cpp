#include "Orvel/SkinEngine/Formula/ParametrizedFunctionFormulaBuilder.h"

#include <new>

using namespace Orvel::Math;

template <class I> I* TParametrizedFunctionFormulaBuilder<I>::Build(const char* formula)
{
    m_entries.clear();
    I* result = Base::Build(formula);
    if (result == nullptr)
        Undo();
    m_entries.clear();
    return result;
}

template <class I> I* TParametrizedFunctionFormulaBuilder<I>::BuildIdentifier(FormulaNode node)
{
    const char* name = Base::IdentifierName(node);
    if (name == nullptr || this->AcceptsIdentifier(name) || m_target == nullptr || *name == '\0')
        return Base::BuildIdentifier(node);

    typedef typename TParametrizedFunction<I>::CValue CValue;
    CValue* value = new (std::nothrow) CValue(0.0f);
    if (value == nullptr)
        return nullptr;
    Enter(m_target->GetValueParameters(), kValue, name, value);
    return value;
}

template <class I> I* TParametrizedFunctionFormulaBuilder<I>::BuildFunctionCall(FormulaNode node)
{
    if (Base::ChildCount(node) != 1)
        return nullptr;
    const char* name = Base::NodeText(node);
    // A built-in name is never a parameter, also when its argument fails.
    if (Base::IsBuiltInFunction(name) || m_target == nullptr || *name == '\0')
        return Base::BuildFunctionCall(node);

    CFunctionProxy* proxy = new (std::nothrow) CFunctionProxy();
    if (proxy == nullptr)
        return nullptr;
    Enter(m_target->GetFunctionParameters(), kFunction, name, proxy);
    return Base::BuildComposition(node, proxy);
}

template <class I> I* TParametrizedFunctionFormulaBuilder<I>::BuildBinaryFunctionCall(FormulaNode node)
{
    if (Base::ChildCount(node) != 2)
        return nullptr;
    const char* name = Base::NodeText(node);
    if (Base::IsBuiltInBinaryFunction(name) || m_target == nullptr || *name == '\0')
        return Base::BuildBinaryFunctionCall(node);

    CBinaryFunctionProxy* proxy = new (std::nothrow) CBinaryFunctionProxy();
    if (proxy == nullptr)
        return nullptr;
    Enter(m_target->GetBinaryFunctionParameters(), kBinaryFunction, name, proxy);
    return Base::BuildCombination(node, proxy);
}

// Appends object to the list of name, inserting the name when it is new, and
// records the entry for Undo. The record comes first, so that whatever step
// fails (by an exception, which ends the build) Undo finds what changed; the
// object, not yet owned by anyone, is destroyed.
template <class I>
template <class Map, class T>
void TParametrizedFunctionFormulaBuilder<I>::Enter(Map& map, EKind kind, const char* name, T* object)
{
    try
    {
        auto found = map.find(name);
        const bool newName = found == map.end();
        m_entries.push_back({kind, Orvel::Core::CCharString(name), object, newName});
        if (newName)
            found = map.emplace(Orvel::Core::CCharString(name), typename Map::mapped_type()).first;
        found->second.push_back(object);
    }
    catch (...)
    {
        delete object;
        throw;
    }
}

template <class I>
template <class Map>
void TParametrizedFunctionFormulaBuilder<I>::Remove(Map& map, const SEntry& entry)
{
    const auto found = map.find(entry.name.GetText());
    if (found == map.end())
        return;
    auto& list = found->second;
    if (!list.empty() && list.back() == entry.object)
        list.pop_back();
    if (entry.newName && list.empty())
        map.erase(found);
}

// Entries were appended at the ends of their lists during this build: taken
// out in reverse order, the lists return to what they were before it.
template <class I> void TParametrizedFunctionFormulaBuilder<I>::Undo()
{
    if (m_target == nullptr)
        return;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
    {
        switch (entry->kind)
        {
        case kValue:
            Remove(m_target->GetValueParameters(), *entry);
            break;
        case kFunction:
            Remove(m_target->GetFunctionParameters(), *entry);
            break;
        case kBinaryFunction:
            Remove(m_target->GetBinaryFunctionParameters(), *entry);
            break;
        }
    }
}

template class TParametrizedFunctionFormulaBuilder<IConstant>;
template class TParametrizedFunctionFormulaBuilder<IFunction>;
template class TParametrizedFunctionFormulaBuilder<IBinaryFunction>;
