#pragma once

#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Math/FunctionsAggregate.h"

namespace Orvel::Math
{

// A piecewise function: with n operands there are n - 1 join points in
// ascending order, and operand i serves the piece between join point i - 1
// and join point i (a value equal to a join point belongs to the lower
// piece). Only the operands are stored, not the join points: a joined
// function made by the object factory and read back has none and evaluates
// as its first operand; reading into an existing object leaves its join
// points as they were.
//
// When the pieces do not match the operands (fewer operands than join points
// plus one, or a null slot where x falls) the value is 0.
class CJoinedFunctions : public TNFunctionsAggregate<IFunction>
{
    typedef TNFunctionsAggregate<IFunction> Base;

public:
    static constexpr const char* ClassGuid = "{FEC6B81A-965B-4a54-81E8-17EE06F6E35E}";

    // No operands, not owning, no join points.
    CJoinedFunctions() : Base(0, 0) {}
    CJoinedFunctions(const CJoinedFunctions& other);
    CJoinedFunctions& operator=(const CJoinedFunctions& other);

    CJoinedFunctions* Duplicate() const override;
    float Evaluate(float x) const override;
    const char* GetTypeId() const override { return ClassGuid; }

    // Sets the number of operands, then the number of join points to
    // count - 1 (0 for no operand), keeping the first ones. A join point
    // added this way takes the value of the last one before it (0 when there
    // is none), so the points stay in ascending order.
    void SetCount(int count) override;

    // The first join point, or 0 when there is none.
    float GetJoinPoint() const;
    // Replaces the first join point; nothing when there is none.
    void SetJoinPoint(float value);

    int GetJoinPointsCount() const { return m_joinPoints.GetCount(); }
    // Join point index, or 0 outside the list.
    float GetJoinPointAt(int index) const;
    // Replaces join point index; nothing outside the list. Keeping the
    // points in ascending order is the caller's business.
    void SetJoinPointAt(int index, float value);

private:
    Core::TDynamicVector<float> m_joinPoints;
};

} // namespace Orvel::Math
