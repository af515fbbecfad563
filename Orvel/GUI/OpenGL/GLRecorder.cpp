/*
 * Stands in for an OpenGL context by logging calls and imitating the part of the state that
 * decides where and how vertices are drawn. Each call is recorded first and checked afterwards, so
 * a rejected call still appears in the log while m_errors grows and the state stays unchanged.
 * Transforms multiply the top of the stack chosen by MatrixMode. Begin opens a primitive, and each
 * Vertex3f up to End stores its position together with the colour and model-view matrix of that
 * moment. Project and UnProject work only from the matrices passed in, not from the stacks.
 */
#include "Orvel/GUI/OpenGL/GLRecorder.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace Orvel::GUI::OpenGL
{

namespace
{
// P = L x R (column after column), in double.
void MultiplyDouble(const double* left, const double* right, double* product)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += left[4 * k + j] * right[4 * i + k];
            product[4 * i + j] = sum;
        }
    }
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool InvertDouble(const double* matrix, double* inverse)
{
    double a[4][8];
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            a[row][col] = matrix[4 * col + row];
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col)
    {
        // The largest remaining element of the column becomes the pivot. This avoids dividing by a
        // zero on the diagonal of an invertible matrix and keeps rounding errors small.
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
        {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        }
        // Only an exact zero counts as singular; a nearly singular matrix is still inverted.
        if (a[pivot][col] == 0.0)
            return false;
        if (pivot != col)
        {
            for (int k = 0; k < 8; ++k)
                std::swap(a[pivot][k], a[col][k]);
        }
        const double scale = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k)
            a[col][k] *= scale;
        for (int row = 0; row < 4; ++row)
        {
            if (row == col)
                continue;
            // Taken before the loop, which overwrites a[row][col] with zero at k == col.
            const double factor = a[row][col];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
            inverse[4 * col + row] = a[row][col + 4];
    }
    return true;
}

// Multiplies a column vector by a column-major matrix. in and out must be different arrays, since
// out is filled while in is still needed.
void Transform(const double* matrix, const double* in, double* out)
{
    for (int row = 0; row < 4; ++row)
    {
        out[row] = matrix[row] * in[0] + matrix[4 + row] * in[1] + matrix[8 + row] * in[2] +
                   matrix[12 + row] * in[3];
    }
}
} // namespace

// Both stacks start with one identity matrix and PopMatrix never removes the last, so back() is
// valid throughout.
CGLRecorder::CGLRecorder()
{
    m_modelView.push_back(Identity());
    m_projection.push_back(Identity());
}

CGLMatrix CGLRecorder::Identity()
{
    CGLMatrix m = {};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// Returns the product by value, so the result can be assigned to one of the factors, as
// MultiplyCurrent does.
CGLMatrix CGLRecorder::Multiply(const CGLMatrix& left, const CGLMatrix& right)
{
    CGLMatrix product = {};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += left[4 * k + j] * right[4 * i + k];
            product[4 * i + j] = sum;
        }
    }
    return product;
}

size_t CGLRecorder::CountCalls(EGLCall call) const
{
    size_t count = 0;
    for (const CGLCallRecord& record : m_calls)
        count += record.call == call ? 1 : 0;
    return count;
}

// Empties the log but keeps the matrix stacks, modes, colour and viewport, so recording goes on
// from the current state. Call it between primitives, because Vertex3f appends to the last entry
// of m_primitives.
void CGLRecorder::ClearRecords()
{
    m_calls.clear();
    m_primitives.clear();
    m_errors = 0;
}

const char* CGLRecorder::GetCallName(EGLCall call)
{
    // Indexed by the numeric value of the call, so the names must stand in the order of EGLCall. A
    // new enumerator needs its name at the same place.
    static const char* const names[] = {
        "MatrixMode",  "LoadIdentity", "PushMatrix",  "PopMatrix",  "Translatef", "Rotatef",     "Scalef",
        "MultMatrixf", "Viewport",     "Perspective", "Hint",       "Enable",     "Disable",     "BlendFunc",
        "ShadeModel",  "DepthFunc",    "ClearColor",  "ClearDepth", "Clear",      "PolygonMode", "LineWidth",
        "PointSize",   "Begin",        "End",         "Color4f",    "Vertex3f",   "GetIntegerv", "GetFloatv",
        "GetDoublev",  "Project",      "UnProject"};
    const size_t index = static_cast<size_t>(call);
    return index < sizeof(names) / sizeof(names[0]) ? names[index] : "";
}

