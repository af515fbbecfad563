#include <gtest/gtest.h>

#include <memory>

#include "Orvel/DataModel/GUIWidgets/ImageParamMeter_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamButtons_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;

namespace
{

constexpr int kW = 30;
constexpr int kH = 20;
constexpr int kX = 40;
constexpr int kY = 40;
constexpr int kCX = kX + kW / 2;
constexpr int kCY = kY + kH / 2;

class ButtonsTest : public ::testing::Test
{
protected:
    CGUIImageParamButton* MakeImageButton(int frames)
    {
        auto* button = host.Add(new CGUIImageParamButton(param.get()), kX, kY);
        CParamKnobGraphics& g = button->GetWidgetGraphics();
        g.SetFrameCount(frames);
        for (int s = 0; s < PushableWidget::StateCount; ++s)
        {
            auto strip = MakeStrip(kW, kH, frames, true, uint8_t(s));
            g.SetStripImage(s, strip.get(), nullptr);
        }
        g.UpdateSizeFromFrames();
        counter = std::make_unique<CCaptureCounter>(button->GetControl());
        return button;
    }
    ~ButtonsTest() override { counter.reset(); }

    std::unique_ptr<CCaptureParam> param;
    CHost host;
    std::unique_ptr<CCaptureCounter> counter;
};

} // namespace

TEST_F(ButtonsTest, AnImageButtonOverASwitchTogglesAtEachClickAndItsFrameFollows)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    auto* button = MakeImageButton(2);
    int clicks = 0;
    for (float expected : {1.0f, 0.0f, 1.0f})
    {
        host.Click(kCX, kCY);
        EXPECT_EQ(expected, param->GetValue());
        EXPECT_EQ(int(expected), CRendering(button->GetWidgetGraphics(), kW, kH).Red(5, 5));
        EXPECT_TRUE(counter->Pairs(++clicks));
    }
}

TEST_F(ButtonsTest, ThreePositionsLoopOrStopAtTheLast)
{
    for (bool loop : {true, false})
    {
        param = MakeParam(DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
        auto* button = MakeImageButton(3);
        button->SetLoop(loop);
        for (float expected : {0.5f, 1.0f, loop ? 0.0f : 1.0f})
        {
            host.Click(kCX, kCY);
            EXPECT_EQ(expected, param->GetValue()) << loop;
        }
        counter.reset();
        host.root->RemoveAllChildren();
    }
}

TEST_F(ButtonsTest, ReleasingOutsideCancelsAndComingBackBeforeTheReleaseSteps)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    auto* button = MakeImageButton(2);
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    EXPECT_EQ(PushableWidget::ePushed, button->GetPushableState().GetValue());
    host.Move(kCX + 100, kCY, true);
    EXPECT_FALSE(button->GetPushableState().IsPushed());
    host.LeftUp(kCX + 100, kCY);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(1));

    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    host.Move(kCX + 100, kCY, true);
    host.Move(kCX, kCY, true); // back in: pushed again
    EXPECT_TRUE(button->GetPushableState().IsPushed());
    host.LeftUp(kCX, kCY);
    EXPECT_EQ(1.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(3));
}

TEST_F(ButtonsTest, EnterHeldShowsThePushedImageAndItsReleaseSteps)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    auto* button = MakeImageButton(2);
    host.Move(kCX, kCY); // focus
    host.Move(kCX + 100, kCY);
    host.KeyDown(VK_RETURN);
    EXPECT_EQ(PushableWidget::ePushed, CRendering(button->GetWidgetGraphics(), kW, kH).Blue(5, 5));
    EXPECT_EQ(0.0f, param->GetValue());
    host.KeyUp(VK_RETURN);
    EXPECT_EQ(1.0f, param->GetValue());
    EXPECT_EQ(PushableWidget::eFocus, CRendering(button->GetWidgetGraphics(), kW, kH).Blue(5, 5));
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(ButtonsTest, OnlyALowerCaseDResetsAButton)
{
    param = MakeParam(DataModel::Objects::eParamInteger, 0, 2, 1, 2);
    MakeImageButton(3);
    host.Move(kCX, kCY);
    host.Char('D');
    EXPECT_EQ(2.0f, param->GetValue());
    host.Char('d');
    EXPECT_EQ(1.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(ButtonsTest, AnInvisibleButtonOverAContinuousParameterNeverChangesIt)
{
    param = MakeParam(DataModel::Objects::eParamContinuous, 0, 1, 0, 0.3f);
    auto* button = host.Add(new CGUIInvisibleParamButton(param.get()), kX, kY);
    button->GetWidgetGraphics().SetSize(Graphics::C2DSize(kW, kH));
    CCaptureCounter captures(button->GetControl());
    host.Click(kCX, kCY);
    host.Click(kCX, kCY);
    EXPECT_EQ(0.3f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(2));
    EXPECT_EQ(0u, CRendering(button->GetWidgetGraphics(), kW, kH).At(5, 5));
}

TEST_F(ButtonsTest, AToggleSwitchIsAtTheTopWhileHeldAlsoWhenReleasedOutside)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    auto* toggle = host.Add(new CGUIImageParamToggleSwitch(param.get()), kX, kY);
    for (int s = 0; s < PushableWidget::StateCount; ++s)
    {
        auto image = MakeFilled(kW, kH, Code(0, 0, uint8_t(s)));
        toggle->GetWidgetGraphics().SetImage(s, image.get(), nullptr);
    }
    toggle->GetWidgetGraphics().UpdateSizeFromImages();
    CCaptureCounter captures(toggle->GetControl());
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    EXPECT_EQ(1.0f, param->GetValue());
    EXPECT_EQ(PushableWidget::ePushed, CRendering(toggle->GetWidgetGraphics(), kW, kH).Blue(5, 5));
    host.LeftUp(kCX, kCY);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_EQ(PushableWidget::eMouseOver, CRendering(toggle->GetWidgetGraphics(), kW, kH).Blue(5, 5));
    EXPECT_TRUE(captures.Pairs(1));

    host.LeftDown(kCX, kCY);
    host.Move(kCX + 100, kCY, true); // the leave releases
    EXPECT_EQ(0.0f, param->GetValue());
    host.LeftUp(kCX + 100, kCY);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(2));

    host.Move(kCX, kCY);
    host.KeyDown(VK_RETURN);
    EXPECT_EQ(1.0f, param->GetValue());
    host.KeyUp(VK_RETURN);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(3));
}

