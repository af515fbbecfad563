#pragma once

namespace Orvel::DataModel::Objects
{

// The response curves through which a value can be mapped, numbered as the
// response-curve library numbers them (Orvel/Math/ResponseCurves.h): from the
// fastest logarithmic curve through the linear one (6) to the slowest
// exponential one.
enum EParamValueCurve : int
{
    eCurveLog3 = 0,
    eCurveLog2 = 1,
    eCurveLog1 = 2,
    eCurveLog0 = 3,
    eCurveSquareRoot = 4,
    eCurveLog = 5,
    eCurveLinear = 6,
    eCurveExp = 7,
    eCurveSquare = 8,
    eCurveExp0 = 9,
    eCurveExp1 = 10,
    eCurveExp2 = 11,
    eCurveExp3 = 12
};

constexpr int ParamValueCurveCount = 13;

} // namespace Orvel::DataModel::Objects
