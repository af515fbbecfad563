// The menu interface keeps its slot order; the first slot is the table's first.
#include <gtest/gtest.h>

#include "Orvel/GUI/Menu_win32.h"
#include "Support/VirtualSlots.h"

using Orvel::GUI::IMenu;
using Orvel::Testing::SlotOf;

TEST(InterfaceSlots, Menu)
{
    EXPECT_EQ(0, SlotOf(&IMenu::GetTitle));
    EXPECT_EQ(1, SlotOf(&IMenu::AddTextItem));
    EXPECT_EQ(2, SlotOf(&IMenu::AddItem));
    EXPECT_EQ(3, SlotOf(&IMenu::AddSeparator));
    EXPECT_EQ(4, SlotOf(&IMenu::AddSubMenu));
    EXPECT_EQ(5, SlotOf(&IMenu::RemoveAllItems));
    EXPECT_EQ(6, SlotOf(&IMenu::SetItemChecked));
    EXPECT_EQ(7, SlotOf(&IMenu::GetHandle));
}
