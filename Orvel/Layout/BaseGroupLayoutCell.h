#pragma once

#include <cstdint>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Layout/LayoutCell.h"
#include "Orvel/Layout/LayoutOptions.h"

namespace Orvel::Layout
{

// One child of a group or of a table row: the child, the holder's own copy of
// its options and whether the holder deletes the child.
struct CLayoutChildEntry
{
    ILayoutCell* cell = nullptr;
    std::unique_ptr<CLayoutOptions> options;
    bool owned = false;
};

// What groups and tables share: margins, fixed size, internal alignment, auto
// width and height, the content size and the relayout command that every
// child's options copy notifies. Margins are kept in -kMaxExtent ..
// kMaxExtent.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
    CBaseGroupLayoutCell(int32_t hMargin, int32_t vMargin);
    ~CBaseGroupLayoutCell() override {}

    // Auto width and auto height together; relayouts unless both already hold
    // the value.
    virtual void SetAutoSize(bool autoSize);
    // Fills the content size: the extent the displayed children need,
    // margins and spacing included. With updateChildren set, each child's
    // UpdateSize runs first and children sized by ratio take nothing.
    virtual void ComputeContentSize(bool updateChildren) = 0;

    // The preferred size: the content size where auto sizing is on, else the
    // fixed size. Only a dirty cell recomputes it.
    void UpdateSize() override;

    void SetAutoWidth(bool autoWidth) override;
    void SetAutoHeight(bool autoHeight) override;
    void SetFixedSize(const Graphics::C2DSize& size) override;
    void SetInternalAlign(const std::pair<int32_t, int32_t>& align) override;
    void SetInternalHAlign(int32_t align) override;
    Core::Align::EHAlign GetInternalHAlign() override
    {
        return static_cast<Core::Align::EHAlign>(internalHAlign);
    }
    void SetInternalVAlign(int32_t align) override;
    Core::Align::EVAlign GetInternalVAlign() override
    {
        return static_cast<Core::Align::EVAlign>(internalVAlign);
    }
    void SetHMargin(int32_t margin) override;
    int32_t GetHMargin() override { return hMargin; }
    void SetVMargin(int32_t margin) override;
    int32_t GetVMargin() override { return vMargin; }

    bool IsAutoWidth() const { return autoWidth; }
    bool IsAutoHeight() const { return autoHeight; }
    const Graphics::C2DSize& GetFixedSize() const { return fixedSize; }
    const Graphics::C2DSize& GetContentSize() const { return contentSize; }

protected:
    // Whether the cell may become a child of this group: not null, without a
    // parent, and neither this group nor one of the groups above it.
    bool CanAdopt(ILayoutCell* cell);
    // Makes the entry's options relayout this group on change.
    void Subscribe(CLayoutChildEntry& entry);
    // Ends the entry: unsubscribes its options, clears the child's parent and
    // deletes the child when the entry owns it and deleteOwned is set.
    void Release(CLayoutChildEntry& entry, bool deleteOwned);

    Core::TCommand<ILayoutCell> relayoutCommand;
    int32_t hMargin;
    int32_t vMargin;
    Graphics::C2DSize fixedSize;
    int32_t internalHAlign = 0;
    int32_t internalVAlign = 0;
    bool autoWidth = true;
    bool autoHeight = true;
    Graphics::C2DSize contentSize;
};

} // namespace Orvel::Layout
