#pragma once

#include "Orvel/Core/IEventProvider.h"

namespace Orvel::GUI::OpenGL
{

// An object of a 3D view's tree, drawn in the coordinates of its parent moved
// by its position. Objects live and draw on the GUI thread.
class I3DObject
{
public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // The alpha concrete objects draw with; 1.0 by default.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() = 0;
    // The translation (x, y, z) applied before the object and its children.
    virtual void SetPosition(const float position[3]) = 0;
    // Draws the object and its visible children (the caller checks the
    // object's own visibility).
    virtual void Draw() = 0;
    // The parent takes ownership; null is ignored.
    virtual void AddChild(I3DObject* child) = 0;
    // Notified when the object changes, and when a child's changed event
    // fires while the object is visible.
    virtual Core::IEventProvider* GetChangedEvents() = 0;
    virtual ~I3DObject() {}
};

} // namespace Orvel::GUI::OpenGL
