#include <gtest/gtest.h>

#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/GUI/StandardLightWidgets.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Testing;

namespace
{

class CCountedGraphics : public CTestGraphics
{
public:
    CCountedGraphics(int* destroyed) : CTestGraphics(12, 7), destroyed(destroyed) {}
    ~CCountedGraphics() override { ++*destroyed; }
    int* destroyed;
};

} // namespace

TEST(GraphicsLightWidget, ShowsAndOwnsItsGraphics)
{
    int destroyed = 0;
    auto* graphics = new CCountedGraphics(&destroyed);
    {
        LightWidgets::CGraphicsLightWidget widget(graphics);
        EXPECT_EQ(static_cast<Graphics::I2DGraphics*>(graphics), &widget.GetGraphics());
        EXPECT_EQ(Graphics::C2DSize(12, 7), widget.GetSize());
        EXPECT_TRUE(widget.HitTest(Core::C2DPoint(3, 3)));
        EXPECT_EQ(1, int(widget.GetState().GetValue()));
    }
    EXPECT_EQ(1, destroyed);
}

TEST(GraphicsLightWidget, RepaintsWhenItsGraphicsAsks)
{
    CFakeHost host;
    CLightInputManager manager(&host);
    auto* graphics = new CTestGraphics(20, 10);
    LightWidgets::CGraphicsLightWidget widget(graphics);
    widget.SetHost(&host, &manager);
    graphics->Invalidate();
    EXPECT_EQ((std::vector<Core::C2DRectangle>{Core::C2DRectangle(0, 0, 20, 10)}), host.invalidated);
}

TEST(GraphicsLightWidget, WithoutGraphicsItIsEmptyAndNeverHit)
{
    LightWidgets::CGraphicsLightWidget widget(nullptr);
    EXPECT_EQ(Graphics::C2DSize(0, 0), widget.GetSize());
    EXPECT_FALSE(widget.HitTest(Core::C2DPoint(0, 0)));
    EXPECT_TRUE(widget.IsTranslucent());
}
