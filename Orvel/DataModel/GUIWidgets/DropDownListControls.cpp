/*
 * Maps between a positions count, a list item and a normalized position, and adds reset gestures
 * in front of a menu button's input. ItemPosition and CurrentItem work on the same count, so the
 * position of an item maps back to that item. The input control writes to the parameter through
 * one Reset, then or before that hands the event to the next target.
 */
#include "Orvel/DataModel/GUIWidgets/DropDownListControls.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace DropDownList
{

int32_t ItemCount(float positions)
{
    // Also false for NaN.
    if (!(positions >= 2.0f))
        return 0;
    // Compared as a float before the cast, because converting a huge or infinite value to an
    // integer is undefined.
    if (positions >= float(MaxItems))
        return MaxItems;
    return int32_t(positions);
}

float ItemPosition(int32_t index, int32_t count)
{
    if (count < 2)
        return 0.0f;
    return float(index) / float(count - 1);
}

int32_t CurrentItem(float position, int32_t count)
{
    // Written as a negated comparison so that NaN ends here too.
    if (count < 2 || !(position > 0.0f))
        return 0;
    if (position >= 1.0f)
        return count - 1;
    // With 5 items, 0.6 gives 2.9 and so item 2, while 0.625 gives exactly 3.0 and item 3.
    const int32_t item = int32_t(position * float(count - 1) + 0.5f);
    return item < count ? item : count - 1;
}

} // namespace DropDownList

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse,
                                                             GUI::IKeyboardTarget* nextKeys,
                                                             Controls::IParamControl& control)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeys), control(control)
{
}

void CSkinParamDropDownUserControl::Reset()
{
    control.BeginCapture();
    control.ResetToDefault();
    control.EndCapture();
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
    GUI::CMouseTarget::OnRightClick(event);
    Reset();
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKey() == GUI::eKeyCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D'))
        Reset();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

bool CSkinParamDropDownUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    // Must accept the same characters as OnKeyDown.
    if (event.GetKey() == GUI::eKeyCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D'))
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvel::DataModel::GUIWidgets
