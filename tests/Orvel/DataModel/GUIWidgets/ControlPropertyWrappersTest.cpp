/*
 * Checks the rows that present a property of a control as a float value with an info, a change
 * event and a capture state. A row reads and writes its owner through member function pointers,
 * and the optional events passed to the factory tell it about changes and captures that start
 * elsewhere. Without a source event, a row reports only the writes made through itself. The tests
 * put rows on a parameter control, a read-only viewer, a viewer's configuration and a curve
 * viewer, then check how a control moves its capture on reconnection. Listeners are removed before
 * their counters go out of scope.
 */
#include "Orvel/DataModel/GUIWidgets/ControlPropertyWrappers.h"

#include <gtest/gtest.h>

#include <memory>

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

// Every member of the five rows compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Controls::CParamControl, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, float, float, Orvel::Core::CEventProvider>;
// Explicit instantiation compiles every member, even those the tests below never call. This is the
// read-only form, so it names one value type and has none for a setter.
template class Orvel::DataModel::TConstCaptureValueWrapper<
    Orvel::DataModel::Controls::IParamViewer, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, float, Orvel::Core::CEventProvider>;
// The owner's property is an int here while the row's interface is float, so values are converted
// in both directions.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Controls::IParamViewerConfig, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, int, int, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Controls::IParamViewerConfig, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, float, float, Orvel::Core::CEventProvider>;
// A bool property behind the float interface: false reads as 0 and true as 1.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Controls::ICurveViewer, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Controls;
using namespace Orvel::DataModel::GUIWidgets;
using namespace Orvel::DataModel::Objects;

namespace
{

// Counts how often an event fires. The tests compare exact counts, so a change reported twice
// fails as surely as one that is not reported.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Each row is held through its float interface, whether its owner stores a float, an int or a
// bool.
typedef TICaptureObjectWrapper<float, IConstParamInfo> TRow;
typedef TIConstCaptureObjectWrapper<float, IConstParamInfo> TConstRow;

// A continuous parameter over 0..10.
struct CParamSetup
{
    CParamSetup()
    {
        param.GetOwnInfo().SetType(eParamContinuous);
        param.GetOwnInfo().SetMin(0.0f);
        param.GetOwnInfo().SetMax(10.0f);
        // With the range 0..10 this value sits at position (2 - 0) / 10 = 0.2, which the tests
        // read back through the rows.
        param.SetValue(2.0f);
    }
    CCaptureParam param;
    // Describes the row and not the parameter: a row on a position runs over 0..1 whatever the
    // range of the parameter behind it.
    CParamInfo info{eParamContinuous, 0.0f, 1.0f, 0.0f, "value", nullptr, nullptr, nullptr};
};

} // namespace

TEST(ControlPropertyWrappersTest, AControlsValueIsItsPositionWithItsCaptureHooks)
{
    CParamSetup setup;
    CParamControl control(&setup.param);
    // The factory returns a raw pointer that the test takes over. The two capture functions let
    // the row start and end a capture, and the three events keep it informed when position or
    // capture changes elsewhere.
    std::unique_ptr<TRow> value(CreateCaptureValueWrapper(
        &control, setup.info, &CParamControl::GetParamPosition, &CParamControl::SetParamPosition,
        &CParamControl::BeginCaptureMirror, &CParamControl::EndCaptureMirror,
        &control.GetPositionChangedEvent(), &control.GetCaptureMirror().GetCaptureBeginEvent(),
        &control.GetCaptureMirror().GetCaptureEndEvent()));
    CCounter changes;
    value->GetValueChangedEvent().AddListener(&changes);

    EXPECT_FLOAT_EQ(0.2f, value->GetValue());
    // Position 0.25 of 0..10 writes 2.5 to the parameter.
    value->SetValue(0.25f);
    EXPECT_FLOAT_EQ(2.5f, setup.param.GetValue());
    EXPECT_FLOAT_EQ(0.25f, value->GetValue());
    // One write gives one notification, although the row makes the write and also listens to the
    // control's position event.
    EXPECT_EQ(1, changes.count);
    // a change of the parameter made elsewhere is reported
    setup.param.SetValue(5.0f);
    EXPECT_FLOAT_EQ(0.5f, value->GetValue());
    EXPECT_EQ(2, changes.count);

    // the row's capture is the mirror's
    EXPECT_FALSE(value->IsCaptured());
    // The call goes through the control's BeginCaptureMirror, and the row's own state must agree
    // with the mirror's.
    value->BeginCapture();
    EXPECT_TRUE(control.GetCaptureMirror().IsCaptured());
    EXPECT_TRUE(value->IsCaptured());
    value->EndCapture();
    EXPECT_FALSE(control.GetCaptureMirror().IsCaptured());
    EXPECT_FALSE(value->IsCaptured());
    // The counter is declared after the row and so is destroyed before it. Left registered, it
    // would leave the row's event with a dangling listener.
    value->GetValueChangedEvent().RemoveListener(&changes);
}

TEST(ControlPropertyWrappersTest, AViewersValueFollowsThePositionAndTheParametersCaptures)
{
    CParamSetup setup;
    CParamViewer viewer(setup.param);
    // The base pointer gives the factory the same owner type as the member function pointer passed
    // with it.
    IParamViewer* owner = &viewer;
    // No setter and no capture functions are passed: this row can only observe, and its capture
    // state comes from the two mirror events.
    std::unique_ptr<TConstRow> value(CreateConstCaptureValueWrapper(
        owner, setup.info, &IParamViewer::GetParamPosition, &viewer.GetPositionChangedEvent(),
        &viewer.GetCaptureMirror().GetCaptureBeginEvent(), &viewer.GetCaptureMirror().GetCaptureEndEvent()));
    CCounter changes;
    value->GetValueChangedEvent().AddListener(&changes);
    setup.param.SetValue(7.5f);
    EXPECT_FLOAT_EQ(0.75f, value->GetValue());
    EXPECT_EQ(1, changes.count);
    // The capture starts on the parameter itself and reaches the row through the viewer's mirror.
    setup.param.BeginCapture();
    EXPECT_TRUE(value->IsCaptured());
    setup.param.EndCapture();
    EXPECT_FALSE(value->IsCaptured());
    value->GetValueChangedEvent().RemoveListener(&changes);
}

