/*
 * Keeps the totals of items, replayed elements and names that a model shares with the models of
 * its items. AdmitItems only tests; the total moves when AddItem and RemoveItem are called.
 * AdmitName tests and takes the name in one step.
 */
#include "Orvel/SkinEngine/CollectionLimits.h"

namespace Orvel::SkinEngine
{

bool CSkinItemBudget::AdmitItems(const char* collectionId, int items)
{
    // Comparing with the room left keeps a huge count from overflowing a sum: with 4000 items
    // held, 96 pass and 97 are refused.
    if (items <= kMaxModelItems - m_items)
        return true;
    std::string text(collectionId ? collectionId : "");
    text += ": ";
    text += std::to_string(items);
    text += " more collection items would pass the limit of ";
    text += std::to_string(kMaxModelItems);
    text += " items of one model; the count is not changed.";
    Refuse(text);
    return false;
}

void CSkinItemBudget::RemoveItem(int64_t elements)
{
    --m_items;
    m_elements -= elements;
}

void CSkinItemBudget::RefuseElements(const char* collectionId)
{
    std::string text(collectionId ? collectionId : "");
    text += ": the collection items of one model would replay more than ";
    text += std::to_string(kMaxModelItemElements);
    text += " elements; the count is not changed.";
    Refuse(text);
}

bool CSkinItemBudget::AdmitName()
{
    if (m_names < kMaxModelNames)
    {
        ++m_names;
        return true;
    }
    // Repeats still raise the refusal count, so a caller comparing it notices them, but leave
    // m_lastRefusal as it was.
    if (!m_namesRefused)
    {
        m_namesRefused = true;
        Refuse("Model refused: more than " + std::to_string(kMaxModelNames) +
               " named objects (with their descriptors) in one model.");
    }
    else
        ++m_refusals;
    return false;
}

void CSkinItemBudget::ReleaseNames(int count)
{
    m_names -= count;
    if (count > 0)
        m_namesRefused = false;
}

void CSkinItemBudget::Refuse(const std::string& text)
{
    ++m_refusals;
    m_lastRefusal = text;
    if (m_log)
        m_log->LogMessage(Core::IMessageLog::eError, text.c_str(), 0);
}

} // namespace Orvel::SkinEngine
