/*
 * Assembles the plug-in core around a DSP block and keeps its parts consistent while it lives. The
 * constructor joins the bypass parameter to the block's inputs, subscribes to the shared global
 * settings, copies them into the MIDI controller and picks a preset bank. ConnectGUI then
 * publishes pointers to these parts through one connections object, which the model and the editor
 * share until DisconnectGUI. Later changes to the global settings arrive through the three
 * listeners, each of which copies a list only while its switch is on. The settings outlive the
 * core, so the destructor has to unsubscribe.
 */
#include "Orvel/Audio/Plugin/AudioPluginInternals.h"

#include "Orvel/Core/Assert.h"
#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

namespace Orvel::Audio::Plugin
{

namespace
{

typedef Core::TCommand<CAudioPluginInternalsBase> TCoreCommand;

// The block a core is built over; never null.
DSP::IFilter& CheckedFilter(DSP::IFilter* filter)
{
    // Checked here because the initializer list already dereferences the block, before the
    // constructor's body could test it.
    ORVEL_ASSERT(filter != nullptr);
    return *filter;
}

// The refresh rate of a block's own clock follows the core's.
void SetBlockRefreshRate(DSP::IFilter& filter, double rate)
{
    // A block without a clock of its own is skipped; the core's clock serves it instead.
    if (DSP::IOutputDataSync* sync = filter.GetOutputDataSync())
        sync->SetRefreshRate(rate);
}

} // namespace

// Members are initialized in the order of their declaration, and midiController takes its size
// from inputParamsInfo and outputParamsInfo, so both must stay declared before it. The bypass slot
// counts as an input: a block with 4 inputs gives a controller sized for 5.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* filter, double defaultOutputRefreshRate,
                                                     IPluginGUI* editor,
                                                     const DataModel::Objects::IConstProductInfo* productInfo,
                                                     IStaticSettings* configuration)
    : filter(filter), editor(editor), bypassTable(1),
      inputParamsInfo(&bypassTable, &CheckedFilter(filter).GetInputParamsInfo()),
      outputParamsInfo(&filter->GetOutputParamsInfo()),
      midiController(inputParamsInfo.GetCount(), outputParamsInfo->GetCount()), midiInputDefault(true),
      midiOutputDefault(true), automationOutputDefault(true), presetsDocument("Presets"), programName("User"),
      history(this), configuration(configuration)
{
    ORVEL_ASSERT(configuration != nullptr);
    // The table got its single slot in the initializer list, so the joined input count was already
    // right; only the description is filled in here, before InitializeSettings reads the tables.
    bypassTable.SetAt(0, DataModel::Objects::CParamInfo(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f,
                                                        "Bypass", "", "",
                                                        new DataModel::Objects::CEnumToText("Off;On", 0)));

    CAudioPluginDefaultSettings* settings = configuration->GetDefaultSettings();
    inputDefaultsListener =
        std::make_unique<TCoreCommand>(this, &CAudioPluginInternalsBase::OnMIDIInputDefaultsChanged);
    outputDefaultsListener =
        std::make_unique<TCoreCommand>(this, &CAudioPluginInternalsBase::OnMIDIOutputDefaultsChanged);
    automationDefaultsListener =
        std::make_unique<TCoreCommand>(this, &CAudioPluginInternalsBase::OnAutomationOutputDefaultsChanged);
    settings->GetInputCCSettingsEvent().AddListener(inputDefaultsListener.get());
    settings->GetOutputCCSettingsEvent().AddListener(outputDefaultsListener.get());
    settings->GetAutomationSettingsEvent().AddListener(automationDefaultsListener.get());

    // The copy frees the caller from keeping its descriptor alive; "this->" is needed because the
    // parameter hides the member.
    if (productInfo)
        this->productInfo = std::make_unique<DataModel::Objects::CProductInfo>(*productInfo);
    history.SetMaxSnapshots(128);

    // The default goes in before the settings are loaded, and the rate in effect is read back
    // further down.
    settings->SetDefaultOutputRefreshRate(defaultOutputRefreshRate);
    configuration->InitializeSettings(inputParamsInfo, *outputParamsInfo);

    // Copied explicitly because InitializeSettings does its work only for the first core of the
    // process; a later core cannot count on a change event to fill its lists.
    settings->CopyInputCCSettingsTo(midiController.GetInputCCSettings());
    settings->CopyOutputCCSettingsTo(midiController.GetOutputCCSettings());
    settings->CopyAutomationSettingsTo(midiController.GetAutomationSettings());

    const double rate = settings->GetOutputRefreshRate();
    outputDataSync.SetRefreshRate(rate);
    SetBlockRefreshRate(*filter, rate);

    // Without a data path, or when the factory file does not load, the legacy bank is used, so
    // presets is non-null once construction ends.
    IAudioPluginDataPath* paths = configuration->GetDataPath();
    if (paths && presetsDocument.LoadFile(paths->GetFactoryPresetsFilePath()))
        presets = std::make_unique<CAudioPluginXMLPresets>(this);
    else
        presets = std::make_unique<CAudioPluginLegacyPresets>(this);
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    // The editor and the model must let go of the connections first, since these point at the
    // block, the presets and other members released below.
    DisconnectGUI();
    editor.reset();
    filter.reset();
    productInfo.reset();
    presets.reset();
    CAudioPluginDefaultSettings* settings = configuration->GetDefaultSettings();
    // The listeners are removed before they are destroyed, or the shared settings would keep
    // dangling pointers. Until then a change may still call the handlers, which use only the
    // configuration, the controller, the switches and their lock, all still alive here.
    settings->GetInputCCSettingsEvent().RemoveListener(inputDefaultsListener.get());
    settings->GetOutputCCSettingsEvent().RemoveListener(outputDefaultsListener.get());
    settings->GetAutomationSettingsEvent().RemoveListener(automationDefaultsListener.get());
    inputDefaultsListener.reset();
    outputDefaultsListener.reset();
    automationDefaultsListener.reset();
}

