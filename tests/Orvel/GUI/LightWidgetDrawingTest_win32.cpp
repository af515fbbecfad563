#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Orvel/GUI/FillGraphics_win32.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"
#include "Orvel/Graphics/SurfaceTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Testing;
using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CRGBColor;

namespace
{

constexpr CRGBColor kWhite(255, 255, 255);
constexpr CRGBColor kBlue(0, 0, 255);
constexpr CRGBColor kRed(255, 0, 0);
constexpr CRGBColor kGreen(0, 255, 0);
constexpr CRGBColor kMagenta(255, 0, 255);
constexpr CRGBColor kYellow(255, 255, 0);
constexpr CRGBColor kCyan(0, 255, 255);

// The picture as a table of colours, painted by hand.
class CPicture
{
public:
    CPicture(int width, int height) : width(width), height(height), pixels(size_t(width * height), kWhite) {}
    void Fill(const C2DRectangle& r, const CRGBColor& c)
    {
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    pixels[size_t(y * width + x)] = c;
    }
    CRGBColor At(int x, int y) const { return pixels[size_t(y * width + x)]; }

    int width;
    int height;
    std::vector<CRGBColor> pixels;
};

// Root 100 x 60 (blue) with A (10, 10, 30 x 20, red) holding C (5, 5, 10 x 10,
// green) and D (25, 15, 10 x 10, magenta: half outside A), B (50, 10, 30 x
// 20, yellow) and a hidden E (85, 40, 10 x 10, cyan).
class LightDrawing : public ::testing::Test
{
protected:
    LightDrawing()
        : target(100, 60, 32, 0xFFFFFF), surface(Graphics::CreateDrawSurfaceForDC(target.ReleaseDC())),
          root(Make("R", 100, 60, kBlue)), a(Make("A", 30, 20, kRed)), b(Make("B", 30, 20, kYellow)),
          c(Make("C", 10, 10, kGreen)), d(Make("D", 10, 10, kMagenta)), e(Make("E", 10, 10, kCyan))
    {
        root->SetHost(&host, nullptr);
        Place(root.get(), a, 10, 10);
        Place(root.get(), b, 50, 10);
        Place(root.get(), e, 85, 40);
        Place(a, c, 5, 5);
        Place(a, d, 25, 15);
        e->SetVisible(false);
    }

    static CTestWidget* MakeRaw(CLog& log, const char* name, int w, int h, const CRGBColor& color)
    {
        return new CTestWidget(name, log, new CFillGraphics(w, h, color));
    }
    CTestWidget* Make(const char* name, int w, int h, const CRGBColor& color)
    {
        return MakeRaw(log, name, w, h, color);
    }
    static void Place(ILightWidget* parent, CTestWidget* child, int x, int y)
    {
        child->SetPosition(C2DPoint(x, y));
        parent->AddChild(child, true);
    }
    static CFillGraphics& Fill(CTestWidget* w) { return *dynamic_cast<CFillGraphics*>(w->graphics); }

    // The whole tree, painted by hand.
    CPicture Expected() const
    {
        CPicture p(100, 60);
        p.Fill(C2DRectangle(0, 0, 100, 60), kBlue);
        p.Fill(C2DRectangle(10, 10, 30, 20), kRed);
        p.Fill(C2DRectangle(15, 15, 10, 10), kGreen);
        p.Fill(C2DRectangle(35, 25, 5, 5), kMagenta); // clipped to A
        p.Fill(C2DRectangle(50, 10, 30, 20), kYellow);
        return p;
    }

    // Every pixel of the area (the whole target by default) as expected;
    // outside the area the target must still be white.
    void ExpectPicture(const CPicture& expected, const C2DRectangle& area = C2DRectangle(0, 0, 100, 60))
    {
        int wrong = 0;
        for (int y = 0; y < 60; ++y)
        {
            for (int x = 0; x < 100; ++x)
            {
                const CRGBColor want = area.Contains(C2DPoint(x, y)) ? expected.At(x, y) : kWhite;
                if (target.Color(x, y) != want && ++wrong <= 5)
                {
                    const CRGBColor got = target.Color(x, y);
                    ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << int(want.r) << ","
                                  << int(want.g) << "," << int(want.b) << " got " << int(got.r) << ","
                                  << int(got.g) << "," << int(got.b);
                }
            }
        }
        EXPECT_EQ(0, wrong);
    }

    CLog log;
    CFakeHost host;
    SurfaceTestSupport::CDibTarget target;
    std::unique_ptr<Graphics::IDrawSurface> surface;
    std::unique_ptr<CTestWidget> root;
    CTestWidget* a;
    CTestWidget* b;
    CTestWidget* c;
    CTestWidget* d;
    CTestWidget* e;
};

} // namespace

