/*
 * Registers the parser handlers that turn skin elements into layout cells, widgets, fonts and 3D
 * objects, and keeps the context those elements are built in. Open handlers push onto stacks and
 * close handlers pop them; when a stack is empty, the getters fall back to m_state, a flat
 * snapshot that can be captured, restored and saved. A pre-parse table collects the ids that
 * elements refer to, while the parse table does the building. Commands that open widgets wait in
 * an open list until BuildWidgets closes the model and runs them. Collection elements hand their
 * recorded content, a captured state and a shared link to that list to an item factory.
 */
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"

#include <cstring>

#include "Orvel/Core/Command.h"
#include "Orvel/Graphics/FontManager_win32.h"
#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/Layout/TableLayoutCell.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/ModelAttributes.h"
#include "Orvel/SkinEngine/SkinCollections.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUICollectionItems_win32.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using Core::IMessageLog;

namespace
{

// An element handler of the parser bound to the handler object.
class COpenElementCommand : public virtual CSkinParser::IOpenHandler
{
public:
    // Only a pointer to the handler is stored, so the handler has to outlive every parser call
    // that can reach this command.
    COpenElementCommand(CSkinUIElementsHandler& handler, CSkinUIElementsHandler::TOpenElement open)
        : m_handler(&handler), m_open(std::move(open))
    {
    }
    bool Execute(const IConstNamedAttributes& attributes) override { return m_open(*m_handler, attributes); }

private:
    CSkinUIElementsHandler* m_handler;
    CSkinUIElementsHandler::TOpenElement m_open;
};

class CCloseElementCommand : public virtual CSkinParser::ICloseHandler
{
public:
    CCloseElementCommand(CSkinUIElementsHandler& handler, CSkinUIElementsHandler::TCloseElement close)
        : m_handler(&handler), m_close(std::move(close))
    {
    }
    // The callable may wrap a member function such as CloseWidget, which is why the handler is
    // passed as its argument.
    bool Execute() override { return m_close(*m_handler); }

private:
    CSkinUIElementsHandler* m_handler;
    CSkinUIElementsHandler::TCloseElement m_close;
};

// Builds the font used when no element or state supplies one. It starts from the manager's default
// font if there is one, and in both cases the weight is set to 400 and underline is turned off, so
// those two values don't depend on the branch taken.
std::unique_ptr<Graphics::CSharedFont> DefaultStateFont()
{
    Graphics::CFontManager& manager = Graphics::CFontManager::Instance();
    std::unique_ptr<Graphics::CSharedFont> font;
    if (Graphics::IFont* system = Graphics::CFontManager::GetDefaultFont())
        font = std::make_unique<Graphics::CSharedFont>(&manager, *system);
    else
        font = std::make_unique<Graphics::CSharedFont>(&manager);
    font->SetWeight(400);
    font->SetUnderline(false);
    return font;
}

// Gives each state a font object of its own. A null source yields the default font, so the result
// is never null and callers need no check.
std::unique_ptr<Graphics::CSharedFont> CopyFont(const Graphics::CSharedFont* font)
{
    return font ? std::make_unique<Graphics::CSharedFont>(*font) : DefaultStateFont();
}

} // namespace

// ---- CHandlerState ---------------------------------------------------------

CSkinUIElementsHandler::CHandlerState::CHandlerState() : font(DefaultStateFont()) {}

// Written by hand because the font is held by unique ownership and must be duplicated. The cells,
// tables and widgets are copied as plain pointers, so both states refer to the same objects. A
// field added to the state has to be added here and in the assignment operator, or it is silently
// lost on copy.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other)
    : layoutCell(other.layoutCell), layoutPosition(other.layoutPosition), table(other.table),
      tableRow(other.tableRow), tablePosition(other.tablePosition), nativeParent(other.nativeParent),
      lightParent(other.lightParent), lastClosedNative(other.lastClosedNative),
      lastClosedLight(other.lastClosedLight), object3D(other.object3D), font(CopyFont(other.font.get())),
      textColor(other.textColor), lightMode(other.lightMode)
{
}

CSkinUIElementsHandler::CHandlerState&
CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
    if (this == &other)
        return *this;
    layoutCell = other.layoutCell;
    layoutPosition = other.layoutPosition;
    table = other.table;
    tableRow = other.tableRow;
    tablePosition = other.tablePosition;
    nativeParent = other.nativeParent;
    lightParent = other.lightParent;
    lastClosedNative = other.lastClosedNative;
    lastClosedLight = other.lastClosedLight;
    object3D = other.object3D;
    font = CopyFont(other.font.get());
    textColor = other.textColor;
    lightMode = other.lightMode;
    return *this;
}

