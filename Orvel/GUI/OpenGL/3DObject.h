#pragma once

#include <cstddef>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/GUI/OpenGL/I3DObject.h"

namespace Orvel::GUI::OpenGL
{

// The common part of 3D objects: visibility, opacity, position, the owned
// children and the changed event. Draws through the current GL calls
// (GetGLCalls).
class C3DObjectBase : public virtual I3DObject
{
public:
    C3DObjectBase();
    ~C3DObjectBase() override;
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    // The object's own drawing in its local coordinates.
    virtual void DrawObject() = 0;

    void SetVisible(bool visible) override;
    bool IsVisible() override { return m_visible; }
    void SetOpacity(float opacity) override;
    float GetOpacity() override { return m_opacity; }
    void SetPosition(const float position[3]) override;
    void Draw() override;
    void AddChild(I3DObject* child) override;
    Core::IEventProvider* GetChangedEvents() override { return &m_changedEvent; }

    const float* GetPosition() const { return m_position; }
    size_t GetChildCount() const { return m_children.size(); }
    I3DObject* GetChild(size_t index) const
    {
        return index < m_children.size() ? m_children[index] : nullptr;
    }

protected:
    // Notifies the changed event (subclasses call it when their own state
    // changes while the object is visible).
    void NotifyChanged() { m_changedEvent.Notify(); }

private:
    void OnChildChanged();

    Core::TCommand<C3DObjectBase> m_childChangedCommand;
    float m_opacity = 1.0f;
    bool m_visible = true;
    float m_position[3] = {0.0f, 0.0f, 0.0f};
    Core::CEventProvider m_changedEvent;
    std::vector<I3DObject*> m_children;
};

// Groups children and draws nothing itself: the root of a 3D view's tree.
class C3DCompositeObject : public C3DObjectBase
{
public:
    C3DCompositeObject() {}
    ~C3DCompositeObject() override {}
    void DrawObject() override {}
};

} // namespace Orvel::GUI::OpenGL