TEST(ControlPropertyWrappersTest, ConfigurationRowsWritePositionsZoomAndOffset)
{
    CParamSetup setup;
    CParamViewer viewer(setup.param);
    IParamViewerConfig* config = &viewer;
    std::unique_ptr<TRow> positions(CreateCaptureValueWrapper(
        config, setup.info, &IParamViewerConfig::GetPositionsCount, &IParamViewerConfig::SetPositionsCount));
    // The two null arguments stand in the places of the capture functions. The zoom event comes
    // last and lets the row report changes that it did not make.
    std::unique_ptr<TRow> zoom(CreateCaptureValueWrapper(config, setup.info, &IParamViewerConfig::GetZoom,
                                                         &IParamViewerConfig::SetZoom, nullptr, nullptr,
                                                         &config->GetZoomChangedEvent()));
    std::unique_ptr<TRow> offset(CreateCaptureValueWrapper(config, setup.info, &IParamViewerConfig::GetOffset,
                                                           &IParamViewerConfig::SetOffset, nullptr, nullptr,
                                                           &config->GetOffsetChangedEvent()));
    // whole numbers, truncated toward zero
    positions->SetValue(5.7f);
    EXPECT_EQ(5, config->GetPositionsCount());
    // The row reads the stored count back, so it shows 5 and not the 5.7 that was written.
    EXPECT_EQ(5.0f, positions->GetValue());

    CCounter zoomChanges, offsetChanges;
    zoom->GetValueChangedEvent().AddListener(&zoomChanges);
    offset->GetValueChangedEvent().AddListener(&offsetChanges);
    zoom->SetValue(2.0f);
    EXPECT_EQ(2.0f, config->GetZoom());
    EXPECT_EQ(1, zoomChanges.count);
    // below 1 is stored as 1
    zoom->SetValue(0.5f);
    EXPECT_EQ(1.0f, zoom->GetValue());
    // The stored zoom went from 2 to 1, so the limited write still counts as one change.
    EXPECT_EQ(2, zoomChanges.count);
    offset->SetValue(0.25f);
    EXPECT_EQ(0.25f, config->GetOffset());
    EXPECT_EQ(1, offsetChanges.count);
    // a change on the owner is reported through its event
    config->SetOffset(0.5f);
    // The row asks its owner on each read, so it shows 0.5 although its own last write was 0.25.
    EXPECT_EQ(0.5f, offset->GetValue());
    EXPECT_EQ(2, offsetChanges.count);
    zoom->GetValueChangedEvent().RemoveListener(&zoomChanges);
    offset->GetValueChangedEvent().RemoveListener(&offsetChanges);
}

TEST(ControlPropertyWrappersTest, OrientationSwitchesTheCurveViewerAndReadsAsText)
{
    CCurveViewer viewer(nullptr);
    ICurveViewer* owner = &viewer;
    // The info gets the converter as a bare new object, and the test does not delete it.
    CParamInfo info(eParamSwitch, 0.0f, 1.0f, 0.0f, "orientation", nullptr, nullptr,
                    new CEnumToText("horizontal;vertical"));
    std::unique_ptr<TRow> orientation(
        CreateCaptureValueWrapper(owner, info, &ICurveViewer::IsVertical, &ICurveViewer::SetVertical));
    CCounter changes;
    orientation->GetValueChangedEvent().AddListener(&changes);
    // A value between the two states switches the property on. What reads back is the stored bool
    // as 1.0, not the 0.5 that was written.
    orientation->SetValue(0.5f);
    EXPECT_TRUE(viewer.IsVertical());
    EXPECT_EQ(1.0f, orientation->GetValue());
    EXPECT_EQ(1, changes.count);
    // no source: a change made on the owner is not reported
    viewer.SetVertical(false);
    // The value is still current, because reading goes to the owner; only the notification is
    // missing.
    EXPECT_EQ(0.0f, orientation->GetValue());
    EXPECT_EQ(1, changes.count);

    char* text = nullptr;
    // Value 1 picks the second name of the list, counted from 0. The text comes back in an array
    // the caller must free, hence the owning pointer below.
    orientation->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    const std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ("vertical", text);
    orientation->GetValueChangedEvent().RemoveListener(&changes);
}

TEST(ControlPropertyWrappersTest, ReconnectingAControlMovesItsCaptureAndReportsTheConnection)
{
    CParamSetup first, second;
    CParamControl control(&first.param);
    CCounter connections;
    // The listener is added after the constructor has bound the first parameter, so only the
    // reconnection is counted.
    control.GetConnectionChangedEvent().AddListener(&connections);
    control.BeginCapture();
    EXPECT_TRUE(first.param.IsCaptured());
    // Connecting during a capture must end it on the old parameter and begin it on the new one.
    // Otherwise the first would stay captured with nobody left to release it.
    control.Connect(second.param);
    EXPECT_EQ(1, connections.count);
    EXPECT_FALSE(first.param.IsCaptured());
    EXPECT_TRUE(second.param.IsCaptured());
    // The single BeginCapture made before the reconnection is balanced by this one call, which now
    // acts on the second parameter.
    control.EndCapture();
    EXPECT_FALSE(second.param.IsCaptured());
    control.GetConnectionChangedEvent().RemoveListener(&connections);
}
