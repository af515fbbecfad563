#pragma once

#include <functional>
#include <memory>

#include "Orvel/DataModel/Controls/StringViewer.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/NativeTypes.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A small window in which the user edits a string; it closes itself.
class IStringFineEditDialog
{
public:
    // Creates the window hidden, owned by 'owner', puts its top-left corner
    // at the screen point, brings it to the front and shows it.
    virtual void Open(HWND owner, const Core::C2DPoint& screenPoint) = 0;
    virtual ~IStringFineEditDialog() {}
};

// Makes the dialog that edits the string (the widget's string control); the
// default makes a CGUISysStringFineEditDialog.
typedef std::function<std::unique_ptr<IStringFineEditDialog>(Controls::CStringControl::TString& string)>
    TStringFineEditFactory;

// A string's text that a left click opens for editing in a fine-edit
// dialog and a right press resets to its descriptor's default (one capture).
class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
    class CMouseEvents : public GUI::CMouseTarget
    {
    public:
        CMouseEvents(GUI::IMouseTarget* next, CGUIStringEditableViewer& widget);
        ~CMouseEvents() override;

        // A release on the widget after a press on it: deletes the dialog
        // opened last and opens a new one at the click point.
        void OnLeftClick(const GUI::IMouseEvent& event) override;
        // Resets the string; not passed on.
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

        IStringFineEditDialog* GetDialog() const { return dialog.get(); }
        void DeleteDialog() { dialog.reset(); }

    private:
        CGUIStringEditableViewer& widget;
        std::unique_ptr<IStringFineEditDialog> dialog;
    };

    // The string (not owned) may be null and bound later through the control.
    explicit CGUIStringEditableViewer(Controls::CStringControl::TString* string);
    ~CGUIStringEditableViewer() override;

    // Sets the default for widgets created from then on (empty: no dialog).
    static void SetDefaultFineEditFactory(TStringFineEditFactory factory);
    void SetFineEditFactory(TStringFineEditFactory factory) { fineEditFactory = std::move(factory); }

    // Sets the string to its descriptor's default inside one capture.
    void ResetToDefault();

    Controls::CStringControl& GetControl() { return control; }
    Graphics::CTextDrawer& GetDrawer() { return drawer; }
    CMouseEvents& GetMouseEvents() { return mouseEvents; }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }
    GUI::IMouseTarget& GetMouseHandler() override { return mouseEvents; }

private:
    friend class CMouseEvents;

    Controls::CStringControl control;
    Graphics::CTextDrawer drawer;
    CMouseEvents mouseEvents;
    TStringFineEditFactory fineEditFactory;
};

} // namespace Orvel::DataModel::GUIWidgets