TEST_F(ButtonsTest, AToggleSwitchHeldWhileDisabledOrDestroyedIsReleased)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    CCaptureCounter onParam(*param);
    auto* toggle = host.Add(new CGUIInvisibleParamToggleSwitch(param.get()), kX, kY);
    toggle->GetWidgetGraphics().SetSize(Graphics::C2DSize(kW, kH));
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    EXPECT_EQ(1.0f, param->GetValue());
    toggle->SetEnabled(false);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(onParam.Pairs(1));
    host.LeftUp(kCX, kCY);
    EXPECT_TRUE(onParam.Pairs(1));

    toggle->SetEnabled(true);
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    EXPECT_EQ(1.0f, param->GetValue());
    host.root->RemoveAllChildren();
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(onParam.Pairs(2));
}

TEST_F(ButtonsTest, AButtonHiddenWhilePushedClosesItsPressWithoutAStep)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    auto* button = MakeImageButton(2);
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    button->SetVisible(false);
    EXPECT_TRUE(counter->Pairs(1));
    host.LeftUp(kCX, kCY);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(ButtonsTest, PushableImagesFollowTheStateAndSizeToTheLargestPerAxis)
{
    param = MakeParam(DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    auto* toggle = host.Add(new CGUIImageParamToggleSwitch(param.get()), kX, kY);
    CPushableImageWidgetGraphics& g = toggle->GetWidgetGraphics();
    auto normal = MakeFilled(20, 10, Code(0, 0, 1));
    auto pushed = MakeFilled(10, 30, Code(0, 0, 4));
    g.SetImage(PushableWidget::eNormal, normal.get(), nullptr);
    g.UpdateSizeFromImages();
    EXPECT_EQ(Graphics::C2DSize(20, 10), g.GetSize());
    toggle->SetEnabled(false); // only "image" set: the disabled entry is empty
    EXPECT_EQ(0u, CRendering(g, 20, 10).At(5, 5));
    toggle->SetEnabled(true);
    EXPECT_EQ(1, CRendering(g, 20, 10).Blue(5, 5));
    g.SetImage(PushableWidget::ePushed, pushed.get(), nullptr);
    g.UpdateSizeFromImages();
    EXPECT_EQ(Graphics::C2DSize(20, 30), g.GetSize());
}

TEST_F(ButtonsTest, TheImageMeterFollowsItsParameterAndLetsClicksThrough)
{
    param = MakeParam(DataModel::Objects::eParamContinuous, -60, 0, 0, -60);
    auto* below = host.Add(new GUI::Testing::CTestWidget("B", host.log, 100, 100), 0, 0);
    (void)below;
    auto* meter = host.Add(new CGUIImageParamMeter(param.get()), kX, kY);
    CGUIImageParamMeterGraphics& g = meter->GetMeterGraphics();
    g.SetFrameCount(7);
    auto normal = MakeStrip(kW, kH, 7, false, 1);
    g.SetHorizontalStrip(true);
    g.SetStripImage(InactiveWidget::eNormal, normal.get(), nullptr);
    g.UpdateSizeFromFrames();
    EXPECT_EQ(Graphics::C2DSize(kW, kH), meter->GetSize());
    for (float v : {-60.0f, -55.0f, -45.0f, -30.0f, -5.1f, -4.9f, 0.0f})
    {
        param->SetValue(v);
        // 7 positions: frame = trunc(6 x (v + 60) / 60 + 0.5)
        EXPECT_EQ(int((v + 60.0f) / 10.0f + 0.5f), CRendering(g, kW, kH).Red(5, 5)) << v;
    }
    meter->SetEnabled(false); // no disabled strip: nothing drawn
    EXPECT_EQ(InactiveWidget::eDisabled, meter->GetInactiveState().GetValue());
    EXPECT_EQ(0u, CRendering(g, kW, kH).At(5, 5));
    meter->SetEnabled(true);
    host.log.clear();
    host.Click(kCX, kCY);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ("B:LeftDown 55,50", host.log[2]);
}
