// The 3D objects drawn through a GL recorder: the vertices, colours and
// polygon modes of surfaces, space curves and grids bound to model objects.

#include "Orvel/DataModel/GUIWidgets/3DObjects.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/OpenGL/GLRecorder.h"
#include "Orvel/Math/AffineFunction.h"

namespace
{

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CConstCaptureSurface;
using DataModel::Objects::CParamInfo;
using Graphics::CRGBColor;
using GUI::OpenGL::CGLCallsScope;
using GUI::OpenGL::CGLPrimitiveRecord;
using GUI::OpenGL::CGLRecorder;
using GUI::OpenGL::CGLVertexRecord;
namespace GL = GUI::OpenGL::GL;

// Counts the notifications of an object when added as a listener to its changed events.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Makes the axis continuous with the given range. No positions count is set, so the objects choose
// their own sampling until a test sets one.
void Describe(CParamInfo& info, float min, float max, float defaultValue)
{
    info.SetType(DataModel::Objects::eParamContinuous);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
}

// An expected vertex; the colour components run from 0 to 1, as the recorder stores them.
struct SVertex
{
    float x, y, z;
    float r, g, b, a;
};

// Height and colour are results of calculations that may miss zero by a tiny amount, and
// EXPECT_FLOAT_EQ allows hardly any distance near zero. They get an absolute tolerance instead.
void ExpectVertex(const SVertex& expected, const CGLVertexRecord& actual, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_FLOAT_EQ(expected.x, actual.position[0]);
    EXPECT_FLOAT_EQ(expected.y, actual.position[1]);
    EXPECT_NEAR(expected.z, actual.position[2], 1e-6);
    EXPECT_NEAR(expected.r, actual.color[0], 1e-6);
    EXPECT_NEAR(expected.g, actual.color[1], 1e-6);
    EXPECT_NEAR(expected.b, actual.color[2], 1e-6);
    EXPECT_FLOAT_EQ(expected.a, actual.color[3]);
}

void ExpectPrimitive(const std::vector<SVertex>& expected, const CGLPrimitiveRecord& actual)
{
    // Guards the indexing below. A failed ASSERT leaves only this function, so the calling test
    // carries on.
    ASSERT_EQ(expected.size(), actual.vertices.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectVertex(expected[i], actual.vertices[i], std::to_string(i).c_str());
}

// A surface f(x, y) = (x + y) / 2 with every axis 0..1: the value position at
// (p, q) is (p + q) / 2.
class CAverageSurface
{
public:
    // Sets just the axes. The averaging function is not set here; it is the one with which a
    // CConstCaptureSurface starts.
    CAverageSurface()
    {
        Describe(surface.GetOwnInfo().GetXAxis(), 0.0f, 1.0f, 0.0f);
        Describe(surface.GetOwnInfo().GetYAxis(), 0.0f, 1.0f, 0.0f);
        Describe(surface.GetOwnInfo().GetZAxis(), 0.0f, 1.0f, 0.0f);
    }
    CConstCaptureSurface surface;
};

// Three positions by two make two cells and so eight vertices. Each quad runs around its cell:
// (x0, y0), (x1, y0), (x1, y1), (x0, y1). The vertex at (0.5, 1) has the height (0.5 + 1) / 2 =
// 0.75 and is therefore yellow.
TEST(ColorSurface3D, QuadsFollowTheSurfaceWithHSVColours)
{
    CAverageSurface model;
    C3DColorSurface object(&model.surface);
    object.GetSurfaceViewer().GetXAxisConfig().SetPositionsCount(3);
    object.GetSurfaceViewer().GetYAxisConfig().SetPositionsCount(2);
    // Blue (hue 4) to red (hue 0): position 0.25 is hue 3 (cyan), 0.5 hue 2
    // (green), 0.75 hue 1 (yellow).
    object.SetLowColor(CRGBColor(0, 0, 255));
    object.SetHighColor(CRGBColor(255, 0, 0));
    object.SetOpacity(0.5f);

    CGLRecorder gl;
    {
        // GL calls are recorded while the scope lives; the block closes it before the records are
        // read.
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    const CGLPrimitiveRecord& quads = gl.GetPrimitives()[0];
    EXPECT_EQ(GL::kQuads, quads.mode);
    EXPECT_EQ(GL::kFill, quads.frontMode);
    EXPECT_EQ(GL::kFill, quads.backMode);
    const float a = 0.5f;
    const SVertex blue0{0.0f, 0.0f, 0.0f, 0, 0, 1, a};
    const SVertex cyan{0.5f, 0.0f, 0.25f, 0, 1, 1, a};
    const SVertex yellow{0.5f, 1.0f, 0.75f, 1, 1, 0, a};
    const SVertex green0{0.0f, 1.0f, 0.5f, 0, 1, 0, a};
    const SVertex green1{1.0f, 0.0f, 0.5f, 0, 1, 0, a};
    const SVertex red{1.0f, 1.0f, 1.0f, 1, 0, 0, a};
    // The middle column belongs to both cells, which is why cyan and yellow appear twice.
    ExpectPrimitive({blue0, cyan, yellow, green0, cyan, green1, red, yellow}, quads);
    EXPECT_EQ(0, gl.GetErrorCount());
}

TEST(ColorSurface3D, ValuesOutsideTheRangeKeepTheirHeightAndTakeTheEndColour)
{
    // z from -1 to 0: every value position is at least 1 (f >= 0 = max).
    CAverageSurface model;
    // The position is (f + 1) / 1, so the corner values 0, 0.5 and 1 give the heights 1, 1.5 and
    // 2. The height is not held to the range, but the colour is: positions above 1 take the high
    // colour, red.
    Describe(model.surface.GetOwnInfo().GetZAxis(), -1.0f, 0.0f, 0.0f);
    C3DColorSurface object(&model.surface);
    object.GetSurfaceViewer().GetXAxisConfig().SetPositionsCount(2);
    object.GetSurfaceViewer().GetYAxisConfig().SetPositionsCount(2);
    object.SetLowColor(CRGBColor(0, 0, 255));
    object.SetHighColor(CRGBColor(255, 0, 0));
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    ExpectPrimitive({{0, 0, 1.0f, 1, 0, 0, 1},
                     {1, 0, 1.5f, 1, 0, 0, 1},
                     {1, 1, 2.0f, 1, 0, 0, 1},
                     {0, 1, 1.5f, 1, 0, 0, 1}},
                    gl.GetPrimitives()[0]);
}

TEST(ColorSurface3D, ContinuousAxesSample128By128)
{
    CAverageSurface model;
    C3DColorSurface object(&model.surface);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    const CGLPrimitiveRecord& quads = gl.GetPrimitives()[0];
    // 128 samples along an axis enclose 127 cells, and each cell has four vertices of its own.
    ASSERT_EQ(size_t(127 * 127 * 4), quads.vertices.size());
    // The last quad ends at the far corner (1, 1) within the steps' rounding.
    const CGLVertexRecord& corner = quads.vertices[quads.vertices.size() - 2];
    // The far corner is the third vertex of a quad, hence the second from the end of the list.
    EXPECT_NEAR(1.0f, corner.position[0], 1e-5);
    EXPECT_NEAR(1.0f, corner.position[1], 1e-5);
}

// Styles outside the enum, here 7 and -1, are stored as solid, so reading the style back gives a
// valid value.
TEST(ColorSurface3D, DrawStylesSetThePolygonModeOfBothFaces)
{
    struct SCase
    {
        int32_t style;
        E3DDrawStyle stored;
        uint32_t mode;
    };
    const SCase cases[] = {{0, e3DDrawPoints, GL::kPoint},
                           {1, e3DDrawWireframe, GL::kLine},
                           {2, e3DDrawSolid, GL::kFill},
                           {7, e3DDrawSolid, GL::kFill},
                           {-1, e3DDrawSolid, GL::kFill}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.style);
        CAverageSurface model;
        C3DColorSurface object(&model.surface);
        object.GetSurfaceViewer().GetXAxisConfig().SetPositionsCount(2);
        object.GetSurfaceViewer().GetYAxisConfig().SetPositionsCount(2);
        object.SetDrawStyle(c.style);
        EXPECT_EQ(c.stored, object.GetDrawStyle());
        CGLRecorder gl;
        {
            CGLCallsScope scope(gl);
            object.Draw();
        }
        ASSERT_EQ(1u, gl.GetPrimitives().size());
        EXPECT_EQ(c.mode, gl.GetPrimitives()[0].frontMode);
        EXPECT_EQ(c.mode, gl.GetPrimitives()[0].backMode);
    }
}

// A single position encloses no cell, even though the X axis still has its full sampling. Drawing
// stops before the polygon mode is touched, so no GL state changes for nothing.
TEST(ColorSurface3D, AnAxisWithOnePositionDrawsNothing)
{
    CAverageSurface model;
    C3DColorSurface object(&model.surface);
    object.GetSurfaceViewer().GetYAxisConfig().SetPositionsCount(1);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    EXPECT_TRUE(gl.GetPrimitives().empty());
    EXPECT_EQ(0u, gl.CountCalls(GUI::OpenGL::EGLCall::ePolygonMode));
}

TEST(ColorSurface3D, HugeAxisCountsAreBounded)
{
    CAverageSurface model;
    C3DColorSurface object(&model.surface);
    object.GetSurfaceViewer().GetXAxisConfig().SetPositionsCount(2147483647);
    object.GetSurfaceViewer().GetYAxisConfig().SetPositionsCount(2);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    const CGLPrimitiveRecord& quads = gl.GetPrimitives()[0];
    // With two Y positions there is one row of cells, so the vertex count shows the X bound
    // directly: bound - 1 cells of four vertices.
    ASSERT_EQ(size_t(kMax3DSurfaceAxisPositions - 1) * 4, quads.vertices.size());
    // The bounded samples still span the axis.
    EXPECT_NEAR(1.0f, quads.vertices[quads.vertices.size() - 2].position[0], 1e-4);
}

// The first three calls repeat the values a new object already has, black, white and solid, and so
// stay silent. Changes to an axis of the surface viewer count as changes of the object.
TEST(ColorSurface3D, ChangesNotifyOnlyWhenVisibleAndDifferent)
{
    CAverageSurface model;
    C3DColorSurface object(&model.surface);
    CCounter changed;
    object.GetChangedEvents()->AddListener(&changed);
    object.SetLowColor(CRGBColor(0, 0, 0));
    object.SetHighColor(CRGBColor(255, 255, 255));
    object.SetDrawStyle(2);
    EXPECT_EQ(0, changed.count);
    object.SetLowColor(CRGBColor(1, 2, 3));
    object.SetDrawStyle(1);
    EXPECT_EQ(2, changed.count);
    object.GetSurfaceViewer().GetXAxisConfig().SetPositionsCount(9);
    EXPECT_EQ(3, changed.count);
    object.SetVisible(false);
    // Read after SetVisible, because hiding may send a notification itself.
    const int hidden = changed.count;
    object.SetLowColor(CRGBColor(4, 5, 6));
    object.SetDrawStyle(0);
    object.GetSurfaceViewer().GetXAxisConfig().SetPositionsCount(5);
    EXPECT_EQ(hidden, changed.count);
    // A hidden object still takes the new values; only the notification is left out.
    EXPECT_EQ(CRGBColor(4, 5, 6), object.GetLowColor());
    EXPECT_EQ(e3DDrawPoints, object.GetDrawStyle());
    object.GetChangedEvents()->RemoveListener(&changed);
}

// X curve f(x) = x on 0..1 (value default 0), Y curve f(x) = -x with the
// value axis -1..1 (default 0): at abscissa position t the point is
// (t, (1 - t) / 2, t).
class CCurvePair
{
public:
    CCurvePair()
    {
        Describe(x.GetOwnInfo().GetXAxis(), 0.0f, 1.0f, 0.0f);
        Describe(x.GetOwnInfo().GetYAxis(), 0.0f, 1.0f, 0.0f);
        // The arguments are the slope and the constant term, here f(x) = 1 x + 0.
        x.SetValue(Math::CAffineFunction(1.0f, 0.0f));
        Describe(y.GetOwnInfo().GetXAxis(), 0.0f, 1.0f, 0.0f);
        // On the axis from -1 to 1 the default 0 lies at position 0.5, which is where the base
        // line of the ribbon runs.
        Describe(y.GetOwnInfo().GetYAxis(), -1.0f, 1.0f, 0.0f);
        y.SetValue(Math::CAffineFunction(-1.0f, 0.0f));
    }
    CCaptureCurve x;
    CCaptureCurve y;
};

// The drawing is two primitives in a fixed order, the curve as separate segments and then the
// ribbon down to the base line. Three positions give two segments, so the inner point p1 is listed
// twice.
TEST(XYZCurves3D, SegmentsAndRibbonFollowBothCurves)
{
    CCurvePair curves;
    C3DXYZCurves object(&curves.x, &curves.y);
    object.SetPositionsCount(3);
    object.SetColor(CRGBColor(255, 51, 0));
    object.SetOpacity(0.8f);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(2u, gl.GetPrimitives().size());
    const float r = 1.0f, g = 51.0f / 255.0f, b = 0.0f;
    const CGLPrimitiveRecord& lines = gl.GetPrimitives()[0];
    EXPECT_EQ(GL::kLines, lines.mode);
    const float a = 0.8f;
    const SVertex p0{0.0f, 0.5f, 0.0f, r, g, b, a};
    const SVertex p1{0.5f, 0.25f, 0.5f, r, g, b, a};
    const SVertex p2{1.0f, 0.0f, 1.0f, r, g, b, a};
    ExpectPrimitive({p0, p1, p1, p2}, lines);

    const CGLPrimitiveRecord& ribbon = gl.GetPrimitives()[1];
    EXPECT_EQ(GL::kQuads, ribbon.mode);
    // The ribbon has half the object's opacity, 0.4 here, in the same colour.
    const float h = 0.8f * 0.5f;
    // Takes the vertex by value, so p0 to p2 keep the opacity of the curve.
    auto half = [h](SVertex v)
    {
        v.a = h;
        return v;
    };
    // The base line lies at the value axes' default positions (0 and 0.5).
    const SVertex base0{0.0f, 0.5f, 0.0f, r, g, b, h};
    const SVertex base1{0.0f, 0.5f, 0.5f, r, g, b, h};
    const SVertex base2{0.0f, 0.5f, 1.0f, r, g, b, h};
    // Each quad goes from the base to the curve, along it to the next point and back to the base.
    ExpectPrimitive({base0, half(p0), half(p1), base1, base1, half(p1), half(p2), base2}, ribbon);
}

// Setting a function on a bound curve notifies once. X becomes 0.5 t + 0.25, so 0.25 and 0.75 at
// the ends, while Y keeps its positions 0.5 and 0. Colour and opacity are those of a new object,
// black and 1.
TEST(XYZCurves3D, TheDrawingFollowsANewCurveFunction)
{
    CCurvePair curves;
    C3DXYZCurves object(&curves.x, &curves.y);
    object.SetPositionsCount(2);
    CCounter changed;
    object.GetChangedEvents()->AddListener(&changed);
    curves.x.SetValue(Math::CAffineFunction(0.5f, 0.25f));
    EXPECT_EQ(1, changed.count);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(2u, gl.GetPrimitives().size());
    ExpectPrimitive({{0.25f, 0.5f, 0.0f, 0, 0, 0, 1}, {0.75f, 0.0f, 1.0f, 0, 0, 0, 1}},
                    gl.GetPrimitives()[0]);
    object.GetChangedEvents()->RemoveListener(&changed);
}

// The two ends are treated differently: a count above the bound is reduced when it is set, while
// 1, 0 and negative counts are stored as given and simply draw nothing.
TEST(XYZCurves3D, CountsOfOneOrLessDrawNothingAndHugeCountsAreBounded)
{
    CCurvePair curves;
    C3DXYZCurves object(&curves.x, &curves.y);
    EXPECT_EQ(1024, object.GetPositionsCount());
    // The last count is the smallest int32_t, written as a difference because the literal
    // 2147483648 does not fit an int. A loop or allocation using count - 1 would overflow on it.
    for (int32_t count : {1, 0, -1, -2147483647 - 1})
    {
        SCOPED_TRACE(count);
        object.SetPositionsCount(count);
        EXPECT_EQ(count, object.GetPositionsCount());
        CGLRecorder gl;
        {
            CGLCallsScope scope(gl);
            object.Draw();
        }
        EXPECT_TRUE(gl.GetPrimitives().empty());
    }
    object.SetPositionsCount(2147483647);
    EXPECT_EQ(kMax3DCurvePoints, object.GetPositionsCount());
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        object.Draw();
    }
    ASSERT_EQ(2u, gl.GetPrimitives().size());
    EXPECT_EQ(size_t(kMax3DCurvePoints - 1) * 2, gl.GetPrimitives()[0].vertices.size());
    EXPECT_EQ(size_t(kMax3DCurvePoints - 1) * 4, gl.GetPrimitives()[1].vertices.size());
}

// The hidden part changes the object itself and also one of its curves, since both ways lead to
// the same changed events.
TEST(XYZCurves3D, HiddenObjectsAndRepeatedValuesNotifyNothing)
{
    CCurvePair curves;
    C3DXYZCurves object(&curves.x, &curves.y);
    CCounter changed;
    object.GetChangedEvents()->AddListener(&changed);
    object.SetPositionsCount(1024);
    object.SetColor(CRGBColor(0, 0, 0));
    EXPECT_EQ(0, changed.count);
    object.SetColor(CRGBColor(9, 9, 9));
    EXPECT_EQ(1, changed.count);
    object.SetVisible(false);
    const int hidden = changed.count;
    object.SetPositionsCount(10);
    object.SetColor(CRGBColor(1, 1, 1));
    curves.y.SetValue(Math::CAffineFunction(2.0f, 0.0f));
    EXPECT_EQ(hidden, changed.count);
    object.GetChangedEvents()->RemoveListener(&changed);
}

// The descriptor's default is the origin of the axis. The lines start there and go up in steps of
// 0.25 to 1, then continue below it down to 0. Each line value yields two lines, one in each plane
// through the origin that contains the axis.
TEST(Grid3D, FivePositionsWithTheOriginInTheMiddle)
{
    CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, 0.5f, "axis", "", "", nullptr);
    C3DGrid grid(info, info, info);
    grid.GetXAxisConfig().SetPositionsCount(5);
    grid.GetYAxisConfig().SetPositionsCount(5);
    grid.GetZAxisConfig().SetPositionsCount(5);
    grid.SetOpacity(0.25f);
    CGLRecorder gl;
    {
        CGLCallsScope scope(gl);
        grid.Draw();
    }
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    const CGLPrimitiveRecord& lines = gl.GetPrimitives()[0];
    EXPECT_EQ(GL::kLines, lines.mode);
    // From the origin up, then below it.
    const float values[] = {0.5f, 0.75f, 1.0f, 0.25f, 0.0f};
    const float c = 225.0f / 255.0f;
    std::vector<SVertex> expected;
    auto add = [&](float x, float y, float z) { expected.push_back({x, y, z, c, c, c, 0.25f}); };
    // The lines at the X values: one along Y at z = 0.5, then one along Z at y = 0.5. The two
    // loops below do the same for Y and Z, so there are 3 x 5 x 2 lines of two vertices.
    for (float t : values)
    {
        add(t, 0, 0.5f), add(t, 1, 0.5f);
        add(t, 0.5f, 0), add(t, 0.5f, 1);
    }
    for (float t : values)
    {
        add(0, t, 0.5f), add(1, t, 0.5f);
        add(0.5f, t, 0), add(0.5f, t, 1);
    }
    for (float t : values)
    {
        add(0.5f, 0, t), add(0.5f, 1, t);
        add(0, 0.5f, t), add(1, 0.5f, t);
    }
    ExpectPrimitive(expected, lines);
}

