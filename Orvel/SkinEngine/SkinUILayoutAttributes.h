#pragma once

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/Layout/ILayoutOptions.h"
#include "Orvel/Layout/TableLayoutCell.h"

// The layout attributes of SKIN elements and the layout values they publish
// under "<id>.<name>" into a skin model. A value is published only when the
// exposure says that the skin refers to its name; the publications of one
// routine stop at the first one the model refuses (its name is taken), and
// the routine answers false. Numbers that do not parse leave the defaults.

namespace Orvel::SkinEngine
{

class ISkinModel;
class ISkinModelExposure;

// Where an element's layout values go.
struct SLayoutPublishing
{
    ISkinModel& model;
    const ISkinModelExposure& exposure;
};

// "layout_type" of a "CELL" or a widget cell: "row" 0, "layer_stack" 2,
// anything else 1.
int32_t ParseCellLayoutType(const Containers::IConstNamedAttributes& attributes);

// The size and spacing attributes of a container, table or widget cell.
// Sizes are held to 0 and above; "N%" counts as a given N.
struct SGroupGeometry
{
    int32_t width = 0;
    int32_t height = 0;
    bool widthGiven = false;
    bool heightGiven = false;
    int32_t hMargin = 0;
    int32_t vMargin = 0;
    int32_t spacing = 0;
    int32_t hSpacing = 0;
    int32_t vSpacing = 0;
};
SGroupGeometry ReadGroupGeometry(const Containers::IConstNamedAttributes& attributes);

// Automatic width and height on except for the given dimensions; the fixed
// size is the given size, -1 for a dimension not given.
void ApplyGroupAutoSize(Layout::IGroupLayoutCell& cell, const SGroupGeometry& geometry);

// A "COLUMN" (1), "ROW" (0), "LAYER_STACK" (2) or "CELL" group of the
// geometry, sized as ApplyGroupAutoSize says (owned by the caller; its group
// attributes are not read yet).
Layout::CGroupLayoutCell* CreateContainerCell(const SGroupGeometry& geometry, int32_t layoutType);
// A "TABLE" of the geometry, sized likewise (owned by the caller).
Layout::CTableLayoutCell* CreateTableCell(const SGroupGeometry& geometry);

// "h_align", "v_align", "h_position", "v_position", "width" and "height"
// ratios ("N%"), "flex"; publishes h_align, v_align and flex. Nothing
// without options.
bool ApplyChildLayoutOptions(Layout::ILayoutOptions* options,
                             const Containers::IConstNamedAttributes& attributes,
                             const SLayoutPublishing& publishing);
// "internal_h_align", "internal_v_align" and "display"; publishes
// h_margin, v_margin, internal_h_align, internal_v_align and display.
bool ParseGroupAlignAttributes(Layout::IGroupLayoutCell& cell,
                               const Containers::IConstNamedAttributes& attributes,
                               const SLayoutPublishing& publishing);
// ParseGroupAlignAttributes, then publishes layout_type and (when all went
// well) spacing.
bool ParseGroupAttributes(Layout::CGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes,
                          const SLayoutPublishing& publishing);

// Adds the cell to the parent with default options read from the
// attributes (ApplyChildLayoutOptions); 'parentOwns' makes the parent delete
// it. 'added' tells whether the parent took the cell. True without a parent.
bool AddCellToParent(Layout::ILayoutCell& cell, Layout::IGroupLayoutCell* parent, bool parentOwns,
                     const Containers::IConstNamedAttributes& attributes, const SLayoutPublishing& publishing,
                     bool& added);

// "height" of a "TABLE_ROW": "N%" gives the ratio N / 100, any other number
// the height in pixels; -1 for what is not given.
void ReadTableRowHeight(const Containers::IConstNamedAttributes& attributes, float& heightRatio,
                        int32_t& fixedHeight);

// The cell of a widget: margins, spacing and layout type from the
// attributes, automatic sizes from the flags and, unless both are on and
// when applySize is set, the natural size as fixed size. Owned by the
// caller; its group attributes are not read yet.
GUI::CLightWidgetLayoutCell* CreateLightWidgetCell(GUI::ILightWidget* widget,
                                                   const Containers::IConstNamedAttributes& attributes,
                                                   const Graphics::C2DSize& size, bool autoWidth,
                                                   bool autoHeight, bool applySize);
GUI::CWidgetLayoutCell* CreateNativeWidgetCell(GUI::IWidget* widget,
                                               const Containers::IConstNamedAttributes& attributes,
                                               const Graphics::C2DSize& size, bool autoWidth, bool autoHeight,
                                               bool applySize);
// Publishes "<id>.visible" (the widget's visibility with its cell).
bool PublishWidgetCellVisible(GUI::CLightWidgetLayoutCell& cell,
                              const Containers::IConstNamedAttributes& attributes,
                              const SLayoutPublishing& publishing);
bool PublishWidgetCellVisible(GUI::CWidgetLayoutCell& cell,
                              const Containers::IConstNamedAttributes& attributes,
                              const SLayoutPublishing& publishing);

} // namespace Orvel::SkinEngine