void CGLRecorder::Record(EGLCall call, std::initializer_list<double> arguments)
{
    m_calls.push_back(CGLCallRecord{call, std::vector<double>(arguments)});
}

std::vector<CGLMatrix>& CGLRecorder::CurrentStack()
{
    return m_matrixMode == GL::kProjection ? m_projection : m_modelView;
}

// Multiplies on the right, as OpenGL does, so the transform given last is applied to a vertex
// first. Translatef followed by Scalef scales the vertex and then moves it. Between Begin and End
// the matrix is kept and an error is counted.
bool CGLRecorder::MultiplyCurrent(const CGLMatrix& m)
{
    if (m_inside)
    {
        ++m_errors;
        return false;
    }
    CGLMatrix& top = CurrentStack().back();
    top = Multiply(top, m);
    return true;
}

void CGLRecorder::MatrixMode(uint32_t mode)
{
    Record(EGLCall::eMatrixMode, {double(mode)});
    if (m_inside || (mode != GL::kModelView && mode != GL::kProjection))
    {
        ++m_errors;
        return;
    }
    m_matrixMode = mode;
}

void CGLRecorder::LoadIdentity()
{
    Record(EGLCall::eLoadIdentity, {});
    if (m_inside)
    {
        ++m_errors;
        return;
    }
    CurrentStack().back() = Identity();
}

void CGLRecorder::PushMatrix()
{
    Record(EGLCall::ePushMatrix, {});
    std::vector<CGLMatrix>& stack = CurrentStack();
    // the stack depths OpenGL 1.x guarantees at least
    const size_t limit = m_matrixMode == GL::kProjection ? 2 : 32;
    // The projection stack starts with one matrix, so its first push brings it to 2 and a second
    // push is refused and counted.
    if (m_inside || stack.size() >= limit)
    {
        ++m_errors;
        return;
    }
    // The new top is a copy, so later transforms build on the current matrix and PopMatrix brings
    // the old one back.
    stack.push_back(stack.back());
}

void CGLRecorder::PopMatrix()
{
    Record(EGLCall::ePopMatrix, {});
    std::vector<CGLMatrix>& stack = CurrentStack();
    if (m_inside || stack.size() <= 1)
    {
        ++m_errors;
        return;
    }
    stack.pop_back();
}

void CGLRecorder::Translatef(float x, float y, float z)
{
    Record(EGLCall::eTranslatef, {x, y, z});
    CGLMatrix m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    MultiplyCurrent(m);
}

void CGLRecorder::Rotatef(float angle, float x, float y, float z)
{
    Record(EGLCall::eRotatef, {angle, x, y, z});
    // The axis may have any length other than zero, as it is normalized here. A zero axis leaves
    // the identity, so the current matrix does not change. For 90 degrees about (0, 0, 1), c is 0
    // and s is 1, which gives m[1] = 1 and m[4] = -1 and turns (1, 0, 0) into (0, 1, 0).
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    CGLMatrix m = Identity();
    if (length > 0.0)
    {
        const double ux = x / length, uy = y / length, uz = z / length;
        const double radians = double(angle) * 3.14159265358979323846 / 180.0;
        const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
        m[0] = float(ux * ux * t + c);
        m[1] = float(uy * ux * t + uz * s);
        m[2] = float(ux * uz * t - uy * s);
        m[4] = float(ux * uy * t - uz * s);
        m[5] = float(uy * uy * t + c);
        m[6] = float(uy * uz * t + ux * s);
        m[8] = float(ux * uz * t + uy * s);
        m[9] = float(uy * uz * t - ux * s);
        m[10] = float(uz * uz * t + c);
    }
    MultiplyCurrent(m);
}

void CGLRecorder::Scalef(float x, float y, float z)
{
    Record(EGLCall::eScalef, {x, y, z});
    CGLMatrix m = Identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    MultiplyCurrent(m);
}

void CGLRecorder::MultMatrixf(const float* matrix)
{
    if (!matrix)
    {
        Record(EGLCall::eMultMatrixf, {});
        ++m_errors;
        return;
    }
    // The record is built directly because Record takes a braced list, while these 16 values come
    // from a pointer.
    CGLCallRecord record{EGLCall::eMultMatrixf, std::vector<double>(matrix, matrix + 16)};
    m_calls.push_back(record);
    CGLMatrix m;
    for (int i = 0; i < 16; ++i)
        m[i] = matrix[i];
    MultiplyCurrent(m);
}

void CGLRecorder::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(EGLCall::eViewport, {double(x), double(y), double(width), double(height)});
    if (m_inside || width < 0 || height < 0)
    {
        ++m_errors;
        return;
    }
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
}

