/*
 * Evaluates and resizes a piecewise curve whose operands sit in the aggregate base and whose join
 * points sit in a separate vector. Evaluate turns x into a piece index using the join points, then
 * calls the operand at that index. SetCount resizes both lists together.
 */
#include "Orvel/Math/JoinedFunctions.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Math
{

CJoinedFunctions::CJoinedFunctions(const CJoinedFunctions& other)
    : IFunction(), Containers::ICount(), Base(other), m_joinPoints(other.m_joinPoints)
{
}

CJoinedFunctions& CJoinedFunctions::operator=(const CJoinedFunctions& other)
{
    if (this != &other)
        m_joinPoints = other.m_joinPoints;
    Base::operator=(other);
    return *this;
}

CJoinedFunctions* CJoinedFunctions::Duplicate() const
{
    return CheckedCopy(new (std::nothrow) CJoinedFunctions(*this), *this);
}

float CJoinedFunctions::Evaluate(float x) const
{
    const int joinCount = m_joinPoints.GetCount();
    const float* joinPoints = m_joinPoints.GetData();
    int piece = 0;
    // Stops at the first join point not below x: with points 1 and 3, x = 1 gives piece 0, x = 2
    // piece 1 and x = 5 piece 2.
    while (piece < joinCount && x > joinPoints[piece])
        ++piece;
    if (piece >= m_functions.GetCount())
        return 0.0f;
    const IFunction* function = m_functions[piece];
    return function != nullptr ? function->Evaluate(x) : 0.0f;
}

void CJoinedFunctions::SetCount(int count)
{
    Base::SetCount(count);
    // Follows the count the base now reports, not the argument.
    const int joinCount = GetCount() > 0 ? GetCount() - 1 : 0;
    const int oldJoinCount = m_joinPoints.GetCount();
    if (joinCount == oldJoinCount)
        return;
    m_joinPoints.SetSize(joinCount, true);
    // Growing from three operands to four turns points 2, 5 into 2, 5, 5; operand 2 then serves no
    // x until a point is moved.
    for (int i = oldJoinCount; i < joinCount; ++i)
        m_joinPoints[i] = i > 0 ? m_joinPoints[i - 1] : 0.0f;
}

float CJoinedFunctions::GetJoinPoint() const
{
    return m_joinPoints.GetCount() > 0 ? m_joinPoints[0] : 0.0f;
}

void CJoinedFunctions::SetJoinPoint(float value)
{
    if (m_joinPoints.GetCount() > 0)
        m_joinPoints[0] = value;
}

float CJoinedFunctions::GetJoinPointAt(int index) const
{
    if (index < 0 || index >= m_joinPoints.GetCount())
        return 0.0f;
    return m_joinPoints[index];
}

void CJoinedFunctions::SetJoinPointAt(int index, float value)
{
    if (index >= 0 && index < m_joinPoints.GetCount())
        m_joinPoints[index] = value;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CJoinedFunctions, Orvel::Math::IFunction);
