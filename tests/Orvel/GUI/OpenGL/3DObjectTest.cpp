// The 3D object tree: change events, ownership and what Draw sends to GL.

#include "Orvel/GUI/OpenGL/3DObject.h"
#include "Orvel/GUI/OpenGL/GLRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Orvel::GUI::OpenGL;

// Counts the notifications of an event provider.
class CCounter
{
public:
    // Registers the address of its own m_command, so a counter has to be destroyed before the
    // object whose events it listens to. The tests ensure this by declaring it after that object.
    explicit CCounter(Orvel::Core::IEventProvider* events)
        : m_events(events), m_command(this, &CCounter::OnEvent)
    {
        m_events->AddListener(&m_command);
    }
    ~CCounter() { m_events->RemoveListener(&m_command); }
    int count = 0;

private:
    void OnEvent() { ++count; }
    Orvel::Core::IEventProvider* m_events;
    Orvel::Core::TCommand<CCounter> m_command;
};

// Draws one point at (id, 0, 0) in its own colour; reports its destruction.
class CMarker : public C3DObjectBase
{
public:
    // The id serves as both the x coordinate and the red component, so a recorded vertex tells
    // which marker drew it. Without a destroyed list the destruction goes unreported.
    CMarker(float id, std::vector<float>* destroyed = nullptr) : m_id(id), m_destroyed(destroyed) {}
    ~CMarker() override
    {
        if (m_destroyed)
            m_destroyed->push_back(m_id);
    }
    // Emits no transform of its own: the position must already be in the model-view matrix when
    // this runs. The alpha is the marker's own opacity.
    void DrawObject() override
    {
        IGLCalls& gl = GetGLCalls();
        gl.Color4f(m_id, 0.0f, 0.0f, GetOpacity());
        gl.Begin(GL::kPoints);
        gl.Vertex3f(m_id, 0.0f, 0.0f);
        gl.End();
    }
    // Raises the change notification from outside without altering a property, so a test can watch
    // how it travels up the tree.
    void Change() { NotifyChanged(); }

private:
    float m_id;
    std::vector<float>* m_destroyed;
};

TEST(C3DObject, StartsVisibleOpaqueAtTheOrigin)
{
    C3DCompositeObject object;
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.GetOpacity(), 1.0f);
    EXPECT_EQ(object.GetPosition()[0], 0.0f);
    EXPECT_EQ(object.GetPosition()[1], 0.0f);
    EXPECT_EQ(object.GetPosition()[2], 0.0f);
    EXPECT_EQ(object.GetChildCount(), 0u);
    EXPECT_NE(object.GetChangedEvents(), nullptr);
}

// The setters follow different rules. Visibility and opacity are compared with the old value
// first, opacity is also silent while the object is hidden, and position reports on each call.
TEST(C3DObject, SettersNotifyOnlyForRealChanges)
{
    C3DCompositeObject object;
    CCounter changes(object.GetChangedEvents());
    object.SetVisible(true);
    EXPECT_EQ(changes.count, 0);
    object.SetOpacity(0.5f);
    EXPECT_EQ(changes.count, 1);
    object.SetOpacity(0.5f);
    EXPECT_EQ(changes.count, 1);
    object.SetVisible(false);
    EXPECT_EQ(changes.count, 2);
    // hidden: the opacity is stored but no one is told
    object.SetOpacity(0.25f);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(object.GetOpacity(), 0.25f);
    // the position is reported also while hidden, and also when unchanged
    const float position[3] = {1.0f, 2.0f, 3.0f};
    object.SetPosition(position);
    object.SetPosition(position);
    // Two calls with the same position raise the count from 2 to 4, although the object is hidden
    // and the second call changes nothing.
    EXPECT_EQ(changes.count, 4);
    EXPECT_EQ(object.GetPosition()[2], 3.0f);
    object.SetVisible(true);
    EXPECT_EQ(changes.count, 5);
}

// Adding a child counts as a change of the parent (1), the child's own change is passed on (2),
// and hiding the parent is reported (3). After that the child's change stops at the hidden parent.
TEST(C3DObject, ChildChangesReachTheParentOnlyWhileItIsVisible)
{
    C3DCompositeObject parent;
    auto* child = new CMarker(1.0f);
    CCounter changes(parent.GetChangedEvents());
    parent.AddChild(child);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(parent.GetChildCount(), 1u);
    child->Change();
    EXPECT_EQ(changes.count, 2);
    parent.SetVisible(false);
    EXPECT_EQ(changes.count, 3);
    child->Change();
    EXPECT_EQ(changes.count, 3);
    // null, the object itself and a child added twice are ignored
    parent.AddChild(nullptr);
    parent.AddChild(&parent);
    parent.AddChild(child);
    // The parent deletes its children, so a child listed twice would be at risk of a second
    // deletion, and an object listed under itself would make the tree endless.
    EXPECT_EQ(parent.GetChildCount(), 1u);
}