void CGLRecorder::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    Record(EGLCall::ePerspective, {fovy, aspect, zNear, zFar});
    const double radians = fovy / 2.0 * 3.14159265358979323846 / 180.0;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // what GLU leaves unchanged
    if (deltaZ == 0.0 || sine == 0.0 || aspect == 0.0 || !std::isfinite(aspect))
        return;
    // With fovy 90, aspect 2, zNear 1 and zFar 3, the cotangent is 1, so m[0] = 0.5, m[5] = 1,
    // m[10] = -2 and m[14] = -3. A point at z = -1 then gets clip z -1 and w 1, hence depth -1;
    // one at z = -3 gets 3 and 3, hence depth 1.
    const double cotangent = std::cos(radians) / sine;
    CGLMatrix m = Identity();
    m[0] = float(cotangent / aspect);
    m[5] = float(cotangent);
    m[10] = float(-(zFar + zNear) / deltaZ);
    m[11] = -1.0f;
    m[14] = float(-2.0 * zNear * zFar / deltaZ);
    m[15] = 0.0f;
    MultiplyCurrent(m);
}

// This call and the others that only record, such as Enable and BlendFunc, keep no state; a test
// checks them through the log.
void CGLRecorder::Hint(uint32_t target, uint32_t mode)
{
    Record(EGLCall::eHint, {double(target), double(mode)});
}

void CGLRecorder::Enable(uint32_t capability)
{
    Record(EGLCall::eEnable, {double(capability)});
}

void CGLRecorder::Disable(uint32_t capability)
{
    Record(EGLCall::eDisable, {double(capability)});
}

void CGLRecorder::BlendFunc(uint32_t source, uint32_t destination)
{
    Record(EGLCall::eBlendFunc, {double(source), double(destination)});
}

void CGLRecorder::ShadeModel(uint32_t mode)
{
    Record(EGLCall::eShadeModel, {double(mode)});
}

void CGLRecorder::DepthFunc(uint32_t function)
{
    Record(EGLCall::eDepthFunc, {double(function)});
}

void CGLRecorder::ClearColor(float red, float green, float blue, float alpha)
{
    Record(EGLCall::eClearColor, {red, green, blue, alpha});
}

void CGLRecorder::ClearDepth(double depth)
{
    Record(EGLCall::eClearDepth, {depth});
}

void CGLRecorder::Clear(uint32_t mask)
{
    Record(EGLCall::eClear, {double(mask)});
    if (m_inside)
        ++m_errors;
}

void CGLRecorder::PolygonMode(uint32_t face, uint32_t mode)
{
    Record(EGLCall::ePolygonMode, {double(face), double(mode)});
    const bool validMode = mode == GL::kPoint || mode == GL::kLine || mode == GL::kFill;
    if (m_inside || !validMode)
    {
        ++m_errors;
        return;
    }
    // kFrontAndBack passes both tests and sets both modes. An unknown face passes neither, so it
    // changes nothing and is counted below.
    if (face == GL::kFront || face == GL::kFrontAndBack)
        m_frontMode = mode;
    if (face == GL::kBack || face == GL::kFrontAndBack)
        m_backMode = mode;
    if (face != GL::kFront && face != GL::kBack && face != GL::kFrontAndBack)
        ++m_errors;
}

void CGLRecorder::LineWidth(float width)
{
    Record(EGLCall::eLineWidth, {width});
}

void CGLRecorder::PointSize(float size)
{
    Record(EGLCall::ePointSize, {size});
}

void CGLRecorder::Begin(uint32_t mode)
{
    Record(EGLCall::eBegin, {double(mode)});
    if (m_inside)
    {
        ++m_errors;
        return;
    }
    m_inside = true;
    // The polygon modes are copied into the primitive, so a later PolygonMode does not alter what
    // has been recorded.
    m_primitives.push_back(CGLPrimitiveRecord{mode, m_frontMode, m_backMode, {}});
}

void CGLRecorder::End()
{
    Record(EGLCall::eEnd, {});
    if (!m_inside)
    {
        ++m_errors;
        return;
    }
    m_inside = false;
}

// Allowed inside and outside Begin and End. The colour stays current until the next call and goes
// into each vertex that follows.
void CGLRecorder::Color4f(float red, float green, float blue, float alpha)
{
    Record(EGLCall::eColor4f, {red, green, blue, alpha});
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_color[3] = alpha;
}

