/*
 * Runs the modal settings dialog on working copies of the global or the current preset's settings
 * and writes them back only after "Ok". Both commands take the same path: fetch and check the
 * core's pointers, copy, run the dialog, check that the host and the same core are still there,
 * write back, then reload the skin if its path differs. The checks are repeated because the modal
 * loop dispatches the thread's messages, so the window, the core or the host itself may go while
 * the dialog is open. The dialog refers to the copies and the learn source, so these are declared
 * before it and outlive it.
 */
#include "Orvel/Audio/Plugin/SettingsCommands_win32.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginSettingsDialog_win32.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/Serialization/HistoryManager.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// Atomic so that setting an observer and reading it in RunDialog need no lock.
std::atomic<SettingsDialogObserver> dialogObserver{nullptr};

// Null and "" count as the same path, so a missing skin file and an empty one cause no reload. The
// comparison is by byte: "a.skin" and "A.skin" differ.
bool SameText(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// Gives an empty path when there are no settings or they hand out no text.
Core::CCharString GlobalSkinFile(const IAudioPluginDefaultSettings* settings)
{
    Core::CCharString path;
    if (settings)
    {
        char* text = nullptr;
        settings->GetSkinFile(text);
        path.Assign(text ? text : "");
        // The buffer handed out by GetSkinFile is released here, after Assign has read it;
        // delete[] on null does nothing.
        delete[] text;
    }
    return path;
}

// What the dialog is opened on and what it must still find afterwards: a
// core that went (or changed) while the dialog was open gets nothing written.
struct SSettingsTargets
{
    IMIDIController* controller = nullptr;
    IAudioPluginDefaultSettings* settings = nullptr;
    TPluginParams* inputs = nullptr;
    TConstPluginParams* outputs = nullptr;

    explicit SSettingsTargets(const IPluginGUIConnections* connections)
    {
        // Without connections all four pointers stay null, which the commands' checks then turn
        // down.
        if (!connections)
            return;
        controller = connections->GetMIDIController();
        settings = connections->GetDefaultSettings();
        inputs = connections->GetInputParams();
        outputs = connections->GetOutputParams();
    }
    // Compares which objects they are, not what they contain: edits made to the same core
    // meanwhile still match, a replaced core does not. Two null settings pointers also match,
    // which the preset command needs as it runs without global settings.
    bool operator==(const SSettingsTargets& other) const
    {
        return controller == other.controller && settings == other.settings && inputs == other.inputs &&
               outputs == other.outputs;
    }
};

// Shows the dialog modally over the owner with the title and answers
// whether it ended with "Ok". The system makes the top-level window above
// the skin window the dialog's owner, so the dialog is closed (as cancelled)
// when the skin window goes first. eHostGone when the host went during the
// loop: then nothing of it may be touched any more.
enum EDialogEnd
{
    eCancelled,
    eConfirmed,
    eHostGone
};

EDialogEnd RunDialog(ISettingsCommandsHost& host, CPluginSettingsDialog& dialog, const char* title)
{
    // Taken before the loop, because afterwards the host may no longer be there to be asked for
    // it.
    const std::weak_ptr<void> life = host.GetSettingsLifeToken();
    Core::IEventProvider* ownerGone = host.GetSettingsOwnerDestroyedEvent();
    // Hidden until the title and the position are set, so that the user does not see it appear and
    // then jump.
    dialog.SetVisible(false);
    // A missing owner event or a failed creation counts as a cancel, so the callers write nothing.
    if (!ownerGone || !dialog.Create(static_cast<HWND>(host.GetSettingsOwnerWindow())))
        return eCancelled;
    // The command lives on this stack frame and points at the dialog, so it has to be taken off
    // the event again before the function returns to a living host.
    Core::TCommand<CPluginSettingsDialog> closeDialog(&dialog, &CPluginSettingsDialog::OnCancel);
    ownerGone->AddListener(&closeDialog);
    dialog.SetTitle(title);
    dialog.CenterOnOwner();
    dialog.SetVisible(true);
    // Loaded once, so that the pointer tested is the pointer called even if the observer is
    // exchanged in between.
    if (SettingsDialogObserver observer = dialogObserver.load())
        observer(dialog);
    const bool confirmed = dialog.RunModal();
    // Tested before anything else of the host is used: the event came from the host, so with the
    // host gone even removing the listener is left out.
    if (life.expired())
        return eHostGone;
    ownerGone->RemoveListener(&closeDialog);
    return confirmed ? eConfirmed : eCancelled;
}

// Both commands call this inside RunStateWriteOf. A core without a history simply gets no
// snapshot.
void TakeSnapshotHeld(const IPluginGUIConnections& connections)
{
    if (Serialization::IHistoryManager* history = connections.GetHistory())
        history->TakeSnapshot();
}

// Whether the dialog's copies may still be written: the same core, still a
// window.
bool StillConnected(ISettingsCommandsHost& host, const SSettingsTargets& opened)
{
    // Asks the host afresh instead of using the old pointers. If the core has been disconnected,
    // the new targets are all null and cannot equal the opened ones, whose controller was checked
    // to be non-null.
    return host.GetSettingsOwnerWindow() != nullptr &&
           SSettingsTargets(host.GetSettingsConnections()) == opened;
}

} // namespace

