#pragma once

// The UI side of skin collections: one item per index builds widgets from
// the recorded content of a COLLECTION or FOREACH of the SKIN part. Windows
// only; included by "_win32" files.

#include <memory>
#include <vector>

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/GUISkinData.h"
#include "Orvel/SkinEngine/SkinCollections.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"

namespace Orvel::SkinEngine
{

// One UI item: a skin data of its own whose model shares the parent's timers
// and invoker; its captures count as the parent's (an item that leaves during
// a gesture ends its share of the parent's capture). It remembers the keys of
// the open commands it queued on another skin's list, so that they can be
// taken back when it goes before they ran.
class CSkinUICollectionItem : public virtual ISkinCollectionItem
{
public:
    explicit CSkinUICollectionItem(ISkinUI& parent);
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
    // Disconnects, then unloads what the item built.
    ~CSkinUICollectionItem() override;

    // Leaves the parent (captures, the parent's links to the item's objects
    // and the item's names in the parent's model), hides the item's native
    // windows, then disconnects the item's own skin data.
    void Disconnect() override;
    CGUISkinData& GetSkinUI() { return *m_skinUI; }
    // The list that forwards to 'target' (not owned) and records the keys.
    // The item's handler queues through it; null once that handler is gone.
    ISkinWidgetOpenList& GetForwardingOpenList(ISkinWidgetOpenList* target);
    // Takes every recorded command back from the list it was queued on.
    void RemoveQueuedCommands(ISkinWidgetOpenList& list);
    int64_t GetElementCost() const { return m_elementCost; }
    void SetElementCost(int64_t elements) { m_elementCost = elements; }

private:
    class CForwardingOpenList : public virtual ISkinWidgetOpenList
    {
    public:
        void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) override;
        void RemoveOpenCommand(GUI::IChildCreate* key) override;
        ISkinWidgetOpenList* target = nullptr;
        std::vector<GUI::IChildCreate*> keys;
        // Every native widget and window queued through the list.
        std::vector<GUI::IChildCreate*> windows;
    };

    void OnCaptureBegin() { m_capture.BeginCapture(); }
    void OnCaptureEnd() { m_capture.EndCapture(); }

    ISkinUI* m_parent;
    std::unique_ptr<CGUISkinData> m_skinUI;
    // The item's capture as the parent counts it.
    Core::CCapture m_capture;
    Core::TCommand<CSkinUICollectionItem> m_captureBegin;
    Core::TCommand<CSkinUICollectionItem> m_captureEnd;
    CForwardingOpenList m_openList;
    bool m_connected = true;
    int64_t m_elementCost = 0;
};

// Builds the UI items of one COLLECTION or FOREACH by replaying its recorded
// content, for item i, through a parser and SKIN element handler of its own,
// starting from the handler state saved for i (item 0: the state at the
// element; item i + 1: where item i ended). Until the enclosing skin has built
// its widgets, items queue their open commands on its list (through the open
// list link); later items open their widgets at once. A removed item leaves
// the skin at once but is deleted only once the GUI thread is idle (through
// the parent model's thread invoker; at once without one), so a widget whose
// own gesture removed its item is never deleted under its handler.
class CSkinUICollectionItemFactory : public virtual ISkinCollectionItemFactory
{
public:
    // Not owned: parent and resources. Takes the content; copies the state
    // and the parser's public state.
    CSkinUICollectionItemFactory(ISkinUI& parent, IParsedTemplate* content, GUI::CResourcesManager* resources,
                                 const CSkinUIElementsHandler::CHandlerState& state,
                                 const Serialization::ISerialize& parserState, const char* collectionId = "");
    ~CSkinUICollectionItemFactory() override;

    void SetOpenListLink(std::shared_ptr<SSkinOpenListLink> link) { m_openListLink = std::move(link); }

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginResize(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& itemAttributes) override;
    void RemoveItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndResize(int delta) override;
    // Against the parent model's item budget.
    bool AdmitItems(const char* collectionId, int delta) override;
    uint64_t GetRefusalCount() const override;

private:
    // The list items queue on now, or null when they open at once.
    ISkinWidgetOpenList* GetSharedOpenList() const;

    ISkinUI* m_parent;
    std::unique_ptr<IParsedTemplate> m_content;
    GUI::CResourcesManager* m_resources;
    Serialization::CMemDataObject m_parserState;
    Core::CCharString m_collectionId;
    bool m_layoutFlag = true;
    std::shared_ptr<SSkinOpenListLink> m_openListLink;
    // One more entry than there are item slots.
    std::vector<CSkinUIElementsHandler::CHandlerState> m_states;
    std::vector<std::unique_ptr<CSkinUICollectionItem>> m_items;
    typedef std::vector<std::unique_ptr<CSkinUICollectionItem>> TRetiredItems;
    // Removed items waiting for their deletion (shared with the queued flush,
    // which finds nothing once the factory is gone).
    std::shared_ptr<TRetiredItems> m_retired = std::make_shared<TRetiredItems>();
};

} // namespace Orvel::SkinEngine
