// The light-widget interfaces keep their slot orders, read from the Itanium
// C++ ABI form of a pointer to a virtual member function (gcc on both
// platforms): the table offset in bytes plus one.
#include <gtest/gtest.h>

#include "Support/VirtualSlots.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/LightWidget.h"

using namespace Orvel::GUI;
using Orvel::Testing::RelativeSlots;
using Orvel::Testing::SlotOf;
using Orvel::Testing::SlotSequence;

TEST(LightWidgetSlots, LightWidgetInterface)
{
    using ConstGraphics = const Orvel::Graphics::I2DGraphics& (ILightWidget::*)() const;
    using Graphics = Orvel::Graphics::I2DGraphics& (ILightWidget::*)();
    EXPECT_EQ(RelativeSlots(&ILightWidget::GetHost, &ILightWidget::GetInputManager, &ILightWidget::SetParent,
                            &ILightWidget::SetHost, &ILightWidget::GetParent, &ILightWidget::AddChild,
                            &ILightWidget::RemoveChild, &ILightWidget::RemoveAllChildren,
                            &ILightWidget::CreateChildIterator, ConstGraphics(&ILightWidget::GetGraphics),
                            Graphics(&ILightWidget::GetGraphics), &ILightWidget::GetRecursiveGraphics,
                            &ILightWidget::GetKeyboardTarget, &ILightWidget::GetMouseTarget,
                            &ILightWidget::GetState, &ILightWidget::SetOffscreenMode,
                            &ILightWidget::IsOffscreenMode),
              SlotSequence(17));
    EXPECT_EQ(SlotOf(&ILightWidget::SetBuffered), -1) << "a helper, not a slot";
}

TEST(LightWidgetSlots, InputManager)
{
    EXPECT_EQ(SlotOf(&IInputManager::SetFocus), 0);
    EXPECT_EQ(RelativeSlots(&IInputManager::SetFocus, &IInputManager::GetFocus, &IInputManager::SetCapture,
                            &IInputManager::GetCapture, &IInputManager::IsCapture),
              SlotSequence(5));
    // Slot 5 is the virtual destructor (two table entries in this ABI); the
    // release of a leaving widget comes after it.
    EXPECT_EQ(SlotOf(&IInputManager::ReleaseWidget), 7);
}

TEST(LightWidgetSlots, LightWidgetOwnOperations)
{
    EXPECT_EQ(RelativeSlots(&CLightWidget::GetScreenPosition, &CLightWidget::GetRedrawRequestEventProvider,
                            &CLightWidget::GetRedrawAreaEventProvider, &CLightWidget::GetKeyboardHandler,
                            &CLightWidget::GetMouseHandler),
              SlotSequence(5));
}
