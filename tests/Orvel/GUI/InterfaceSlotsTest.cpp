// The interfaces keep their slot orders: every virtual operation sits in the
// virtual table at its place after the interface's first operation. Read
// from the Itanium C++ ABI form of a pointer to a virtual member function
// (gcc on both platforms): the table offset in bytes plus one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Orvel/GUI/IButton.h"
#include "Orvel/GUI/ICursor.h"
#include "Orvel/GUI/IEvent.h"
#include "Orvel/GUI/ITargets.h"
#include "Orvel/GUI/IWidget.h"

using namespace Orvel::GUI;

namespace
{
template <class M> std::ptrdiff_t SlotOf(M member)
{
    struct Representation
    {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(M) == sizeof(Representation));
    std::memcpy(&representation, &member, sizeof representation);
    if ((representation.pointer & 1) == 0)
        return -1; // not virtual
    return (representation.pointer - 1) / std::ptrdiff_t(sizeof(void*));
}

// The slots relative to the first one: 0, 1, 2, ... when the order holds.
template <class... M> std::vector<std::ptrdiff_t> Relative(M... members)
{
    std::vector<std::ptrdiff_t> slots{SlotOf(members)...};
    const std::ptrdiff_t first = slots.front();
    for (auto& slot : slots)
        slot -= first;
    return slots;
}

std::vector<std::ptrdiff_t> Sequence(std::ptrdiff_t count)
{
    std::vector<std::ptrdiff_t> slots;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        slots.push_back(i);
    return slots;
}
} // namespace

TEST(InterfaceSlots, Object)
{
    EXPECT_EQ(Relative(&IObject::GetTopLevelHandle, &IObject::SetVisible, &IObject::IsVisible,
                       &IObject::IsShown, &IObject::GetVisibilityChangedEvent, &IObject::SetPosition,
                       &IObject::MoveBy, &IObject::GetPosition, &IObject::BringToFront,
                       &IObject::IsTranslucent, &IObject::SetFocus, &IObject::HasFocus,
                       &IObject::GetFocusChangedEvent, &IObject::SetOpacity, &IObject::GetOpacity,
                       &IObject::GetOpacityChangedEvent, &IObject::GetNativeEvents),
              Sequence(17));
}

TEST(InterfaceSlots, SystemObject)
{
    EXPECT_EQ(SlotOf(&ISystemObject::Destroy), 0);
    EXPECT_EQ(Relative(&ISystemObject::Destroy, &ISystemObject::GetDestroyedEvent, &ISystemObject::IsCreated,
                       &ISystemObject::GetClientSize, &ISystemObject::GetRectangle,
                       &ISystemObject::GetTimerProvider, &ISystemObject::GetThreadInvoker),
              Sequence(7));
}

TEST(InterfaceSlots, WidgetBase)
{
    EXPECT_EQ(Relative(&IWidgetBase::SetAutoFocus, &IWidgetBase::IsAutoFocus, &IWidgetBase::IsMouseOver,
                       &IWidgetBase::HitTest, &IWidgetBase::GetHoverEvent,
                       &IWidgetBase::GetMouseOverChangedEvent, &IWidgetBase::SetMouseSensitive,
                       &IWidgetBase::IsMouseSensitive, &IWidgetBase::InvalidateRect, &IWidgetBase::Invalidate,
                       &IWidgetBase::SetCursor, &IWidgetBase::GetCursor, &IWidgetBase::GetPositionInRoot),
              Sequence(13));
    EXPECT_EQ(sizeof(IWidgetBase::EWidgetState), 4u);
}

TEST(InterfaceSlots, Widget)
{
    using ConstDrawer = const Orvel::Graphics::I2DDrawer& (IWidget::*)() const;
    using Drawer = Orvel::Graphics::I2DDrawer& (IWidget::*)();
    EXPECT_EQ(Relative(&IWidget::GetHandle, &IWidget::InvalidateArea, &IWidget::GetParentWidget,
                       &IWidget::SetParent, &IWidget::CreateChildIterator, &IWidget::PlaceBefore,
                       &IWidget::IsTabStop, &IWidget::SetTabStop, &IWidget::GetPositionInParent,
                       &IWidget::GetScreenPosition, ConstDrawer(&IWidget::GetDrawer),
                       Drawer(&IWidget::GetDrawer), &IWidget::SetEraseBackground, &IWidget::SetOffscreenMode,
                       &IWidget::SetAutoUpdate),
              Sequence(15));
}

