/*
 * Runs two small windows that edit a parameter or a string in place. OnCreate opens a capture,
 * builds and lays out the content, sets the focus and only then listens for the events that close
 * the window. Enter and a focus change of the box lead straight to DestroyNow, while a focus loss
 * of the window gets there through the thread's invoker. OnDestroy stops listening, writes text
 * still pending and ends the capture, in that order. The listening and captured flags keep the
 * begin and end calls paired on each path, including a failed creation.
 */
#include "Orvel/DataModel/GUIWidgets/FineEditDialogs_win32.h"

#include <cstring>
#include <memory>
#include <string>

#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Layout/LayoutOptions.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// Compares by content, with a null pointer counting as an empty text.
bool SameText(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// Sizes the window to its content: the widgets side by side, 2 pixels apart.
// The cells only compute the layout and go afterwards.
bool LayOut(GUI::IWidget& window, GUI::IWidget* first, GUI::IWidget* second)
{
    GUI::CWidgetLayoutCell root(&window, 0, 0, 2, Layout::eLayoutHorizontal);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    for (GUI::IWidget* widget : {first, second})
    {
        // The second widget is optional; a null one takes no cell.
        if (!widget)
            continue;
        auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::eLayoutVertical);
        cell->UpdateSize();
        if (!root.AddCell(cell, Layout::CLayoutOptions(), true))
        {
            // A cell that the root did not take is still this function's to delete.
            delete cell;
            return false;
        }
    }
    root.Layout();
    return true;
}

} // namespace

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::CParamControl& binder)
    : CWidgetEventsTarget(nullptr), binder(binder), editBox(&binder.GetControlledParam()),
      unitLabel(&binder.GetControlledParam()), labelAdapter(&unitLabel, false),
      closeOnFocusLossCommand(this, &CGUISysParamFineEditDialog::OnWindowFocusChanged),
      destroyCommand(this, &CGUISysParamFineEditDialog::DestroyNow),
      rebindCommand(this, &CGUISysParamFineEditDialog::Rebind)
{
    // The qualified call is needed: this class overrides GetEventsTarget to return itself, so a
    // plain call would link the target to itself instead of to the window's own handling.
    SetTarget(CWindow::GetEventsTarget());
    // the dialog holds the parameter's one capture; Enter in the box must not
    // end it halfway
    editBox.SetCapturesHeld(true);
    binder.GetConnectionChangedEvent().AddListener(&rebindCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    // the window goes while every part still exists
    if (GetHandle())
        Destroy();
    // Does nothing when OnDestroy has already removed them, thanks to the listening flag.
    RemoveListeners();
    binder.GetConnectionChangedEvent().RemoveListener(&rebindCommand);
    ReleaseNativeWindow();
}

bool CGUISysParamFineEditDialog::Create(HWND owner)
{
    return CreateFrameWindow(owner, WS_EX_TOOLWINDOW);
}

// The box's events run DestroyNow directly; the window's own focus event goes through
// OnWindowFocusChanged, which first checks whether the focus is really gone. The flag prevents a
// double subscription, which a single RemoveListeners would not undo.
void CGUISysParamFineEditDialog::AddListeners()
{
    if (listening)
        return;
    listening = true;
    editBox.GetFocusChangedEvent().AddListener(&destroyCommand);
    GetFocusChangedEvent().AddListener(&closeOnFocusLossCommand);
    editBox.GetEnteredEvent().AddListener(&destroyCommand);
}

void CGUISysParamFineEditDialog::RemoveListeners()
{
    if (!listening)
        return;
    listening = false;
    editBox.GetFocusChangedEvent().RemoveListener(&destroyCommand);
    GetFocusChangedEvent().RemoveListener(&closeOnFocusLossCommand);
    editBox.GetEnteredEvent().RemoveListener(&destroyCommand);
}

bool CGUISysParamFineEditDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    // The capture starts before the content exists, so a later write from the box falls inside it.
    // The flag records that one EndCapture is owed.
    if (!captured)
    {
        captured = true;
        binder.BeginCapture();
    }
    SetCloseOnEscape(true);
    const bool accepted = CWidgetEventsTarget::OnCreate(event);
    // No closing command may be attached while the box is created and focused below, since the
    // focus change would destroy the window in the middle of its creation. AddListeners is
    // therefore the last step.
    RemoveListeners();
    GUI::IWidget* own = GetWidget();
    if (!accepted || !own)
    {
        // A refused creation returns the capture here and clears the flag, so that a following
        // OnDestroy does not end it a second time.
        captured = false;
        binder.EndCapture();
        return false;
    }
    SetTitle(editBox.GetControl().GetParam().GetInfo().GetName());
    unitLabel.GetTextDrawer().SetTransparent(true);

    // The box gets the bare value, since the unit has its own label. The converter is touched only
    // where its text or format differs.
    Objects::CParamDataToText& number = editBox.GetControl().GetConverter();
    if (!SameText(number.GetText(), "{value}"))
        number.SetText("{value}");
    // Only continuous parameters are switched to a floating-point format; other types keep the
    // format they have.
    if (editBox.GetControl().GetParam().GetInfo().GetType() == Objects::eParamContinuous &&
        !SameText(number.GetFormat(), "%f"))
        number.SetFormat("%f");
    // The converter settings come first, then the update, and only then is the box created and its
    // text selected.
    editBox.GetControl().Update();
    if (!editBox.Create(own))
    {
        captured = false;
        binder.EndCapture();
        return false;
    }
    editBox.SelectAll();

    Objects::CParamDataToText& unit = unitLabel.GetViewer().GetConverter();
    if (!SameText(unit.GetText(), "{unit}"))
        unit.SetText("{unit}");
    unitLabel.GetViewer().Update();
    unitLabel.GetTextDrawer().EnableAutoSize();
    labelAdapter.CreateInWidget(own);

    // The label is optional: without a native handle it is left out of the layout, and the dialog
    // opens with the box alone.
    LayOut(*own, &editBox, labelAdapter.GetHandle() ? &labelAdapter : nullptr);
    editBox.SetFocus(true);
    AddListeners();
    return true;
}

