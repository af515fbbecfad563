#include "Orvel/GUI/DefaultButtonManager.h"

namespace Orvel::GUI
{

CDefaultButtonManager::~CDefaultButtonManager()
{
    for (CEntry& entry : m_buttons)
        entry.button->GetFocusChangedEvent().ReleaseListener(entry.command, true);
    m_buttons.clear();
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    if (!button)
    {
        m_default = nullptr;
        return;
    }
    bool registered = false;
    for (const CEntry& entry : m_buttons)
        registered = registered || entry.button == button;
    if (!registered)
    {
        Core::ICommand* command = new CButtonFocusCommand(*this, *button);
        button->GetFocusChangedEvent().AddListener(command);
        m_buttons.push_back(CEntry{button, command});
    }
    if (m_default)
        m_default->SetDefault(false);
    button->SetDefault(true);
    m_default = button;
}

void CDefaultButtonManager::RemoveButton(IButton* button)
{
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it)
    {
        if (it->button == button)
        {
            button->GetFocusChangedEvent().ReleaseListener(it->command, true);
            m_buttons.erase(it);
            break;
        }
    }
    if (m_default == button)
        m_default = nullptr;
}

} // namespace Orvel::GUI