TEST_F(LightDrawing, TheWholeTreeDrawsEachWidgetAtItsPositionClippedToItsParent)
{
    ASSERT_TRUE(surface);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    ExpectPicture(Expected());
    // Each content drawer saw its own coordinates: the origin at its position
    // in the root and the region of its whole area (D: the part inside A).
    EXPECT_EQ(std::vector<C2DPoint>{C2DPoint(10, 10)}, Fill(a).origins);
    EXPECT_EQ(std::vector<C2DPoint>{C2DPoint(35, 25)}, Fill(d).origins);
    EXPECT_EQ(std::vector<C2DRectangle>{C2DRectangle(0, 0, 30, 20)}, Fill(a).regions);
    EXPECT_EQ(std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 10)}, Fill(c).regions);
    EXPECT_EQ(std::vector<C2DRectangle>{C2DRectangle(0, 0, 5, 5)}, Fill(d).regions);
    EXPECT_TRUE(Fill(e).regions.empty()) << "a hidden widget is not drawn";
    EXPECT_EQ(C2DPoint(0, 0), surface->GetOrigin()) << "the surface's state is given back";
}

TEST_F(LightDrawing, ARedrawnAreaTouchesOnlyItsPixelsAndOnlyTheWidgetsItMeets)
{
    const C2DRectangle area(12, 12, 20, 5);
    Graphics::CSimple2DRegion region(area);
    root->GetRecursiveGraphics().Draw(*surface, &region);
    ExpectPicture(Expected(), area);
    EXPECT_EQ(std::vector<C2DRectangle>{C2DRectangle(2, 2, 20, 5)}, Fill(a).regions);
    EXPECT_EQ(std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 2)}, Fill(c).regions);
    EXPECT_TRUE(Fill(b).regions.empty());
    EXPECT_TRUE(Fill(d).regions.empty());
}

TEST_F(LightDrawing, AHiddenParentHidesItsChildren)
{
    a->SetVisible(false);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    CPicture p(100, 60);
    p.Fill(C2DRectangle(0, 0, 100, 60), kBlue);
    p.Fill(C2DRectangle(50, 10, 30, 20), kYellow);
    ExpectPicture(p);
    EXPECT_TRUE(Fill(c).regions.empty());
}

TEST_F(LightDrawing, ABufferedWidgetIsRenderedOnceAndCopiedUntilItOrAChildIsInvalidated)
{
    a->SetOffscreenMode(true);
    CLightWidget::CRecursiveGraphics& cached =
        dynamic_cast<CLightWidget::CRecursiveGraphics&>(a->GetRecursiveGraphics());
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    ExpectPicture(Expected());
    EXPECT_TRUE(cached.HasCache());
    EXPECT_FALSE(cached.IsDirty());
    EXPECT_EQ(1u, Fill(a).regions.size());
    EXPECT_EQ(std::vector<C2DPoint>{C2DPoint(0, 0)}, Fill(a).origins) << "drawn into its own buffer";

    // Drawn again from the buffer only.
    target.Fill(0xFFFFFF);
    const C2DRectangle area(12, 12, 20, 5);
    Graphics::CSimple2DRegion region(area);
    root->GetRecursiveGraphics().Draw(*surface, &region);
    ExpectPicture(Expected(), area);
    EXPECT_EQ(1u, Fill(a).regions.size());
    EXPECT_EQ(1u, Fill(c).regions.size());

    // A child's invalidation climbs through A and makes the buffer stale.
    Fill(c).color = kCyan;
    c->Invalidate();
    EXPECT_TRUE(cached.IsDirty());
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    CPicture p = Expected();
    p.Fill(C2DRectangle(15, 15, 10, 10), kCyan);
    ExpectPicture(p);
    EXPECT_EQ(2u, Fill(a).regions.size());
    EXPECT_EQ(std::vector<C2DRectangle>({C2DRectangle(0, 0, 30, 20), C2DRectangle(0, 0, 30, 20)}),
              Fill(a).regions)
        << "a buffered widget renders its whole area";

    a->SetOffscreenMode(false);
    EXPECT_FALSE(cached.HasCache()) << "switching off frees the buffer";
}

TEST_F(LightDrawing, AnOpaqueWidgetAtFullOpacityDrawsWithoutBuffer)
{
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_FALSE(dynamic_cast<CLightWidget::CRecursiveGraphics&>(a->GetRecursiveGraphics()).HasCache());
    a->SetOpacity(2.0f); // stored as given, drawn opaque
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_FALSE(dynamic_cast<CLightWidget::CRecursiveGraphics&>(a->GetRecursiveGraphics()).HasCache());
    ExpectPicture(Expected());
}

