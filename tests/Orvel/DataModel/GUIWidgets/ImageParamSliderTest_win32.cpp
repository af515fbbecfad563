/*
 * Tests two widgets built from bar pictures: a slider dragged by its thumb and a meter that only
 * displays. The pictures are plain fills whose red byte names them as unlit, lit or thumb, so a
 * scan down one column of a rendering finds where the lit part or the thumb starts. Slider tests
 * send mouse input through the host and compare the parameter with the distance over the bar
 * length left between the margins. The meter test sets the parameter directly and also checks that
 * clicks reach the widget beneath.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Orvel/DataModel/GUIWidgets/ImageParamSlider_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;

namespace
{

constexpr uint8_t kUnlit = 1;
constexpr uint8_t kLit = 2;
constexpr uint8_t kThumb = 3;
constexpr int kX = 20; // the widget's place in the root
constexpr int kY = 20;

// Bar pictures of 10 x 'length' (red 1 unlit, red 2 lit) for every entry,
// and a thumb of 4 x 9 (red 3) unless 'thumb' is false.
template <class G> void FillImages(G& g, int entries, int length, bool thumb)
{
    auto unlit = MakeFilled(10, length, Code(kUnlit, 0, 0));
    auto lit = MakeFilled(10, length, Code(kLit, 0, 0));
    auto cursor = MakeFilled(4, 9, Code(kThumb, 0, 0));
    // Every entry gets the same pictures, so a change of state, such as hover or push, does not
    // alter the colours a test looks for.
    for (int i = 0; i < entries; ++i)
    {
        g.SetBarImages(i, unlit.get(), lit.get(), nullptr);
        if (thumb)
            g.SetCursorImage(i, cursor.get(), nullptr);
    }
}

// The first row (from the top) of column x whose red is 'code'; -1 when none.
int FirstRow(const CRendering& r, int x, int code)
{
    // Rows are scanned from the top, so for a vertical bar this finds the end nearest the maximum.
    for (int y = 0; y < r.height; ++y)
        if (r.Red(x, y) == code)
            return y;
    return -1;
}

class SliderTest : public ::testing::Test
{
protected:
    // A vertical slider at (20, 20) whose bar is 10 x length with margins 10 and 10.
    void Build(float value, int length = 120, bool thumb = true)
    {
        param = MakeParam(DataModel::Objects::eParamContinuous, 0, 1, 0.5f, value);
        slider = host.Add(new CSkinLinearParamSlider(param.get()), kX, kY);
        CSkinParamLinearSliderGraphics& g = slider->GetSliderGraphics();
        // The margins are the fixed caps of the bar: a length of 120 leaves 120 - 10 - 10 = 100
        // pixels of travel.
        g.SetStartMargin(10);
        g.SetEndMargin(10);
        FillImages(g, 4, length, thumb);
        // The size is taken from the pictures, so they have to be set first.
        g.UpdateSizeFromImages();
        counter = std::make_unique<CCaptureCounter>(slider->GetControl());
    }
    // Released before the host removes the slider whose control the counter watches.
    ~SliderTest() override { counter.reset(); }

    std::unique_ptr<CCaptureParam> param;
    CHost host;
    CSkinLinearParamSlider* slider = nullptr;
    std::unique_ptr<CCaptureCounter> counter;
};

} // namespace

TEST_F(SliderTest, ThePixelRangeIsTheBarBetweenItsMarginsAndADragFollowsThePointer)
{
    Build(0.2f);
    EXPECT_EQ(Graphics::C2DSize(10, 120), slider->GetSize());
    EXPECT_EQ(100.0f, slider->GetMouseControl().GetPixelRange());
    EXPECT_EQ(100.0f, slider->GetKeyboardControl().GetPixelRange());
    // the thumb's top: 10 + trunc(99 x (1 - 0.2) + 0.5) - 4 = 85
    const int thumbY = kY + 85 + 4;
    // Column 4 is within the thumb, and the row is the one its anchor stands on.
    host.Move(kX + 4, thumbY);
    host.LeftDown(kX + 4, thumbY);
    EXPECT_FLOAT_EQ(0.2f, param->GetValue()) << "a press on the thumb does not jump";
    host.Move(kX + 4, thumbY - 25, true);
    host.Move(kX + 4, thumbY - 50, true);
    host.LeftUp(kX + 4, thumbY - 50);
    EXPECT_NEAR(0.7f, param->GetValue(), 1e-5f); // 0.2 + 50 / 100
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(SliderTest, APressOnTheBarJumpsThereAndTheDragContinuesFromIt)
{
    Build(0.8f);
    // 25 % of the travel above the start margin: 1 - (y - 10) / 100 = 0.25
    const int y = kY + 10 + 75;
    // At 0.8 the thumb covers rows 26 to 34, so row 85 is on the bare bar and the press counts as
    // a jump.
    host.Move(kX + 4, y);
    host.LeftDown(kX + 4, y);
    EXPECT_NEAR(0.25f, param->GetValue(), 1e-5f);
    // Ten pixels up from the pressed spot add 10 / 100 to the new position, not to the old 0.8.
    // Jump and drag share one capture.
    host.Move(kX + 4, y - 10, true);
    host.LeftUp(kX + 4, y - 10);
    EXPECT_NEAR(0.35f, param->GetValue(), 1e-5f);
    EXPECT_TRUE(counter->Pairs(1));

    SetModifiers(false, true); // Alt: the default, no jump
    // Without Alt this row would give 1 - (100 - 10) / 100 = 0.1; the expected 0.5 is the default.
    host.Move(kX + 4, kY + 100);
    host.LeftDown(kX + 4, kY + 100);
    host.LeftUp(kX + 4, kY + 100);
    EXPECT_NEAR(0.5f, param->GetValue(), 1e-5f);
    EXPECT_TRUE(counter->Pairs(2));
}

TEST_F(SliderTest, ABarNoLongerThanItsMarginsSetsZeroOnAPress)
{
    // A length of 20 is used up by the two margins, so the travel is 0 and a row cannot be turned
    // into a position by dividing.
    Build(0.6f, 20, false);
    EXPECT_EQ(0.0f, slider->GetMouseControl().GetPixelRange());
    host.Move(kX + 4, kY + 5);
    host.LeftDown(kX + 4, kY + 5);
    host.LeftUp(kX + 4, kY + 5);
    EXPECT_EQ(0.0f, param->GetValue());
}

TEST_F(SliderTest, TheThumbAndTheLitPartSitAtExactPixels)
{
    Build(0.0f);
    for (float p : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
    {
        param->SetValue(p);
        const CRendering r(slider->GetSliderGraphics(), 10, 120);
        // thumb x 3..6 (anchors 4 and 1), top 10 + trunc(99 (1 - p) + 0.5) - 4
        EXPECT_EQ(6 + int(99.0f * (1.0f - p) + 0.5f), FirstRow(r, 4, kThumb)) << p;
        // column 0: lit from row 10 + 100 - n down, n = trunc(100 p + 0.5); the
        // start cap (rows 110..119) lit unless p = 0, the end cap only at 1
        const int n = int(100.0f * p + 0.5f);
        // For p = 0.25 n is 25 and the first lit row is 85. Column 0 is used because the thumb
        // covers columns 3 to 6 only and would hide the bar. At 1 the end cap is lit as well, so
        // the lit part starts at row 0.
        const int firstLit = p == 1.0f ? 0 : (n > 0 ? 110 - n : (p == 0.0f ? -1 : 110));
        EXPECT_EQ(firstLit, FirstRow(r, 0, kLit)) << p;
        EXPECT_EQ(p == 0.0f ? kUnlit : kLit, r.Red(0, 115)) << p;
        EXPECT_EQ(p == 1.0f ? kLit : kUnlit, r.Red(0, 5)) << p;
    }
}

TEST_F(SliderTest, DisablingTheSliderInTheMiddleOfADragEndsTheCapture)
{
    Build(0.2f);
    const int thumbY = kY + 89;
    host.Move(kX + 4, thumbY);
    host.LeftDown(kX + 4, thumbY);
    host.Move(kX + 4, thumbY - 10, true);
    slider->SetEnabled(false);
    EXPECT_TRUE(counter->Pairs(1));
    EXPECT_FALSE(param->IsCaptured());
    // The capture ended when the slider was disabled, so this release must not add a second end.
    host.LeftUp(kX + 4, thumbY - 10);
    EXPECT_TRUE(counter->Pairs(1));
}

TEST(LinearMeterTest, TheBarIsLitByTheValueAndClicksGoBelow)
{
    // Declared before the host so that it is destroyed after the meter that points to it.
    auto param = MakeParam(DataModel::Objects::eParamContinuous, 0, 1, 0, 0.5f);
    CHost host;
    // Lies under the meter and logs the clicks it receives, which shows whether the meter lets
    // them through.
    host.Add(new GUI::Testing::CTestWidget("B", host.log, 100, 150), 0, 0);
    auto* meter = host.Add(new CGUIImageParamLinearMeter(param.get()), kX, kY);
    CGUIImageParamLinearMeterGraphics& g = meter->GetMeterGraphics();
    g.SetStartMargin(10);
    g.SetEndMargin(20);
    FillImages(g, 2, 100, false);
    g.UpdateSizeFromImages();
    ASSERT_EQ(Graphics::C2DSize(10, 100), g.GetSize());
    {
        // rows 0-19 end cap unlit, 20-54 unlit, 55-89 lit, 90-99 start cap lit
        const CRendering r(g, 10, 100);
        // The travel is 100 - 10 - 20 = 70 rows, and half of it, 35, is lit above the start cap:
        // 90 - 35 = 55. The rows tested are the first and last of each stretch.
        for (int y : {0, 19, 20, 54})
            EXPECT_EQ(kUnlit, r.Red(5, y)) << y;
        for (int y : {55, 89, 90, 99})
            EXPECT_EQ(kLit, r.Red(5, y)) << y;
    }
    param->SetValue(0.0f);
    EXPECT_EQ(-1, FirstRow(CRendering(g, 10, 100), 5, kLit)) << "all unlit at 0";
    param->SetValue(1.0f);
    EXPECT_EQ(-1, FirstRow(CRendering(g, 10, 100), 5, kUnlit)) << "all lit at 1";
    // Reversal swaps the direction but not the meaning: a value at its minimum must still light
    // nothing, caps included.
    meter->GetViewer().SetReverse(true);
    param->SetValue(0.0f); // reversed: p = 1, the value at its minimum
    EXPECT_EQ(-1, FirstRow(CRendering(g, 10, 100), 5, kLit)) << "reversed minimum: all unlit";
    meter->SetEnabled(false);
    // Entry 0 holds the disabled pictures and entry 1 the enabled ones.
    EXPECT_EQ(0, g.GetBar().GetIndex());
    meter->SetEnabled(true);
    EXPECT_EQ(1, g.GetBar().GetIndex());

    // Forget what was logged so far, so that a match can only come from the click below.
    host.log.clear();
    host.Click(kX + 5, kY + 50);
    bool below = false;
    // The widget below sits at the origin, so it sees the window point (20 + 5, 20 + 50).
    for (const std::string& line : host.log)
        below = below || line == "B:LeftDown 25,70";
    EXPECT_TRUE(below);
}
