#pragma once

#include <functional>

#include <memory>
#include <utility>
#include <vector>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/DataModel/DisconnectAndPause.h"
#include "Orvel/DataModel/ObjectInfo.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/Math/FunctionsAggregate.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Core
{
class IEnable;
} // namespace Orvel::Core

namespace Orvel::DataModel
{
class IReverse;
} // namespace Orvel::DataModel

namespace Orvel::Math
{
template <class I> class TIParametrizedFunction;
} // namespace Orvel::Math

namespace Orvel::SkinEngine
{

class CSkinParser;
class ISkinModel;
class ISkinModelExposure;
class ISkinDynamicObjectsDictionary;
class CSkinCollectionBase;
class CSkinCollection;
class CForEachSkinCollection;

// Builds the objects that the MODEL vocabulary of a skin or model file
// declares into a skin model, in two passes over the file: the pre-parse
// pass records in the model's exposure the names that the file refers to,
// the parse pass creates the objects whose names were requested and queues
// the references between them; closing the MODEL element runs the queued
// commands in the order they were declared (pre-link, collection counts,
// links), so an element may refer to an object declared later or in another
// included file. Then the persistent and exposed ids are applied and the
// model is enabled.
//
// Element handlers answer false for an element that fails; the parse then
// fails but goes on, so the rest of the file is still read and reported.
// Messages go to the log with level 0. Used on the thread that parses.
class CSkinModelFactory
{
public:
    typedef Core::TIReturnCommand<bool> ILinkCommand;

    // log, parser and target: not owned, must outlive the factory. With an
    // override model (a model-side collection item's parent), look-ups and
    // requests go to the override model. Registers the parse table.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* targetModel,
                      ISkinModel* overrideModel = nullptr);
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
    // Deletes the queued commands without running them.
    virtual ~CSkinModelFactory();

    // Both passes over a model file. After a PreParse by the caller, every
    // object of the file is created ("*" is requested).
    bool ParseModel(const char* path);
    // The pre-parse pass alone.
    bool PreParse(const char* path);

    void RegisterPreParseHandlers();
    void RegisterParseHandlers();

    // The MODEL root element.
    bool OpenModel(const Containers::IConstNamedAttributes& attributes);
    // The linking; false when a command or an entry into the override model
    // failed (every command still runs).
    bool CloseModel();

    // Forgets the id lists and the pre-parse result and deletes the queued
    // commands without running them.
    void Reset();

    // Queues (owned) for the linking: pre-link commands run first,
    // collection-count commands second, link commands third.
    void AddPreLinkCommand(ILinkCommand* command);
    void AddCollectionCountCommand(Core::ICommand* command);
    void AddLinkCommand(ILinkCommand* command);
    // Notes that the link connects to the object named id (or to each of the
    // ';'-separated ids): once linked, the model disconnects the link before
    // a collection item that holds the object goes. Only for links that the
    // looked-up model itself holds.
    void AddLinkReference(DataModel::IDisconnectAndPause* link, const char* id);
    void AddLinkReferences(DataModel::IDisconnectAndPause* link, const Core::CCharString& ids);
    // For an object that follows sources by id without being a link: a note
    // target, owned by the target model, whose disconnection runs reset (the
    // object lets go of its sources). Note it with AddLinkReference.
    DataModel::IDisconnectAndPause* NewSourceReset(std::function<void()> reset);

