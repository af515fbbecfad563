/*
 * Holds the arithmetic behind turning, zooming and placing a view; no function keeps any state.
 * EulerAngles reads the elements where EulerMatrix's product puts them, so the two must change
 * together. TrackballPoint makes the vectors u and v from which TrackballTurn derives a rotation.
 */
#include "Orvel/GUI/OpenGL/ViewpointMath.h"

#include <cmath>

namespace Orvel::GUI::OpenGL::Viewpoint
{

float DegreesToRadians(float degrees)
{
    return float(double(degrees) * 0.017453292519943295);
}

float RadiansToDegrees(float radians)
{
    return float(double(radians * 180.0f) * 0.3183098861837907);
}

CMatrix Multiply(const CMatrix& left, const CMatrix& right)
{
    CMatrix product = {};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0.0f;
            // Index 4 * i + j is row j of column i: product[4] sums left[0] * right[4], left[4] *
            // right[5], left[8] * right[6] and left[12] * right[7].
            for (int k = 0; k < 4; ++k)
                sum += left[4 * k + j] * right[4 * i + k];
            product[4 * i + j] = sum;
        }
    }
    return product;
}

CMatrix EulerMatrix(float a, float b, float c)
{
    const float ca = std::cos(a), sa = std::sin(a);
    const float cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
    const CMatrix x = {1, 0, 0, 0, 0, ca, -sa, 0, 0, sa, ca, 0, 0, 0, 0, 1};
    const CMatrix y = {cb, 0, sb, 0, 0, 1, 0, 0, -sb, 0, cb, 0, 0, 0, 0, 1};
    const CMatrix z = {cc, -sc, 0, 0, sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return Multiply(Multiply(x, y), z);
}

void EulerAngles(const float* m, float& rx, float& ry, float& rz)
{
    if (m[8] != -1.0f && m[8] != 1.0f)
    {
        // a matrix read back from GL can stray past 1 by rounding
        const float sine = m[8] > 1.0f ? 1.0f : (m[8] < -1.0f ? -1.0f : m[8]);
        ry = -std::asin(sine);
        // m[9] and m[10] share the factor cos(ry), as do m[4] and m[0]; atan2 cancels it once its
        // sign is taken out.
        const float s = std::cos(ry) >= 0.0f ? 1.0f : -1.0f;
        rx = std::atan2(s * m[9], s * m[10]);
        rz = std::atan2(s * m[4], s * m[0]);
    }
    else
    {
        rz = 0.0f;
        ry = float(double(m[8]) * 1.5707963267948966);
        rx = std::atan2(m[1], m[2]);
    }
}

CVector TrackballPoint(float qx, float qy, float cx, float cy, int32_t w, int32_t h)
{
    CVector p;
    p.x = (qx - cx) * 2.0f / float(w - 1);
    p.y = (qy - cy) * -2.0f / float(h - 1);
    // Outside the unit disc z is 0 and the division below pulls the point back to the rim: in a
    // 101 x 101 window centred at (50, 50), q = (150, 50) gives x = 2, then (1, 0, 0).
    const float rest = 1.0f - p.x * p.x - p.y * p.y;
    p.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (double(length) > kMinimumLength)
    {
        p.x /= length;
        p.y /= length;
        p.z /= length;
    }
    else
    {
        p = CVector{0.0f, 0.0f, 0.0f};
    }
    return p;
}

bool TrackballTurn(const CVector& u, const CVector& v, float& angle, CVector& axis)
{
    float d = u.x * v.x + u.y * v.y + u.z * v.z;
    // Rounding can carry d past 1, where acos gives NaN.
    if (d > 1.0f)
        d = 1.0f;
    if (d < -1.0f)
        d = -1.0f;
    angle = std::acos(d);
    axis = CVector{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // The cross product vanishes for parallel, opposite or zero vectors; angle is set even then,
    // but the axis is not normalised.
    if (!(double(length) > kMinimumLength))
        return false;
    axis.x /= length;
    axis.y /= length;
    axis.z /= length;
    return true;
}

float WheelTranslationZ(float tz, int notches, bool fine)
{
    const float step = fine ? 0.03f : 0.3f;
    float z = tz - float(notches) * step;
    if (z < -10.0f)
        z = -10.0f;
    if (z > 0.0f)
        z = 0.0f;
    return z;
}

CVector PlaneIntersection(double x0, double y0, double z0, double x1, double y1, double z1, float tz)
{
    if (z0 == z1)
        return CVector{0.0f, 0.0f, tz};
    // t may lie outside 0..1: from z0 = 0 to z1 = -10, tz = -5 gives 0.5 and tz = -20 gives 2.
    const double t = (z0 - double(tz)) / (z0 - z1);
    return CVector{float(x0 + (x1 - x0) * t), float(y0 + (y1 - y0) * t), tz};
}

} // namespace Orvel::GUI::OpenGL::Viewpoint
