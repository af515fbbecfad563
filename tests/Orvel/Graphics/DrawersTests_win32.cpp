/*
 * Checks the colour drawer and the text drawer against real GDI results and against recorded
 * calls. Pixel tests draw into an in-memory bitmap and read its bits back, while the call-order
 * test hands the drawer a surface that just notes what it is asked to do. Expected text sizes come
 * from measuring the same string and font with GDI directly, so no font metrics are written into
 * the tests. Change notifications are observed by attaching a recorder after a drawer is set up,
 * so the setup's own events are not counted. The text tests share a text value that outlives the
 * drawers built on it.
 */
#include "Orvel/Graphics/ColorDrawer_win32.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Value.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DrawSurface_win32.h"
#include "Orvel/Graphics/FontManager_win32.h"
#include "Orvel/Graphics/Font_win32.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CColorDrawer;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CDrawSurface;
using Orvel::Graphics::CFont;
using Orvel::Graphics::CFontDescription;
using Orvel::Graphics::CFontManager;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::CSimple2DRegion;
using Orvel::Graphics::CTextDrawer;
using Orvel::Graphics::CTextFormat;
using Orvel::Graphics::IDrawSurface;
using Orvel::Graphics::IFont;

namespace
{

// Records the redraw and size events of a drawer.
class CRecorder
{
public:
    // Counts the events alone; tests that need the new size ask the drawer for it.
    void OnSize() { ++sizeCount; }
    void OnRedraw(const C2DRectangle& r) { redraws.push_back(r); }

    int sizeCount = 0;
    std::vector<C2DRectangle> redraws;
};

// Attaches a recorder to a drawer's size and redraw events for one scope. The drawer is held by
// reference, so it must be declared before this object and thus be destroyed after it.
class CListening
{
public:
    explicit CListening(Orvel::Graphics::I2DGraphics& g)
        : graphics(g), sizeListener(&recorder, &CRecorder::OnSize),
          redrawListener(&recorder, &CRecorder::OnRedraw)
    {
        graphics.GetSizeEventProvider().AddListener(&sizeListener);
        graphics.GetRedrawEventProvider().AddListener(&redrawListener);
    }
    ~CListening()
    {
        // The providers were given the addresses of this object's members, so both must be removed
        // before those members go away.
        graphics.GetSizeEventProvider().RemoveListener(&sizeListener);
        graphics.GetRedrawEventProvider().RemoveListener(&redrawListener);
    }

    Orvel::Graphics::I2DGraphics& graphics;
    CRecorder recorder;
    Orvel::Core::TCommand<CRecorder> sizeListener;
    Orvel::Core::TArgCommand<CRecorder, const C2DRectangle&> redrawListener;
};

// A 32-bit DIB and a surface drawing into it.
class CCanvas
{
public:
    // At 32 bits per pixel a row is exactly w words long with no padding, which the index
    // calculation in Pixel relies on.
    CCanvas(int32_t w, int32_t h) : bitmap(C2DSize(w, h), 32), width(w), height(h)
    {
        surface.reset(bitmap.CreateDrawSurface(nullptr));
    }
    // The surface draws into the bitmap, so it is released first, while the bitmap still exists.
    ~CCanvas() { surface.reset(); }

    // Colour of the pixel (x, y) (rows bottom-up).
    CRGBColor Pixel(int32_t x, int32_t y) const
    {
        const uint32_t* bits = static_cast<const uint32_t*>(bitmap.GetBits());
        // The last row of the picture comes first in memory, so y is flipped. On an 8 by 6 canvas,
        // Pixel(4, 3) reads word (6 - 1 - 3) * 8 + 4 = 20.
        const uint32_t word = bits[(height - 1 - y) * width + x];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts cut off the
        // higher bits, so the top byte has no effect on comparisons.
        return CRGBColor(uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word));
    }
    void Fill(const CRGBColor& color)
    {
        // FillRectangle takes no colour of its own and uses the background colour set here, which
        // also stays on the surface afterwards. Some tests rely on that leftover value.
        surface->SetBackgroundColor(color);
        surface->FillRectangle(C2DRectangle(0, 0, width, height));
    }
    HDC DC() const { return surface->GetDC(); }

    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
    int32_t width;
    int32_t height;
};

