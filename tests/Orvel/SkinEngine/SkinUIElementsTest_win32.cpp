// SKIN elements of images, fonts and layout parsed from generated skin files
// into light widgets, laid out and drawn into a DIB section.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/FontManager_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/SurfaceTestSupport_win32.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/TableLayoutCell.h"
#include "Orvel/GUI/ResourcesManager_win32.h"
#include "Orvel/SkinEngine/GUISkinData.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIEditBox_win32.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIFonts.h"
#include "Orvel/SkinEngine/SkinUIStateImages_win32.h"
#include "Orvel/SkinEngine/SkinUITextStyle_win32.h"
#include "SkinTestSupport.h"
#include "Support/SkinTestFiles.h"

namespace
{

using namespace Orvel;
using Containers::IConstNamedAttributes;
using Core::C2DPoint;
using Graphics::CRGBColor;
using SkinEngine::CSkinUIElementsHandler;
using SkinTestFiles::CRGB;

// White is only compared with pixels read back, so it has the surface's colour type; the others
// are written into bitmap files first and go through Rgb() for comparisons.
constexpr CRGBColor kWhite(255, 255, 255);
constexpr CRGB kRed{255, 0, 0};
constexpr CRGB kBlue{0, 0, 255};
constexpr CRGB kGreen{0, 255, 0};
constexpr CRGB kYellow{255, 255, 0};
constexpr CRGB kBlack{0, 0, 0};

CRGBColor Rgb(const CRGB& c)
{
    return CRGBColor(c.r, c.g, c.b);
}

// What a probe element saw of the text style when it opened.
struct STextStyle
{
    // Laid out as 0x00BBGGRR, so pure red is 0x0000FF.
    uint32_t color;
    int32_t weight;
};

// One skin's data, parser and handler over a root layout cell and a root
// light widget of the test.
class CSkinUnderTest
{
public:
    // The log is declared ahead of the data, the parser and the handler, which are all given its
    // address. The elements find their place through the handler's state, so the root cell and the
    // root widget have to be set there before anything is parsed.
    CSkinUnderTest()
        : data(nullptr, nullptr, &log), parser(&log),
          handler(&log, &parser, &data, &GUI::CResourcesManager::GetInstance())
    {
        root.SetHost(&host, nullptr);
        CSkinUIElementsHandler::CHandlerState& state = handler.GetHandlerState();
        state.layoutCell = &rootCell;
        state.lightParent = &root;
    }
    // Clears the data while the handler, the parser and both roots still exist; the members are
    // destroyed only after this body.
    ~CSkinUnderTest() { data.Clear(); }
    CSkinUnderTest(const CSkinUnderTest&) = delete;
    CSkinUnderTest& operator=(const CSkinUnderTest&) = delete;

