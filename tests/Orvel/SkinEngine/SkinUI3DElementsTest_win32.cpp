// "VIEW_3D" and its 3D objects in a skinned window: skins written by the
// tests, the geometry of the view's tree recorded through the GL calls.
// Under the null display driver no view gets a rendering context, which the
// skin survives.

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/GUI/OpenGL/GLRecorder.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"
#include "Orvel/GUI/Window_win32.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Support/SkinTestFiles.h"

namespace
{

using namespace Orvel;
using GUI::OpenGL::CGLCallsScope;
using GUI::OpenGL::CGLPrimitiveRecord;
using GUI::OpenGL::CGLRecorder;
using GUI::OpenGL::CGUI3DObjectViewer;
using SkinEngine::CGUISkinWindow;
namespace GL = GUI::OpenGL::GL;

// One parse report as RecordBox received it, held as string copies so that it outlives the
// pointers of the call.
struct SReportBox
{
    std::string title;
    std::string text;
};

// The presenter is a plain function pointer with no room for a context, so the reports go into
// this one static list. It is shared by the tests of the process, and whoever needs a fresh list
// has to clear it first.
std::vector<SReportBox>& Boxes()
{
    static std::vector<SReportBox> boxes;
    return boxes;
}

// Takes the place of the report presenter between SetUp and TearDown, so that a failed parse ends
// up in Boxes() where HasBox and Report can read it. The window and the icon are dropped.
void RecordBox(GUI::NativeWindowHandle, const char* text, const char* title, GUI::EMessageBoxIcon)
{
    // A null title or text is stored as an empty string, since a std::string must not be built
    // from a null pointer.
    Boxes().push_back(SReportBox{title ? title : "", text ? text : ""});
}

// Joins the recorded reports, one "title: text" per line, for the output of a failed assertion.
std::string Report()
{
    std::string text;
    for (const SReportBox& box : Boxes())
        text += box.title + ": " + box.text + "\n";
    return text;
}

// Handles the thread's messages for at least the given time. The queue is drained once even for 0,
// because the time is checked at the end. The unsigned difference survives a wrap of the tick
// count: from 0xFFFFFFF0 to 0x10 it gives 32.
void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG message;
    do
    {
        // The null window takes the messages of every window of this thread, and the queue is
        // emptied before each sleep.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Yields the processor between two passes; timers that come due meanwhile are dispatched
        // by the next one.
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
}

// Callback of Viewers(): 'found' carries the address of its vector. The dynamic_cast gives null
// for widgets of other classes, which are skipped.
BOOL CALLBACK CollectViewer(HWND child, LPARAM found)
{
    if (auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(GUI::CWidgetBase::BaseFromHandle(child)))
        reinterpret_cast<std::vector<CGUI3DObjectViewer*>*>(found)->push_back(viewer);
    // TRUE keeps the enumeration going. Stopping at the first viewer would hide a second one from
    // the tests that expect exactly one.
    return TRUE;
}

// Looks a published value up by its full id, such as "v.transform.rx". Null means that no
// parameter is published under it, and several tests check for just that.
SkinEngine::TParam* FindParam(CGUISkinWindow& window, const char* id)
{
    Runtime::IDynamicObject* object = window.GetSkinModel().GetDynamicObjects().Get(id);
    return object ? static_cast<SkinEngine::TParam*>(object->GetInterface(SkinEngine::TParam::InterfaceGuid))
                  : nullptr;
}

struct SPoint
{
    float x, y, z;
};

// Compares positions in drawing order, so the same points in another order fail.
void ExpectVertices(const std::vector<SPoint>& expected, const CGLPrimitiveRecord& primitive)
{
    // Guards the indexing below. A fatal failure leaves only this helper; the calling test goes
    // on.
    ASSERT_EQ(expected.size(), primitive.vertices.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected[i].x, primitive.vertices[i].position[0], 1e-6);
        EXPECT_NEAR(expected[i].y, primitive.vertices[i].position[1], 1e-6);
        EXPECT_NEAR(expected[i].z, primitive.vertices[i].position[2], 1e-6);
    }
}