// A surface without DC that writes down the calls a drawer makes.
class CRecordingSurface : public CDrawSurface
{
public:
    // With a null DC nothing can be painted, so the drawing calls a test expects have to be
    // overridden here to be recorded.
    CRecordingSurface() : CDrawSurface(nullptr) {}

    void SetForegroundColor(const CRGBColor&) override { calls.push_back("SetForegroundColor"); }
    void SetBackgroundColor(const CRGBColor&) override { calls.push_back("SetBackgroundColor"); }
    void FillRectangle(const C2DRectangle& r) override
    {
        calls.push_back("FillRectangle");
        fills.push_back(r);
    }
    void DrawTextInRect(const char* text, const C2DRectangle& r, const CTextFormat&) override
    {
        calls.push_back("DrawTextInRect");
        // Constructing a std::string from a null pointer is undefined, so null is recorded as a
        // visible marker instead.
        drawnText = text ? text : "(null)";
        textRect = r;
    }
    void SetFont(const IFont&) override { calls.push_back("SetFont"); }
    void SetTransparentBackground(bool) override { calls.push_back("SetTransparentBackground"); }
    void SaveState() override { calls.push_back("SaveState"); }
    void RestoreState() override { calls.push_back("RestoreState"); }

    std::vector<std::string> calls;
    std::vector<C2DRectangle> fills;
    std::string drawnText;
    C2DRectangle textRect;
};

// The extent of a text in a font, measured with GDI directly.
C2DSize GdiExtent(const char* text, HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    // The caller's font must be out of the DC before the DC is deleted, so that the font can later
    // be freed normally.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return C2DSize(size.cx, size.cy);
}

// The size DrawTextA computes for a word-wrapped text within a width.
C2DSize GdiWrappedSize(const char* text, HFONT font, int32_t width, UINT flags)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    // DT_CALCRECT makes DrawTextA adjust the rectangle instead of drawing. Since left and top are
    // 0, right and bottom can then be read as width and height.
    DrawTextA(dc, text, int(std::strlen(text)), &r, flags | DT_CALCRECT);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return C2DSize(r.right, r.bottom);
}

} // namespace

TEST(ColorDrawer, FillsItsWholeSizeWithoutRegion)
{
    CCanvas canvas(8, 6);
    canvas.Fill(CRGBColor(0, 0, 0));
    CColorDrawer drawer(CRGBColor(10, 200, 30), true);
    // A size of 5 by 4 covers x 0 to 4 and y 0 to 3. Pixel (4, 3) is therefore the last one
    // filled, and (5, 3) and (4, 4) lie just outside.
    drawer.SetSize(C2DSize(5, 4));
    drawer.Draw(*canvas.surface, nullptr);
    EXPECT_EQ(CRGBColor(10, 200, 30), canvas.Pixel(0, 0));
    EXPECT_EQ(CRGBColor(10, 200, 30), canvas.Pixel(4, 3));
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(5, 3));
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(4, 4));
}

TEST(ColorDrawer, FillsTheRegionsBoundingBox)
{
    CCanvas canvas(8, 6);
    canvas.Fill(CRGBColor(0, 0, 0));
    CColorDrawer drawer(CRGBColor(255, 0, 0), true);
    drawer.SetSize(C2DSize(8, 6));
    // The rectangle is x, y, width, height, so it spans x 2 to 4 and y 1 to 2. The drawer's size
    // covers the whole canvas, which leaves the region as the sole limit on the fill.
    const CSimple2DRegion region(C2DRectangle(2, 1, 3, 2));
    drawer.Draw(*canvas.surface, &region);
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(1, 1));
    EXPECT_EQ(CRGBColor(255, 0, 0), canvas.Pixel(2, 1));
    EXPECT_EQ(CRGBColor(255, 0, 0), canvas.Pixel(4, 2));
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(5, 2));
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(2, 3));
}

