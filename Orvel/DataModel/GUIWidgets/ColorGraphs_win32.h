#pragma once

#include <cstdint>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/DataModel/GUIWidgets/GraphGraphics_win32.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/HSVColorRange.h"

// Values shown as colours between a low and a high colour, interpolated in
// HSV: the colour scale (the legend of one parameter axis) and the surface
// colour map (a surface of the model as a two-dimensional plot). Both cover
// their whole rectangle.

namespace Orvel::DataModel::GUIWidgets
{

// A band whose colour runs from the low colour at the start of the axis to
// the high colour at its end, linear in the parameter's value (not in the
// position). One row (vertical: one column) of ramp colours is computed and
// stretched over the band; the strip only grows, at most
// SurfaceGraphs::kMaxColorScaleSamples long. A count of samples below 2
// draws nothing.
class CColorScaleGraphics : public CGraphGraphicsBase
{
public:
    // The configuration (not owned) outlives the drawer.
    explicit CColorScaleGraphics(Controls::IParamViewerConfig& config);
    ~CColorScaleGraphics() override;

    bool IsTransparent() override { return false; }

    // Stored and redrawn, also when equal to the current colour.
    void SetLowColor(const Graphics::CRGBColor& color);
    void SetHighColor(const Graphics::CRGBColor& color);
    // Vertical: the low colour at the bottom.
    void SetVertical(bool vertical) { StoreAndRedraw(orientation, vertical ? 1 : 0); }
    bool IsVertical() const { return orientation == 1; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;

    // The strip (0 x 0 until drawn).
    const Graphics::CDIBBitmap& GetStrip() const { return strip; }

private:
    int32_t orientation = 0;
    Controls::IParamViewerConfig& config;
    Graphics::CHSVColorRange ramp;
    Graphics::CDIBBitmap strip;
};

// The COLOR_SCALE widget: the axis configuration and the drawer; not
// mouse-sensitive.
class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
    // The placeholder descriptor (not owned) until the skin binds the axis.
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& placeholder);
    ~CGUIColorScaleViewer() override;

    Controls::CParamViewerConfig& GetConfig() { return config; }
    CColorScaleGraphics& GetColorScaleGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CParamViewerConfig config;
    CColorScaleGraphics drawer;
};

// Every cell of a grid over the surface's x and y axes takes the ramp colour
// of the surface's value position there (clamped to the z axis); the cells
// are one pixel each in a bitmap that is stretched over the widget. At most
// SurfaceGraphs::kMaxColorMapCells cells per axis are computed, and the
// bitmap, which only grows, is at most that many pixels along each axis. An
// axis of fewer than 2 cells draws nothing.
class CGUISurfaceColorMapDrawer : public CGraphGraphicsBase
{
public:
    // The viewer (not owned) outlives the drawer.
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
    ~CGUISurfaceColorMapDrawer() override;

    bool IsTransparent() override { return false; }

    // Each stores a different value and notifies the settings-changed event;
    // none redraws by itself.
    void SetLowColor(const Graphics::CRGBColor& color);
    const Graphics::CRGBColor& GetLowColor() const { return lowColor; }
    void SetHighColor(const Graphics::CRGBColor& color);
    const Graphics::CRGBColor& GetHighColor() const { return highColor; }
    // Cells per pixel on an axis without a positions count.
    void SetSampleRate(float rate);
    float GetSampleRate() const { return sampleRate; }
    // Stored only; the drawing does not use it.
    void SetAntiAlias(bool antiAlias);
    bool IsAntiAlias() const { return antiAlias; }
    Core::IEventProvider& GetSettingsChangedEvent() { return settingsChangedEvent; }

    // (zoom of the x axis - 1) x width; (zoom of the y axis - 1) x height.
    float GetXExtraPixels();
    float GetYExtraPixels();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;

    // The cell bitmap (0 x 0 until drawn).
    const Graphics::CDIBBitmap& GetCellBitmap() const { return cells; }

private:
    Controls::ISurfaceViewer& viewer;
    Graphics::CRGBColor lowColor;
    Graphics::CRGBColor highColor{255, 255, 255};
    Core::CEventProvider settingsChangedEvent;
    float sampleRate = 1.0f;
    bool antiAlias = false;
    Graphics::CDIBBitmap cells;
    Graphics::CHSVColorRange ramp;
};

// The SURFACE_COLORMAP_2DPLOT widget: the surface binder and the drawer; not
// mouse-sensitive.
class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
    // The placeholder surface (not owned) until the skin links the real one;
    // null gives the binder's own placeholder.
    explicit CGUISurfaceColorMap(Controls::TConstSurface* placeholder);
    ~CGUISurfaceColorMap() override;

    Controls::CSurfaceViewer& GetViewer() { return viewer; }
    CGUISurfaceColorMapDrawer& GetColorMapDrawer() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CSurfaceViewer viewer;
    CGUISurfaceColorMapDrawer drawer;
};

} // namespace Orvel::DataModel::GUIWidgets
