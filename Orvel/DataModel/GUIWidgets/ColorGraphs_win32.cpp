/*
 * Paints model values as colours between a low and a high colour. Both drawers follow one path:
 * choose a sample count, grow a 32-bit bitmap to hold it, write one pixel word per sample, then
 * stretch the used part over the widget. The colour scale samples along one axis, the colour map
 * over a grid of x and y. The bitmaps are kept between draws, so they can be larger than the
 * current samples need. Each widget class holds a data binder and the drawer that refers to it.
 */
#include "Orvel/DataModel/GUIWidgets/ColorGraphs_win32.h"

#include "Orvel/DataModel/GUIWidgets/SurfaceGraphMath.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

using namespace SurfaceGraphs;

namespace
{

// The pixel words of a bottom-up 32-bit DIB: row 'top' counted from the top.
uint32_t* RowFromTop(Graphics::CDIBBitmap& bitmap, int32_t top)
{
    const Graphics::C2DSize size = bitmap.GetSize();
    // The top row is stored last: with a height of 10, row 0 starts 9 widths into the pixels. At
    // 32 bits a row has no padding, so its width is also the stride. The 64-bit factor keeps the
    // product from overflowing.
    return static_cast<uint32_t*>(bitmap.GetBits()) + int64_t(size.height - 1 - top) * size.width;
}

// Grows 'bitmap' to at least (width, height): replaced by one of exactly that
// size when smaller in either direction. False when it has no pixels after.
bool GrowBitmap(Graphics::CDIBBitmap& bitmap, int32_t width, int32_t height)
{
    const Graphics::C2DSize size = bitmap.GetSize();
    if (size.width < width || size.height < height)
        bitmap.SetSize(Graphics::C2DSize(width, height));
    // Tests what the bitmap holds now instead of relying on SetSize, because callers write 32-bit
    // words straight into width x height pixels.
    return bitmap.GetBits() && bitmap.GetBitsPerPixel() == 32 && bitmap.GetSize().width >= width &&
           bitmap.GetSize().height >= height;
}

} // namespace

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& config)
    : config(config), strip(Graphics::C2DSize(0, 0), 32)
{
    ListenRedraw(config.GetConfigChangedEvent());
}

CColorScaleGraphics::~CColorScaleGraphics() {}

void CColorScaleGraphics::SetLowColor(const Graphics::CRGBColor& color)
{
    ramp.SetStartColor(color);
    Invalidate();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CRGBColor& color)
{
    ramp.SetEndColor(color);
    Invalidate();
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Graphics::C2DSize size = GetSize();
    const bool vertical = orientation == 1;
    const int32_t extent = vertical ? size.height : size.width;
    const int32_t n = ColorScaleSampleCount(extent, config.GetVisiblePositionsCount());
    // A count of 1 would also make the divisor n - 1 below zero.
    if (n <= 1 || size.width < 1 || size.height < 1)
        return;
    const int32_t length = ColorScaleStripLength(n, extent);
    if (!GrowBitmap(strip, vertical ? 1 : length, vertical ? length : 1))
        return;
    const Objects::IConstParamInfo& info = config.GetParamInfo();
    const float vmin = info.GetMin();
    const float vmax = info.GetMax();
    // Taken after GrowBitmap, which may replace the pixels. A horizontal strip lies in a single
    // row, while a vertical one needs a new row for each sample.
    uint32_t* row = vertical ? nullptr : RowFromTop(strip, 0);
    const float last = float(n - 1);
    for (int32_t i = 0; i < n; ++i)
    {
        // Sample 0 is the top of a vertical band, so t runs backwards there: 5 samples give 1,
        // 0.75, 0.5, 0.25, 0, which puts the low colour at the bottom.
        const float t = vertical ? 1.0f - float(i) / last : float(i) / last;
        // The position is turned into a value before it is placed between minimum and maximum, so
        // the colours follow the value even where the axis mapping is not linear.
        const float f = ColorScaleRampParameter(config.PositionToValue(t), vmin, vmax);
        const uint32_t word = ToPixelWord(RampColor(ramp, f));
        if (vertical)
            *RowFromTop(strip, i) = word;
        else
            row[i] = word;
    }
    surface.SaveState();
    surface.IntersectClipRect(Core::C2DRectangle(0, 0, size.width, size.height));
    // Only the n samples just written are the source; the rest of a longer strip holds colours of
    // earlier draws.
    surface.DrawBitmapStretched(strip, Core::C2DRectangle(0, 0, vertical ? 1 : n, vertical ? n : 1),
                                Core::C2DRectangle(0, 0, size.width, size.height));
    surface.RestoreState();
}

