#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener_win32.h"
#include "Orvel/DataModel/GUIWidgets/ScratchPadControls.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/ImageCatalog_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A thumb image placed by two binders: x from left to right, y from bottom to
// top, its hot spot travelling over the area inset by the margins. One thumb
// image per widget state; the thumb's size is always the normal-state
// image's. Only the thumb is drawn and hit.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Nothing is owned; all three outlive the graphics.
    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state, Controls::IParamControl& x,
                           Controls::IParamControl& y);
    ~CImageJoystickGraphics() override;

    // Drawn by alpha blending at full opacity; the mask (may be null) drives
    // hit testing. A null image empties the state's entry.
    void SetThumbImage(int32_t stateIndex, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask);
    // The image set as the skin's image loader fills it (both forms store
    // alpha-blended thumbs).
    void SetAlphaImage(int32_t stateIndex, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask,
                       uint8_t)
    {
        SetThumbImage(stateIndex, image, mouseMask);
    }
    void SetImage(int32_t stateIndex, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask)
    {
        SetThumbImage(stateIndex, image, mouseMask);
    }
    const Graphics::CImageCatalog& GetCatalog() const { return catalog; }

    // A change moves the thumb and notifies the margin event.
    void SetHMargin(int32_t margin);
    int32_t GetHMargin() const { return hMargin; }
    void SetVMargin(int32_t margin);
    int32_t GetVMargin() const { return vMargin; }
    Core::IEventProvider& GetMarginChangedEvent() { return marginEvent; }
    // The thumb's point that travels (-1: half the normal image's extent).
    void SetHotSpot(const Core::C2DPoint& hotSpot);

    // The thumb's top-left corner for the binders' current positions.
    Core::C2DPoint ComputeThumbPosition();
    // The normal-state image's size.
    Graphics::C2DSize GetThumbSize() const { return catalog.GetImageSize(PushableWidget::eNormal); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

private:
    void OnValueChanged();
    void OnStateChanged() { Invalidate(); }
    void RequestRedraw(const Core::C2DPoint& corner);

    Core::C2DPoint lastPosition;
    Core::C2DPoint hotSpot = Core::C2DPoint(-1, -1);
    Graphics::CImageCatalog catalog;
    Core::TIConstValue<PushableWidget::EStateValue>& state;
    Controls::IParamControl& x;
    Controls::IParamControl& y;
    int32_t hMargin = 0;
    int32_t vMargin = 0;
    Core::TCommand<CImageJoystickGraphics> valueCommand;
    Core::TCommand<CImageJoystickGraphics> stateCommand;
    Core::CEventProvider marginEvent;
};

// A thumb that the user drags inside the widget: its horizontal place shows
// and sets x, its vertical place y; the wheel and "+" / "-" move z. The
// pad's gestures and keys, with drag and key ranges of the inner area, so the
// thumb follows the pointer pixel for pixel. A gesture reaches the joystick
// only when it begins over the thumb. Disabling, hiding or destroying the
// joystick ends a gesture that is still open.
class CGUIImageParamJoystick : public GUI::CLightWidget
{
public:
    // The parameters (not owned) may be null and bound later through the binders.
    CGUIImageParamJoystick(Controls::TParam* x, Controls::TParam* y, Controls::TParam* z);
    ~CGUIImageParamJoystick() override;

    // A double click and "E" open nothing from now on.
    void DisableFineEdit();

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Controls::CParamControl& GetZControl() { return zControl; }
    CPushableWidgetState& GetPushableState() { return state; }
    CImageJoystickGraphics& GetJoystickGraphics() { return graphics; }
    CScratchPadMouseControl& GetMouseControl() { return mouseControl; }
    CScratchPadKeyboardControl& GetKeyboardControl() { return keyboardControl; }
    CParamFineEditOpener& GetMouseFineEditOpener() { return mouseFineEdit; }
    CParamFineEditOpener& GetKeyboardFineEditOpener() { return keyboardFineEdit; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return keyboardControl; }

private:
    void UpdateRanges();
    void OnAvailabilityChanged();

    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Controls::CParamControl zControl;
    CPushableWidgetState state;
    CImageJoystickGraphics graphics;
    // go before the binders their dialogs edit
    CParamFineEditOpener mouseFineEdit;
    CParamFineEditOpener keyboardFineEdit;
    CScratchPadMouseControl mouseControl;
    CScratchPadKeyboardControl keyboardControl;
    Core::TCommand<CGUIImageParamJoystick> rangesCommand;
    Core::TCommand<CGUIImageParamJoystick> availabilityCommand;
};

} // namespace Orvel::DataModel::GUIWidgets
