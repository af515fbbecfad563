/*
 * Turns mouse and keyboard input into parameter changes for two kinds of pressable widget: one
 * steps its parameter when a press is released, the other holds it at 1 during the press. The
 * handlers lead to a pair of push and release steps (SetPushed, or Press and Release) that opens
 * the capture on the binder before the change and closes it after, so one press is one capture.
 * Leaving the widget closes the press but remembers it, and coming back opens it again. Each
 * handler then passes its event to the base target.
 */
#include "Orvel/DataModel/GUIWidgets/ParamButtonControls.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// Enter, the arrows and the page keys.
bool IsPressKey(const GUI::IKeyEvent& event)
{
    // Besides Enter, the test takes the whole range from eKeyUp to eKeyPageDown, so a key code
    // added between these two becomes a press key as well.
    const int key = event.GetKey();
    return key == GUI::eKeyReturn || (key >= GUI::eKeyUp && key <= GUI::eKeyPageDown);
}

bool IsResetCharacter(const GUI::IKeyEvent& event)
{
    return event.GetKey() == GUI::eKeyCharacter && event.GetCharacter() == 'd';
}

} // namespace

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys,
                                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeys), widget(widget), control(control),
      state(state)
{
}

CButtonUserControl::~CButtonUserControl()
{
    // EndGesture still calls control and state, so both must outlive this object;
    // TParamPressWidget meets this by declaring its input member after them.
    EndGesture();
}

void CButtonUserControl::SetPushed(bool pushed, bool commit)
{
    // The pushed flag, not the shown state: a disabled widget shows 0 while
    // its press is still open, and the press must still close.
    if (pushed == state.IsPushed())
        return;
    if (pushed)
        control.BeginCapture();
    else
    {
        if (commit)
        {
            // Rounds the position to the nearest index i and moves to the next one: with 4
            // positions m is 3, so 0.33 gives i = 1 and sets 2/3, while 1.0 gives i = 3, the last,
            // and goes to 0 only when looping. With one position or none there is nothing to step.
            const int n = int(control.GetVisiblePositionsCount());
            if (n > 1)
            {
                const int m = n - 1;
                const int i = int(control.GetParamPosition() * float(m) + 0.5f);
                if (i < m)
                    control.SetParamPosition(float(i + 1) / float(m));
                else if (loop)
                    control.SetParamPosition(0.0f);
            }
        }
        // A right press still held needs the capture; OnRightButtonUp closes it then.
        if (!rightHeld)
            control.EndCapture();
    }
    state.SetPushed(pushed);
}

void CButtonUserControl::EndGesture()
{
    pushedWhenLeft = false;
    // rightHeld has to be cleared before SetPushed, which would otherwise leave the capture open
    // for a right button release that may not come.
    const bool right = rightHeld;
    rightHeld = false;
    if (state.IsPushed())
        SetPushed(false, false);
    else if (right)
        control.EndCapture();
}

void CButtonUserControl::LeftDown(const GUI::IMouseEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // The reset gets a capture of its own only if no press has one open; otherwise it would
        // end that press' capture early. Nothing is pushed here, so unless a press was already
        // open the release does not step the parameter away from its default.
        const bool own = !state.IsPushed() && !rightHeld;
        if (own)
            control.BeginCapture();
        control.ResetToDefault();
        if (own)
            control.EndCapture();
        return;
    }
    if (!state.IsPushed())
        SetPushed(true, false);
}

void CButtonUserControl::LeftUp(const GUI::IMouseEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    SetPushed(false, widget.HitTest(event.GetPosition()));
    // Without this, a release after the pointer left would still let OnMouseEnter reopen the
    // press.
    pushedWhenLeft = false;
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    LeftDown(event);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    LeftUp(event);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // Runs a full press and release, so the second click of a fast pair steps the parameter too.
    LeftDown(event);
    LeftUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    // A repeated press event without a release must not open another capture.
    if (!rightHeld)
    {
        rightHeld = true;
        control.BeginCapture();
    }
    control.ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    if (rightHeld)
    {
        rightHeld = false;
        if (!state.IsPushed())
            control.EndCapture();
    }
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    // Reopens the press that OnMouseLeave closed; the step still waits for a release over the
    // widget.
    SetPushed(pushedWhenLeft, false);
    GUI::CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // Read before SetPushed clears the state, or the press could not resume.
    pushedWhenLeft = state.IsPushed();
    if (pushedWhenLeft)
        SetPushed(false, false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsPressKey(event))
    {
        // Key repeats find the press open and change nothing, so holding a key steps once, at
        // OnKeyUp.
        if (!state.IsPushed())
            SetPushed(true, false);
    }
    else if (IsResetCharacter(event))
    {
        const bool own = !state.IsPushed() && !rightHeld;
        if (own)
            control.BeginCapture();
        control.ResetToDefault();
        if (own)
            control.EndCapture();
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsPressKey(event))
        SetPushed(false, true);
    GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CButtonUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (IsPressKey(event) || IsResetCharacter(event))
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeys, GUI::ILightWidget& widget,
                                                   Controls::IParamControl& control,
                                                   CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeys), widget(widget), control(control),
      state(state)
{
}

CToggleSwitchUserControl::~CToggleSwitchUserControl()
{
    EndGesture();
}

void CToggleSwitchUserControl::Press()
{
    // Key repeats, or a key pressed while the mouse button is down, find the switch already
    // pressed; a second BeginCapture would have no matching EndCapture in Release.
    if (pressed)
        return;
    pressed = true;
    control.BeginCapture();
    control.SetParamPosition(1.0f);
    state.SetPushed(true);
}

void CToggleSwitchUserControl::Release()
{
    if (!pressed)
        return;
    pressed = false;
    // Goes back to 0 while the capture is still open, so that both changes belong to the same
    // capture.
    control.SetParamPosition(0.0f);
    control.EndCapture();
    state.SetPushed(false);
}

void CToggleSwitchUserControl::EndGesture()
{
    // Cleared so that a later OnMouseEnter does not press a switch whose gesture was ended.
    pressedWhenLeft = false;
    Release();
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    Release();
    pressedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    Press();
    Release();
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    if (pressedWhenLeft)
        Press();
    GUI::CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // Taken before Release clears pressed; OnMouseEnter presses again only if it was set.
    pressedWhenLeft = pressed;
    Release();
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsPressKey(event))
        Press();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsPressKey(event))
        Release();
    GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CToggleSwitchUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (IsPressKey(event))
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvel::DataModel::GUIWidgets