void CGLRecorder::Vertex3f(float x, float y, float z)
{
    Record(EGLCall::eVertex3f, {x, y, z});
    if (!m_inside)
    {
        // a vertex outside Begin and End draws nothing
        ++m_errors;
        return;
    }
    CGLVertexRecord vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    for (int i = 0; i < 4; ++i)
        vertex.color[i] = m_color[i];
    // The position is kept untransformed next to its matrix, so a test can check either one or
    // multiply them for eye coordinates.
    vertex.modelView = m_modelView.back();
    m_primitives.back().vertices.push_back(vertex);
}

// An unsupported name is counted as an error and leaves the buffer as it was, while a null buffer
// returns without an error.
void CGLRecorder::GetIntegerv(uint32_t name, int32_t* values)
{
    Record(EGLCall::eGetIntegerv, {double(name)});
    if (!values)
        return;
    if (name == GL::kViewport)
    {
        for (int i = 0; i < 4; ++i)
            values[i] = m_viewport[i];
        return;
    }
    ++m_errors;
}

void CGLRecorder::GetFloatv(uint32_t name, float* values)
{
    Record(EGLCall::eGetFloatv, {double(name)});
    if (!values)
        return;
    if (name == GL::kModelViewMatrix || name == GL::kProjectionMatrix)
    {
        const CGLMatrix& m = name == GL::kModelViewMatrix ? m_modelView.back() : m_projection.back();
        for (int i = 0; i < 16; ++i)
            values[i] = m[i];
        return;
    }
    ++m_errors;
}

void CGLRecorder::GetDoublev(uint32_t name, double* values)
{
    Record(EGLCall::eGetDoublev, {double(name)});
    if (!values)
        return;
    if (name == GL::kModelViewMatrix || name == GL::kProjectionMatrix)
    {
        const CGLMatrix& m = name == GL::kModelViewMatrix ? m_modelView.back() : m_projection.back();
        for (int i = 0; i < 16; ++i)
            values[i] = m[i];
        return;
    }
    if (name == GL::kViewport)
    {
        for (int i = 0; i < 4; ++i)
            values[i] = m_viewport[i];
        return;
    }
    ++m_errors;
}

bool CGLRecorder::Project(double x, double y, double z, const double* modelView, const double* projection,
                          const int32_t* viewport, double* windowX, double* windowY, double* windowZ)
{
    Record(EGLCall::eProject, {x, y, z});
    if (!modelView || !projection || !viewport || !windowX || !windowY || !windowZ)
        return false;
    const double in[4] = {x, y, z, 1.0};
    double eye[4];
    double clip[4];
    Transform(modelView, in, eye);
    Transform(projection, eye, clip);
    // A w of zero has no perspective division, so the point has no place in the window and the
    // outputs keep their values.
    if (clip[3] == 0.0)
        return false;
    // Maps the range -1 to 1 onto the viewport, and depth onto 0 to 1. With identity matrices and
    // the viewport {0, 0, 200, 100}, the point (0.5, 0, -1) lands at x = 0.75 * 200 = 150, y = 50
    // and depth 0.
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    *windowX = viewport[0] + (nx * 0.5 + 0.5) * viewport[2];
    *windowY = viewport[1] + (ny * 0.5 + 0.5) * viewport[3];
    *windowZ = nz * 0.5 + 0.5;
    return true;
}

bool CGLRecorder::UnProject(double windowX, double windowY, double windowZ, const double* modelView,
                            const double* projection, const int32_t* viewport, double* x, double* y,
                            double* z)
{
    Record(EGLCall::eUnProject, {windowX, windowY, windowZ});
    // Width and height are divisors below, so an empty viewport is refused along with null
    // pointers.
    if (!modelView || !projection || !viewport || !x || !y || !z || viewport[2] == 0 || viewport[3] == 0)
        return false;
    double product[16];
    double inverse[16];
    // Projection times model-view takes object coordinates straight to clip space, so a single
    // inverse leads all the way back.
    MultiplyDouble(projection, modelView, product);
    if (!InvertDouble(product, inverse))
        return false;
    // Reverses the window mapping of Project: with a viewport starting at 0 and 200 wide, window x
    // 150 becomes 150 / 200 * 2 - 1 = 0.5. The division by out[3] below then undoes the
    // perspective.
    const double in[4] = {(windowX - viewport[0]) / viewport[2] * 2.0 - 1.0,
                          (windowY - viewport[1]) / viewport[3] * 2.0 - 1.0, windowZ * 2.0 - 1.0, 1.0};
    double out[4];
    Transform(inverse, in, out);
    if (out[3] == 0.0)
        return false;
    *x = out[0] / out[3];
    *y = out[1] / out[3];
    *z = out[2] / out[3];
    return true;
}

} // namespace Orvel::GUI::OpenGL