    // Parses the file, builds the widgets, then lays the result out at (0, 0). Each step runs even
    // if an earlier one failed, so a test can look at the messages and widgets of a faulty skin;
    // the answer is true only if both parsing and building succeeded.
    bool Parse(const std::string& path)
    {
        const bool parsed = parser.ParseFile(path.c_str());
        const bool built = handler.BuildWidgets();
        // Layout is switched on here, when the elements are in place, and has to be on for the
        // pass that follows.
        rootCell.SetLayoutEnabled(true);
        rootCell.LayoutAt(C2DPoint(0, 0));
        // The root widget spans the laid-out skin (children are clipped to it).
        root.imageGraphics.SetSize(rootCell.GetSize());
        return parsed && built;
    }
    // The root's children in the order they were added.
    std::vector<GUI::ILightWidget*> Widgets()
    {
        std::vector<GUI::ILightWidget*> widgets;
        // The iterator belongs to the caller, so a unique_ptr holds it.
        std::unique_ptr<Containers::TI2WaysIterator<GUI::ILightWidget>> children(root.CreateChildIterator());
        for (children->MoveFirst(); !children->IsEnd(); children->MoveNext())
            widgets.push_back(children->GetCurrent());
        return widgets;
    }
    // The level must be equal, the text only contained. In these tests level 0 goes with elements
    // that fail the parse, and level 1 with problems the skin gets over.
    bool HasMessage(uint32_t level, const std::string& text) const
    {
        for (const auto& message : SkinTest::Messages(log))
            if (message.first == level && message.second.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Declared first and so destroyed last, since the handler's state points to it and to the root
    // widget.
    Layout::CGroupLayoutCell rootCell{0, 0, 0, 0, 0, Layout::eLayoutVertical};
    GUI::Testing::CFakeHost host;
    GUI::LightWidgets::CBitmapLightWidget root;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CGUISkinData data;
    SkinEngine::CSkinParser parser;
    CSkinUIElementsHandler handler;
};

// Gives each test a folder of its own for its skin and images. The files have to be written before
// the skin is parsed, and the folder outlasts the skins, which are local to the test bodies.
class SkinUIWinElements : public ::testing::Test
{
protected:
    std::string Skin(const std::string& text) { return folder.WriteText("skin.xml", text); }
    void Bmp(const std::string& name, int width, int height, const std::function<CRGB(int, int)>& pixel)
    {
        SkinTestFiles::WriteBmp24(folder, name, width, height, pixel);
    }

    SkinTestFiles::CTempFolder folder;
};

// Follows four images from the layout to the drawn pixels and the mouse hits. No attribute names
// the masks: "blue_mask.bmp" and "blue_mouse_mask.bmp" are found by the name of "blue.bmp".
TEST_F(SkinUIWinElements, ImagesAreLaidOutAndDrawnWithTheirMasksModesAndSizes)
{
    Bmp("red.bmp", 6, 4, [](int, int) { return kRed; });
    Bmp("blue.bmp", 5, 5, [](int, int) { return kBlue; });
    // Opaque on the left three columns, transparent on the right two.
    Bmp("blue_mask.bmp", 5, 5, [](int x, int) { return x < 3 ? CRGB{255, 255, 255} : kBlack; });
    // Answers the mouse on the top two rows only.
    SkinTestFiles::WriteBmp1(folder, "blue_mouse_mask.bmp", 5, 5, [](int, int y) { return y < 2; });
    Bmp("green.bmp", 2, 2, [](int, int) { return kGreen; });
    // Black and yellow columns in turn show where the tiling starts: at the image's own left edge,
    // not at the surface's.
    Bmp("tile.bmp", 2, 1, [](int x, int) { return x == 0 ? kBlack : kYellow; });
    const std::string path = Skin(R"(<COLUMN margin="2" spacing="1">
  <ROW spacing="3">
    <IMAGE image="red.bmp"/>
    <IMAGE image="blue.bmp" mouse_sensitive="true"/>
  </ROW>
  <IMAGE image="green.bmp" stretch="true" repeat="true" width="12" height="3" h_align="left"/>
  <IMAGE image="tile.bmp" repeat="true" width="100%" height="2"/>
</COLUMN>)");
    CSkinUnderTest skin;
    ASSERT_TRUE(skin.Parse(path));
    const std::vector<GUI::ILightWidget*> widgets = skin.Widgets();
    // The column and the rows are layout only; just the images become widgets.
    ASSERT_EQ(widgets.size(), 4u);

    // Row: 6 + 3 + 5 = 14 wide, 5 high, at the column's margin (2, 2); the red
    // image centred in the row's height: 2 + (5 - 4) / 2. The green image at
    // 2 + 5 + 1; the tile, sized by its ratio to the column's inner width 14,
    // at 8 + 3 + 1.
    EXPECT_EQ(skin.rootCell.GetSize(), Graphics::C2DSize(18, 16));
    // The whole skin is 2 + 14 + 2 = 18 wide and 2 + 5 + 1 + 3 + 1 + 2 + 2 = 16 high. The
    // rectangles below are in the order of the elements.
    const struct
    {
        int x, y, width, height;
    } expected[] = {{2, 2, 6, 4}, {11, 2, 5, 5}, {2, 8, 12, 3}, {2, 12, 14, 2}};
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        EXPECT_EQ(widgets[i]->GetPosition().x, expected[i].x) << i;
        EXPECT_EQ(widgets[i]->GetPosition().y, expected[i].y) << i;
        EXPECT_EQ(widgets[i]->GetGraphics().GetSize(),
                  Graphics::C2DSize(expected[i].width, expected[i].height))
            << i;
    }

    // Starts out white, so a pixel that stays white was left alone or lies under a transparent
    // part.
    SurfaceTestSupport::CDibTarget target(18, 16, 32, 0xFFFFFF);
    // The DC passes to the surface, while the target goes on to serve for reading the pixels.
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateDrawSurfaceForDC(target.ReleaseDC()));
    ASSERT_TRUE(surface);
    skin.root.GetRecursiveGraphics().Draw(*surface, nullptr);
    // The red image covers x 2..7 and y 2..5, so (2, 6) is just below it and (9, 3) lies in the
    // spacing. The blue one starts at x = 11 and is opaque for three columns, so 13 is blue and 14
    // white. The tile starts at x = 2 with black, so even columns are black and odd ones yellow,
    // up to 15.
    const struct
    {
        int x, y;
        CRGBColor color;
    } points[] = {
        {2, 2, Rgb(kRed)},    {7, 5, Rgb(kRed)},     {2, 6, kWhite},        {9, 3, kWhite},
        {11, 2, Rgb(kBlue)},  {13, 6, Rgb(kBlue)},   {14, 2, kWhite},       {15, 6, kWhite},
        {2, 8, Rgb(kGreen)},  {13, 10, Rgb(kGreen)}, {14, 9, kWhite},       {1, 9, kWhite},
        {2, 12, Rgb(kBlack)}, {3, 12, Rgb(kYellow)}, {14, 13, Rgb(kBlack)}, {15, 13, Rgb(kYellow)},
        {16, 12, kWhite},     {0, 0, kWhite},
    };
    for (const auto& point : points)
        EXPECT_EQ(target.Color(point.x, point.y), point.color) << point.x << "," << point.y;

