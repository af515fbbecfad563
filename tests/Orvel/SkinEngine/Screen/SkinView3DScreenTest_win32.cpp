// A skin's "VIEW_3D" with a real context (wine's X11 driver on Xvfb with
// Mesa's software renderer; the test command's "screen" stage provides the
// display): the published texts of the context and the pixels of a surface.

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"
#include "Orvel/GUI/Window_win32.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Support/SkinTestFiles.h"

namespace
{

using namespace Orvel;
using GUI::OpenGL::CGUI3DObjectViewer;
using SkinEngine::CGUISkinWindow;

// Both must equal the width and height of VIEW_3D in the skin text below, since the pixel buffer
// and its index are computed from them.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The presenter is a plain function pointer without a context argument, so the recorded boxes live
// in a static that the test clears before use.
std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

void RecordBox(GUI::NativeWindowHandle, const char* text, const char* title, GUI::EMessageBoxIcon)
{
    // Null texts are turned into empty ones because building a std::string from a null pointer is
    // undefined.
    Boxes().push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
}

// Messages are dispatched at least once, even for 0 milliseconds. The unsigned subtraction stays
// right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG message;
    do
    {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
}

BOOL CALLBACK CollectViewer(HWND child, LPARAM found)
{
    // Children that are not viewers give null and are skipped; returning TRUE keeps the
    // enumeration going, so a second viewer would be noticed by the size check.
    if (auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(GUI::CWidgetBase::BaseFromHandle(child)))
        reinterpret_cast<std::vector<CGUI3DObjectViewer*>*>(found)->push_back(viewer);
    return TRUE;
}

typedef DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo> TConstString;

TEST(SkinView3DScreen, TheViewsContextDrawsTheSurfaceAndNamesItself)
{
    Boxes().clear();
    // Set before the skin is loaded, so that a report is recorded instead of opening a box that
    // would wait for a user.
    const SkinEngine::SkinParseReportPresenter previous = SkinEngine::SetSkinParseReportPresenter(&RecordBox);
    SkinTestFiles::CTempFolder folder;
    // A flat white square over x and y 0..1 at height 0.5, seen from 2
    // units away: it fills the upper right quarter of the view from the
    // centre on.
    const std::string path = folder.WriteText("skin.xml", R"(<SKIN width="200" height="160">
      <MODEL><FORMULA_SURFACE id="s" formula="0.5" x_max="1" y_max="1" z_max="1"/></MODEL>
      <VIEW_3D id="v" width="160" height="120">
        <COLOR_SURFACE_3D surface_id="s" x_positions_count="2" y_positions_count="2"
                          low_color="#FFFFFF" high_color="#FFFFFF"/>
      </VIEW_3D>
      <TEXT string_id="v.vendor"/><TEXT string_id="v.renderer"/><TEXT string_id="v.version"/>
    </SKIN>)");
    GUI::CFrameWindow frame;
    ASSERT_TRUE(frame.Create(nullptr));
    auto window = std::make_unique<CGUISkinWindow>();
    window->LoadSkinFile(path.c_str());
    ASSERT_TRUE(window->Create(frame.GetWidget(), path.c_str()));
    Pump(50);
    std::string report;
    for (const std::string& box : Boxes())
        report += box + "\n";
    // A context was made at once: nothing to report.
    EXPECT_TRUE(Boxes().empty()) << report;

    std::vector<CGUI3DObjectViewer*> viewers;
    EnumChildWindows(static_cast<HWND>(window->GetHandle()), &CollectViewer,
                     reinterpret_cast<LPARAM>(&viewers));
    ASSERT_EQ(1u, viewers.size());
    CGUI3DObjectViewer& viewer = *viewers[0];
    ASSERT_TRUE(viewer.HasContext()) << report;
    EXPECT_FALSE(std::string(viewer.GetVendor()).empty());

    // The published texts are the context's.
    const char* names[] = {"v.vendor", "v.renderer", "v.version"};
    const char* texts[] = {viewer.GetVendor(), viewer.GetRenderer(), viewer.GetVersion()};
    for (int i = 0; i < 3; ++i)
    {
        Runtime::IDynamicObject* object = window->GetSkinModel().GetDynamicObjects().Get(names[i]);
        ASSERT_NE(nullptr, object) << names[i];
        // The cast fits only because the GUID asked for belongs to the same type; the two must
        // change together.
        auto* text = static_cast<TConstString*>(object->GetInterface(TConstString::InterfaceGuid));
        ASSERT_NE(nullptr, text) << names[i];
        EXPECT_STREQ(texts[i], text->GetValue()) << names[i];
    }

    // The OpenGL calls up to EndGL need the viewer's context, so the pixels are read before it is
    // given up.
    ASSERT_TRUE(viewer.BeginGL());
    viewer.InitGLState();
    viewer.Render();
    glFinish();
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    // With an alignment of 1 the rows follow each other without padding, as the index below
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    viewer.EndGL();
    // Rows from the bottom.
    auto at = [&](int x, int y)
    {
        // Four bytes per pixel: (100, 80) starts at (80 * 160 + 100) * 4 = 51600. Alpha is dropped
        // and the rest packed as 0xRRGGBB.
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    // The centre is (80, 60). The samples stay 20 pixels away from the axes, so rounding at the
    // square's edges cannot change them.
    EXPECT_EQ(0xFFFFFFu, at(kWidth / 2 + 20, kHeight / 2 + 20));
    EXPECT_EQ(0xFFFFFFu, at(kWidth - 3, kHeight - 3));
    EXPECT_EQ(0u, at(kWidth / 2 - 20, kHeight / 2 - 20));
    EXPECT_EQ(0u, at(2, 2));
    EXPECT_EQ(0u, at(kWidth / 2 + 20, kHeight / 2 - 20));

    // The skin window was created inside the frame, so it goes first.
    window.reset();
    frame.Destroy();
    SkinEngine::SetSkinParseReportPresenter(previous);
}

} // namespace
