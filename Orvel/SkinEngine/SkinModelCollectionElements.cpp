/*
 * Builds repeated skin content in two passes, both of which record an element's body between its
 * open and close handlers. In the pre-parse pass the body is replayed once with starred item
 * names, so that the names it refers to reach the exposure as patterns. In the parse pass the open
 * handler creates the collection and leaves it in a pending pointer, and the close handler wraps
 * the recorded body in an item factory and attaches it. Sources and initial counts are queued as
 * commands that CloseModel runs later, sources first.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <memory>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/StringTokenizer.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/ModelAttributes.h"
#include "Orvel/SkinEngine/SkinCollections.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinStrings.h"

// COLLECTION and FOREACH: the content is recorded, then replayed once per
// item (and once with "[*]" item names in the pre-parse pass).

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using Core::IMessageLog;

namespace
{

// A decimal integer attribute; absent or without digits gives the fallback.
int32_t ReadCount(const IConstNamedAttributes& attributes, const char* name, int32_t fallback)
{
    const char* text = attributes.GetAttribute(name);
    int32_t value = fallback;
    return text && ParseInt(text, value) > 0 ? value : fallback;
}

// Sets the collection's initial count at linking.
class CSetCountCommand : public virtual Core::ICommand
{
public:
    CSetCountCommand(CSkinCollection* collection, int count) : m_collection(collection), m_count(count) {}
    void Execute() override { m_collection->SetCount(m_count); }

private:
    // Borrowed: the collection has to live until the command has run.
    CSkinCollection* m_collection;
    int m_count;
};

// "band" becomes "band[*]", and the '*' makes RequestName store it, or a longer name built from
// it, as a pattern.
CCharString StarName(const char* base)
{
    CCharString name(base);
    name.Append("[*]");
    return name;
}

} // namespace

void CSkinModelFactory::RegisterCollectionPreParseHandlers()
{
    RegisterOpen("COLLECTION", &CSkinModelFactory::PreParseOpenCollection);
    RegisterOpen("FOREACH", &CSkinModelFactory::PreParseOpenCollection);
    RegisterClose("COLLECTION", &CSkinModelFactory::PreParseCloseCollection);
    RegisterClose("FOREACH", &CSkinModelFactory::PreParseCloseForEach);
}

void CSkinModelFactory::RegisterCollectionHandlers()
{
    RegisterOpen("COLLECTION", &CSkinModelFactory::OpenCollection);
    RegisterOpen("FOREACH", &CSkinModelFactory::OpenForEach);
    RegisterClose("COLLECTION", &CSkinModelFactory::CloseCollection);
    RegisterClose("FOREACH", &CSkinModelFactory::CloseForEach);
}

bool CSkinModelFactory::OpenCollection(const IConstNamedAttributes& attributes)
{
    // Recording starts before the id check, so the close handler finds a recording to stop even
    // when this handler fails.
    m_parser->StartRecording(nullptr);
    const char* id = attributes.GetAttribute("id");
    if (!id)
    {
        Log(IMessageLog::eError, "Cannot create collection, id field is empty.");
        return false;
    }
    auto* collection = new CSkinCollection(id);
    m_pendingCollection = collection;
    m_pendingForEach = nullptr;
    if (const char* itemName = attributes.GetAttribute("item_name"))
        collection->SetItemName(itemName);
    if (!*id)
        AddDestroyAdapter(*m_targetModel, collection);
    else
        m_targetModel->AddCollection(id, static_cast<DataModel::ICollection*>(collection), 1);

    const int32_t count = ReadCount(attributes, "count", 0);
    const int32_t minCount = ReadCount(attributes, "min_count", 0);
    const int32_t maxCount = ReadCount(attributes, "max_count", INT_MAX);
    // The upper limit is applied last and wins over a larger minimum: count 3, min 5, max 8 gives
    // 5, while min 10 with max 8 gives 8. With none of the attributes the result is 0.
    int32_t initial = std::min(std::max(count, minCount), maxCount);
    // The limits come from the file, so the clamped value can still be out of range: max_count -1
    // gives -1, which is replaced by 0 with a warning.
    if (initial > kMaxCollectionCount || initial < 0)
    {
        const int32_t bounded = initial < 0 ? 0 : kMaxCollectionCount;
        CCharString text(id);
        text.Append(": collection count ");
        text.Append(std::to_string(initial).c_str());
        text.Append(" is outside 0 to ");
        text.Append(std::to_string(kMaxCollectionCount).c_str());
        text.Append("; ");
        text.Append(std::to_string(bounded).c_str());
        text.Append(" is used.");
        Log(IMessageLog::eWarning, text.GetText());
        initial = bounded;
    }

    bool result = true;
    CCharString countName(id);
    countName.Append(".count");
    // The count becomes a parameter only when "<id>.count" or one of its derived names was
    // requested; a zero mask builds nothing.
    const unsigned mask = m_exposure->GetParamRequestMask(countName.GetText());
    if (mask != 0)
    {
        DataModel::Objects::CParamInfo info(DataModel::Objects::eParamInteger, static_cast<float>(minCount),
                                            static_cast<float>(maxCount), static_cast<float>(initial));
        auto* param = DataModel::CreateCaptureValueWrapper(collection, info, &CSkinCollection::GetCount,
                                                           &CSkinCollection::SetCount, nullptr, nullptr,
                                                           &collection->GetCountChangedEvent());
        result = m_targetModel->AddParam(countName.GetText(), param, mask, 1);
    }
    ParsePersistentAndExposed(id, attributes);
    // The count is queued, not set here, because the item factory is attached only when the
    // element closes, and FOREACH sources are connected before counts are set.
    AddCollectionCountCommand(new CSetCountCommand(collection, static_cast<int>(initial)));
    return result;
}

bool CSkinModelFactory::OpenForEach(const IConstNamedAttributes& attributes)
{
    m_parser->StartRecording(nullptr);
    const char* sources = attributes.GetAttribute("collection_id");
    if (!sources)
    {
        Log(IMessageLog::eError, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    const char* givenId = attributes.GetAttribute("id");
    const char* id = givenId ? givenId : "";
    auto* collection = new CForEachSkinCollection(id);
    m_pendingForEach = collection;
    m_pendingCollection = nullptr;
    if (const char* itemName = attributes.GetAttribute("item_name"))
        collection->SetItemName(itemName);
    if (!*id)
    {
        // An unnamed collection cannot be entered by id, so it is given to the model through
        // AddDisconnect instead.
        m_targetModel->AddDisconnect(collection, 1);
    }
    else
        m_targetModel->AddCollection(id, static_cast<DataModel::IConstCollection*>(collection), 1);

    bool result = true;
    if (*id)
    {
        CCharString countName(id);
        countName.Append(".count");
        const unsigned mask = m_exposure->GetParamRequestMask(countName.GetText());
        if (mask != 0)
        {
            DataModel::Objects::CParamInfo info(DataModel::Objects::eParamInteger, 0.0f,
                                                static_cast<float>(INT_MAX), 0.0f);
            // The wrapper gets a getter and a change event but no setter, so the count can be read
            // and watched through this parameter but not set.
            auto* param = DataModel::CreateConstCaptureValueWrapper(
                collection, info, &CForEachSkinCollection::GetCount, &collection->GetCountChangedEvent());
            result = m_targetModel->AddParam(countName.GetText(), param, mask, 1);
        }
    }

    const CCharString sourceList(sources);
    Core::CStringTokenizer tokens(sourceList);
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
    {
        // Sources are looked up by id only in CloseModel, so a source may be declared later in the
        // file than this element.
        AddPreLinkCommand(NewConnectByRefWithIdCommand<DataModel::IConstCollection>(
            m_lookupDictionary, collection, &CForEachSkinCollection::AddSource, tokens.GetText()));
        // A source that lives in a collection item is left when the item goes.
        const CCharString name(tokens.GetText());
        // The name is captured by value because the reset can run long after the tokenizer is
        // gone. The collection is captured as a raw pointer and must still exist when the reset
        // runs.
        AddLinkReference(NewSourceReset([collection, name]() { collection->RemoveSource(name.GetText()); }),
                         name.GetText());
    }
    return result;
}

// Attaches the recorded body to the collection left pending by the open handler. Without a
// recording nothing is done. When the open handler failed there is no pending collection, and the
// item factory built here is destroyed on return.
bool CSkinModelFactory::CloseCollectionElement(bool forEach)
{
    void* context = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser->StopRecording(context));
    if (!content)
        return true;
    // Inside a collection item, a nested collection gets the overriding model as parent, the one
    // in whose dictionary this factory looks ids up.
    ISkinModel& parent = m_overrideModel ? *m_overrideModel : *m_targetModel;
    CSkinCollectionBase* pending = forEach ? static_cast<CSkinCollectionBase*>(m_pendingForEach)
                                           : static_cast<CSkinCollectionBase*>(m_pendingCollection);
    auto factory = std::make_unique<CSkinModelCollectionItemFactory>(
        parent, content.release(), m_parser->GetPublicState(), pending ? pending->GetId() : "");
    if (pending)
    {
        m_pendingForEach = nullptr;
        m_pendingCollection = nullptr;
        // The factory is set before UpdateItems, so that the update can already build items from
        // it.
        pending->SetItemFactory(factory.release());
        pending->UpdateItems();
    }
    return true;
}

CSkinCollectionBase* CSkinModelFactory::TakePendingCollection(bool forEach)
{
    CSkinCollectionBase* pending = forEach ? static_cast<CSkinCollectionBase*>(m_pendingForEach)
                                           : static_cast<CSkinCollectionBase*>(m_pendingCollection);
    m_pendingForEach = nullptr;
    m_pendingCollection = nullptr;
    return pending;
}

bool CSkinModelFactory::CloseCollection()
{
    return CloseCollectionElement(false);
}

bool CSkinModelFactory::CloseForEach()
{
    return CloseCollectionElement(true);
}

bool CSkinModelFactory::PreParseOpenCollection(const IConstNamedAttributes& attributes)
{
    // The attributes are copied because the close handler needs them after this call has returned.
    // The copy travels as the recording's context and is freed there.
    m_parser->StartRecording(new Containers::CNamedAttributes(attributes));
    return true;
}

// Replays the body once under a starred item name, so links inside it request patterns and not the
// names of particular items. With id "band" and no item_name, item_id stands for "band[*]"; a
// reference built as "band[*].gain" then also covers "band[2].gain".
bool CSkinModelFactory::PreParseCloseElement(bool forEach)
{
    void* context = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser->StopRecording(context));
    std::unique_ptr<Containers::CNamedAttributes> copy(static_cast<Containers::CNamedAttributes*>(context));
    if (!content || !copy)
        return true;
    const char* givenItemName = copy->GetAttribute("item_name");
    const CCharString itemName(givenItemName ? givenItemName : "item_id");
    Containers::CNamedAttributes itemAttributes;
    itemAttributes.SetAttribute(itemName.GetText(), StarName(copy->GetAttribute("id")).GetText());
    if (forEach)
    {
        const CCharString sourceList(copy->GetAttribute("collection_id"));
        Core::CStringTokenizer tokens(sourceList);
        for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        {
            // Each source adds a name of its own: source "a" with item_name "n" defines "a_n" as
            // "a[*]".
            CCharString name(tokens.GetText());
            name.Append("_");
            name.Append(itemName);
            itemAttributes.SetAttribute(name.GetText(), StarName(tokens.GetText()).GetText());
        }
    }
    copy.reset();
    // The replay goes through the same parser, so the handlers registered on it see the elements.
    // A returned instance still has to be resumed.
    std::unique_ptr<IParsedTemplateInstance> paused(content->Instantiate(itemAttributes, *m_parser));
    if (paused)
        paused->Resume();
    return true;
}

bool CSkinModelFactory::PreParseCloseCollection()
{
    return PreParseCloseElement(false);
}

bool CSkinModelFactory::PreParseCloseForEach()
{
    return PreParseCloseElement(true);
}

} // namespace Orvel::SkinEngine