// Hosts a skin window in a frame window and records the parse reports. A test writes a skin, loads
// it, fetches its viewer with Viewers() and looks at the geometry through Record().
class Skin3DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is static and would still hold the reports of the test before.
        Boxes().clear();
        // The setter hands back the former presenter, which TearDown puts in place again.
        m_previous = SkinEngine::SetSkinParseReportPresenter(&RecordBox);
        ASSERT_TRUE(frame.Create(nullptr));
    }
    void TearDown() override
    {
        // The skin window lives inside the frame, so it goes first. The presenter is restored
        // last, which leaves reports made during the teardown with RecordBox.
        window.reset();
        frame.Destroy();
        SkinEngine::SetSkinParseReportPresenter(m_previous);
    }

    std::string Write(const std::string& skin) { return folder.WriteText("skin.xml", skin); }
    // Loads the skin and creates its window in the frame. The answer is that of Create alone, and
    // ElementErrors relies on it being false for a skin with a faulty element.
    bool Load(const std::string& path)
    {
        window->LoadSkinFile(path.c_str());
        const bool created = window->Create(frame.GetWidget(), path.c_str());
        // Lets the messages that the creation left in the queue run before a test looks at the
        // windows.
        Pump(10);
        return created;
    }
    // Collects the viewers among all descendants of the skin window. The pointers belong to the
    // skin, so they have to be fetched again after Destroy and a new Load.
    std::vector<CGUI3DObjectViewer*> Viewers()
    {
        std::vector<CGUI3DObjectViewer*> found;
        // With a null parent EnumChildWindows would walk the top-level windows of the desktop
        // instead.
        if (HWND handle = static_cast<HWND>(window->GetHandle()))
            EnumChildWindows(handle, &CollectViewer, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // One frame of the view, recorded.
    std::vector<CGLPrimitiveRecord> Record(CGUI3DObjectViewer& viewer)
    {
        // The recorder is declared before the scope that uses it, so the scope ends first.
        CGLRecorder gl;
        CGLCallsScope scope(gl);
        viewer.Render();
        EXPECT_EQ(0, gl.GetErrorCount());
        return gl.GetPrimitives();
    }
    // The title must match exactly, the text only has to contain 'part'.
    bool HasBox(const std::string& title, const std::string& part) const
    {
        for (const SReportBox& box : Boxes())
            if (box.title == title && box.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    SkinTestFiles::CTempFolder folder;
    GUI::CFrameWindow frame;
    // Held by pointer so that ElementErrors can put a new window in its place for each case.
    std::unique_ptr<CGUISkinWindow> window = std::make_unique<CGUISkinWindow>();

private:
    SkinEngine::SkinParseReportPresenter m_previous = nullptr;
};

// X curve x * gain, Y curve 1 - x, surface (x + y) * gain / 2, every axis
// 0..1; the curve at abscissa t is (gain t, 1 - t, t).
const char* const kModel = R"(<MODEL>
    <PARAM id="gain" max="1" default="0.5"/>
    <FORMULA_CURVE id="cx" formula="x*gain" x_max="1" y_max="1"/>
    <FORMULA_CURVE id="cy" formula="1-x" x_max="1" y_max="1"/>
    <FORMULA_SURFACE id="s" formula="(x+y)*gain/2" x_max="1" y_max="1" z_max="1"/>
  </MODEL>)";

// Puts the shared model in front of the view text, so the ids "gain", "cx", "cy" and "s" are there
// for each skin to refer to.
std::string Skin(const std::string& view)
{
    return std::string(R"(<SKIN width="200" height="150" show_warnings="false">)") + kModel + view +
           "</SKIN>";
}

// Three curve positions sample the abscissas 0, 0.5 and 1. The surface has 3 x 2 samples, which
// make two quads.
const char* const kView = R"(
  <VIEW_3D id="v" width="120" height="100" persistent_viewpoint="true" transform.rx="90" transform.tz="-3">
    <XY_CURVES_3D id="c" x_curve_id="cx" y_curve_id="cy" positions_count="3" color="#FF0000" opacity="0.5"/>
    <COLOR_SURFACE_3D id="surf" surface_id="s" x_positions_count="3" y_positions_count="2"
                      low_color="#0000FF" high_color="#FF0000" draw_style="wireframe"/>
  </VIEW_3D>)";

TEST_F(Skin3DTest, TheRecordedGeometryFollowsTheModel)
{
    ASSERT_TRUE(Load(Write(Skin(kView)))) << Report();
    EXPECT_TRUE(window->IsSkinLoaded());
    const std::vector<CGUI3DObjectViewer*> viewers = Viewers();
    ASSERT_EQ(1u, viewers.size());
    CGUI3DObjectViewer& viewer = *viewers[0];
    // No pixel format under the null driver: the view stays empty.
    EXPECT_FALSE(viewer.HasContext());

    std::vector<CGLPrimitiveRecord> frame = Record(viewer);
    // One primitive for the curve's lines, one for its ribbon and one for the surface, in the
    // order of the elements.
    ASSERT_EQ(3u, frame.size());
    EXPECT_EQ(GL::kLines, frame[0].mode);
    // Line vertices come in pairs, so three samples give two segments and four vertices, with the
    // middle sample twice. At t = 0.5 and gain 0.5 it is (0.25, 0.5, 0.5).
    ExpectVertices({{0, 1, 0}, {0.25f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.5f}, {0.5f, 0, 1}}, frame[0]);
    EXPECT_FLOAT_EQ(1.0f, frame[0].vertices[0].color[0]);
    EXPECT_FLOAT_EQ(0.0f, frame[0].vertices[0].color[1]);
    EXPECT_FLOAT_EQ(0.5f, frame[0].vertices[0].color[3]);
    EXPECT_EQ(GL::kQuads, frame[1].mode);
    // The ribbon gets half the opacity of the lines: 0.25 for 0.5.
    EXPECT_FLOAT_EQ(0.25f, frame[1].vertices[0].color[3]);
    EXPECT_EQ(GL::kQuads, frame[2].mode);
    // Wireframe still sends quads; the polygon mode alone turns them into outlines.
    EXPECT_EQ(GL::kLine, frame[2].frontMode);
    // z = (x + y) / 4 over x 0, 0.5, 1 and y 0, 1.
    ExpectVertices({{0, 0, 0},
                    {0.5f, 0, 0.125f},
                    {0.5f, 1, 0.375f},
                    {0, 1, 0.25f},
                    {0.5f, 0, 0.125f},
                    {1, 0, 0.25f},
                    {1, 1, 0.5f},
                    {0.5f, 1, 0.375f}},
                   frame[2]);
    // The viewpoint: translated to z = -3 and turned by a quarter turn about x.
    const GUI::OpenGL::CGLMatrix& m = frame[0].vertices[0].modelView;
    // The matrix is stored by columns: 12 to 14 are the translation, 6 and 9 the sines of the turn
    // about x. That -3 stays in element 14 shows the turn being applied to the points before the
    // translation; the other way round it would end up in element 13.
    EXPECT_FLOAT_EQ(-3.0f, m[14]);
    EXPECT_NEAR(-1.0f, m[6], 1e-6);
    EXPECT_NEAR(1.0f, m[9], 1e-6);

    // The model changes: the next frame follows it.
    SkinEngine::TParam* gain = FindParam(*window, "gain");
    ASSERT_NE(nullptr, gain);
    // Clears any pending update region, so that the one found below can only come from the new
    // value. No messages are pumped in between, as a paint would clear it again.
    ValidateRect(viewer.GetHandle(), nullptr);
    gain->SetValue(1.0f);
    // The view asks for a new frame.
    EXPECT_TRUE(GetUpdateRect(viewer.GetHandle(), nullptr, FALSE));
    frame = Record(viewer);
    ASSERT_EQ(3u, frame.size());
    // With gain 1 the middle sample moves to (0.5, 0.5, 0.5) and the last to (1, 0, 1).
    ExpectVertices({{0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1, 0, 1}}, frame[0]);
    // z = (x + y) / 2 now.
    EXPECT_NEAR(0.75f, frame[2].vertices[2].position[2], 1e-6);
    // Vertex 6 is the corner x = 1, y = 1, hence (1 + 1) / 2; vertex 2 above is x = 0.5, y = 1.
    EXPECT_NEAR(1.0f, frame[2].vertices[6].position[2], 1e-6);
}

TEST_F(Skin3DTest, APersistentViewpointSurvivesUnloadAndReload)
{
    const std::string skin = Write(Skin(kView));
    ASSERT_TRUE(Load(skin)) << Report();
    SkinEngine::TParam* rx = FindParam(*window, "v.transform.rx");
    SkinEngine::TParam* ty = FindParam(*window, "v.transform.ty");
    ASSERT_NE(nullptr, rx);
    ASSERT_NE(nullptr, ty);
    EXPECT_NEAR(90.0f, rx->GetValue(), 1e-4);
    EXPECT_FLOAT_EQ(-3.0f, FindParam(*window, "v.transform.tz")->GetValue());
    rx->SetValue(45.0f);
    ty->SetValue(0.75f);
    ASSERT_EQ(1u, Viewers().size());
    // The viewer has followed the published value without any message being handled.
    EXPECT_NEAR(45.0f, Viewers()[0]->GetRotationX(), 1e-4);

    // Only the window is destroyed. The CGUISkinWindow object stays and is loaded again, and the
    // pointers fetched above are not used from here on.
    window->Destroy();
    ASSERT_TRUE(Load(skin)) << Report();
    ASSERT_EQ(1u, Viewers().size());
    CGUI3DObjectViewer& viewer = *Viewers()[0];
    EXPECT_NEAR(45.0f, viewer.GetRotationX(), 1e-4);
    EXPECT_FLOAT_EQ(0.75f, viewer.GetTranslationY());
    EXPECT_NEAR(45.0f, FindParam(*window, "v.transform.rx")->GetValue(), 1e-4);
    // The reset goes back to the skin's viewpoint.
    viewer.ResetViewpoint();
    EXPECT_NEAR(90.0f, FindParam(*window, "v.transform.rx")->GetValue(), 1e-4);
    EXPECT_FLOAT_EQ(0.0f, viewer.GetTranslationY());
}

// The skin says "True" with a capital, which does not switch the persistence on.
TEST_F(Skin3DTest, AViewWithoutPersistenceStartsFromTheSkinAgain)
{
    const std::string skin = Write(Skin(R"(<VIEW_3D id="v" persistent_viewpoint="True"/>
        <PARAM_TEXT param_id="v.transform.rx"/>)"));
    ASSERT_TRUE(Load(skin)) << Report();
    // It is published because the PARAM_TEXT element refers to it.
    ASSERT_NE(nullptr, FindParam(*window, "v.transform.rx"));
    // Only the referred value is published; the camera sits at -2.
    EXPECT_EQ(nullptr, FindParam(*window, "v.transform.ry"));
    ASSERT_EQ(1u, Viewers().size());
    EXPECT_FLOAT_EQ(-2.0f, Viewers()[0]->GetTranslationZ());
    FindParam(*window, "v.transform.rx")->SetValue(30.0f);
    window->Destroy();
    ASSERT_TRUE(Load(skin)) << Report();
    ASSERT_EQ(1u, Viewers().size());
    EXPECT_NEAR(0.0f, Viewers()[0]->GetRotationX(), 1e-6);
}

// Feeds the 3D objects extreme counts and checks how many vertices come out.
TEST_F(Skin3DTest, ObjectAttributesAndBoundedCounts)
{
    ASSERT_TRUE(Load(Write(Skin(R"(
      <VIEW_3D>
        <XY_CURVES_3D x_curve_id="cx" y_curve_id="cy" positions_count="2147483647" opacity="50%"
                      x_position="0.5" visible="true"/>
        <XY_CURVES_3D x_curve_id="cx" y_curve_id="cy" positions_count="-1"/>
        <XY_CURVES_3D x_curve_id="cx" y_curve_id="cy" visible="false"/>
        <COLOR_SURFACE_3D surface_id="s" x_positions_count="100000" y_positions_count="2" draw_style="Solid"/>
        <GRID_3D x_param_info_id="gain.info" y_param_info_id="gain.info" z_param_info_id="gain.info"
                 x_positions_count="5" y_positions_count="5" z_positions_count="5"/>
      </VIEW_3D>)"))))
        << Report();
    ASSERT_EQ(1u, Viewers().size());
    const std::vector<CGLPrimitiveRecord> frame = Record(*Viewers()[0]);
    // The bounded curve (lines and ribbon), nothing for -1 and the hidden
    // one, the surface, the grid.
    ASSERT_EQ(4u, frame.size());
    // The count is held to 65536 samples, which make 65535 segments of two vertices.
    EXPECT_EQ(size_t(65535 * 2), frame[0].vertices.size());
    // "50%" is 50: no percentage for 3D objects.
    EXPECT_FLOAT_EQ(50.0f, frame[0].vertices[0].color[3]);
    EXPECT_FLOAT_EQ(0.5f, frame[0].vertices[0].modelView[12]);
    EXPECT_EQ(GL::kFill, frame[2].frontMode);
    // x bounded to 1024 samples.
    EXPECT_EQ(size_t(1023 * 4), frame[2].vertices.size());
    EXPECT_EQ(GL::kLines, frame[3].mode);
    // 60 vertices at two per line: 30 grid lines.
    EXPECT_EQ(size_t(3 * 5 * 4), frame[3].vertices.size());
}

TEST_F(Skin3DTest, PublishedValuesOfTheViewAndItsObjects)
{
    ASSERT_TRUE(Load(Write(Skin(R"(
      <VIEW_3D id="v" x_ratio="0.5">
        <XY_CURVES_3D id="c" x_curve_id="cx" y_curve_id="cy" positions_count="3"/>
        <COLOR_SURFACE_3D id="surf" surface_id="s" x_positions_count="2" y_positions_count="2"
                          draw_style="points"/>
      </VIEW_3D>
      <PARAM_TEXT param_id="v.x_ratio"/><PARAM_TEXT param_id="c.opacity"/><PARAM_TEXT param_id="c.visible"/>
      <PARAM_TEXT param_id="c.positions_count"/><PARAM_TEXT param_id="surf.draw_style"/>
      <TEXT string_id="v.vendor"/>)"))))
        << Report();
    ASSERT_EQ(1u, Viewers().size());
    CGUI3DObjectViewer& viewer = *Viewers()[0];
    // Each of these ids is named by a text element of the skin, which is what gets it published.
    for (const char* id : {"v.x_ratio", "c.opacity", "c.visible", "c.positions_count", "surf.draw_style"})
        ASSERT_NE(nullptr, FindParam(*window, id)) << id;
    // Without a context the view's texts are empty, and still published.
    EXPECT_NE(nullptr, window->GetSkinModel().GetDynamicObjects().Get("v.vendor"));
    EXPECT_EQ(nullptr, FindParam(*window, "v.y_ratio"));

    EXPECT_FLOAT_EQ(0.5f, FindParam(*window, "v.x_ratio")->GetValue());
    FindParam(*window, "v.x_ratio")->SetValue(0.25f);
    EXPECT_FLOAT_EQ(0.25f, viewer.GetRatioX());
    EXPECT_FLOAT_EQ(3.0f, FindParam(*window, "c.positions_count")->GetValue());
    // The draw style is published as a number: "points" reads 0, and setting 1 below draws
    // outlines.
    EXPECT_FLOAT_EQ(0.0f, FindParam(*window, "surf.draw_style")->GetValue());
    FindParam(*window, "c.positions_count")->SetValue(5.0f);
    FindParam(*window, "c.opacity")->SetValue(0.3f);
    FindParam(*window, "surf.draw_style")->SetValue(1.0f);
    std::vector<CGLPrimitiveRecord> frame = Record(viewer);
    ASSERT_EQ(3u, frame.size());
    // Five positions make four segments of two vertices.
    EXPECT_EQ(size_t(8), frame[0].vertices.size());
    EXPECT_FLOAT_EQ(0.3f, frame[0].vertices[0].color[3]);
    EXPECT_EQ(GL::kLine, frame[2].frontMode);
    // The ratio scales the scene.
    EXPECT_FLOAT_EQ(0.25f, frame[0].vertices[0].modelView[0]);

    EXPECT_FLOAT_EQ(1.0f, FindParam(*window, "c.visible")->GetValue());
    FindParam(*window, "c.visible")->SetValue(0.0f);
    // Hiding the curve takes away its lines and its ribbon, so the surface moves up to index 0.
    frame = Record(viewer);
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(GL::kQuads, frame[0].mode);
}

// "$item_id$" gives every item a curve id of its own, so each 3D curve draws the formula of its
// own item while sharing "cy".
TEST_F(Skin3DTest, ObjectsOfCollectionItemsComeAndGoWithTheirItems)
{
    ASSERT_TRUE(Load(Write(Skin(R"(
      <VIEW_3D>
        <COLLECTION id="k" count="1" max_count="4">
          <FORMULA_CURVE id="$item_id$.cx" formula="x" x_max="1" y_max="1"/>
          <XY_CURVES_3D x_curve_id="$item_id$.cx" y_curve_id="cy" positions_count="2"/>
        </COLLECTION>
      </VIEW_3D>
      <PARAM_TEXT param_id="k.count"/>)"))))
        << Report();
    ASSERT_EQ(1u, Viewers().size());
    CGUI3DObjectViewer& viewer = *Viewers()[0];
    // Each curve object draws its lines and its ribbon.
    EXPECT_EQ(2u, Record(viewer).size());
    SkinEngine::TParam* count = FindParam(*window, "k.count");
    ASSERT_NE(nullptr, count);
    count->SetValue(3.0f);
    Pump(10);
    // Three items with two primitives each.
    EXPECT_EQ(6u, Record(viewer).size());
    // The item's curve goes with it, and so does the object drawing it.
    count->SetValue(0.0f);
    // The removal is given 120 ms of message handling against 10 ms for the additions; the items
    // must be gone by the end of it.
    Pump(120);
    EXPECT_EQ(0u, Record(viewer).size());
    count->SetValue(1.0f);
    Pump(10);
    const std::vector<CGLPrimitiveRecord> frame = Record(viewer);
    ASSERT_EQ(2u, frame.size());
    // The new item's curve y = x over the abscissa, the Y curve 1 - x.
    ExpectVertices({{0, 1, 0}, {1, 0, 1}}, frame[0]);
}

// Checks that misplaced 3D elements fail the load and are reported. The last case puts a grid
// between the two views, so looking at the direct parent alone would not be enough to refuse it.
TEST_F(Skin3DTest, ElementErrors)
{
    struct SCase
    {
        const char* content;
        const char* error;
    };
    const SCase cases[] = {
        {R"(<GRID_3D><COLOR_SURFACE_3D surface_id="s"/></GRID_3D>)",
         "Cannot create 3D Object outside of a 3D Viewer"},
        {R"(<XY_CURVES_3D x_curve_id="cx" y_curve_id="cy"/>)",
         "Cannot create 3D Object outside of a 3D Viewer"},
        {R"(<VIEW_3D><VIEW_3D/><GRID_3D/></VIEW_3D>)", "Cannot instantiate a 3D viewer within another"},
        {R"(<VIEW_3D><GRID_3D><VIEW_3D/></GRID_3D></VIEW_3D>)",
         "Cannot instantiate a 3D viewer within another"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.content);
        // Without this a report of an earlier case could satisfy the check.
        Boxes().clear();
        // Every case starts from a window that has loaded nothing yet.
        window = std::make_unique<CGUISkinWindow>();
        EXPECT_FALSE(Load(Write(Skin(c.content))));
        EXPECT_TRUE(HasBox("Skin Parsing Error", c.error)) << Report();
        window->Destroy();
    }
}

} // namespace
