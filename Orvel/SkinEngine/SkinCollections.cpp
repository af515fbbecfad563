/*
 * Keeps the items of counted collections in step with their count. The count is stored first, then
 * UpdateItems has the item factory build or remove the difference, with one event before and one
 * after. A collection takes its count either from SetCount or from the smallest count among its
 * sources, followed through their events. On the model side an item is a model of its own, built
 * by replaying recorded content and charged to the parent's item budget. A refusal there moves a
 * counter that UpdateItems compares in order to undo the growth.
 */
#include "Orvel/SkinEngine/SkinCollections.h"

#include <algorithm>
#include <cstring>
#include <climits>
#include <string>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"

namespace Orvel::SkinEngine
{

namespace
{

// "list" and 3 give "list[3]"; a null base gives "[3]", since std::string must not be built from a
// null pointer.
Core::CCharString IndexedName(const char* base, int index)
{
    std::string text(base ? base : "");
    text += '[';
    text += std::to_string(index);
    text += ']';
    return Core::CCharString(text.c_str());
}

} // namespace

// ---- CSkinCollectionBase ---------------------------------------------------

CSkinCollectionBase::CSkinCollectionBase(const char* id) : m_count(0), m_id(id), m_itemName("item_id") {}

CSkinCollectionBase::~CSkinCollectionBase()
{
    DestroyItems();
}

void CSkinCollectionBase::DestroyItems()
{
    // A count of zero sends the items through the normal shrink path, disconnected before they are
    // removed. That path needs the factory, so the factory goes last.
    m_count = 0;
    UpdateItems();
    m_itemFactory.reset();
}

void CSkinCollectionBase::FillItemAttributes(Containers::INamedAttributes&, int) {}

void CSkinCollectionBase::Disconnect()
{
    if (m_itemFactory)
        DisconnectItems(0, m_itemFactory->GetCount());
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    // The stored count is not applied here: items appear when UpdateItems next runs, and SetCount
    // with an unchanged count does not run it.
    m_itemFactory.reset(factory);
}

void CSkinCollectionBase::StoreCount(int count)
{
    m_count = std::clamp(count, 0, kMaxCollectionCount);
}

void CSkinCollectionBase::DisconnectItems(int from, int to)
{
    if (!m_itemFactory)
        return;
    for (int i = std::max(from, 0); i < to; ++i)
        if (ISkinCollectionItem* item = m_itemFactory->GetItem(i))
            item->Disconnect();
}

void CSkinCollectionBase::UpdateItems()
{
    if (!m_itemFactory)
        return;
    const int current = m_itemFactory->GetCount();
    // Held in a local because the listeners notified below may change m_count, while the loops
    // need one fixed target.
    const int count = m_count;
    if (current == count)
        return;
    // The whole growth is asked for before any event, so listeners hear nothing of a change
    // refused here.
    if (count > current && !m_itemFactory->AdmitItems(m_id.GetText(), count - current))
    {
        m_count = current;
        return;
    }
    // The counter is compared because an item nested deeper can also be refused while CreateItem
    // runs, and CreateItem returns nothing.
    const uint64_t refusals = m_itemFactory->GetRefusalCount();
    m_countChangingEvent.Notify(count);
    // The slots must exist before CreateItem, which in the model-side factory ignores an index
    // outside them.
    m_itemFactory->BeginResize(count - current);
    if (current < count)
    {
        for (int i = current; i < count; ++i)
        {
            if (m_itemFactory->GetRefusalCount() != refusals)
                break;
            Containers::CNamedAttributes attributes;
            attributes.SetAttribute(m_itemName.GetText(), IndexedName(m_id.GetText(), i).GetText());
            FillItemAttributes(attributes, i);
            m_itemFactory->CreateItem(i, attributes);
        }
    }
    else
    {
        // All leaving items are disconnected before the first is destroyed, so none is removed
        // while another leaving item is still connected.
        DisconnectItems(count, current);
        for (int i = count; i < current; ++i)
            m_itemFactory->RemoveItem(i);
    }
    m_itemFactory->EndResize(count - current);
    m_countChangedEvent.Notify();
    // The factory is tested again because the listeners just notified may have replaced or dropped
    // it.
    if (count > current && m_itemFactory && m_itemFactory->GetRefusalCount() != refusals)
    {
        // An item (or an item inside one) passed a bound: the change is
        // taken back whole.
        m_count = current;
        // With 3 items and a count of 5, a refusal while building item 3 leaves slot 4 empty; this
        // second pass then shrinks 5 slots to 3 and sends both events again. It only removes, so
        // it does not come back here.
        UpdateItems();
    }
}

// ---- CSkinCollection -------------------------------------------------------

void CSkinCollection::SetCount(int count)
{
    // Bounded before the comparison, so a request of -3 on an empty collection is no change and
    // sends no event.
    const int bounded = std::clamp(count, 0, kMaxCollectionCount);
    if (bounded == m_count)
        return;
    StoreCount(bounded);
    UpdateItems();
}

// ---- CForEachSkinCollection ------------------------------------------------

CForEachSkinCollection::CForEachSkinCollection(const char* id)
    : CSkinCollectionBase(id), m_countChangingCommand(this, &CForEachSkinCollection::OnSourceCountChanging),
      m_countChangedCommand(this, &CForEachSkinCollection::OnSourceCountChanged)
{
}

CForEachSkinCollection::~CForEachSkinCollection()
{
    // Must happen in this destructor: the two commands registered with the sources are members of
    // this class and are gone when the base destructor removes the items.
    Disconnect();
}

void CForEachSkinCollection::FillItemAttributes(Containers::INamedAttributes& itemAttributes, int index)
{
    for (const SSource& source : m_sources)
    {
        // For a source "list", the item name "item_id" and index 2, this sets "list_item_id" to
        // "list[2]".
        Core::CCharString name(source.name);
        name.Append("_");
        name.Append(GetItemName());
        itemAttributes.SetAttribute(name.GetText(), IndexedName(source.name.GetText(), index).GetText());
    }
}

void CForEachSkinCollection::Disconnect()
{
    CSkinCollectionBase::Disconnect();
    LeaveSources();
}

void CForEachSkinCollection::LeaveSources()
{
    for (SSource& source : m_sources)
    {
        if (!source.collection)
            continue;
        source.collection->GetCountChangedEvent().RemoveListener(&m_countChangedCommand);
        source.collection->GetCountChangingEvent().RemoveListener(&m_countChangingCommand);
    }
    m_sources.clear();
}

void CForEachSkinCollection::AddSource(const char* name, DataModel::IConstCollection& source)
{
    m_sources.push_back({Core::CCharString(name), &source});
    source.GetCountChangedEvent().AddListener(&m_countChangedCommand);
    source.GetCountChangingEvent().AddListener(&m_countChangingCommand);
    // The source sends no event for the count it already has, so the first update is made by hand.
    OnSourceCountChanged();
}

void CForEachSkinCollection::RemoveSource(const char* name)
{
    const auto found = std::find_if(m_sources.begin(), m_sources.end(),
                                    [name](const SSource& source)
                                    { return name && strcmp(source.name.GetText(), name) == 0; });
    if (found == m_sources.end())
        return;
    if (found->collection)
    {
        found->collection->GetCountChangedEvent().RemoveListener(&m_countChangedCommand);
        found->collection->GetCountChangingEvent().RemoveListener(&m_countChangingCommand);
    }
    m_sources.erase(found);
    const int count = std::min(ComputeCount(), kMaxCollectionCount);
    // Leaving the last source takes the count to 0. The items that go are disconnected here and
    // again in UpdateItems, so an item's Disconnect must bear being repeated.
    if (count < m_count)
        DisconnectItems(count, m_count);
    OnSourceCountChanged();
}

int CForEachSkinCollection::ComputeCount() const
{
    // The flag tells "no source" from a real minimum: no sources give 0, not INT_MAX. Counts of 4
    // and 2 give 2; 4 and 0 give 0.
    int smallest = INT_MAX;
    bool any = false;
    for (const SSource& source : m_sources)
    {
        if (!source.collection)
            continue;
        any = true;
        smallest = std::min(smallest, source.collection->GetCount());
    }
    return any && smallest >= 1 ? smallest : 0;
}

void CForEachSkinCollection::OnSourceCountChanging(int newCount)
{
    // Runs while the source still has its old items. With 3 items, a source going to 2 disconnects
    // item 2; a source going to 4 leaves the loop empty.
    DisconnectItems(newCount, m_count);
}

void CForEachSkinCollection::OnSourceCountChanged()
{
    // Held to the bound before comparing: a source above it would otherwise differ from m_count at
    // each event.
    const int count = std::min(ComputeCount(), kMaxCollectionCount);
    if (count == m_count)
        return;
    StoreCount(count);
    UpdateItems();
}

// ---- model-side items ------------------------------------------------------

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent)
    : m_parent(&parent),
      m_model(std::make_unique<CSkinModel>(parent.GetTimerProvider(), parent.GetThreadInvoker(), nullptr))
{
    // Items nested in this one are thereby charged to the same budget as the parent's.
    m_model->ShareItemBudget(parent.GetItemBudget());
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    // The parent's links to the item's objects go before the objects do.
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(
        m_model->GetDynamicObjects().CreateIterator());
    if (objects)
        for (objects->MoveFirst(); !objects->IsEnd(); objects->MoveNext())
            m_parent->DisconnectLinksTo(objects->GetCurrent());
    // The item's own links go with its model: the parent forgets their notes.
    m_parent->ForgetLinkReferences(m_model.get());
    // The names are read from the item model's own dictionary, which Disconnect leaves filled, so
    // a repeated call still finds them.
    RemoveModelObjects(*m_parent, *m_model);
    m_model->Disconnect();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 const Serialization::ISerialize& parserState,
                                                                 const char* collectionId)
    : m_collectionId(collectionId ? collectionId : ""), m_parent(&parent), m_content(content)
{
    // A copy, because items are built later, when the parser has moved on; each one starts from
    // this same state.
    parserState.Serialize(m_parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() = default;

void CSkinModelCollectionItemFactory::BeginResize(int delta)
{
    if (delta >= 1)
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
}

void CSkinModelCollectionItemFactory::CreateItem(int index,
                                                 const Containers::IConstNamedAttributes& itemAttributes)
{
    if (index < 0 || index >= GetCount())
        return;
    auto item = std::make_unique<CSkinModelCollectionItem>(*m_parent);
    // The item counts from the start, so the items built inside it see it.
    CSkinItemBudget& budget = m_parent->GetItemBudget();
    budget.AddItem();
    if (m_content)
    {
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        // The items of the whole model share one element budget.
        parser.ShareElementBudget(&budget.GetElementCounter(), kMaxModelItemElements);
        parser.RegisterPreprocessorHandlers();
        parser.SetRootElementName(nullptr);
        parser.GetPublicState().DeSerialize(m_parserState);
        CSkinModelFactory factory(&log, &parser, &item->GetModel(), m_parent);
        factory.OpenModel(Containers::CNamedAttributes());
        if (IParsedTemplateInstance* paused = m_content->Instantiate(itemAttributes, parser))
        {
            // Content that pauses (a recording left open) is finished at once.
            std::unique_ptr<IParsedTemplateInstance> instance(paused);
            while (!instance->Resume())
            {
            }
        }
        factory.CloseModel();
        parser.ShareElementBudget(nullptr, 0);
        // The cost is noted before the budget check, and a refused item is still stored below, so
        // that RemoveItem can give its elements back.
        item->SetElementCost(parser.GetDispatchedElements());
        if (budget.ElementsExceeded())
            budget.RefuseElements(m_collectionId.GetText());
    }
    m_items[static_cast<size_t>(index)] = std::move(item);
}

void CSkinModelCollectionItemFactory::RemoveItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    std::unique_ptr<CSkinModelCollectionItem>& item = m_items[static_cast<size_t>(index)];
    if (item)
    {
        // Read before the item is destroyed. The slot stays as null, so the indexes of the other
        // items do not shift while a range is being removed.
        const int64_t cost = item->GetElementCost();
        item.reset();
        m_parent->GetItemBudget().RemoveItem(cost);
    }
}

bool CSkinModelCollectionItemFactory::AdmitItems(const char* collectionId, int delta)
{
    return m_parent->GetItemBudget().AdmitItems(collectionId, delta);
}

uint64_t CSkinModelCollectionItemFactory::GetRefusalCount() const
{
    return m_parent->GetItemBudget().GetRefusalCount();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
    // Null also for a slot whose item was not built or is already removed; DisconnectItems skips
    // those.
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

void CSkinModelCollectionItemFactory::EndResize(int delta)
{
    // Only shrinking is done here: 5 slots and a delta of -2 leave 3. Growth was made in
    // BeginResize.
    if (delta < 0)
        m_items.resize(static_cast<size_t>(std::max(0, GetCount() + delta)));
}

} // namespace Orvel::SkinEngine
