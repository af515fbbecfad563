// The recording GL calls: matrix stacks as OpenGL defines them, primitives
// with their state, misuse counted, projections as GLU computes them.

#include "Orvel/GUI/OpenGL/GLRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Orvel::GUI::OpenGL;

constexpr double kPi = 3.14159265358979323846;

// Scopes nest like a stack: leaving one restores whatever was installed when it was entered, and
// the platform's calls return only after the outermost has ended.
TEST(CGLRecorder, InstalledCallsReplaceThePlatformsForTheScope)
{
    CGLRecorder outer;
    CGLRecorder inner;
    EXPECT_EQ(&GetGLCalls(), &GetPlatformGLCalls());
    {
        CGLCallsScope first(outer);
        EXPECT_EQ(&GetGLCalls(), &outer);
        {
            CGLCallsScope second(inner);
            EXPECT_EQ(&GetGLCalls(), &inner);
        }
        EXPECT_EQ(&GetGLCalls(), &outer);
    }
    EXPECT_EQ(&GetGLCalls(), &GetPlatformGLCalls());
}

TEST(CGLRecorder, TransformsMultiplyTheCurrentMatrixOnTheRight)
{
    CGLRecorder gl;
    gl.Translatef(1.0f, 2.0f, 3.0f);
    gl.Scalef(2.0f, 3.0f, 4.0f);
    // translation then scale: columns scaled, translation kept
    const CGLMatrix expected = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    // Multiplying on the left instead would scale the translation too and give 2, 6, 12 in the
    // last column.
    EXPECT_EQ(gl.GetModelView(), expected);

    gl.LoadIdentity();
    // The axis is deliberately not of unit length, as glRotate normalises it. Unnormalised, the 2
    // would make m[1] equal 2 and m[10] equal 4 instead of 1.
    gl.Rotatef(90.0f, 0.0f, 0.0f, 2.0f);
    // a quarter turn about z takes x to y
    const CGLMatrix& m = gl.GetModelView();
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(m[0], 0.0f, 1e-7f);
    EXPECT_NEAR(m[1], 1.0f, 1e-7f);
    EXPECT_NEAR(m[4], -1.0f, 1e-7f);
    EXPECT_NEAR(m[5], 0.0f, 1e-7f);
    EXPECT_EQ(m[10], 1.0f);

    // Sixteen different values reveal a transposed or misplaced element. Multiplied onto the
    // identity they must come back at the same indices.
    const float rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    gl.LoadIdentity();
    gl.MultMatrixf(rows);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gl.GetModelView()[i], rows[i]);
    EXPECT_EQ(gl.GetCalls().back().arguments.size(), 16u);
}

TEST(CGLRecorder, EachMatrixModeHasItsOwnStack)
{
    CGLRecorder gl;
    gl.MatrixMode(GL::kProjection);
    gl.Translatef(0.0f, 0.0f, 5.0f);
    gl.MatrixMode(GL::kModelView);
    EXPECT_EQ(gl.GetModelView(), CGLRecorder::Identity());
    // Element 14 is the z translation. It went to the projection matrix because that mode was
    // current, and switching modes neither moved nor cleared it.
    EXPECT_EQ(gl.GetProjection()[14], 5.0f);
    gl.PushMatrix();
    gl.Translatef(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(gl.GetModelViewDepth(), 2u);
    gl.PopMatrix();
    EXPECT_EQ(gl.GetModelView(), CGLRecorder::Identity());
    EXPECT_EQ(gl.GetErrorCount(), 0);
}

// The six errors are popping the last matrix, End without Begin, a vertex outside Begin, a Begin
// inside Begin, and Translatef and PushMatrix inside Begin. The first Begin and the last End form
// a valid pair, which leaves the one primitive.
TEST(CGLRecorder, MisuseIsCountedAndIgnored)
{
    CGLRecorder gl;
    gl.PopMatrix();
    EXPECT_EQ(gl.GetModelViewDepth(), 1u);
    gl.End();
    gl.Vertex3f(1.0f, 1.0f, 1.0f);
    gl.Begin(GL::kLines);
    gl.Begin(GL::kLines);
    gl.Translatef(1.0f, 0.0f, 0.0f);
    gl.PushMatrix();
    gl.End();
    EXPECT_EQ(gl.GetErrorCount(), 6);
    EXPECT_EQ(gl.GetModelView(), CGLRecorder::Identity());
    EXPECT_EQ(gl.GetPrimitives().size(), 1u);
    gl.ClearRecords();
    EXPECT_EQ(gl.GetErrorCount(), 0);
    EXPECT_TRUE(gl.GetCalls().empty());
}

// Colour is current state that each vertex copies when it is issued. Vertices 0 and 1 therefore
// keep the first colour, while 2 and 3 have the second, although all four belong to one quad.
TEST(CGLRecorder, PrimitivesKeepModeColourPolygonModeAndMatrix)
{
    CGLRecorder gl;
    gl.PolygonMode(GL::kFrontAndBack, GL::kLine);
    gl.Translatef(0.0f, 0.0f, -5.0f);
    gl.Begin(GL::kQuads);
    gl.Color4f(1.0f, 0.5f, 0.25f, 0.75f);
    gl.Vertex3f(0.0f, 0.0f, 0.0f);
    gl.Vertex3f(1.0f, 0.0f, 0.0f);
    gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);
    gl.Vertex3f(1.0f, 1.0f, 0.0f);
    gl.Vertex3f(0.0f, 1.0f, 0.0f);
    gl.End();
    ASSERT_EQ(gl.GetPrimitives().size(), 1u);
    const CGLPrimitiveRecord& quad = gl.GetPrimitives()[0];
    EXPECT_EQ(quad.mode, GL::kQuads);
    // One PolygonMode call for front and back has to set both faces.
    EXPECT_EQ(quad.frontMode, GL::kLine);
    EXPECT_EQ(quad.backMode, GL::kLine);
    ASSERT_EQ(quad.vertices.size(), 4u);
    EXPECT_EQ(quad.vertices[1].position[0], 1.0f);
    EXPECT_EQ(quad.vertices[1].color[1], 0.5f);
    EXPECT_EQ(quad.vertices[1].color[3], 0.75f);
    EXPECT_EQ(quad.vertices[2].color[1], 1.0f);
    EXPECT_EQ(quad.vertices[3].modelView[14], -5.0f);
    EXPECT_FALSE(gl.IsInsideBegin());
    EXPECT_STREQ(CGLRecorder::GetCallName(EGLCall::ePolygonMode), "PolygonMode");
    EXPECT_STREQ(CGLRecorder::GetCallName(EGLCall::eUnProject), "UnProject");
}

