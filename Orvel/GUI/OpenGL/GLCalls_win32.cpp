/*
 * Forwards each call of the interface to the OpenGL or GLU function behind it, with the enumerants
 * passed on as they are. The object holds no state: matrices, modes and colours live in the
 * context that is current on the calling thread. A context must therefore be made current on that
 * thread before anything is drawn or queried. Errors are not collected here and stay in OpenGL's
 * own error flag.
 */
#include "Orvel/GUI/OpenGL/GLCalls.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

namespace Orvel::GUI::OpenGL
{

namespace
{
// The calls of opengl32 and glu32 on the calling thread's current context.
class CWin32GLCalls : public IGLCalls
{
public:
    void MatrixMode(uint32_t mode) override { glMatrixMode(mode); }
    void LoadIdentity() override { glLoadIdentity(); }
    void PushMatrix() override { glPushMatrix(); }
    void PopMatrix() override { glPopMatrix(); }
    void Translatef(float x, float y, float z) override { glTranslatef(x, y, z); }
    void Rotatef(float angle, float x, float y, float z) override { glRotatef(angle, x, y, z); }
    void Scalef(float x, float y, float z) override { glScalef(x, y, z); }
    // A null matrix leaves the current one as it was, since glMultMatrixf would read 16 floats
    // through the pointer.
    void MultMatrixf(const float* matrix) override
    {
        if (matrix)
            glMultMatrixf(matrix);
    }
    void Viewport(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        glViewport(x, y, width, height);
    }
    // Multiplies the current matrix instead of replacing it, so a view that sets up its projection
    // anew calls LoadIdentity first.
    void Perspective(double fovy, double aspect, double zNear, double zFar) override
    {
        gluPerspective(fovy, aspect, zNear, zFar);
    }
    void Hint(uint32_t target, uint32_t mode) override { glHint(target, mode); }
    void Enable(uint32_t capability) override { glEnable(capability); }
    void Disable(uint32_t capability) override { glDisable(capability); }
    void BlendFunc(uint32_t source, uint32_t destination) override { glBlendFunc(source, destination); }
    void ShadeModel(uint32_t mode) override { glShadeModel(mode); }
    void DepthFunc(uint32_t function) override { glDepthFunc(function); }
    void ClearColor(float red, float green, float blue, float alpha) override
    {
        glClearColor(red, green, blue, alpha);
    }
    void ClearDepth(double depth) override { glClearDepth(depth); }
    void Clear(uint32_t mask) override { glClear(mask); }
    void PolygonMode(uint32_t face, uint32_t mode) override { glPolygonMode(face, mode); }
    void LineWidth(float width) override { glLineWidth(width); }
    void PointSize(float size) override { glPointSize(size); }
    // Until End, OpenGL accepts only a few calls such as Color4f and Vertex3f; matrix and state
    // changes have to come before Begin.
    void Begin(uint32_t mode) override { glBegin(mode); }
    void End() override { glEnd(); }
    void Color4f(float red, float green, float blue, float alpha) override
    {
        glColor4f(red, green, blue, alpha);
    }
    void Vertex3f(float x, float y, float z) override { glVertex3f(x, y, z); }
    // The cast is sound because GLint is a 32-bit signed integer on Windows, like int32_t. The
    // caller's buffer must be large enough for the name asked.
    void GetIntegerv(uint32_t name, int32_t* values) override
    {
        if (values)
            glGetIntegerv(name, reinterpret_cast<GLint*>(values));
    }
    void GetFloatv(uint32_t name, float* values) override
    {
        if (values)
            glGetFloatv(name, values);
    }
    void GetDoublev(uint32_t name, double* values) override
    {
        if (values)
            glGetDoublev(name, values);
    }
    // GLU answers with a GLint, which is compared with GL_TRUE to give the bool of the interface.
    // Unlike the queries above, the pointers are passed on unchecked, so all of them must be
    // valid.
    bool Project(double x, double y, double z, const double* modelView, const double* projection,
                 const int32_t* viewport, double* windowX, double* windowY, double* windowZ) override
    {
        return gluProject(x, y, z, modelView, projection, reinterpret_cast<const GLint*>(viewport), windowX,
                          windowY, windowZ) == GL_TRUE;
    }
    bool UnProject(double windowX, double windowY, double windowZ, const double* modelView,
                   const double* projection, const int32_t* viewport, double* x, double* y,
                   double* z) override
    {
        return gluUnProject(windowX, windowY, windowZ, modelView, projection,
                            reinterpret_cast<const GLint*>(viewport), x, y, z) == GL_TRUE;
    }
};
} // namespace

IGLCalls& GetPlatformGLCalls()
{
    // Created on first use and shared by all threads; each call still reaches the caller's own
    // current context.
    static CWin32GLCalls calls;
    return calls;
}

} // namespace Orvel::GUI::OpenGL
