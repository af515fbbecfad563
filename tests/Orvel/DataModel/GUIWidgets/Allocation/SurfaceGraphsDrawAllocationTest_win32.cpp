// Drawing the XY curves graph, the colour scale, the surface colour map and
// the curve grid allocates per size or count change, never per frame: after a
// first draw at a size, further draws at that size touch no heap. This
// executable replaces the global operator new (see CountingAllocator.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Orvel/DataModel/GUIWidgets/ColorGraphs_win32.h"
#include "Orvel/DataModel/GUIWidgets/CurveGridViewer_win32.h"
#include "Orvel/DataModel/GUIWidgets/XYCurvesGraph_win32.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Math/AffineFunction.h"
#include "Support/CountingAllocator.h"

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CRGBColor;

namespace
{

// The target bitmap and the drawers all get this one size, so no draw meets a size change and the
// counts cover steady drawing only.
constexpr int32_t kWidth = 120;
constexpr int32_t kHeight = 80;

void Describe(Objects::CParamInfo& info, float min, float max, float def)
{
    info.SetType(Objects::eParamContinuous);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(def);
}

// A 32-bit DIB target with pixel memory.
struct CTarget
{
    // The initialisers run in the order of the members below, bitmap first, because the surface is
    // made from it. On destruction the surface goes first, while its bitmap still exists.
    CTarget() : bitmap(C2DSize(kWidth, kHeight), 32), surface(bitmap.CreateDrawSurface(nullptr)) {}
    Graphics::CDIBBitmap bitmap;
    std::unique_ptr<Graphics::IDrawSurface> surface;
};

// The allocations of two draws after two first ones (the surface makes its
// pen on the first draw and its stack of saved pens on the second).
uint64_t SteadyDrawAllocations(Graphics::I2DDrawer& drawer, Graphics::IDrawSurface& surface)
{
    drawer.Draw(surface, nullptr);
    drawer.Draw(surface, nullptr);
    // Counting starts only after the two warm-up draws, so what they set up for a new size, style
    // or orientation is left out. The two draws that follow must both be free of allocations for
    // the result to be 0.
    Testing::CThreadAllocationsCount count;
    drawer.Draw(surface, nullptr);
    drawer.Draw(surface, nullptr);
    return count.Stop();
}

// Both axes run over 0..1 and are described before the value is set. The caller owns the curve and
// must keep it alive while a viewer is connected to it.
std::unique_ptr<Objects::CCaptureCurve> MakeCurve(float a, float b)
{
    auto curve = std::make_unique<Objects::CCaptureCurve>();
    Describe(curve->GetOwnInfo().GetXAxis(), 0.0f, 1.0f, 0.5f);
    Describe(curve->GetOwnInfo().GetYAxis(), 0.0f, 1.0f, 0.5f);
    curve->SetValue(Math::CAffineFunction(a, b));
    return curve;
}

} // namespace

TEST(SurfaceGraphsDrawAllocation, TheXYCurvesGraphDrawsWithoutAllocatingInEveryStyle)
{
    // The curves are declared before the graph, so they are destroyed after it and the connected
    // viewers do not outlive what they show.
    auto xCurve = MakeCurve(1.0f, 0.0f);
    auto yCurve = MakeCurve(0.5f, 0.25f);
    CXYCurvesViewer graph(nullptr);
    graph.GetXViewer().Connect(*xCurve);
    graph.GetYViewer().Connect(*yCurve);
    CXYCurvesGraphics& drawer = graph.GetXYCurvesGraphics();
    drawer.SetSize(C2DSize(kWidth, kHeight));
    drawer.SetColor(CRGBColor(255, 0, 0));
    CTarget target;
    // Each style runs with and without anti-aliasing on the same drawer and surface, so a later
    // case starts from the state the earlier one left behind.
    const struct
    {
        CXYCurvesGraphics::EGraphStyle style;
        bool antiAlias;
    } cases[] = {{CXYCurvesGraphics::eDots, false},
                 {CXYCurvesGraphics::eCurve, false},
                 {CXYCurvesGraphics::eDots, true},
                 {CXYCurvesGraphics::eCurve, true}};
    for (const auto& c : cases)
    {
        drawer.SetGraphStyle(c.style);
        drawer.SetAntiAlias(c.antiAlias);
        // The warm-up inside the helper runs again for this case, so buffers rebuilt by the switch
        // of style or anti-aliasing are not counted. The streamed values name the failing
        // combination.
        EXPECT_EQ(0u, SteadyDrawAllocations(drawer, *target.surface)) << c.style << " " << c.antiAlias;
    }
}

TEST(SurfaceGraphsDrawAllocation, TheColourScaleDrawsWithoutAllocatingInBothOrientations)
{
    Objects::CParamInfo info;
    Describe(info, 0.0f, 10.0f, 0.0f);
    CGUIColorScaleViewer scale(info);
    // The same info serves the viewer and its configuration, and it is declared first so that it
    // outlives both.
    scale.GetConfig().Connect(info);
    CColorScaleGraphics& drawer = scale.GetColorScaleGraphics();
    drawer.SetSize(C2DSize(kWidth, kHeight));
    drawer.SetHighColor(CRGBColor(0, 255, 0));
    CTarget target;
    for (bool vertical : {false, true})
    {
        // The switch comes before the helper's uncounted draws. Made between counted draws, it
        // could add the allocations of a change of layout.
        drawer.SetVertical(vertical);
        EXPECT_EQ(0u, SteadyDrawAllocations(drawer, *target.surface)) << vertical;
    }
}

TEST(SurfaceGraphsDrawAllocation, TheSurfaceColourMapDrawsWithoutAllocating)
{
    Objects::CConstCaptureSurface surface;
    Objects::CSurfaceInfo& info = surface.GetOwnInfo();
    Describe(info.GetXAxis(), 0.0f, 1.0f, 0.0f);
    Describe(info.GetYAxis(), 0.0f, 1.0f, 0.0f);
    Describe(info.GetZAxis(), 0.0f, 1.0f, 0.0f);
    CGUISurfaceColorMap map(nullptr);
    // The axes are described before the surface is connected, so the map starts out with the final
    // ranges.
    map.GetViewer().Connect(surface);
    CGUISurfaceColorMapDrawer& drawer = map.GetColorMapDrawer();
    drawer.SetSize(C2DSize(kWidth, kHeight));
    CTarget target;
    EXPECT_EQ(0u, SteadyDrawAllocations(drawer, *target.surface));
}

TEST(SurfaceGraphsDrawAllocation, TheCurveGridDrawsWithoutAllocating)
{
    auto curve = MakeCurve(1.0f, 0.0f);
    CGUICurveGridViewer grid(nullptr);
    grid.GetViewer().Connect(*curve);
    grid.GetViewer().GetXAxisConfig().SetPositionsCount(5);
    grid.GetViewer().GetYAxisConfig().SetPositionsCount(5);
    CGridGraphics& drawer = grid.GetGridGraphics();
    // Position counts, subdivisions and size are all settled before the first draw, as a count
    // change is allowed to allocate.
    drawer.SetXSubdivCount(3);
    drawer.SetYSubdivCount(1);
    drawer.SetSize(C2DSize(kWidth, kHeight));
    CTarget target;
    EXPECT_EQ(0u, SteadyDrawAllocations(drawer, *target.surface));
}