    // The mouse mask: only its light parts answer.
    EXPECT_TRUE(widgets[1]->GetGraphics().HitTest(C2DPoint(4, 1)));
    // The points count from the widget's own corner. The two masks work apart from each other: (4,
    // 1) is transparent but answers the mouse, while (1, 3) is opaque and does not.
    EXPECT_FALSE(widgets[1]->GetGraphics().HitTest(C2DPoint(1, 3)));
    // Images are not mouse sensitive unless asked.
    EXPECT_FALSE(widgets[0]->IsMouseSensitive());
    EXPECT_TRUE(widgets[1]->IsMouseSensitive());
}

// Cuts an image, a mask and a mouse mask short. Each is reported at level 1 and the skin still
// parses.
TEST_F(SkinUIWinElements, AnImageFileCutShortIsRefusedAndReported)
{
    std::vector<uint8_t> bytes = SkinTestFiles::Bmp24(8, 8, kRed);
    // A row of eight 24-bit pixels takes 24 bytes, so 20 bytes less leave the last stored row
    // incomplete while the header still announces 8 x 8.
    bytes.resize(bytes.size() - 20);
    const std::string cut = folder.WriteBytes("cut.bmp", bytes);
    // A mask cut short leaves the image opaque.
    Bmp("whole.bmp", 3, 3, [](int, int) { return kGreen; });
    // An all black mask would make the image fully transparent, so the green pixel at the end
    // shows that the mask was dropped.
    std::vector<uint8_t> mask = SkinTestFiles::Bmp24(3, 3, kBlack);
    // After the usual 54 bytes of BMP headers only six bytes of pixels are left.
    mask.resize(60);
    folder.WriteBytes("whole_mask.bmp", mask);
    // A mouse mask cut short leaves the image's bounds to answer the mouse.
    std::vector<uint8_t> mouse = SkinTestFiles::Bmp1(3, 3, [](int, int) { return false; });
    // Rows of a 1-bit bitmap are padded to four bytes, so this takes away one of the three. The
    // mask is dark all over and would answer nowhere, which makes the hit at (1, 1) proof that it
    // is not used.
    mouse.resize(mouse.size() - 4);
    folder.WriteBytes("whole_mouse_mask.bmp", mouse);
    const std::string path = Skin(R"(<ROW><IMAGE image="cut.bmp"/><IMAGE image="whole.bmp"/></ROW>)");
    CSkinUnderTest skin;
    ASSERT_TRUE(skin.Parse(path));
    const std::vector<GUI::ILightWidget*> widgets = skin.Widgets();
    ASSERT_EQ(widgets.size(), 2u);
    // The refused image still has its widget, with no size, so the indices of the widgets keep
    // matching the elements.
    EXPECT_EQ(widgets[0]->GetGraphics().GetSize(), Graphics::C2DSize(0, 0));
    EXPECT_TRUE(skin.HasMessage(1, cut));
    EXPECT_TRUE(skin.HasMessage(1, "whole_mask.bmp"));
    EXPECT_EQ(widgets[1]->GetGraphics().GetSize(), Graphics::C2DSize(3, 3));
    EXPECT_TRUE(skin.HasMessage(1, "whole_mouse_mask.bmp"));
    EXPECT_TRUE(widgets[1]->GetGraphics().HitTest(C2DPoint(1, 1)));

    SurfaceTestSupport::CDibTarget target(3, 3, 32, 0xFFFFFF);
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateDrawSurfaceForDC(target.ReleaseDC()));
    // Draws this widget alone, at the origin of the target rather than at its place in the row.
    widgets[1]->GetGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(target.Color(1, 1), Rgb(kGreen));
}

