// The layout containers of the SKIN part (COLUMN, ROW, CELL, LAYER_STACK,
// TABLE, TABLE_ROW) and the layout cells of widgets.

#include "Orvel/Core/Destroy.h"
#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Layout/LayoutOptions.h"
#include "Orvel/Layout/TableLayoutCell.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUILayoutAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;

namespace
{

// Needs a lookup model that has its exposure, because the pointer is dereferenced here. The result
// holds only references, so it is built anew where it is needed and must not outlive the model.
SLayoutPublishing Publishing(CSkinUIElementsHandler& handler)
{
    ISkinModel& model = handler.GetLookupModel();
    return SLayoutPublishing{model, *model.GetExposure()};
}

// Takes a table row out of its table when a collection item goes.
class CTableRowRemover : public virtual Core::IDestroy
{
public:
    // A null row is accepted and makes the destructor do nothing.
    explicit CTableRowRemover(Layout::ITableLayoutRow* row) : m_row(row) {}
    // Not copyable, since two removers for one row would each call Remove on it.
    CTableRowRemover(const CTableRowRemover&) = delete;
    CTableRowRemover& operator=(const CTableRowRemover&) = delete;
    ~CTableRowRemover() override
    {
        if (m_row)
            m_row->Remove();
    }

private:
    Layout::ITableLayoutRow* m_row;
};

// Adds the cell to the current layout cell (the handler state's cell when
// the stack is empty) and makes it the current layout cell. A cell under the
// handler state's cell, or one that no group took, is the skin UI's; deeper
// cells belong to their parents.
bool AddGroupCell(CSkinUIElementsHandler& handler, Layout::ILayoutCell* cell, Layout::IGroupLayoutCell* group,
                  const IConstNamedAttributes& attributes)
{
    Layout::IGroupLayoutCell* parent = handler.GetCurrentLayoutCell();
    // The handler state's cell exists outside the elements being opened, so it is not made the
    // owner of what is put under it. With an empty stack GetCurrentLayoutCell gives that same
    // cell, and parentOwns is false.
    const bool parentOwns = parent && parent != handler.GetHandlerState().layoutCell;
    bool added = false;
    const bool result = AddCellToParent(*cell, parent, parentOwns, attributes, Publishing(handler), added);
    // Gives the cell exactly one owner. Only a cell that was taken by an owning parent is left out
    // here; registering it too would have it deleted twice, and leaving out any other would leak
    // it.
    if (!(added && parentOwns))
        handler.GetSkinUI()->AddLayoutCell(cell);
    // Pushed whatever the result is, so the elements nested in this one land in its cell even
    // after a refused publication. 'cell' and 'group' are the same object, passed as two base
    // types.
    handler.PushLayoutCell(group);
    return result;
}

// Both steps keep their result in a variable and are joined at the end. A refused name therefore
// never skips AddGroupCell, which is what gives the new cell its owner.
bool OpenLayoutContainer(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                         int32_t layoutType)
{
    handler.PushTextStyle(attributes);
    Layout::CGroupLayoutCell* cell = CreateContainerCell(ReadGroupGeometry(attributes), layoutType);
    const bool groupRead = ParseGroupAttributes(*cell, attributes, Publishing(handler));
    const bool added = AddGroupCell(handler, cell, cell, attributes);
    return groupRead && added;
}

bool OpenTable(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    handler.PushTextStyle(attributes);
    Layout::CTableLayoutCell* table = CreateTableCell(ReadGroupGeometry(attributes));
    // Makes the table the current one, where OpenTableRow looks for it when a nested TABLE_ROW
    // opens.
    handler.PushTable(table);
    ParseGroupAlignAttributes(*table, attributes, Publishing(handler));
    return AddGroupCell(handler, table, table, attributes);
}

bool OpenTableRow(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // Pushed before the table is looked up, so the style stack grows by one on the failing path as
    // well.
    handler.PushTextStyle(attributes);
    Layout::CTableLayoutCell* table = handler.GetCurrentTable();
    if (!table)
    {
        handler.Log(Core::IMessageLog::eError, "Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    // Both start as "not given". A height of "50%" gives ratio 0.5 and leaves the pixels at -1;
    // "24" gives 24 pixels and leaves the ratio at -1.
    float ratio = -1.0f;
    int32_t height = -1;
    ReadTableRowHeight(attributes, ratio, height);
    table->AddRow(ratio, height);
    // Rows of the handler state's table are added to a table that was not opened by these
    // elements, so the skin UI gets a remover that takes the row out again. The current row has to
    // be read after AddRow to be the new one.
    if (table == handler.GetHandlerState().table)
        handler.GetSkinUI()->AddDestroyable(new CTableRowRemover(table->GetCurrentRow()));
    return true;
}

// Shared by both widget cell types; PublishWidgetCellVisible is picked by overload. All three
// steps run even if one fails, so false means that something was refused, not that the cell is
// missing.
template <class TCell>
bool AddWidgetCell(CSkinUIElementsHandler& handler, TCell* cell, const IConstNamedAttributes& attributes)
{
    const SLayoutPublishing publishing = Publishing(handler);
    const bool groupRead = ParseGroupAttributes(*cell, attributes, publishing);
    const bool added = AddGroupCell(handler, cell, cell, attributes);
    const bool visible = PublishWidgetCellVisible(*cell, attributes, publishing);
    return groupRead && added && visible;
}

} // namespace

// Registers nothing in the pre-parse pass.
void RegisterLayoutElements(CSkinUIElementsHandler& handler, bool preParse)
{
    if (preParse)
        return;
    handler.RegisterElement(
        "COLUMN",
        [](CSkinUIElementsHandler& h, const IConstNamedAttributes& a)
        { return OpenLayoutContainer(h, a, Layout::eLayoutVertical); },
        &CSkinUIElementsHandler::CloseLayoutCell);
    handler.RegisterElement(
        "ROW",
        [](CSkinUIElementsHandler& h, const IConstNamedAttributes& a)
        { return OpenLayoutContainer(h, a, Layout::eLayoutHorizontal); },
        &CSkinUIElementsHandler::CloseLayoutCell);
    handler.RegisterElement(
        "LAYER_STACK",
        [](CSkinUIElementsHandler& h, const IConstNamedAttributes& a)
        { return OpenLayoutContainer(h, a, Layout::eLayoutStack); },
        &CSkinUIElementsHandler::CloseLayoutCell);
    // The one container whose direction is chosen per element: layout_type "row" lays out like
    // ROW, "layer_stack" like LAYER_STACK, and a missing or unknown value like COLUMN.
    handler.RegisterElement(
        "CELL",
        [](CSkinUIElementsHandler& h, const IConstNamedAttributes& a)
        { return OpenLayoutContainer(h, a, ParseCellLayoutType(a)); },
        &CSkinUIElementsHandler::CloseLayoutCell);
    // OpenTable pushes a table as well as a layout cell, hence a closing function of its own.
    handler.RegisterElement("TABLE", OpenTable, &CSkinUIElementsHandler::CloseTable);
    handler.RegisterElement("TABLE_ROW", OpenTableRow, &CSkinUIElementsHandler::CloseTableRow);
}

// On return the widget's cell is the current layout cell, left there by AddGroupCell, so it has to
// be popped once the widget is done.
bool CSkinUIElementsHandler::MakeLightWidgetLayoutCell(GUI::ILightWidget& widget,
                                                       const IConstNamedAttributes& attributes,
                                                       const Core::C2DPoint& size, bool autoWidth,
                                                       bool autoHeight, bool applySize)
{
    GUI::CLightWidgetLayoutCell* cell = CreateLightWidgetCell(
        &widget, attributes, Graphics::C2DSize(size.x, size.y), autoWidth, autoHeight, applySize);
    return AddWidgetCell(*this, cell, attributes);
}

// Works like the light widget version, but the natural size is always applied, unless both
// automatic flags are on.
bool CSkinUIElementsHandler::MakeNativeWidgetLayoutCell(GUI::IWidget& widget,
                                                        const IConstNamedAttributes& attributes,
                                                        const Core::C2DPoint& size, bool autoWidth,
                                                        bool autoHeight)
{
    GUI::CWidgetLayoutCell* cell = CreateNativeWidgetCell(
        &widget, attributes, Graphics::C2DSize(size.x, size.y), autoWidth, autoHeight, true);
    return AddWidgetCell(*this, cell, attributes);
}

} // namespace Orvel::SkinEngine
