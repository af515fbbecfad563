/*
 * Collects parameter descriptors for a settings pane and runs the pane's life from window creation
 * to teardown. Window creation places the adapter in the pane, makes it the scroll content and
 * then calls the derived BuildContent. What that registers stays in three lists until the window
 * is destroyed or the pane is deleted, and both paths end in TearDown. The use-global flag reaches
 * the controls through a reversed link between switch wrappers.
 */
#include "Orvel/Audio/Plugin/SettingsPane_win32.h"

#include <windows.h>

#include "Orvel/DataModel/PropertyWrappers.h"
#include "Orvel/GUI/Window_win32.h"
#include "Orvel/Graphics/ColorDrawer_win32.h"

namespace Orvel::Audio::Plugin
{

namespace
{

template <class TParam>
void ListInfos(const Containers::TIConstVector<TParam>& params,
               std::vector<const DataModel::Objects::IConstParamInfo*>& infos)
{
    const int count = params.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const TParam* param = params.GetAt(i);
        // A missing parameter still takes a slot, so item i keeps matching setting i: with a null
        // at 1, the parameter at 2 stays at 2.
        infos.push_back(param ? &param->GetInfo() : nullptr);
    }
}

} // namespace

CSettingsParamInfos::CSettingsParamInfos(const Containers::TIConstVector<TPluginParam>& params)
{
    ListInfos(params, infos);
}

CSettingsParamInfos::CSettingsParamInfos(const Containers::TIConstVector<TConstPluginParam>& params)
{
    ListInfos(params, infos);
}

const DataModel::Objects::IConstParamInfo* CSettingsParamInfos::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return infos[static_cast<std::size_t>(index)];
}

CSettingsPane::CSettingsPane(DataModel::IBool* useGlobal)
    : CWidgetEventsTarget(nullptr), useGlobal(useGlobal),
      contentRoot(new GUI::LightWidgets::CGraphicsLightWidget(
          new Graphics::CColorDrawer(GUI::GetSystemColor(COLOR_WINDOW), false))),
      content(contentRoot, true)
{
    // The qualified call skips this class's override, which returns this object; a virtual call
    // would make the pane forward events to itself.
    SetTarget(&CScrollablePane::GetEventsTarget());
}

CSettingsPane::~CSettingsPane()
{
    // The adapter is a member and dies before the scrollable base, so the base must let go of it
    // first.
    SetContent(nullptr, false);
    ReleaseWindow();
    // Derived parts are already gone here, so TearDownContent resolves to the empty base version;
    // a derived pane needing its own must call TearDown from its destructor. Repeating it is
    // harmless for the lists, which are then empty.
    TearDown();
}

void CSettingsPane::ReleaseWindow()
{
    if (HWND window = GetHandle())
    {
        DetachHandle();
        DestroyWindow(window);
    }
}

const DataModel::Objects::CParamInfo& CSettingsPane::SwitchInfo()
{
    static const DataModel::Objects::CParamInfo info(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f);
    return info;
}

CSettingsPane::TSwitchParam* CSettingsPane::NewSwitchParam(DataModel::IBool& flag)
{
    auto* wrapper = new DataModel::CBoolCaptureValueWrapper(&flag, &DataModel::IBool::GetValue,
                                                            &DataModel::IBool::SetValue, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(SwitchInfo());
    return wrapper;
}

CSettingsPane::TSwitchParam* CSettingsPane::NewSwitchParam(Core::IEnable& enable)
{
    auto* wrapper = new DataModel::CEnableCaptureValueWrapper(&enable, &Core::IEnable::IsEnabled,
                                                              &Core::IEnable::SetEnabled, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(SwitchInfo());
    return wrapper;
}

DataModel::Objects::CMultipleCaptureParamLink* CSettingsPane::CreateUseGlobalLink()
{
    if (!useGlobal)
        return nullptr;
    TSwitchParam* flagParam = KeepCaptureObject(NewSwitchParam(*useGlobal));
    auto* link = KeepLink(new DataModel::Objects::CMultipleCaptureParamLink());
    // Set before any target is added, because a target takes the link's value at once: flag 1
    // gives enable 0.
    link->SetReverse(true);
    link->AddSource(flagParam);
    link->SetEnabled(true);
    return link;
}

void CSettingsPane::AddUseGlobalTarget(Core::IEnable& enable,
                                       DataModel::Objects::CMultipleCaptureParamLink* link)
{
    if (!useGlobal || !link)
        return;
    link->AddTarget(KeepCaptureObject(NewSwitchParam(enable)));
}

void CSettingsPane::AddLabel(GUI::ILightWidget& label)
{
    contentRoot->AddChild(&label, false);
}

bool CSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
    if (!CWidgetEventsTarget::OnCreate(event))
        return false;
    if (!content.CreateInWidget(this))
        return false;
    SetContent(&content, false);
    return BuildContent();
}

void CSettingsPane::OnDestroy(const GUI::IEvent& event)
{
    TearDown();
    CWidgetEventsTarget::OnDestroy(event);
}

void CSettingsPane::TearDown()
{
    TearDownContent();
    // Every link is disconnected while all sources and targets still exist; capture objects go
    // last because links refer to them.
    for (auto& link : links)
        link->Disconnect();
    links.clear();
    nativeWidgets.clear();
    contentRoot->RemoveAllChildren();
    captureObjects.clear();
}

} // namespace Orvel::Audio::Plugin
