#pragma once

#include "Orvel/Containers/ValueVector.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

// Two read-only vectors of functions seen as one: the first vector's
// functions, then the second's. It refers to both vectors and owns neither;
// its owner may point it at two other vectors later.
class CConstFunctionValuesMux : public virtual Containers::TIConstValueVector<const IFunction&>
{
public:
    typedef Containers::TIConstValueVector<const IFunction&> FunctionsVector;

    CConstFunctionValuesMux(const FunctionsVector& first, const FunctionsVector& second)
        : m_first(&first), m_second(&second)
    {
    }

    void SetVectors(const FunctionsVector& first, const FunctionsVector& second)
    {
        m_first = &first;
        m_second = &second;
    }

    int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }

    // Indices from 0 to GetCount() - 1 only, as for every value vector.
    const IFunction& GetValue(int index) const override
    {
        const int firstCount = m_first->GetCount();
        if (index < firstCount)
            return m_first->GetValue(index);
        return m_second->GetValue(index - firstCount);
    }

private:
    const FunctionsVector* m_first;
    const FunctionsVector* m_second;
};

} // namespace Orvel::Math