SettingsDialogObserver SetSettingsDialogObserver(SettingsDialogObserver observer)
{
    return dialogObserver.exchange(observer);
}

void OpenGlobalSettings(ISettingsCommandsHost& host)
{
    IPluginGUIConnections* connections = host.GetSettingsConnections();
    const SSettingsTargets targets(connections);
    void* owner = host.GetSettingsOwnerWindow();
    System::ITimerProvider* timers = host.GetSettingsTimerProvider();
    // The global settings are required here, whereas OpenPresetSettings accepts null for them.
    if (!targets.controller || !targets.settings || !targets.inputs || !targets.outputs || !owner || !timers)
        return;

    CMIDICCSettings inputCopies(targets.inputs->GetCount());
    CMIDICCSettings outputCopies(targets.outputs->GetCount());
    CAutomationSettings automationCopies(targets.outputs->GetCount());
    targets.settings->CopyInputCCSettingsTo(inputCopies);
    targets.settings->CopyOutputCCSettingsTo(outputCopies);
    targets.settings->CopyAutomationSettingsTo(automationCopies);
    DataModel::CCaptureText skinFile(GlobalSkinFile(targets.settings).GetText());
    // Held by a unique_ptr so that the eHostGone path can give it up without running its
    // destructor.
    auto learnSource =
        std::make_unique<CConstMIDICCMessageTimerProxy>(targets.controller->GetLastMessage(), *timers);

    EDialogEnd end = eCancelled;
    {
        // The inner block destroys the dialog before the result is acted on. The four null flags
        // leave out the use-global switches.
        CPluginSettingsDialog dialog(*learnSource, skinFile, *targets.inputs, inputCopies, *targets.outputs,
                                     outputCopies, automationCopies, nullptr, nullptr, nullptr, nullptr);
        end = RunDialog(host, dialog, CPluginSettingsDialog::GlobalTitle);
    }
    if (end == eHostGone)
    {
        // its timers went with the editor's window: the learn source cannot
        // unregister from them
        (void)learnSource.release();
        return;
    }
    const bool confirmed = end == eConfirmed;
    if (!confirmed || !StillConnected(host, targets))
        return;

    // All four values are set before Save, so the file gets the complete new state. A failed save
    // is only reported: the values stay set and the skin below is still updated.
    targets.settings->SetInputCCSettings(inputCopies);
    targets.settings->SetOutputCCSettings(outputCopies);
    targets.settings->SetAutomationSettings(automationCopies);
    targets.settings->SetSkinFile(skinFile.GetValue());
    if (!targets.settings->Save())
        host.ReportError(GlobalSettingsSaveError, CPluginSettingsDialog::GlobalTitle);

    const Core::CCharString newSkin = GlobalSkinFile(targets.settings);
    Core::CCharString current;
    host.GetSkinFile(current);
    // Only a preset that follows the global skin is affected. Example: with "a" loaded and "b"
    // newly chosen the skin is reloaded; with "a" chosen again nothing happens and no snapshot is
    // taken.
    if (host.UsesGlobalSkin() && !SameText(newSkin.GetText(), current.GetText()) &&
        host.GetSettingsOwnerWindow())
    {
        host.SetSkinFile(newSkin.GetText());
        host.LoadSkinWithFallback();
        RunStateWriteOf(connections, [&] { TakeSnapshotHeld(*connections); });
    }
}

