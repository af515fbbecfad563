#pragma once

#include "Orvel/Core/Enable.h"
#include "Orvel/Core/RefHolder.h"
#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ActionButtons_win32.h"
#include "Orvel/DataModel/GUIWidgets/DropDownListControls.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/DataModel/Objects/ActionInfo.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/LifeToken.h"

namespace Orvel::DataModel::GUIWidgets
{

// The action of a menu button: lists the positions of its binder's parameter
// as menu items named by the values' texts, checks the item of the current
// value and sets the parameter to the item chosen, all inside one capture.
// The menu is rebuilt at every run.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable
{
public:
    // The parameter (not owned) may be null and bound later through the
    // control. The host widget is set once it is built.
    explicit CDropDownListButtonAction(Controls::TParam* param);
    CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
    CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;
    ~CDropDownListButtonAction() override;

    // The widget whose top-right corner the menu opens at (not owned; null:
    // the run does nothing).
    void SetHost(GUI::ILightWidget* widget) { host = widget; }

    Controls::CParamControl& GetControl() { return control; }
    // Formats the item texts; the skin configures its converter.
    Controls::CParamTextViewer& GetTextViewer() { return textViewer; }

    // IConstAction
    const Objects::IConstActionInfo& GetInfo() const override { return info; }
    // Runs the menu (modal until the user chooses or dismisses it). Nothing
    // happens without a host window or with fewer than two positions.
    void Execute() override;

    // IConstEnable, IEnable
    bool IsEnabled() const override { return Core::CEnable::IsEnabled(); }
    Core::IEventProvider& GetEnableChangedEvent() override { return Core::CEnable::GetEnableChangedEvent(); }
    void SetEnabled(bool enabled) override { Core::CEnable::SetEnabled(enabled); }

private:
    Objects::CActionInfo info;
    // Stands for the values of the items while their texts are made.
    Objects::CCaptureParam itemParam;
    GUI::ILightWidget* host = nullptr;
    Controls::CParamControl control;
    Controls::CParamTextViewer textViewer;
    GUI::CLifeToken lifeToken;
};

// A menu button: an action button whose action is a menu of its parameter's
// values; a right click and the key D reset the parameter to its default.
template <class TButton>
class TParamDropDownListWidget : public Core::TRefHolder<CDropDownListButtonAction, 0>, public TButton
{
public:
    explicit TParamDropDownListWidget(Controls::TParam* param)
        : Core::TRefHolder<CDropDownListButtonAction, 0>(param), TButton(this->GetRef()),
          userControl(&TButton::GetInputControl(), &TButton::GetInputControl(), this->GetRef().GetControl())
    {
        this->GetRef().SetHost(this);
    }
    ~TParamDropDownListWidget() override { this->GetRef().SetHost(nullptr); }

    CDropDownListButtonAction& GetAction() { return this->GetRef(); }
    Controls::CParamControl& GetControl() { return this->GetRef().GetControl(); }
    CSkinParamDropDownUserControl& GetUserControl() { return userControl; }

    GUI::IMouseTarget& GetMouseHandler() override { return userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return userControl; }

private:
    CSkinParamDropDownUserControl userControl;
};

// A menu button drawn with one image per widget state.
class CGUIImageParamDropDownList : public TParamDropDownListWidget<CGUIImageActionButton>
{
public:
    explicit CGUIImageParamDropDownList(Controls::TParam* param) : TParamDropDownListWidget(param) {}
};

// A menu button that draws nothing: a clickable rectangle of the skin.
class CGUIInvisibleParamDropDownList : public TParamDropDownListWidget<CGUIInvisibleActionButton>
{
public:
    explicit CGUIInvisibleParamDropDownList(Controls::TParam* param) : TParamDropDownListWidget(param) {}
};

} // namespace Orvel::DataModel::GUIWidgets
