#include "Orvel/Audio/Plugin/MIDICCSettingsPane_win32.h"

namespace Orvel::Audio::Plugin
{

CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage& learnMessage,
                                         const IConstParamInfos& params, IMIDICCSettings& settings,
                                         DataModel::IBool* useGlobal)
    : CSettingsPane(useGlobal), learnMessage(learnMessage), params(params), settings(settings)
{
    UseLargeHorizontalStep();
    UseLargeVerticalStep();
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    ReleaseWindow();
    TearDown();
}

bool CMIDICCSettingsPane::BuildContent()
{
    (void)learnMessage;
    (void)settings;
    return true;
}

} // namespace Orvel::Audio::Plugin