// The order matters: listeners go first so that focus changes during the teardown do not call
// DestroyNow again, and the pending text is written before EndCapture so that it belongs to the
// same capture. The base handler runs last.
void CGUISysParamFineEditDialog::OnDestroy(const GUI::IEvent& event)
{
    RemoveListeners();
    // typed text that no Enter or focus loss wrote yet goes in now (a copy:
    // the box's buffer changes when the write makes it read its text again)
    if (editBox.GetHandle())
    {
        const std::string typed = editBox.GetText();
        // Unchanged text is not written back, so merely opening and closing the dialog sets no
        // value from here.
        if (!SameText(typed.c_str(), editBox.GetValue().GetValue()))
            editBox.GetValue().SetValue(typed.c_str());
    }
    if (captured)
    {
        captured = false;
        binder.EndCapture();
    }
    CWidgetEventsTarget::OnDestroy(event);
}

void CGUISysParamFineEditDialog::OnWindowFocusChanged()
{
    // The event reports a change in either direction; only a loss of the focus closes the window.
    if (HasFocus())
        return;
    // posted to the window's own queue, which drops it with the window
    GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CGUISysParamFineEditDialog>(this, &CGUISysParamFineEditDialog::DestroyNow), true);
}

// The handle check lets several close requests arrive: one that finds no native window does
// nothing.
void CGUISysParamFineEditDialog::DestroyNow()
{
    if (GetHandle())
        Destroy();
}

void CGUISysParamFineEditDialog::Rebind()
{
    // the binder moved the dialog's capture itself; the box holds none
    Controls::TParam& param = binder.GetControlledParam();
    // Both parts must move together, or the box would edit one parameter beside the unit of
    // another.
    editBox.GetControl().Connect(param);
    unitLabel.GetViewer().Connect(param);
}

// Works on the string itself rather than on a binder, so there is no connection change to follow
// and no rebind command.
CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::CStringControl::TString& string)
    : CWidgetEventsTarget(nullptr), string(string), editBox(&string),
      closeOnFocusLossCommand(this, &CGUISysStringFineEditDialog::OnWindowFocusChanged),
      destroyCommand(this, &CGUISysStringFineEditDialog::DestroyNow)
{
    SetTarget(CWindow::GetEventsTarget());
    editBox.SetCapturesHeld(true);
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    // Destroyed here, while OnDestroy of this class can still run and the box and string reference
    // are still usable.
    if (GetHandle())
        Destroy();
    RemoveListeners();
    ReleaseNativeWindow();
}

bool CGUISysStringFineEditDialog::Create(HWND owner)
{
    return CreateFrameWindow(owner, WS_EX_TOOLWINDOW);
}

void CGUISysStringFineEditDialog::AddListeners()
{
    if (listening)
        return;
    listening = true;
    editBox.GetFocusChangedEvent().AddListener(&destroyCommand);
    GetFocusChangedEvent().AddListener(&closeOnFocusLossCommand);
    editBox.GetEnteredEvent().AddListener(&destroyCommand);
}

void CGUISysStringFineEditDialog::RemoveListeners()
{
    if (!listening)
        return;
    listening = false;
    editBox.GetFocusChangedEvent().RemoveListener(&destroyCommand);
    GetFocusChangedEvent().RemoveListener(&closeOnFocusLossCommand);
    editBox.GetEnteredEvent().RemoveListener(&destroyCommand);
}

bool CGUISysStringFineEditDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    if (!captured)
    {
        captured = true;
        string.BeginCapture();
    }
    SetCloseOnEscape(true);
    const bool accepted = CWidgetEventsTarget::OnCreate(event);
    RemoveListeners();
    GUI::IWidget* own = GetWidget();
    // The box is created only after the base accepted the window and its widget exists; the three
    // failures share one exit that gives the capture back.
    if (!accepted || !own || !editBox.Create(own))
    {
        captured = false;
        string.EndCapture();
        return false;
    }
    SetTitle(string.GetInfo().GetName());
    editBox.SelectAll();
    LayOut(*own, &editBox, nullptr);
    editBox.SetFocus(true);
    AddListeners();
    return true;
}

void CGUISysStringFineEditDialog::OnDestroy(const GUI::IEvent& event)
{
    RemoveListeners();
    if (editBox.GetHandle())
    {
        const std::string typed = editBox.GetText();
        // The string follows the typing, so this writes only when the box still holds something
        // different.
        if (!SameText(typed.c_str(), editBox.GetValue().GetValue()))
            editBox.GetValue().SetValue(typed.c_str());
    }
    if (captured)
    {
        captured = false;
        string.EndCapture();
    }
    CWidgetEventsTarget::OnDestroy(event);
}

void CGUISysStringFineEditDialog::OnWindowFocusChanged()
{
    if (HasFocus())
        return;
    // Deferred, so that the window is not destroyed from within its own focus notification.
    GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CGUISysStringFineEditDialog>(this, &CGUISysStringFineEditDialog::DestroyNow),
        true);
}

void CGUISysStringFineEditDialog::DestroyNow()
{
    if (GetHandle())
        Destroy();
}

} // namespace Orvel::DataModel::GUIWidgets
