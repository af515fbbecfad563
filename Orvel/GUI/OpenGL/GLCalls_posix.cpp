/*
 * Supplies the platform's GL calls where there is no OpenGL, so that drawing code runs through
 * without a context. Drawing and state calls are dropped, and nothing set through them can be read
 * back. Queries fill the caller's buffer with zeros, and both projection calls report failure.
 */
#include "Orvel/GUI/OpenGL/GLCalls.h"

namespace Orvel::GUI::OpenGL
{

namespace
{
// Without an OpenGL platform: every call does nothing, every query answers
// zeros and projections fail.
class CNullGLCalls : public IGLCalls
{
public:
    void MatrixMode(uint32_t) override {}
    void LoadIdentity() override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Translatef(float, float, float) override {}
    void Rotatef(float, float, float, float) override {}
    void Scalef(float, float, float) override {}
    void MultMatrixf(const float*) override {}
    void Viewport(int32_t, int32_t, int32_t, int32_t) override {}
    void Perspective(double, double, double, double) override {}
    void Hint(uint32_t, uint32_t) override {}
    void Enable(uint32_t) override {}
    void Disable(uint32_t) override {}
    void BlendFunc(uint32_t, uint32_t) override {}
    void ShadeModel(uint32_t) override {}
    void DepthFunc(uint32_t) override {}
    void ClearColor(float, float, float, float) override {}
    void ClearDepth(double) override {}
    void Clear(uint32_t) override {}
    void PolygonMode(uint32_t, uint32_t) override {}
    void LineWidth(float) override {}
    void PointSize(float) override {}
    void Begin(uint32_t) override {}
    void End() override {}
    void Color4f(float, float, float, float) override {}
    void Vertex3f(float, float, float) override {}
    void GetIntegerv(uint32_t name, int32_t* values) override { Zero(name, values); }
    void GetFloatv(uint32_t name, float* values) override { Zero(name, values); }
    void GetDoublev(uint32_t name, double* values) override { Zero(name, values); }
    // The output pointers are left untouched, so a caller has to test the result before it reads
    // the coordinates.
    bool Project(double, double, double, const double*, const double*, const int32_t*, double*, double*,
                 double*) override
    {
        return false;
    }
    bool UnProject(double, double, double, const double*, const double*, const int32_t*, double*, double*,
                   double*) override
    {
        return false;
    }

private:
    // The name decides how much is written: 4 elements for kViewport and 16 for any other name, so
    // a buffer for anything but the viewport must hold 16. A null buffer is ignored.
    template <class T> static void Zero(uint32_t name, T* values)
    {
        if (!values)
            return;
        const int count = name == GL::kViewport ? 4 : 16;
        for (int i = 0; i < count; ++i)
            values[i] = T(0);
    }
};
} // namespace

// The single object has no state, so all threads can share it.
IGLCalls& GetPlatformGLCalls()
{
    static CNullGLCalls calls;
    return calls;
}

} // namespace Orvel::GUI::OpenGL
