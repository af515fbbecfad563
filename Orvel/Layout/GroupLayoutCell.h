#pragma once

#include <cstdint>
#include <list>

#include "Orvel/Layout/BaseGroupLayoutCell.h"

namespace Orvel::Layout
{

// A row (horizontal), column (vertical) or stack of child cells. A new group
// is dirty and inactive with auto width and height on, so the fixed size
// given here matters once auto sizing is switched off (an empty group with
// auto sizing off is a spacer of that size). Spacing is kept in -kMaxExtent ..
// kMaxExtent.
class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
    CGroupLayoutCell(int32_t fixedWidth = 0, int32_t fixedHeight = 0, int32_t hMargin = 0,
                     int32_t vMargin = 0, int32_t spacing = 0, int32_t layoutType = eLayoutHorizontal);
    // Unsubscribes from every options copy and deletes the owned children.
    ~CGroupLayoutCell() override;

    void RemoveAllCells() override;
    void Arrange(const Core::C2DPoint& origin) override;
    // Children first, then the group itself.
    void SetActive(bool flag) override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
    void RemoveCell(ILayoutCell* cell, bool deleteCell) override;
    void SetInsertionPoint(ILayoutCell* cell) override;
    ILayoutCell* GetCurrentCell() override;

    void ComputeContentSize(bool updateChildren) override;

    void SetLayoutType(int32_t type);
    ELayoutType GetLayoutType() const { return static_cast<ELayoutType>(layoutType); }
    void SetSpacing(int32_t value);
    int32_t GetSpacing() const { return spacing; }

private:
    typedef std::list<CLayoutChildEntry> Entries;

    void ArrangeLine(const Core::C2DPoint& origin, bool horizontal);
    void ArrangeStack(const Core::C2DPoint& origin);

    Entries children;
    Entries::iterator insertionPoint;
    int32_t spacing;
    int32_t layoutType;
};

} // namespace Orvel::Layout