CSkinUIElementsHandler::CHandlerState::~CHandlerState() = default;

// ---- construction ----------------------------------------------------------

CSkinUIElementsHandler::CSkinUIElementsHandler(IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                               GUI::CResourcesManager* resources, ISkinUI* parentSkinUI,
                                               bool rootLayout)
    : m_parser(parser), m_log(log), m_resources(resources), m_skinUI(skinUI), m_parentSkinUI(parentSkinUI),
      m_modelFactory(std::make_unique<CSkinModelFactory>(
          log, parser, &skinUI->GetSkinModel(), parentSkinUI ? &parentSkinUI->GetSkinModel() : nullptr)),
      m_openListTarget(this), m_rootLayout(rootLayout)
{
    // Registers this class's element handlers only; RegisterParseHandlers also has the model
    // factory register its own.
    Reset();
    RegisterParseTable();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
    // Reset also resets the model factory, so it runs while the factory still exists.
    Reset();
    m_modelFactory.reset();
}

// When there is a parent skin, its model is returned instead of this skin's own.
// CloseCollectionElement makes the same choice when it picks the skin for an item factory.
ISkinModel& CSkinUIElementsHandler::GetLookupModel()
{
    return m_parentSkinUI ? static_cast<ISkinModel&>(m_parentSkinUI->GetSkinModel())
                          : static_cast<ISkinModel&>(m_skinUI->GetSkinModel());
}

void CSkinUIElementsHandler::Log(uint32_t level, const char* text)
{
    LogModelMessage(m_log, level, text);
}

// ---- registration ----------------------------------------------------------

void CSkinUIElementsHandler::RegisterElement(const char* name, TOpenElement open, TCloseElement close)
{
    // Without a parser or a name the registration is skipped without an error.
    if (!m_parser || !name)
        return;
    // Each half is optional: an empty callable registers nothing, so an element can have an open
    // handler and no close handler, as the pre-parse elements do.
    if (open)
        m_parser->RegisterOpenHandler(name, new COpenElementCommand(*this, std::move(open)));
    if (close)
        m_parser->RegisterCloseHandler(name, new CCloseElementCommand(*this, std::move(close)));
}

// All these elements share CloseWidget, so each open handler must push one entry on the widget
// parent, layout cell, font and text colour stacks, null pointers included. If it pushes fewer,
// closing the element pops entries that belong to the enclosing one.
void CSkinUIElementsHandler::RegisterWidgetElements(std::initializer_list<SWidgetElement> elements)
{
    for (const SWidgetElement& element : elements)
        RegisterElement(element.name, element.open, &CSkinUIElementsHandler::CloseWidget);
}

void CSkinUIElementsHandler::RegisterPreParseElement(const char* name, TOpenElement open)
{
    RegisterElement(name, std::move(open), TCloseElement());
}

void CSkinUIElementsHandler::RegisterPreParseHandlers()
{
    m_modelFactory->RegisterPreParseHandlers();
    RegisterPreParseTable();
}

void CSkinUIElementsHandler::RegisterParseHandlers()
{
    m_modelFactory->RegisterParseHandlers();
    RegisterParseTable();
}

