#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/TypeSerializer.h"

namespace Orvel::Math
{

namespace Detail
{

// The stored form of an operand list: "itemCount", then "item0", "item1", ...
// each a type-tagged function (null slots are stored as null members).
template <class I> class TFunctionListSerializer : public virtual Serialization::ISerialize
{
public:
    TFunctionListSerializer(const I* const* functions, int32_t count) : m_functions(functions), m_count(count)
    {
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        Serialization::CItemName names("item");
        bool result = stream.WriteInt(names.GetCountName(), m_count);
        for (int32_t i = 0; i < m_count; ++i)
        {
            const Serialization::CTypeSerializer item(m_functions[i]);
            result = stream.WriteObject(names.GetItemName(i), item) && result;
        }
        return result;
    }

private:
    const I* const* m_functions;
    int32_t m_count;
};

// Reads an operand list written by TFunctionListSerializer into a temporary
// list. Items are read one by one and kept only while every read succeeds, so
// a stored count never drives an allocation by itself: a hostile count fails
// at the first missing item. On failure every recreated operand is destroyed
// and the list is left empty.
template <class I> class TFunctionListDeSerializer : public virtual Serialization::IDeSerialize
{
public:
    TFunctionListDeSerializer() = default;
    TFunctionListDeSerializer(const TFunctionListDeSerializer&) = delete;
    TFunctionListDeSerializer& operator=(const TFunctionListDeSerializer&) = delete;
    ~TFunctionListDeSerializer() override { DestroyAll(); }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        DestroyAll();
        // A count that is present but not a number leaves -1 and fails too.
        Serialization::CItemName names("item");
        int32_t count = -1;
        if (!stream.ReadInt(names.GetCountName(), count) || count < 0)
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            Serialization::TRuntimeDeSerializer<I> item;
            if (!stream.ReadObject(names.GetItemName(i), item))
            {
                delete item.Detach();
                DestroyAll();
                return false;
            }
            m_functions.push_back(item.Detach());
        }
        return true;
    }

    std::vector<I*>& GetFunctions() { return m_functions; }

private:
    void DestroyAll()
    {
        for (I* function : m_functions)
            delete function;
        m_functions.clear();
    }

    std::vector<I*> m_functions;
};

} // namespace Detail

// Base of the combinators over a list of operand functions. Slots may be null.
// The owned flag says whether the list destroys its operands (1) or only
// refers to them (any other value). Copies, clones, duplicates and objects
// read from a stream always own their operands.
//
// Stored form: one object field "functions" holding "itemCount" and the items
// "item0", "item1", ..., each a type-tagged function.
template <class I> class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount
{
public:
    typedef Core::TDynamicVector<const I*> FunctionsVector;

    TNFunctionsAggregate(int count, int owned) : m_owned(owned) { Resize(count); }

    // Every non-null operand of other is cloned; the copy owns them.
    TNFunctionsAggregate(const TNFunctionsAggregate& other) : I(), Containers::ICount(), m_owned(1)
    {
        CopyOperandsFrom(other);
    }

    ~TNFunctionsAggregate() override
    {
        DestroyOperands();
        m_functions.SetSize(0, true);
    }

    // A new copy typed as the concrete class (its copy constructor), owned by
    // the caller; null when an allocation fails.
    virtual TNFunctionsAggregate* Duplicate() const = 0;

    I* Clone() const override { return Duplicate(); }

    int GetCount() const override { return m_functions.GetCount(); }

    // Removed operands are destroyed first when the list owns them; slots
    // added by growing are null. A negative count counts as 0.
    void SetCount(int count) override
    {
        if (count < 0)
            count = 0;
        const int oldCount = m_functions.GetCount();
        if (count == oldCount)
            return;
        for (int i = count; i < oldCount; ++i)
        {
            if (m_owned == 1)
                delete m_functions[i];
            m_functions[i] = nullptr;
        }
        Resize(count);
    }

    // The operand in a slot, or null (also for an index outside the list).
    const I* GetFunction(int index) const
    {
        if (index < 0 || index >= m_functions.GetCount())
            return nullptr;
        return m_functions[index];
    }

    // Replaces a slot's operand; the previous one is destroyed when the list
    // owns its operands. The new operand's ownership follows the owned flag.
    // An index outside the list is ignored.
    void SetFunction(int index, const I* function)
    {
        if (index < 0 || index >= m_functions.GetCount())
            return;
        const I* previous = m_functions[index];
        if (previous == function)
            return;
        m_functions[index] = function;
        if (m_owned == 1)
            delete previous;
    }

    // Destroys the operands when owned, then empties the list.
    void ClearFunctions()
    {
        DestroyOperands();
        m_functions.SetSize(0, true);
    }

    int GetOwned() const { return m_owned; }
    void SetOwned(int owned) { m_owned = owned; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const Detail::TFunctionListSerializer<I> list(m_functions.GetData(), m_functions.GetCount());
        return stream.WriteObject("functions", list);
    }

    // Empties the list and makes it owning, then reads "functions". On any
    // failure the list stays empty and the result is false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        ClearFunctions();
        m_owned = 1;
        Detail::TFunctionListDeSerializer<I> list;
        if (!stream.ReadObject("functions", list))
            return false;
        std::vector<I*>& functions = list.GetFunctions();
        const int count = static_cast<int>(functions.size());
        Resize(count);
        for (int i = 0; i < count; ++i)
            m_functions[i] = functions[i];
        functions.clear();
        return true;
    }