    // Shared attribute readers of the element handlers.
    void ParsePersistentAndExposed(const char* id, const Containers::IConstNamedAttributes& attributes);
    void AddPersistentObjectId(const char* id);
    bool ParseNameAndComment(DataModel::IObjectInfo& info,
                             const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ParseValueFormat(DataModel::Objects::CParamValueToText& converter,
                          const Containers::IConstNamedAttributes& attributes);
    bool ParseRefreshTime(Core::IRefreshTime& object, const Containers::IConstNamedAttributes& attributes);
    bool ReadLinkEnds(const Containers::IConstNamedAttributes& attributes, Core::CCharString& from,
                      Core::CCharString& to);
    bool ReadConnectionIds(const Containers::IConstNamedAttributes& attributes, Core::CCharString& id1,
                           Core::CCharString& id2);
    void RequestIdList(const char* text);
    // The combining function that mux_function names (mean by default).
    DataModel::Objects::TParamMuxFunction
    ParseParamMuxFunction(const Containers::IConstNamedAttributes& attributes);
    // "+", "-", "/" and "*" give a new operation over the curves (owned by the
    // caller); anything else gives null.
    Math::TNFunctionsAggregate<Math::IFunction>*
    ParseCurveMuxFunction(const Containers::IConstNamedAttributes& attributes);
    // Reads a descriptor (prefix "", "x_", "y_" or "z_"); an enumeration's
    // value names are entered into the target model as
    // "<id><prefix>.enum_values".
    bool ParseParamInfo(DataModel::Objects::IParamInfo& info,
                        const Containers::IConstNamedAttributes& attributes, const char* prefix);

    // Element handlers of the parse pass.
    bool OpenParam(const Containers::IConstNamedAttributes& attributes);
    bool OpenCurve(const Containers::IConstNamedAttributes& attributes);
    bool OpenString(const Containers::IConstNamedAttributes& attributes);
    bool OpenPersistentObjects(const Containers::IConstNamedAttributes& attributes);
    bool OpenExposedObjects(const Containers::IConstNamedAttributes& attributes);

    // Element handlers of the pre-parse pass: they only request names.
    bool PreParseLink(const Containers::IConstNamedAttributes& attributes);
    bool PreParseMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool PreParseConnection(const Containers::IConstNamedAttributes& attributes);
    bool PreParseObject(const Containers::IConstNamedAttributes& attributes);
    bool PreParseParamUser(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCurveValueParam(const Containers::IConstNamedAttributes& attributes);
    bool PreParseSurfaceFromCurve(const Containers::IConstNamedAttributes& attributes);
    bool PreParseSurfaceValueParam(const Containers::IConstNamedAttributes& attributes);
    bool PreParseIdLists(const Containers::IConstNamedAttributes& attributes);

    // Links, connections, animators, objects over time, value parameters and
    // formula objects (SkinModelLinkElements.cpp).
    void RegisterLinkElementPreParseHandlers();
    void RegisterLinkElementHandlers();
    // Sets the target enabled unless "<prefix>enabled" is exactly "false";
    // exposes "<id>.<prefix>enabled" when that name was requested.
    bool ParseEnabledAttribute(Core::IEnable& target, const Containers::IConstNamedAttributes& attributes,
                               const char* prefix);
    // Reverses the target only when "<prefix>reverse" is exactly "true";
    // exposes "<id>.<prefix>reverse" when that name was requested.
    bool ParseReverseAttribute(DataModel::IReverse& target,
                               const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // trigger_condition, from, to and enabled of a multiple link.
    template <class TLink>
    bool ParseMultipleLinkEnds(const Containers::IConstNamedAttributes& attributes, TLink& link);
    // Requests every parameter, curve and surface name of the formula; false
    // without a formula.
    template <class F> bool RequestFormulaParameters(const Math::TIParametrizedFunction<F>* function);
    bool OpenParamLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenParamToStringLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenStringLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenCurveLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenParamMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenCurveMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenStringMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenParamConnection(const Containers::IConstNamedAttributes& attributes);
    bool OpenParamAnimatedLink(const Containers::IConstNamedAttributes& attributes);
    bool OpenParamAnimator(const Containers::IConstNamedAttributes& attributes);
    bool OpenCurveFromParamOverTime(const Containers::IConstNamedAttributes& attributes);
    bool OpenSurfaceFromCurveOverTime(const Containers::IConstNamedAttributes& attributes);
    bool OpenCurveValueParam(const Containers::IConstNamedAttributes& attributes);
    bool OpenSurfaceValueParam(const Containers::IConstNamedAttributes& attributes);
    bool OpenFormulaParam(const Containers::IConstNamedAttributes& attributes);
    bool OpenFormulaCurve(const Containers::IConstNamedAttributes& attributes);
    bool OpenFormulaSurface(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFormulaParam(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFormulaCurve(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFormulaSurface(const Containers::IConstNamedAttributes& attributes);

    // COLLECTION and FOREACH (SkinModelCollectionElements.cpp).
    void RegisterCollectionPreParseHandlers();
    void RegisterCollectionHandlers();
    bool OpenCollection(const Containers::IConstNamedAttributes& attributes);
    bool CloseCollection();
    bool OpenForEach(const Containers::IConstNamedAttributes& attributes);
    bool CloseForEach();
    bool PreParseOpenCollection(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCloseCollection();
    bool PreParseCloseForEach();
    // The collection of the kind just opened that waits for its item factory
    // (null when none); both waiting slots are cleared. For the close handlers
    // of other vocabularies that attach item factories of their own.
    CSkinCollectionBase* TakePendingCollection(bool forEach);

    bool IsPreParsed() const { return m_preParsed; }
    const char* GetPersistentIds() const { return m_persistentIds.GetText(); }
    const char* GetExposedIds() const { return m_exposedIds.GetText(); }
    ISkinModel* GetTargetModel() const { return m_targetModel; }
    ISkinModel* GetOverrideModel() const { return m_overrideModel; }
    ISkinDynamicObjectsDictionary* GetLookupDictionary() const { return m_lookupDictionary; }
    ISkinModelExposure* GetExposure() const { return m_exposure; }
    Core::IMessageLog* GetMessageLog() const { return m_log; }
    CSkinParser* GetParser() const { return m_parser; }

    typedef bool (CSkinModelFactory::*TOpenMember)(const Containers::IConstNamedAttributes&);
    typedef bool (CSkinModelFactory::*TCloseMember)();
    // After each handler: once the model's budget refused something since the
    // last look, the parse is stopped (false).
    bool StopWhenRefused();

private:
    void RegisterOpen(const char* element, TOpenMember member);
    void RegisterClose(const char* element, TCloseMember member);
    void Log(uint32_t kind, const char* text) const;
    // The element's "id" attribute; logs the message as an error and gives
    // null when it is missing or empty.
    const char* RequiredId(const Containers::IConstNamedAttributes& attributes, const char* message) const;
    void RequestIfPresent(const Containers::IConstNamedAttributes& attributes, const char* name);
    // Value names of enumerations waiting for their object's registration.
    typedef std::vector<
        std::pair<Core::CCharString, std::unique_ptr<DataModel::Objects::CParamTextEnumValueBuilderString>>>
        TPendingEnumValues;

    // Reads a descriptor; the value names of an enumeration are handed out
    // with their registration name instead of being entered.
    void ReadParamInfo(DataModel::Objects::IParamInfo& info,
                       const Containers::IConstNamedAttributes& attributes, const char* prefix,
                       TPendingEnumValues& pending);
    // Enters the value names into the target model (which owns them); true
    // when every entry was accepted.
    bool RegisterEnumValues(TPendingEnumValues& pending);
    bool RunCommands(std::vector<std::unique_ptr<ILinkCommand>>& commands);
    // The close handlers of COLLECTION and FOREACH in either pass.
    bool CloseCollectionElement(bool forEach);
    bool PreParseCloseElement(bool forEach);

    std::vector<std::unique_ptr<ILinkCommand>> m_preLinkCommands;
    std::vector<std::unique_ptr<Core::ICommand>> m_collectionCountCommands;
    std::vector<std::unique_ptr<ILinkCommand>> m_linkCommands;
    std::vector<std::pair<DataModel::IDisconnectAndPause*, Core::CCharString>> m_linkReferences;
    Core::CCharString m_persistentIds;
    Core::CCharString m_exposedIds;
    Core::IMessageLog* m_log;
    CSkinParser* m_parser;
    ISkinModel* m_targetModel;
    ISkinModel* m_overrideModel;
    uint64_t m_seenRefusals = 0;
    ISkinDynamicObjectsDictionary* m_lookupDictionary;
    ISkinModelExposure* m_exposure;
    bool m_preParsed;
    CForEachSkinCollection* m_pendingForEach;
    CSkinCollection* m_pendingCollection;
};

} // namespace Orvel::SkinEngine