void CSkinUIElementsHandler::RegisterPreParseTable()
{
    struct SCollector
    {
        const char* element;
        std::vector<const char*> attributes;
    };
    // Maps each element to the attributes whose values are requested by name during the pre-parse.
    // An element that refers to ids through a new attribute needs it listed here for CollectIds to
    // see it.
    static const SCollector collectors[] = {
        {"TEXT", {"string_id"}},
        {"TEXT_FIELD", {"string_id"}},
        {"TEXT_EDIT_BOX", {"string_id"}},
        {"TOOLTIP", {"string_id"}},
        {"IMAGE_PARAM_BUTTON", {"param_id"}},
        {"IMAGE_PARAM_TOGGLE_SWITCH", {"param_id"}},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", {"param_id"}},
        {"IMAGE_PARAM_SLIDER", {"param_id"}},
        {"IMAGE_PARAM_METER", {"param_id"}},
        {"IMAGE_PARAM_LINEAR_METER", {"param_id"}},
        {"IMAGE_PARAM_KNOB", {"param_id"}},
        {"IMAGE_PARAM_MENU_BUTTON", {"param_id"}},
        {"INVISIBLE_PARAM_MENU_BUTTON", {"param_id"}},
        {"PARAM_TEXT", {"param_id"}},
        {"PARAM_TEXT_EDIT_BOX", {"param_id"}},
        {"INVISIBLE_PARAM_BUTTON", {"param_id"}},
        {"PARAM_TEXT_CONTROL", {"param_id"}},
        {"PARAM_TOOLTIP", {"param_id"}},
        {"XYZ_PARAM_SCRATCH_PAD", {"x_param_id", "y_param_id", "z_param_id"}},
        {"XYZ_IMAGE_PARAM_JOYSTICK", {"x_param_id", "y_param_id", "z_param_id"}},
        {"XY_PARAM_PAD", {"x_param_id", "y_param_id", "z_param_id"}},
        {"COLOR_SCALE", {"param_info_id"}},
        {"RULER", {"param_info_id"}},
        {"GRID", {"x_param_info_id", "y_param_info_id", "z_param_info_id"}},
        {"GRID_3D", {"x_param_info_id", "y_param_info_id", "z_param_info_id"}},
        {"CURVE_GRAPH", {"curve_id"}},
        // its binders read the prefixed forms
        {"XY_CURVES_GRAPH", {"curve_id", "x_curve_id", "y_curve_id"}},
        {"CURVE_GRID", {"curve_id"}},
        {"CURVE_XSCALE", {"curve_id"}},
        {"CURVE_YSCALE", {"curve_id"}},
        {"SURFACE_COLORMAP_2DPLOT", {"surface_id"}},
        {"COLOR_SURFACE_3D", {"surface_id"}},
        {"IMAGE_ACTION_BUTTON", {"action_id", "action"}},
        {"INVISIBLE_ACTION_BUTTON", {"action_id", "action"}},
    };
    for (const SCollector& collector : collectors)
    {
        // The handler keeps this pointer and runs after this method has returned; it stays valid
        // because the table is static.
        const std::vector<const char*>* names = &collector.attributes;
        RegisterPreParseElement(collector.element, [names](CSkinUIElementsHandler& handler,
                                                           const IConstNamedAttributes& attributes)
                                { return handler.CollectIds(attributes, *names); });
    }
    // The same group functions serve both passes: true is passed for the pre-parse here, false for
    // the real parse in RegisterParseTable.
    RegisterImageAndFontElements(*this, true);
    RegisterLayoutElements(*this, true);
    RegisterTextWidgetElements(*this, true);
    RegisterValueWidgetElements(*this, true);
    RegisterGraphWidgetElements(*this, true);
    RegisterSurfaceGraphElements(*this, true);
    Register3DViewElements(*this, true);
    RegisterMenuAndScratchPadElements(*this, true);
    RegisterJoystickAndZoomElements(*this, true);
}