TEST(ColorDrawer, LeavesItsColourOnTheSurface)
{
    CCanvas canvas(4, 4);
    CColorDrawer drawer(CRGBColor(1, 2, 3), true);
    drawer.SetSize(C2DSize(1, 1));
    drawer.Draw(*canvas.surface, nullptr);
    EXPECT_EQ(CRGBColor(1, 2, 3).ToColorRef(), GetBkColor(canvas.DC()));
    // No colour is set before this fill, so the pixel shows that the drawer's colour is still the
    // one the surface fills with.
    canvas.surface->FillRectangle(C2DRectangle(3, 3, 1, 1));
    EXPECT_EQ(CRGBColor(1, 2, 3), canvas.Pixel(3, 3));
}

TEST(ColorDrawer, HitTestAnswersTheFlagEverywhere)
{
    CColorDrawer on(CRGBColor(), true);
    CColorDrawer off(CRGBColor(), false);
    on.SetSize(C2DSize(10, 10));
    // The last point lies outside the 10 by 10 drawer, and the second drawer is given no size at
    // all; the answer is expected to depend on the constructor flag alone.
    const C2DPoint points[] = {C2DPoint(0, 0), C2DPoint(5, 5), C2DPoint(100, -3)};
    for (const C2DPoint& p : points)
    {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_TRUE(on.HitTest(p));
        EXPECT_FALSE(off.HitTest(p));
    }
    EXPECT_FALSE(on.IsTransparent());
}

TEST(ColorDrawer, SetColorRepaintsOnChangeOnly)
{
    CColorDrawer drawer(CRGBColor(1, 1, 1), false);
    drawer.SetSize(C2DSize(3, 4));
    // Attached after SetSize, so the single redraw expected below can come from nothing but the
    // colour change.
    CListening listening(drawer);
    drawer.SetColor(CRGBColor(1, 1, 1));
    EXPECT_TRUE(listening.recorder.redraws.empty());
    drawer.SetColor(CRGBColor(9, 9, 9));
    drawer.SetColor(CRGBColor(9, 9, 9));
    ASSERT_EQ(1u, listening.recorder.redraws.size());
    // The repaint covers the drawer's full size, starting at its own origin.
    EXPECT_EQ(C2DRectangle(0, 0, 3, 4), listening.recorder.redraws[0]);
    EXPECT_EQ(CRGBColor(9, 9, 9), drawer.GetColor());
}

class TextDrawer : public ::testing::Test
{
protected:
    TextDrawer() : text("Hello") {}

    HFONT DefaultHandle() { return CFontManager::GetDefaultFont()->GetHandle(); }

    // Drawers listen to this value, so it has to outlive them. As a fixture member it is destroyed
    // after the drawers local to a test body.
    Orvel::Core::TValue<const char*> text;
};

TEST_F(TextDrawer, InitialValues)
{
    CTextDrawer drawer(text);
    EXPECT_EQ(CTextFormat(1, Orvel::Core::Align::eVCenter, Orvel::Core::Align::eHCenter), drawer.GetFormat());
    EXPECT_EQ(CRGBColor(0, 0, 0), drawer.GetColor());
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest(C2DPoint(-50, 1000)));
    IFont* font = drawer.GetFont();
    ASSERT_NE(nullptr, font);
    // A different pointer with equal contents: the drawer holds its own copy of the default font,
    // so it does not share the manager's object.
    EXPECT_NE(CFontManager::GetDefaultFont(), font);
    EXPECT_TRUE(Orvel::Graphics::AreEqual(*CFontManager::GetDefaultFont(), *font));
}