// Probe elements note the text style at the point where they open, and two texts show that the
// same style reaches the drawing.
TEST_F(SkinUIWinElements, TheTextStyleIsInheritedAndPoppedWithTheElements)
{
    const std::string path = Skin(R"(<COLUMN text_color="#FF0000">
  <ROW font_weight="bold" text_color="#00FF00">
    <PROBE/>
    <PROBE_TEXT text="WWW"/>
  </ROW>
  <PROBE/>
  <PROBE_TEXT text="WWW"/>
  <CELL text_color="blue" font_weight="heavy"><PROBE/></CELL>
  <CELL text_color="#0000FF"><PROBE/></CELL>
  <PROBE/>
</COLUMN>)");
    CSkinUnderTest skin;
    std::vector<STextStyle> seen;
    // Elements of a test have to be registered before the parse. This one only looks: it adds no
    // widget and needs nothing done on closing.
    skin.handler.RegisterElement(
        "PROBE",
        [&seen](CSkinUIElementsHandler& handler, const IConstNamedAttributes&)
        {
            seen.push_back({uint32_t(handler.GetCurrentTextColor()), handler.GetCurrentFont().GetWeight()});
            return true;
        },
        {});
    // A text widget put together from the handler's own steps: push the element's style, set up
    // the drawer with the resulting font and colour, then add the widget under its measured size.
    // CloseWidget ends the element.
    skin.handler.RegisterElement(
        "PROBE_TEXT",
        [](CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
        {
            handler.PushTextStyle(attributes);
            auto* widget = new GUI::LightWidgets::CTextLightWidget(true);
            widget->SetText(attributes.GetAttribute("text"));
            Graphics::CSharedFont font(handler.GetCurrentFont());
            // Tall letters have strokes with enough pixels of the plain colour for the count
            // below.
            font.SetHeight(30);
            font.SetQuality(3);
            SkinEngine::ParseTextAttributes(widget->textDrawer, attributes, font,
                                            uint32_t(handler.GetCurrentTextColor()));
            // Measured only now, because the font and the attributes set just above decide the
            // extent.
            const Graphics::C2DSize size = widget->textDrawer.GetSize();
            return handler.AddWidget(widget, attributes, false, C2DPoint(size.width, size.height), false,
                                     false, true);
        },
        &CSkinUIElementsHandler::CloseWidget);
    ASSERT_TRUE(skin.Parse(path));

    // One entry per PROBE in the order of the file: in the row, after it, in the two cells and at
    // the end.
    ASSERT_EQ(seen.size(), 5u);
    // In the row: its own colour and weight.
    EXPECT_EQ(seen[0].color, 0x00FF00u);
    // 700 is the Windows weight of bold text, 400 that of normal text.
    EXPECT_EQ(seen[0].weight, 700);
    // After the row: the column's colour, the default weight.
    EXPECT_EQ(seen[1].color, 0x0000FFu);
    EXPECT_EQ(seen[1].weight, 400);
    // A colour without '#' and an unknown weight keep what is inherited.
    EXPECT_EQ(seen[2].color, 0x0000FFu);
    EXPECT_EQ(seen[2].weight, 400);
    // #0000FF is blue: 0x00BBGGRR.
    EXPECT_EQ(seen[3].color, 0xFF0000u);
    // Back to the column's red after both cells, so the blue of the second one went with it.
    EXPECT_EQ(seen[4].color, 0x0000FFu);

    // The texts are drawn in the colours they inherited.
    const std::vector<GUI::ILightWidget*> widgets = skin.Widgets();
    ASSERT_EQ(widgets.size(), 2u);
    const Graphics::C2DSize size = skin.rootCell.GetSize();
    // An empty extent would leave nothing to draw into and nothing to count.
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    SurfaceTestSupport::CDibTarget target(size.width, size.height, 32, 0xFFFFFF);
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateDrawSurfaceForDC(target.ReleaseDC()));
    skin.root.GetRecursiveGraphics().Draw(*surface, nullptr);
    // In the order of the texts: the row's green, then the column's red. The entry at 1 - i is the
    // colour the text must not have.
    const CRGBColor colors[] = {CRGBColor(0, 255, 0), CRGBColor(255, 0, 0)};
    for (size_t i = 0; i < 2; ++i)
    {
        const C2DPoint at = widgets[i]->GetPosition();
        const Graphics::C2DSize extent = widgets[i]->GetGraphics().GetSize();
        ASSERT_GT(extent.width, 0);
        int own = 0;
        int other = 0;
        // Both loops also stop at the edge of the target, so that no pixel outside it is read.
        for (int y = at.y; y < at.y + extent.height && y < size.height; ++y)
            for (int x = at.x; x < at.x + extent.width && x < size.width; ++x)
            {
                const CRGBColor pixel = target.Color(x, y);
                // Adds 1 for an exact match. A pixel of a blended shade counts for neither colour.
                own += pixel == colors[i];
                other += pixel == colors[1 - i];
            }
        EXPECT_GT(own, 20) << i;
        EXPECT_EQ(other, 0) << i;
    }
}

