/*
 * Exercises the size and redraw notifications of C2DGraphicsBase through a subclass whose drawing
 * methods do nothing. The fixture connects two command objects to the event providers, and these
 * forward to a recorder that counts size events and stores the redraw rectangles. The tests then
 * change or invalidate the graphics and compare the stored size and the recorded events with what
 * they expect.
 */
#include "Orvel/Graphics/2DGraphicsBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "Orvel/Core/Command.h"

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DGraphicsBase;
using Orvel::Graphics::C2DSize;

namespace
{

class CTestGraphics : public C2DGraphicsBase
{
public:
    void Draw(Orvel::Graphics::IDrawSurface&, const Orvel::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint&) override { return false; }
    bool IsTransparent() override { return false; }
};

class CRecorder
{
public:
    void OnSize() { ++sizeCount; }
    void OnRedraw(const C2DRectangle& r) { redraws.push_back(r); }

    int sizeCount = 0;
    std::vector<C2DRectangle> redraws;
};

class GraphicsBase : public ::testing::Test
{
protected:
    GraphicsBase()
        : sizeListener(&recorder, &CRecorder::OnSize), redrawListener(&recorder, &CRecorder::OnRedraw)
    {
        graphics.GetSizeEventProvider().AddListener(&sizeListener);
        graphics.GetRedrawEventProvider().AddListener(&redrawListener);
    }
    ~GraphicsBase() override
    {
        // The listeners are declared after graphics and so are destroyed before it; unregistering
        // here keeps the providers from holding pointers to dead commands.
        graphics.GetSizeEventProvider().RemoveListener(&sizeListener);
        graphics.GetRedrawEventProvider().RemoveListener(&redrawListener);
    }

    CTestGraphics graphics;
    CRecorder recorder;
    Orvel::Core::TCommand<CRecorder> sizeListener;
    Orvel::Core::TArgCommand<CRecorder, const C2DRectangle&> redrawListener;
};

} // namespace

TEST_F(GraphicsBase, StartsEmpty)
{
    EXPECT_EQ(C2DSize(0, 0), graphics.GetSize());
}

TEST_F(GraphicsBase, SetSizeNotifiesOnlyOnChange)
{
    graphics.SetSize(C2DSize(10, 20));
    EXPECT_EQ(C2DSize(10, 20), graphics.GetSize());
    EXPECT_EQ(1, recorder.sizeCount);
    graphics.SetSize(C2DSize(10, 20));
    EXPECT_EQ(1, recorder.sizeCount);
    graphics.SetSize(C2DSize(10, 21));
    EXPECT_EQ(2, recorder.sizeCount);
    // A size change alone asks for no redraw; a caller that wants one has to call Invalidate.
    EXPECT_TRUE(recorder.redraws.empty());
}

TEST_F(GraphicsBase, NegativeComponentsClampToZero)
{
    graphics.SetSize(C2DSize(-3, 5));
    EXPECT_EQ(C2DSize(0, 5), graphics.GetSize());
    EXPECT_EQ(1, recorder.sizeCount);
    graphics.SetSize(C2DSize(0, 5));
    EXPECT_EQ(1, recorder.sizeCount);
    // compared before clamping: the same stored size, notified again
    graphics.SetSize(C2DSize(-3, 5));
    EXPECT_EQ(C2DSize(0, 5), graphics.GetSize());
    EXPECT_EQ(2, recorder.sizeCount);
}

TEST_F(GraphicsBase, InvalidateAsksForTheWholeArea)
{
    // No size is set yet, so this request carries a 0 x 0 rectangle; it is still delivered rather
    // than dropped.
    graphics.Invalidate();
    graphics.SetSize(C2DSize(7, 9));
    graphics.Invalidate();
    ASSERT_EQ(2u, recorder.redraws.size());
    EXPECT_EQ(C2DRectangle(0, 0, 0, 0), recorder.redraws[0]);
    EXPECT_EQ(C2DRectangle(0, 0, 7, 9), recorder.redraws[1]);
}