TEST_F(TextDrawer, AutoSizeIsTheTextExtent)
{
    CTextDrawer drawer(text);
    const C2DSize expected = GdiExtent("Hello", DefaultHandle());
    // Guards the comparison that follows: a failed GDI measurement would leave 0 by 0, and two
    // empty sizes would match without proving anything.
    EXPECT_GT(expected.width, 0);
    EXPECT_EQ(expected, drawer.GetSize());

    CListening listening(drawer);
    text.SetValue("Hello, wider world");
    const C2DSize wider = GdiExtent("Hello, wider world", DefaultHandle());
    EXPECT_EQ(wider, drawer.GetSize());
    // One text change leads to one size event and one redraw, although width alone may have
    // changed.
    EXPECT_EQ(1, listening.recorder.sizeCount);
    // the repaint covers the old size
    ASSERT_EQ(1u, listening.recorder.redraws.size());
    EXPECT_EQ(C2DRectangle(0, 0, expected.width, expected.height), listening.recorder.redraws[0]);
}

TEST_F(TextDrawer, FixedWidthWrapsAndGrowsInHeight)
{
    text.SetValue("one two three four five six seven eight nine ten");
    CTextDrawer drawer(text);
    // The first flag is for width and the second for height. Width stays at the given 60, while
    // the height of 5 set next is replaced by the measured one.
    drawer.SetAutoSize(false, true);
    drawer.SetSize(C2DSize(60, 5));
    drawer.SetFormat(
        CTextFormat(CTextFormat::kWordBreak, Orvel::Core::Align::eTop, Orvel::Core::Align::eLeft));
    const C2DSize wrapped = GdiWrappedSize(text.GetValue(), DefaultHandle(), 60, DT_WORDBREAK);
    EXPECT_EQ(60, drawer.GetSize().width);
    EXPECT_EQ(wrapped.height, drawer.GetSize().height);
    // Proves that wrapping took place: the result must be taller than the same text measured on
    // one line.
    EXPECT_GT(drawer.GetSize().height, GdiExtent(text.GetValue(), DefaultHandle()).height);
    EXPECT_EQ(drawer.GetSize().height, drawer.MeasureText(60).height);
}

TEST_F(TextDrawer, NoAutoSizeKeepsTheSize)
{
    CTextDrawer drawer(text);
    drawer.SetAutoSize(false, false);
    drawer.SetSize(C2DSize(3, 3));
    text.SetValue("a much longer text than before");
    EXPECT_EQ(C2DSize(3, 3), drawer.GetSize());
    // Switching auto-size back on measures at once, using the text that was set while it was off.
    drawer.EnableAutoSize();
    EXPECT_EQ(GdiExtent(text.GetValue(), DefaultHandle()), drawer.GetSize());
}

TEST_F(TextDrawer, SetFontHoldsACloneAndRemeasures)
{
    CTextDrawer drawer(text);
    CFontDescription d;
    d.SetFaceName("Arial");
    // For GDI a negative height asks for the character height, whereas a positive one means the
    // cell height.
    d.SetHeight(-40);
    CFont big(d);
    drawer.SetFont(big);
    ASSERT_NE(&big, drawer.GetFont());
    EXPECT_EQ(-40, drawer.GetFont()->GetHeight());
    EXPECT_EQ(GdiExtent("Hello", big.GetHandle()), drawer.GetSize());
    // the held font may be given again
    drawer.SetFont(*drawer.GetFont());
    // The argument was a reference to the drawer's own font, so SetFont must finish copying it
    // before releasing the old one. An unchanged height shows the copy survived.
    EXPECT_EQ(-40, drawer.GetFont()->GetHeight());
}

