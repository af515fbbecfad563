/*
 * Draws the image that belongs to the current state of a pushable widget and passes redraw
 * requests upwards. A state change reaches Update, which moves the drawer's index to the new
 * entry; the drawer's redraw event reaches OnDrawerRedraw, which raises it again on the graphics
 * itself. Both paths run through command members that the constructor registers and the destructor
 * unregisters.
 */
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace Detail
{

void ForwardRedraw(Graphics::I2DGraphics& graphics, const Core::C2DRectangle& area)
{
    // The interface that can raise the event is looked up at run time; if the provider lacks it,
    // the area is dropped.
    auto* notify =
        dynamic_cast<Core::TIArgNotify<const Core::C2DRectangle&>*>(&graphics.GetRedrawEventProvider());
    if (notify)
        notify->Notify(area);
}

} // namespace Detail

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(
    Core::TIConstValue<PushableWidget::EStateValue>& state)
    : state(state), updateCommand(this, &CPushableImageWidgetGraphics::Update),
      redrawCommand(this, &CPushableImageWidgetGraphics::OnDrawerRedraw)
{
    drawer.GetCatalog().SetCount(PushableWidget::StateCount);
    state.GetValueChangedEvent().AddListener(&updateCommand);
    drawer.GetRedrawEventProvider().AddListener(&redrawCommand);
    // The changed event reports later changes only, so the starting state is selected here.
    drawer.SetIndex(int32_t(state.GetValue()));
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    // The state outlives this object and would keep a pointer to a destroyed command if it stayed
    // registered.
    drawer.GetRedrawEventProvider().RemoveListener(&redrawCommand);
    state.GetValueChangedEvent().RemoveListener(&updateCommand);
}

void CPushableImageWidgetGraphics::SetImage(int32_t stateIndex, Graphics::ISharedImage* image,
                                            Graphics::ISharedBitmap* mouseMask)
{
    drawer.GetCatalog().SetAlphaImage(stateIndex, image, mouseMask, 255);
    drawer.Invalidate();
}

void CPushableImageWidgetGraphics::UpdateSizeFromImages()
{
    drawer.SizeToLargestImage();
    SetSize(drawer.GetSize());
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface,
                                        const Graphics::ISimple2DRegion* region)
{
    drawer.Draw(surface, region);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point)
{
    return drawer.HitTest(point);
}

bool CPushableImageWidgetGraphics::IsTransparent()
{
    return drawer.IsTransparent();
}

void CPushableImageWidgetGraphics::Update()
{
    drawer.SetIndex(int32_t(state.GetValue()));
}

void CPushableImageWidgetGraphics::OnDrawerRedraw(const Core::C2DRectangle& area)
{
    Detail::ForwardRedraw(*this, area);
}

} // namespace Orvel::DataModel::GUIWidgets
