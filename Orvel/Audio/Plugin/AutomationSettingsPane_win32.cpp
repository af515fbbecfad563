#include "Orvel/Audio/Plugin/AutomationSettingsPane_win32.h"

namespace Orvel::Audio::Plugin
{

CAutomationSettingsPane::CAutomationSettingsPane(const IConstParamInfos& params,
                                                 IAutomationSettings& settings, DataModel::IBool* useGlobal)
    : CSettingsPane(useGlobal), params(params), settings(settings)
{
    UseLargeHorizontalStep();
    UseLargeVerticalStep();
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    ReleaseWindow();
    TearDown();
}

bool CAutomationSettingsPane::BuildContent()
{
    (void)settings;
    return true;
}

} // namespace Orvel::Audio::Plugin
