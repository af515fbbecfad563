#pragma once

#include <memory>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/SettingsPaneModels.h"
#include "Orvel/Audio/Plugin/SettingsPane_win32.h"
#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"

namespace Orvel::Audio::Plugin
{

// The settings dialog's page of automation output switches: one check box
// per output parameter, "All Parameters ", which sets every one, and, with a
// use-global flag, "Use global setting", which locks the page while set. The
// boxes edit the settings in place while the page's window exists.
class CAutomationSettingsPane : public CSettingsPane
{
public:
    typedef DataModel::GUIWidgets::CGUISysParamCheckBox CCheckBox;

    // Nothing is owned; all must outlive the pane.
    CAutomationSettingsPane(const IConstParamInfos& params, IAutomationSettings& settings,
                            DataModel::IBool* useGlobal);
    ~CAutomationSettingsPane() override;

    // What the page shows while its window exists.
    CAutomationSettingsPaneModel& GetModel() { return model; }
    int GetRowCount() const { return int(rowBoxes.size()); }
    CCheckBox* GetRowBox(int index) const { return rowBoxes[size_t(index)]; }
    CCheckBox* GetAllBox() const { return allBox; }
    // Null without a use-global flag.
    CCheckBox* GetUseGlobalBox() const { return useGlobalBox; }
    const std::vector<std::unique_ptr<GUI::LightWidgets::CTextLightWidget>>& GetLabels() const
    {
        return labels;
    }

protected:
    bool BuildContent() override;
    void TearDownContent() override;

private:
    CAutomationSettingsPaneModel model;
    std::vector<std::unique_ptr<CCheckBox>> boxes;
    std::vector<std::unique_ptr<GUI::LightWidgets::CTextLightWidget>> labels;
    std::vector<CCheckBox*> rowBoxes;
    CCheckBox* allBox = nullptr;
    CCheckBox* useGlobalBox = nullptr;
};

} // namespace Orvel::Audio::Plugin
