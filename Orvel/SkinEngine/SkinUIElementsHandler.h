#pragma once

// The SKIN element handler: turns the SKIN part of a skin file into widgets,
// layout cells and 3-D objects registered into a skin UI. Windows only (the
// widgets and fonts it handles are GDI objects); included by "_win32" files.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/Graphics/Font_win32.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinWidgetOpenList.h"
#include "Orvel/SkinEngine/WidgetOpenCommands.h"

namespace Orvel::GUI
{
class CCursor;
class CResourcesManager;
class IChildCreate;
class ICreatableWidget;
class ILightWidget;
class IObject;
class IWidget;
class IWidgetBase;
namespace OpenGL
{
class I3DObject;
} // namespace OpenGL
} // namespace Orvel::GUI

namespace Orvel::Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Orvel::Graphics

namespace Orvel::Layout
{
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ITableLayoutRow;
} // namespace Orvel::Layout

namespace Orvel::DataModel::Controls
{
class CParamViewerConfig;
} // namespace Orvel::DataModel::Controls

namespace Orvel::SkinEngine
{

class CSkinParser;
class ISkinUI;

// The open list on which the collection items of a skin queue their open
// commands until that skin has built its widgets: shared by the handler and
// its item factories, cleared by the handler's BuildWidgets and destructor,
// so no item reaches a list that has run or is gone.
struct SSkinOpenListLink
{
    ISkinWidgetOpenList* target = nullptr;
    // Set when the target forwards to the list of an enclosing skin (the
    // link of a collection item's handler): the target serves only while
    // that skin's link does.
    std::shared_ptr<SSkinOpenListLink> upstream;
    // The list to queue on now, or null when items open their widgets at once.
    ISkinWidgetOpenList* GetTarget() const { return upstream && !upstream->GetTarget() ? nullptr : target; }
};

// Creates what the elements of the SKIN part describe and registers it into a
// skin UI, in the two passes of a skin file: the pre-parse pass only collects
// the model ids that widgets refer to; the parse pass creates widgets and
// layout cells, queues their bindings to model objects and the creation of
// their native windows. BuildWidgets, after the SKIN element closed, links the
// model (every binding) and then runs the queued window creations.
//
// Element handlers of widget families live in files of their own: each family
// has a registration function (below) that calls RegisterElement for its
// elements; the parse table calls the families in a fixed order. Element
// handlers use the public stack operations, the common attribute routines and
// the binders of this class.
//
// Open handlers and common routines answer false for an element that failed;
// the pass then fails but goes on to the end of the file. Used on the GUI
// thread only.
class CSkinUIElementsHandler : public virtual ISkinWidgetOpenList
{
public:
    // Where new content goes and in which text style: the current containers
    // (also the values the element stacks fall back to when empty), the last
    // closed pair of widgets, the 3-D container, the font, the text colour
    // (0x00BBGGRR) and the light mode (widgets inside a light parent stay
    // windowless). The default state has null pointers, the default GUI font
    // at weight 400 without underline, black and light mode on.
    class CHandlerState
    {
    public:
        CHandlerState();
        CHandlerState(const CHandlerState& other);
        CHandlerState& operator=(const CHandlerState& other);
        ~CHandlerState();

        Layout::IGroupLayoutCell* layoutCell = nullptr;
        // The insertion point of layoutCell (its current cell).
        Layout::ILayoutCell* layoutPosition = nullptr;
        Layout::CTableLayoutCell* table = nullptr;
        // The current row and insertion point of table.
        Layout::ITableLayoutRow* tableRow = nullptr;
        Layout::ILayoutCell* tablePosition = nullptr;
        GUI::IWidget* nativeParent = nullptr;
        GUI::ILightWidget* lightParent = nullptr;
        GUI::IWidget* lastClosedNative = nullptr;
        GUI::ILightWidget* lastClosedLight = nullptr;
        GUI::OpenGL::I3DObject* object3D = nullptr;
        std::unique_ptr<Graphics::CSharedFont> font;
        int32_t textColor = 0;
        bool lightMode = true;
    };

    typedef std::function<bool(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&)>
        TOpenElement;
    typedef std::function<bool(CSkinUIElementsHandler&)> TCloseElement;

