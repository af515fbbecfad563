// The light-widget interfaces keep their slot orders, read from the Itanium
// C++ ABI form of a pointer to a virtual member function (gcc on both
// platforms): the table offset in bytes plus one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/LightWidget.h"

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
        return -1;
    return (representation.pointer - 1) / std::ptrdiff_t(sizeof(void*));
}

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

TEST(LightWidgetSlots, LightWidgetInterface)
{
    using ConstGraphics = const Orvel::Graphics::I2DGraphics& (ILightWidget::*)() const;
    using Graphics = Orvel::Graphics::I2DGraphics& (ILightWidget::*)();
    EXPECT_EQ(Relative(&ILightWidget::GetHost, &ILightWidget::GetInputManager, &ILightWidget::SetParent,
                       &ILightWidget::SetHost, &ILightWidget::GetParent, &ILightWidget::AddChild,
                       &ILightWidget::RemoveChild, &ILightWidget::RemoveAllChildren,
                       &ILightWidget::CreateChildIterator, ConstGraphics(&ILightWidget::GetGraphics),
                       Graphics(&ILightWidget::GetGraphics), &ILightWidget::GetRecursiveGraphics,
                       &ILightWidget::GetKeyboardTarget, &ILightWidget::GetMouseTarget,
                       &ILightWidget::GetState, &ILightWidget::SetOffscreenMode,
                       &ILightWidget::IsOffscreenMode),
              Sequence(17));
    EXPECT_EQ(SlotOf(&ILightWidget::SetBuffered), -1) << "a helper, not a slot";
}

TEST(LightWidgetSlots, InputManager)
{
    EXPECT_EQ(SlotOf(&IInputManager::SetFocus), 0);
    EXPECT_EQ(Relative(&IInputManager::SetFocus, &IInputManager::GetFocus, &IInputManager::SetCapture,
                       &IInputManager::GetCapture, &IInputManager::IsCapture),
              Sequence(5));
    // Slot 5 is the virtual destructor (two table entries in this ABI); the
    // release of a leaving widget comes after it.
    EXPECT_EQ(SlotOf(&IInputManager::ReleaseWidget), 7);
}

TEST(LightWidgetSlots, LightWidgetOwnOperations)
{
    EXPECT_EQ(Relative(&CLightWidget::GetScreenPosition, &CLightWidget::GetRedrawRequestEventProvider,
                       &CLightWidget::GetRedrawAreaEventProvider, &CLightWidget::GetKeyboardHandler,
                       &CLightWidget::GetMouseHandler),
              Sequence(5));
}
