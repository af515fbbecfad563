#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"

#include <windows.h>

namespace Orvel::DataModel::GUIWidgets
{

CGUISysParamTextEditBox::CGUISysParamTextEditBox(Controls::TParam* param)
    : Core::TRefHolder<Controls::CParamTextControl, 0>(param),
      Core::TRefHolder<CParamTextEntry, 1>(Core::TRefHolder<Controls::CParamTextControl, 0>::GetRef()),
      CTextEditBoxBase(Core::TRefHolder<CParamTextEntry, 1>::GetRef())
{
    SetUpdateOnChange(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() {}

CGUISysStringEditBox::CGUISysStringEditBox(Controls::CStringControl::TString* string)
    : Core::TRefHolder<Controls::CStringControl, 0>(string),
      Core::TRefHolder<CStringTextEntry, 1>(Core::TRefHolder<Controls::CStringControl, 0>::GetRef()),
      CTextEditBoxBase(Core::TRefHolder<CStringTextEntry, 1>::GetRef())
{
    SetUpdateOnChange(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() {}

CGUISysParamCheckBox::CGUISysParamCheckBox(Controls::TParam* param)
    : control(param), eventsHandler(this), refreshCommand(this, &CGUISysParamCheckBox::Refresh)
{
    control.GetPositionChangedEvent().AddListener(&refreshCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    control.GetPositionChangedEvent().RemoveListener(&refreshCommand);
}

bool CGUISysParamCheckBox::Create(GUI::IWidget* parent)
{
    if (!CCheckBoxBase::Create(parent))
        return false;
    Refresh();
    return true;
}

void CGUISysParamCheckBox::Refresh()
{
    const HWND window = GetHandle();
    if (!window)
        return;
    const bool wanted = control.GetParamPosition() > 0.5f;
    if (wanted != IsChecked())
        SendMessageA(window, BM_SETCHECK, wanted ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClicked()
{
    Controls::CParamControl& binder = widget->control;
    binder.BeginCapture();
    binder.SetParamPosition(widget->IsChecked() ? 1.0f : 0.0f);
    binder.EndCapture();
    // a write the binder refused (disabled, unbound) leaves the mark as it was
    widget->Refresh();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(Controls::TParam* param)
    : control(param), eventsHandler(this), refreshCommand(this, &CGUISysParamDropDownList::Refresh)
{
    control.GetPositionChangedEvent().AddListener(&refreshCommand);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    control.GetPositionChangedEvent().RemoveListener(&refreshCommand);
}

bool CGUISysParamDropDownList::Create(GUI::IWidget* parent)
{
    if (!CDropDownListWidgetBase::Create(parent))
        return false;
    Refresh();
    return true;
}

bool CGUISysParamDropDownList::AddItem(const char* text)
{
    const HWND window = GetHandle();
    if (!window)
        return false;
    const LRESULT added = SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return added != CB_ERR && added != CB_ERRSPACE;
}

int32_t CGUISysParamDropDownList::GetItemCount()
{
    const HWND window = GetHandle();
    if (!window)
        return 0;
    const LRESULT count = SendMessageA(window, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : int32_t(count);
}

int32_t CGUISysParamDropDownList::GetSelection()
{
    const HWND window = GetHandle();
    if (!window)
        return -1;
    const LRESULT selection = SendMessageA(window, CB_GETCURSEL, 0, 0);
    return selection == CB_ERR ? -1 : int32_t(selection);
}

void CGUISysParamDropDownList::Refresh()
{
    const int32_t count = GetItemCount();
    if (count <= 0)
        return;
    int32_t item = int32_t(control.GetParamPosition() * float(count - 1) + 0.5f);
    item = item < 0 ? 0 : (item > count - 1 ? count - 1 : item);
    if (item != GetSelection())
        SendMessageA(GetHandle(), CB_SETCURSEL, WPARAM(item), 0);
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndOk()
{
    widget->control.BeginCapture();
    // the change, when there is one, comes within the same notifications; the
    // widget's queue drops the end with the window
    if (!widget->GetThreadInvoker().InvokeAsync(
            new Core::TCommand<CGUISysParamDropDownList>(widget, &CGUISysParamDropDownList::EndConfirmation),
            true))
        widget->control.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int32_t index)
{
    // a change without a confirmation before it (arrow keys on the closed
    // list) is a capture of its own
    widget->control.BeginCapture();
    const int32_t count = widget->GetItemCount();
    if (count >= 2 && index >= 0)
        widget->control.SetParamPosition(float(index) / float(count - 1));
    widget->control.EndCapture();
    // a write the binder refused leaves the item of the parameter shown
    widget->Refresh();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndCancel()
{
    widget->control.EndCapture();
}

CGUISysStringTooltip::CGUISysStringTooltip(Controls::CStringViewer::TConstString* string)
    : Core::TRefHolder<Controls::CStringViewer, 0>(string), CTooltipBase(GetRef(), 0)
{
}

CGUISysStringTooltip::~CGUISysStringTooltip() {}

CGUISysParamTooltip::CGUISysParamTooltip(Controls::TConstParam* param, bool balloon)
    : Core::TRefHolder<Controls::CParamTextViewer, 0>(
          param ? *param
                : static_cast<Controls::TConstParam&>(Core::TRefHolder<Objects::CCaptureParam, 1>::GetRef())),
      CTooltipBase(Core::TRefHolder<Controls::CParamTextViewer, 0>::GetRef(), balloon ? 1 : 0)
{
}

CGUISysParamTooltip::~CGUISysParamTooltip() {}

} // namespace Orvel::DataModel::GUIWidgets
