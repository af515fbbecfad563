// The interfaces keep their slot orders: every virtual operation sits in the
// virtual table at its place after the interface's first operation. Read
// from the Itanium C++ ABI form of a pointer to a virtual member function
// (gcc on both platforms): the table offset in bytes plus one.
#include <gtest/gtest.h>

#include "Support/VirtualSlots.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "Orvel/GUI/IButton.h"
#include "Orvel/GUI/ICursor.h"
#include "Orvel/GUI/IEvent.h"
#include "Orvel/GUI/ITargets.h"
#include "Orvel/GUI/IWidget.h"

using namespace Orvel::GUI;
using Orvel::Testing::RelativeSlots;
using Orvel::Testing::SlotOf;
using Orvel::Testing::SlotSequence;

TEST(InterfaceSlots, Object)
{
    EXPECT_EQ(RelativeSlots(&IObject::GetTopLevelHandle, &IObject::SetVisible, &IObject::IsVisible,
                            &IObject::IsShown, &IObject::GetVisibilityChangedEvent, &IObject::SetPosition,
                            &IObject::MoveBy, &IObject::GetPosition, &IObject::BringToFront,
                            &IObject::IsTranslucent, &IObject::SetFocus, &IObject::HasFocus,
                            &IObject::GetFocusChangedEvent, &IObject::SetOpacity, &IObject::GetOpacity,
                            &IObject::GetOpacityChangedEvent, &IObject::GetNativeEvents),
              SlotSequence(17));
}

TEST(InterfaceSlots, SystemObject)
{
    EXPECT_EQ(SlotOf(&ISystemObject::Destroy), 0);
    EXPECT_EQ(RelativeSlots(&ISystemObject::Destroy, &ISystemObject::GetDestroyedEvent,
                            &ISystemObject::IsCreated, &ISystemObject::GetClientSize,
                            &ISystemObject::GetRectangle, &ISystemObject::GetTimerProvider,
                            &ISystemObject::GetThreadInvoker),
              SlotSequence(7));
}

TEST(InterfaceSlots, WidgetBase)
{
    EXPECT_EQ(RelativeSlots(&IWidgetBase::SetAutoFocus, &IWidgetBase::IsAutoFocus, &IWidgetBase::IsMouseOver,
                            &IWidgetBase::HitTest, &IWidgetBase::GetHoverEvent,
                            &IWidgetBase::GetMouseOverChangedEvent, &IWidgetBase::SetMouseSensitive,
                            &IWidgetBase::IsMouseSensitive, &IWidgetBase::InvalidateRect,
                            &IWidgetBase::Invalidate, &IWidgetBase::SetCursor, &IWidgetBase::GetCursor,
                            &IWidgetBase::GetPositionInRoot),
              SlotSequence(13));
    EXPECT_EQ(sizeof(IWidgetBase::EWidgetState), 4u);
}

TEST(InterfaceSlots, Widget)
{
    using ConstDrawer = const Orvel::Graphics::I2DDrawer& (IWidget::*)() const;
    using Drawer = Orvel::Graphics::I2DDrawer& (IWidget::*)();
    EXPECT_EQ(RelativeSlots(&IWidget::GetHandle, &IWidget::InvalidateArea, &IWidget::GetParentWidget,
                            &IWidget::SetParent, &IWidget::CreateChildIterator, &IWidget::PlaceBefore,
                            &IWidget::IsTabStop, &IWidget::SetTabStop, &IWidget::GetPositionInParent,
                            &IWidget::GetScreenPosition, ConstDrawer(&IWidget::GetDrawer),
                            Drawer(&IWidget::GetDrawer), &IWidget::SetEraseBackground,
                            &IWidget::SetOffscreenMode, &IWidget::SetAutoUpdate),
              SlotSequence(15));
}

