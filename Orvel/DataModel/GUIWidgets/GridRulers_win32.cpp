/*
 * Draws the graduation lines of a two-axis grid and the value labels of rulers, and wraps both
 * drawers as widgets. Each draw reads the axis configuration afresh: the visible positions count
 * gives the step, the default position gives the origin, and two loops walk outwards from that
 * origin until they leave the visible range or use up the allowed count. A configuration change
 * asks for a redraw and, in a ruler, marks the label descriptor stale. Each widget builds its
 * configuration or curve viewer before its drawer, because the drawer keeps a reference into it.
 */
#include "Orvel/DataModel/GUIWidgets/GridRulers_win32.h"

#include <cmath>

#include "Orvel/DataModel/GUIWidgets/GraphGeometry.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// The graduation count of an axis: its visible positions count, or one per
// pixel without one; 0 when it is not a usable number.
float GraduationCount(Controls::IParamViewerConfig& config, int32_t pixels)
{
    const float n = config.GetVisiblePositionsCount();
    // Exactly -1 stands for "no count". The pixel fallback makes step times span equal 1, so 200
    // pixels give 200 graduations one pixel apart.
    if (n == -1.0f)
        return float(pixels);
    // An infinite or NaN count becomes 0, which fails the callers' tests before they divide by
    // count - 1.
    return std::isfinite(n) ? n : 0.0f;
}

// Draws lines across one axis of a grid within a line budget.
class CLineRun
{
public:
    CLineRun(Graphics::IDrawSurface& surface, bool vertical, int32_t width, int32_t height, int budget)
        : surface(surface), vertical(vertical), width(width), height(height), budget(budget)
    {
    }

    // The surface keeps one color and pen at a time, so the loops call this again whenever they
    // change between subdivisions and graduations.
    void Use(const Graphics::CRGBColor& color, int penStyle)
    {
        surface.SetForegroundColor(color);
        surface.SetPenStyle(penStyle);
    }
    // False once the budget is spent.
    bool Line(int32_t at)
    {
        if (budget <= 0)
            return false;
        // The budget is charged before drawing and whatever the position, so a line off the
        // surface costs as much as a visible one.
        --budget;
        if (vertical)
            surface.DrawLine(Core::C2DPoint(at, 0), Core::C2DPoint(at, height));
        else
            surface.DrawLine(Core::C2DPoint(0, at), Core::C2DPoint(width, at));
        return true;
    }
    bool Spent() const { return budget <= 0; }

private:
    Graphics::IDrawSurface& surface;
    bool vertical;
    int32_t width;
    int32_t height;
    int budget;
};

} // namespace

// ---- grid -------------------------------------------------------------------

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig)
    : xConfig(xConfig), yConfig(yConfig)
{
    ListenExtraPixels(xConfig.GetZoomChangedEvent());
    ListenExtraPixels(yConfig.GetZoomChangedEvent());
    ListenOwnSizeForExtraPixels();
    ListenRedraw(xConfig.GetConfigChangedEvent());
    ListenRedraw(yConfig.GetConfigChangedEvent());
}

CGridGraphics::~CGridGraphics() {}

// Switches off the vertical lines, the ones standing at x graduations, together with their origin
// line. A repeated call returns early and causes no redraw.
void CGridGraphics::DisableXLines()
{
    if (!xLines)
        return;
    xLines = false;
    Invalidate();
}

// Switches off the horizontal lines and their origin line in the same way.
void CGridGraphics::DisableYLines()
{
    if (!yLines)
        return;
    yLines = false;
    Invalidate();
}

// Pixels by which the zoomed axis exceeds the widget: zoom 2.5 on a width of 200 gives 300, and
// zoom 1 gives 0. The result depends on zoom and size, which is why the constructor listens to
// both.
float CGridGraphics::GetXExtraPixels()
{
    return (xConfig.GetZoom() - 1.0f) * float(GetSize().width);
}

float CGridGraphics::GetYExtraPixels()
{
    return (yConfig.GetZoom() - 1.0f) * float(GetSize().height);
}

