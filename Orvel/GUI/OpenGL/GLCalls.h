#pragma once

#include <cstdint>

namespace Orvel::GUI::OpenGL
{

// The OpenGL enumerants the toolkit and its 3D objects use, with OpenGL's own
// numbers (so the real calls pass them on unchanged).
namespace GL
{
// primitives of Begin
constexpr uint32_t kPoints = 0x0000;
constexpr uint32_t kLines = 0x0001;
constexpr uint32_t kLineLoop = 0x0002;
constexpr uint32_t kLineStrip = 0x0003;
constexpr uint32_t kTriangles = 0x0004;
constexpr uint32_t kQuads = 0x0007;
// PolygonMode
constexpr uint32_t kFront = 0x0404;
constexpr uint32_t kBack = 0x0405;
constexpr uint32_t kFrontAndBack = 0x0408;
constexpr uint32_t kPoint = 0x1B00;
constexpr uint32_t kLine = 0x1B01;
constexpr uint32_t kFill = 0x1B02;
// MatrixMode
constexpr uint32_t kModelView = 0x1700;
constexpr uint32_t kProjection = 0x1701;
// Get
constexpr uint32_t kViewport = 0x0BA2;
constexpr uint32_t kModelViewMatrix = 0x0BA6;
constexpr uint32_t kProjectionMatrix = 0x0BA7;
// Enable, Disable
constexpr uint32_t kPointSmooth = 0x0B10;
constexpr uint32_t kLineSmooth = 0x0B20;
constexpr uint32_t kPolygonSmooth = 0x0B41;
constexpr uint32_t kDepthTest = 0x0B71;
constexpr uint32_t kBlend = 0x0BE2;
constexpr uint32_t kMultisample = 0x809D;
// Hint
constexpr uint32_t kPerspectiveCorrectionHint = 0x0C50;
constexpr uint32_t kPointSmoothHint = 0x0C51;
constexpr uint32_t kLineSmoothHint = 0x0C52;
constexpr uint32_t kPolygonSmoothHint = 0x0C53;
constexpr uint32_t kNicest = 0x1102;
// BlendFunc, DepthFunc, ShadeModel, Clear
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kLEqual = 0x0203;
constexpr uint32_t kSmooth = 0x1D01;
constexpr uint32_t kDepthBufferBit = 0x00000100;
constexpr uint32_t kColorBufferBit = 0x00004000;
} // namespace GL

// The OpenGL 1.x and GLU calls of the toolkit's views and 3D objects, in
// immediate mode. Drawing code calls them through GetGLCalls(), so that tests
// can put a recorder (CGLRecorder) in place of the real context.
class IGLCalls
{
public:
    virtual void MatrixMode(uint32_t mode) = 0;
    virtual void LoadIdentity() = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translatef(float x, float y, float z) = 0;
    // Angle in degrees about the axis (x, y, z).
    virtual void Rotatef(float angle, float x, float y, float z) = 0;
    virtual void Scalef(float x, float y, float z) = 0;
    // 16 floats, column after column.
    virtual void MultMatrixf(const float* matrix) = 0;
    virtual void Viewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // gluPerspective
    virtual void Perspective(double fovy, double aspect, double zNear, double zFar) = 0;
    virtual void Hint(uint32_t target, uint32_t mode) = 0;
    virtual void Enable(uint32_t capability) = 0;
    virtual void Disable(uint32_t capability) = 0;
    virtual void BlendFunc(uint32_t source, uint32_t destination) = 0;
    virtual void ShadeModel(uint32_t mode) = 0;
    virtual void DepthFunc(uint32_t function) = 0;
    virtual void ClearColor(float red, float green, float blue, float alpha) = 0;
    virtual void ClearDepth(double depth) = 0;
    virtual void Clear(uint32_t mask) = 0;
    virtual void PolygonMode(uint32_t face, uint32_t mode) = 0;
    virtual void LineWidth(float width) = 0;
    virtual void PointSize(float size) = 0;
    virtual void Begin(uint32_t mode) = 0;
    virtual void End() = 0;
    virtual void Color4f(float red, float green, float blue, float alpha) = 0;
    virtual void Vertex3f(float x, float y, float z) = 0;
    // GL_VIEWPORT (4 values)
    virtual void GetIntegerv(uint32_t name, int32_t* values) = 0;
    // GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX (16 values)
    virtual void GetFloatv(uint32_t name, float* values) = 0;
    virtual void GetDoublev(uint32_t name, double* values) = 0;
    // gluProject and gluUnProject; false when the matrices do not allow it.
    virtual bool Project(double x, double y, double z, const double* modelView, const double* projection,
                         const int32_t* viewport, double* windowX, double* windowY, double* windowZ) = 0;
    virtual bool UnProject(double windowX, double windowY, double windowZ, const double* modelView,
                           const double* projection, const int32_t* viewport, double* x, double* y,
                           double* z) = 0;
    virtual ~IGLCalls() {}
};

// The calls drawing code uses on the calling thread: those installed with
// SetGLCalls, else the platform's own (the real OpenGL calls on Windows, calls
// that do nothing elsewhere).
IGLCalls& GetGLCalls();
// Installs calls for the calling thread (null: the platform's own again) and
// returns the ones installed before (null for the platform's own). The caller
// keeps the object.
IGLCalls* SetGLCalls(IGLCalls* calls);
// The platform's own calls.
IGLCalls& GetPlatformGLCalls();

// Installs calls for the length of a scope.
class CGLCallsScope
{
public:
    explicit CGLCallsScope(IGLCalls& calls) : m_previous(SetGLCalls(&calls)) {}
    ~CGLCallsScope() { SetGLCalls(m_previous); }
    CGLCallsScope(const CGLCallsScope&) = delete;
    CGLCallsScope& operator=(const CGLCallsScope&) = delete;

private:
    IGLCalls* m_previous;
};

} // namespace Orvel::GUI::OpenGL
