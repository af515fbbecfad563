#pragma once

#include "Orvel/Core/ICommand.h"

namespace Orvel::GUI
{
class IChildCreate;
class ICreatableWidget;
class ILightWidget;
class IWidget;
} // namespace Orvel::GUI

namespace Orvel::SkinEngine
{

// The widget-open list of a SKIN element handler: the commands that create the
// native windows of the skin's widgets once the skin's model is linked, in the
// order they were queued. The list owns its commands.
class ISkinWidgetOpenList
{
public:
    // Appends (key, command); an entry without a command stays in the list and
    // is skipped when the list runs.
    virtual void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) = 0;
    // Destroys the command of the first entry with that key without running it
    // and drops the entry; nothing when no entry has the key.
    virtual void RemoveOpenCommand(GUI::IChildCreate* key) = 0;
    virtual ~ISkinWidgetOpenList() {}
};

// Creates the child's window in the parent: the toolkit's faces (defined in
// the Windows build); any other pair of faces through the child's Create.
bool OpenChild(GUI::IChildCreate& child, GUI::IWidget& parent);
bool OpenChild(GUI::IChildCreate& child, GUI::ILightWidget& parent);
template <class TChild, class TParent>
auto OpenChild(TChild& child, TParent& parent) -> decltype(child.Create(parent))
{
    return child.Create(parent);
}
// Puts the widget's window just before the sibling in the z-order.
void PlaceChildBefore(GUI::IWidget& widget, GUI::IWidget& sibling);
template <class TWidget>
auto PlaceChildBefore(TWidget& widget, TWidget& sibling) -> decltype(widget.PlaceBefore(sibling))
{
    return widget.PlaceBefore(sibling);
}

// Creates a native widget's window in its container (TParent: GUI::IWidget for
// a native container, GUI::ILightWidget for a windowless one), then puts it
// just before the sibling in the z-order when a sibling is given, whatever the
// creation returned. Nothing is owned. The widget faces are template
// arguments so that the GUI classes are needed only where a command is made.
template <class TParent, class TCreatable = GUI::ICreatableWidget, class TChildCreate = GUI::IChildCreate,
          class TWidget = GUI::IWidget>
class TOpenWidgetCommand : public virtual Core::ICommand
{
public:
    // parent must not be null.
    TOpenWidgetCommand(TCreatable* widget, TParent* parent, TWidget* sibling)
        : m_widget(widget), m_parent(parent), m_sibling(sibling)
    {
    }

    void Execute() override
    {
        if (!m_widget || !m_parent)
            return;
        OpenChild(static_cast<TChildCreate&>(*m_widget), *m_parent);
        if (m_sibling)
            PlaceChildBefore(static_cast<TWidget&>(*m_widget), *m_sibling);
    }

private:
    TCreatable* m_widget;
    TParent* m_parent;
    TWidget* m_sibling;
};

// Creates a tooltip's window for the widget that it belongs to; no z-order
// placement. Nothing is owned.
template <class TParent, class TChildCreate = GUI::IChildCreate>
class TOpenWindowCommand : public virtual Core::ICommand
{
public:
    // parent must not be null.
    TOpenWindowCommand(TChildCreate* window, TParent* parent) : m_window(window), m_parent(parent) {}

    void Execute() override
    {
        if (m_window && m_parent)
            OpenChild(*m_window, *m_parent);
    }

private:
    TChildCreate* m_window;
    TParent* m_parent;
};

} // namespace Orvel::SkinEngine
