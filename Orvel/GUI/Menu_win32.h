#pragma once

#include <windows.h>

#include <cstdint>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/Objects/Action.h"

namespace Orvel::GUI
{

// A native menu whose items run model actions or open sub-menus. Every menu
// notifies by position: a choice arrives as WM_MENUCOMMAND with the item's
// position and the menu, and the item is known by its item data.
class IMenu
{
public:
    // Empty when the menu has no title.
    virtual const char* GetTitle() const = 0;
    // An item showing the text, running nothing; null: an item without text.
    virtual bool AddTextItem(const char* text) = 0;
    // An item named after the action's descriptor, greyed while the action is
    // disabled; owned 1 deletes the action with the item (or at once when the
    // item cannot be inserted). Not null.
    virtual bool AddItem(DataModel::Objects::IConstAction* action, int owned) = 0;
    virtual bool AddSeparator() = 0;
    // An item opening the sub-menu, named after its title; owned 1 deletes it
    // with the item. A sub-menu that is not owned must outlive this menu.
    virtual bool AddSubMenu(IMenu* menu, int owned) = 0;
    // Removes every item (deleting owned actions and sub-menus); recursive
    // empties every sub-menu first.
    virtual void RemoveAllItems(bool recursive) = 0;
    virtual bool SetItemChecked(uint32_t position, bool checked) = 0;
    virtual HMENU GetHandle() const = 0;
    virtual ~IMenu() {}
};

class CMenuBase : public virtual IMenu
{
public:
    // The item data of action and sub-menu items.
    class CItemData
    {
    public:
        // Marks a record as the toolkit's own item data.
        static constexpr uint32_t kTag = 0x4F4D4E55;

        CItemData(DataModel::Objects::IConstAction* action, IMenu* subMenu, CMenuBase* menu,
                  uint32_t position, int owned);
        ~CItemData();
        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;

        // The record behind an item's data, or null when it is not one of ours.
        static CItemData* FromItemData(ULONG_PTR data);

        uint32_t tag = kTag;
        Core::TOwnership<DataModel::Objects::IConstAction> action;
        Core::TOwnership<IMenu> subMenu;
        Core::TCommand<CItemData> enableCommand;
        uint32_t position;
        CMenuBase* menu;

    private:
        void OnEnableChanged();
    };

    CMenuBase() {}
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;
    ~CMenuBase() override;

    const char* GetTitle() const override { return m_title.GetText(); }
    bool AddTextItem(const char* text) override;
    bool AddItem(DataModel::Objects::IConstAction* action, int owned) override;
    bool AddSeparator() override;
    bool AddSubMenu(IMenu* menu, int owned) override;
    void RemoveAllItems(bool recursive) override;
    bool SetItemChecked(uint32_t position, bool checked) override;
    HMENU GetHandle() const override { return m_handle; }

    // Greys (or restores) the item at the position.
    bool SetItemEnabled(uint32_t position, bool enabled);
    // Runs the item a WM_MENUCOMMAND names (wParam position, lParam menu):
    // executes its action; the position, or -1 when the item is not ours or
    // cannot be read.
    static int32_t ExecuteMenuCommand(const MSG& message);

protected:
    // Takes over a new native menu and switches it to notification by position.
    void Attach(HMENU handle);

    HMENU m_handle = nullptr;
    Core::CCharString m_title;

private:
    bool Insert(MENUITEMINFOA& item);
    bool UpdateState(uint32_t position, UINT bits, bool set);
};

// A menu bar menu, titled "Factory Presets".
class CMenu : public CMenuBase
{
public:
    CMenu();
};

// A pop-up menu tracked at a screen point; it runs the chosen item's action.
class CPopupMenu : public CMenuBase
{
public:
    CPopupMenu();

    // Shows the menu over the owner's window (a widget or a window: anything
    // with GetHandle) until it closes; the chosen item's position in its own
    // menu after its action ran, or -1 when the menu was dismissed or the item
    // runs nothing of ours.
    template <class TOwner> int32_t Track(TOwner* owner, const POINT& point)
    {
        return Track(owner ? owner->GetHandle() : static_cast<HWND>(nullptr), point);
    }
    virtual int32_t Track(HWND owner, const POINT& point);
};

} // namespace Orvel::GUI