// Draws the whole grid whatever region is passed. Horizontal lines go over the vertical ones, so
// the order of these calls decides which color wins at a crossing.
void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Graphics::C2DSize size = GetSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    surface.SaveState();
    surface.SetTransparentBackground(true);
    DrawVerticalLines(surface, size.width, size.height);
    DrawHorizontalLines(surface, size.width, size.height);
    const float nx = GraduationCount(xConfig, size.width);
    const float p0 = xConfig.GetDefaultPosition(false);
    // A count above 0 is enough here, while the graduations need more than 1. An axis with a
    // single position therefore still shows its vertical origin line.
    if (nx > 0.0f && xLines && std::isfinite(p0))
    {
        // The vertical origin line goes over everything else.
        CLineRun run(surface, true, size.width, size.height, 1);
        run.Use(originColor, originPenStyle);
        run.Line(RoundPixel(p0 * float(size.width - 1)));
    }
    surface.RestoreState();
}

void CGridGraphics::DrawVerticalLines(Graphics::IDrawSurface& surface, int32_t width, int32_t height)
{
    const float nx = GraduationCount(xConfig, width);
    const float p0 = xConfig.GetDefaultPosition(false);
    // A count of 1 would divide by zero in the step, and a width of 1 would do so in the margin.
    if (!(nx > 1.0f) || !xLines || width < 2 || !std::isfinite(p0))
        return;
    // Positions run from 0 to 1 over the axis. With 11 positions and a width of 101, step is 0.1,
    // span is 100 and graduations lie 10 pixels apart.
    const float step = 1.0f / (nx - 1.0f);
    const float span = float(width - 1);
    // One pixel expressed as a position, 0.01 for a width of 101.
    const float margin = 1.0f / span;
    const int subdivisions = xSubdivCount;
    // Distance of the k-th subdivision from its graduation. With a step of 0.1, a span of 100 and
    // 4 subdivisions, the distances are 2, 4, 6 and 8 pixels.
    auto subdivision = [&](int k) { return RoundPixel(float(k) * step / float(subdivisions + 1) * span); };

    // Right of the origin: subdivisions back towards the previous graduation,
    // then the graduation; the partial interval past the right edge too.
    CLineRun right(surface, true, width, height, MaxLines);
    // With the origin at 0.05, 11 positions and a width of 101, graduations fall at 15, 25 and so
    // on up to 95. The next is at 105, past the edge, so only its subdivisions at 99 and 97 are
    // drawn and the loop ends.
    for (int64_t k = FirstGraduationIndex(p0, step, margin); !right.Spent(); ++k)
    {
        // Computed in double from the index rather than by adding steps, so rounding errors do not
        // build up and a large index keeps its precision.
        const int32_t x = RoundPixel(float(double(p0) + double(k) * double(step)) * span);
        right.Use(subdivColor, subdivPenStyle);
        for (int j = 1; j <= subdivisions; ++j)
        {
            const int32_t at = x - subdivision(j);
            // While the graduation is on the surface each subdivision is drawn. Past the edge only
            // those that land inside are, and the others cost no budget.
            if ((x < width || (at >= 0 && at < width)) && !right.Line(at))
                break;
        }
        if (x >= width)
            break;
        right.Use(mainColor, mainPenStyle);
        // The result can be ignored, since the loop condition tests the budget before the next
        // graduation.
        right.Line(x);
    }
    // Left of the origin, mirrored.
    CLineRun left(surface, true, width, height, MaxLines);
    // Has a budget of its own, so a dense right side cannot starve the left. With the origin at
    // 0.05 in the same example, the first graduation is at -5 and its subdivisions at 1 and 3
    // still show.
    for (int64_t k = FirstGraduationIndex(-p0, step, 1.0f + margin); !left.Spent(); ++k)
    {
        const int32_t x = RoundPixel(float(double(p0) - double(k) * double(step)) * span);
        left.Use(subdivColor, subdivPenStyle);
        for (int j = 1; j <= subdivisions; ++j)
        {
            const int32_t at = x + subdivision(j);
            if ((x >= 0 || (at >= 0 && at < width)) && !left.Line(at))
                break;
        }
        if (x < 0)
            break;
        left.Use(mainColor, mainPenStyle);
        left.Line(x);
    }
}