// Eleven values on each of three axes, with two lines of two vertices each, make 132 vertices. One
// axis with a single position suppresses the whole grid, although the other two could still be
// drawn.
TEST(Grid3D, ContinuousAxesDrawElevenLinesEachAndOnePositionNothing)
{
    CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, "axis", "", "", nullptr);
    C3DGrid grid(info, info, info);
    {
        CGLRecorder gl;
        CGLCallsScope scope(gl);
        grid.Draw();
        ASSERT_EQ(1u, gl.GetPrimitives().size());
        EXPECT_EQ(size_t(3 * 11 * 4), gl.GetPrimitives()[0].vertices.size());
    }
    grid.GetZAxisConfig().SetPositionsCount(1);
    CGLRecorder gl;
    // Declared after the recorder, so the scope ends before the recorder it uses is destroyed.
    CGLCallsScope scope(gl);
    grid.Draw();
    EXPECT_TRUE(gl.GetPrimitives().empty());
}

// The step is about 4.7e-10, while floats just below 1 lie about 6e-8 apart, so 1 - step is 1
// again and a loop down to 0 would never end. The line count has to be limited as well as the
// position.
TEST(Grid3D, AZoomTooFineForTheStepIsBounded)
{
    // A huge visible count makes a step below the float resolution at 1.
    CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, 1.0f, "axis", "", "", nullptr);
    C3DGrid grid(info, info, info);
    grid.GetXAxisConfig().SetPositionsCount(2147483647);
    CGLRecorder gl;
    CGLCallsScope scope(gl);
    grid.Draw();
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    // Three axes, two directions from the origin, at most the bound in lines each way, and four
    // vertices for each value.
    EXPECT_LE(gl.GetPrimitives()[0].vertices.size(), size_t(3 * 2 * kMax3DGridAxisLines * 4));
}

