/*
 * Shows a string, opens a fine-edit dialog for it on a left click and resets it on a right press.
 * A click reaches CMouseEvents, which replaces the dialog it holds with a new one from the
 * widget's factory and opens it at the click's screen point. Each widget copies the default
 * factory when it is constructed, so replacing the default does not reach existing widgets.
 */
#include "Orvel/DataModel/GUIWidgets/StringEditableViewer_win32.h"

#include "Orvel/DataModel/GUIWidgets/FineEditDialogs_win32.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// The string fine-edit dialog: created hidden, owned by the widget's
// top-level window, moved to the point, brought to the front and shown.
class CStringFineEdit : public IStringFineEditDialog
{
public:
    explicit CStringFineEdit(Controls::CStringControl::TString& string) : dialog(string) {}
    void Open(HWND owner, const Core::C2DPoint& screenPoint) override
    {
        // Hidden before it is created, so the window does not appear until it has been moved into
        // place.
        dialog.SetVisible(false);
        if (!dialog.Create(owner))
            return;
        dialog.SetPosition(screenPoint);
        dialog.BringToFront();
        dialog.SetVisible(true);
    }

private:
    CGUISysStringFineEditDialog dialog;
};

TStringFineEditFactory& DefaultFactory()
{
    // Built at the first call, so it does not depend on the order in which static objects start
    // up; the returned reference lets SetDefaultFineEditFactory replace it in place.
    static TStringFineEditFactory factory = [](Controls::CStringControl::TString& string)
    { return std::unique_ptr<IStringFineEditDialog>(new CStringFineEdit(string)); };
    return factory;
}

} // namespace

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget* next,
                                                     CGUIStringEditableViewer& widget)
    : GUI::CMouseTarget(next), widget(widget)
{
}

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() {}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint point = event.GetPosition();
    const Graphics::C2DSize size = widget.GetSize();
    // The right and bottom edges lie outside: a width of 100 accepts x from 0 to 99.
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    if (inside && widget.HitTest(point))
    {
        // The old dialog goes first, so two never edit the string at once.
        dialog.reset();
        if (widget.fineEditFactory)
            dialog = widget.fineEditFactory(widget.control);
        if (dialog)
            dialog->Open(widget.GetTopLevelHandle(), widget.ToScreen(point));
    }
    GUI::CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent&)
{
    widget.ResetToDefault();
}

// The qualified call to GetMouseHandler skips the override, which would make mouseEvents its own
// next target.
CGUIStringEditableViewer::CGUIStringEditableViewer(Controls::CStringControl::TString* string)
    : control(string), drawer(control), mouseEvents(&CLightWidget::GetMouseHandler(), *this),
      fineEditFactory(DefaultFactory())
{
    drawer.SetColor(Graphics::CRGBColor(0, 0, 0));
    drawer.SetBackgroundColor(Graphics::CRGBColor(0, 0, 0));
    drawer.SetTransparent(true);
    ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    DisconnectGraphics();
    // The dialog was made for the widget's control, so it is deleted while the control still
    // exists.
    mouseEvents.DeleteDialog();
}

void CGUIStringEditableViewer::SetDefaultFineEditFactory(TStringFineEditFactory factory)
{
    DefaultFactory() = std::move(factory);
}

void CGUIStringEditableViewer::ResetToDefault()
{
    control.BeginCapture();
    const char* value = control.GetInfo().GetDefaultValue();
    // A null default resets the string to an empty one.
    control.SetValue(value ? value : "");
    control.EndCapture();
}

} // namespace Orvel::DataModel::GUIWidgets
