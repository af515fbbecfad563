/*
 * Draws a coloured surface, a space curve with a ribbon and a three-axis grid as immediate-mode
 * OpenGL vertices. Change events from the bound model objects reach a handler in each class, which
 * passes them on only while the object is visible. DrawObject then reads axis ranges and values
 * afresh from the viewers, so a change that came while hidden needs no catching up. Each
 * DrawObject makes its early returns before Begin, which keeps Begin and End paired.
 */
#include "Orvel/DataModel/GUIWidgets/3DObjects.h"

#include "Orvel/GUI/OpenGL/GLCalls.h"

namespace Orvel::DataModel::GUIWidgets
{

using GUI::OpenGL::GetGLCalls;
using GUI::OpenGL::IGLCalls;
namespace GL = GUI::OpenGL::GL;

namespace
{

// The count of an axis: its positions count, or 'continuous' for a
// continuous axis (-1).
int32_t AxisCount(Controls::IParamViewerConfig& axis, int32_t continuous)
{
    const int32_t count = axis.GetPositionsCount();
    return count == -1 ? continuous : count;
}

// The step between samples of an axis with 'count' positions: 1 / (count -
// 1), or 1 / (P - 1) with the axis' visible positions count P when P exceeds
// 1 (a zoomed axis), unless the count was bounded.
float AxisStep(Controls::IParamViewerConfig& axis, int32_t count, bool bounded)
{
    // Callers reject counts of 1 or less first, so this never divides by zero. With 101 positions
    // of which 11 are visible, the step is 1/10 instead of 1/100. An axis of 5000 positions
    // bounded to 1024 keeps 1/1023, so its samples still span a length of 1.
    float step = 1.0f / float(count - 1);
    const float visible = axis.GetVisiblePositionsCount();
    if (!bounded && visible > 1.0f)
        step = 1.0f / (visible - 1.0f);
    return step;
}

} // namespace

// ---- C3DColorSurface -------------------------------------------------------

C3DColorSurface::C3DColorSurface(Controls::TConstSurface* surface)
    : m_viewer(surface), m_viewerListener(this, &C3DColorSurface::OnViewerChanged)
{
    m_viewer.GetSurfaceChangedEvent().AddListener(&m_viewerListener);
}

C3DColorSurface::~C3DColorSurface()
{
    // Done while both members are alive: m_viewerListener is declared after m_viewer and so is
    // destroyed before it.
    m_viewer.GetSurfaceChangedEvent().RemoveListener(&m_viewerListener);
}

void C3DColorSurface::OnViewerChanged()
{
    if (IsVisible())
        NotifyChanged();
}

void C3DColorSurface::SetDrawStyle(int32_t style)
{
    // Normalized before the comparison: a style of 7 becomes solid, and on an object already solid
    // it returns without notifying.
    const E3DDrawStyle value = style == e3DDrawPoints      ? e3DDrawPoints
                               : style == e3DDrawWireframe ? e3DDrawWireframe
                                                           : e3DDrawSolid;
    if (value == m_drawStyle)
        return;
    m_drawStyle = value;
    if (IsVisible())
        NotifyChanged();
}

void C3DColorSurface::SetLowColor(const Graphics::CRGBColor& color)
{
    if (color == m_lowColor)
        return;
    m_lowColor = color;
    // The HSV form is stored beside the RGB one because ComputeColor needs it for every sample;
    // the two must change together.
    m_lowHSV = Graphics::CHSVColorRange::RGBToHSV(color);
    if (IsVisible())
        NotifyChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CRGBColor& color)
{
    if (color == m_highColor)
        return;
    m_highColor = color;
    m_highHSV = Graphics::CHSVColorRange::RGBToHSV(color);
    if (IsVisible())
        NotifyChanged();
}

void C3DColorSurface::ComputeColor(float z, float* rgb) const
{
    // NaN takes the low colour.
    const float c = z > 0.0f ? (z < 1.0f ? z : 1.0f) : 0.0f;
    // Hue is interpolated straight between the two numbers, not the shorter way round the colour
    // wheel.
    const float hue = (m_highHSV.hue - m_lowHSV.hue) * c + m_lowHSV.hue;
    const float saturation = (m_highHSV.saturation - m_lowHSV.saturation) * c + m_lowHSV.saturation;
    const float value = (m_highHSV.value - m_lowHSV.value) * c + m_lowHSV.value;
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    // Value is held on a 0..255 scale and reduced to 0..1 here. With the default HSV pair, z =
    // 0.25 gives 63.75, passed as 0.25.
    Graphics::CHSVColorRange::HSVToRGB(hue, saturation, value / 255.0f, rgb);
}

// Sweeps the surface along x, keeping the previous column's heights and colours in m_rowZ and
// m_rowColors. Each grid point is therefore evaluated once: 128 by 128 positions take 16384
// lookups, where four per quad would take 64516.
void C3DColorSurface::DrawObject()
{
    Controls::IParamViewerConfig& xAxis = m_viewer.GetXAxisConfig();
    Controls::IParamViewerConfig& yAxis = m_viewer.GetYAxisConfig();
    int32_t nx = AxisCount(xAxis, 128);
    int32_t ny = AxisCount(yAxis, 128);
    const bool xBounded = nx > kMax3DSurfaceAxisPositions;
    const bool yBounded = ny > kMax3DSurfaceAxisPositions;
    if (xBounded)
        nx = kMax3DSurfaceAxisPositions;
    if (yBounded)
        ny = kMax3DSurfaceAxisPositions;
    // A quad needs two samples along each axis; this also protects the divisions in AxisStep.
    if (nx <= 1 || ny <= 1)
        return;
    const float dx = AxisStep(xAxis, nx, xBounded);
    const float dy = AxisStep(yAxis, ny, yBounded);
    const float opacity = GetOpacity();

    IGLCalls& gl = GetGLCalls();
    // Polygon mode cannot be changed between Begin and End, so it is set first.
    gl.PolygonMode(GL::kFrontAndBack, m_drawStyle == e3DDrawPoints      ? GL::kPoint
                                      : m_drawStyle == e3DDrawWireframe ? GL::kLine
                                                                        : GL::kFill);
    gl.Begin(GL::kQuads);

    const size_t rows = size_t(ny);
    // The buffers survive between renders and are resized only when the row count changes. Both
    // are resized together, so checking one size covers both.
    if (m_rowZ.size() != rows)
    {
        m_rowZ.resize(rows);
        m_rowColors.resize(rows * 3);
    }
    const float yStart = yAxis.GetMinPosition(false);
    // Computed from the row index instead of accumulated, so every column uses identical y values
    // and neighbouring quads share their corners.
    auto rowY = [&](int32_t j) { return yStart + float(j) * dy; };
    float x = xAxis.GetMinPosition(false);
    // Fills the buffers with the first column, which the first pass below uses as its left edge.
    for (int32_t j = 0; j < ny; ++j)
    {
        m_rowZ[size_t(j)] = m_viewer.GetZPosition(x, rowY(j), false);
        ComputeColor(m_rowZ[size_t(j)], &m_rowColors[size_t(j) * 3]);
    }
    for (int32_t column = 1; column < nx; ++column)
    {
        const float next = x + dx;
        // z and color carry the lower right corner of the next quad; each step up the column hands
        // the upper corner down to them.
        float z = m_viewer.GetZPosition(next, rowY(0), false);
        float color[3];
        ComputeColor(z, color);
        for (int32_t j = 0; j + 1 < ny; ++j)
        {
            const float y0 = rowY(j);
            const float y1 = rowY(j + 1);
            const float zAbove = m_viewer.GetZPosition(next, y1, false);
            float colorAbove[3];
            ComputeColor(zAbove, colorAbove);
            // Both rows still hold the previous column here: row j is overwritten only after its
            // quad is sent, and row j + 1 in the following pass.
            const float* old0 = &m_rowColors[size_t(j) * 3];
            const float* old1 = &m_rowColors[size_t(j + 1) * 3];
            // The corners go round the quad's edge: lower left, lower right, upper right, upper
            // left. Another order could make the sides cross.
            gl.Color4f(old0[0], old0[1], old0[2], opacity);
            gl.Vertex3f(x, y0, m_rowZ[size_t(j)]);
            gl.Color4f(color[0], color[1], color[2], opacity);
            gl.Vertex3f(next, y0, z);
            gl.Color4f(colorAbove[0], colorAbove[1], colorAbove[2], opacity);
            gl.Vertex3f(next, y1, zAbove);
            gl.Color4f(old1[0], old1[1], old1[2], opacity);
            gl.Vertex3f(x, y1, m_rowZ[size_t(j + 1)]);
            // Row j of the new column replaces the old one.
            m_rowZ[size_t(j)] = z;
            m_rowColors[size_t(j) * 3] = color[0];
            m_rowColors[size_t(j) * 3 + 1] = color[1];
            m_rowColors[size_t(j) * 3 + 2] = color[2];
            z = zAbove;
            color[0] = colorAbove[0];
            color[1] = colorAbove[1];
            color[2] = colorAbove[2];
        }
        // The inner loop stops one row short, so the top row is stored here. With 128 rows it
        // writes 0 to 126 and this writes 127.
        m_rowZ[rows - 1] = z;
        m_rowColors[(rows - 1) * 3] = color[0];
        m_rowColors[(rows - 1) * 3 + 1] = color[1];
        m_rowColors[(rows - 1) * 3 + 2] = color[2];
        x = next;
    }
    gl.End();
}

// ---- C3DXYZCurves ----------------------------------------------------------

C3DXYZCurves::C3DXYZCurves(Controls::TConstCurve* xCurve, Controls::TConstCurve* yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve), m_viewerListener(this, &C3DXYZCurves::OnViewerChanged)
{
    // One listener serves both curves, so a change in either leads to the same handler.
    m_xViewer.GetCurveChangedEvent().AddListener(&m_viewerListener);
    m_yViewer.GetCurveChangedEvent().AddListener(&m_viewerListener);
}

C3DXYZCurves::~C3DXYZCurves()
{
    m_yViewer.GetCurveChangedEvent().RemoveListener(&m_viewerListener);
    m_xViewer.GetCurveChangedEvent().RemoveListener(&m_viewerListener);
}

void C3DXYZCurves::OnViewerChanged()
{
    if (IsVisible())
        NotifyChanged();
}

void C3DXYZCurves::SetPositionsCount(int32_t count)
{
    // Bounded before the comparison, so asking for 100000 twice stores 65536 once and notifies at
    // most once. Low counts are stored as given and rejected in DrawObject.
    if (count > kMax3DCurvePoints)
        count = kMax3DCurvePoints;
    if (count == m_count)
        return;
    m_count = count;
    if (IsVisible())
        NotifyChanged();
}

void C3DXYZCurves::SetColor(const Graphics::CRGBColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (IsVisible())
        NotifyChanged();
}

void C3DXYZCurves::DrawObject()
{
    const int32_t n = m_count;
    // One point makes no segment, and n - 1 would be a zero divisor below.
    if (n <= 1)
        return;
    Controls::IParamViewerConfig& xAbscissa = m_xViewer.GetXAxisConfig();
    Controls::IParamViewerConfig& yAbscissa = m_yViewer.GetXAxisConfig();
    const float xStart = xAbscissa.GetMinPosition(false);
    const float yStart = yAbscissa.GetMinPosition(false);
    // n points enclose n - 1 intervals: five points over 0..1 are 0.25 apart. Each curve is
    // stepped over its own abscissa range.
    const float xStep = (xAbscissa.GetMaxPosition(false) - xStart) / float(n - 1);
    const float yStep = (yAbscissa.GetMaxPosition(false) - yStart) / float(n - 1);
    const float r = float(m_color.r) / 255.0f;
    const float g = float(m_color.g) / 255.0f;
    const float b = float(m_color.b) / 255.0f;
    const float opacity = GetOpacity();
    IGLCalls& gl = GetGLCalls();

    struct SPoint
    {
        float x, y, z;
    };
    float tX = xStart;
    float tY = yStart;
    // Each call also advances tX and tY, so calls must follow point order, and a new pass must
    // reset both first. The z coordinate is the mean of the two abscissa positions.
    auto point = [&]()
    {
        SPoint p{m_xViewer.GetYPosition(tX, false), m_yViewer.GetYPosition(tY, false), (tX + tY) / 2.0f};
        tX += xStep;
        tY += yStep;
        return p;
    };

    gl.Color4f(r, g, b, opacity);
    gl.Begin(GL::kLines);
    for (int32_t i = 0; i < n; ++i)
    {
        const SPoint p = point();
        gl.Vertex3f(p.x, p.y, p.z);
        // GL_LINES takes vertices in pairs, so inner points are sent twice, as the end of one
        // segment and the start of the next. Four points go out as 0, 1, 1, 2, 2, 3.
        if (i != 0 && i != n - 1)
            gl.Vertex3f(p.x, p.y, p.z);
    }
    gl.End();

    const float baseX = m_xViewer.GetYAxisConfig().GetDefaultPosition(false);
    const float baseY = m_yViewer.GetYAxisConfig().GetDefaultPosition(false);
    gl.Color4f(r, g, b, opacity * 0.5f);
    gl.Begin(GL::kQuads);
    // Rewinds the walk that the line pass has used up, so the ribbon meets the same points.
    tX = xStart;
    tY = yStart;
    SPoint previous = point();
    for (int32_t i = 1; i < n; ++i)
    {
        const SPoint p = point();
        // Each ribbon quad joins two neighbouring curve points to the base line at the same two z
        // positions.
        gl.Vertex3f(baseX, baseY, previous.z);
        gl.Vertex3f(previous.x, previous.y, previous.z);
        gl.Vertex3f(p.x, p.y, p.z);
        gl.Vertex3f(baseX, baseY, p.z);
        previous = p;
    }
    gl.End();
}

// ---- C3DGrid ---------------------------------------------------------------

C3DGrid::C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
                 const Objects::IConstParamInfo& z)
    : m_x(x), m_y(y), m_z(z), m_configListener(this, &C3DGrid::OnConfigChanged)
{
    m_x.GetConfigChangedEvent().AddListener(&m_configListener);
    m_y.GetConfigChangedEvent().AddListener(&m_configListener);
    m_z.GetConfigChangedEvent().AddListener(&m_configListener);
}

