// The control handler interfaces keep their slot orders (Itanium C++ ABI form
// of a pointer to a virtual member function: the table offset in bytes plus one).
#include <gtest/gtest.h>

#include "Support/VirtualSlots.h"

#include <cstddef>
#include <cstring>

#include "Orvel/GUI/IControlEventsHandlers.h"

using namespace Orvel::GUI;
using Orvel::Testing::SlotOf;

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
