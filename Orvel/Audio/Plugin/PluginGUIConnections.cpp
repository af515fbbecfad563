/*
 * Gives the editor its access to the plug-in core and routes its state changes through the host
 * adapter's guard. Assign copies the pointers once, while CGuardedHistory asks its connections for
 * the history on each call. A change such as Undo goes through Change, which wraps it as a command
 * for RunStateWrite; that hands it to the guard or executes it directly.
 */
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"

#include "Orvel/Core/ICommand.h"

namespace Orvel::Audio::Plugin
{

// The pointers are a snapshot: a later change in 'other' shows only after another Assign.
void CGUIConnections::Assign(const IPluginGUIConnections* other)
{
    if (!other)
    {
        productInfo = nullptr;
        processInfo = nullptr;
        inputParams = nullptr;
        outputParams = nullptr;
        outputCurves = nullptr;
        model = nullptr;
        state = nullptr;
        history = nullptr;
        midiController = nullptr;
        defaultSettings = nullptr;
        midiInputDefault = nullptr;
        midiOutputDefault = nullptr;
        automationOutputDefault = nullptr;
        dataPath = nullptr;
        presets = nullptr;
        stateGuard = nullptr;
        return;
    }
    productInfo = other->GetProductInfo();
    processInfo = other->GetProcessInfo();
    inputParams = other->GetInputParams();
    outputParams = other->GetOutputParams();
    outputCurves = other->GetOutputCurves();
    model = other->GetModel();
    state = other->GetState();
    history = other->GetHistory();
    midiController = other->GetMIDIController();
    defaultSettings = other->GetDefaultSettings();
    midiInputDefault = other->GetMIDIInputDefault();
    midiOutputDefault = other->GetMIDIOutputDefault();
    automationOutputDefault = other->GetAutomationOutputDefault();
    dataPath = other->GetDataPath();
    presets = other->GetPresets();
    stateGuard = other->GetStateGuard();
}

void RunStateWrite(const IPluginGUIConnections* connections, Core::ICommand& write)
{
    // Null connections and a null guard both end in the direct call, so the write runs either way.
    if (IPluginStateGuard* guard = connections ? connections->GetStateGuard() : nullptr)
        guard->RunStateWrite(write);
    else
        write.Execute();
}

// The history is looked up once, before the guard is entered, and without one the guard is not
// called at all. The lambda and its command live on the stack, so the guard must have finished the
// write when it returns.
template <class F> void CGuardedHistory::Change(F change)
{
    if (Serialization::IHistoryManager* history = History())
        RunStateWriteOf(m_connections, [&] { change(*history); });
}

bool CGuardedHistory::CanRedo()
{
    Serialization::IHistoryManager* history = History();
    // Asked without the guard, so the answer may be outdated once a following Redo runs.
    return history && history->CanRedo();
}

bool CGuardedHistory::CanUndo()
{
    Serialization::IHistoryManager* history = History();
    return history && history->CanUndo();
}

void CGuardedHistory::Redo()
{
    Change([](Serialization::IHistoryManager& history) { history.Redo(); });
}

void CGuardedHistory::Undo()
{
    Change([](Serialization::IHistoryManager& history) { history.Undo(); });
}

void CGuardedHistory::TakeSnapshot()
{
    Change([](Serialization::IHistoryManager& history) { history.TakeSnapshot(); });
}

void CGuardedHistory::UpdateSnapshot()
{
    Change([](Serialization::IHistoryManager& history) { history.UpdateSnapshot(); });
}

void CGuardedHistory::Clear()
{
    Change([](Serialization::IHistoryManager& history) { history.Clear(); });
}

Core::IEventProvider& CGuardedHistory::GetCanRedoChangedEvent()
{
    Serialization::IHistoryManager* history = History();
    // A listener added to m_noEvent stays there when a history appears later; the event has to be
    // fetched again to follow that history.
    return history ? history->GetCanRedoChangedEvent() : m_noEvent;
}

Core::IEventProvider& CGuardedHistory::GetCanUndoChangedEvent()
{
    Serialization::IHistoryManager* history = History();
    return history ? history->GetCanUndoChangedEvent() : m_noEvent;
}

} // namespace Orvel::Audio::Plugin
