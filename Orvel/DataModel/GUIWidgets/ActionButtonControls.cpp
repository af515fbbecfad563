/*
 * Turns left mouse and Return key input into runs of an action, at most one for each press. Press
 * sets the shared pushed state; Release clears it and, for a release over the widget, calls Run.
 * The run may destroy this control, so false passes from Run through Release to the handler, which
 * then returns without touching a member.
 */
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
    // Also forgets a press remembered by OnMouseLeave; otherwise the next OnMouseEnter would show
    // it pushed again.
    pushedOnLeave = false;
    state.SetPushed(false);
}

void CActionButtonUserControl::Press()
{
    if (!state.IsPushed())
        state.SetPushed(true);
}

bool CActionButtonUserControl::Release(bool over)
{
    // Before the run, which may destroy this control (a modal loop, a
    // closing window).
    pushedOnLeave = false;
    if (!state.IsPushed())
        return true;
    // Cleared before Run, since the state may be gone afterwards. A release that arrives during
    // the run finds nothing pushed and starts no second one.
    state.SetPushed(false);
    return !over || Run();
}

bool CActionButtonUserControl::Run()
{
    Objects::IConstAction* target = action.Get();
    if (!target || !target->IsEnabled() || !widget.IsEnabled())
        return true;
    // The watch lives on the stack, so it can still be asked after Execute has destroyed the
    // members.
    const GUI::CLifeToken::CWatch watch(lifeToken);
    target->Execute();
    return watch.IsAlive();
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (!Release(widget.HitTest(event.GetPosition())))
        return;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // A press and a release of their own, then the double click itself.
    const GUI::CLifeToken::CWatch watch(lifeToken);
    // OnLeftButtonUp returns nothing, so this handler needs a watch of its own to learn that the
    // control was destroyed.
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    if (!watch.IsAlive())
        return;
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
    if (event.GetKey() == GUI::eKeyReturn && !Release(true))
        return;
    GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CActionButtonUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (event.GetKey() == GUI::eKeyReturn)
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvel::DataModel::GUIWidgets
