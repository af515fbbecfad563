#pragma once

// Scalar functions of one and two floats. Everything is computed in single
// precision with the C run-time's single-precision mathematics; inputs outside
// a function's natural domain give whatever the formula gives (infinities and
// NaNs are passed on), unless a function states a guard.

#include <cmath>
#include <cstdint>

namespace Orvel::Math::FunctionsLibrary
{

// ---- functions of one variable ------------------------------------------------

inline float Identity(float x)
{
    return x;
}

inline float Negate(float x)
{
    return -x;
}

inline float Square(float x)
{
    return x * x;
}

// Negative inputs and NaN give 0.
inline float SquareRoot(float x)
{
    return x > 0.0f ? std::sqrt(x) : 0.0f;
}

inline float Exp(float x)
{
    return std::exp(x);
}

inline float Log(float x)
{
    return std::log(x);
}

// The normalized families map [0, 1] onto itself. With the scale k (1, 10, 100,
// 1000) and the base b = k + 1: NormLog(x) = ln(k x + 1) / ln b and
// NormExp(x) = (exp(ln b x) - 1) / k, the division by k being a multiplication
// by a single-precision constant. The logarithm of the base is taken at every
// call.

inline float NormExp(float x)
{
    return std::exp(std::log(2.0f) * x) - 1.0f;
}

inline float NormLog(float x)
{
    return std::log(x + 1.0f) / std::log(2.0f);
}

inline float NormExp1(float x)
{
    return (std::exp(std::log(11.0f) * x) - 1.0f) * 0.1f;
}

inline float NormLog1(float x)
{
    return std::log(10.0f * x + 1.0f) / std::log(11.0f);
}

inline float NormExp2(float x)
{
    return (std::exp(std::log(101.0f) * x) - 1.0f) * 0.01f;
}

inline float NormLog2(float x)
{
    return std::log(100.0f * x + 1.0f) / std::log(101.0f);
}

inline float NormExp3(float x)
{
    return (std::exp(std::log(1001.0f) * x) - 1.0f) * 0.001f;
}

inline float NormLog3(float x)
{
    return std::log(1000.0f * x + 1.0f) / std::log(1001.0f);
}

// No floor: 0 gives minus infinity, negative inputs give NaN.
inline float TodB(float x)
{
    return 20.0f * std::log10(x);
}

inline float FromdB(float x)
{
    return std::pow(10.0f, x * 0.05f);
}

inline float Not(float x)
{
    return x == 0.0f ? 1.0f : 0.0f;
}

inline float Cos(float x)
{
    return std::cos(x);
}

inline float Sin(float x)
{
    return std::sin(x);
}

inline float Tan(float x)
{
    return std::tan(x);
}

inline float Cosh(float x)
{
    return std::cosh(x);
}

inline float Sinh(float x)
{
    return std::sinh(x);
}

inline float Tanh(float x)
{
    return std::tanh(x);
}

inline float Floor(float x)
{
    return std::floor(x);
}

inline float Ceil(float x)
{
    return std::ceil(x);
}

// Halves away from zero, through a 32-bit signed integer. A value whose
// rounded magnitude does not fit in 32 bits is already whole in single
// precision and is returned unchanged; so is NaN.
inline float Round(float x)
{
    if (!(x > -2147483648.0f && x < 2147483648.0f))
        return x;
    if (x > 0.0f)
        return static_cast<float>(static_cast<int32_t>(x + 0.5f));
    return static_cast<float>(static_cast<int32_t>(x - 0.5f));
}

inline float Abs(float x)
{
    return std::fabs(x);
}

// ---- functions of two variables -----------------------------------------------

inline float Average(float x, float y)
{
    return (x + y) * 0.5f;
}

// Returns x when both are equal.
inline float Max(float x, float y)
{
    return x < y ? y : x;
}

// Returns x when both are equal.
inline float Min(float x, float y)
{
    return y < x ? y : x;
}

inline float Sum(float x, float y)
{
    return x + y;
}

inline float Difference(float x, float y)
{
    return x - y;
}

inline float Product(float x, float y)
{
    return x * y;
}

inline float Power(float x, float y)
{
    return std::pow(x, y);
}

// No guard: a zero divisor gives the IEEE 754 result.
inline float Division(float x, float y)
{
    return x / y;
}

// The length of the vector (x, y), without scaling.
inline float Module(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

inline float Distance(float x, float y)
{
    return std::fabs(x - y);
}

inline float Equality(float x, float y)
{
    return x == y ? 1.0f : 0.0f;
}

inline float NotEqual(float x, float y)
{
    return x != y ? 1.0f : 0.0f;
}

inline float LowerThan(float x, float y)
{
    return x < y ? 1.0f : 0.0f;
}

inline float LowerThanEqual(float x, float y)
{
    return x <= y ? 1.0f : 0.0f;
}

inline float GreaterThan(float x, float y)
{
    return x > y ? 1.0f : 0.0f;
}

inline float GreaterThanEqual(float x, float y)
{
    return x >= y ? 1.0f : 0.0f;
}

inline float And(float x, float y)
{
    return (x != 0.0f && y != 0.0f) ? 1.0f : 0.0f;
}

inline float Or(float x, float y)
{
    return (x != 0.0f || y != 0.0f) ? 1.0f : 0.0f;
}

inline float X(float x, float /*y*/)
{
    return x;
}

inline float Y(float /*x*/, float y)
{
    return y;
}

// ---- helpers -------------------------------------------------------------------

// (b - a) t + a
inline float Interpolate(float t, float a, float b)
{
    return (b - a) * t + a;
}

// (x - min) / (max - min); x - min when the range is empty.
inline float Normalize(float x, float min, float max)
{
    if (max == min)
        return x - min;
    return (x - min) / (max - min);
}

} // namespace Orvel::Math::FunctionsLibrary
