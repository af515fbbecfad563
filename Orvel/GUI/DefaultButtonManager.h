#pragma once

#include <vector>

#include "Orvel/Core/ICommand.h"
#include "Orvel/GUI/IButton.h"

namespace Orvel::GUI
{

// The default button of a top-level window: a registered button becomes the
// default whenever its focus changes. A toolkit button that is destroyed
// before the manager is forgotten (it stops being the default).
class CDefaultButtonManager
{
public:
    CDefaultButtonManager() = default;
    ~CDefaultButtonManager();
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;

    IButton* GetDefaultButton() const { return m_default; }
    // Null clears the default without telling the previous button. Otherwise
    // registers the button when needed, clears the previous default's look and
    // sets the new one's.
    void SetDefaultButton(IButton* button);
    // Forgets a button that goes away before the manager (its focus command
    // is removed; it stops being the default).
    void RemoveButton(IButton* button);

    class CButtonFocusCommand : public virtual Core::ICommand
    {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button)
            : m_manager(manager), m_button(button)
        {
        }
        void Execute() override { m_manager.SetDefaultButton(&m_button); }

    private:
        CDefaultButtonManager& m_manager;
        IButton& m_button;
    };

private:
    class CButtonGoneCommand : public virtual Core::ICommand
    {
    public:
        CButtonGoneCommand(CDefaultButtonManager& manager, IButton& button)
            : m_manager(manager), m_button(button)
        {
        }
        void Execute() override { m_manager.OnButtonGone(&m_button); }

    private:
        CDefaultButtonManager& m_manager;
        IButton& m_button;
    };
    struct CEntry
    {
        IButton* button; // null once the button has gone
        Core::ICommand* command;
        Core::IEventProvider* focusEvent;  // the button's focus-changed event
        Core::IEventProvider* destruction; // the button's destruction event, if it has one
        Core::ICommand* gone;
    };
    void OnButtonGone(IButton* button);
    void Unregister(CEntry& entry);
    IButton* m_default = nullptr;
    std::vector<CEntry> m_buttons;
};

} // namespace Orvel::GUI