TEST(InterfaceSlots, WindowProcChildCreateButtonCursor)
{
    EXPECT_EQ(SlotOf(&IWindowProc::CallDefault), 0);
    EXPECT_EQ(SlotOf(&IChildCreate::CreateInWindow), 0);
    EXPECT_EQ(RelativeSlots(&IChildCreate::CreateInWindow, &IChildCreate::CreateInWidget,
                            &IChildCreate::CreateOverLightWidget),
              SlotSequence(3));
    EXPECT_EQ(RelativeSlots(&IButton::SetDefault, &IButton::Click), SlotSequence(2));
    using ConstHandle = HCURSOR (ICursor::*)() const;
    using Handle = HCURSOR (ICursor::*)();
    using ConstClone = ICursor* (ICursor::*)() const;
    using Clone = ICursor* (ICursor::*)();
    EXPECT_EQ(SlotOf(ConstHandle(&ICursor::GetHandle)), 0);
    EXPECT_EQ(RelativeSlots(ConstHandle(&ICursor::GetHandle), Handle(&ICursor::GetHandle),
                            ConstClone(&ICursor::Clone), Clone(&ICursor::Clone)),
              SlotSequence(4));
}

TEST(InterfaceSlots, Events)
{
    EXPECT_EQ(SlotOf(&IEvent::GetNativeEvent), 0);
    EXPECT_EQ(SlotOf(&INativeEvent::GetMessage), 0);
    EXPECT_EQ(RelativeSlots(&INativeEvent::GetMessage, &INativeEvent::GetWParam, &INativeEvent::GetLParam,
                            &INativeEvent::GetHandle, &INativeEvent::GetResult, &INativeEvent::SetResult),
              SlotSequence(6));
    EXPECT_EQ(RelativeSlots(&IKeyEvent::GetKey, &IKeyEvent::GetCharacter, &IKeyEvent::IsModifierDown,
                            &IKeyEvent::GetRepeatCount),
              SlotSequence(4));
    EXPECT_EQ(RelativeSlots(&IHotKeyEvent::GetKey, &IHotKeyEvent::GetModifiers), SlotSequence(2));
    EXPECT_EQ(RelativeSlots(&IMouseEvent::IsModifierDown, &IMouseEvent::IsButtonDown,
                            &IMouseEvent::IsAnyButtonDown),
              SlotSequence(3));
    EXPECT_EQ(RelativeSlots(&IMouseWheelEvent::GetDelta, &IMouseWheelEvent::IsModifierDown), SlotSequence(2));
    EXPECT_GE(SlotOf(&IPositionEvent::GetPosition), 0);
    EXPECT_GE(SlotOf(&ISizeEvent::GetSize), 0);
    EXPECT_GE(SlotOf(&IEnableEvent::IsEnabled), 0);
    EXPECT_GE(SlotOf(&IWindowCreateEvent::GetRectangle), 0);
}

TEST(InterfaceSlots, Targets)
{
    EXPECT_EQ(SlotOf(&IMouseTarget::OnLeftButtonDown), 0);
    EXPECT_EQ(RelativeSlots(&IMouseTarget::OnLeftButtonDown, &IMouseTarget::OnLeftButtonUp,
                            &IMouseTarget::OnLeftClick, &IMouseTarget::OnLeftDoubleClick,
                            &IMouseTarget::OnRightButtonDown, &IMouseTarget::OnRightButtonUp,
                            &IMouseTarget::OnRightClick, &IMouseTarget::OnRightDoubleClick,
                            &IMouseTarget::OnMouseEnter, &IMouseTarget::OnMouseMove,
                            &IMouseTarget::OnMouseHover, &IMouseTarget::OnMouseLeave,
                            &IMouseTarget::OnMouseDrag, &IMouseTarget::OnMouseWheel),
              SlotSequence(14));
    EXPECT_EQ(SlotOf(&IKeyboardTarget::OnKeyDown), 0);
    EXPECT_EQ(RelativeSlots(&IKeyboardTarget::OnKeyDown, &IKeyboardTarget::OnKeyUp,
                            &IKeyboardTarget::OnHotKey, &IKeyboardTarget::WantsKey,
                            &IKeyboardTarget::OnFocusGained, &IKeyboardTarget::OnFocusLost),
              SlotSequence(6));
    EXPECT_EQ(SlotOf(&IWidgetBaseEventsTarget::OnSize), 0);
    EXPECT_EQ(RelativeSlots(&IWidgetBaseEventsTarget::OnSize, &IWidgetBaseEventsTarget::OnMove,
                            &IWidgetBaseEventsTarget::OnEnable, &IWidgetBaseEventsTarget::OnNotification),
              SlotSequence(4));
    EXPECT_EQ(RelativeSlots(&IWidgetEventsTarget::OnCreate, &IWidgetEventsTarget::OnDestroy,
                            &IWidgetEventsTarget::OnUpdate),
              SlotSequence(3));
}
