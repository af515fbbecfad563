// The layout interfaces keep their slot orders: every virtual operation sits
// in the virtual table at its place after the interface's first operation.
// Read from the Itanium C++ ABI form of a pointer to a virtual member
// function (gcc on both platforms): the table offset in bytes plus one.
#include <gtest/gtest.h>

#include "Support/VirtualSlots.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/Layout/ILayoutOptions.h"
#include "Orvel/Layout/TableLayoutCell.h"

using namespace Orvel::Layout;
using Orvel::Testing::RelativeSlots;
using Orvel::Testing::SlotOf;
using Orvel::Testing::SlotSequence;

TEST(LayoutInterfaceSlots, LayoutOptions)
{
    EXPECT_EQ(RelativeSlots(&ILayoutOptions::SetVAlign, &ILayoutOptions::SetHAlign,
                            &ILayoutOptions::SetHPosition, &ILayoutOptions::SetVPosition,
                            &ILayoutOptions::SetWidthRatio, &ILayoutOptions::SetHeightRatio,
                            &ILayoutOptions::SetFlex, &ILayoutOptions::GetVAlign, &ILayoutOptions::GetHAlign,
                            &ILayoutOptions::GetHPosition, &ILayoutOptions::GetVPosition,
                            &ILayoutOptions::GetWidthRatio, &ILayoutOptions::GetHeightRatio,
                            &ILayoutOptions::GetFlex, &ILayoutOptions::GetChangedEvents),
              SlotSequence(15));
}

TEST(LayoutInterfaceSlots, LayoutCell)
{
    EXPECT_EQ(RelativeSlots(&ILayoutCell::RemoveAllCells, &ILayoutCell::Layout, &ILayoutCell::LayoutAt,
                            &ILayoutCell::UpdateSize, &ILayoutCell::Arrange, &ILayoutCell::HasParent,
                            &ILayoutCell::SetParent, &ILayoutCell::DetachFromParent,
                            &ILayoutCell::SetDisplayed, &ILayoutCell::IsDisplayed,
                            &ILayoutCell::IsDisplayedInParent, &ILayoutCell::SetActive,
                            &ILayoutCell::IsActive, &ILayoutCell::Relayout),
              SlotSequence(14));
}

TEST(LayoutInterfaceSlots, GroupLayoutCell)
{
    EXPECT_EQ(RelativeSlots(&IGroupLayoutCell::AddCell, &IGroupLayoutCell::RemoveCell,
                            &IGroupLayoutCell::SetInsertionPoint, &IGroupLayoutCell::GetCurrentCell,
                            &IGroupLayoutCell::SetAutoWidth, &IGroupLayoutCell::SetAutoHeight,
                            &IGroupLayoutCell::SetFixedSize, &IGroupLayoutCell::SetInternalAlign,
                            &IGroupLayoutCell::SetInternalHAlign, &IGroupLayoutCell::GetInternalHAlign,
                            &IGroupLayoutCell::SetInternalVAlign, &IGroupLayoutCell::GetInternalVAlign,
                            &IGroupLayoutCell::SetHMargin, &IGroupLayoutCell::GetHMargin,
                            &IGroupLayoutCell::SetVMargin, &IGroupLayoutCell::GetVMargin),
              SlotSequence(16));
}

TEST(LayoutInterfaceSlots, TableLayoutRow)
{
    EXPECT_GE(SlotOf(&ITableLayoutRow::Remove), 0);
}

// The classes' own virtual operations keep their order among themselves (where
// the table lies in the virtual table depends on the overriders before them).
TEST(LayoutInterfaceSlots, GroupAndTableOwnOperations)
{
    EXPECT_EQ(RelativeSlots(&CBaseGroupLayoutCell::SetAutoSize, &CBaseGroupLayoutCell::ComputeContentSize),
              SlotSequence(2));
    EXPECT_EQ(RelativeSlots(&CTableLayoutCell::RemoveRow, &CTableLayoutCell::SetCurrentRow,
                            &CTableLayoutCell::GetCurrentRow),
              SlotSequence(3));
}
