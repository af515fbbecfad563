#pragma once

#include <array>
#include <cstdint>

namespace Orvel::GUI::OpenGL
{

// The arithmetic of a view's viewpoint, free of any context.
namespace Viewpoint
{

using CMatrix = std::array<float, 16>;

struct CVector
{
    float x;
    float y;
    float z;
};

// Below this length (as a double) a vector counts as zero.
constexpr double kMinimumLength = 4.37114e-5;

// float -> double, times pi/180, -> float.
float DegreesToRadians(float degrees);
// times 180 in float, -> double, times 1/pi, -> float.
float RadiansToDegrees(float radians);

// L x R of two matrices stored column after column, in float.
CMatrix Multiply(const CMatrix& left, const CMatrix& right);
// X(a) x Y(b) x Z(c) of the Euler angles (radians).
CMatrix EulerMatrix(float a, float b, float c);
// The angles (radians) whose Euler matrix is the rotation part of m.
void EulerAngles(const float* m, float& rx, float& ry, float& rz);

// The point q of a w x h window on the virtual trackball centred at (cx, cy),
// normalised; (0, 0, 0) when too short. Needs w >= 2 and h >= 2.
CVector TrackballPoint(float qx, float qy, float cx, float cy, int32_t w, int32_t h);
// The turn from u to v: the angle (radians) and the unit axis; false when
// the axis is too short to turn about.
bool TrackballTurn(const CVector& u, const CVector& v, float& angle, CVector& axis);

// The translation z after a wheel turn of whole notches (positive: away from
// the viewer), 0.3 per notch or 0.03 with Shift, kept within -10..0.
float WheelTranslationZ(float tz, int notches, bool fine);

// The point at z = tz on the line through (x0, y0, z0) and (x1, y1, z1);
// (0, 0, tz) when the line is parallel to the plane. Computed in double.
CVector PlaneIntersection(double x0, double y0, double z0, double x1, double y1, double z1, float tz);

} // namespace Viewpoint

} // namespace Orvel::GUI::OpenGL
