#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/SurfaceTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Testing;
using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CRGBColor;

namespace
{

// A 32-bit DIB of 80 x 40 filled with an odd colour, and a surface on it.
struct CCanvas
{
    CCanvas() : target(80, 40, 32, 0x010203), surface(Graphics::CreateDrawSurfaceForDC(target.ReleaseDC())) {}
    SurfaceTestSupport::CDibTarget target;
    std::unique_ptr<Graphics::IDrawSurface> surface;
};

constexpr CRGBColor kFill(1, 2, 3);

CRGBColor SystemColor(int index)
{
    return CRGBColor::FromColorRef(::GetSysColor(index));
}

} // namespace

TEST(TextLightWidget, AnOpaqueTextFillsItsAreaWithTheWindowColourAndCutsInvalidationsBelow)
{
    LightWidgets::CTextLightWidget text(false);
    EXPECT_FALSE(text.IsTranslucent());
    EXPECT_TRUE(text.textDrawer.GetColor() == SystemColor(COLOR_WINDOWTEXT));
    text.SetText("Hi");
    const Graphics::C2DSize size = text.GetSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    CCanvas canvas;
    text.GetRecursiveGraphics().Draw(*canvas.surface, nullptr);
    EXPECT_TRUE(canvas.target.Color(0, 0) == SystemColor(COLOR_WINDOW));
    EXPECT_TRUE(canvas.target.Color(size.width - 1, size.height - 1) == SystemColor(COLOR_WINDOW));
    EXPECT_TRUE(canvas.target.Color(size.width, 0) == kFill) << "nothing outside its area";

    // Above a sibling that it covers, it cuts that sibling's invalidation.
    CLog log;
    CFakeHost host;
    CTestWidget root("R", log, 100, 100);
    root.SetHost(&host, nullptr);
    CTestWidget* below = new CTestWidget("B", log, 2, 2);
    auto* cover = new LightWidgets::CTextLightWidget(false);
    cover->SetText("Hi");
    root.AddChild(below, true);
    root.AddChild(cover, true);
    host.invalidated.clear();
    below->Invalidate();
    EXPECT_TRUE(host.invalidated.empty());
    cover->textDrawer.SetTransparent(true);
    EXPECT_TRUE(cover->IsTranslucent());
    host.invalidated.clear();
    below->Invalidate();
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(0, 0, 2, 2)}), host.invalidated);
}

TEST(TextLightWidget, ATransparentTextLeavesTheBackgroundAndIsTranslucent)
{
    LightWidgets::CTextLightWidget text(true);
    EXPECT_TRUE(text.IsTranslucent());
    text.SetText("Hi");
    CCanvas canvas;
    text.GetRecursiveGraphics().Draw(*canvas.surface, nullptr);
    const Graphics::C2DSize size = text.GetSize();
    EXPECT_TRUE(canvas.target.Color(0, 0) == kFill);
    EXPECT_TRUE(canvas.target.Color(size.width - 1, size.height - 1) == kFill);
}

TEST(TextLightWidget, ANewTextResizesTheWidgetAndRepaintsItsNewArea)
{
    CFakeHost host;
    LightWidgets::CTextLightWidget text(false);
    text.SetHost(&host, nullptr);
    text.SetText("Hi");
    const Graphics::C2DSize small = text.GetSize();
    host.invalidated.clear();
    text.SetText("Hi there, a longer text");
    const Graphics::C2DSize large = text.GetSize();
    EXPECT_GT(large.width, small.width);
    ASSERT_FALSE(host.invalidated.empty());
    EXPECT_TRUE(std::find(host.invalidated.begin(), host.invalidated.end(),
                          C2DRectangle(0, 0, large.width, large.height)) != host.invalidated.end());
}

TEST(BitmapLightWidget, WithoutImageItIsEmptyAndDrawsNothing)
{
    LightWidgets::CBitmapLightWidget image;
    EXPECT_EQ(Graphics::C2DSize(0, 0), image.GetSize());
    CCanvas canvas;
    image.GetRecursiveGraphics().Draw(*canvas.surface, nullptr);
    EXPECT_EQ(0, canvas.target.CountNot(0x010203));
    EXPECT_EQ(0, image.imageGraphics.GetMode());
}
