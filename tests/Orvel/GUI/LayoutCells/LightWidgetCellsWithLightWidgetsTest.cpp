// The light widget layout cells with the toolkit's own light widgets.

#include <gtest/gtest.h>

#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Graphics/2DGraphicsBase.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::Layout;
using Core::C2DPoint;
using Graphics::C2DSize;

namespace
{

class CPlainGraphics : public Graphics::C2DGraphicsBase
{
public:
    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }
};

class CBoxWidget : public CLightWidget
{
public:
    explicit CBoxWidget(C2DSize size)
    {
        graphics.SetSize(size);
        ConnectGraphics();
    }
    ~CBoxWidget() override { DisconnectGraphics(); }
    Graphics::I2DGraphics& GetGraphics() override { return graphics; }

private:
    CPlainGraphics graphics;
};

} // namespace

TEST(LightWidgetCellsWithLightWidgets, ATreeOfWidgetsFollowsItsCells)
{
    // a column (margin 2, spacing 3) holding a 40 x 20 box, and a 60 x 30 box
    // that holds two 10 x 10 boxes in a row (margins 4 and 5, spacing 1)
    CBoxWidget root({100, 100});
    auto* first = new CBoxWidget({40, 20});
    auto* panel = new CBoxWidget({60, 30});
    auto* a = new CBoxWidget({10, 10});
    auto* b = new CBoxWidget({10, 10});
    root.AddChild(first, true);
    root.AddChild(panel, true);
    panel->AddChild(a, true);
    panel->AddChild(b, true);

    CGroupLayoutCell column(0, 0, 2, 2, 3, eLayoutVertical);
    auto* firstCell = new CLightWidgetLayoutCell(first, 0, 0, 0, eLayoutHorizontal);
    auto* panelCell = new CLightWidgetLayoutCell(panel, 4, 5, 1, eLayoutHorizontal);
    CLayoutOptions left;
    left.SetHAlign(0);
    column.AddCell(firstCell, left, true);
    column.AddCell(panelCell, left, true);
    panelCell->AddCell(new CLightWidgetLayoutCell(a, 0, 0, 0, eLayoutHorizontal), CLayoutOptions(), true);
    CLayoutOptions bottom;
    bottom.SetVAlign(2);
    panelCell->AddCell(new CLightWidgetLayoutCell(b, 0, 0, 0, eLayoutHorizontal), bottom, true);
    column.SetActive(true);

    // column: 2 + 20 + 3 + 30 + 2 = 57 high, max(40, 60) + 4 = 64 wide
    EXPECT_EQ(C2DSize(64, 57), column.GetSize());
    EXPECT_EQ(C2DPoint(2, 2), first->GetPosition());
    EXPECT_EQ(C2DPoint(2, 25), panel->GetPosition());
    EXPECT_EQ(C2DSize(60, 30), panel->GetSize());
    // inside the panel: a centred vertically ((30 - 10) / 2), b at the bottom margin
    EXPECT_EQ(C2DPoint(4, 10), a->GetPosition());
    EXPECT_EQ(C2DPoint(15, 15), b->GetPosition());
    EXPECT_EQ(C2DPoint(17, 40), b->GetPositionInRoot()); // the root is at (0, 0)

    // a width ratio resizes the widget's graphics at the next arrangement
    auto* ratioWidget = new CBoxWidget({5, 5});
    root.AddChild(ratioWidget, true);
    CLayoutOptions half;
    half.SetWidthRatio(0.5f);
    ILayoutOptions* options =
        column.AddCell(new CLightWidgetLayoutCell(ratioWidget, 0, 0, 0, eLayoutHorizontal), half, true);
    ASSERT_NE(nullptr, options);
    EXPECT_EQ(C2DSize(30, 5), ratioWidget->GetGraphics().GetSize()); // (64 - 4) x 0.5
    panelCell->SetDisplayed(false);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(a->IsVisible());
    panelCell->SetDisplayed(true);
    EXPECT_TRUE(a->IsVisible());
}
