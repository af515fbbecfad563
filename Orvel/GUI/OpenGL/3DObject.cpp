/*
 * Keeps a tree of drawable objects in which changes travel up and drawing travels down. A parent
 * listens to the changed event of each child it takes, so a notification climbs level by level
 * until a hidden ancestor drops it in OnChildChanged. Draw runs the other way, nesting each
 * child's matrix inside its parent's translation.
 */
#include "Orvel/GUI/OpenGL/3DObject.h"

#include "Orvel/GUI/OpenGL/GLCalls.h"

namespace Orvel::GUI::OpenGL
{

C3DObjectBase::C3DObjectBase() : m_childChangedCommand(this, &C3DObjectBase::OnChildChanged) {}

C3DObjectBase::~C3DObjectBase()
{
    for (I3DObject* child : m_children)
    {
        // The listener goes while the child, and with it the event, still exists.
        if (Core::IEventProvider* events = child->GetChangedEvents())
            events->RemoveListener(&m_childChangedCommand);
        delete child;
    }
    m_children.clear();
}

void C3DObjectBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_changedEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    // A hidden object stays silent here; SetVisible notifies when it is shown again.
    if (m_visible)
        m_changedEvent.Notify();
}

void C3DObjectBase::SetPosition(const float position[3])
{
    if (!position)
        return;
    m_position[0] = position[0];
    m_position[1] = position[1];
    m_position[2] = position[2];
    m_changedEvent.Notify();
}

void C3DObjectBase::Draw()
{
    IGLCalls& gl = GetGLCalls();
    gl.PushMatrix();
    gl.Translatef(m_position[0], m_position[1], m_position[2]);
    DrawObject();
    for (I3DObject* child : m_children)
    {
        // Visibility is tested by the parent, so Draw on a hidden root still draws.
        if (child->IsVisible())
            child->Draw();
    }
    gl.PopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
    if (!child || child == this)
        return;
    for (I3DObject* existing : m_children)
    {
        if (existing == child)
            return;
    }
    if (Core::IEventProvider* events = child->GetChangedEvents())
        events->AddListener(&m_childChangedCommand);
    m_children.push_back(child);
    m_changedEvent.Notify();
}

void C3DObjectBase::OnChildChanged()
{
    if (m_visible)
        m_changedEvent.Notify();
}

} // namespace Orvel::GUI::OpenGL
