#pragma once

#include <cstdint>

#include "Orvel/Core/Dirty.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Layout/ILayoutCell.h"

namespace Orvel::Layout
{

// The base of every cell: dirty flag, position, size, parent, active and
// displayed flags, and the relayout that travels upward only while sizes
// change. A new cell is dirty, inactive and displayed, at (0, 0), 0 x 0.
//
// Sizes are kept in 0 .. kMaxExtent and positions in -kMaxCoordinate ..
// kMaxCoordinate (LayoutArithmetic.h). A relayout asked for while the cell is
// already laying out (from a listener of a size or option change) runs after
// the current one, at most kMaxRelayoutPasses times in a row, so a change
// event that triggers another relayout cannot recurse without end.
//
// A cell destroyed while still in a group leaves the group first.
class CLayoutCell : public virtual ILayoutCell
{
public:
    static constexpr int kMaxRelayoutPasses = 8;

    CLayoutCell();
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;
    ~CLayoutCell() override;

    Graphics::C2DSize GetSize() const override { return size; }
    Core::IEventProvider& GetSizeEventProvider() override { return sizeChangedEvent; }
    // Stores the size (each dimension clamped to 0 .. kMaxExtent), marks the
    // cell dirty and notifies the size event; nothing when it is unchanged.
    // It does not relayout.
    void SetSize(const Graphics::C2DSize& newSize) override;

    void Layout() override;
    void LayoutAt(const Core::C2DPoint& position) override;
    bool HasParent() override { return parent != nullptr; }
    void SetParent(IGroupLayoutCell* group) override { parent = group; }
    void DetachFromParent() override;
    void SetDisplayed(bool flag) override;
    bool IsDisplayed() override { return displayed; }
    bool IsDisplayedInParent() override;
    void SetActive(bool flag) override;
    bool IsActive() override { return active; }
    void Relayout() override;

    // Where the cell was last arranged.
    const Core::C2DPoint& GetPosition() const { return position; }
    IGroupLayoutCell* GetParent() const { return parent; }
    bool IsDirty() const { return dirty.IsDirty(); }

protected:
    void SetDirty() { dirty.SetDirty(); }
    void ClearDirty() { dirty.ClearDirty(); }
    // Stores the arranged position (clamped to the coordinate range).
    void StorePosition(const Core::C2DPoint& at);

    // Marks the cell as laying out for its lifetime: relayouts asked for
    // meanwhile wait for the outermost scope to end.
    class CBusyScope
    {
    public:
        explicit CBusyScope(CLayoutCell& cell) : cell(cell) { ++cell.busy; }
        CBusyScope(const CBusyScope&) = delete;
        CBusyScope& operator=(const CBusyScope&) = delete;
        ~CBusyScope() { cell.LeaveBusy(); }

    private:
        CLayoutCell& cell;
    };

private:
    void RelayoutPass();
    void LeaveBusy();

    Core::CDirty dirty;
    Core::C2DPoint position;
    Graphics::C2DSize size;
    IGroupLayoutCell* parent = nullptr;
    Core::CEventProvider sizeChangedEvent;
    bool active = false;
    bool displayed = true;
    bool displayChanged = false;
    int busy = 0;
    bool relayoutPending = false;
};

} // namespace Orvel::Layout
