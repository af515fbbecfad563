#pragma once

// The 3D objects of a skin's 3D view, bound to model objects: a coloured
// surface, a space curve made of two curves, and a lattice of grid lines.
// Each draws in normalized position coordinates (0..1 along each axis at
// zoom 1) through the current GL calls, on the GUI thread, inside the view's
// render pass.

#include <cstdint>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/HSVColorRange.h"
#include "Orvel/GUI/OpenGL/3DObject.h"

namespace Orvel::DataModel::GUIWidgets
{

// How a colour surface fills its quads.
enum E3DDrawStyle : int32_t
{
    e3DDrawPoints = 0,
    e3DDrawWireframe = 1,
    e3DDrawSolid = 2
};

// Bounds of what one render draws, whatever a skin or a binding asks for:
// the samples along each axis of a surface, the points of a space curve and
// the grid lines on each side of an axis' origin.
constexpr int32_t kMax3DSurfaceAxisPositions = 1024;
constexpr int32_t kMax3DCurvePoints = 65536;
constexpr int32_t kMax3DGridAxisLines = 1024;

// Every setter of the objects below stores a value only when it differs and
// notifies the changed event only while the object is visible; so do the
// binders' change events, which the objects forward.

// A surface drawn as a grid of quads whose height is the surface's value
// position and whose colour runs from the low to the high colour (in HSV)
// with that position clamped to 0..1.
class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
    // The surface is not owned; it must outlive the object or be replaced
    // through the viewer's Connect first.
    explicit C3DColorSurface(Controls::TConstSurface* surface);
    ~C3DColorSurface() override;

    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

    E3DDrawStyle GetDrawStyle() const { return m_drawStyle; }
    // Any value but 0 (points) and 1 (wireframe) is drawn solid.
    void SetDrawStyle(int32_t style);
    const Graphics::CRGBColor& GetLowColor() const { return m_lowColor; }
    const Graphics::CRGBColor& GetHighColor() const { return m_highColor; }
    void SetLowColor(const Graphics::CRGBColor& color);
    void SetHighColor(const Graphics::CRGBColor& color);

    void DrawObject() override;

private:
    void OnViewerChanged();
    // The colour of a value position (red, green, blue in 0..1).
    void ComputeColor(float z, float* rgb) const;

    Controls::CSurfaceViewer m_viewer;
    Core::TCommand<C3DColorSurface> m_viewerListener;
    Graphics::CRGBColor m_lowColor;
    Graphics::CRGBColor m_highColor{255, 255, 255};
    Graphics::CHSVColor m_lowHSV{0.0f, 0.0f, 0.0f};
    Graphics::CHSVColor m_highHSV{0.0f, 0.0f, 255.0f};
    E3DDrawStyle m_drawStyle = e3DDrawSolid;
    // The previous column's values and colours, one per row.
    std::vector<float> m_rowZ;
    std::vector<float> m_rowColors;
};

// A space curve from two curves over one abscissa: the point at abscissa
// position t is (X curve's value position, Y curve's value position, t),
// drawn as line segments with a half-transparent ribbon down to the base
// line through the value axes' default positions.
class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
    // The curves are not owned (see C3DColorSurface).
    C3DXYZCurves(Controls::TConstCurve* xCurve, Controls::TConstCurve* yCurve);
    ~C3DXYZCurves() override;

    Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
    Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }

    // The number of points; 1 or fewer draws nothing; a count above
    // kMax3DCurvePoints is stored as that bound.
    int32_t GetPositionsCount() const { return m_count; }
    void SetPositionsCount(int32_t count);
    const Graphics::CRGBColor& GetColor() const { return m_color; }
    void SetColor(const Graphics::CRGBColor& color);

    void DrawObject() override;

private:
    void OnViewerChanged();

    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    Core::TCommand<C3DXYZCurves> m_viewerListener;
    Graphics::CRGBColor m_color;
    int32_t m_count = 1024;
};

// Grid lines along three parameter axes, through each axis' origin (the
// default value's position), in a fixed light grey.
class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
    // The descriptors are not owned (see CParamViewerConfig).
    C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
            const Objects::IConstParamInfo& z);
    ~C3DGrid() override;

    Controls::CParamViewerConfig& GetXAxisConfig() { return m_x; }
    Controls::CParamViewerConfig& GetYAxisConfig() { return m_y; }
    Controls::CParamViewerConfig& GetZAxisConfig() { return m_z; }

    static constexpr Graphics::CRGBColor kColor{225, 225, 225};

    void DrawObject() override;

private:
    void OnConfigChanged();

    Controls::CParamViewerConfig m_x;
    Controls::CParamViewerConfig m_y;
    Controls::CParamViewerConfig m_z;
    Core::TCommand<C3DGrid> m_configListener;
};

} // namespace Orvel::DataModel::GUIWidgets
