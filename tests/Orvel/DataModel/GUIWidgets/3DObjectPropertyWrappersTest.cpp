/*
 * Checks that properties of 3D objects can be edited as float parameters through wrappers made by
 * CreateCaptureValueWrapper. A wrapper joins a getter and a setter of the object with a
 * descriptor: SetValue converts the float to the property's whole number or enum, and GetValue
 * reads the object back.
 */
#include "Orvel/DataModel/GUIWidgets/3DObjectPropertyWrappers.h"

#include <gtest/gtest.h>

#include <memory>

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

// Every member of the two rows compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::GUIWidgets::C3DXYZCurves, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, int32_t, int, Orvel::Core::CEventProvider>;
// An explicit instantiation compiles all members of the template, including those that no test
// calls.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::GUIWidgets::C3DColorSurface, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, Orvel::DataModel::GUIWidgets::E3DDrawStyle, int,
    Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace Orvel::DataModel::Objects;

namespace
{

typedef TICaptureObjectWrapper<float, IConstParamInfo> TRow;

TEST(ObjectPropertyWrappers3D, PositionsCountIsAWholeNumberWithinTheBound)
{
    CConstCaptureCurve curve;
    C3DXYZCurves curves(&curve, &curve);
    // The maximum is 2 to the power 31, one more than an int32_t can hold; a float cannot
    // represent 2147483647 exactly.
    const CParamInfo info(eParamInteger, 0.0f, 2147483648.0f, 1024.0f, "c.positions_count", "", "", nullptr);
    std::unique_ptr<TRow> row(CreateCaptureValueWrapper(&curves, info, &C3DXYZCurves::GetPositionsCount,
                                                        &C3DXYZCurves::SetPositionsCount));
    EXPECT_EQ(1024.0f, row->GetValue());
    // Fractions are cut off and not rounded, so 7.9 becomes 7.
    row->SetValue(7.9f);
    EXPECT_EQ(7, curves.GetPositionsCount());
    EXPECT_EQ(7.0f, row->GetValue());
    // Must be bounded before it becomes an integer, as converting an out-of-range float is
    // undefined in C++.
    row->SetValue(2147483648.0f);
    EXPECT_EQ(kMax3DCurvePoints, curves.GetPositionsCount());
}

TEST(ObjectPropertyWrappers3D, DrawStyleNamesStartAtOne)
{
    CConstCaptureSurface surface;
    C3DColorSurface object(&surface);
    const CParamInfo info(eParamInteger, 1.0f, 2.0f, 2.0f, "s.draw_style", "", "",
                          new CEnumToText("wireframe;solid", 1));
    std::unique_ptr<TRow> row(CreateCaptureValueWrapper(&object, info, &C3DColorSurface::GetDrawStyle,
                                                        &C3DColorSurface::SetDrawStyle));
    EXPECT_EQ(2.0f, row->GetValue());
    // 1.7 is cut to 1, the wireframe style.
    row->SetValue(1.7f);
    EXPECT_EQ(e3DDrawWireframe, object.GetDrawStyle());
    EXPECT_EQ(1.0f, row->GetValue());
    // ValueToText allocates the text and hands it over, so the caller frees it with delete[].
    char* text = nullptr;
    row->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("wireframe", text);
    delete[] text;
}

} // namespace
