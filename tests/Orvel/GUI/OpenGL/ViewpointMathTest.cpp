// The viewpoint arithmetic: angle conversions, the Euler matrix and its
// inverse, the trackball, the wheel and the pan plane.

#include "Orvel/GUI/OpenGL/ViewpointMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Orvel::GUI::OpenGL::Viewpoint;

constexpr double kPi = 3.14159265358979323846;

TEST(Viewpoint, DegreesAndRadians)
{
    EXPECT_EQ(DegreesToRadians(90.0f), float(kPi / 2.0));
    EXPECT_EQ(DegreesToRadians(0.0f), 0.0f);
    EXPECT_NEAR(RadiansToDegrees(DegreesToRadians(90.0f)), 90.0f, 1e-5f);
    EXPECT_NEAR(RadiansToDegrees(float(-kPi)), -180.0f, 1e-4f);
}

// The rotation in double, row by row: the rows of X(a) are (1 0 0),
// (0 cos a sin a), (0 -sin a cos a), and likewise for Y and Z.
void ReferenceEuler(double a, double b, double c, double out[16])
{
    const double x[3][3] = {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}};
    const double y[3][3] = {{std::cos(b), 0, -std::sin(b)}, {0, 1, 0}, {std::sin(b), 0, std::cos(b)}};
    const double z[3][3] = {{std::cos(c), std::sin(c), 0}, {-std::sin(c), std::cos(c), 0}, {0, 0, 1}};
    double xy[3][3] = {};
    double xyz[3][3] = {};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            for (int k = 0; k < 3; ++k)
                xy[r][col] += x[r][k] * y[k][col];
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            for (int k = 0; k < 3; ++k)
                xyz[r][col] += xy[r][k] * z[k][col];
    for (int i = 0; i < 16; ++i)
        out[i] = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            out[4 * col + r] = xyz[r][col];
    out[15] = 1.0;
}

TEST(Viewpoint, EulerMatrixIsTheProductOfTheThreeTurns)
{
    const float angles[][3] = {{0.3f, 0.5f, 0.7f}, {-1.2f, 0.1f, 2.5f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& a : angles)
    {
        const CMatrix m = EulerMatrix(a[0], a[1], a[2]);
        double reference[16];
        ReferenceEuler(a[0], a[1], a[2], reference);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], reference[i], 1e-6) << i;
    }
}

TEST(Viewpoint, EulerAnglesInvertTheEulerMatrix)
{
    const float angles[][3] = {{0.3f, 0.5f, 0.7f}, {-1.2f, 0.1f, 2.5f}, {2.0f, -1.0f, -3.0f}};
    for (const auto& a : angles)
    {
        const CMatrix m = EulerMatrix(a[0], a[1], a[2]);
        float rx, ry, rz;
        EulerAngles(m.data(), rx, ry, rz);
        EXPECT_NEAR(rx, a[0], 1e-5f);
        EXPECT_NEAR(ry, a[1], 1e-5f);
        EXPECT_NEAR(rz, a[2], 1e-5f);
    }
}

TEST(Viewpoint, EulerAnglesAtTheGimbalLock)
{
    // m[8] = -1: a quarter turn about y
    float m[16] = {0, 0.6f, 0.8f, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    float rx, ry, rz;
    EulerAngles(m, rx, ry, rz);
    EXPECT_EQ(rz, 0.0f);
    EXPECT_EQ(ry, float(-1.5707963267948966));
    EXPECT_EQ(rx, std::atan2(0.6f, 0.8f));
    // rounding past 1 gives the same angles as 1 itself, never a NaN
    m[8] = 1.0000001f;
    EulerAngles(m, rx, ry, rz);
    EXPECT_FALSE(std::isnan(ry));
    EXPECT_FALSE(std::isnan(rx));
}

TEST(Viewpoint, TrackballPointsLieOnTheUnitSphere)
{
    // the centre of a 101 x 51 window is the top of the sphere
    CVector p = TrackballPoint(50.0f, 25.0f, 50.0f, 25.0f, 101, 51);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 1.0f);
    // half-way to the right edge: x = 0.5, z = sqrt(0.75)
    p = TrackballPoint(75.0f, 25.0f, 50.0f, 25.0f, 101, 51);
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.z, std::sqrt(0.75f), 1e-6f);
    // window y grows downward, the sphere's upward
    p = TrackballPoint(50.0f, 0.0f, 50.0f, 25.0f, 101, 51);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    // outside the sphere: on its rim, normalised
    p = TrackballPoint(200.0f, 25.0f, 50.0f, 25.0f, 101, 51);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST(Viewpoint, TrackballTurn)
{
    float angle = -1.0f;
    CVector axis = {};
    const CVector top = {0.0f, 0.0f, 1.0f};
    // no movement: no axis
    EXPECT_FALSE(TrackballTurn(top, top, angle, axis));
    const CVector right = {0.6f, 0.0f, 0.8f};
    ASSERT_TRUE(TrackballTurn(top, right, angle, axis));
    EXPECT_NEAR(angle, std::acos(0.8f), 1e-6f);
    EXPECT_NEAR(axis.x, 0.0f, 1e-6f);
    EXPECT_NEAR(axis.y, 1.0f, 1e-6f);
    EXPECT_NEAR(axis.z, 0.0f, 1e-6f);
}

TEST(Viewpoint, WheelSteps)
{
    const struct
    {
        float tz;
        int notches;
        bool fine;
        float expected;
    } cases[] = {
        {0.0f, 2, false, -0.6f},   // delta +240 without Shift
        {-9.8f, 1, false, -10.0f}, // clamped at -10
        {0.0f, -1, false, 0.0f},   // toward the viewer: stays at 0
        {-1.0f, 1, true, -1.03f},  // Shift: 0.03 per notch
        {-5.0f, -2, false, -4.4f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WheelTranslationZ(c.tz, c.notches, c.fine), c.expected, 1e-6f)
            << c.tz << " " << c.notches;
    EXPECT_EQ(WheelTranslationZ(-9.8f, 1, false), -10.0f);
    EXPECT_EQ(WheelTranslationZ(0.0f, -3, false), 0.0f);
}

TEST(Viewpoint, PlaneIntersection)
{
    const CVector p = PlaneIntersection(0.0, 0.0, 0.0, 2.0, 4.0, -10.0, -5.0f);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, -5.0f);
    const CVector parallel = PlaneIntersection(1.0, 1.0, -1.0, 2.0, 2.0, -1.0, -5.0f);
    EXPECT_EQ(parallel.x, 0.0f);
    EXPECT_EQ(parallel.y, 0.0f);
    EXPECT_EQ(parallel.z, -5.0f);
}

} // namespace
