#pragma once

#include <cstdint>

#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

// Two operands combined through a binary function, which receives the first
// operand's value as x and the second's as y. One owned flag covers the three
// pointers: 1, this object destroys them; 0, it only refers to them. Copies
// (and so clones) always own clones of the three.
//
// Stored fields: "func1", "func2" (type-tagged I), "combineFunction"
// (type-tagged IBinaryFunction).
template <class I> class TNFunctionsCombination : public virtual I
{
public:
    // The pointers are stored unchanged.
    TNFunctionsCombination(const I* first, const I* second, const IBinaryFunction* combine, int32_t owned)
        : m_first(first), m_second(second), m_combine(combine), m_owned(owned)
    {
    }
    TNFunctionsCombination(const TNFunctionsCombination& other)
        : I(), m_first(CloneOf(other.m_first)), m_second(CloneOf(other.m_second)),
          m_combine(CloneOf(other.m_combine)), m_owned(1)
    {
    }
    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
    ~TNFunctionsCombination() override { DestroyOperands(); }

    // A new operand owned by the caller, for one that cannot be read from a
    // stream (null when the allocation fails).
    virtual I* CreateDefaultFunction() const = 0;

    const I* GetFirst() const { return m_first; }
    const I* GetSecond() const { return m_second; }
    const IBinaryFunction* GetCombineFunction() const { return m_combine; }
    int32_t GetOwned() const { return m_owned; }

    // Writes the three fields (all of them, whatever fails); true when every
    // write succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;

    // Replaces the three pointers with fresh objects, owned: each one read
    // from its field, or the default when the field cannot be read
    // (CreateDefaultFunction for the operands, a clone of the shared average
    // for the combine function). True only when all three were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    // True when the copy got every clone it needed (see Clone).
    bool IsCompleteCopyOf(const TNFunctionsCombination& source) const
    {
        return (source.m_first == nullptr || m_first != nullptr) &&
               (source.m_second == nullptr || m_second != nullptr) &&
               (source.m_combine == nullptr || m_combine != nullptr);
    }

    // Completes a Clone: null when the copy or one of its clones could not be
    // allocated.
    template <class C> static C* CheckedCopy(C* copy, const TNFunctionsCombination& source)
    {
        if (copy != nullptr && !copy->IsCompleteCopyOf(source))
        {
            delete copy;
            return nullptr;
        }
        return copy;
    }

    const I* m_first;
    const I* m_second;
    const IBinaryFunction* m_combine;
    int32_t m_owned;

private:
    template <class J> static J* CloneOf(const J* function)
    {
        return function != nullptr ? function->Clone() : nullptr;
    }

    void DestroyOperands()
    {
        if (m_owned == 1)
        {
            delete m_first;
            delete m_second;
            delete m_combine;
        }
        m_first = nullptr;
        m_second = nullptr;
        m_combine = nullptr;
    }
};

// Two functions of x combined: combine(first(x), second(x)).
class CFunctionsCombination : public TNFunctionsCombination<IFunction>
{
    typedef TNFunctionsCombination<IFunction> Base;

public:
    static constexpr const char* ClassGuid = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";

    // Both operands the shared identity, combined by the shared average,
    // none owned.
    CFunctionsCombination();
    CFunctionsCombination(const IFunction* first, const IFunction* second, const IBinaryFunction* combine,
                          int32_t owned)
        : Base(first, second, combine, owned)
    {
    }
    CFunctionsCombination(const CFunctionsCombination& other) : IFunction(), Base(other) {}

    // A missing operand counts as the identity, a missing combine function
    // as the average.
    float Evaluate(float x) const override
    {
        const float a = m_first != nullptr ? m_first->Evaluate(x) : x;
        const float b = m_second != nullptr ? m_second->Evaluate(x) : x;
        return m_combine != nullptr ? m_combine->Evaluate(a, b) : (a + b) * 0.5f;
    }
    IFunction* Clone() const override;
    // A clone of the shared identity.
    IFunction* CreateDefaultFunction() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

// Two functions of (x, y) combined: combine(first(x, y), second(x, y)).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>
{
    typedef TNFunctionsCombination<IBinaryFunction> Base;

public:
    static constexpr const char* ClassGuid = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";

    // Both operands and the combine function the shared average, none owned.
    CBinaryFunctionsCombination();
    CBinaryFunctionsCombination(const IBinaryFunction* first, const IBinaryFunction* second,
                                const IBinaryFunction* combine, int32_t owned)
        : Base(first, second, combine, owned)
    {
    }
    CBinaryFunctionsCombination(const CBinaryFunctionsCombination& other) : IBinaryFunction(), Base(other) {}

    // A missing operand or combine function counts as the average.
    float Evaluate(float x, float y) const override
    {
        const float a = m_first != nullptr ? m_first->Evaluate(x, y) : (x + y) * 0.5f;
        const float b = m_second != nullptr ? m_second->Evaluate(x, y) : (x + y) * 0.5f;
        return m_combine != nullptr ? m_combine->Evaluate(a, b) : (a + b) * 0.5f;
    }
    IBinaryFunction* Clone() const override;
    // A clone of the shared average.
    IBinaryFunction* CreateDefaultFunction() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

// Two constants combined: combine(first, second).
class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
    typedef TNFunctionsCombination<IConstant> Base;

public:
    static constexpr const char* ClassGuid = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";

    // Two new constants 0 combined by a clone of the shared average, owned.
    CConstantsCombination();
    CConstantsCombination(const IConstant* first, const IConstant* second, const IBinaryFunction* combine,
                          int32_t owned)
        : Base(first, second, combine, owned)
    {
    }
    CConstantsCombination(const CConstantsCombination& other) : IConstant(), Base(other) {}

    // A missing operand counts as 0, a missing combine function as the
    // average.
    float GetValue() const override
    {
        const float a = m_first != nullptr ? m_first->GetValue() : 0.0f;
        const float b = m_second != nullptr ? m_second->GetValue() : 0.0f;
        return m_combine != nullptr ? m_combine->Evaluate(a, b) : (a + b) * 0.5f;
    }
    IConstant* Clone() const override;
    // A new constant 0.
    IConstant* CreateDefaultFunction() const override;
    const char* GetTypeId() const override { return ClassGuid; }
};

extern template class TNFunctionsCombination<IFunction>;
extern template class TNFunctionsCombination<IBinaryFunction>;
extern template class TNFunctionsCombination<IConstant>;

} // namespace Orvel::Math