C3DGrid::~C3DGrid()
{
    m_z.GetConfigChangedEvent().RemoveListener(&m_configListener);
    m_y.GetConfigChangedEvent().RemoveListener(&m_configListener);
    m_x.GetConfigChangedEvent().RemoveListener(&m_configListener);
}

void C3DGrid::OnConfigChanged()
{
    if (IsVisible())
        NotifyChanged();
}

void C3DGrid::DrawObject()
{
    Controls::IParamViewerConfig* axes[3] = {&m_x, &m_y, &m_z};
    float step[3];
    float start[3];
    float end[3];
    float origin[3];
    for (int i = 0; i < 3; ++i)
    {
        // A continuous axis counts as 11 positions, giving ten intervals of 0.1 unless it is
        // zoomed. A single axis with one position or fewer cancels the whole grid.
        const int32_t count = AxisCount(*axes[i], 11);
        if (count <= 1)
            return;
        // Nothing is bounded at this point; kMax3DGridAxisLines limits the walks below instead.
        step[i] = AxisStep(*axes[i], count, false);
    }
    for (int i = 0; i < 3; ++i)
    {
        start[i] = axes[i]->GetMinPosition(false);
        end[i] = axes[i]->GetMaxPosition(false);
        origin[i] = axes[i]->GetDefaultPosition(false);
    }
    IGLCalls& gl = GetGLCalls();
    // kColor has three equal components, so the red one serves for all.
    const float grey = float(kColor.r) / 255.0f;
    gl.Color4f(grey, grey, grey, GetOpacity());
    gl.Begin(GL::kLines);
    // The two lines at A = t: along each other axis B from its start to its
    // end, at the origin of the third axis C.
    static const int kAlong[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    auto lines = [&](int a, float t)
    {
        for (const int along : kAlong[a])
        {
            // The axis indices add up to 3, so subtracting two leaves the third: a = 0 and along =
            // 1 give 2.
            const int at = 3 - a - along;
            float from[3];
            float to[3];
            from[a] = to[a] = t;
            from[along] = start[along];
            to[along] = end[along];
            from[at] = to[at] = origin[at];
            gl.Vertex3f(from[0], from[1], from[2]);
            gl.Vertex3f(to[0], to[1], to[2]);
        }
    };
    for (int a = 0; a < 3; ++a)
    {
        const float s = step[a];
        // Written as a negated test so that a NaN step is skipped too; the other axes are still
        // drawn.
        if (!(s > 0.0f))
            continue;
        // The quarter-step tolerance keeps the end lines despite rounding;
        // the line bound ends a walk whose step no longer moves t.
        int32_t drawn = 0;
        for (float t = origin[a]; t < end[a] + s / 4.0f && drawn < kMax3DGridAxisLines; t += s, ++drawn)
            lines(a, t);
        // Each side of the origin gets its own allowance of passes, and each pass draws two lines.
        drawn = 0;
        // Starts one step below the origin, since the upward walk has already drawn the lines
        // there. From origin 0.5 with step 0.1 and start 0, it visits 0.4 down to about 0, and the
        // limit of -0.025 keeps that last one.
        for (float t = origin[a] - s; t > start[a] - s / 4.0f && drawn < kMax3DGridAxisLines; t -= s, ++drawn)
            lines(a, t);
    }
    gl.End();
}

} // namespace Orvel::DataModel::GUIWidgets
