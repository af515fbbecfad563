#include "Orvel/DataModel/GUIWidgets/ActionButtonControls.h"

namespace Orvel::DataModel::GUIWidgets
{

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeys, GUI::IWidgetBase& widget,
                                                   TActionPointer& action, CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeys), widget(widget), action(action),
      state(state)
{
}

void CActionButtonUserControl::EndGesture()
{
    pushedOnLeave = false;
    state.SetPushed(false);
}

void CActionButtonUserControl::Press()
{
    if (!state.IsPushed())
        state.SetPushed(true);
}

void CActionButtonUserControl::Release(bool over)
{
    if (state.IsPushed())
    {
        state.SetPushed(false);
        if (over)
            Run();
    }
    pushedOnLeave = false;
}

void CActionButtonUserControl::Run()
{
    Objects::IConstAction* target = action.Get();
    if (target && target->IsEnabled() && widget.IsEnabled())
        target->Execute();
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    Release(widget.HitTest(event.GetPosition()));
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // A press and a release of their own, then the double click itself.
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    if (pushedOnLeave != state.IsPushed())
        state.SetPushed(pushedOnLeave);
    GUI::CMouseTarget::OnMouseEnter(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    pushedOnLeave = state.IsPushed();
    if (pushedOnLeave)
        state.SetPushed(false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKey() == GUI::eKeyReturn)
        Press();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (event.GetKey() == GUI::eKeyReturn)
        Release(true);
    GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CActionButtonUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (event.GetKey() == GUI::eKeyReturn)
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvel::DataModel::GUIWidgets