TEST_F(LightDrawing, AHalfOpaqueWidgetIsBlendedWithAlpha128)
{
    // opacity 0.5: alpha = 0.5 x 255 + 0.5 = 128; red over blue per channel:
    // (src x 128 + dst x (255 - 128)) / 255.
    a->SetOpacity(0.5f);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    auto blend = [](int src, int dst) { return (src * 128 + dst * 127) / 255.0; };
    const CRGBColor got = target.Color(12, 12); // A alone over the root
    EXPECT_NEAR(blend(255, 0), got.r, 1.0);
    EXPECT_NEAR(blend(0, 0), got.g, 1.0);
    EXPECT_NEAR(blend(0, 255), got.b, 1.0);
    const CRGBColor child = target.Color(18, 18); // C inside A, blended with A
    EXPECT_NEAR(blend(0, 0), child.r, 1.0);
    EXPECT_NEAR(blend(255, 0), child.g, 1.0);
    EXPECT_NEAR(blend(0, 255), child.b, 1.0);
    EXPECT_TRUE(target.Color(60, 20) == kYellow) << "B is not blended";
}

TEST_F(LightDrawing, AHalfOpaqueWidgetWithTransparentContentBlendsOnlyWhatItPaints)
{
    // B paints only its left half; at opacity 0.5 that half is blended over
    // the root and the right half shows the root unchanged.
    Fill(b).part = C2DRectangle(0, 0, 15, 20);
    b->SetOpacity(0.5f);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    auto blend = [](int src, int dst) { return (src * 128 + dst * 127) / 255.0; };
    const CRGBColor painted = target.Color(52, 12);
    EXPECT_NEAR(blend(255, 0), painted.r, 1.0);
    EXPECT_NEAR(blend(255, 0), painted.g, 1.0);
    EXPECT_NEAR(blend(0, 255), painted.b, 1.0);
    EXPECT_TRUE(target.Color(70, 12) == kBlue);
}

TEST_F(LightDrawing, ABufferedWidgetWithTransparentContentKeepsTheBlackItPaints)
{
    // B paints only its left half, in black, through its buffer: the black
    // half shows as black, the right half shows the root.
    Fill(b).part = C2DRectangle(0, 0, 15, 20);
    Fill(b).color = CRGBColor(0, 0, 0);
    b->SetOffscreenMode(true);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    CPicture expected = Expected();
    expected.Fill(C2DRectangle(50, 10, 15, 20), CRGBColor(0, 0, 0));
    expected.Fill(C2DRectangle(65, 10, 15, 20), kBlue);
    ExpectPicture(expected);
}

// A fill that paints only the region it is asked for.
class CRegionFillGraphics : public CFillGraphics
{
public:
    using CFillGraphics::CFillGraphics;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        if (region)
            surface.IntersectClipRect(region->GetBoundingBox());
        CFillGraphics::Draw(surface, region);
    }
};

TEST_F(LightDrawing, ABufferSwitchedOnIsRenderedWholeAtItsFirstDraw)
{
    // F (10, 35, 30 x 20, red), half opaque, is drawn through its cache; the
    // first draw covers only part of F. Buffered afterwards, F's next draw
    // shows all of F.
    auto* f = new CTestWidget("F", log, new CRegionFillGraphics(30, 20, kRed));
    Place(root.get(), f, 10, 35);
    f->SetOpacity(0.5f);
    const C2DRectangle area(12, 37, 20, 5);
    Graphics::CSimple2DRegion region(area);
    root->GetRecursiveGraphics().Draw(*surface, &region);
    f->SetOffscreenMode(true);
    target.Fill(0xFFFFFF);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    auto blend = [](int src, int dst) { return (src * 128 + dst * 127) / 255.0; };
    for (const C2DPoint p : {C2DPoint(12, 37), C2DPoint(35, 37), C2DPoint(12, 52)})
    {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        const CRGBColor got = target.Color(p.x, p.y); // F alone over the root
        EXPECT_NEAR(blend(255, 0), got.r, 1.0);
        EXPECT_NEAR(blend(0, 0), got.g, 1.0);
        EXPECT_NEAR(blend(0, 255), got.b, 1.0);
    }
}

TEST_F(LightDrawing, ABufferedWidgetShowsWhatChangedWhileItsHostWasHidden)
{
    a->SetOffscreenMode(true);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    host.shown = false;
    Fill(c).color = kCyan;
    c->Invalidate(); // nothing to repaint while hidden
    host.shown = true;
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    CPicture p = Expected();
    p.Fill(C2DRectangle(15, 15, 10, 10), kCyan);
    ExpectPicture(p);
}

TEST_F(LightDrawing, ABufferedWidgetMadeHalfOpaqueWhileItsHostWasHiddenIsBlended)
{
    a->SetOffscreenMode(true);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    host.shown = false;
    a->SetOpacity(0.5f);
    host.shown = true;
    target.Fill(0xFFFFFF);
    root->GetRecursiveGraphics().Draw(*surface, nullptr);
    auto blend = [](int src, int dst) { return (src * 128 + dst * 127) / 255.0; };
    const CRGBColor got = target.Color(12, 12); // A alone over the root
    EXPECT_NEAR(blend(255, 0), got.r, 1.0);
    EXPECT_NEAR(blend(0, 0), got.g, 1.0);
    EXPECT_NEAR(blend(0, 255), got.b, 1.0);
}