// A cursor is either a system name after "system::" or a file. What cannot be resolved gives null
// and a message at level 1, and the element still succeeds.
TEST_F(SkinUIWinElements, CursorsBySystemNameOrFile)
{
    const std::string path = Skin(R"(<COLUMN>
  <PROBE cursor="system::hand"/>
  <PROBE cursor="system::Hand"/>
  <PROBE cursor="missing.cur"/>
  <PROBE/>
</COLUMN>)");
    CSkinUnderTest skin;
    std::vector<std::unique_ptr<GUI::CCursor>> cursors;
    skin.handler.RegisterElement(
        "PROBE",
        [&cursors](CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
        {
            // The parsed cursor belongs to the caller, hence the unique_ptr; null is kept too, so
            // that the indices match the probes.
            cursors.emplace_back(handler.ParseCursorAttribute(attributes));
            return true;
        },
        {});
    ASSERT_TRUE(skin.Parse(path));
    ASSERT_EQ(cursors.size(), 4u);
    ASSERT_NE(cursors[0], nullptr);
    std::unique_ptr<GUI::CCursor> hand(GUI::CreateSystemCursor(1));
    ASSERT_NE(hand, nullptr);
    // Two cursor objects for the same system cursor share one handle, so the handles are compared
    // and not the objects.
    EXPECT_EQ(cursors[0]->GetHandle(), hand->GetHandle());
    // System names are matched with their case: "hand" is known, "Hand" is not.
    EXPECT_EQ(cursors[1], nullptr);
    EXPECT_TRUE(skin.HasMessage(1, "'Hand': unknown system cursor. Using default cursor instead."));
    EXPECT_EQ(cursors[2], nullptr);
    EXPECT_TRUE(skin.HasMessage(1, "missing.cur': could not load cursor. Using default cursor instead."));
    EXPECT_EQ(cursors[3], nullptr);
}

// A font file of the system's own, copied into the skin folder.
std::string CopyAFont(const SkinTestFiles::CTempFolder& folder)
{
    // The paths are those of a Wine installation. The first file that can be copied is used;
    // elsewhere the result is empty and the test that needs the font is skipped.
    const char* const candidates[] = {"Z:\\usr\\share\\wine\\fonts\\marlett.ttf",
                                      "Z:\\usr\\share\\wine\\fonts\\tahoma.ttf"};
    for (const char* candidate : candidates)
    {
        std::error_code error;
        const std::string target = folder.Path("skinfont.ttf");
        // With an error code a missing file gives false instead of throwing, and the next
        // candidate gets its turn.
        if (std::filesystem::copy_file(candidate, target, std::filesystem::copy_options::overwrite_existing,
                                       error))
            return target;
    }
    return std::string();
}

TEST_F(SkinUIWinElements, LoadFontIsCountedAcrossSkins)
{
    const std::string font = CopyAFont(folder);
    if (font.empty())
        GTEST_SKIP() << "no font file to copy";
    const std::string path = Skin(R"(<COLUMN><LOAD_FONT file="skinfont.ttf"/></COLUMN>)");
    // One registry for the whole process, counting by file path, so both skins below meet in it.
    SkinEngine::CPrivateFontRegistry& registry = SkinEngine::CPrivateFontRegistry::Instance();
    // Held by pointers so that each skin can be ended at a chosen moment.
    auto first = std::make_unique<CSkinUnderTest>();
    auto second = std::make_unique<CSkinUnderTest>();
    ASSERT_TRUE(first->Parse(path));
    ASSERT_TRUE(second->Parse(path));
    // Both editors hold the file; it was added once.
    EXPECT_EQ(registry.GetReferenceCount(font.c_str()), 2);
    // Each skin's data lists the file for itself, apart from the shared count.
    EXPECT_EQ(first->data.GetFontFileCount(), 1u);
    // One editor unloads: the other keeps the font.
    first.reset();
    // Ending the skin clears its data, which gives up its one reference and leaves that of the
    // second skin.
    EXPECT_EQ(registry.GetReferenceCount(font.c_str()), 1);
    second.reset();
    EXPECT_EQ(registry.GetReferenceCount(font.c_str()), 0);
    // Gone from the process's private fonts: removing it again finds nothing.
    EXPECT_EQ(RemoveFontResourceExA(font.c_str(), FR_PRIVATE, nullptr), 0);
}

// Covers a missing attribute, a file that is no font and a file that does not exist. All three
// messages are expected, so one failed element must not keep the next from being handled.
TEST_F(SkinUIWinElements, LoadFontErrorsFailTheElement)
{
    folder.WriteText("garbage.ttf", "not a font");
    const std::string path =
        Skin(R"(<COLUMN><LOAD_FONT/><LOAD_FONT file="garbage.ttf"/><LOAD_FONT file="none.ttf"/></COLUMN>)");
    CSkinUnderTest skin;
    EXPECT_FALSE(skin.Parse(path));
    EXPECT_TRUE(skin.HasMessage(0, "Cannot load font. \"file\" attribute missing."));
    // The message carries the full path: the name in the skin is taken relative to the skin's
    // folder.
    EXPECT_TRUE(skin.HasMessage(0, "Could not load font " + folder.Path("garbage.ttf")));
    EXPECT_TRUE(skin.HasMessage(0, "Could not load font " + folder.Path("none.ttf")));
    // A font that failed to load is not listed, so there is nothing to release for it later.
    EXPECT_EQ(skin.data.GetFontFileCount(), 0u);
}

// The column provides a layout cell but no table, and the row element needs a table in the
// handler's state.
TEST_F(SkinUIWinElements, TableRowOutsideATableFails)
{
    const std::string path = Skin(R"(<COLUMN><TABLE_ROW/></COLUMN>)");
    CSkinUnderTest skin;
    EXPECT_FALSE(skin.Parse(path));
    EXPECT_TRUE(skin.HasMessage(0, "Cannot TABLE_ROW element outside a TABLE element."));
}

// The second row has one cell only, and its image is narrower than the column, which makes the
// alignment visible.
TEST_F(SkinUIWinElements, TablesPlaceImagesInRowsAndColumns)
{
    Bmp("a.bmp", 4, 3, [](int, int) { return kRed; });
    Bmp("b.bmp", 7, 5, [](int, int) { return kBlue; });
    Bmp("c.bmp", 2, 2, [](int, int) { return kGreen; });
    const std::string path = Skin(R"(<TABLE margin="1" h_spacing="2" v_spacing="3">
  <TABLE_ROW><IMAGE image="a.bmp" h_align="left" v_align="top"/><IMAGE image="b.bmp"/></TABLE_ROW>
  <TABLE_ROW height="9"><IMAGE image="c.bmp" h_align="right" v_align="bottom"/></TABLE_ROW>
</TABLE>)");
    CSkinUnderTest skin;
    ASSERT_TRUE(skin.Parse(path));
    const std::vector<GUI::ILightWidget*> widgets = skin.Widgets();
    ASSERT_EQ(widgets.size(), 3u);
    // Columns 4 (wider of a and c) and 7; rows 5 (tallest) and 9 (fixed).
    EXPECT_EQ(skin.rootCell.GetSize(), Graphics::C2DSize(1 + 4 + 2 + 7 + 1, 1 + 5 + 3 + 9 + 1));
    // Three high in a row of five, aligned to the top left, so it stays at the margin.
    EXPECT_EQ(widgets[0]->GetPosition(), C2DPoint(1, 1));
    // The second column starts at 1 + 4 + 2 = 7.
    EXPECT_EQ(widgets[1]->GetPosition(), C2DPoint(7, 1));
    // Bottom right of its cell: column 0 (x 1..4), row 1 (y 9..17).
    EXPECT_EQ(widgets[2]->GetPosition(), C2DPoint(1 + 4 - 2, 9 + 9 - 2));
}

// Runs three edit boxes through ParseEditBoxAttributes with valid, odd and missing values. The
// third box shows the defaults that the other two are measured against.
TEST_F(SkinUIWinElements, EditBoxesTakeTheirColoursEdgesTypingModeAndPlace)
{
    const std::string path = Skin(R"(<ROW text_color="#102030">
  <PROBE_EDIT background_color="#FF8000" show_edges="false" change_on_type="true"/>
  <PROBE_EDIT background_color="blue" background_edit_color="#00FF00" width="30" height="-5"/>
  <PROBE_EDIT show_edges="no" change_on_type="yes"/>
</ROW>)");
    // The values outlive the skin that holds their boxes.
    std::vector<std::unique_ptr<DataModel::CCaptureText>> texts;
    CSkinUnderTest skin;
    // Plain pointers for looking only; the boxes belong to the skin and are valid as long as it
    // is.
    std::vector<GUI::Widgets::CTextEditBoxBase*> boxes;
    skin.handler.RegisterElement(
        "PROBE_EDIT",
        [&](CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
        {
            handler.PushTextStyle(attributes);
            // Each box keeps referring to its text. The texts are allocated one by one, so they
            // stay where they are when the vector grows.
            texts.push_back(std::make_unique<DataModel::CCaptureText>("text"));
            boxes.push_back(new GUI::Widgets::CTextEditBoxBase(*texts.back()));
            return SkinEngine::ParseEditBoxAttributes(handler, *boxes.back(), attributes);
        },
        &CSkinUIElementsHandler::CloseWidget);
    ASSERT_TRUE(skin.Parse(path));
    ASSERT_EQ(boxes.size(), 3u);
    // None of the boxes sets a text colour, so all have the one of the row.
    for (GUI::Widgets::CTextEditBoxBase* box : boxes)
        EXPECT_EQ(box->GetTextColor(), CRGBColor(0x10, 0x20, 0x30));
    EXPECT_EQ(boxes[0]->GetBackgroundColor(), CRGBColor(255, 128, 0));
    // The background colour also serves behind the text when no editing colour is given.
    EXPECT_EQ(boxes[0]->GetTextBackgroundColor(), CRGBColor(255, 128, 0));
    EXPECT_FALSE(boxes[0]->HasClientEdge());
    EXPECT_TRUE(boxes[0]->IsUpdateOnChange());
    // A colour without '#' changes nothing; the editing colour alone.
    EXPECT_EQ(boxes[1]->GetBackgroundColor(), boxes[2]->GetBackgroundColor());
    // The editing colour reaches the text background only.
    EXPECT_EQ(boxes[1]->GetTextBackgroundColor(), CRGBColor(0, 255, 0));
    // "no" does not take the edges away and "yes" does not switch updating while typing on; the
    // first box does both with "false" and "true".
    EXPECT_TRUE(boxes[2]->HasClientEdge());
    EXPECT_FALSE(boxes[2]->IsUpdateOnChange());
    ASSERT_NE(boxes[2]->GetFont(), nullptr);
    // 100 x 20 by default, 30 x 0 for a negative height, side by side.
    EXPECT_EQ(skin.rootCell.GetSize(), Graphics::C2DSize(100 + 30 + 100, 20));
}

// An image set of the tests: what each state index received.
struct SRecordedStates
{
    struct SEntry
    {
        Graphics::C2DSize size;
        bool alpha = false;
        bool mouseMask = false;
        // Tells an entry that was filled from one still at its defaults.
        bool set = false;
    };
    // Called by LoadStateImages for an image without transparency. The index is not checked here
    // and must be 0 to 4. Only the size and flags are noted, and no pointer is kept.
    void SetImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask)
    {
        entries[size_t(index)] = SEntry{image->GetSize(), false, mask != nullptr, true};
    }
    // The counterpart for images with a transparency mask. The probe gives no opacity, so the full
    // 255 is expected.
    void SetAlphaImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask,
                       uint8_t opacity)
    {
        EXPECT_EQ(opacity, 255);
        entries[size_t(index)] = SEntry{image->GetSize(), true, mask != nullptr, true};
    }
    // By the files of the test: 0 is disabled, 1 the plain image, 2 focus, 3 hover and 4 pushed.
    SEntry entries[5];
};

