#pragma once

#include <memory>
#include <vector>

#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/DisconnectAndPause.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/NativeControls_win32.h"
#include "Orvel/GUI/StandardLightWidgets.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::Audio::Plugin
{

// The descriptors of the parameters whose settings a pane lists (item i goes
// with setting i of the pane's collection), read from a parameter list that
// must outlive it.
class CSettingsParamInfos : public virtual Containers::TIConstVector<DataModel::Objects::IConstParamInfo>
{
public:
    explicit CSettingsParamInfos(const Containers::TIConstVector<TPluginParam>& params);
    explicit CSettingsParamInfos(const Containers::TIConstVector<TConstPluginParam>& params);

    int GetCount() const override { return static_cast<int>(infos.size()); }
    // Null outside the list (or for a missing parameter).
    const DataModel::Objects::IConstParamInfo* GetAt(int index) const override;

private:
    std::vector<const DataModel::Objects::IConstParamInfo*> infos;
};

// The frame shared by the pages of the settings dialog: a scrollable pane
// whose content is a light-widget adapter over a root light widget filled with
// the system window colour. Labels are children of that root; native controls
// are child windows of the adapter.
//
// A derived pane builds its content in BuildContent (called when the pane's
// native window is created) and registers what it creates with the Keep...
// operations; the frame destroys all of it when the native window goes, in
// this order: links disconnected, links deleted, native widgets deleted,
// the root's children removed, capture objects deleted.
//
// With a use-global flag, AddUseGlobalTarget makes a control's enable switch
// follow the reverse of the flag: while the flag is set the control is
// disabled. Without a flag it does nothing.
class CSettingsPane : public GUI::Widgets::CScrollablePane, private GUI::CWidgetEventsTarget
{
public:
    typedef DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo> TSwitchParam;

    // The flag (not owned, may be null) must outlive the pane.
    explicit CSettingsPane(DataModel::IBool* useGlobal);
    CSettingsPane(const CSettingsPane&) = delete;
    CSettingsPane& operator=(const CSettingsPane&) = delete;
    ~CSettingsPane() override;

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    DataModel::IBool* GetUseGlobalFlag() const { return useGlobal; }
    // The content adapter and its root light widget (the parent of labels).
    GUI::CLightWidgetAdapter& GetContent() { return content; }
    GUI::LightWidgets::CGraphicsLightWidget& GetContentRoot() { return *contentRoot; }

    // A new link, enabled and reversed, whose only source is a switch
    // parameter over the flag; the pane keeps both. Null without a flag.
    DataModel::Objects::CMultipleCaptureParamLink* CreateUseGlobalLink();
    // Exposes the enable as a switch parameter (kept by the pane) and adds it
    // as a target of the link, which sets it at once. Does nothing without a
    // flag or without a link.
    void AddUseGlobalTarget(Core::IEnable& enable, DataModel::Objects::CMultipleCaptureParamLink* link);

    // Ownership until the native window is destroyed (or the pane deleted).
    template <class T> T* KeepCaptureObject(T* object)
    {
        if (object)
            captureObjects.push_back(std::shared_ptr<void>(object));
        return object;
    }
    template <class T> T* KeepNativeWidget(T* widget)
    {
        if (widget)
            nativeWidgets.push_back(std::shared_ptr<void>(widget));
        return widget;
    }
    // Links are disconnected before anything else goes.
    template <class T> T* KeepLink(T* link)
    {
        if (link)
            links.push_back(std::shared_ptr<DataModel::IDisconnectAndPause>(link));
        return link;
    }

    // The switch descriptor of the flag and the enable switches: kind 0,
    // range 0 to 1, default 0, no name, unit or description.
    static const DataModel::Objects::CParamInfo& SwitchInfo();
    // A switch parameter over a flag or an enable (not kept).
    static TSwitchParam* NewSwitchParam(DataModel::IBool& flag);
    static TSwitchParam* NewSwitchParam(Core::IEnable& enable);

    // Adds the label to the content's root without ownership.
    void AddLabel(GUI::ILightWidget& label);

protected:
    // Builds the content; the adapter is already the pane's content. False
    // fails the creation of the pane's window.
    virtual bool BuildContent() = 0;
    // Extra teardown of a derived pane, run first.
    virtual void TearDownContent() {}
    // Everything built goes (the lists are empty afterwards).
    void TearDown();
    // Unbinds and destroys the native window without notifications; derived
    // destructors call it, then TearDown.
    void ReleaseWindow();

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

private:
    DataModel::IBool* useGlobal;
    GUI::LightWidgets::CGraphicsLightWidget* contentRoot;
    GUI::CLightWidgetAdapter content;
    std::vector<std::shared_ptr<DataModel::IDisconnectAndPause>> links;
    std::vector<std::shared_ptr<void>> nativeWidgets;
    std::vector<std::shared_ptr<void>> captureObjects;
};

} // namespace Orvel::Audio::Plugin
