#include "Orvel/GUI/DefaultButtonManager.h"

#ifdef _WIN32
#include "Orvel/GUI/Widget_win32.h"
#endif

namespace Orvel::GUI
{

namespace
{
// The event notified when the button object goes (toolkit widgets only).
Core::IEventProvider* DestructionEventOf(IButton* button)
{
#ifdef _WIN32
    if (auto* root = dynamic_cast<CWidgetRoot*>(button))
        return &root->GetDestructionEvent();
#else
    (void)button;
#endif
    return nullptr;
}
} // namespace

CDefaultButtonManager::~CDefaultButtonManager()
{
    for (CEntry& entry : m_buttons)
    {
        Unregister(entry);
        delete entry.gone;
    }
    m_buttons.clear();
}

void CDefaultButtonManager::Unregister(CEntry& entry)
{
    if (!entry.button)
        return;
    // through the provider kept at registration: this also runs inside the
    // button's destruction, where its interfaces are no longer to be called
    entry.focusEvent->ReleaseListener(entry.command, true);
    if (entry.destruction)
        entry.destruction->RemoveListener(entry.gone);
    entry.button = nullptr;
    entry.destruction = nullptr;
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
        CEntry entry{button, new CButtonFocusCommand(*this, *button), &button->GetFocusChangedEvent(),
                     DestructionEventOf(button), new CButtonGoneCommand(*this, *button)};
        entry.focusEvent->AddListener(entry.command);
        if (entry.destruction)
            entry.destruction->AddListener(entry.gone);
        m_buttons.push_back(entry);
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
            Unregister(*it);
            delete it->gone;
            m_buttons.erase(it);
            break;
        }
    }
    if (m_default == button)
        m_default = nullptr;
}

void CDefaultButtonManager::OnButtonGone(IButton* button)
{
    // runs inside the button's destruction: the gone command stays until the
    // manager goes, the entry forgets the button
    for (CEntry& entry : m_buttons)
        if (entry.button == button)
            Unregister(entry);
    if (m_default == button)
        m_default = nullptr;
}

} // namespace Orvel::GUI
