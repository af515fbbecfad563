/*
 * Builds and removes the widgets of a collection's items by replaying recorded content once per
 * item. A resize needs BeginResize first, which adds empty slots and switches the layout cell off,
 * then CreateItem or RemoveItem, then EndResize, which restores the cell and drops slots. Items
 * are chained through m_states: a replay starts from the state at its index and stores its end
 * state one entry further, so new items are created in ascending order. Open commands pass through
 * an item's forwarding list, whose recorded keys let them be taken back. Removed items are
 * disconnected at once and wait in m_retired for deletion.
 */
#include "Orvel/SkinEngine/SkinUICollectionItems_win32.h"

#include <algorithm>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/System/ThreadInvoker.h"

namespace Orvel::SkinEngine
{

// ---- items -----------------------------------------------------------------

void CSkinUICollectionItem::CForwardingOpenList::AddOpenCommand(GUI::IChildCreate* key,
                                                                Core::ICommand* command)
{
    // Recorded even without a target, because Disconnect uses this vector to hide the windows.
    windows.push_back(key);
    if (!target)
    {
        // The list owns the command it is given, so with nowhere to forward it the command is
        // deleted here. The key stays out of keys, as there is nothing to take back.
        delete command;
        return;
    }
    keys.push_back(key);
    target->AddOpenCommand(key, command);
}

void CSkinUICollectionItem::CForwardingOpenList::RemoveOpenCommand(GUI::IChildCreate* key)
{
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found != keys.end())
        keys.erase(found);
    if (target)
        target->RemoveOpenCommand(key);
}

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parent)
    : m_parent(&parent),
      m_skinUI(std::make_unique<CGUISkinData>(parent.GetSkinModel().GetTimerProvider(),
                                              parent.GetSkinModel().GetThreadInvoker(), nullptr)),
      m_captureBegin(this, &CSkinUICollectionItem::OnCaptureBegin),
      m_captureEnd(this, &CSkinUICollectionItem::OnCaptureEnd)
{
    // What is built inside this item counts against the parent's budget object, not a fresh one.
    m_skinUI->GetSkinModel().ShareItemBudget(parent.GetSkinModel().GetItemBudget());
    m_skinUI->GetCaptureBeginEvent().AddListener(&m_captureBegin);
    m_skinUI->GetCaptureEndEvent().AddListener(&m_captureEnd);
    m_parent->AddCaptureSource(&m_capture);
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    Disconnect();
    // Reset by hand because m_skinUI is declared before the capture, the listeners and the open
    // list: left to member destruction, it would outlive them.
    m_skinUI.reset();
}

void CSkinUICollectionItem::Disconnect()
{
    // RemoveItem disconnects an item and the destructor does so again. The flag lets the capture
    // and its listeners be unhooked only once; the steps after this block run both times.
    if (m_connected)
    {
        m_connected = false;
        m_skinUI->GetCaptureBeginEvent().RemoveListener(&m_captureBegin);
        m_skinUI->GetCaptureEndEvent().RemoveListener(&m_captureEnd);
        // A gesture of the item's widgets ends here for the parent.
        m_capture.EndCapture();
        m_parent->RemoveCaptureSource(&m_capture);
    }
    ISkinModel& parentModel = m_parent->GetSkinModel();
    CSkinModel& model = m_skinUI->GetSkinModel();
    // The parent's links to the item's objects go before the objects do.
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(
        model.GetDynamicObjects().CreateIterator());
    if (objects)
        for (objects->MoveFirst(); !objects->IsEnd(); objects->MoveNext())
            parentModel.DisconnectLinksTo(objects->GetCurrent());
    parentModel.ForgetLinkReferences(&model);
    RemoveModelObjects(parentModel, model);
    // The windows go with the item; until then they show and take nothing.
    for (GUI::IChildCreate* key : m_openList.windows)
        if (auto* widget = dynamic_cast<GUI::IWidget*>(key))
            widget->SetVisible(false);
    m_skinUI->Disconnect();
}

ISkinWidgetOpenList& CSkinUICollectionItem::GetForwardingOpenList(ISkinWidgetOpenList* target)
{
    // Only the target changes; keys and windows recorded under an earlier target are kept.
    m_openList.target = target;
    return m_openList;
}