TEST(InterfaceSlots, WindowProcChildCreateButtonCursor)
{
    EXPECT_EQ(SlotOf(&IWindowProc::CallDefault), 0);
    EXPECT_EQ(SlotOf(&IChildCreate::CreateInWindow), 0);
    EXPECT_EQ(Relative(&IChildCreate::CreateInWindow, &IChildCreate::CreateInWidget,
                       &IChildCreate::CreateOverLightWidget),
              Sequence(3));
    EXPECT_EQ(Relative(&IButton::SetDefault, &IButton::Click), Sequence(2));
    using ConstHandle = HCURSOR (ICursor::*)() const;
    using Handle = HCURSOR (ICursor::*)();
    using ConstClone = ICursor* (ICursor::*)() const;
    using Clone = ICursor* (ICursor::*)();
    EXPECT_EQ(SlotOf(ConstHandle(&ICursor::GetHandle)), 0);
    EXPECT_EQ(Relative(ConstHandle(&ICursor::GetHandle), Handle(&ICursor::GetHandle),
                       ConstClone(&ICursor::Clone), Clone(&ICursor::Clone)),
              Sequence(4));
}

TEST(InterfaceSlots, Events)
{
    EXPECT_EQ(SlotOf(&IEvent::GetNativeEvent), 0);
    EXPECT_EQ(SlotOf(&INativeEvent::GetMessage), 0);
    EXPECT_EQ(Relative(&INativeEvent::GetMessage, &INativeEvent::GetWParam, &INativeEvent::GetLParam,
                       &INativeEvent::GetHandle, &INativeEvent::GetResult, &INativeEvent::SetResult),
              Sequence(6));
    EXPECT_EQ(Relative(&IKeyEvent::GetKey, &IKeyEvent::GetCharacter, &IKeyEvent::IsModifierDown,
                       &IKeyEvent::GetRepeatCount),
              Sequence(4));
    EXPECT_EQ(Relative(&IHotKeyEvent::GetKey, &IHotKeyEvent::GetModifiers), Sequence(2));
    EXPECT_EQ(
        Relative(&IMouseEvent::IsModifierDown, &IMouseEvent::IsButtonDown, &IMouseEvent::IsAnyButtonDown),
        Sequence(3));
    EXPECT_EQ(Relative(&IMouseWheelEvent::GetDelta, &IMouseWheelEvent::IsModifierDown), Sequence(2));
    EXPECT_GE(SlotOf(&IPositionEvent::GetPosition), 0);
    EXPECT_GE(SlotOf(&ISizeEvent::GetSize), 0);
    EXPECT_GE(SlotOf(&IEnableEvent::IsEnabled), 0);
    EXPECT_GE(SlotOf(&IWindowCreateEvent::GetRectangle), 0);
}

TEST(InterfaceSlots, Targets)
{
    EXPECT_EQ(SlotOf(&IMouseTarget::OnLeftButtonDown), 0);
    EXPECT_EQ(Relative(&IMouseTarget::OnLeftButtonDown, &IMouseTarget::OnLeftButtonUp,
                       &IMouseTarget::OnLeftClick, &IMouseTarget::OnLeftDoubleClick,
                       &IMouseTarget::OnRightButtonDown, &IMouseTarget::OnRightButtonUp,
                       &IMouseTarget::OnRightClick, &IMouseTarget::OnRightDoubleClick,
                       &IMouseTarget::OnMouseEnter, &IMouseTarget::OnMouseMove, &IMouseTarget::OnMouseHover,
                       &IMouseTarget::OnMouseLeave, &IMouseTarget::OnMouseDrag, &IMouseTarget::OnMouseWheel),
              Sequence(14));
    EXPECT_EQ(SlotOf(&IKeyboardTarget::OnKeyDown), 0);
    EXPECT_EQ(Relative(&IKeyboardTarget::OnKeyDown, &IKeyboardTarget::OnKeyUp, &IKeyboardTarget::OnHotKey,
                       &IKeyboardTarget::WantsKey, &IKeyboardTarget::OnFocusGained,
                       &IKeyboardTarget::OnFocusLost),
              Sequence(6));
    EXPECT_EQ(SlotOf(&IWidgetBaseEventsTarget::OnSize), 0);
    EXPECT_EQ(Relative(&IWidgetBaseEventsTarget::OnSize, &IWidgetBaseEventsTarget::OnMove,
                       &IWidgetBaseEventsTarget::OnEnable, &IWidgetBaseEventsTarget::OnNotification),
              Sequence(4));
    EXPECT_EQ(Relative(&IWidgetEventsTarget::OnCreate, &IWidgetEventsTarget::OnDestroy,
                       &IWidgetEventsTarget::OnUpdate),
              Sequence(3));
}
