#pragma once

#include <cstdint>
#include <vector>

#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/GUIWidgets/GraphGraphics_win32.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::DataModel::GUIWidgets
{

// A parametric plot: two curves evaluated at the same t from 0 to 1; the x
// curve's output position places a point horizontally, the y curve's
// vertically (y upwards). Drawn as dots or one polyline. At most
// SurfaceGraphs::kMaxXYPositions values of t are plotted per draw, whatever
// the stored count; the point arrays grow with the count and are kept
// between draws.
class CXYCurvesGraphics : public CGraphGraphicsBase
{
public:
    enum EGraphStyle
    {
        eDots = 0,
        eCurve = 1,
    };

    // The viewers (not owned) outlive the drawer.
    CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
    ~CXYCurvesGraphics() override;

    void SetColor(const Graphics::CRGBColor& color) { StoreAndRedraw(this->color, color); }
    const Graphics::CRGBColor& GetColor() const { return color; }
    void SetPenStyle(int style) { StoreAndRedraw(penStyle, style); }
    int GetPenStyle() const { return penStyle; }
    void SetGraphStyle(EGraphStyle style) { StoreAndRedraw(graphStyle, style); }
    EGraphStyle GetGraphStyle() const { return graphStyle; }
    void SetAntiAlias(bool antiAlias) { StoreAndRedraw(this->antiAlias, antiAlias); }
    bool IsAntiAlias() const { return antiAlias; }
    void SetPositionsCount(int count) { StoreAndRedraw(positionsCount, count); }
    int GetPositionsCount() const { return positionsCount; }

    // (zoom of the x viewer's y axis - 1) x width; (zoom of the y viewer's y
    // axis - 1) x height.
    float GetXExtraPixels();
    float GetYExtraPixels();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;

private:
    void Plot(Graphics::IDrawSurface& surface, int32_t count);

    Controls::ICurveViewer& xViewer;
    Controls::ICurveViewer& yViewer;
    Graphics::CRGBColor color;
    int penStyle = 0;
    EGraphStyle graphStyle = eDots;
    bool clamp = false;
    bool antiAlias = false;
    int positionsCount = 1024;
    CGraphOffscreen offscreen;
    std::vector<Core::C2DPoint> points;
    std::vector<Graphics::C2DFloatPoint> floatPoints;
};

// The XY_CURVES_GRAPH widget: the x and y curve binders and the drawer; not
// mouse-sensitive.
class CXYCurvesViewer : public GUI::CLightWidget
{
public:
    // The placeholder curve (not owned) of both binders until the skin links
    // the real ones; null gives each binder its own placeholder.
    explicit CXYCurvesViewer(Controls::TConstCurve* placeholder);
    ~CXYCurvesViewer() override;

    Controls::CCurveViewer& GetXViewer() { return xViewer; }
    Controls::CCurveViewer& GetYViewer() { return yViewer; }
    CXYCurvesGraphics& GetXYCurvesGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CCurveViewer xViewer;
    Controls::CCurveViewer yViewer;
    CXYCurvesGraphics drawer;
};

} // namespace Orvel::DataModel::GUIWidgets
