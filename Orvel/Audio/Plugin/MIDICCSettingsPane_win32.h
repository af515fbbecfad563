#pragma once

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/SettingsPane_win32.h"

namespace Orvel::Audio::Plugin
{

// The settings dialog's page of control-change assignments, one line per
// parameter, input mode after construction.
class CMIDICCSettingsPane : public CSettingsPane
{
public:
    // Nothing is owned; all must outlive the pane.
    CMIDICCSettingsPane(const IConstMIDICCMessage& learnMessage, const IConstParamInfos& params,
                        IMIDICCSettings& settings, DataModel::IBool* useGlobal);
    ~CMIDICCSettingsPane() override;

    void SetOutputMode(bool output) { outputMode = output; }
    bool IsOutputMode() const { return outputMode; }

protected:
    bool BuildContent() override;

private:
    const IConstMIDICCMessage& learnMessage;
    const IConstParamInfos& params;
    IMIDICCSettings& settings;
    bool outputMode = false;
};

} // namespace Orvel::Audio::Plugin
