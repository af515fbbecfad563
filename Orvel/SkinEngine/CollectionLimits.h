#pragma once

#include <cstdint>
#include <string>

#include "Orvel/Core/MessageLog.h"

namespace Orvel::SkinEngine
{

// The most items a skin collection may be given from a file, a stored state
// or a write of its count: a larger count is damaged or hostile data, for
// which nothing is allocated.
constexpr int kMaxCollectionCount = 4096;

// The most collection items that exist at one time in one model, the items of
// collections inside items counted too.
constexpr int kMaxModelItems = 4096;

// The most elements (and repeat iterations) replayed to build the collection
// items that exist at one time in one model.
constexpr int64_t kMaxModelItemElements = 250000;

// The most names (objects with their descriptors and derived parameters) one
// model and the models of its items enter together.
constexpr int kMaxModelNames = 65536;

// What the collection items of one model use of those bounds. A model and the
// models of its items share one budget. A count change that would pass a
// bound is refused whole: its items are not built (or are removed again) and
// the collection keeps its count. Used on the thread that owns the model.
class CSkinItemBudget
{
public:
    // Refusals go to 'log' (not owned, may be null).
    explicit CSkinItemBudget(Core::IMessageLog* log) : m_log(log) {}

    // True when 'items' more items fit; otherwise the refusal is logged.
    bool AdmitItems(const char* collectionId, int items);
    // An item was built; RemoveItem gives it back with the elements its
    // build replayed.
    void AddItem() { ++m_items; }
    void RemoveItem(int64_t elements);
    // The elements replayed by the builds of the items that exist or are
    // being built: the parsers of the builds count into it.
    int64_t& GetElementCounter() { return m_elements; }
    bool ElementsExceeded() const { return m_elements > kMaxModelItemElements; }
    // Logs the refusal of a collection whose items replay too many elements.
    void RefuseElements(const char* collectionId);
    // True when one more name fits; the first refusal is logged (again only
    // after names were given back).
    bool AdmitName();
    void ReleaseNames(int count);
    int GetNameCount() const { return m_names; }

    int GetItemCount() const { return m_items; }
    int64_t GetElementCount() const { return m_elements; }
    // Refusals so far: a caller compares the number before and after a change.
    uint64_t GetRefusalCount() const { return m_refusals; }
    const std::string& GetLastRefusal() const { return m_lastRefusal; }
    Core::IMessageLog* GetLog() const { return m_log; }

private:
    void Refuse(const std::string& text);

    Core::IMessageLog* m_log;
    int m_items = 0;
    int64_t m_elements = 0;
    int m_names = 0;
    bool m_namesRefused = false;
    uint64_t m_refusals = 0;
    std::string m_lastRefusal;
};

} // namespace Orvel::SkinEngine