TEST_F(TextDrawer, DrawCallsInOrder)
{
    CTextDrawer drawer(text);
    drawer.SetAutoSize(false, false);
    // A fixed size gives exact rectangles to compare, independent of the font. The 2 by 2 region
    // passed to Draw does not shrink them: fill and text both use the full 30 by 12.
    drawer.SetSize(C2DSize(30, 12));
    CRecordingSurface surface;
    const CSimple2DRegion region(C2DRectangle(1, 1, 2, 2));
    drawer.Draw(surface, &region);
    const std::vector<std::string> opaque = {
        "SaveState",          "SetForegroundColor", "SetTransparentBackground", "SetFont",
        "SetBackgroundColor", "FillRectangle",      "DrawTextInRect",           "RestoreState"};
    EXPECT_EQ(opaque, surface.calls);
    ASSERT_EQ(1u, surface.fills.size());
    EXPECT_EQ(C2DRectangle(0, 0, 30, 12), surface.fills[0]);
    EXPECT_EQ("Hello", surface.drawnText);
    EXPECT_EQ(C2DRectangle(0, 0, 30, 12), surface.textRect);

    drawer.SetTransparent(true);
    EXPECT_TRUE(drawer.IsTransparent());
    CRecordingSurface second;
    drawer.Draw(second, nullptr);
    // Compared with the opaque list, SetBackgroundColor and FillRectangle drop out.
    // SetTransparentBackground is called in both modes, and the state is still saved first and
    // restored last.
    const std::vector<std::string> transparent = {
        "SaveState", "SetForegroundColor", "SetTransparentBackground",
        "SetFont",   "DrawTextInRect",     "RestoreState"};
    EXPECT_EQ(transparent, second.calls);
}

TEST_F(TextDrawer, OpaqueFillsTheBackgroundTransparentDoesNot)
{
    text.SetValue("");
    CTextDrawer drawer(text);
    drawer.SetAutoSize(false, false);
    drawer.SetSize(C2DSize(6, 5));
    drawer.SetBackgroundColor(CRGBColor(0, 0, 200));

    CCanvas canvas(8, 8);
    canvas.Fill(CRGBColor(50, 50, 50));
    // The transparent pass has to come first, because the opaque fill would cover the grey that it
    // is checked against.
    drawer.SetTransparent(true);
    drawer.Draw(*canvas.surface, nullptr);
    EXPECT_EQ(CRGBColor(50, 50, 50), canvas.Pixel(0, 0));

    drawer.SetTransparent(false);
    drawer.Draw(*canvas.surface, nullptr);
    EXPECT_EQ(CRGBColor(0, 0, 200), canvas.Pixel(0, 0));
    // Size 6 by 5 ends at pixel (5, 4); the two checks after it look one pixel to the right and
    // one pixel below.
    EXPECT_EQ(CRGBColor(0, 0, 200), canvas.Pixel(5, 4));
    EXPECT_EQ(CRGBColor(50, 50, 50), canvas.Pixel(6, 4));
    EXPECT_EQ(CRGBColor(50, 50, 50), canvas.Pixel(5, 5));
}

TEST_F(TextDrawer, DrawKeepsTheDCStateButNotTheFillColour)
{
    CTextDrawer drawer(text);
    drawer.SetColor(CRGBColor(255, 255, 0));
    drawer.SetBackgroundColor(CRGBColor(0, 128, 0));
    CCanvas canvas(80, 30);
    canvas.Fill(CRGBColor(10, 20, 30));
    HDC dc = canvas.DC();
    // Values unlike the drawer's own settings, so a missing restore would show up in the checks
    // after Draw.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    drawer.Draw(*canvas.surface, nullptr);
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(dc));
    EXPECT_EQ(TRANSPARENT, GetBkMode(dc));
    EXPECT_EQ(font, GetCurrentObject(dc, OBJ_FONT));
    // Here the DC gets back the colour from canvas.Fill, yet the next fill uses the drawer's
    // green. The surface thus remembers its fill colour apart from the DC, and restoring the DC
    // state does not reset it.
    EXPECT_EQ(CRGBColor(10, 20, 30).ToColorRef(), GetBkColor(dc));
    // the surface's fill colour is the drawer's background colour
    canvas.surface->FillRectangle(C2DRectangle(79, 29, 1, 1));
    EXPECT_EQ(CRGBColor(0, 128, 0), canvas.Pixel(79, 29));
}

