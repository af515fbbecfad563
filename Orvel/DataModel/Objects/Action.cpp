/*
 * Runs a held command while the action is enabled, and announces a change of the enabled flag
 * after storing it, so listeners read the new state.
 */
#include "Orvel/DataModel/Objects/Action.h"

namespace Orvel::DataModel::Objects
{

CAction::CAction(Core::ICommand* command, int owned) : command(command, owned), enabled(true) {}

CAction::~CAction() {}

void CAction::Execute()
{
    if (enabled && command.Get())
        command->Execute();
}

void CAction::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
        return;
    enabled = newEnabled;
    enableChangedEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
