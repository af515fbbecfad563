// The property rows over a 3D view: its ratios, its transform (with the view
// capture as the rows' capture) and the viewer's texts. A view without a
// window keeps and reports its viewpoint as one with a window does.

#include "Orvel/GUI/OpenGL/OpenGLPropertyWrappers_win32.h"
#include "Orvel/GUI/OpenGL/ViewpointMath.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Orvel::GUI::OpenGL;
using Orvel::DataModel::TICaptureObjectWrapper;
using Orvel::DataModel::TIConstCaptureObjectWrapper;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::CStringInfo;
using Orvel::DataModel::Objects::IConstParamInfo;
using Orvel::DataModel::Objects::IConstStringInfo;

typedef std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> CFloatRow;

class CCount
{
public:
    explicit CCount(Orvel::Core::IEventProvider& events) : m_events(events), m_command(this, &CCount::OnEvent)
    {
        m_events.AddListener(&m_command);
    }
    ~CCount() { m_events.RemoveListener(&m_command); }
    int count = 0;

private:
    void OnEvent() { ++count; }
    Orvel::Core::IEventProvider& m_events;
    Orvel::Core::TCommand<CCount> m_command;
};

TEST(OpenGLPropertyWrappers, NamesOfTheRows)
{
    const char* const names[] = {"x_ratio",      "y_ratio",      "z_ratio",
                                 "transform.rx", "transform.ry", "transform.rz",
                                 "transform.tx", "transform.ty", "transform.tz"};
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(GetViewPropertyName(static_cast<EViewProperty>(i)), names[i]);
    EXPECT_STREQ(GetViewerTextName(eViewerVendor), "vendor");
    EXPECT_STREQ(GetViewerTextName(eViewerRenderer), "renderer");
    EXPECT_STREQ(GetViewerTextName(eViewerVersion), "version");
    EXPECT_STREQ(GetViewPropertyName(static_cast<EViewProperty>(9)), "");
}

TEST(OpenGLPropertyWrappers, RowsReadAndWriteTheView)
{
    CGUI3DObjectViewer view(nullptr);
    CParamInfo info;
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        CFloatRow row(CreateViewPropertyWrapper(&view, static_cast<EViewProperty>(i), info));
        ASSERT_NE(row, nullptr);
        EXPECT_NE(dynamic_cast<COpenGLWidgetCaptureValueWrapper*>(row.get()), nullptr);
        row->SetValue(-2.5f);
    }
    EXPECT_EQ(view.GetRatioX(), -2.5f);
    EXPECT_EQ(view.GetRatioY(), -2.5f);
    EXPECT_EQ(view.GetRatioZ(), -2.5f);
    EXPECT_NEAR(view.GetRotationX(), -2.5f, 1e-5f);
    EXPECT_NEAR(view.GetRotationZ(), -2.5f, 1e-5f);
    EXPECT_EQ(view.GetTranslationX(), -2.5f);
    EXPECT_EQ(view.GetTranslationZ(), -2.5f);
    EXPECT_EQ(CreateViewPropertyWrapper(nullptr, eViewXRatio, info), nullptr);
}

// A rotation written through its row (as a saved viewpoint is restored)
// reads back exactly; degrees to radians and back alone is a float step off
// for many of them. A reset reads the default degrees back as given.
TEST(OpenGLPropertyWrappers, RotationsReadBackAsWritten)
{
    CGUI3DObjectViewer view(nullptr);
    CParamInfo info;
    CFloatRow rx(CreateViewPropertyWrapper(&view, eViewRotationX, info));
    CFloatRow rz(CreateViewPropertyWrapper(&view, eViewRotationZ, info));
    int inexact = 0;
    for (const float degrees : {3.25f, 1.97999895f, -179.3f, 45.123457f, 0.1f, 359.99f, -0.0f, 90.0f})
    {
        SCOPED_TRACE(degrees);
        rx->SetValue(degrees);
        rz->SetValue(-degrees);
        EXPECT_EQ(rx->GetValue(), degrees);
        EXPECT_EQ(rz->GetValue(), -degrees);
        EXPECT_EQ(view.GetRotationX(), degrees);
        inexact += Viewpoint::RadiansToDegrees(Viewpoint::DegreesToRadians(degrees)) != degrees;
    }
    // the table holds values whose plain round trip is not exact
    EXPECT_GT(inexact, 0);
    view.SetDefaultRotationY(12.34f);
    view.SetRotationY(50.0f);
    view.ResetViewpoint();
    EXPECT_EQ(view.GetRotationY(), 12.34f);
    EXPECT_EQ(view.GetRotationX(), 0.0f);
}

TEST(OpenGLPropertyWrappers, TransformRowsFollowTheViewAndItsCapture)
{
    CGUI3DObjectViewer view(nullptr);
    CParamInfo info;
    CFloatRow ry(CreateViewPropertyWrapper(&view, eViewRotationY, info));
    CFloatRow tz(CreateViewPropertyWrapper(&view, eViewTranslationZ, info));
    CFloatRow ratio(CreateViewPropertyWrapper(&view, eViewXRatio, info));
    CCount ryChanges(ry->GetValueChangedEvent());
    CCount tzChanges(tz->GetValueChangedEvent());
    view.SetRotationY(30.0f);
    EXPECT_EQ(ryChanges.count, 1);
    EXPECT_NEAR(ry->GetValue(), 30.0f, 1e-5f);
    view.SetDefaultTranslationZ(-5.0f);
    view.ResetViewpoint();
    EXPECT_EQ(tz->GetValue(), -5.0f);
    EXPECT_EQ(tzChanges.count, 1);
    EXPECT_EQ(ryChanges.count, 2);
    // a gesture is one edit of every transform row; the ratios have no capture
    view.GetViewCapture()->BeginCapture();
    EXPECT_TRUE(ry->IsCaptured());
    EXPECT_TRUE(tz->IsCaptured());
    EXPECT_FALSE(ratio->IsCaptured());
    view.GetViewCapture()->EndCapture();
    EXPECT_FALSE(ry->IsCaptured());
}

TEST(OpenGLPropertyWrappers, TextRowsAreEmptyBeforeTheContextIsRead)
{
    CGUI3DObjectViewer view(nullptr);
    CStringInfo info;
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<TIConstCaptureObjectWrapper<const char*, IConstStringInfo>> row(
            CreateViewerTextWrapper(&view, static_cast<EViewerText>(i), info));
        ASSERT_NE(row, nullptr);
        EXPECT_NE(dynamic_cast<CGUI3DObjectViewerTextCaptureValueWrapper*>(row.get()), nullptr);
        EXPECT_STREQ(row->GetValue(), "");
    }
    EXPECT_EQ(CreateViewerTextWrapper(nullptr, eViewerVendor, info), nullptr);
}

} // namespace
