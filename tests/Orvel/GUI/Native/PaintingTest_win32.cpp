/*
 * Renders a red parent widget with a blue child and compares single pixels of the result with
 * expected colours. Painting goes either straight onto a surface made from a DIB, or through the
 * window's own paint messages into its offscreen buffer. A drawing surface is released before the
 * pixels of its bitmap are read. Where the question is whether anything was rendered at all, the
 * tests compare the draw counters of the graphics objects before and after a paint.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IRGBPixelAccess.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CRGBColor;

namespace
{
// Opens its own pixel access and releases it on return, so no access is left open when the next
// drawing surface is made for the same bitmap.
CRGBColor PixelOf(const Orvel::Graphics::IBitmap& bitmap, int x, int y)
{
    std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
    return access->GetPixel(C2DPoint(x, y));
}

::testing::AssertionResult IsColor(const CRGBColor& actual, int r, int g, int b)
{
    if (actual.r == r && actual.g == g && actual.b == b)
        return ::testing::AssertionSuccess();
    // The casts print the channels as numbers, since a byte-sized type would come out as a
    // character.
    return ::testing::AssertionFailure()
           << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") instead of (" << r
           << ", " << g << ", " << b << ")";
}

// A parent painting red with a blue child.
struct CScene
{
    CScene() : red(CRGBColor(255, 0, 0)), blue(CRGBColor(0, 0, 255))
    {
        parent.graphics = &red;
        child.graphics = &blue;
        EXPECT_TRUE(parent.Create(host.Widget(), 0, 0, 100, 80));
        // The child covers x 10 to 39 and y 20 to 44 of the parent. The pixel coordinates in the
        // tests follow from these bounds.
        EXPECT_TRUE(child.Create(&parent, 10, 20, 30, 25));
    }
    // Declaration order is lifetime order: the widgets are destroyed first, then the graphics they
    // point to, and the host window last.
    CHostWindow host;
    CSolidGraphics red, blue;
    CTestWidget parent, child;
};
} // namespace

TEST(Painting, TreeIntoADIBSection)
{
    CScene scene;
    Orvel::Graphics::CDIBBitmap target(C2DSize(100, 80), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    Orvel::Graphics::CSimple2DRegion all(C2DRectangle(0, 0, 100, 80));
    PaintTree(scene.parent, *surface, all);
    // Ends the drawing before PixelOf opens the bitmap, so that writing and reading do not
    // overlap.
    surface.reset();
    EXPECT_TRUE(IsColor(PixelOf(target, 0, 0), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 99, 79), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 10, 20), 0, 0, 255));
    EXPECT_TRUE(IsColor(PixelOf(target, 39, 44), 0, 0, 255));
    // The first column right of the child, 10 + 30 = 40. Row 45 = 20 + 25 and column 9 below check
    // the other borders the same way.
    EXPECT_TRUE(IsColor(PixelOf(target, 40, 44), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 39, 45), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 9, 20), 255, 0, 0));
}

TEST(Painting, RegionLimitsWhatIsDrawn)
{
    CScene scene;
    Orvel::Graphics::CDIBBitmap target(C2DSize(100, 80), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    surface->SetBackgroundColor(CRGBColor(0, 255, 0));
    // Green occurs in neither widget, so a pixel that is still green afterwards was not painted at
    // all.
    surface->FillRectangle(C2DRectangle(0, 0, 100, 80));
    Orvel::Graphics::CSimple2DRegion part(C2DRectangle(0, 0, 50, 30));
    PaintTree(scene.parent, *surface, part);
    surface.reset();
    // The 50 x 30 region ends at column 49 and row 29. This pixel is inside both region and child,
    // while (50, 5) and (5, 30) are the first ones outside.
    EXPECT_TRUE(IsColor(PixelOf(target, 39, 29), 0, 0, 255));
    EXPECT_TRUE(IsColor(PixelOf(target, 49, 29), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 5, 5), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 50, 5), 0, 255, 0));
    EXPECT_TRUE(IsColor(PixelOf(target, 5, 30), 0, 255, 0));
}

TEST(Painting, TranslucentChildOverItsParent)
{
    CScene scene;
    scene.child.SetOpacity(0.5f);
    EXPECT_TRUE(scene.child.IsTranslucent());
    EXPECT_FALSE(scene.parent.IsTranslucent());
    // As large as the child alone, because PaintWidget draws in the child's own coordinates: its
    // top left corner lands on (0, 0).
    Orvel::Graphics::CDIBBitmap target(C2DSize(30, 25), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    Orvel::Graphics::CSimple2DRegion all(C2DRectangle(0, 0, 30, 25));
    PaintWidget(scene.child, *surface, all);
    surface.reset();
    // alpha = 0.5 x 255 + 0.5 truncated = 128; the child's pixels are opaque
    // blue over the parent's red: blue x 128/255 + red x (255 - 128)/255
    const int alpha = 128;
    // Adding 127 before dividing by 255 rounds to nearest: r = 32512 / 255 = 127 and b = 32767 /
    // 255 = 128. The comparisons allow a difference of 1 for another way of rounding in the blend.
    const int r = (255 * (255 - alpha) + 127) / 255, b = (255 * alpha + 127) / 255;
    const CRGBColor pixel = PixelOf(target, 5, 5);
    EXPECT_NEAR(pixel.r, r, 1);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_NEAR(pixel.b, b, 1);
    // The last pixel must equal the first one sampled exactly, so the blend is even up to the
    // corner.
    EXPECT_TRUE(IsColor(PixelOf(target, 29, 24), pixel.r, pixel.g, pixel.b));

    // where the child draws nothing (its right half), the parent shows unchanged
    scene.blue.transparent = true;
    surface.reset(target.CreateDrawSurface(nullptr));
    PaintWidget(scene.child, *surface, all);
    surface.reset();
    const CRGBColor left = PixelOf(target, 2, 2);
    EXPECT_NEAR(left.r, r, 1);
    EXPECT_NEAR(left.b, b, 1);
    // The target still held the blended colour from the first pass, so pure red here means that
    // the parent was painted again over it.
    EXPECT_TRUE(IsColor(PixelOf(target, 20, 2), 255, 0, 0));
}

TEST(Painting, TransparentGraphicsShowTheParentAndLetTheMouseThrough)
{
    CScene scene;
    scene.blue.transparent = true; // the child draws its left half only
    EXPECT_TRUE(scene.child.IsTranslucent());
    Orvel::Graphics::CDIBBitmap target(C2DSize(30, 25), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    Orvel::Graphics::CSimple2DRegion all(C2DRectangle(0, 0, 30, 25));
    PaintWidget(scene.child, *surface, all);
    surface.reset();
    EXPECT_TRUE(IsColor(PixelOf(target, 2, 2), 0, 0, 255));
    EXPECT_TRUE(IsColor(PixelOf(target, 20, 2), 255, 0, 0));

    HWND w = scene.child.GetHandle();
    // WM_NCHITTEST takes screen coordinates, so both points are converted. Columns 2 and 20 lie on
    // either side of the middle of the 30 pixel wide child.
    POINT left = {2, 2}, right = {20, 2};
    ClientToScreen(w, &left);
    ClientToScreen(w, &right);
    EXPECT_NE(SendMessageA(w, WM_NCHITTEST, 0, Pack(left.x, left.y)), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, Pack(right.x, right.y)), HTTRANSPARENT);
    // While it has the capture, the widget must claim the mouse even over its see-through half, or
    // a drag would be lost there. The capture is released afterwards so that it does not affect
    // later tests.
    SetCapture(w);
    EXPECT_NE(SendMessageA(w, WM_NCHITTEST, 0, Pack(right.x, right.y)), HTTRANSPARENT);
    ReleaseCapture();
}

TEST(Painting, OffscreenBufferRendersOnlyThePendingRegion)
{
    CScene scene;
    HWND w = scene.parent.GetHandle();
    scene.parent.SetOffscreenMode(2);
    scene.parent.SetSize(C2DSize(100, 81)); // WM_SIZE: the whole client area is pending
    // Two size changes are needed: setting the present size again would cause no WM_SIZE, and this
    // one restores the height that the checks expect.
    scene.parent.SetSize(C2DSize(100, 80));
    EXPECT_TRUE(scene.parent.HasPendingRegion());
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_NE(scene.parent.GetOffscreenBitmap(), nullptr);
    EXPECT_FALSE(scene.parent.HasPendingRegion());
    // Refers to the bitmap held by the widget, so it must not be used after the mode is set to 0
    // below, which drops the buffer.
    const Orvel::Graphics::IBitmap& buffer = *scene.parent.GetOffscreenBitmap();
    EXPECT_EQ(buffer.GetSize(), C2DSize(100, 80));
    EXPECT_TRUE(IsColor(PixelOf(buffer, 0, 0), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(buffer, 99, 79), 255, 0, 0));
    const int draws = scene.red.draws;
    EXPECT_GT(draws, 0);

    // uncovered only: the buffer is copied, nothing is rendered
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // RedrawWindow invalidates the window behind the widget's back and leaves the pending region
    // empty. WM_PAINT can then be answered by copying the buffer.
    EXPECT_EQ(scene.red.draws, draws);
    // an invalidation through the widget renders again
    scene.red.color = CRGBColor(0, 128, 0);
    scene.parent.InvalidateArea(C2DRectangle(0, 0, 10, 10), false);
    EXPECT_TRUE(scene.parent.HasPendingRegion());
    UpdateWindow(w);
    EXPECT_GT(scene.red.draws, draws);
    EXPECT_TRUE(IsColor(PixelOf(buffer, 5, 5), 0, 128, 0));
    // The graphics now draw green, so red at (50, 50) proves that rendering was limited to the 10
    // x 10 area and the rest of the buffer was kept.
    EXPECT_TRUE(IsColor(PixelOf(buffer, 50, 50), 255, 0, 0));
    scene.parent.SetOffscreenMode(0);
    EXPECT_EQ(scene.parent.GetOffscreenBitmap(), nullptr);
    EXPECT_FALSE(scene.parent.HasPendingRegion());
}

TEST(Painting, ABufferMadeAfterCreationIsRenderedWhole)
{
    CScene scene;
    HWND w = scene.parent.GetHandle();
    // Flushes paints still outstanding from creation, so they do not fall into the steps below.
    UpdateWindow(w);
    scene.parent.SetOffscreenMode(1); // device-dependent buffer
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    scene.parent.SetOffscreenMode(2); // the DIB buffer replaces it, made at the next paint
    const int draws = scene.red.draws;
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // No area was invalidated through the widget, yet it must render: a new buffer has no valid
    // pixels to copy.
    EXPECT_GT(scene.red.draws, draws);
    ASSERT_NE(scene.parent.GetOffscreenBitmap(), nullptr);
    EXPECT_FALSE(scene.parent.HasPendingRegion());
    EXPECT_TRUE(IsColor(PixelOf(*scene.parent.GetOffscreenBitmap(), 50, 50), 255, 0, 0));
}

TEST(Painting, EraseBackgroundWithGraphics)
{
    CScene scene;
    HWND w = scene.parent.GetHandle();
    Orvel::Graphics::CDIBBitmap target(C2DSize(100, 80), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    const int draws = scene.red.draws;
    // Returns 1 in both modes, which tells Windows that the background needs no further erasing.
    // The counter shows the difference: nothing is drawn until erasing is switched on.
    EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, WPARAM(surface->GetDC()), 0), 1);
    EXPECT_EQ(scene.red.draws, draws);
    scene.parent.SetEraseBackground(true);
    EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, WPARAM(surface->GetDC()), 0), 1);
    EXPECT_EQ(scene.red.draws, draws + 1);
    surface.reset();
    EXPECT_TRUE(IsColor(PixelOf(target, 50, 50), 255, 0, 0));
}

TEST(Painting, DrawerAlphaBufferFollowsTheOpacity)
{
    CScene scene;
    // Casting to a reference throws if the drawer has another type, so the test fails here instead
    // of going on with a null pointer.
    auto& drawer = dynamic_cast<CWidgetDrawer&>(scene.child.GetDrawer());
    EXPECT_FALSE(drawer.HasAlphaBuffer());
    scene.child.SetOpacity(0.25f);
    Orvel::Graphics::CDIBBitmap target(C2DSize(30, 25), 32);
    std::unique_ptr<Orvel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    drawer.Draw(*surface, nullptr);
    EXPECT_TRUE(drawer.HasAlphaBuffer());
    scene.child.SetOpacity(0.5f);
    EXPECT_TRUE(drawer.HasAlphaBuffer());
    scene.child.SetOpacity(1.0f);
    // Full opacity drops the buffer at once, without another Draw. The change from 0.25 to 0.5
    // before it kept the buffer.
    EXPECT_FALSE(drawer.HasAlphaBuffer());
    // a hidden widget draws nothing
    scene.child.SetVisible(false);
    Pump();
    // Counted after pumping, so that paints caused by hiding the widget are not mistaken for
    // drawing by the call below.
    const int draws = scene.blue.draws;
    drawer.Draw(*surface, nullptr);
    EXPECT_EQ(scene.blue.draws, draws);
}

// Combines opacity, partly transparent graphics and an offscreen buffer in one paint through the
// window, so the buffer itself must already contain the parent's colour.
TEST(Painting, TranslucentBufferedChildPaintedByItsWindow)
{
    CScene scene;
    HWND w = scene.child.GetHandle();
    scene.child.SetOffscreenMode(2);
    scene.child.SetOpacity(0.5f);
    scene.blue.transparent = true; // blue on the left half only
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_NE(scene.child.GetOffscreenBitmap(), nullptr);
    const Orvel::Graphics::IBitmap& buffer = *scene.child.GetOffscreenBitmap();
    EXPECT_EQ(buffer.GetSize(), C2DSize(30, 25));
    // blue x 128/255 over red where the child paints, the parent's red elsewhere
    const int alpha = 128;
    const int r = (255 * (255 - alpha) + 127) / 255, b = (255 * alpha + 127) / 255;
    // Opposite corners of the painted half: the child is 30 wide, so it covers columns 0 to 14,
    // and column 15 below is the first that shows plain red.
    for (const C2DPoint& p : {C2DPoint(0, 0), C2DPoint(14, 24)})
    {
        const CRGBColor pixel = PixelOf(buffer, p.x, p.y);
        EXPECT_NEAR(pixel.r, r, 1) << p.x << "," << p.y;
        EXPECT_EQ(pixel.g, 0) << p.x << "," << p.y;
        EXPECT_NEAR(pixel.b, b, 1) << p.x << "," << p.y;
    }
    EXPECT_TRUE(IsColor(PixelOf(buffer, 15, 0), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(buffer, 29, 24), 255, 0, 0));
}