void CGridGraphics::DrawHorizontalLines(Graphics::IDrawSurface& surface, int32_t width, int32_t height)
{
    const float ny = GraduationCount(yConfig, height);
    const float p0 = yConfig.GetDefaultPosition(false);
    if (!(ny > 1.0f) || !yLines || !std::isfinite(p0))
        return;
    const float span = float(height - 1);
    // Turns a position into a y that grows downwards: for a height of 101, position 0 gives 100,
    // 0.25 gives 75 and 1 gives 0.
    auto lineAt = [&](float p) { return height - RoundPixel(p * span) - 1; };
    CLineRun origin(surface, false, width, height, 1);
    origin.Use(originColor, originPenStyle);
    origin.Line(lineAt(p0));
    // Checked after the origin line, so a grid one pixel high can still show it; the margin below
    // would divide by zero.
    if (height < 2)
        return;
    const float step = 1.0f / (ny - 1.0f);
    const float margin = 1.0f / span;
    const int subdivisions = ySubdivCount;
    auto subdivision = [&](int k) { return RoundPixel(float(k) * step / float(subdivisions + 1) * span); };

    // Upwards: subdivisions below each graduation, then the graduation; the
    // partial interval past the top too.
    CLineRun up(surface, false, width, height, MaxLines);
    for (int64_t k = FirstGraduationIndex(p0, step, margin); !up.Spent(); ++k)
    {
        const int32_t y = lineAt(float(double(p0) + double(k) * double(step)));
        up.Use(subdivColor, subdivPenStyle);
        for (int j = 1; j <= subdivisions; ++j)
        {
            // Below a graduation means a larger y, hence the plus sign where the vertical lines
            // going right use minus.
            const int32_t at = y + subdivision(j);
            if ((y >= 0 || (at >= 0 && at < height)) && !up.Line(at))
                break;
        }
        if (y < 0)
            break;
        up.Use(mainColor, mainPenStyle);
        up.Line(y);
    }
    // Downwards, mirrored.
    CLineRun down(surface, false, width, height, MaxLines);
    for (int64_t k = FirstGraduationIndex(-p0, step, 1.0f + margin); !down.Spent(); ++k)
    {
        const int32_t y = lineAt(float(double(p0) - double(k) * double(step)));
        down.Use(subdivColor, subdivPenStyle);
        for (int j = 1; j <= subdivisions; ++j)
        {
            const int32_t at = y - subdivision(j);
            if ((y < height || (at >= 0 && at < height)) && !down.Line(at))
                break;
        }
        if (y >= height)
            break;
        down.Use(mainColor, mainPenStyle);
        down.Line(y);
    }
}

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& placeholder)
    : xConfig(placeholder), yConfig(placeholder), drawer(xConfig, yConfig)
{
    RegisterInputTargets();
    SetMouseSensitive(false);
}

// Unregisters in the destructor body, while the drawer and both configurations still exist;
// members are destroyed after it.
CGUIGrid::~CGUIGrid()
{
    UnregisterInputTargets();
}

// ---- rulers -----------------------------------------------------------------

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& config)
    : config(config), labelText(labelValue), textDrawer(labelText),
      configCommand(this, &CGUIRulerGraphics::OnConfigChanged)
{
    textDrawer.SetTransparent(true);
    // Labels are measured on the surface they are drawn on (Draw), not on an
    // offscreen of their own at every value change.
    textDrawer.SetAutoSize(false, false);
    // The listener only raises a flag. The descriptor is copied by the next Draw, so several
    // changes between two draws cost one copy.
    config.GetConfigChangedEvent().AddListener(&configCommand);
    ListenRedraw(config.GetConfigChangedEvent());
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
    // The configuration outlives this drawer, so its event must not keep a pointer to the command
    // member.
    config.GetConfigChangedEvent().RemoveListener(&configCommand);
}

void CGUIRulerGraphics::SetColor(const Graphics::CRGBColor& newColor)
{
    if (textDrawer.GetColor() == newColor)
        return;
    textDrawer.SetColor(newColor);
    Invalidate();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    textDrawer.SetFont(font);
    Invalidate();
}

