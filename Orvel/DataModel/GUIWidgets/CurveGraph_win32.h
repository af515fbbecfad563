#pragma once

#include <cstdint>
#include <vector>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/GUIWidgets/GraphGraphics_win32.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::DataModel::GUIWidgets
{

// Draws one curve of the model across its rectangle, as a line through the
// samples or as a bar graph growing from the y axis default. Positions go
// through the viewer's axis configurations; curve positions are not clamped,
// so what lies beyond the axis range is cut by the surface's clipping.
//
// The sample count comes from the x configuration's positions count, else
// from the size and the sample rate; it is capped at MaxSamples. The sample
// arrays are kept between draws and grow only when a draw needs more.
class CCurveGraphics : public CGraphGraphicsBase
{
public:
    enum
    {
        CurveStyle = 0,
        BarGraphStyle = 1,
    };
    // The most samples one draw evaluates.
    static constexpr int MaxSamples = 16384;

    explicit CCurveGraphics(Controls::ICurveViewer& viewer);
    ~CCurveGraphics() override;

    void SetColor(const Graphics::CRGBColor& color) { StoreAndRedraw(this->color, color); }
    const Graphics::CRGBColor& GetColor() const { return color; }
    void SetPenStyle(int style) { StoreAndRedraw(penStyle, style); }
    int GetPenStyle() const { return penStyle; }
    void SetGraphStyle(int style) { StoreAndRedraw(graphStyle, style); }
    int GetGraphStyle() const { return graphStyle; }
    void SetSampleRate(float rate) { StoreAndRedraw(sampleRate, rate); }
    float GetSampleRate() const { return sampleRate; }
    void SetAntiAlias(bool antiAlias) { StoreAndRedraw(this->antiAlias, antiAlias); }
    bool IsAntiAlias() const { return antiAlias; }

    // (zoom - 1) x width and (zoom - 1) x height of the x and y configurations.
    float GetXExtraPixels();
    float GetYExtraPixels();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // On the horizontal layout: a band 4 pixels high around the curve, or the
    // bar between the base line and the curve.
    bool HitTest(const Core::C2DPoint& point) override;

private:
    void DrawCurve(Graphics::IDrawSurface& surface);
    float Evaluate(float position) { return viewer.GetYPosition(position, clamp); }

    Controls::ICurveViewer& viewer;
    Graphics::CRGBColor color;
    int penStyle = 0;
    int graphStyle = CurveStyle;
    bool clamp = false;
    float sampleRate = 1.0f;
    bool antiAlias = false;
    CGraphOffscreen offscreen;
    std::vector<Core::C2DPoint> points;
    std::vector<Graphics::C2DFloatPoint> floatPoints;
};

// The CURVE_GRAPH widget: the curve binder and its drawer; not mouse-sensitive.
class CGUICurveViewer : public GUI::CLightWidget
{
public:
    // The placeholder curve (not owned) until the skin links the real one;
    // null gives the binder's own placeholder.
    explicit CGUICurveViewer(Controls::TConstCurve* placeholder);
    ~CGUICurveViewer() override;

    Controls::CCurveViewer& GetViewer() { return viewer; }
    CCurveGraphics& GetCurveGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CCurveViewer viewer;
    CCurveGraphics drawer;
};

} // namespace Orvel::DataModel::GUIWidgets
