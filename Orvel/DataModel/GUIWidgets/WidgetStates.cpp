/*
 * Derives a widget's display state from its current flags and publishes it as an observable value.
 * Both classes bind a command to Update and attach it to the widget's state event.
 */
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"

namespace Orvel::DataModel::GUIWidgets
{

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : TValue(PushableWidget::eNormal), widget(widget), updateCommand(this, &Core::IUpdate::Update)
{
    widget.GetState().GetValueChangedEvent().AddListener(&updateCommand);
    // The value starts as eNormal, which would be wrong for a widget that is already disabled.
    Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
    // The command is a member, so it must leave the event before it is destroyed.
    widget.GetState().GetValueChangedEvent().RemoveListener(&updateCommand);
}

void CPushableWidgetState::SetPushed(bool newPushed)
{
    if (newPushed == pushed)
        return;
    pushed = newPushed;
    Update();
}

void CPushableWidgetState::Update()
{
    PushableWidget::EStateValue v = PushableWidget::eNormal;
    // The first match wins. Disabling does not clear the pushed flag, so ePushed returns on
    // enabling unless SetPushed(false) came between.
    if (!widget.IsEnabled())
        v = PushableWidget::eDisabled;
    else if (pushed)
        v = PushableWidget::ePushed;
    else if (widget.IsMouseOver())
        v = PushableWidget::eMouseOver;
    else if (widget.HasFocus())
        v = PushableWidget::eFocus;
    SetValue(v);
}

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : TValue(InactiveWidget::eNormal), widget(widget), updateCommand(this, &Core::IUpdate::Update)
{
    widget.GetState().GetValueChangedEvent().AddListener(&updateCommand);
    Update();
}

CInactiveWidgetState::~CInactiveWidgetState()
{
    widget.GetState().GetValueChangedEvent().RemoveListener(&updateCommand);
}

void CInactiveWidgetState::Update()
{
    SetValue(widget.IsEnabled() ? InactiveWidget::eNormal : InactiveWidget::eDisabled);
}

} // namespace Orvel::DataModel::GUIWidgets