TEST_F(SkinUIWinElements, StateImagesComeFromTheImageAndItsSuffixedFiles)
{
    // Every file has a width of its own, from 10 to 13, so the recorded size tells which one
    // reached a state.
    Bmp("button.bmp", 10, 4, [](int, int) { return kRed; });
    Bmp("button_hover.bmp", 11, 4, [](int, int) { return kRed; });
    Bmp("button_pushed.bmp", 12, 4, [](int, int) { return kRed; });
    Bmp("button_pushed_mask.bmp", 12, 4, [](int, int) { return kBlack; });
    SkinTestFiles::WriteBmp1(folder, "button_pushed_mouse_mask.bmp", 12, 4, [](int, int) { return true; });
    Bmp("other_focus.bmp", 13, 4, [](int, int) { return kRed; });
    // The focus image is named by an attribute; the hover and pushed ones are found through the
    // suffix added to "button".
    const std::string path =
        Skin(R"(<COLUMN><PROBE image="button.bmp" image_focus="other_focus.bmp"/></COLUMN>)");
    CSkinUnderTest skin;
    SRecordedStates states;
    skin.handler.RegisterElement(
        "PROBE",
        [&states](CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
        { return SkinEngine::LoadStateImages(handler, states, attributes); },
        {});
    ASSERT_TRUE(skin.Parse(path));
    EXPECT_EQ(states.entries[1].size, Graphics::C2DSize(10, 4));
    EXPECT_FALSE(states.entries[1].alpha);
    EXPECT_EQ(states.entries[3].size, Graphics::C2DSize(11, 4));
    EXPECT_EQ(states.entries[2].size, Graphics::C2DSize(13, 4));
    EXPECT_EQ(states.entries[4].size, Graphics::C2DSize(12, 4));
    // The mask file beside the pushed image is what sends it through SetAlphaImage.
    EXPECT_TRUE(states.entries[4].alpha);
    EXPECT_TRUE(states.entries[4].mouseMask);
    // The mouse mask belongs to the pushed image alone; the hover image does not borrow it.
    EXPECT_FALSE(states.entries[3].mouseMask);
    // No button_disabled.bmp: the file lookup falls back to the plain image.
    EXPECT_TRUE(states.entries[0].set);
    EXPECT_EQ(states.entries[0].size, Graphics::C2DSize(10, 4));
    EXPECT_FALSE(states.entries[0].alpha);
}

TEST_F(SkinUIWinElements, PublishedLayoutValuesChangeTheLayoutAtOnce)
{
    Bmp("a.bmp", 6, 4, [](int, int) { return kRed; });
    Bmp("b.bmp", 5, 5, [](int, int) { return kBlue; });
    const std::string path = Skin(R"(<ROW id="r" spacing="3">
  <IMAGE image="a.bmp"/>
  <IMAGE id="pic" image="b.bmp"/>
</ROW>)");
    CSkinUnderTest skin;
    SkinEngine::CSkinModel& model = skin.data.GetSkinModel();
    // Names have to be requested before the parse, because it publishes only what was asked for.
    // The last two checks look for names that were not.
    model.GetExposure()->RequestName("r.spacing");
    model.GetExposure()->RequestName("pic.visible");
    ASSERT_TRUE(skin.Parse(path));
    // Answers the parameter published under a name, or null if there is none.
    auto find = [&model](const char* name)
    {
        Runtime::IDynamicObject* object = model.GetDynamicObjects().Get(name);
        return object
                   ? static_cast<SkinEngine::TParam*>(object->GetInterface(SkinEngine::TParam::InterfaceGuid))
                   : nullptr;
    };
    const std::vector<GUI::ILightWidget*> widgets = skin.Widgets();
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_EQ(widgets[1]->GetPosition().x, 6 + 3);

    SkinEngine::TParam* spacing = find("r.spacing");
    ASSERT_NE(spacing, nullptr);
    // No layout call follows: setting the value has to move the second image by itself, from 6 + 3
    // to 6 + 10.
    spacing->SetValue(10.0f);
    EXPECT_EQ(widgets[1]->GetPosition().x, 6 + 10);

    SkinEngine::TParam* visible = find("pic.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_STREQ(visible->GetInfo().GetName(), "pic.visible");
    EXPECT_EQ(visible->GetInfo().GetType(), 0);
    EXPECT_FLOAT_EQ(visible->GetValue(), 1.0f);
    // ValueToText allocates the text and hands it over, so it is freed with delete[] below.
    char* text = nullptr;
    visible->GetInfo().GetValueToText()->ValueToText(0.0f, text);
    EXPECT_STREQ(text, "Hide");
    delete[] text;
    // 0 hides the image and 1 shows it again, on the same widget.
    visible->SetValue(0.0f);
    EXPECT_FALSE(widgets[1]->IsVisible());
    visible->SetValue(1.0f);
    EXPECT_TRUE(widgets[1]->IsVisible());
    // Not referred to: not published.
    EXPECT_EQ(find("r.h_margin"), nullptr);
    EXPECT_EQ(find("pic.h_align"), nullptr);
}

TEST_F(SkinUIWinElements, ARowAddedToTheTableOfTheEnclosingSkinGoesWithTheSkin)
{
    // As a collection item continues the table of the skin that holds it.
    Bmp("a.bmp", 4, 3, [](int, int) { return kRed; });
    // Lives outside the inner block, because the skin adds a row to it and takes that row away
    // again while ending.
    Layout::CTableLayoutCell table;
    table.AddRow(-1.0f, -1);
    const std::string path = Skin(R"(<TABLE_ROW height="20%"><IMAGE image="a.bmp"/></TABLE_ROW>)");
    {
        CSkinUnderTest item;
        // Replaces the root cell set by the constructor. The table goes into both places: 'table'
        // lets a row element stand without a TABLE around it, and 'layoutCell' is where the
        // content is laid out.
        CSkinUIElementsHandler::CHandlerState& state = item.handler.GetHandlerState();
        state.table = &table;
        state.layoutCell = &table;
        // Calls the parser alone, since the widgets and the layout of the root cell play no part
        // here.
        ASSERT_TRUE(item.parser.ParseFile(path.c_str()));
        EXPECT_EQ(table.GetRowCount(), 2);
        // Clearing removes just the row that this skin added. The destructor clears a second time,
        // and the count after the block shows that the table's own row is left alone.
        item.data.Clear();
        EXPECT_EQ(table.GetRowCount(), 1);
    }
    EXPECT_EQ(table.GetRowCount(), 1);
}

// Calls ParseTextAttributes directly with hand-made attributes; no skin file or parser is
// involved.
TEST(SkinUIWinTextAttributes, TextDrawersTakeTheFontColourLinesAndAlignments)
{
    struct SCase
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        uint32_t flags;
        Core::Align::EHAlign horizontal;
        Core::Align::EVAlign vertical;
    };
    // Without attributes a text is a single centred line. "multiline" set to "true" removes the
    // single line flag and "word_break" adds its own, each independently. "True", "yes" and "Left"
    // are not recognised and leave the defaults.
    const SCase cases[] = {
        {{}, Graphics::CTextFormat::kSingleLine, Core::Align::eHCenter, Core::Align::eVCenter},
        {{{"multiline", "true"},
          {"word_break", "true"},
          {"text_h_align", "right"},
          {"text_v_align", "bottom"}},
         Graphics::CTextFormat::kWordBreak,
         Core::Align::eRight,
         Core::Align::eBottom},
        {{{"multiline", "True"}, {"word_break", "yes"}, {"text_h_align", "left"}, {"text_v_align", "top"}},
         Graphics::CTextFormat::kSingleLine,
         Core::Align::eLeft,
         Core::Align::eTop},
        {{{"text_h_align", "Left"}, {"word_break", "true"}},
         Graphics::CTextFormat::kSingleLine | Graphics::CTextFormat::kWordBreak,
         Core::Align::eHCenter,
         Core::Align::eVCenter},
    };
    Graphics::CSharedFont font(&Graphics::CFontManager::Instance());
    font.SetFaceName("Tahoma");
    font.SetHeight(17);
    for (const SCase& c : cases)
    {
        // Attributes and widget are new for each case, so no setting carries over to the next.
        Containers::CNamedAttributes attributes;
        for (const auto& pair : c.attributes)
            attributes.SetAttribute(pair.first, pair.second);
        GUI::LightWidgets::CTextLightWidget widget(false);
        widget.SetText("Text");
        SkinEngine::ParseTextAttributes(widget.textDrawer, attributes, font, 0x0000FFu);
        EXPECT_EQ(widget.textDrawer.GetFormat().flags, c.flags);
        EXPECT_EQ(widget.textDrawer.GetFormat().horizontal, c.horizontal);
        EXPECT_EQ(widget.textDrawer.GetFormat().vertical, c.vertical);
        // The colour passed in is 0x00BBGGRR, so 0x0000FF comes out as red.
        EXPECT_EQ(widget.textDrawer.GetColor(), CRGBColor(255, 0, 0));
        EXPECT_TRUE(widget.textDrawer.IsTransparent());
        ASSERT_NE(widget.textDrawer.GetFont(), nullptr);
        // The height and the face name show that the drawer took the font that was passed in.
        EXPECT_EQ(widget.textDrawer.GetFont()->GetHeight(), 17);
        EXPECT_STREQ(widget.textDrawer.GetFont()->GetFaceName(), "Tahoma");
    }
}

} // namespace
