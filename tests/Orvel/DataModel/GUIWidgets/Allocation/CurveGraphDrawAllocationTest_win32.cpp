// Drawing the curve graph and the grid allocates per size change, never per
// frame: after the first draws at a size, further draws at that size touch no
// heap. This executable replaces the global operator new (see
// CountingAllocator.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/GUIWidgets/CurveGraph_win32.h"
#include "Orvel/DataModel/GUIWidgets/GridRulers_win32.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/TextDrawer_win32.h"
#include "Orvel/Math/AffineFunction.h"
#include "Support/CountingAllocator.h"

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;
using Orvel::Graphics::C2DSize;

namespace
{

constexpr int32_t kWidth = 150;
constexpr int32_t kHeight = 90;

// A 32-bit DIB target with pixel memory.
struct STarget
{
    STarget() : bitmap(C2DSize(kWidth, kHeight), 32), surface(bitmap.CreateDrawSurface(nullptr)) {}
    Graphics::CDIBBitmap bitmap;
    std::unique_ptr<Graphics::IDrawSurface> surface;
};

// The allocations of two draws after two first ones.
uint64_t SteadyDrawAllocations(Graphics::I2DDrawer& drawer, Graphics::IDrawSurface& surface)
{
    drawer.Draw(surface, nullptr);
    drawer.Draw(surface, nullptr);
    Testing::CThreadAllocationsCount count;
    drawer.Draw(surface, nullptr);
    drawer.Draw(surface, nullptr);
    return count.Stop();
}

} // namespace

TEST(CurveGraphDrawAllocation, TheCurveGraphDrawsWithoutAllocatingInEveryStyle)
{
    Objects::CCaptureCurve curve;
    const Objects::CParamInfo x(Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, "x", "", "");
    const Objects::CParamInfo y(Objects::eParamContinuous, 0.0f, 1.0f, 0.5f, "y", "", "");
    curve.GetOwnInfo() = Objects::CCurveInfo("c", "", x, y);
    curve.SetValue(Math::CAffineFunction(1.0f, 0.0f));
    CGUICurveViewer graph(&curve);
    CCurveGraphics& drawer = graph.GetCurveGraphics();
    drawer.SetSize(C2DSize(kWidth, kHeight));
    drawer.SetColor(Graphics::CRGBColor(255, 0, 0));
    STarget target;
    ASSERT_TRUE(target.surface);
    for (int style : {CCurveGraphics::CurveStyle, CCurveGraphics::BarGraphStyle})
        for (bool antiAlias : {false, true})
            for (bool vertical : {false, true})
            {
                drawer.SetGraphStyle(style);
                drawer.SetAntiAlias(antiAlias);
                graph.GetViewer().SetVertical(vertical);
                EXPECT_EQ(0u, SteadyDrawAllocations(drawer, *target.surface))
                    << style << " " << antiAlias << " " << vertical;
            }
}

TEST(CurveGraphDrawAllocation, TheGridDrawsWithoutAllocating)
{
    const Objects::CParamInfo info(Objects::eParamContinuous, 0.0f, 10.0f, 5.0f, "a", "", "");
    CGUIGrid grid(info);
    grid.GetXConfig().SetPositionsCount(11);
    grid.GetYConfig().SetPositionsCount(5);
    CGridGraphics& drawer = grid.GetGridGraphics();
    drawer.SetSize(C2DSize(kWidth, kHeight));
    drawer.SetXSubdivCount(3);
    drawer.SetYSubdivCount(1);
    STarget target;
    ASSERT_TRUE(target.surface);
    EXPECT_EQ(0u, SteadyDrawAllocations(drawer, *target.surface));
}

// The labels of a ruler cost what their texts cost (formatting the value,
// measuring and drawing the text on the target) and nothing per label
// besides: no offscreen measuring surface per label.
TEST(CurveGraphDrawAllocation, RulerLabelsAllocateNoMoreThanTheirTexts)
{
    const Objects::CParamInfo info(Objects::eParamContinuous, 0.0f, 10.0f, 0.0f, "a", "", "");
    STarget target;
    ASSERT_TRUE(target.surface);

    // The texts alone: the eleven values 0, 1, ..., 10 drawn one after another.
    Objects::CCaptureParam value;
    value.GetOwnInfo().Set(info);
    Controls::CParamTextViewer text(value);
    Graphics::CTextDrawer label(text);
    label.SetTransparent(true);
    label.SetAutoSize(false, false);
    auto drawTexts = [&]
    {
        for (int v = 0; v <= 10; ++v)
        {
            value.SetValue(float(v));
            label.SetSize(target.surface->GetTextExtent(text.GetValue(), label.GetFormat(), 0));
            label.Draw(*target.surface, nullptr);
        }
    };
    drawTexts();
    drawTexts();
    Testing::CThreadAllocationsCount textsCount;
    drawTexts();
    drawTexts();
    const uint64_t texts = textsCount.Stop();

    for (int orientation : {CGUIRulerGraphics::Horizontal, CGUIRulerGraphics::Vertical})
    {
        CGUIRuler ruler(info);
        ruler.GetConfig().SetPositionsCount(11);
        CGUIRulerGraphics& drawer = ruler.GetRulerGraphics();
        drawer.SetOrientation(orientation);
        drawer.SetSize(C2DSize(kWidth, kHeight));
        EXPECT_LE(SteadyDrawAllocations(drawer, *target.surface), texts) << orientation;
    }
}
