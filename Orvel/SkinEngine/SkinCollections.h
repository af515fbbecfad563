#pragma once

#include <memory>
#include <vector>

#include "Orvel/Containers/Count.h"
#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Disconnect.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Collection.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/CollectionLimits.h"
#include "Orvel/SkinEngine/TemplateParser.h"

namespace Orvel::SkinEngine
{

class ISkinModel;
class CSkinModel;

// One item of a skin collection: what its content built.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
};

// Creates and removes the items of a collection. GetCount is the number of
// item slots.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
    virtual void BeginResize(int delta) = 0;
    virtual void CreateItem(int index, const Containers::IConstNamedAttributes& itemAttributes) = 0;
    virtual void RemoveItem(int index) = 0;
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndResize(int delta) = 0;
    // Whether 'delta' more items may be built; a refusal is logged by the
    // factory and leaves the count as it was.
    virtual bool AdmitItems(const char* collectionId, int delta)
    {
        (void)collectionId;
        (void)delta;
        return true;
    }
    // Refusals so far: when building the items of a count change added one,
    // the change is taken back whole.
    virtual uint64_t GetRefusalCount() const { return 0; }
    virtual ~ISkinCollectionItemFactory() {}
};

// What COLLECTION and FOREACH share: the count, the id, the name of the item
// variable ("item_id" by default), the item factory and the two events. The
// items follow the count whenever UpdateItems runs; without a factory there is
// no item. Used on the thread that owns the model.
class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
    explicit CSkinCollectionBase(const char* id);
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
    // Removes every item (the events are notified), then the factory.
    ~CSkinCollectionBase() override;

    // Adds the class's own item variables for item 'index'.
    virtual void FillItemAttributes(Containers::INamedAttributes& itemAttributes, int index);

    int GetCount() const override { return m_count; }
    // Disconnects every existing item, in index order.
    void Disconnect() override;
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChangingEvent; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_countChangedEvent; }

    const char* GetId() const { return m_id.GetText(); }
    const char* GetItemName() const { return m_itemName.GetText(); }
    void SetItemName(const char* name) { m_itemName.Assign(name); }
    // Takes the factory (owned; replaces and deletes a previous one).
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    ISkinCollectionItemFactory* GetItemFactory() const { return m_itemFactory.get(); }

    // Creates or removes items until there are as many as the count: new
    // items in increasing index order, removed ones disconnected first (all of
    // them, in increasing order), then removed in increasing order. When the
    // factory refuses the new items (or one of them), the count goes back to
    // the number of items there were.
    void UpdateItems();
    // Disconnects the items of the indexes from 'from' to 'to' - 1.
    void DisconnectItems(int from, int to);

protected:
    // The count held to [0, kMaxCollectionCount].
    void StoreCount(int count);

    int m_count;

private:
    void DestroyItems();

    Core::CCharString m_id;
    Core::CCharString m_itemName;
    std::unique_ptr<ISkinCollectionItemFactory> m_itemFactory;
    Core::TArgEventProvider<int> m_countChangingEvent;
    Core::CEventProvider m_countChangedEvent;
};

// COLLECTION: a count that the user sets.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}

    int GetCount() const override { return m_count; }
    // A count outside [0, kMaxCollectionCount] is held to that range; a
    // count equal to the current one does nothing.
    void SetCount(int count) override;
};

// FOREACH: one item per item of its sources (the smallest count among them).
class CForEachSkinCollection : public CSkinCollectionBase
{
public:
    explicit CForEachSkinCollection(const char* id);
    // Leaves the sources, then removes the items.
    ~CForEachSkinCollection() override;

    // "<source>_<item name>" = "<source>[<index>]" for every source.
    void FillItemAttributes(Containers::INamedAttributes& itemAttributes, int index) override;
    // Disconnects the items and leaves every source.
    void Disconnect() override;

    // Follows the source (not owned; it must outlive the binding or be left
    // through Disconnect) under the name.
    void AddSource(const char* name, DataModel::IConstCollection& source);
    // Leaves the source of that name: the items follow the remaining sources.
    void RemoveSource(const char* name);
    // The smallest source count, 0 without sources or below 1.
    int ComputeCount() const;
    void OnSourceCountChanging(int newCount);
    void OnSourceCountChanged();
    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }

private:
    struct SSource
    {
        Core::CCharString name;
        DataModel::IConstCollection* collection;
    };
    void LeaveSources();

    std::vector<SSource> m_sources;
    Core::TArgCommand<CForEachSkinCollection, int> m_countChangingCommand;
    Core::TCommand<CForEachSkinCollection> m_countChangedCommand;
};

// An item of a model-side collection: a model of its own whose objects are
// also entered into the parent model's dynamic objects.
class CSkinModelCollectionItem : public virtual ISkinCollectionItem
{
public:
    explicit CSkinModelCollectionItem(ISkinModel& parent);
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
    ~CSkinModelCollectionItem() override;

    // Disconnects the parent's links noted for the item's objects, takes the
    // item's names out of the parent and disconnects the item model.
    void Disconnect() override;
    CSkinModel& GetModel() { return *m_model; }
    // The elements replayed to build the item.
    int64_t GetElementCost() const { return m_elementCost; }
    void SetElementCost(int64_t elements) { m_elementCost = elements; }

private:
    ISkinModel* m_parent;
    int64_t m_elementCost = 0;
    std::unique_ptr<CSkinModel> m_model;
};

// Creates model-side items by replaying the recorded content through a
// parser and model factory of their own, in the file context of the element.
class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory
{
public:
    // Takes the content (owned); the state is the parser's public state at the
    // element, copied.
    CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                    const Serialization::ISerialize& parserState,
                                    const char* collectionId = "");
    ~CSkinModelCollectionItemFactory() override;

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
    std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
    Core::CCharString m_collectionId;
    ISkinModel* m_parent;
    std::unique_ptr<IParsedTemplate> m_content;
    Serialization::CMemDataObject m_parserState;
};

} // namespace Orvel::SkinEngine