// The drawer keeps a reference to config, so config must stay declared before it: built first,
// destroyed last.
CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& placeholder)
    : config(placeholder), drawer(config)
{
    SetMouseSensitive(false);
    RegisterInputTargets();
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    // Done in the destructor body, while the drawer and the configuration still exist.
    UnregisterInputTargets();
}

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer)
    : viewer(viewer), cells(Graphics::C2DSize(0, 0), 32)
{
    // The ramp keeps its own copy of both colours for drawing, so each colour setter has to update
    // the member and the ramp together.
    ramp.SetStartColor(lowColor);
    ramp.SetEndColor(highColor);
    ListenOwnSizeForExtraPixels();
    ListenExtraPixels(viewer.GetAxesZoomChangedEvent());
    ListenRedraw(viewer.GetSurfaceChangedEvent());
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CRGBColor& color)
{
    // An equal colour ends here, so listeners hear of real changes only.
    if (color == lowColor)
        return;
    lowColor = color;
    ramp.SetStartColor(color);
    settingsChangedEvent.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CRGBColor& color)
{
    if (color == highColor)
        return;
    highColor = color;
    ramp.SetEndColor(color);
    settingsChangedEvent.Notify();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate)
{
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    settingsChangedEvent.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool value)
{
    if (value == antiAlias)
        return;
    antiAlias = value;
    settingsChangedEvent.Notify();
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels()
{
    // Zoom 1 gives 0 extra pixels; zoom 3 at a width of 200 gives 400.
    return (viewer.GetXAxisConfig().GetZoom() - 1.0f) * float(GetSize().width);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels()
{
    return (viewer.GetYAxisConfig().GetZoom() - 1.0f) * float(GetSize().height);
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Graphics::C2DSize size = GetSize();
    const int32_t nx =
        ColorMapCellCount(size.width, sampleRate, viewer.GetXAxisConfig().GetVisiblePositionsCount());
    const int32_t ny =
        ColorMapCellCount(size.height, sampleRate, viewer.GetYAxisConfig().GetVisiblePositionsCount());
    // Counts of 1 are refused before lastX and lastY become divisors.
    if (nx <= 1 || ny <= 1 || size.width < 1 || size.height < 1)
        return;
    if (!GrowBitmap(cells, ColorMapBitmapExtent(nx, size.width), ColorMapBitmapExtent(ny, size.height)))
        return;
    const float lastX = float(nx - 1);
    const float lastY = float(ny - 1);
    for (int32_t j = 0; j < ny; ++j)
    {
        // y grows upwards: cell row j is bitmap row ny - 1 - j from the top.
        uint32_t* row = RowFromTop(cells, ny - 1 - j);
        // With ny = 3, y takes 0, 0.5 and 1 for j = 0, 1, 2, written to rows 2, 1 and 0 from the
        // top.
        const float y = float(j) / lastY;
        for (int32_t i = 0; i < nx; ++i)
        {
            // The z position serves directly as the ramp parameter, with no rescaling in between.
            const float z = viewer.GetZPosition(float(i) / lastX, y, true);
            row[i] = ToPixelWord(RampColor(ramp, z));
        }
    }
    // Cells outside nx x ny may be left from a finer grid and must stay out of the source
    // rectangle.
    surface.DrawBitmapStretched(cells, Core::C2DRectangle(0, 0, nx, ny),
                                Core::C2DRectangle(0, 0, size.width, size.height));
}

CGUISurfaceColorMap::CGUISurfaceColorMap(Controls::TConstSurface* placeholder)
    : viewer(placeholder), drawer(viewer)
{
    SetMouseSensitive(false);
    RegisterInputTargets();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
