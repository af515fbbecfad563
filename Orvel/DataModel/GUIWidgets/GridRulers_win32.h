#pragma once

#include <cstdint>

#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/DataModel/GUIWidgets/GraphGraphics_win32.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// Vertical and horizontal lines at the graduations of two axes: the origin
// (the axis default's position) plus and minus whole multiples of
// 1 / (positions count - 1), with optional subdivision lines between them and
// a distinct origin line in each direction. An axis without a positions count
// takes one graduation per pixel. Lines per direction are capped at MaxLines
// (graduations and subdivisions together); graduations far off the widget are
// skipped without being visited.
class CGridGraphics : public CGraphGraphicsBase
{
public:
    static constexpr int MaxLines = 8192;

    // Neither configuration is owned; both must outlive the drawer.
    CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig);
    ~CGridGraphics() override;

    // Lines can only be switched off.
    void DisableXLines();
    void DisableYLines();
    bool HasXLines() const { return xLines; }
    bool HasYLines() const { return yLines; }
    void SetColor(const Graphics::CRGBColor& color) { StoreAndRedraw(mainColor, color); }
    const Graphics::CRGBColor& GetColor() const { return mainColor; }
    void SetPenStyle(int style) { StoreAndRedraw(mainPenStyle, style); }
    void SetOriginColor(const Graphics::CRGBColor& color) { StoreAndRedraw(originColor, color); }
    void SetOriginPenStyle(int style) { StoreAndRedraw(originPenStyle, style); }
    void SetSubdivColor(const Graphics::CRGBColor& color) { StoreAndRedraw(subdivColor, color); }
    void SetSubdivPenStyle(int style) { StoreAndRedraw(subdivPenStyle, style); }
    // Negative counts are taken as 0; counts above MaxLines (more lines than
    // one direction may draw) as MaxLines.
    void SetXSubdivCount(int count) { StoreAndRedraw(xSubdivCount, HeldSubdivCount(count)); }
    void SetYSubdivCount(int count) { StoreAndRedraw(ySubdivCount, HeldSubdivCount(count)); }

    float GetXExtraPixels();
    float GetYExtraPixels();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;

private:
    static int HeldSubdivCount(int count) { return count < 0 ? 0 : count > MaxLines ? MaxLines : count; }
    void DrawVerticalLines(Graphics::IDrawSurface& surface, int width, int height);
    void DrawHorizontalLines(Graphics::IDrawSurface& surface, int width, int height);

    Controls::IParamViewerConfig& xConfig;
    Controls::IParamViewerConfig& yConfig;
    bool xLines = true;
    bool yLines = true;
    Graphics::CRGBColor mainColor;
    int mainPenStyle = 0;
    Graphics::CRGBColor originColor;
    int originPenStyle = 0;
    Graphics::CRGBColor subdivColor;
    int subdivPenStyle = 0;
    int xSubdivCount = 0;
    int ySubdivCount = 0;
};

// The GRID widget: two axis configurations (on the placeholder descriptor
// until the skin binds them) and the grid drawer; not mouse-sensitive.
class CGUIGrid : public GUI::CLightWidget
{
public:
    // The descriptor is not owned and must outlive the widget or be replaced.
    explicit CGUIGrid(const Objects::IConstParamInfo& placeholder);
    ~CGUIGrid() override;

    Controls::CParamViewerConfig& GetXConfig() { return xConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return yConfig; }
    CGridGraphics& GetGridGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CParamViewerConfig xConfig;
    Controls::CParamViewerConfig yConfig;
    CGridGraphics drawer;
};

// The values of one axis's graduations written as labels, formatted like the
// axis parameter (its converter and the skin's value-text attributes). Labels
// per draw are capped at MaxLabels; each is measured on the surface it is
// drawn on.
class CGUIRulerGraphics : public CGraphGraphicsBase
{
public:
    enum
    {
        Horizontal = 0,
        Vertical = 1,
    };
    static constexpr int MaxLabels = 1024;

    // The configuration is not owned and must outlive the drawer.
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig& config);
    ~CGUIRulerGraphics() override;

    void SetOrientation(int orientation) { StoreAndRedraw(this->orientation, orientation); }
    int GetOrientation() const { return orientation; }
    void SetMargin(int margin) { StoreAndRedraw(this->margin, margin); }
    int GetMargin() const { return margin; }
    void SetCentered(bool centered) { StoreAndRedraw(this->centered, centered); }
    bool IsCentered() const { return centered; }
    void SetColor(const Graphics::CRGBColor& color);
    // Re-measures the text; always redraws.
    void SetFont(const Graphics::IFont& font);
    // The drawer's height becomes the measured text height when it has one.
    void FitHeightToText();

    // The label text, for the value-text attributes of a skin.
    Controls::CParamTextViewer& GetLabelText() { return labelText; }
    // Sized by each draw to the label it draws (no automatic size).
    Graphics::CTextDrawer& GetTextDrawer() { return textDrawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;

private:
    void OnConfigChanged() { descriptorStale = true; }

    int orientation = Horizontal;
    Controls::IParamViewerConfig& config;
    Objects::CCaptureParam labelValue;
    Controls::CParamTextViewer labelText;
    int margin = 0;
    bool centered = true;
    Graphics::CTextDrawer textDrawer;
    // The label value takes a copy of the axis descriptor when the axis changed.
    bool descriptorStale = true;
    Core::TCommand<CGUIRulerGraphics> configCommand;
};

// The RULER widget: one axis configuration and the ruler drawer.
class CGUIRuler : public GUI::CLightWidget
{
public:
    explicit CGUIRuler(const Objects::IConstParamInfo& placeholder);
    ~CGUIRuler() override;

    Controls::CParamViewerConfig& GetConfig() { return config; }
    CGUIRulerGraphics& GetRulerGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CParamViewerConfig config;
    CGUIRulerGraphics drawer;
};

// The CURVE_XSCALE widget: a horizontal ruler on a curve's x axis.
class CGUIXCurveRuler : public GUI::CLightWidget
{
public:
    explicit CGUIXCurveRuler(Controls::TConstCurve* placeholder);
    ~CGUIXCurveRuler() override;

    Controls::CCurveViewer& GetViewer() { return viewer; }
    CGUIRulerGraphics& GetRulerGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CCurveViewer viewer;
    CGUIRulerGraphics drawer;
};

// The CURVE_YSCALE widget: a vertical ruler on a curve's y axis.
class CGUIYCurveRuler : public GUI::CLightWidget
{
public:
    explicit CGUIYCurveRuler(Controls::TConstCurve* placeholder);
    ~CGUIYCurveRuler() override;

    Controls::CCurveViewer& GetViewer() { return viewer; }
    CGUIRulerGraphics& GetRulerGraphics() { return drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }

private:
    Controls::CCurveViewer viewer;
    CGUIRulerGraphics drawer;
};

} // namespace Orvel::DataModel::GUIWidgets