// Measures the text of the value the label holds at the time of the call. The width is kept, and a
// zero height leaves the size alone.
void CGUIRulerGraphics::FitHeightToText()
{
    const Graphics::C2DSize text = textDrawer.MeasureText(0);
    if (text.height > 0)
        SetSize(Graphics::C2DSize(GetSize().width, text.height));
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Graphics::C2DSize size = GetSize();
    surface.SetTransparentBackground(true);
    // Without a positions count the width gives the count, also when vertical.
    const float n = GraduationCount(config, size.width);
    if (!(n > 1.0f))
        return;
    const float step = 1.0f / (n - 1.0f);
    const float p0 = config.GetDefaultPosition(false);
    if (!std::isfinite(p0))
        return;
    if (descriptorStale)
    {
        // Must precede the first SetValue, because the labels are formatted by this descriptor.
        labelValue.GetOwnInfo().Set(config.GetParamInfo());
        descriptorStale = false;
    }
    const bool vertical = orientation == Vertical;
    // The margin is taken off both ends: a width of 201 with margin 10 leaves 180, so positions 0
    // and 1 land at x 10 and 190.
    const float span = float(vertical ? size.height : size.width) - 2.0f * float(margin) - 1.0f;

    surface.SaveState();
    if (const Graphics::IFont* font = textDrawer.GetFont())
        surface.SetFont(*font);
    Core::C2DPoint origin(0, 0);
    int32_t firstHeight = -1;
    int labels = 0;
    // Passes the position through the chain of value, text and drawer, then measures and draws it.
    // For example, at position 0.5 with span 180 and margin 10, a centered label 30 wide starts at
    // x 85.
    auto drawLabel = [&](float p)
    {
        labelValue.SetValue(config.PositionToValue(p));
        const char* text = labelText.GetValue();
        const Graphics::C2DSize label = surface.GetTextExtent(text ? text : "", textDrawer.GetFormat(), 0);
        textDrawer.SetSize(label);
        if (firstHeight < 0)
            firstHeight = label.height;
        Core::C2DPoint at;
        if (vertical)
        {
            at.y = size.height - RoundPixel(p * span) - margin;
            // Uses the first label's height for each label, so differing heights do not disturb
            // the spacing.
            if (centered)
                at.y -= firstHeight / 2;
            at.x = size.width - label.width - 1;
        }
        else
        {
            at.x = RoundPixel(p * span) + margin;
            if (centered)
                at.x -= label.width / 2;
            at.y = 0;
        }
        // Offsets add up, so only the difference from the previous label's origin is applied:
        // going from x 85 to 120 moves it by 35.
        surface.OffsetOrigin(Core::C2DPoint(at.x - origin.x, at.y - origin.y));
        origin = at;
        textDrawer.Draw(surface, nullptr);
        ++labels;
    };
    // Drawn without a range test; it also fixes firstHeight for the labels that follow.
    drawLabel(p0);
    // Graduations more than a whole ruler off the axis are skipped unvisited.
    for (int64_t k = FirstGraduationIndex(p0, step, 1.0f); labels < MaxLabels; ++k)
    {
        const float p = float(double(p0) + double(k) * double(step));
        // Half a step of tolerance keeps an end graduation that rounding pushed just past 1. With
        // a step of 0.1 the limit is 1.05, and the negated test also stops on NaN.
        if (!(p <= 1.0f + step / 2.0f))
            break;
        drawLabel(p);
    }
    // Shares the label count with the loop above, so it gets only what that one left over.
    for (int64_t k = FirstGraduationIndex(-p0, step, 2.0f); labels < MaxLabels; ++k)
    {
        const float p = float(double(p0) - double(k) * double(step));
        if (!(p >= -step / 2.0f))
            break;
        drawLabel(p);
    }
    surface.RestoreState();
}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& placeholder) : config(placeholder), drawer(config)
{
    RegisterInputTargets();
    SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler()
{
    UnregisterInputTargets();
}

CGUIXCurveRuler::CGUIXCurveRuler(Controls::TConstCurve* placeholder)
    : viewer(placeholder), drawer(viewer.GetXAxisConfig())
{
    RegisterInputTargets();
    SetMouseSensitive(false);
}

CGUIXCurveRuler::~CGUIXCurveRuler()
{
    UnregisterInputTargets();
}

CGUIYCurveRuler::CGUIYCurveRuler(Controls::TConstCurve* placeholder)
    : viewer(placeholder), drawer(viewer.GetYAxisConfig())
{
    // The drawer starts out horizontal, so the y ruler has to switch it.
    drawer.SetOrientation(CGUIRulerGraphics::Vertical);
    RegisterInputTargets();
    SetMouseSensitive(false);
}

CGUIYCurveRuler::~CGUIYCurveRuler()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