TEST_F(TextDrawer, SettersRepaintOnChangeOnly)
{
    CTextDrawer drawer(text);
    CListening listening(drawer);
    // These five calls repeat what the drawer already has, which also pins down its starting
    // state: black on black, opaque, and auto-sized both ways.
    drawer.SetColor(CRGBColor(0, 0, 0));
    drawer.SetBackgroundColor(CRGBColor(0, 0, 0));
    drawer.SetTransparent(false);
    drawer.SetAutoSize(true, true);
    drawer.EnableAutoSize();
    EXPECT_TRUE(listening.recorder.redraws.empty());
    drawer.SetColor(CRGBColor(3, 3, 3));
    drawer.SetColor(CRGBColor(3, 3, 3));
    EXPECT_EQ(1u, listening.recorder.redraws.size());
    drawer.SetBackgroundColor(CRGBColor(4, 4, 4));
    drawer.SetTransparent(true);
    // The running total is one for the text colour, one for the background and one for
    // transparency; the repeated colour adds none.
    EXPECT_EQ(3u, listening.recorder.redraws.size());
    // format and font repaint without comparing
    drawer.SetFormat(drawer.GetFormat());
    drawer.SetFont(*drawer.GetFont());
    EXPECT_EQ(5u, listening.recorder.redraws.size());
    // Format and font were set to equal values, so measuring again gives the same size and no size
    // event is sent.
    EXPECT_EQ(0, listening.recorder.sizeCount);
}

TEST_F(TextDrawer, StopsListeningWhenDestroyed)
{
    {
        CTextDrawer drawer(text);
    }
    // no drawer left to tell
    text.SetValue("after");
    // Reaching this point is the test. A listener left behind by the destroyed drawer would be
    // called by SetValue on an object that no longer exists.
    SUCCEED();
}

TEST(ComputeTextSize, MeasuresOffScreen)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetHeight(-20);
    CFont font(d);
    const CTextFormat singleLine(CTextFormat::kSingleLine, Orvel::Core::Align::eTop,
                                 Orvel::Core::Align::eLeft);
    // The width limit of 5 is far narrower than the text but has no effect on a single-line
    // format.
    EXPECT_EQ(GdiExtent("Measure me", font.GetHandle()),
              CTextDrawer::ComputeTextSize("Measure me", &singleLine, 5, &font));
    // Null text gives an empty size instead of reaching GDI.
    EXPECT_EQ(C2DSize(0, 0), CTextDrawer::ComputeTextSize(nullptr, &singleLine, 0, &font));
    // without a font: the DC's own font
    const C2DSize plain = CTextDrawer::ComputeTextSize("Measure me", &singleLine, 0, nullptr);
    // A new memory DC starts with the system font selected, so that stock font gives the expected
    // size. Stock objects need no deletion.
    EXPECT_EQ(GdiExtent("Measure me", static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), plain);
    // without a format: the plain extent
    EXPECT_EQ(GdiExtent("Measure me", font.GetHandle()),
              CTextDrawer::ComputeTextSize("Measure me", nullptr, 5, &font));
}

TEST(ComputeTextSize, RotatedFontMeasuresTheRotatedBox)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetHeight(-20);
    CFont flat(d);
    // The angle is the one difference between the two fonts, so any change in the measured box
    // comes from the rotation.
    d.SetAngle(90.0f);
    CFont rotated(d);
    const CTextFormat singleLine(CTextFormat::kSingleLine, Orvel::Core::Align::eTop,
                                 Orvel::Core::Align::eLeft);
    const C2DSize extent = GdiExtent("Side", flat.GetHandle());
    const C2DSize box = CTextDrawer::ComputeTextSize("Side", &singleLine, 0, &rotated);
    // A quarter turn swaps the sides: text that is 40 wide and 23 high when flat would need a box
    // 23 wide and 40 high.
    EXPECT_EQ(extent.height, box.width);
    EXPECT_EQ(extent.width, box.height);
}