TEST(C3DObject, DestructionDeletesTheChildrenAndLeavesTheirEvents)
{
    std::vector<float> destroyed;
    {
        C3DCompositeObject parent;
        auto* first = new CMarker(1.0f, &destroyed);
        auto* second = new CMarker(2.0f, &destroyed);
        second->AddChild(new CMarker(3.0f, &destroyed));
        parent.AddChild(first);
        parent.AddChild(second);
    }
    // Marker 2 reports before its child 3 because the body of ~CMarker runs before the base class
    // destructor, and the children go only after that body.
    EXPECT_EQ(destroyed, (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(C3DObject, DrawTranslatesDrawsItselfAndItsVisibleChildrenInOrder)
{
    CGLRecorder gl;
    // Declared after the recorder, so the previous GL calls are back in place before the recorder
    // is destroyed.
    CGLCallsScope scope(gl);
    CMarker root(1.0f);
    auto* shown = new CMarker(2.0f);
    auto* hidden = new CMarker(3.0f);
    auto* last = new CMarker(4.0f);
    const float rootAt[3] = {10.0f, 0.0f, 0.0f};
    const float shownAt[3] = {0.0f, 5.0f, 0.0f};
    root.SetPosition(rootAt);
    shown->SetPosition(shownAt);
    hidden->SetVisible(false);
    last->SetOpacity(0.5f);
    root.AddChild(shown);
    root.AddChild(hidden);
    root.AddChild(last);

    root.Draw();

    EXPECT_EQ(gl.GetErrorCount(), 0);
    EXPECT_EQ(gl.GetModelViewDepth(), 1u);
    // Depth 1 and an identity matrix mean that Draw left the matrix stack as it found it.
    EXPECT_EQ(gl.GetModelView(), CGLRecorder::Identity());
    const std::vector<CGLPrimitiveRecord>& drawn = gl.GetPrimitives();
    ASSERT_EQ(drawn.size(), 3u);
    // (vertex x, colour red and alpha, translation of the model-view matrix)
    const struct
    {
        // Marker 2 adds its own 5 in y to the root's 10 in x. Marker 4 is back at y 0, which shows
        // that the sibling's translation was popped before it was drawn. Hidden marker 3 has no
        // row.
        float id;
        float alpha;
        float tx;
        float ty;
    } expected[] = {{1.0f, 1.0f, 10.0f, 0.0f}, {2.0f, 1.0f, 10.0f, 5.0f}, {4.0f, 0.5f, 10.0f, 0.0f}};
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].mode, GL::kPoints);
        ASSERT_EQ(drawn[i].vertices.size(), 1u);
        const CGLVertexRecord& vertex = drawn[i].vertices[0];
        EXPECT_EQ(vertex.position[0], expected[i].id);
        EXPECT_EQ(vertex.color[0], expected[i].id);
        EXPECT_EQ(vertex.color[3], expected[i].alpha);
        CGLMatrix translation = CGLRecorder::Identity();
        // Matrices are stored column by column, so elements 12 and 13 hold the x and y
        // translation.
        translation[12] = expected[i].tx;
        translation[13] = expected[i].ty;
        EXPECT_EQ(vertex.modelView, translation);
    }
    // one push and one pop per drawn object, the pops after the children
    EXPECT_EQ(gl.CountCalls(EGLCall::ePushMatrix), 3u);
    // The hidden child accounts for the missing fourth pair: it is skipped before it touches the
    // matrix stack.
    EXPECT_EQ(gl.CountCalls(EGLCall::ePopMatrix), 3u);
    EXPECT_EQ(gl.GetCalls().front().call, EGLCall::ePushMatrix);
    EXPECT_EQ(gl.GetCalls().back().call, EGLCall::ePopMatrix);
}

// Visibility is applied where a parent walks its children, as the skipped marker in the test above
// shows. A direct call of Draw on a hidden object therefore still draws it.
TEST(C3DObject, DrawDoesNotLookAtTheObjectsOwnVisibility)
{
    CGLRecorder gl;
    CGLCallsScope scope(gl);
    CMarker object(1.0f);
    object.SetVisible(false);
    object.Draw();
    EXPECT_EQ(gl.GetPrimitives().size(), 1u);
}

} // namespace
