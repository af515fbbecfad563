#include "Orvel/DataModel/GUIWidgets/ParamDropDownList_win32.h"

#include <memory>

#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/Menu_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

CDropDownListButtonAction::CDropDownListButtonAction(Controls::TParam* param)
    : control(param), textViewer(itemParam)
{
}

CDropDownListButtonAction::~CDropDownListButtonAction()
{
    // A run cut short by the widget's end (the menu loop destroyed it) leaves
    // no capture open on the parameter.
    control.EndCapture();
}

void CDropDownListButtonAction::Execute()
{
    if (!host)
        return;
    GUI::IWidget* native = host->GetHost();
    HWND window = native ? native->GetHandle() : nullptr;
    if (!window)
        return;
    const int32_t count = DropDownList::ItemCount(control.GetVisiblePositionsCount());
    if (count < 2)
        return;

    GUI::CPopupMenu menu;
    itemParam.GetOwnInfo().Set(control.GetParam().GetInfo());
    for (int32_t i = 0; i < count; ++i)
    {
        itemParam.SetValue(control.PositionToValue(DropDownList::ItemPosition(i, count)));
        auto item = std::make_unique<Objects::CAction>();
        item->GetActionInfo().SetName(textViewer.GetValue());
        // The menu owns the item from here on, also when it cannot insert it.
        menu.AddItem(item.release(), 1);
    }
    menu.SetItemChecked(uint32_t(DropDownList::CurrentItem(control.GetParamPosition(), count)), true);

    const GUI::CLifeToken::CWatch watch(lifeToken);
    control.BeginCapture();
    const Core::C2DPoint corner = host->GetPositionInRoot();
    POINT point = {LONG(corner.x) + LONG(host->GetGraphics().GetSize().width), LONG(corner.y)};
    ::ClientToScreen(window, &point);
    const int32_t chosen = menu.Track(window, point);
    // The menu loop may have destroyed the widget and this action with it.
    if (!watch.IsAlive())
        return;
    if (chosen >= 0 && chosen < count)
        control.SetParamPosition(DropDownList::ItemPosition(chosen, count));
    control.EndCapture();
}

} // namespace Orvel::DataModel::GUIWidgets
