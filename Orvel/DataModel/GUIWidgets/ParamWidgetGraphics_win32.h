#pragma once

#include <cstdint>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Value.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetMath.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace Detail
{

// Passes a redraw area on to the redraw event of 'graphics'.
void ForwardRedraw(Graphics::I2DGraphics& graphics, const Core::C2DRectangle& area);

} // namespace Detail

// One whole image per pushable state (entry i = state i), the entry of the
// current state drawn; an empty entry draws nothing.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The state is not owned and outlives the graphics.
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CPushableImageWidgetGraphics() override;

    // Drawn by alpha blending at full opacity; the mask (may be null) drives
    // hit testing.
    void SetImage(int32_t stateIndex, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask);
    // The largest width and height over the state images.
    void UpdateSizeFromImages();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    const Graphics::CMultiImageDrawer& GetDrawer() const { return drawer; }

private:
    void Update();
    void OnDrawerRedraw(const Core::C2DRectangle& area);

    Core::TIConstValue<PushableWidget::EStateValue>& state;
    Graphics::CMultiImageDrawer drawer;
    Core::TCommand<CPushableImageWidgetGraphics> updateCommand;
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> redrawCommand;
};

// A film strip per state (strip i = state i) showing the binder's position
// as the nearest of its frames. Setting the frame count also sets the
// binder's positions count, so the widget moves in as many positions as it
// has frames. A frame count below 1 is taken as 1.
template <class E, int32_t N> class TParamFilmStripGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Neither the viewer nor the state is owned; both outlive the graphics.
    TParamFilmStripGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<E>& state)
        : viewer(viewer), state(state), updateCommand(this, &TParamFilmStripGraphics::Update),
          redrawCommand(this, &TParamFilmStripGraphics::OnDrawerRedraw)
    {
        drawer.GetCatalog().SetCount(N);
        drawer.SetFrameCount(frameCount);
        viewer.GetPositionChangedEvent().AddListener(&updateCommand);
        state.GetValueChangedEvent().AddListener(&updateCommand);
        drawer.GetRedrawEventProvider().AddListener(&redrawCommand);
        Update();
    }
    ~TParamFilmStripGraphics() override
    {
        drawer.GetRedrawEventProvider().RemoveListener(&redrawCommand);
        state.GetValueChangedEvent().RemoveListener(&updateCommand);
        viewer.GetPositionChangedEvent().RemoveListener(&updateCommand);
    }

    void SetFrameCount(int32_t count)
    {
        const int32_t n = SanitizeFrameCount(count);
        drawer.GetCatalog().SetCount(N);
        viewer.SetPositionsCount(n);
        frameCount = n;
        drawer.SetFrameCount(n);
        Update();
    }
    int32_t GetFrameCount() const { return frameCount; }
    void SetHorizontalStrip(bool horizontal) { drawer.SetVertical(!horizontal); }
    // Drawn by alpha blending at full opacity; the mask (may be null) drives
    // hit testing.
    void SetStripImage(int32_t stateIndex, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask)
    {
        drawer.GetCatalog().SetAlphaImage(stateIndex, image, mouseMask, 255);
        drawer.Invalidate();
    }
    // One frame of the largest strip.
    void UpdateSizeFromFrames()
    {
        drawer.UpdateFrameSize();
        C2DGraphicsBase::SetSize(drawer.GetSize());
    }

    void SetSize(const Graphics::C2DSize& size) override
    {
        drawer.SetSize(size);
        C2DGraphicsBase::SetSize(size);
    }
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        drawer.Draw(surface, region);
    }
    bool HitTest(const Core::C2DPoint& point) override { return drawer.HitTest(point); }
    bool IsTransparent() override { return drawer.IsTransparent(); }

    const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return drawer; }

private:
    void Update()
    {
        drawer.SetFrame(FrameForPosition(viewer.GetParamPosition(), frameCount));
        drawer.SetImageIndex(int32_t(state.GetValue()));
    }
    void OnDrawerRedraw(const Core::C2DRectangle& area) { Detail::ForwardRedraw(*this, area); }

    Controls::IParamViewer& viewer;
    Core::TIConstValue<E>& state;
    Graphics::CMultiFilmStripDrawer drawer;
    int32_t frameCount = 2;
    Core::TCommand<TParamFilmStripGraphics> updateCommand;
    Core::TArgCommand<TParamFilmStripGraphics, const Core::C2DRectangle&> redrawCommand;
};

// The knob's and the image button's film strips: one per pushable state.
class CParamKnobGraphics
    : public TParamFilmStripGraphics<PushableWidget::EStateValue, PushableWidget::StateCount>
{
public:
    using TParamFilmStripGraphics::TParamFilmStripGraphics;
};

// The image meter's film strips: disabled and normal.
class CGUIImageParamMeterGraphics
    : public TParamFilmStripGraphics<InactiveWidget::EStateValue, InactiveWidget::StateCount>
{
public:
    using TParamFilmStripGraphics::TParamFilmStripGraphics;
};

} // namespace Orvel::DataModel::GUIWidgets