void CAudioPluginInternalsBase::Initialize(double sampleRate)
{
    outputDataSync.SetSampleRate(sampleRate);
    bypassManager.Initialize(sampleRate);
    bypassManager.SetRampTime(10.0f);
    if (filter)
        filter->Initialize(sampleRate, nullptr, false);
}

void CAudioPluginInternalsBase::AdvanceOutputClock(int sampleCount)
{
    // This is the same test as in GetOutputDataSync, so the core's clock advances exactly when it
    // is the one handed out.
    if (filter->GetOutputDataSync() == nullptr)
        outputDataSync.AddSamples(sampleCount);
}

DSP::IOutputDataSync* CAudioPluginInternalsBase::GetOutputDataSync()
{
    if (DSP::IOutputDataSync* own = filter->GetOutputDataSync())
        return own;
    return &outputDataSync;
}

void CAudioPluginInternalsBase::ConnectGUI(TPluginParams* inputParams, TConstPluginParams* outputParams,
                                           TPluginCurveFactories* outputCurves)
{
    guiConnections.productInfo = GetProductInfo();
    guiConnections.processInfo = &filter->GetProcessInfo();
    guiConnections.inputParams = inputParams;
    guiConnections.outputParams = outputParams;
    guiConnections.outputCurves = outputCurves;
    guiConnections.model = &model;
    guiConnections.state = this;
    guiConnections.history = &history;
    guiConnections.midiController = &midiController;
    guiConnections.defaultSettings = configuration->GetDefaultSettings();
    guiConnections.midiInputDefault = &midiInputDefault;
    guiConnections.midiOutputDefault = &midiOutputDefault;
    guiConnections.automationOutputDefault = &automationOutputDefault;
    guiConnections.dataPath = configuration->GetDataPath();
    guiConnections.presets = presets.get();

    // All the fields above are set before anyone receives the pointer, and the model is connected
    // before the editor, so the editor finds a connected model.
    model.SetGUIConnections(&guiConnections);
    if (editor)
        editor->SetGUIConnections(&guiConnections);
}

void CAudioPluginInternalsBase::DisconnectGUI()
{
    // The reverse of the connecting order. Only the two receivers are cleared; the fields of
    // guiConnections keep their values.
    if (editor)
        editor->SetGUIConnections(nullptr);
    model.SetGUIConnections(nullptr);
}

const DataModel::Objects::IConstProductInfo* CAudioPluginInternalsBase::GetProductInfo() const
{
    if (productInfo)
        return productInfo.get();
    if (filter)
        return &filter->GetProductInfo();
    return &GetFallbackProductInfo();
}

const DataModel::Objects::IConstProductInfo& CAudioPluginInternalsBase::GetFallbackProductInfo()
{
    static const DataModel::Objects::CProductInfo empty("", "", "", "");
    return empty;
}

Core::CCharString CAudioPluginInternalsBase::GetProgramName() const
{
    Core::CAutoLock hold(programNameLock);
    // The returned copy is constructed before the lock is released, so another thread cannot
    // change the name halfway through.
    return programName;
}

void BoundProgramName(Core::CCharString& name)
{
    int length = name.GetLength();
    if (length <= kMaxProgramNameLength)
        return;
    length = kMaxProgramNameLength;
    const char* text = name.GetText();
    // Back to the first byte of a character (at most three steps).
    for (int k = 0; k < 3 && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80; ++k)
        --length;
    // The loop looked at the first byte to be cut: a continuation byte (10xxxxxx) there means that
    // a character straddles the limit. If a three-byte character starts at offset 1048575, the
    // byte at 1048576 is a continuation, so the length drops to 1048575 and the whole character
    // goes. The three-step cap ends the search in malformed text.
    name.Truncate(length);
}

void CAudioPluginInternalsBase::SetProgramName(const char* name)
{
    // Copying and cutting happen before the lock is taken, which keeps the locked part down to one
    // assignment.
    Core::CCharString bounded(name);
    BoundProgramName(bounded);
    Core::CAutoLock hold(programNameLock);
    programName = bounded;
}

void CAudioPluginInternalsBase::OnMIDIInputDefaultsChanged()
{
    Core::CAutoLock hold(switchesLock);
    // With the switch off the preset keeps its own list, and the global change is ignored.
    if (midiInputDefault.GetValue())
        GetDefaultSettings()->CopyInputCCSettingsTo(midiController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::OnMIDIOutputDefaultsChanged()
{
    Core::CAutoLock hold(switchesLock);
    if (midiOutputDefault.GetValue())
        GetDefaultSettings()->CopyOutputCCSettingsTo(midiController.GetOutputCCSettings());
}

void CAudioPluginInternalsBase::OnAutomationOutputDefaultsChanged()
{
    Core::CAutoLock hold(switchesLock);
    if (automationOutputDefault.GetValue())
        GetDefaultSettings()->CopyAutomationSettingsTo(midiController.GetAutomationSettings());
}

// Called while the base constructor's arguments are evaluated, so the configuration is complete
// before a core starts to use it.
CAudioPluginInternals::TConfig& CAudioPluginInternals::GetPluginConfig()
{
    // Built once, thread-safe, on first use; destroyed at exit.
    static TConfig config;
    return config;
}

} // namespace Orvel::Audio::Plugin
