/*
 * Turns a skin model file into live objects in two passes over the same file. The first pass
 * records in the exposure which ids are referred to; the second creates the requested objects and
 * queues links, sources and counts as commands. CloseModel runs those queues in a fixed order at
 * the end, because an id may be used before the element that defines it. With an override model
 * the class builds a collection item: objects go into the target model, but ids are looked up in
 * the overriding one. A refusal by the item budget stops the parse after the handler that met it.
 */
#include "Orvel/SkinEngine/SkinModelFactory.h"

#include <memory>

#include "Orvel/Core/StringTokenizer.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/SkinEngine/ModelAttributes.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using Core::IMessageLog;
using namespace DataModel::Objects;

namespace
{

const char* const ModelParseFailed = "Fatal error: model parsing failed";

bool IsEmpty(const char* text)
{
    return !text || !*text;
}

// Whether the text starts like a decimal integer (white space and a sign
// allowed), reading it into 'value' when it does.
bool ReadDecimal(const char* text, int32_t& value)
{
    return text && ParseInt(text, value) > 0;
}

} // namespace

// Requests are read from the override model's exposure when there is one. Parse handlers are
// registered at once, so the parser can feed this factory without ParseModel; they keep a raw
// pointer to it, so the factory must stay alive while they can be called.
CSkinModelFactory::CSkinModelFactory(IMessageLog* log, CSkinParser* parser, ISkinModel* targetModel,
                                     ISkinModel* overrideModel)
    : m_log(log), m_parser(parser), m_targetModel(targetModel), m_overrideModel(overrideModel),
      m_lookupDictionary(&(overrideModel ? overrideModel : targetModel)->GetDynamicObjects()),
      m_exposure((overrideModel ? overrideModel : targetModel)->GetExposure()), m_preParsed(false),
      m_pendingForEach(nullptr), m_pendingCollection(nullptr)
{
    // Refusals made before this factory existed are taken as seen, so they do not stop its parse.
    if (m_targetModel)
        m_seenRefusals = m_targetModel->GetItemBudget().GetRefusalCount();
    RegisterParseHandlers();
}

// Commands still queued are destroyed without being run.
CSkinModelFactory::~CSkinModelFactory()
{
    Reset();
}

void CSkinModelFactory::Log(uint32_t kind, const char* text) const
{
    LogModelMessage(m_log, kind, text);
}

const char* CSkinModelFactory::RequiredId(const IConstNamedAttributes& attributes, const char* message) const
{
    const char* id = attributes.GetAttribute("id");
    if (!IsEmpty(id))
        return id;
    Log(IMessageLog::eError, message);
    return nullptr;
}

namespace
{

// A handler of the factory after which the parse stops once the model's
// budget has refused something: the rest of a refused model is not built.
class CBudgetedOpen : public virtual Core::TIArgReturnCommand<bool, const IConstNamedAttributes&>
{
public:
    CBudgetedOpen(CSkinModelFactory* factory, CSkinModelFactory::TOpenMember member)
        : m_factory(factory), m_member(member)
    {
    }
    bool Execute(const IConstNamedAttributes& attributes) override
    {
        // The handler runs first, because its own calls can cause the refusal. StopWhenRefused
        // stands on the left of && so that it is also called when the handler failed.
        const bool result = (m_factory->*m_member)(attributes);
        return m_factory->StopWhenRefused() && result;
    }

private:
    CSkinModelFactory* m_factory;
    CSkinModelFactory::TOpenMember m_member;
};

class CBudgetedClose : public virtual Core::TIReturnCommand<bool>
{
public:
    CBudgetedClose(CSkinModelFactory* factory, CSkinModelFactory::TCloseMember member)
        : m_factory(factory), m_member(member)
    {
    }
    bool Execute() override
    {
        const bool result = (m_factory->*m_member)();
        return m_factory->StopWhenRefused() && result;
    }

private:
    CSkinModelFactory* m_factory;
    CSkinModelFactory::TCloseMember m_member;
};

} // namespace

