#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Orvel/GUI/OpenGL/GLCalls.h"

namespace Orvel::GUI::OpenGL
{

// The calls of IGLCalls, as a recorder names them.
enum class EGLCall
{
    eMatrixMode,
    eLoadIdentity,
    ePushMatrix,
    ePopMatrix,
    eTranslatef,
    eRotatef,
    eScalef,
    eMultMatrixf,
    eViewport,
    ePerspective,
    eHint,
    eEnable,
    eDisable,
    eBlendFunc,
    eShadeModel,
    eDepthFunc,
    eClearColor,
    eClearDepth,
    eClear,
    ePolygonMode,
    eLineWidth,
    ePointSize,
    eBegin,
    eEnd,
    eColor4f,
    eVertex3f,
    eGetIntegerv,
    eGetFloatv,
    eGetDoublev,
    eProject,
    eUnProject
};

// One call with its arguments (enumerants and integers as doubles; the 16
// floats of MultMatrixf in order).
struct CGLCallRecord
{
    EGLCall call;
    std::vector<double> arguments;
};

using CGLMatrix = std::array<float, 16>;

// A vertex with the state it was given in.
struct CGLVertexRecord
{
    float position[3];
    float color[4];
    CGLMatrix modelView;
};

// The vertices between one Begin and its End.
struct CGLPrimitiveRecord
{
    uint32_t mode;
    // The polygon modes of the front and back faces at Begin.
    uint32_t frontMode;
    uint32_t backMode;
    std::vector<CGLVertexRecord> vertices;
};

// A software stand-in for an OpenGL context: it records every call and keeps
// the state the calls change (matrix stacks in float as OpenGL 1.x specifies
// them, viewport, current colour, polygon modes), answers the Get calls from
// that state and projects like GLU. Misuse (a pop of the last matrix, a
// matrix call or a nested Begin between Begin and End, an End without Begin)
// is counted as an error and otherwise ignored.
class CGLRecorder : public IGLCalls
{
public:
    CGLRecorder();
    ~CGLRecorder() override {}

    const std::vector<CGLCallRecord>& GetCalls() const { return m_calls; }
    const std::vector<CGLPrimitiveRecord>& GetPrimitives() const { return m_primitives; }
    size_t CountCalls(EGLCall call) const;
    // Forgets the calls, primitives and errors; keeps the state.
    void ClearRecords();
    // The top of the model-view and projection stacks.
    const CGLMatrix& GetModelView() const { return m_modelView.back(); }
    const CGLMatrix& GetProjection() const { return m_projection.back(); }
    size_t GetModelViewDepth() const { return m_modelView.size(); }
    size_t GetProjectionDepth() const { return m_projection.size(); }
    uint32_t GetMatrixMode() const { return m_matrixMode; }
    const int32_t* GetViewport() const { return m_viewport; }
    bool IsInsideBegin() const { return m_inside; }
    int GetErrorCount() const { return m_errors; }
    static const char* GetCallName(EGLCall call);

    // The OpenGL product of two matrices (column after column), in float.
    static CGLMatrix Multiply(const CGLMatrix& left, const CGLMatrix& right);
    static CGLMatrix Identity();

    void MatrixMode(uint32_t mode) override;
    void LoadIdentity() override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float angle, float x, float y, float z) override;
    void Scalef(float x, float y, float z) override;
    void MultMatrixf(const float* matrix) override;
    void Viewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void Perspective(double fovy, double aspect, double zNear, double zFar) override;
    void Hint(uint32_t target, uint32_t mode) override;
    void Enable(uint32_t capability) override;
    void Disable(uint32_t capability) override;
    void BlendFunc(uint32_t source, uint32_t destination) override;
    void ShadeModel(uint32_t mode) override;
    void DepthFunc(uint32_t function) override;
    void ClearColor(float red, float green, float blue, float alpha) override;
    void ClearDepth(double depth) override;
    void Clear(uint32_t mask) override;
    void PolygonMode(uint32_t face, uint32_t mode) override;
    void LineWidth(float width) override;
    void PointSize(float size) override;
    void Begin(uint32_t mode) override;
    void End() override;
    void Color4f(float red, float green, float blue, float alpha) override;
    void Vertex3f(float x, float y, float z) override;
    void GetIntegerv(uint32_t name, int32_t* values) override;
    void GetFloatv(uint32_t name, float* values) override;
    void GetDoublev(uint32_t name, double* values) override;
    bool Project(double x, double y, double z, const double* modelView, const double* projection,
                 const int32_t* viewport, double* windowX, double* windowY, double* windowZ) override;
    bool UnProject(double windowX, double windowY, double windowZ, const double* modelView,
                   const double* projection, const int32_t* viewport, double* x, double* y,
                   double* z) override;

private:
    void Record(EGLCall call, std::initializer_list<double> arguments);
    std::vector<CGLMatrix>& CurrentStack();
    // Multiplies the current matrix by m on the right; false inside Begin.
    bool MultiplyCurrent(const CGLMatrix& m);

    std::vector<CGLCallRecord> m_calls;
    std::vector<CGLPrimitiveRecord> m_primitives;
    std::vector<CGLMatrix> m_modelView;
    std::vector<CGLMatrix> m_projection;
    uint32_t m_matrixMode = GL::kModelView;
    int32_t m_viewport[4] = {0, 0, 0, 0};
    float m_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_frontMode = GL::kFill;
    uint32_t m_backMode = GL::kFill;
    bool m_inside = false;
    int m_errors = 0;
};

} // namespace Orvel::GUI::OpenGL