protected:
    // Assignment: the list ends owning clones of other's operands. The clones
    // are made before the old operands go, so assigning a list that shares
    // operands with this one (or itself) is safe.
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate& other)
    {
        if (this == &other)
        {
            if (m_owned != 1)
            {
                // Take private copies of borrowed operands.
                for (int i = 0; i < m_functions.GetCount(); ++i)
                    if (m_functions[i] != nullptr)
                        m_functions[i] = m_functions[i]->Clone();
                m_owned = 1;
            }
            return *this;
        }
        FunctionsVector copies(other.m_functions.GetCount());
        for (int i = 0; i < other.m_functions.GetCount(); ++i)
            copies[i] = other.m_functions[i] != nullptr ? other.m_functions[i]->Clone() : nullptr;
        ClearFunctions();
        m_owned = 1;
        Resize(copies.GetCount());
        for (int i = 0; i < copies.GetCount(); ++i)
            m_functions[i] = copies[i];
        return *this;
    }

    // True when every non-null operand of other has a counterpart here (a
    // copy whose clones all succeeded).
    bool HasOperandsOf(const TNFunctionsAggregate& other) const
    {
        if (m_functions.GetCount() != other.m_functions.GetCount())
            return false;
        for (int i = 0; i < m_functions.GetCount(); ++i)
            if ((m_functions[i] == nullptr) != (other.m_functions[i] == nullptr))
                return false;
        return true;
    }

    // Completes a Duplicate: null when the object or one of its operand clones
    // could not be allocated.
    template <class C> static C* CheckedCopy(C* copy, const TNFunctionsAggregate& source)
    {
        if (copy != nullptr && !copy->HasOperandsOf(source))
        {
            delete copy;
            return nullptr;
        }
        return copy;
    }

    FunctionsVector m_functions;
    int m_owned;

private:
    void Resize(int count)
    {
        if (count < 0)
            count = 0;
        const int oldCount = m_functions.GetCount();
        m_functions.SetSize(count, true);
        for (int i = oldCount; i < count; ++i)
            m_functions[i] = nullptr;
    }

    void CopyOperandsFrom(const TNFunctionsAggregate& other)
    {
        Resize(other.m_functions.GetCount());
        for (int i = 0; i < other.m_functions.GetCount(); ++i)
            m_functions[i] = other.m_functions[i] != nullptr ? other.m_functions[i]->Clone() : nullptr;
    }

    void DestroyOperands()
    {
        if (m_owned != 1)
            return;
        for (int i = 0; i < m_functions.GetCount(); ++i)
        {
            delete m_functions[i];
            m_functions[i] = nullptr;
        }
    }
};

} // namespace Orvel::Math
