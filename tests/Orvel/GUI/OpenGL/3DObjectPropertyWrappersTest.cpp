// The property rows over the objects of a 3D view: "opacity" and "visible".

#include "Orvel/GUI/OpenGL/3DObject.h"
#include "Orvel/GUI/OpenGL/3DObjectPropertyWrappers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Orvel::GUI::OpenGL;
using Orvel::DataModel::TICaptureObjectWrapper;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;

// The visible flag goes through the same float interface as the opacity: true reads as 1.0f, and
// writing 0.0f hides the object.
TEST(C3DObjectPropertyWrappers, OpacityAndVisibleReadAndWriteTheObject)
{
    C3DCompositeObject object;
    CParamInfo info;
    // The factory returns a raw pointer that the unique_ptr then owns. Both wrappers are declared
    // after the object, so they are destroyed before the object they work on.
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> opacity(
        Create3DObjectPropertyWrapper(&object, e3DObjectOpacity, info));
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> visible(
        Create3DObjectPropertyWrapper(&object, e3DObjectVisible, info));
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(visible, nullptr);
    EXPECT_NE(dynamic_cast<C3DObjectOpacityCaptureValueWrapper*>(opacity.get()), nullptr);
    EXPECT_NE(dynamic_cast<C3DObjectVisibleCaptureValueWrapper*>(visible.get()), nullptr);
    EXPECT_STREQ(Get3DObjectPropertyName(e3DObjectOpacity), "opacity");
    EXPECT_STREQ(Get3DObjectPropertyName(e3DObjectVisible), "visible");

    EXPECT_EQ(opacity->GetValue(), 1.0f);
    EXPECT_EQ(visible->GetValue(), 1.0f);
    opacity->SetValue(0.25f);
    EXPECT_EQ(object.GetOpacity(), 0.25f);
    visible->SetValue(0.0f);
    EXPECT_FALSE(object.IsVisible());
    object.SetVisible(true);
    // The object was changed directly, so reading 1.0f shows that GetValue asks the object instead
    // of remembering the 0.0f written above.
    EXPECT_EQ(visible->GetValue(), 1.0f);
}

TEST(C3DObjectPropertyWrappers, NothingWithoutAnObjectOrAKnownProperty)
{
    C3DCompositeObject object;
    CParamInfo info;
    EXPECT_EQ(Create3DObjectPropertyWrapper(nullptr, e3DObjectOpacity, info), nullptr);
    EXPECT_EQ(Create3DObjectPropertyWrapper(&object, static_cast<E3DObjectProperty>(7), info), nullptr);
    // An unknown property yields an empty string rather than null, so the result can still be
    // compared as a string.
    EXPECT_STREQ(Get3DObjectPropertyName(static_cast<E3DObjectProperty>(7)), "");
}

} // namespace