void CSkinUIElementsHandler::RegisterParseTable()
{
    RegisterImageAndFontElements(*this, false);
    RegisterLayoutElements(*this, false);
    RegisterTextWidgetElements(*this, false);
    RegisterValueWidgetElements(*this, false);
    RegisterGraphWidgetElements(*this, false);
    RegisterSurfaceGraphElements(*this, false);
    Register3DViewElements(*this, false);
    RegisterMenuAndScratchPadElements(*this, false);
    RegisterJoystickAndZoomElements(*this, false);
    // Unlike the widget elements, these two close through CloseCollectionElement, which pops no
    // stack, so their open handlers must leave the stacks as they found them.
    RegisterElement(
        "COLLECTION",
        [](CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
        { return handler.OpenCollection(attributes); },
        &CSkinUIElementsHandler::CloseCollection);
    RegisterElement(
        "FOREACH",
        [](CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
        { return handler.OpenForEach(attributes); },
        &CSkinUIElementsHandler::CloseForEach);
}

// Requests the value of each listed attribute that is present and skips the others. A GRID with
// x_param_info_id "a" and z_param_info_id "b" but no y_param_info_id requests "a", then "b". The
// result is true even when there is no exposure to ask, so collecting never reports failure to the
// parser.
bool CSkinUIElementsHandler::CollectIds(const IConstNamedAttributes& attributes,
                                        const std::vector<const char*>& names)
{
    ISkinModelExposure* exposure = m_modelFactory->GetExposure();
    if (!exposure)
        return true;
    for (const char* name : names)
        if (const char* value = attributes.GetAttribute(name))
            exposure->RequestName(value);
    return true;
}

// ---- open list -------------------------------------------------------------

void CSkinUIElementsHandler::AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command)
{
    // The key identifies the command later, so that RemoveOpenCommand can withdraw it before
    // BuildWidgets runs the list.
    m_openList.AddOpenCommand(key, command);
}

void CSkinUIElementsHandler::RemoveOpenCommand(GUI::IChildCreate* key)
{
    m_openList.RemoveOpenCommand(key);
}

// Null selects this handler's own list. The target is copied into the link when GetOpenListLink
// creates it, so a link that already exists keeps its old target.
void CSkinUIElementsHandler::SetOpenListTarget(ISkinWidgetOpenList* target)
{
    m_openListTarget = target ? target : this;
}

// ---- state -----------------------------------------------------------------

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentLayoutCell() const
{
    // The stack top wins over the restored state even if it is null; the state is used only when
    // the stack is empty. The other getters follow the same rule.
    return m_layoutCells.empty() ? m_state.layoutCell : m_layoutCells.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
    return m_tables.empty() ? m_state.table : m_tables.back();
}

GUI::IWidget* CSkinUIElementsHandler::GetCurrentNativeParent() const
{
    return m_widgetParents.empty() ? m_state.nativeParent : m_widgetParents.back().native;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetCurrentLightParent() const
{
    return m_widgetParents.empty() ? m_state.lightParent : m_widgetParents.back().light;
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DObject() const
{
    return m_objects3D.empty() ? m_state.object3D : m_objects3D.back();
}

Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont()
{
    if (!m_fonts.empty())
        return *m_fonts.back();
    // Creates the fallback font on first need, so a reference can always be returned. The
    // reference lasts only until that font is popped or the state is replaced.
    if (!m_state.font)
        m_state.font = DefaultStateFont();
    return *m_state.font;
}

int32_t CSkinUIElementsHandler::GetCurrentTextColor() const
{
    return m_textColors.empty() ? m_state.textColor : m_textColors.back();
}

void CSkinUIElementsHandler::PushLayoutCell(Layout::IGroupLayoutCell* cell)
{
    m_layoutCells.push_back(cell);
}

void CSkinUIElementsHandler::PushTable(Layout::CTableLayoutCell* table)
{
    m_tables.push_back(table);
}

void CSkinUIElementsHandler::PushWidgetParent(GUI::IWidget* native, GUI::ILightWidget* light)
{
    m_widgetParents.push_back(SWidgetParent{native, light});
}

void CSkinUIElementsHandler::PushFont(const Graphics::CSharedFont& font)
{
    // Pushes a copy, so changes an element makes to its font end with that element and don't reach
    // the enclosing one. Passing the current font itself is fine, since the copy is made before
    // the push.
    m_fonts.push_back(std::make_unique<Graphics::CSharedFont>(font));
}

void CSkinUIElementsHandler::PushTextColor(int32_t color)
{
    m_textColors.push_back(color);
}

void CSkinUIElementsHandler::Push3DObject(GUI::OpenGL::I3DObject* object)
{
    m_objects3D.push_back(object);
}

void CSkinUIElementsHandler::PopWidgetParent()
{
    // With no open parent left, the last closed widgets go back to those of the restored state.
    // Otherwise the popped pair becomes the last closed one: with parents A and B open, closing B
    // records B and leaves A current.
    if (m_widgetParents.empty())
    {
        m_lastClosedNative = m_state.lastClosedNative;
        m_lastClosedLight = m_state.lastClosedLight;
        return;
    }
    m_lastClosedNative = m_widgetParents.back().native;
    m_lastClosedLight = m_widgetParents.back().light;
    m_widgetParents.pop_back();
}

// Removes one layout cell, one font and one text colour. Each stack is checked separately, and
// popping an empty one leaves m_state untouched.
void CSkinUIElementsHandler::PopElementState()
{
    if (!m_layoutCells.empty())
        m_layoutCells.pop_back();
    PopTextStyle();
}

void CSkinUIElementsHandler::PopTextStyle()
{
    if (!m_fonts.empty())
        m_fonts.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
}

void CSkinUIElementsHandler::Pop3DObject()
{
    if (!m_objects3D.empty())
        m_objects3D.pop_back();
}

void CSkinUIElementsHandler::PopTable()
{
    if (!m_tables.empty())
        m_tables.pop_back();
}

bool CSkinUIElementsHandler::CloseWidget()
{
    PopWidgetParent();
    PopElementState();
    return true;
}

bool CSkinUIElementsHandler::CloseView3D()
{
    // The view has an entry on the 3D object stack besides the usual widget entries; leaving it
    // there would make later 3D elements attach to a closed view.
    Pop3DObject();
    PopWidgetParent();
    PopElementState();
    return true;
}

bool CSkinUIElementsHandler::Close3DObject()
{
    Pop3DObject();
    return true;
}

bool CSkinUIElementsHandler::CloseLayoutCell()
{
    PopElementState();
    return true;
}

bool CSkinUIElementsHandler::CloseTable()
{
    // A table occupies both the table stack and the layout cell stack, so both are popped.
    PopTable();
    PopElementState();
    return true;
}

bool CSkinUIElementsHandler::CloseTableRow()
{
    // Only the text style is popped, so opening a row must push a font and a colour but no layout
    // cell or table.
    PopTextStyle();
    return true;
}

// Nothing is popped, so opening a tooltip must not leave entries on the stacks.
bool CSkinUIElementsHandler::CloseTooltip()
{
    return true;
}

// Flattens the stacks into one state by taking the current value of each, so content can be built
// later, after the stacks have been unwound. The light mode has no stack and comes straight from
// m_state.
void CSkinUIElementsHandler::CaptureHandlerState(CHandlerState& state) const
{
    state.layoutCell = GetCurrentLayoutCell();
    // The position inside the cell is recorded with it, so that later insertion resumes at this
    // spot and not wherever the cell has moved on to.
    state.layoutPosition = state.layoutCell ? state.layoutCell->GetCurrentCell() : nullptr;
    state.table = GetCurrentTable();
    state.tableRow = state.table ? state.table->GetCurrentRow() : nullptr;
    state.tablePosition = state.table ? state.table->GetCurrentCell() : nullptr;
    state.nativeParent = GetCurrentNativeParent();
    state.lightParent = GetCurrentLightParent();
    state.lastClosedNative = m_lastClosedNative;
    state.lastClosedLight = m_lastClosedLight;
    state.object3D = GetCurrent3DObject();
    state.font = CopyFont(m_fonts.empty() ? m_state.font.get() : m_fonts.back().get());
    state.textColor = GetCurrentTextColor();
    state.lightMode = m_state.lightMode;
}

// Makes the state the fallback for the getters and moves its cell and table back to the recorded
// positions. The stacks are not cleared, so an entry still on one of them hides the restored
// value.
void CSkinUIElementsHandler::RestoreHandlerState(const CHandlerState& state)
{
    m_state = state;
    if (m_state.layoutCell)
        m_state.layoutCell->SetInsertionPoint(m_state.layoutPosition);
    if (m_state.table)
    {
        // The row is selected before the position is set. A null row leaves the table's current
        // row as it is, while the insertion point is set even when it is null.
        if (m_state.tableRow)
            m_state.table->SetCurrentRow(m_state.tableRow);
        m_state.table->SetInsertionPoint(m_state.tablePosition);
    }
    m_lastClosedNative = m_state.lastClosedNative;
    m_lastClosedLight = m_state.lastClosedLight;
}

void CSkinUIElementsHandler::SaveHandlerState(CHandlerState& state) const
{
    // Starts from m_state and ignores the stacks, unlike CaptureHandlerState. Only what may have
    // moved since the restore is refreshed: the last closed widgets and the cell, row and table
    // positions. Restoring the result therefore continues after what has been inserted meanwhile.
    state = m_state;
    state.lastClosedNative = m_lastClosedNative;
    state.lastClosedLight = m_lastClosedLight;
    if (state.layoutCell)
        state.layoutPosition = state.layoutCell->GetCurrentCell();
    if (state.table)
    {
        state.tableRow = state.table->GetCurrentRow();
        state.tablePosition = state.table->GetCurrentCell();
    }
}

void CSkinUIElementsHandler::ResetHandlerState()
{
    // Reset alone leaves m_state as it is, so the fallback context has to be replaced separately
    // here.
    m_state = CHandlerState();
    Reset();
}

// Drops the queued open commands and everything the stacks hold, but keeps m_state, the open list
// target and the upstream link. The stacks hold plain pointers apart from the fonts, so clearing
// them destroys no cell or widget.
void CSkinUIElementsHandler::Reset()
{
    DetachOpenListLink();
    m_openList.Clear();
    m_layoutCells.clear();
    m_tables.clear();
    m_objects3D.clear();
    m_widgetParents.clear();
    m_fonts.clear();
    m_textColors.clear();
    m_lastClosedNative = nullptr;
    m_lastClosedLight = nullptr;
    if (m_modelFactory)
        m_modelFactory->Reset();
}

// ---- building --------------------------------------------------------------

bool CSkinUIElementsHandler::BuildWidgets()
{
    // The model is closed before any open command runs. Its result is only passed on to the
    // caller: the widgets are opened even when it is false.
    const bool result = m_modelFactory->CloseModel();
    // Layout is switched on for a root skin and off for a nested one. The cell comes from m_state,
    // not from the stack of open elements.
    if (m_state.layoutCell)
        m_state.layoutCell->SetLayoutEnabled(m_rootLayout);
    Log(IMessageLog::eInformation, "Building widgets...");
    m_openList.Run();
    // Items created from now on open their widgets themselves.
    DetachOpenListLink();
    return result;
}

std::shared_ptr<SSkinOpenListLink> CSkinUIElementsHandler::GetOpenListLink()
{
    // Created on first use and then shared by the item factories that ask for it, so one change to
    // the link reaches them all. After a detach, the next call makes a new link.
    if (!m_openListLink)
    {
        m_openListLink = std::make_shared<SSkinOpenListLink>();
        m_openListLink->target = m_openListTarget;
        m_openListLink->upstream = m_upstreamOpenListLink;
    }
    return m_openListLink;
}

void CSkinUIElementsHandler::SetUpstreamOpenListLink(std::shared_ptr<SSkinOpenListLink> upstream)
{
    m_upstreamOpenListLink = std::move(upstream);
    // A link already handed out is updated too, so factories that hold it follow the new upstream.
    if (m_openListLink)
        m_openListLink->upstream = m_upstreamOpenListLink;
}

void CSkinUIElementsHandler::DetachOpenListLink()
{
    // A link that forwards to an enclosing skin that has not opened its
    // widgets yet stays with the item factories that hold it: their items
    // queue there and take their commands back from there until that skin
    // builds (its own link then ends this one).
    const bool forwarding = m_upstreamOpenListLink && m_upstreamOpenListLink->GetTarget();
    if (m_openListLink && !forwarding)
        m_openListLink->target = nullptr;
    // This releases only the handler's own reference; factories that hold the link keep it alive.
    m_openListLink.reset();
}

// ---- COLLECTION and FOREACH ------------------------------------------------

bool CSkinUIElementsHandler::OpenCollection(const IConstNamedAttributes& attributes)
{
    // The collection opened here stays pending in the model factory until CloseCollectionElement
    // takes it back with the matching forEach flag.
    return m_modelFactory->OpenCollection(attributes);
}

bool CSkinUIElementsHandler::OpenForEach(const IConstNamedAttributes& attributes)
{
    return m_modelFactory->OpenForEach(attributes);
}

bool CSkinUIElementsHandler::CloseCollection()
{
    return CloseCollectionElement(false);
}

bool CSkinUIElementsHandler::CloseForEach()
{
    return CloseCollectionElement(true);
}

bool CSkinUIElementsHandler::CloseCollectionElement(bool forEach)
{
    if (!m_parser)
        return true;
    void* context = nullptr;
    // Recording ends before anything else is checked, and the unique pointer frees the recorded
    // template if no pending collection turns up.
    std::unique_ptr<IParsedTemplate> content(m_parser->StopRecording(context));
    if (!content)
        return true;
    // Captured while the enclosing elements are still open, so the items get the parent, font and
    // insertion point that applied where the element stands.
    CHandlerState state;
    CaptureHandlerState(state);
    CSkinCollectionBase* pending = m_modelFactory->TakePendingCollection(forEach);
    if (!pending)
        return true;
    // The factory takes over the recorded content. Items are bound to the parent skin if there is
    // one, otherwise to this skin.
    auto factory = std::make_unique<CSkinUICollectionItemFactory>(
        m_parentSkinUI ? *m_parentSkinUI : *m_skinUI, content.release(), m_resources, state,
        m_parser->GetPublicState(), pending->GetId());
    // The link and the factory must both be in place before UpdateItems, so that items created by
    // that call find the factory and can queue their open commands until BuildWidgets runs.
    factory->SetOpenListLink(GetOpenListLink());
    pending->SetItemFactory(factory.release());
    pending->UpdateItems();
    return true;
}

} // namespace Orvel::SkinEngine