void CSkinUICollectionItem::RemoveQueuedCommands(ISkinWidgetOpenList& list)
{
    // Calls the given list directly. Going through m_openList.RemoveOpenCommand would erase from
    // keys while this loop walks it.
    for (GUI::IChildCreate* key : m_openList.keys)
        list.RemoveOpenCommand(key);
    m_openList.keys.clear();
    m_openList.target = nullptr;
}

// ---- factory ---------------------------------------------------------------

namespace
{

// Deletes the retired items of a factory that still exists.
class CFlushRetiredItems : public virtual Core::ICommand
{
public:
    // Holds a weak pointer because the queued command can outlive the factory; Execute then does
    // nothing.
    explicit CFlushRetiredItems(std::weak_ptr<std::vector<std::unique_ptr<CSkinUICollectionItem>>> retired)
        : m_retired(std::move(retired))
    {
    }
    void Execute() override
    {
        if (auto retired = m_retired.lock())
        {
            // The items move to a local vector first, so a destructor that leads back to the
            // retired list finds it empty and not in the middle of being cleared.
            std::vector<std::unique_ptr<CSkinUICollectionItem>> items;
            items.swap(*retired);
        }
    }

private:
    std::weak_ptr<std::vector<std::unique_ptr<CSkinUICollectionItem>>> m_retired;
};

} // namespace

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& parent, IParsedTemplate* content,
                                                           GUI::CResourcesManager* resources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           const Serialization::ISerialize& parserState,
                                                           const char* collectionId)
    : m_parent(&parent), m_content(content), m_resources(resources),
      m_collectionId(collectionId ? collectionId : "")
{
    parserState.Serialize(m_parserState);
    // Sets up the rule that m_states has one entry more than m_items, so front() is valid even
    // with no items.
    m_states.push_back(state);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory()
{
    // Queued commands refer to widgets of the items, so they are taken back before the items are
    // deleted.
    ISkinWidgetOpenList* list = GetSharedOpenList();
    for (auto& item : m_items)
        if (item && list)
            item->RemoveQueuedCommands(*list);
    m_items.clear();
    m_retired->clear();
}

ISkinWidgetOpenList* CSkinUICollectionItemFactory::GetSharedOpenList() const
{
    return m_openListLink ? m_openListLink->GetTarget() : nullptr;
}

void CSkinUICollectionItemFactory::BeginResize(int delta)
{
    if (Layout::IGroupLayoutCell* cell = m_states.front().layoutCell)
    {
        // Remembered for EndResize, so that a cell that was inactive before the resize stays
        // inactive after it.
        m_layoutFlag = cell->IsActive();
        cell->SetActive(false);
    }
    if (delta >= 1)
    {
        // New slots hold null until CreateItem fills them. With 2 items and a delta of 3 there are
        // then 5 slots and 6 states.
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
        m_states.resize(m_items.size() + 1);
    }
}

void CSkinUICollectionItemFactory::CreateItem(int index,
                                              const Containers::IConstNamedAttributes& itemAttributes)
{
    if (index < 0 || index >= GetCount())
        return;
    auto item = std::make_unique<CSkinUICollectionItem>(*m_parent);
    CSkinItemBudget& budget = m_parent->GetSkinModel().GetItemBudget();
    budget.AddItem();
    if (m_content)
    {
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        parser.ShareElementBudget(&budget.GetElementCounter(), kMaxModelItemElements);
        parser.RegisterPreprocessorHandlers();
        parser.SetRootElementName(nullptr);
        parser.GetPublicState().DeSerialize(m_parserState);
        {
            // The handler uses the log and the parser, so it lives in an inner scope that ends
            // before either of them.
            CSkinUIElementsHandler handler(&log, &parser, &item->GetSkinUI(), m_resources, m_parent, true);
            // Widgets queue on the enclosing skin's list while it has not
            // opened its widgets, else on the item handler's own.
            ISkinWidgetOpenList* shared = GetSharedOpenList();
            handler.SetOpenListTarget(&item->GetForwardingOpenList(shared ? shared : &handler));
            if (shared)
                handler.SetUpstreamOpenListLink(m_openListLink);
            // Item 2 starts from m_states[2], which item 1 wrote when it was built; item 0 starts
            // from the state given to the constructor.
            handler.RestoreHandlerState(m_states[static_cast<size_t>(index)]);
            handler.GetModelFactory().OpenModel(Containers::CNamedAttributes());
            item->GetSkinUI().SetRefreshPriority(m_parent->GetRefreshPriority());
            if (IParsedTemplateInstance* paused = m_content->Instantiate(itemAttributes, parser))
            {
                // Content that pauses (a recording left open) is finished at once.
                std::unique_ptr<IParsedTemplateInstance> instance(paused);
                while (!instance->Resume())
                {
                }
            }
            // Without a shared list this also runs the commands queued on the handler, so the
            // windows open here. With one, they wait for the enclosing skin.
            handler.BuildWidgets();
            if (static_cast<size_t>(index) + 1 < m_states.size())
                handler.SaveHandlerState(m_states[static_cast<size_t>(index) + 1]);
            // The target was the handler, which dies at the end of this scope; the item must not
            // keep a pointer to it.
            if (!shared)
                item->GetForwardingOpenList(nullptr);
        }
        parser.ShareElementBudget(nullptr, 0);
        // Kept so that RemoveItem can give the same amount back to the budget.
        item->SetElementCost(parser.GetDispatchedElements());
        if (budget.ElementsExceeded())
            budget.RefuseElements(m_collectionId.GetText());
        if (log.GetMessageCount(Core::IMessageLog::eError) > 0)
            ShowSkinParseReport(log, nullptr, true, true);
    }
    // The item takes its slot even when the replay logged errors or went over the element limit.
    m_items[static_cast<size_t>(index)] = std::move(item);
}

void CSkinUICollectionItemFactory::RemoveItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    std::unique_ptr<CSkinUICollectionItem>& item = m_items[static_cast<size_t>(index)];
    if (!item)
        return;
    if (ISkinWidgetOpenList* list = GetSharedOpenList())
        item->RemoveQueuedCommands(*list);
    const int64_t cost = item->GetElementCost();
    // Out of the skin now: names, links, widgets, cells and its capture.
    item->Disconnect();
    System::IThreadInvoker* invoker = m_parent->GetSkinModel().GetThreadInvoker();
    // Read before the push: a list that already holds items has a flush pending that will delete
    // this one too. Removing items 4 and 3 in a row queues one flush, not two.
    const bool flushQueued = !m_retired->empty();
    m_retired->push_back(std::move(item));
    // With no invoker, or when queueing fails, the retired items are deleted right away.
    if (!invoker || (!flushQueued && !invoker->InvokeAsync(new CFlushRetiredItems(m_retired), true)))
        CFlushRetiredItems(m_retired).Execute();
    m_parent->GetSkinModel().GetItemBudget().RemoveItem(cost);
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
    // Null also for a slot inside the range whose item was removed or not yet created.
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

void CSkinUICollectionItemFactory::EndResize(int delta)
{
    if (Layout::IGroupLayoutCell* cell = m_states.front().layoutCell)
        cell->SetActive(m_layoutFlag);
    if (delta < 0)
    {
        // Clamped so the subtraction can't wrap: 5 items with a delta of -2 leave 3 items and 4
        // states, with -9 no items and 1 state. An item still in a dropped slot is deleted here
        // directly, without passing through m_retired.
        const size_t count = m_items.size() - std::min(m_items.size(), static_cast<size_t>(-delta));
        m_items.resize(count);
        m_states.resize(count + 1);
    }
}

bool CSkinUICollectionItemFactory::AdmitItems(const char* collectionId, int delta)
{
    return m_parent->GetSkinModel().GetItemBudget().AdmitItems(collectionId, delta);
}

uint64_t CSkinUICollectionItemFactory::GetRefusalCount() const
{
    return m_parent->GetSkinModel().GetItemBudget().GetRefusalCount();
}

} // namespace Orvel::SkinEngine