    // log, parser, skin UI and resources manager are not owned and must
    // outlive the handler. With a parent skin UI (a collection item), ids are
    // looked up and requested in the parent's model. rootLayout: the layout
    // flag that BuildWidgets gives the root layout cell. Registers the parse
    // table.
    CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                           GUI::CResourcesManager* resources, ISkinUI* parentSkinUI = nullptr,
                           bool rootLayout = true);
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
    // Resets the stacks; queued open commands are deleted without running.
    ~CSkinUIElementsHandler() override;

    // The two tables (the MODEL tables of the embedded model factory first).
    void RegisterPreParseHandlers();
    void RegisterParseHandlers();
    // Registers (or replaces) an element's handlers with the parser; an empty
    // close handler registers none. For the element families.
    void RegisterElement(const char* name, TOpenElement open, TCloseElement close);
    void RegisterPreParseElement(const char* name, TOpenElement open);
    // An element that opens one widget and closes with CloseWidget.
    struct SWidgetElement
    {
        const char* name;
        bool (*open)(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&);
    };
    void RegisterWidgetElements(std::initializer_list<SWidgetElement> elements);

    // Links the model part, switches the root layout, runs the open list.
    // The result is the linking's.
    bool BuildWidgets();

    // ISkinWidgetOpenList: the handler's own list.
    void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) override;
    void RemoveOpenCommand(GUI::IChildCreate* key) override;
    // Entries queued on the handler's own list.
    size_t GetOpenCommandCount() const { return m_openList.GetCount(); }
    // Where widget elements queue their open commands (the handler itself, or
    // the list of the skin that holds a collection item; null: the handler).
    void SetOpenListTarget(ISkinWidgetOpenList* target);
    ISkinWidgetOpenList* GetOpenListTarget() const { return m_openListTarget; }
    // The link that collection items created during this parse queue through.
    std::shared_ptr<SSkinOpenListLink> GetOpenListLink();
    // For a collection item's handler whose target forwards to an enclosing
    // skin's list: that skin's link. The links of collections inside the item
    // then stay usable until that skin has built its widgets.
    void SetUpstreamOpenListLink(std::shared_ptr<SSkinOpenListLink> upstream);

    // Element state.
    void CaptureHandlerState(CHandlerState& state) const;
    void RestoreHandlerState(const CHandlerState& state);
    // The stored state with the last closed pair and the current positions of
    // its layout cell and table: where the next collection item continues.
    void SaveHandlerState(CHandlerState& state) const;
    // A fresh default state, then Reset.
    void ResetHandlerState();
    // Empties the open list, every stack and the model factory's id texts and
    // command lists.
    void Reset();
    // The state that empty stacks fall back to.
    CHandlerState& GetHandlerState() { return m_state; }
    void SetHandlerState(const CHandlerState& state) { m_state = state; }
    void SetLightMode(bool lightMode) { m_state.lightMode = lightMode; }
    bool IsLightMode() const { return m_state.lightMode; }

    // Stack tops (the handler state's values when a stack is empty).
    Layout::IGroupLayoutCell* GetCurrentLayoutCell() const;
    Layout::CTableLayoutCell* GetCurrentTable() const;
    GUI::IWidget* GetCurrentNativeParent() const;
    GUI::ILightWidget* GetCurrentLightParent() const;
    GUI::OpenGL::I3DObject* GetCurrent3DObject() const;
    Graphics::CSharedFont& GetCurrentFont();
    int32_t GetCurrentTextColor() const;
    GUI::IWidget* GetLastClosedNative() const { return m_lastClosedNative; }
    GUI::ILightWidget* GetLastClosedLight() const { return m_lastClosedLight; }

    // Stack operations. Push of a font takes a copy.
    void PushLayoutCell(Layout::IGroupLayoutCell* cell);
    void PushTable(Layout::CTableLayoutCell* table);
    void PushWidgetParent(GUI::IWidget* native, GUI::ILightWidget* light);
    void PushFont(const Graphics::CSharedFont& font);
    void PushTextColor(int32_t color);
    void Push3DObject(GUI::OpenGL::I3DObject* object);
    // The top entry becomes the last closed pair and is popped (empty: the
    // handler state's last closed pair).
    void PopWidgetParent();
    // Pops the layout cell, font and text colour stacks, each when not empty.
    void PopElementState();
    void Pop3DObject();
    void PopTable();
    void PopTextStyle();

    // Close handlers; all succeed.
    bool CloseWidget();
    bool CloseView3D();
    bool Close3DObject();
    bool CloseLayoutCell();
    bool CloseTable();
    bool CloseTableRow();
    bool CloseTooltip();
    bool CloseCollection();
    bool CloseForEach();

    // Common widget routines. AddWidget takes the widget (owned by the skin
    // from then on, also on failure): windowless in a light parent, otherwise
    // hosted by an adapter with a native window of its own.
    bool AddWidget(GUI::ILightWidget* widget, const Containers::IConstNamedAttributes& attributes,
                   bool mouseSensitiveDefault, const Core::C2DPoint& size, bool autoWidth, bool autoHeight,
                   bool applySize);
    bool ParseLightWidgetAttributes(GUI::ILightWidget& widget,
                                    const Containers::IConstNamedAttributes& attributes);
    bool ParseSystemWidgetAttributes(GUI::IWidget& widget,
                                     const Containers::IConstNamedAttributes& attributes);
    // For widgets native by nature (owned by the skin from then on); read
    // their attributes with ParseSystemWidgetAttributes first.
    bool PlaceNativeWidget(GUI::ICreatableWidget* widget, const Containers::IConstNamedAttributes& attributes,
                           const Core::C2DPoint& size, bool autoWidth, bool autoHeight);
    // Queue the window's creation in the current parent (no parent: none).
    void QueueOpenWidget(GUI::ICreatableWidget* widget);
    void QueueOpenWindow(GUI::IChildCreate* window);

    // Published values. The flags under which the skin refers to the name (0:
    // not referred to; nothing is to be published).
    unsigned GetExposureFlags(const char* name);
    // Registers the value (owned) under "<id>.<name>" when the skin refers to
    // it, else deletes it. False only when the registration failed.
    bool PublishParam(const char* id, const char* name, TParamWrapper* value);
    bool PublishConstParam(const char* id, const char* name, TConstParamWrapper* value);
    // mouse_over, focus and opacity of a widget with an id.
    bool PublishWidgetValues(GUI::IWidgetBase& widget, const char* id);

    // Binders: link at BuildWidgets, reconnect to the model's placeholder when
    // the skin UI disconnects. prefix: "", "x_", "y_" or "z_".
    void BindParam(Core::TIConnect<TParam>& target, const Containers::IConstNamedAttributes& attributes,
                   const char* prefix = "");
    void BindConstParam(Core::TIConnect<TConstParam>& target,
                        const Containers::IConstNamedAttributes& attributes);
    void BindParamInfo(DataModel::Controls::CParamViewerConfig& target,
                       const Containers::IConstNamedAttributes& attributes, const char* prefix = "");
    void BindString(Core::TIConnect<TString>& target, const Containers::IConstNamedAttributes& attributes);
    void BindConstString(Core::TIConnect<TConstString>& target,
                         const Containers::IConstNamedAttributes& attributes);
    void BindCurve(Core::TIConnect<TConstCurve>& target, const Containers::IConstNamedAttributes& attributes,
                   const char* prefix = "");
    void BindSurface(Core::TIConnect<TConstSurface>& target,
                     const Containers::IConstNamedAttributes& attributes);
    void BindAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                    const Containers::IConstNamedAttributes& attributes);

    // Pre-parse collectors: expose each present attribute's value.
    bool CollectIds(const Containers::IConstNamedAttributes& attributes,
                    const std::vector<const char*>& names);

    // ---- Defined in the files of the text, font, cursor, image and layout
    // attributes (SkinUIImageElements_win32.cpp, SkinUILayoutElements_win32.cpp).
    // Pushes a copy of the current font with the element's font attributes
    // applied and its "text_color" (else the current colour).
    bool PushTextStyle(const Containers::IConstNamedAttributes& attributes);
    // The image and its mouse mask named by the attributes (each may stay
    // null); true when a transparency mask was found. Refusals are logged.
    bool LoadImageWithMask(const Containers::IConstNamedAttributes& attributes,
                           const std::vector<Core::CCharString>& names,
                           std::unique_ptr<Graphics::ISharedImage>& image,
                           std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
    // A new cursor (owned by the caller) from "cursor", or null.
    GUI::CCursor* ParseCursorAttribute(const Containers::IConstNamedAttributes& attributes);
    // The layout cell of a widget from its layout attributes, added to the
    // current layout cell (or table) and pushed on the layout-cell stack;
    // false when no cell was made.
    bool MakeLightWidgetLayoutCell(GUI::ILightWidget& widget,
                                   const Containers::IConstNamedAttributes& attributes,
                                   const Core::C2DPoint& size, bool autoWidth, bool autoHeight,
                                   bool applySize);
    // The same for a native widget; the current light parent is recorded in
    // the cell.
    bool MakeNativeWidgetLayoutCell(GUI::IWidget& widget, const Containers::IConstNamedAttributes& attributes,
                                    const Core::C2DPoint& size, bool autoWidth, bool autoHeight);
    // ---- end of the members defined by the attribute files.

    // Loads one image into entry 'index' of an image set (SetAlphaImage with
    // opacity 255 when a transparency mask was found, else SetImage); false
    // when no image resulted (the entry is left unchanged). The set keeps its
    // own references.
    template <class TImageSet>
    bool LoadStateImage(TImageSet& imageSet, const Containers::IConstNamedAttributes& attributes,
                        const std::vector<Core::CCharString>& names, int32_t index)
    {
        std::unique_ptr<Graphics::ISharedImage> image;
        std::unique_ptr<Graphics::ISharedBitmap> mask;
        const bool transparency = LoadImageWithMask(attributes, names, image, mask);
        if (!image)
            return false;
        if (transparency)
            imageSet.SetAlphaImage(index, image.get(), mask.get(), 255);
        else
            imageSet.SetImage(index, image.get(), mask.get());
        return true;
    }

    // What the element handlers work with.
    Core::IMessageLog* GetMessageLog() const { return m_log; }
    CSkinParser* GetParser() const { return m_parser; }
    ISkinUI* GetSkinUI() const { return m_skinUI; }
    ISkinUI* GetParentSkinUI() const { return m_parentSkinUI; }
    GUI::CResourcesManager* GetResourcesManager() const { return m_resources; }
    CSkinModelFactory& GetModelFactory() { return *m_modelFactory; }
    // The model that ids are looked up and published in (the parent's for a
    // collection item).
    ISkinModel& GetLookupModel();
    // Logs the text at the level, after the parser's element description.
    void Log(uint32_t level, const char* text);

    // The skin language version this handler reads.
    static constexpr const char* kLanguageVersion = "1.7";

private:
    struct SWidgetParent
    {
        GUI::IWidget* native;
        GUI::ILightWidget* light;
    };

    void RegisterPreParseTable();
    void RegisterParseTable();
    bool OpenCollection(const Containers::IConstNamedAttributes& attributes);
    bool OpenForEach(const Containers::IConstNamedAttributes& attributes);
    bool CloseCollectionElement(bool forEach);
    void DetachOpenListLink();

    CSkinParser* m_parser;
    std::deque<Layout::IGroupLayoutCell*> m_layoutCells;
    std::deque<Layout::CTableLayoutCell*> m_tables;
    std::deque<GUI::OpenGL::I3DObject*> m_objects3D;
    std::deque<SWidgetParent> m_widgetParents;
    std::deque<std::unique_ptr<Graphics::CSharedFont>> m_fonts;
    std::deque<int32_t> m_textColors;
    GUI::IWidget* m_lastClosedNative = nullptr;
    GUI::ILightWidget* m_lastClosedLight = nullptr;
    CSkinWidgetOpenList m_openList;
    std::shared_ptr<SSkinOpenListLink> m_openListLink;
    std::shared_ptr<SSkinOpenListLink> m_upstreamOpenListLink;
    Core::IMessageLog* m_log;
    GUI::CResourcesManager* m_resources;
    ISkinUI* m_skinUI;
    ISkinUI* m_parentSkinUI;
    std::unique_ptr<CSkinModelFactory> m_modelFactory;
    ISkinWidgetOpenList* m_openListTarget;
    bool m_rootLayout;
    CHandlerState m_state;
};

// The element families of the parse table, each defined in its own file and
// called in this order by RegisterParseHandlers. Each calls RegisterElement
// for its elements (and RegisterPreParseElement for collectors of its own).
void RegisterImageAndFontElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterLayoutElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterTextWidgetElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterValueWidgetElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterGraphWidgetElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterSurfaceGraphElements(CSkinUIElementsHandler& handler, bool preParse);
void Register3DViewElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterMenuAndScratchPadElements(CSkinUIElementsHandler& handler, bool preParse);
void RegisterJoystickAndZoomElements(CSkinUIElementsHandler& handler, bool preParse);

} // namespace Orvel::SkinEngine
