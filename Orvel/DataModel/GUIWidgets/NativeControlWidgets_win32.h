#pragma once

#include <cstdint>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/RefHolder.h"
#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Controls/StringViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamTextEntry.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/IControlEventsHandlers.h"
#include "Orvel/GUI/NativeControls_win32.h"
#include "Orvel/GUI/TextEditBox_win32.h"
#include "Orvel/GUI/Tooltip_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A native edit box over a parameter: typed text is read as a leading number
// in the parameter's units and held to its range; text without a number
// changes nothing. Writes on Enter and on focus loss (write-on-type off); the
// text the box was given, unchanged, is not written back.
class CGUISysParamTextEditBox : private Core::TRefHolder<Controls::CParamTextControl, 0>,
                                private Core::TRefHolder<CParamTextEntry, 1>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
    // The parameter (not owned) may be null and bound later through the binder.
    explicit CGUISysParamTextEditBox(Controls::TParam* param);
    ~CGUISysParamTextEditBox() override;

    Controls::CParamTextControl& GetControl()
    {
        return Core::TRefHolder<Controls::CParamTextControl, 0>::GetRef();
    }
    // While held, the box's focus and Enter begin and end no capture of the
    // parameter: its owner holds one capture for the whole entry.
    void SetCapturesHeld(bool held) { Core::TRefHolder<CParamTextEntry, 1>::GetRef().SetCapturesHeld(held); }
};

// A native edit box over a writable string; the string follows every
// keystroke (write-on-type on).
class CGUISysStringEditBox : private Core::TRefHolder<Controls::CStringControl, 0>,
                             private Core::TRefHolder<CStringTextEntry, 1>,
                             public GUI::Widgets::CTextEditBoxBase
{
public:
    // The string (not owned) may be null and bound later through the binder.
    explicit CGUISysStringEditBox(Controls::CStringControl::TString* string);
    ~CGUISysStringEditBox() override;

    Controls::CStringControl& GetControl() { return Core::TRefHolder<Controls::CStringControl, 0>::GetRef(); }
    // As for the parameter edit box.
    void SetCapturesHeld(bool held) { Core::TRefHolder<CStringTextEntry, 1>::GetRef().SetCapturesHeld(held); }
};

// A native check box over a parameter: checked while the binder's position is
// above 0.5; a click writes position 1 (checked) or 0 in one capture, and the
// mark shows the binder's position again afterwards (a disabled binder keeps it).
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
    explicit CGUISysParamCheckBox(Controls::TParam* param);
    ~CGUISysParamCheckBox() override;

    // Shows the parameter's state once the window exists.
    bool Create(GUI::IWidget* parent) override;
    GUI::IButtonEventsHandler& GetEventsHandler() override { return eventsHandler; }

    Controls::CParamControl& GetControl() { return control; }
    // Sets the native check mark from the binder's position.
    void Refresh();

    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler
    {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox* widget) : widget(widget) {}
        void OnClicked() override;

    private:
        CGUISysParamCheckBox* widget;
    };

private:
    Controls::CParamControl control;
    CGUISysParamCheckBoxEventsHandler eventsHandler;
    Core::TCommand<CGUISysParamCheckBox> refreshCommand;
};

// A native drop-down list over a parameter. Its user adds the items; item i
// of n stands for the position i / (n - 1). A selection is one capture, from
// the confirmation to the change (or the cancel); a change that comes without
// a confirmation is a capture of its own, and a confirmation that no change
// follows (the same item chosen again) ends its capture once the control's
// notifications of that choice are handled.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    explicit CGUISysParamDropDownList(Controls::TParam* param);
    ~CGUISysParamDropDownList() override;

    // Shows the parameter's item once the window exists.
    bool Create(GUI::IWidget* parent) override;
    GUI::IDropDownListEventsHandler& GetEventsHandler() override { return eventsHandler; }

    Controls::CParamControl& GetControl() { return control; }
    // Appends an item to the native list (false without window).
    bool AddItem(const char* text);
    // 0 without window.
    int32_t GetItemCount();
    // -1 without window or selection.
    int32_t GetSelection();
    // Selects the item nearest to the binder's position (halves upwards).
    void Refresh();

    class CGUISysParamDropDownListEventsHandler : public GUI::IDropDownListEventsHandler
    {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList* widget) : widget(widget) {}
        void OnSelectionEndOk() override;
        void OnSelectionChanged(int32_t index) override;
        void OnSelectionEndCancel() override;

    private:
        CGUISysParamDropDownList* widget;
    };

private:
    void EndConfirmation() { control.EndCapture(); }

    Controls::CParamControl control;
    CGUISysParamDropDownListEventsHandler eventsHandler;
    Core::TCommand<CGUISysParamDropDownList> refreshCommand;
};

// A tooltip that shows a string; never a balloon.
class CGUISysStringTooltip : private Core::TRefHolder<Controls::CStringViewer, 0>,
                             public GUI::Widgets::CTooltipBase
{
public:
    explicit CGUISysStringTooltip(Controls::CStringViewer::TConstString* string);
    ~CGUISysStringTooltip() override;

    Controls::CStringViewer& GetViewer() { return GetRef(); }
};

// A tooltip that shows a parameter's text ("{text_value} {unit}").
class CGUISysParamTooltip : private Core::TRefHolder<Objects::CCaptureParam, 1>,
                            private Core::TRefHolder<Controls::CParamTextViewer, 0>,
                            public GUI::Widgets::CTooltipBase
{
public:
    // balloon: the balloon style. The parameter (not owned) may be null and
    // bound later through the viewer.
    CGUISysParamTooltip(Controls::TConstParam* param, bool balloon);
    ~CGUISysParamTooltip() override;

    Controls::CParamTextViewer& GetViewer()
    {
        return Core::TRefHolder<Controls::CParamTextViewer, 0>::GetRef();
    }
};

} // namespace Orvel::DataModel::GUIWidgets