void OpenPresetSettings(ISettingsCommandsHost& host)
{
    IPluginGUIConnections* connections = host.GetSettingsConnections();
    const SSettingsTargets targets(connections);
    void* owner = host.GetSettingsOwnerWindow();
    System::ITimerProvider* timers = host.GetSettingsTimerProvider();
    if (!targets.controller || !targets.inputs || !targets.outputs || !owner || !timers)
        return;
    // These pointers are kept to be compared again after the dialog, as they are written through
    // at the end.
    DataModel::IBool* inputDefault = connections->GetMIDIInputDefault();
    DataModel::IBool* outputDefault = connections->GetMIDIOutputDefault();
    DataModel::IBool* automationDefault = connections->GetAutomationOutputDefault();
    if (!inputDefault || !outputDefault || !automationDefault)
        return;

    // the preset's lists are read by the streaming side: copied under the guard
    CMIDICCSettings inputCopies;
    CMIDICCSettings outputCopies;
    CAutomationSettings automationCopies;
    RunStateWriteOf(connections,
                    [&]
                    {
                        AssignMIDICCSettings(inputCopies, targets.controller->GetInputCCSettings());
                        AssignMIDICCSettings(outputCopies, targets.controller->GetOutputCCSettings());
                        AssignAutomationSettings(automationCopies,
                                                 targets.controller->GetAutomationSettings());
                    });
    // The dialog flips these local switches, not the core's, so a cancel leaves the core's as they
    // were.
    DataModel::CBool useInputDefault(inputDefault->GetValue());
    DataModel::CBool useOutputDefault(outputDefault->GetValue());
    DataModel::CBool useAutomationDefault(automationDefault->GetValue());
    DataModel::CBool useGlobalSkin(host.UsesGlobalSkin());
    Core::CCharString presetSkin;
    host.GetSkinFile(presetSkin);
    DataModel::CCaptureText skinFile(presetSkin.GetText());
    auto learnSource =
        std::make_unique<CConstMIDICCMessageTimerProxy>(targets.controller->GetLastMessage(), *timers);

    EDialogEnd end = eCancelled;
    {
        CPluginSettingsDialog dialog(*learnSource, skinFile, *targets.inputs, inputCopies, *targets.outputs,
                                     outputCopies, automationCopies, &useGlobalSkin, &useInputDefault,
                                     &useOutputDefault, &useAutomationDefault);
        end = RunDialog(host, dialog, CPluginSettingsDialog::PresetTitle);
    }
    if (end == eHostGone)
    {
        // its timers went with the editor's window: the learn source cannot
        // unregister from them
        (void)learnSource.release();
        return;
    }
    const bool confirmed = end == eConfirmed;
    // The same controller and lists are not enough: the three switches must also be the same
    // objects, because they are dereferenced below.
    if (!confirmed || !StillConnected(host, targets) || connections->GetMIDIInputDefault() != inputDefault ||
        connections->GetMIDIOutputDefault() != outputDefault ||
        connections->GetAutomationOutputDefault() != automationDefault)
        return;

    RunStateWriteOf(connections,
                    [&]
                    {
                        IAudioPluginDefaultSettings* global = targets.settings;
                        // With the switch off the edited copy goes to the controller. With it on
                        // the edits are dropped and the global list is taken; if there are no
                        // global settings, the controller keeps its present list, though the
                        // switch is still stored below.
                        if (!useInputDefault.GetValue())
                            CopyMIDICCSettings(inputCopies, targets.controller->GetInputCCSettings());
                        else if (global)
                            global->CopyInputCCSettingsTo(targets.controller->GetInputCCSettings());
                        if (!useOutputDefault.GetValue())
                            CopyMIDICCSettings(outputCopies, targets.controller->GetOutputCCSettings());
                        else if (global)
                            global->CopyOutputCCSettingsTo(targets.controller->GetOutputCCSettings());
                        if (!useAutomationDefault.GetValue())
                            CopyAutomationSettings(automationCopies,
                                                   targets.controller->GetAutomationSettings());
                        else if (global)
                            global->CopyAutomationSettingsTo(targets.controller->GetAutomationSettings());
                        // Stored in the same guarded write as the lists, so that a list and the
                        // switch describing it change together.
                        inputDefault->SetValue(useInputDefault.GetValue());
                        outputDefault->SetValue(useOutputDefault.GetValue());
                        automationDefault->SetValue(useAutomationDefault.GetValue());
                    });

    host.SetUseGlobalSkin(useGlobalSkin.GetValue());
    // A ticked switch without global settings gives an empty path here.
    const Core::CCharString newSkin =
        useGlobalSkin.GetValue() ? GlobalSkinFile(targets.settings) : Core::CCharString(skinFile.GetValue());
    Core::CCharString current;
    host.GetSkinFile(current);
    if (!SameText(newSkin.GetText(), current.GetText()) && host.GetSettingsOwnerWindow())
    {
        // The path goes first, since LoadSkinWithFallback takes none and has to find it in the
        // host.
        host.SetSkinFile(newSkin.GetText());
        host.LoadSkinWithFallback();
    }
    // Comes after the lists, the switches and the skin so that the snapshot holds the finished
    // state. It is taken on each "Ok" that gets this far, even when nothing was edited.
    RunStateWriteOf(connections, [&] { TakeSnapshotHeld(*connections); });
    host.NotifyStateChanged();
}

} // namespace Orvel::Audio::Plugin
