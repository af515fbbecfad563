/*
 * Checks ownership in the process-wide cursor table and the live link between data-model rows and
 * a widget. The cursor test reads ownership off a reference count and empties the shared table
 * before it ends, so nothing of it stays for later users of the singleton. The row test works on a
 * widget with a real native window, because focus and mouse-over arrive there through Windows. It
 * changes state both through a row and behind its back, and expects the row to report the current
 * value either way.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/GUIPropertyWrappers.h"
#include "Orvel/GUI/ResourcesManager_win32.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;

TEST(ResourcesManager, OwnsItsCursorsUntilCleared)
{
    CResourcesManager& manager = CResourcesManager::GetInstance();
    EXPECT_EQ(&CResourcesManager::GetInstance(), &manager);
    // The reference count shows who holds the cursor: 1 for this local object, 2 while the table
    // keeps a clone, 1 once null replaces the entry, 2 with a new clone, and 1 again after Clear.
    CCursor source(GetSystemCursor(1));
    manager.SetCursor("hand", source.Clone());
    manager.SetCursor("cross", CreateSystemCursor(2));
    EXPECT_EQ(source.GetReferenceCount(), 2);
    ASSERT_NE(manager.GetCursor("hand"), nullptr);
    EXPECT_EQ(manager.GetCursor("hand")->GetHandle(), GetSystemCursor(1));
    EXPECT_EQ(manager.GetCursor("Hand"), nullptr); // exact keys
    manager.SetCursor("hand", nullptr);
    EXPECT_EQ(source.GetReferenceCount(), 1);
    manager.SetCursor("hand", source.Clone());
    manager.Clear(false);
    EXPECT_EQ(manager.GetCursorCount(), 0u);
    EXPECT_EQ(source.GetReferenceCount(), 1);
}

// The property rows of the data model over the toolkit's objects: "focus" and
// "opacity" of IObject (writable, with the object's change event) and
// "mouse_over" of IWidgetBase (read-only).
TEST(PropertyRows, FocusOpacityAndMouseOverOfAWidget)
{
    using namespace Orvel::DataModel;
    CHostWindow host;
    CTestWidget widget;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 30, 30));
    IObject* object = &widget;
    IWidgetBase* base = &widget;
    Objects::CParamInfo info;
    std::unique_ptr<TICaptureObjectWrapper<float, Objects::IConstParamInfo>> opacity(
        CreateCaptureValueWrapper(object, info, &IObject::GetOpacity, &IObject::SetOpacity, nullptr, nullptr,
                                  &object->GetOpacityChangedEvent()));
    // HasFocus is a yes/no state behind a float row: true reads as 1.0 and false as 0.0.
    std::unique_ptr<TICaptureObjectWrapper<float, Objects::IConstParamInfo>> focus(
        CreateCaptureValueWrapper(object, info, &IObject::HasFocus, &IObject::SetFocus, nullptr, nullptr,
                                  &object->GetFocusChangedEvent()));
    std::unique_ptr<TIConstCaptureObjectWrapper<float, Objects::IConstParamInfo>> mouseOver(
        CreateConstCaptureValueWrapper(base, info, &IWidgetBase::IsMouseOver,
                                       &base->GetMouseOverChangedEvent()));
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(mouseOver, nullptr);
    // the rows' types
    EXPECT_NE(dynamic_cast<CObjectOpacityCaptureValueWrapper*>(opacity.get()), nullptr);
    EXPECT_NE(dynamic_cast<CObjectFocusCaptureValueWrapper*>(focus.get()), nullptr);
    EXPECT_NE(dynamic_cast<CWidgetBaseMouseOverCaptureValueWrapper*>(mouseOver.get()), nullptr);

    opacity->SetValue(0.25f);
    EXPECT_EQ(widget.GetOpacity(), 0.25f);
    EXPECT_EQ(opacity->GetValue(), 0.25f);
    widget.SetOpacity(0.75f);
    EXPECT_EQ(opacity->GetValue(), 0.75f);

    focus->SetValue(1.0f);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_EQ(focus->GetValue(), 1.0f);
    // The focus leaves through the system, not through the row, so a row that remembered its last
    // written 1.0 would fail here.
    SetFocus(host.handle);
    EXPECT_EQ(focus->GetValue(), 0.0f);

    EXPECT_EQ(mouseOver->GetValue(), 0.0f);
    // SendMessage returns after the window has handled the move, so the row can be read at once,
    // without pumping messages.
    SendMessageA(widget.GetHandle(), WM_MOUSEMOVE, 0, Pack(1, 1));
    EXPECT_EQ(mouseOver->GetValue(), 1.0f);
}
