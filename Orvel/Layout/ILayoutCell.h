#pragma once

#include <cstdint>
#include <utility>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/Align.h"
#include "Orvel/Graphics/I2DGraphics.h"

namespace Orvel::Layout
{

class CLayoutOptions;
class IGroupLayoutCell;
class ILayoutOptions;

// How a group lines its children up. Other values leave the children where
// they are.
enum ELayoutType : int32_t
{
    eLayoutHorizontal = 0,
    eLayoutVertical = 1,
    eLayoutStack = 2
};

// The value list under which the layout type is exposed as a parameter.
constexpr const char* kLayoutTypeValueList = "horizontal;vertical;stack";

// A rectangle placed by the layout engine: its size (whole pixels) comes from
// UpdateSize, its position from Arrange. A cell is destroyed through the
// destructor of its size face.
class ILayoutCell : public virtual Graphics::I2DSize, public virtual Graphics::IConst2DSize
{
public:
    // Removes every child, each after its own children, deleting the owned ones.
    virtual void RemoveAllCells() = 0;
    // LayoutAt at the cell's current position.
    virtual void Layout() = 0;
    // UpdateSize, then Arrange at the position.
    virtual void LayoutAt(const Core::C2DPoint& position) = 0;
    // Recomputes the preferred size and stores it as the cell's size.
    virtual void UpdateSize() = 0;
    // Places the cell at the position, sizes and places its children.
    virtual void Arrange(const Core::C2DPoint& position) = 0;
    virtual bool HasParent() = 0;
    // Stores the owning group (no other effect).
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // Leaves the owning group without being deleted; no-op without a parent.
    virtual void DetachFromParent() = 0;
    virtual void SetDisplayed(bool displayed) = 0;
    virtual bool IsDisplayed() = 0;
    // Displayed, and so are all the groups above it.
    virtual bool IsDisplayedInParent() = 0;
    // Switches relayout on or off; switching it on lays a dirty cell out.
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() = 0;
    // Reacts to a change: recomputes the size and arranges the cell, or hands
    // the work to the parent when the size changed.
    virtual void Relayout() = 0;
    ~ILayoutCell() override {}

    // Layout switched on or off for the cell and, for a group, its children.
    void SetLayoutEnabled(bool enabled) { SetActive(enabled); }
};

// A cell that holds children, each with its own options.
class IGroupLayoutCell : public virtual ILayoutCell
{
public:
    // Inserts a child with a copy of the options and returns the group's own
    // copy (through which the child's options change later); null for a null
    // cell, and for a cell that already has a parent or would contain the group.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) = 0;
    // Removes a child; deletes it when the group owns it and deleteCell is set.
    virtual void RemoveCell(ILayoutCell* cell, bool deleteCell) = 0;
    // The next AddCell inserts just after the cell; null: at the front.
    virtual void SetInsertionPoint(ILayoutCell* cell) = 0;
    // The child just before the insertion point; null when there is none.
    virtual ILayoutCell* GetCurrentCell() = 0;
    // Width from the content (true) or the fixed width (false).
    virtual void SetAutoWidth(bool autoWidth) = 0;
    virtual void SetAutoHeight(bool autoHeight) = 0;
    // The size used where auto width or auto height is off.
    virtual void SetFixedSize(const Graphics::C2DSize& size) = 0;
    // Internal horizontal and vertical alignment together.
    virtual void SetInternalAlign(const std::pair<int32_t, int32_t>& align) = 0;
    // Where the content as a whole sits when the group is wider than it.
    virtual void SetInternalHAlign(int32_t align) = 0;
    virtual Core::Align::EHAlign GetInternalHAlign() = 0;
    virtual void SetInternalVAlign(int32_t align) = 0;
    virtual Core::Align::EVAlign GetInternalVAlign() = 0;
    virtual void SetHMargin(int32_t margin) = 0;
    virtual int32_t GetHMargin() = 0;
    virtual void SetVMargin(int32_t margin) = 0;
    virtual int32_t GetVMargin() = 0;
    ~IGroupLayoutCell() override {}
};

} // namespace Orvel::Layout
