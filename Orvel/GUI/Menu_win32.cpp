/*
 * Builds native menus whose items carry a heap record as item data, and runs the action behind a
 * chosen item. The Add methods fill a MENUITEMINFOA and append it through Insert; once that
 * succeeds, the native item holds the only pointer to its record. RemoveAllItems and the
 * destructor read the records back through ItemDataAt and delete them. A choice arrives as a menu
 * handle and a position, which lead to the record and its action.
 */
#include "Orvel/GUI/Menu_win32.h"

#include <cstring>
#include <memory>

namespace Orvel::GUI
{

namespace
{

// Fields a caller leaves alone stay zero, so text items and separators get item data 0, which
// FromItemData turns into null.
MENUITEMINFOA ClearedItem(UINT mask)
{
    MENUITEMINFOA item;
    std::memset(&item, 0, sizeof(item));
    item.cbSize = sizeof(MENUITEMINFOA);
    item.fMask = mask;
    return item;
}

CMenuBase::CItemData* ItemDataAt(HMENU menu, UINT position)
{
    MENUITEMINFOA item = ClearedItem(MIIM_DATA);
    if (!menu || !::GetMenuItemInfoA(menu, position, TRUE, &item))
        return nullptr;
    return CMenuBase::CItemData::FromItemData(item.dwItemData);
}

} // namespace

// Both records contain pointers or handles, so these sizes hold for 64-bit builds and a 32-bit
// build stops here.
static_assert(sizeof(MENUITEMINFOA) == 80, "menu items are inserted with the 80-byte record");
static_assert(sizeof(MENUINFO) == 40, "menus are switched with the 40-byte record");

// ---- CItemData

CMenuBase::CItemData::CItemData(DataModel::Objects::IConstAction* action, IMenu* subMenu, CMenuBase* menu,
                                uint32_t position, int owned)
    : action(action, owned), subMenu(subMenu, owned), enableCommand(this, &CItemData::OnEnableChanged),
      position(position), menu(menu)
{
    if (action)
        action->GetEnableChangedEvent().AddListener(&enableCommand);
}

CMenuBase::CItemData::~CItemData()
{
    // Must come before the members are destroyed: an owned action is deleted with them, and one
    // that is not owned would keep a dangling listener.
    if (action.Get())
        action->GetEnableChangedEvent().RemoveListener(&enableCommand);
    tag = 0;
}

CMenuBase::CItemData* CMenuBase::CItemData::FromItemData(ULONG_PTR data)
{
    auto* record = reinterpret_cast<CItemData*>(data);
    return record && record->tag == kTag ? record : nullptr;
}

void CMenuBase::CItemData::OnEnableChanged()
{
    // The position is fixed when the record is made. It stays right because this class only
    // appends items and removes them all together; inserting or removing in the middle would need
    // the later records renumbered.
    if (action.Get() && menu)
        menu->SetItemEnabled(position, action->IsEnabled());
}

// ---- CMenuBase

CMenuBase::~CMenuBase()
{
    if (m_handle)
    {
        // Runs from last to first so the positions still to visit do not shift: 2, 1, 0 for three
        // items. RemoveMenu detaches a sub-menu without destroying its handle, which belongs to
        // its own menu object; DestroyMenu would take a still attached one along.
        for (int position = ::GetMenuItemCount(m_handle) - 1; position >= 0; --position)
        {
            delete ItemDataAt(m_handle, UINT(position));
            ::RemoveMenu(m_handle, UINT(position), MF_BYPOSITION);
        }
        ::DestroyMenu(m_handle);
        m_handle = nullptr;
    }
}

void CMenuBase::Attach(HMENU handle)
{
    m_handle = handle;
    if (!m_handle)
        return;
    MENUINFO info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(MENUINFO);
    info.fMask = MIM_STYLE;
    // With this style a choice is reported as WM_MENUCOMMAND with position and menu, the form
    // ExecuteMenuCommand and Track decode.
    info.dwStyle = MNS_NOTIFYBYPOS;
    ::SetMenuInfo(m_handle, &info);
    ::GetMenuInfo(m_handle, &info);
}

bool CMenuBase::Insert(MENUITEMINFOA& item)
{
    if (!m_handle)
        return false;
    const int count = ::GetMenuItemCount(m_handle);
    if (count < 0)
        return false;
    item.fMask |= MIIM_ID;
    // Positions start at 0 and identifiers at 1: with two items present, the new one goes to
    // position 2 with identifier 3.
    item.wID = UINT(count) + 1;
    return ::InsertMenuItemA(m_handle, UINT(count), TRUE, &item) != FALSE;
}

bool CMenuBase::AddTextItem(const char* text)
{
    MENUITEMINFOA item = ClearedItem(MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE);
    item.fType = MFT_STRING;
    item.dwTypeData = const_cast<char*>(text);
    item.cch = text ? UINT(std::strlen(text)) : 0;
    return Insert(item);
}

bool CMenuBase::AddItem(DataModel::Objects::IConstAction* action, int owned)
{
    if (!action)
        return false;
    // the record holds the action from here on: an owned one goes with it on failure
    const int count = m_handle ? ::GetMenuItemCount(m_handle) : 0;
    auto record = std::make_unique<CItemData>(action, nullptr, this, uint32_t(count < 0 ? 0 : count), owned);
    const char* text = action->GetInfo().GetName();
    MENUITEMINFOA item = ClearedItem(MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE);
    item.fType = MFT_STRING;
    item.dwTypeData = const_cast<char*>(text);
    item.cch = text ? UINT(std::strlen(text)) : 0;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(record.get());
    if (!Insert(item))
        return false;
    // The native item now refers to the record, so the smart pointer must let go. Enabling comes
    // after the insertion because it edits the existing item.
    CItemData* inserted = record.release();
    SetItemEnabled(inserted->position, action->IsEnabled());
    return true;
}

bool CMenuBase::AddSeparator()
{
    MENUITEMINFOA item = ClearedItem(MIIM_FTYPE | MIIM_DATA);
    item.fType = MFT_SEPARATOR;
    return Insert(item);
}

bool CMenuBase::AddSubMenu(IMenu* menu, int owned)
{
    if (!menu)
        return false;
    const int count = m_handle ? ::GetMenuItemCount(m_handle) : 0;
    auto record = std::make_unique<CItemData>(nullptr, menu, this, uint32_t(count < 0 ? 0 : count), owned);
    const char* text = menu->GetTitle();
    MENUITEMINFOA item =
        ClearedItem(MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_BITMAP | MIIM_SUBMENU | MIIM_FTYPE);
    item.fType = MFT_STRING;
    item.dwTypeData = const_cast<char*>(text);
    item.cch = text ? UINT(std::strlen(text)) : 0;
    item.hSubMenu = menu->GetHandle();
    item.dwItemData = reinterpret_cast<ULONG_PTR>(record.get());
    if (!Insert(item))
        return false;
    record.release();
    return true;
}

void CMenuBase::RemoveAllItems(bool recursive)
{
    if (!m_handle)
        return;
    for (int position = ::GetMenuItemCount(m_handle) - 1; position >= 0; --position)
    {
        if (CItemData* record = ItemDataAt(m_handle, UINT(position)))
        {
            // Done before the record is deleted, since that may delete the sub-menu too. Without
            // recursive, a sub-menu that is not owned keeps its items.
            if (recursive && record->subMenu.Get())
                record->subMenu->RemoveAllItems(true);
            delete record;
        }
        ::RemoveMenu(m_handle, UINT(position), MF_BYPOSITION);
    }
}

bool CMenuBase::UpdateState(uint32_t position, UINT bits, bool set)
{
    if (!m_handle)
        return false;
    MENUITEMINFOA item = ClearedItem(MIIM_STATE);
    if (!::GetMenuItemInfoA(m_handle, position, TRUE, &item))
        return false;
    // Starting from the current state preserves the other bits: greying a checked item (8) with
    // bits 3 gives 11, and restoring it gives 8 again.
    item.fState = set ? (item.fState | bits) : (item.fState & ~bits);
    return ::SetMenuItemInfoA(m_handle, position, TRUE, &item) != FALSE;
}

bool CMenuBase::SetItemChecked(uint32_t position, bool checked)
{
    return UpdateState(position, MFS_CHECKED, checked);
}

bool CMenuBase::SetItemEnabled(uint32_t position, bool enabled)
{
    return UpdateState(position, MFS_GRAYED | MFS_DISABLED, !enabled);
}

int32_t CMenuBase::ExecuteMenuCommand(const MSG& message)
{
    // The menu comes from the message, so a choice made in a nested sub-menu is looked up there.
    CItemData* record = ItemDataAt(reinterpret_cast<HMENU>(message.lParam), UINT(message.wParam));
    if (!record)
        return -1;
    if (record->action.Get())
        record->action->Execute();
    return int32_t(message.wParam);
}

// ---- CMenu and CPopupMenu

CMenu::CMenu()
{
    m_title.Assign("Factory Presets");
    Attach(::CreateMenu());
}

CPopupMenu::CPopupMenu()
{
    Attach(::CreatePopupMenu());
}

int32_t CPopupMenu::Track(HWND owner, const POINT& point)
{
    int32_t result = -1;
    ::TrackPopupMenu(m_handle, TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, point.x, point.y, 0, owner,
                     nullptr);
    MSG message;
    // The choice is taken from the queue here so that its action runs before Track returns; no
    // message means the menu was dismissed. An item without a record is dispatched to the owner
    // instead, and the result stays -1.
    if (!::PeekMessageA(&message, owner, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE))
        return -1;
    if (message.hwnd == owner && message.message == WM_MENUCOMMAND)
    {
        if (CItemData* record = ItemDataAt(reinterpret_cast<HMENU>(message.lParam), UINT(message.wParam)))
        {
            result = int32_t(message.wParam);
            if (record->action.Get())
                record->action->Execute();
            return result;
        }
    }
    ::DispatchMessageA(&message);
    return result;
}

} // namespace Orvel::GUI