TEST(CGLRecorder, PerspectiveIsTheMatrixOfGLU)
{
    CGLRecorder gl;
    gl.MatrixMode(GL::kProjection);
    gl.Perspective(45.0, 2.0, 0.5, 100.0);
    // The field of view is the full vertical angle, so its half, 22.5 degrees, goes into the
    // cotangent. The horizontal scale is this value divided by the aspect of 2.
    const double f = 1.0 / std::tan(22.5 * kPi / 180.0);
    const CGLMatrix& p = gl.GetProjection();
    EXPECT_EQ(p[0], float(f / 2.0));
    EXPECT_EQ(p[5], float(f));
    // With near 0.5 and far 100 this is 100.5 / -99.5, about -1.01, and element 14 is 100 / -99.5,
    // about -1.005. Both are worked out in double and narrowed once, because the comparison is
    // exact.
    EXPECT_EQ(p[10], float((100.0 + 0.5) / (0.5 - 100.0)));
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_EQ(p[14], float(2.0 * 100.0 * 0.5 / (0.5 - 100.0)));
    EXPECT_EQ(p[15], 0.0f);
    double read[16];
    gl.GetDoublev(GL::kProjectionMatrix, read);
    EXPECT_EQ(read[5], double(p[5]));
}

TEST(CGLRecorder, ProjectAndUnProjectAreInverse)
{
    CGLRecorder gl;
    gl.Viewport(0, 0, 200, 100);
    gl.MatrixMode(GL::kProjection);
    gl.Perspective(45.0, 2.0, 0.1, 100.0);
    double projection[16];
    int32_t viewport[4];
    gl.GetDoublev(GL::kProjectionMatrix, projection);
    gl.GetIntegerv(GL::kViewport, viewport);
    EXPECT_EQ(viewport[2], 200);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double wx, wy, wz;
    // a point on the axis lands in the middle of the viewport
    ASSERT_TRUE(gl.Project(0.0, 0.0, -5.0, identity, projection, viewport, &wx, &wy, &wz));
    // The point has normalised coordinates (0, 0), which map to half of the 200 by 100 viewport.
    EXPECT_NEAR(wx, 100.0, 1e-9);
    EXPECT_NEAR(wy, 50.0, 1e-9);
    double x, y, z;
    ASSERT_TRUE(gl.Project(0.5, -0.25, -3.0, identity, projection, viewport, &wx, &wy, &wz));
    // The depth wz from Project must be passed back, since a window position alone describes a
    // whole line of points.
    ASSERT_TRUE(gl.UnProject(wx, wy, wz, identity, projection, viewport, &x, &y, &z));
    // The projection was read back from float elements, so the round trip is not exact.
    EXPECT_NEAR(x, 0.5, 1e-5);
    EXPECT_NEAR(y, -0.25, 1e-5);
    EXPECT_NEAR(z, -3.0, 1e-4);
    const double singular[16] = {};
    // A zero matrix has no inverse, so UnProject has to report failure instead of giving a point.
    EXPECT_FALSE(gl.UnProject(1.0, 1.0, 0.5, singular, projection, viewport, &x, &y, &z));
}

#ifndef _WIN32
TEST(PlatformGLCalls, AnswerZerosAndFailWithoutOpenGL)
{
    // Filled with 7 so that the zeros checked below can only come from the call.
    int32_t viewport[4] = {7, 7, 7, 7};
    IGLCalls& gl = GetPlatformGLCalls();
    gl.GetIntegerv(GL::kViewport, viewport);
    for (int32_t value : viewport)
        EXPECT_EQ(value, 0);
    double wx = 0, wy = 0, wz = 0;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Identity matrices leave w at 1, so the input itself gives Project no reason to fail. The
    // refusal comes from the platform calls.
    EXPECT_FALSE(gl.Project(0, 0, 0, identity, identity, viewport, &wx, &wy, &wz));
}
#endif

} // namespace
