// The control handler interfaces keep their slot orders (Itanium C++ ABI form
// of a pointer to a virtual member function: the table offset in bytes plus one).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "Orvel/GUI/IControlEventsHandlers.h"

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
} // namespace

TEST(ControlHandlerSlots, ButtonEventsHandler)
{
    EXPECT_EQ(0, SlotOf(&IButtonEventsHandler::OnClicked));
}

TEST(ControlHandlerSlots, DropDownListEventsHandler)
{
    EXPECT_EQ(0, SlotOf(&IDropDownListEventsHandler::OnSelectionEndOk));
    EXPECT_EQ(1, SlotOf(&IDropDownListEventsHandler::OnSelectionChanged));
    EXPECT_EQ(2, SlotOf(&IDropDownListEventsHandler::OnSelectionEndCancel));
}