// The position goes into the matrix and not into the vertices. OpenGL stores matrices by columns,
// so elements 12 to 14 are the translation.
TEST(Objects3D, DrawingTranslatesByThePositionInsideAPushedMatrix)
{
    CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, "axis", "", "", nullptr);
    C3DGrid grid(info, info, info);
    const float position[3] = {0.25f, -0.5f, 2.0f};
    grid.SetPosition(position);
    CGLRecorder gl;
    CGLCallsScope scope(gl);
    grid.Draw();
    EXPECT_EQ(1u, gl.CountCalls(GUI::OpenGL::EGLCall::ePushMatrix));
    EXPECT_EQ(1u, gl.CountCalls(GUI::OpenGL::EGLCall::ePopMatrix));
    ASSERT_EQ(1u, gl.GetPrimitives().size());
    const GUI::OpenGL::CGLMatrix& m = gl.GetPrimitives()[0].vertices[0].modelView;
    EXPECT_FLOAT_EQ(0.25f, m[12]);
    EXPECT_FLOAT_EQ(-0.5f, m[13]);
    EXPECT_FLOAT_EQ(2.0f, m[14]);
    // Back to a depth of 1: the pushed matrix was popped, so the translation does not leak into
    // whatever is drawn next.
    EXPECT_EQ(1u, gl.GetModelViewDepth());
}

} // namespace
