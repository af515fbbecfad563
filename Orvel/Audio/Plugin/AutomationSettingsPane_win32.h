#pragma once

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/SettingsPane_win32.h"

namespace Orvel::Audio::Plugin
{

// The settings dialog's page of automation output switches, one per output
// parameter.
class CAutomationSettingsPane : public CSettingsPane
{
public:
    // Nothing is owned; all must outlive the pane.
    CAutomationSettingsPane(const IConstParamInfos& params, IAutomationSettings& settings,
                            DataModel::IBool* useGlobal);
    ~CAutomationSettingsPane() override;

protected:
    bool BuildContent() override;

private:
    const IConstParamInfos& params;
    IAutomationSettings& settings;
};

} // namespace Orvel::Audio::Plugin