// Handlers go through the budget wrapper; one registered directly on the parser would bypass the
// refusal check.
void CSkinModelFactory::RegisterOpen(const char* element, TOpenMember member)
{
    m_parser->RegisterOpenHandler(element, new CBudgetedOpen(this, member));
}

void CSkinModelFactory::RegisterClose(const char* element, TCloseMember member)
{
    m_parser->RegisterCloseHandler(element, new CBudgetedClose(this, member));
}

// Reports a new refusal once. With 2 refusals seen and 3 counted, it stores 3, stops the parser
// with the last refusal text and returns false; the next call finds 3 equal to 3 and returns true.
bool CSkinModelFactory::StopWhenRefused()
{
    if (!m_targetModel)
        return true;
    CSkinItemBudget& budget = m_targetModel->GetItemBudget();
    if (budget.GetRefusalCount() == m_seenRefusals)
        return true;
    m_seenRefusals = budget.GetRefusalCount();
    m_parser->StopParse(("Parse stopped: " + budget.GetLastRefusal()).c_str());
    return false;
}

// Elements that refer to other objects request those names, while PARAM, CURVE and STRING request
// their own id when marked persistent or exposed. MODEL gets no handler in this pass, so nothing
// is linked or enabled.
void CSkinModelFactory::RegisterPreParseHandlers()
{
    RegisterOpen("PARAM_LINK", &CSkinModelFactory::PreParseLink);
    RegisterOpen("PARAM_TO_STRING_LINK", &CSkinModelFactory::PreParseLink);
    RegisterOpen("PARAM_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink);
    RegisterOpen("PARAM_CONNECTION", &CSkinModelFactory::PreParseConnection);
    RegisterOpen("CURVE_LINK", &CSkinModelFactory::PreParseLink);
    RegisterOpen("CURVE_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink);
    RegisterOpen("STRING_LINK", &CSkinModelFactory::PreParseLink);
    RegisterOpen("STRING_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink);
    RegisterOpen("PARAM_ANIMATED_LINK", &CSkinModelFactory::PreParseLink);
    RegisterOpen("PARAM", &CSkinModelFactory::PreParseObject);
    RegisterOpen("CURVE", &CSkinModelFactory::PreParseObject);
    RegisterOpen("STRING", &CSkinModelFactory::PreParseObject);
    RegisterOpen("PARAM_ANIMATOR", &CSkinModelFactory::PreParseParamUser);
    RegisterOpen("CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::PreParseParamUser);
    RegisterOpen("CURVE_VALUE_PARAM", &CSkinModelFactory::PreParseCurveValueParam);
    RegisterOpen("SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::PreParseSurfaceFromCurve);
    RegisterOpen("SURFACE_VALUE_PARAM", &CSkinModelFactory::PreParseSurfaceValueParam);
    RegisterOpen("PERSISTENT_PARAMS", &CSkinModelFactory::PreParseIdLists);
    RegisterOpen("PERSISTENT_OBJECTS", &CSkinModelFactory::PreParseIdLists);
    RegisterOpen("EXPOSED_OBJECTS", &CSkinModelFactory::PreParseIdLists);
    RegisterCollectionPreParseHandlers();
    RegisterLinkElementPreParseHandlers();
}

void CSkinModelFactory::RegisterParseHandlers()
{
    RegisterOpen("MODEL", &CSkinModelFactory::OpenModel);
    RegisterClose("MODEL", &CSkinModelFactory::CloseModel);
    RegisterOpen("PARAM", &CSkinModelFactory::OpenParam);
    RegisterOpen("CURVE", &CSkinModelFactory::OpenCurve);
    RegisterOpen("STRING", &CSkinModelFactory::OpenString);
    RegisterOpen("PERSISTENT_PARAMS", &CSkinModelFactory::OpenPersistentObjects);
    RegisterOpen("PERSISTENT_OBJECTS", &CSkinModelFactory::OpenPersistentObjects);
    RegisterOpen("EXPOSED_OBJECTS", &CSkinModelFactory::OpenExposedObjects);
    RegisterCollectionHandlers();
    RegisterLinkElementHandlers();
}

bool CSkinModelFactory::PreParse(const char* path)
{
    // The constructor has already registered the parse handlers. Without this call MODEL would
    // keep its own, for which this pass registers no replacement.
    m_parser->ClearHandlers();
    m_parser->RegisterPreprocessorHandlers();
    m_parser->SetRootElementName("MODEL");
    Log(IMessageLog::eInformation, "Pre-Parsing the model...");
    RegisterPreParseHandlers();
    m_preParsed = m_parser->ParseFile(path);
    return m_preParsed;
}

// Runs both passes, unless PreParse has already succeeded in a separate call. In that case "*" is
// requested, which matches any name, so objects are built whether or not something refers to them.
// A failed pre-parse ends here, before the parse pass starts.
bool CSkinModelFactory::ParseModel(const char* path)
{
    if (m_preParsed)
        m_exposure->RequestName("*");
    else if (!PreParse(path))
    {
        Log(IMessageLog::eError, ModelParseFailed);
        return false;
    }
    Log(IMessageLog::eInformation, "Parsing the model...");
    m_parser->ClearHandlers();
    m_parser->RegisterPreprocessorHandlers();
    m_parser->SetRootElementName("MODEL");
    RegisterParseHandlers();
    const bool result = m_parser->ParseFile(path);
    if (!result)
        Log(IMessageLog::eError, ModelParseFailed);
    return result;
}

bool CSkinModelFactory::OpenModel(const IConstNamedAttributes& attributes)
{
    int32_t refresh = -1;
    // -1 means not given, and a written -1 has the same effect. It is set again so that a failed
    // read cannot leave another value behind.
    if (!ReadDecimal(attributes.GetAttribute("refresh_time_ms"), refresh))
        refresh = -1;

    // The loop below reaches the objects already in the target model when MODEL opens; those
    // declared inside the element do not exist yet.
    ISkinDynamicObjectsDictionary& objects = m_targetModel->GetDynamicObjects();
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> items(objects.CreateIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(objects.CreateNameIterator());
    if (items && names)
    {
        // The two iterators advance together, so both have to walk the dictionary in the same
        // order for a name to match its object.
        for (items->MoveFirst(), names->MoveFirst(); !items->IsEnd() && !names->IsEnd();
             items->MoveNext(), names->MoveNext())
        {
            auto* refreshTime = static_cast<Core::IRefreshTime*>(
                items->GetCurrent()->GetInterface(Core::IRefreshTime::InterfaceGuid));
            if (!refreshTime)
                continue;
            CCharString attribute(names->GetCurrent());
            attribute.Append("_refresh_time");
            int32_t own = -1;
            // An object's own attribute wins: with refresh_time_ms 100 and clock_refresh_time 20,
            // the object "clock" gets 20 and the others get 100. With neither, an object keeps its
            // time.
            if (ReadDecimal(attributes.GetAttribute(attribute.GetText()), own) && own != -1)
                refreshTime->SetRefreshTime(own);
            else if (refresh != -1)
                refreshTime->SetRefreshTime(refresh);
        }
    }

    m_targetModel->SetName(attributes.GetAttribute("id"));

    // A model without an override model gets "alive" when that name or one of its derived names
    // was requested. The parameter reads the enabled state, 0 for "asleep" and 1 for "alive", and
    // has no setter.
    if (!m_overrideModel && m_exposure->GetParamRequestMask("alive") != 0)
    {
        CParamInfo info(eParamSwitch, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr,
                        new CEnumToText("asleep;alive", 0));
        Core::IConstEnable* model = m_targetModel;
        auto* alive = DataModel::CreateConstCaptureValueWrapper(model, info, &Core::IConstEnable::IsEnabled,
                                                                &m_targetModel->GetEnableChangedEvent());
        m_targetModel->AddParam("alive", alive, eRequestStandard, 1);
    }
    return true;
}

// A failing command does not stop the ones after it; the failure only shows in the result.
bool CSkinModelFactory::RunCommands(std::vector<std::unique_ptr<ILinkCommand>>& commands)
{
    bool result = true;
    // A command may queue another one: walk by index and let the list grow.
    for (size_t i = 0; i < commands.size(); ++i)
    {
        std::unique_ptr<ILinkCommand> command = std::move(commands[i]);
        if (command && !command->Execute())
            result = false;
    }
    commands.clear();
    return result;
}

// The order of the steps matters: sources are connected, counts set, links made, and then
// persistent and exposed ids handled. Counts come before links so that objects inside collection
// items can already be found by id. Failures are gathered in the result, and the later steps still
// run.
bool CSkinModelFactory::CloseModel()
{
    bool result = true;
    // The objects of a collection item are entered in the parent's dictionary first, since the
    // commands below look ids up there.
    if (m_overrideModel)
    {
        ISkinDynamicObjectsDictionary& objects = m_targetModel->GetDynamicObjects();
        ISkinDynamicObjectsDictionary& parent = m_overrideModel->GetDynamicObjects();
        std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> items(objects.CreateIterator());
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(objects.CreateNameIterator());
        if (items && names)
        {
            // Add stands on the left of &&, so a name refused by the parent does not keep the
            // remaining ones from being entered.
            for (items->MoveFirst(), names->MoveFirst(); !items->IsEnd() && !names->IsEnd();
                 items->MoveNext(), names->MoveNext())
                result = parent.Add(names->GetCurrent(), items->GetCurrent(), 0) && result;
        }
    }

    Log(IMessageLog::eInformation, "Pre-Linking objects (managing dynamic collections)...");
    result = RunCommands(m_preLinkCommands) && result;

    Log(IMessageLog::eInformation, "Setting up collections count...");
    CSkinItemBudget& budget = m_targetModel->GetItemBudget();
    // Compared with the count after the commands, so only refusals from this step matter here.
    // m_seenRefusals is left as it is, and the wrapper around this handler then sees the same
    // refusal and stops the parse.
    const uint64_t refusals = budget.GetRefusalCount();
    for (size_t i = 0; i < m_collectionCountCommands.size(); ++i)
    {
        std::unique_ptr<Core::ICommand> command = std::move(m_collectionCountCommands[i]);
        if (command)
            command->Execute();
    }
    m_collectionCountCommands.clear();
    if (budget.GetRefusalCount() != refusals)
    {
        // A count passed the item bounds: the model is refused.
        if (budget.GetLog() != m_log)
            Log(IMessageLog::eError, budget.GetLastRefusal().c_str());
        result = false;
    }

    Log(IMessageLog::eInformation, "Linking objects...");
    result = RunCommands(m_linkCommands) && result;
    // The notes live in the model whose objects the ids name (the parent of a
    // collection item), with the model that owns the link as holder.
    {
        ISkinModel& notes = m_overrideModel ? *m_overrideModel : *m_targetModel;
        const ISkinModel* holder = m_overrideModel ? m_targetModel : nullptr;
        // An id without an object in the lookup dictionary leaves no note. The lookup waits until
        // now because collection items have entered their objects by this point.
        for (const auto& reference : m_linkReferences)
            if (Runtime::IDynamicObject* object = m_lookupDictionary->Get(reference.second.GetText()))
                notes.AddLinkReference(object, reference.first, holder);
    }
    m_linkReferences.clear();

    Log(IMessageLog::eInformation, "Storing objects information...");
    {
        Core::CStringTokenizer tokens(m_persistentIds);
        for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        {
            // In a collection item the object has to be made persistent in both models, and the
            // parent is tried only after the target accepted. A failure gives a warning and does
            // not change the result.
            bool made = m_targetModel->MakePersistent(tokens.GetText(), true);
            if (made && m_overrideModel)
                made = m_overrideModel->MakePersistent(tokens.GetText(), true);
            if (!made)
            {
                CCharString text(tokens.GetText());
                text.Append(": cannot make object persistent (already persistent or unknown object).");
                Log(IMessageLog::eWarning, text.GetText());
            }
        }
    }
    {
        Core::CStringTokenizer tokens(m_exposedIds);
        for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        {
            if (!m_targetModel->ExposeObject(tokens.GetText()))
            {
                CCharString text(tokens.GetText());
                text.Append(": cannot expose object (already exposed or unknown object).");
                Log(IMessageLog::eWarning, text.GetText());
            }
        }
    }

    Log(IMessageLog::eInformation, "Cleaning...");
    Reset();
    // Enabling comes last, when links and stored ids are in place.
    m_targetModel->SetEnabled(true);
    return result;
}

// Drops queued work and id lists, but not the names requested in the exposure, which stay for a
// later parse.
void CSkinModelFactory::Reset()
{
    m_persistentIds.Assign(static_cast<const char*>(nullptr));
    m_exposedIds.Assign(static_cast<const char*>(nullptr));
    // The next ParseModel then does its own first pass and does not request "*".
    m_preParsed = false;
    m_preLinkCommands.clear();
    m_collectionCountCommands.clear();
    m_linkCommands.clear();
    m_linkReferences.clear();
}

// The queue owns the command until RunCommands takes it out or Reset drops it.
void CSkinModelFactory::AddPreLinkCommand(ILinkCommand* command)
{
    m_preLinkCommands.emplace_back(command);
}

void CSkinModelFactory::AddCollectionCountCommand(Core::ICommand* command)
{
    m_collectionCountCommands.emplace_back(command);
}

void CSkinModelFactory::AddLinkCommand(ILinkCommand* command)
{
    m_linkCommands.emplace_back(command);
}

// Only notes the pair; CloseModel looks the object up. The link is kept as a raw pointer and must
// still exist then. A null link and a null or empty id are ignored.
void CSkinModelFactory::AddLinkReference(DataModel::IDisconnectAndPause* link, const char* id)
{
    if (link && id && *id)
        m_linkReferences.emplace_back(link, CCharString(id));
}

namespace
{

// Lets a plain function stand where a link is expected: Disconnect calls it, and pausing has no
// effect. The function must not be empty, since calling an empty std::function throws.
class CSourceReset : public virtual DataModel::IDisconnectAndPause
{
public:
    explicit CSourceReset(std::function<void()> reset) : m_reset(std::move(reset)) {}
    void Disconnect() override { m_reset(); }
    void SetPaused(bool) override {}

private:
    std::function<void()> m_reset;
};

} // namespace

// The object is tied to the target model through AddDestroyAdapter, so callers must not delete the
// pointer they get.
DataModel::IDisconnectAndPause* CSkinModelFactory::NewSourceReset(std::function<void()> reset)
{
    auto* target = new CSourceReset(std::move(reset));
    AddDestroyAdapter(*m_targetModel, static_cast<DataModel::IDisconnectAndPause*>(target));
    return target;
}

void CSkinModelFactory::AddLinkReferences(DataModel::IDisconnectAndPause* link, const CCharString& ids)
{
    Core::CStringTokenizer tokens(ids);
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        AddLinkReference(link, tokens.GetText());
}

// ---- shared attribute readers ----------------------------------------------

void CSkinModelFactory::ParsePersistentAndExposed(const char* id, const IConstNamedAttributes& attributes)
{
    // Ids are only collected here; CloseModel resolves them after collections and links.
    if (IsAttributeEqual(attributes, "persistent", "true"))
        AddPersistentObjectId(id);
    if (IsAttributeEqual(attributes, "exposed", "true"))
        AppendToIdList(m_exposedIds, id);
}

void CSkinModelFactory::AddPersistentObjectId(const char* id)
{
    AppendToIdList(m_persistentIds, id);
}

bool CSkinModelFactory::ParseNameAndComment(DataModel::IObjectInfo& info,
                                            const IConstNamedAttributes& attributes, const char* prefix)
{
    return ReadNameAndComment(info, attributes, prefix);
}

bool CSkinModelFactory::ParseValueFormat(CParamValueToText& converter,
                                         const IConstNamedAttributes& attributes)
{
    return ReadValueFormat(converter, attributes, m_parser->GetCurrentElementName(), m_log);
}

// Applies the attribute, or sets the old time again when it is absent or not a number, and offers
// the time as "<id>.refresh_time_ms" if that name was requested. An object without an id gets no
// parameter.
bool CSkinModelFactory::ParseRefreshTime(Core::IRefreshTime& object, const IConstNamedAttributes& attributes)
{
    // Read before the change, because it serves both as the fallback and as the parameter's
    // default.
    const int previous = object.GetRefreshTime();
    int32_t value = previous;
    object.SetRefreshTime(ReadDecimal(attributes.GetAttribute("refresh_time_ms"), value) ? value : previous);
    const char* id = attributes.GetAttribute("id");
    if (IsEmpty(id))
        return true;
    CCharString name(id);
    name.Append(".refresh_time_ms");
    const unsigned mask = m_exposure->GetParamRequestMask(name.GetText());
    if (mask == 0)
        return true;
    CParamInfo info(eParamInteger, 0.0f, 1000000.0f, static_cast<float>(previous), name.GetText(), "ms");
    auto* wrapper = DataModel::CreateCaptureValueWrapper(&object, info, &Core::IRefreshTime::GetRefreshTime,
                                                         &Core::IRefreshTime::SetRefreshTime);
    return m_targetModel->AddParam(name.GetText(), wrapper, mask, 1);
}

// Fills both texts even when it fails. When both attributes are missing, the message names "to".
bool CSkinModelFactory::ReadLinkEnds(const IConstNamedAttributes& attributes, CCharString& from,
                                     CCharString& to)
{
    from.Assign(attributes.GetAttribute("from"));
    to.Assign(attributes.GetAttribute("to"));
    if (from.GetLength() > 0 && to.GetLength() > 0)
        return true;
    CCharString text(m_parser->GetCurrentElementName());
    text.Append(": invalid link, missing ");
    text.Append(to.GetLength() == 0 ? "to" : "from");
    text.Append(" attribute.");
    Log(IMessageLog::eError, text.GetText());
    return false;
}

// Works like ReadLinkEnds; the message names "id2" when both are missing.
bool CSkinModelFactory::ReadConnectionIds(const IConstNamedAttributes& attributes, CCharString& id1,
                                          CCharString& id2)
{
    id1.Assign(attributes.GetAttribute("id1"));
    id2.Assign(attributes.GetAttribute("id2"));
    if (id1.GetLength() > 0 && id2.GetLength() > 0)
        return true;
    CCharString text(m_parser->GetCurrentElementName());
    text.Append(": invalid connection, missing ");
    text.Append(id2.GetLength() == 0 ? "id2" : "id1");
    text.Append(" attribute.");
    Log(IMessageLog::eError, text.GetText());
    return false;
}

void CSkinModelFactory::RequestIdList(const char* text)
{
    const CCharString list(text);
    Core::CStringTokenizer tokens(list);
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        m_exposure->RequestName(tokens.GetText());
}

TParamMuxFunction CSkinModelFactory::ParseParamMuxFunction(const IConstNamedAttributes& attributes)
{
    return ParamMux::FromName(attributes.GetAttribute("mux_function"));
}

// The caller owns the returned aggregate. Null means that the attribute is absent or holds
// something other than one of the four operators, so callers have to check.
Math::TNFunctionsAggregate<Math::IFunction>*
CSkinModelFactory::ParseCurveMuxFunction(const IConstNamedAttributes& attributes)
{
    const char* name = attributes.GetAttribute("mux_function");
    if (!name)
        return nullptr;
    const CCharString text(name);
    if (text == "+")
        return new Math::CFunctionsSum();
    if (text == "-")
        return new Math::CFunctionsDifference();
    if (text == "/")
        return new Math::CFunctionsDivision();
    if (text == "*")
        return new Math::CFunctionsProduct();
    return nullptr;
}

// Fills the descriptor but only queues the list of value names, under the id followed by the
// prefix and EnumValuesSuffix. The caller enters them once the model has accepted the object
// itself.
void CSkinModelFactory::ReadParamInfo(IParamInfo& info, const IConstNamedAttributes& attributes,
                                      const char* prefix, TPendingEnumValues& pending)
{
    // The qualified name picks the free function; without it, lookup would stop at this member.
    auto names = SkinEngine::ReadParamInfo(info, attributes, prefix, m_log);
    if (!names)
        return;
    CCharString name(attributes.GetAttribute("id"));
    name.Append(prefix);
    name.Append(EnumValuesSuffix);
    pending.emplace_back(std::move(name), std::move(names));
}

// Each list is released to the model before the call, and one refused name does not keep the
// others from being entered. The standard mask is used without asking the exposure.
bool CSkinModelFactory::RegisterEnumValues(TPendingEnumValues& pending)
{
    bool result = true;
    for (auto& entry : pending)
    {
        TString* names = entry.second.release();
        result = m_targetModel->AddString(entry.first.GetText(), names, eRequestStandard, 1) && result;
    }
    pending.clear();
    return result;
}

// Reads the descriptor and enters its value names in one step, so it does not suit an object that
// the model may still refuse.
bool CSkinModelFactory::ParseParamInfo(IParamInfo& info, const IConstNamedAttributes& attributes,
                                       const char* prefix)
{
    TPendingEnumValues pending;
    ReadParamInfo(info, attributes, prefix, pending);
    return RegisterEnumValues(pending);
}

// ---- parse pass: objects ---------------------------------------------------

bool CSkinModelFactory::OpenParam(const IConstNamedAttributes& attributes)
{
    const char* id = RequiredId(attributes, "Cannot create parameter, id field is empty.");
    if (!id)
        return false;
    const unsigned mask = m_exposure->GetParamRequestMask(id);
    // Nothing has requested the id or its derived names, so the parameter is not built. This is
    // not an error.
    if (mask == 0)
        return true;
    auto param = std::make_unique<CCaptureParam>();
    TPendingEnumValues pending;
    ReadParamInfo(param->GetOwnInfo(), attributes, "", pending);
    // The starting value is the default, so the descriptor has to be read first.
    param->SetValue(param->GetInfo().GetDefault());
    // The model takes the parameter also when it refuses the id. The value
    // names are entered only for a parameter that was entered, so a refused
    // one leaves nothing of it findable.
    if (!m_targetModel->AddParam(id, param.release(), mask, 1))
        return false;
    const bool result = RegisterEnumValues(pending);
    ParsePersistentAndExposed(id, attributes);
    return result;
}

bool CSkinModelFactory::OpenCurve(const IConstNamedAttributes& attributes)
{
    const char* id = RequiredId(attributes, "Cannot create curve, id field is empty.");
    if (!id)
        return false;
    const unsigned mask = m_exposure->GetCurveRequestMask(id);
    if (mask == 0)
        return true;
    auto curve = std::make_unique<CCaptureCurve>();
    TPendingEnumValues pending;
    ReadParamInfo(curve->GetOwnInfo().GetXAxis(), attributes, "x_", pending);
    ReadParamInfo(curve->GetOwnInfo().GetYAxis(), attributes, "y_", pending);
    // The curve starts flat at the default of the y axis: a default of 0.5 gives 0.5 for any x.
    curve->SetValue(Math::CConstantFunction(curve->GetInfo().GetYInfo().GetDefault()));
    TCurve* face = curve.release();
    // The value names of both axes wait in one list until the curve is accepted; after a refusal
    // they are dropped with the list.
    bool result = m_targetModel->AddCurve(id, face, mask, 1);
    if (result)
        result = RegisterEnumValues(pending);
    ParsePersistentAndExposed(id, attributes);
    return result;
}

bool CSkinModelFactory::OpenString(const IConstNamedAttributes& attributes)
{
    const char* id = RequiredId(attributes, "Cannot create string, id field is empty.");
    if (!id)
        return false;
    const unsigned mask = m_exposure->GetStringRequestMask(id);
    if (mask == 0)
        return true;
    auto string = std::make_unique<CCaptureString>();
    const char* defaultText = attributes.GetAttribute("default");
    // A missing default becomes an empty text. It is set before the value, which is read back from
    // the descriptor below.
    string->GetOwnInfo().SetDefaultValue(defaultText ? defaultText : "");
    const bool result = ParseNameAndComment(string->GetOwnInfo(), attributes, "");
    string->SetValue(string->GetInfo().GetDefaultValue());
    TString* face = string.release();
    m_targetModel->AddString(id, face, mask, 1);
    ParsePersistentAndExposed(id, attributes);
    return result;
}

// object_ids is read only when param_ids is absent; a present but empty param_ids ends the handler
// without a look at object_ids.
bool CSkinModelFactory::OpenPersistentObjects(const IConstNamedAttributes& attributes)
{
    const char* ids = attributes.GetAttribute("param_ids");
    if (!ids)
        ids = attributes.GetAttribute("object_ids");
    if (IsEmpty(ids))
        return true;
    AppendToIdList(m_persistentIds, ids);
    return true;
}

bool CSkinModelFactory::OpenExposedObjects(const IConstNamedAttributes& attributes)
{
    const char* ids = attributes.GetAttribute("object_ids");
    if (IsEmpty(ids))
        return true;
    AppendToIdList(m_exposedIds, ids);
    return true;
}

// ---- pre-parse pass --------------------------------------------------------

void CSkinModelFactory::RequestIfPresent(const IConstNamedAttributes& attributes, const char* name)
{
    // An absent attribute is skipped here because RequestName would record null as the empty name.
    if (const char* value = attributes.GetAttribute(name))
        m_exposure->RequestName(value);
}

// An incomplete link is reported by ReadLinkEnds and requests nothing, but the handler still
// succeeds, so that further names can be collected.
bool CSkinModelFactory::PreParseLink(const IConstNamedAttributes& attributes)
{
    CCharString from, to;
    if (ReadLinkEnds(attributes, from, to))
    {
        m_exposure->RequestName(from.GetText());
        m_exposure->RequestName(to.GetText());
    }
    return true;
}

bool CSkinModelFactory::PreParseMultiLink(const IConstNamedAttributes& attributes)
{
    CCharString from, to;
    if (ReadLinkEnds(attributes, from, to))
    {
        RequestIdList(from.GetText());
        RequestIdList(to.GetText());
    }
    return true;
}

bool CSkinModelFactory::PreParseConnection(const IConstNamedAttributes& attributes)
{
    CCharString id1, id2;
    if (ReadConnectionIds(attributes, id1, id2))
    {
        m_exposure->RequestName(id1.GetText());
        m_exposure->RequestName(id2.GetText());
    }
    return true;
}

// An object asks for itself only when it is persistent or exposed. Otherwise it depends on
// requests made elsewhere for its id.
bool CSkinModelFactory::PreParseObject(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (!id)
        return true;
    if (IsAttributeEqual(attributes, "persistent", "true") || IsAttributeEqual(attributes, "exposed", "true"))
        m_exposure->RequestName(id);
    return true;
}

// Besides its own id, the element requests the parameter named in param_id, which the parse pass
// could otherwise leave unbuilt.
bool CSkinModelFactory::PreParseParamUser(const IConstNamedAttributes& attributes)
{
    RequestIfPresent(attributes, "param_id");
    return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseCurveValueParam(const IConstNamedAttributes& attributes)
{
    RequestIfPresent(attributes, "curve_id");
    RequestIfPresent(attributes, "x_param_id");
    return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseSurfaceFromCurve(const IConstNamedAttributes& attributes)
{
    RequestIfPresent(attributes, "curve_id");
    return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseSurfaceValueParam(const IConstNamedAttributes& attributes)
{
    RequestIfPresent(attributes, "surface_id");
    RequestIfPresent(attributes, "x_param_id");
    RequestIfPresent(attributes, "y_param_id");
    return PreParseObject(attributes);
}

// Both lists are requested when both are present. A request gives the listed objects a mask other
// than zero in the parse pass, so that they exist when CloseModel stores or exposes them.
bool CSkinModelFactory::PreParseIdLists(const IConstNamedAttributes& attributes)
{
    if (const char* ids = attributes.GetAttribute("object_ids"))
        RequestIdList(ids);
    if (const char* ids = attributes.GetAttribute("param_ids"))
        RequestIdList(ids);
    return true;
}

} // namespace Orvel::SkinEngine
