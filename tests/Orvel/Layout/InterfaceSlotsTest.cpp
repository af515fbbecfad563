// The layout interfaces keep their slot orders: every virtual operation sits
// in the virtual table at its place after the interface's first operation.
// Read from the Itanium C++ ABI form of a pointer to a virtual member
// function (gcc on both platforms): the table offset in bytes plus one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/Layout/ILayoutOptions.h"
#include "Orvel/Layout/TableLayoutCell.h"

using namespace Orvel::Layout;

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

TEST(LayoutInterfaceSlots, LayoutOptions)
{
    EXPECT_EQ(Relative(&ILayoutOptions::SetVAlign, &ILayoutOptions::SetHAlign, &ILayoutOptions::SetHPosition,
                       &ILayoutOptions::SetVPosition, &ILayoutOptions::SetWidthRatio,
                       &ILayoutOptions::SetHeightRatio, &ILayoutOptions::SetFlex, &ILayoutOptions::GetVAlign,
                       &ILayoutOptions::GetHAlign, &ILayoutOptions::GetHPosition,
                       &ILayoutOptions::GetVPosition, &ILayoutOptions::GetWidthRatio,
                       &ILayoutOptions::GetHeightRatio, &ILayoutOptions::GetFlex,
                       &ILayoutOptions::GetChangedEvents),
              Sequence(15));
}

TEST(LayoutInterfaceSlots, LayoutCell)
{
    EXPECT_EQ(Relative(&ILayoutCell::RemoveAllCells, &ILayoutCell::Layout, &ILayoutCell::LayoutAt,
                       &ILayoutCell::UpdateSize, &ILayoutCell::Arrange, &ILayoutCell::HasParent,
                       &ILayoutCell::SetParent, &ILayoutCell::DetachFromParent, &ILayoutCell::SetDisplayed,
                       &ILayoutCell::IsDisplayed, &ILayoutCell::IsDisplayedInParent, &ILayoutCell::SetActive,
                       &ILayoutCell::IsActive, &ILayoutCell::Relayout),
              Sequence(14));
}

TEST(LayoutInterfaceSlots, GroupLayoutCell)
{
    EXPECT_EQ(Relative(&IGroupLayoutCell::AddCell, &IGroupLayoutCell::RemoveCell,
                       &IGroupLayoutCell::SetInsertionPoint, &IGroupLayoutCell::GetCurrentCell,
                       &IGroupLayoutCell::SetAutoWidth, &IGroupLayoutCell::SetAutoHeight,
                       &IGroupLayoutCell::SetFixedSize, &IGroupLayoutCell::SetInternalAlign,
                       &IGroupLayoutCell::SetInternalHAlign, &IGroupLayoutCell::GetInternalHAlign,
                       &IGroupLayoutCell::SetInternalVAlign, &IGroupLayoutCell::GetInternalVAlign,
                       &IGroupLayoutCell::SetHMargin, &IGroupLayoutCell::GetHMargin,
                       &IGroupLayoutCell::SetVMargin, &IGroupLayoutCell::GetVMargin),
              Sequence(16));
}

TEST(LayoutInterfaceSlots, TableLayoutRow)
{
    EXPECT_GE(SlotOf(&ITableLayoutRow::Remove), 0);
}

// The classes' own virtual operations keep their order among themselves (where
// the table lies in the virtual table depends on the overriders before them).
TEST(LayoutInterfaceSlots, GroupAndTableOwnOperations)
{
    EXPECT_EQ(Relative(&CBaseGroupLayoutCell::SetAutoSize, &CBaseGroupLayoutCell::ComputeContentSize),
              Sequence(2));
    EXPECT_EQ(Relative(&CTableLayoutCell::RemoveRow, &CTableLayoutCell::SetCurrentRow,
                       &CTableLayoutCell::GetCurrentRow),
              Sequence(3));
}
