#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Controls/StringViewer.h"
#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"
#include "Orvel/DataModel/GUIWidgets/TextViewers_win32.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/Window_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A small tool window in which a parameter's value is typed: an edit box with
// the value (as a plain number) selected and the unit to its right. The
// parameter stays in one capture while the window exists. Enter, a focus
// change of the box, the window losing the focus and Escape close it; every
// way commits the typed text. Closing destroys only the native window: the
// opener owns the object and deletes it.
//
// The binder is not owned and must outlive the dialog object; a dialog
// deleted while open closes its window first. The dialog follows the binder
// when it is connected to another parameter.
class CGUISysParamFineEditDialog : public GUI::CWindow, private GUI::CWidgetEventsTarget
{
public:
    explicit CGUISysParamFineEditDialog(Controls::CParamControl& binder);
    ~CGUISysParamFineEditDialog() override;

    // A frame window with the tool-window style, owned by the given window.
    bool Create(HWND owner) override;
    GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }

    CGUISysParamTextEditBox& GetEditBox() { return editBox; }
    CGUIParamTextWidget& GetUnitLabel() { return unitLabel; }
    GUI::CLightWidgetAdapter& GetUnitLabelAdapter() { return labelAdapter; }
    Controls::CParamControl& GetBinder() { return binder; }

private:
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void AddListeners();
    void RemoveListeners();
    void OnWindowFocusChanged();
    void DestroyNow();
    void Rebind();

    Controls::CParamControl& binder;
    CGUISysParamTextEditBox editBox;
    CGUIParamTextWidget unitLabel;
    GUI::CLightWidgetAdapter labelAdapter;
    Core::TCommand<CGUISysParamFineEditDialog> closeOnFocusLossCommand;
    Core::TCommand<CGUISysParamFineEditDialog> destroyCommand;
    Core::TCommand<CGUISysParamFineEditDialog> rebindCommand;
    bool listening = false;
    bool captured = false;
};

// A small tool window in which a string is typed; the string follows every
// keystroke and stays in one capture while the window exists. Closes like the
// parameter dialog. The string (the string face of the field's binder) is not
// owned and must outlive the dialog object.
class CGUISysStringFineEditDialog : public GUI::CWindow, private GUI::CWidgetEventsTarget
{
public:
    explicit CGUISysStringFineEditDialog(Controls::CStringControl::TString& string);
    ~CGUISysStringFineEditDialog() override;

    bool Create(HWND owner) override;
    GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }

    CGUISysStringEditBox& GetEditBox() { return editBox; }

private:
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void AddListeners();
    void RemoveListeners();
    void OnWindowFocusChanged();
    void DestroyNow();

    Controls::CStringControl::TString& string;
    CGUISysStringEditBox editBox;
    Core::TCommand<CGUISysStringFineEditDialog> closeOnFocusLossCommand;
    Core::TCommand<CGUISysStringFineEditDialog> destroyCommand;
    bool listening = false;
    bool captured = false;
};

} // namespace Orvel::DataModel::GUIWidgets
