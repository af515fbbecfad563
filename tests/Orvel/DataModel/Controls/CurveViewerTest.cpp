/*
 * Checks that the curve and surface viewers turn axis positions into value positions through their
 * axis configurations, and that they pass on the events of whatever object they are connected to.
 * The position tests set up ranges and a simple function, then compare against hand-computed
 * fractions. The event tests attach a shared journal to the viewer, act on the object, an axis or
 * the connection, and take the journal after each step. Objects are declared before their viewer,
 * and the viewer before its listeners, so the listeners go first when a test ends.
 */
#include "Orvel/DataModel/Controls/CurveViewer.h"

#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantBinaryFunction.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Orvel::DataModel::Controls;
using namespace Orvel::DataModel::Objects;
using namespace ControlsTestSupport;

namespace
{

typedef std::vector<std::string> TJournal;

// Journals the events of a curve or surface viewer.
template <class V> class TViewerJournal
{
public:
    TViewerJournal(V& viewer, Orvel::Core::IEventProvider& changed)
        : changedEvent(changed), axesEvent(viewer.GetAxesChangedEvent()),
          zoomEvent(viewer.GetAxesZoomChangedEvent()), changed(journal, "changed"), axes(journal, "axes"),
          zoom(journal, "zoom")
    {
        // The constructor's parameter hides the member of the same name, so this-> is needed to
        // reach the journal entry.
        changedEvent.AddListener(&this->changed);
        axesEvent.AddListener(&axes);
        zoomEvent.AddListener(&zoom);
    }
    // Calls into events owned by the viewer, so the viewer must still exist when the journal is
    // destroyed.
    ~TViewerJournal()
    {
        changedEvent.RemoveListener(&changed);
        axesEvent.RemoveListener(&axes);
        zoomEvent.RemoveListener(&zoom);
    }
    TJournal Take()
    {
        // Swapping with an empty list also clears the journal, so each expectation covers only
        // what happened since the previous Take.
        TJournal taken;
        taken.swap(journal);
        return taken;
    }

private:
    Orvel::Core::IEventProvider& changedEvent;
    Orvel::Core::IEventProvider& axesEvent;
    Orvel::Core::IEventProvider& zoomEvent;
    // Must stay above the three entries, which take a reference to it in the constructor.
    TJournal journal;
    CJournalEntry changed;
    CJournalEntry axes;
    CJournalEntry zoom;
};

// A curve with the given axes and function.
void MakeCurve(CCaptureCurve& curve, float xMin, float xMax, float yMin, float yMax, float a, float b)
{
    Describe(curve.GetOwnInfo().GetXAxis(), eParamContinuous, xMin, xMax);
    Describe(curve.GetOwnInfo().GetYAxis(), eParamContinuous, yMin, yMax);
    curve.SetValue(Orvel::Math::CAffineFunction(a, b));
}

} // namespace

TEST(CurveViewer, PositionsGoThroughBothAxes)
{
    CCaptureCurve curve;
    MakeCurve(curve, 20.0f, 20000.0f, -24.0f, 24.0f, 0.01f, -10.0f);
    CCurveViewer viewer(&curve);
    viewer.GetXAxisConfig().SetLogScale(true);
    // On a log axis position 0.5 is the geometric mean, about 632.5. The function gives 0.01 x
    // 632.5 - 10 = -3.68 there, which lies at about 0.423 of the range -24..24.
    const float mean = std::sqrt(20.0f * 20000.0f);
    const float y = 0.01f * mean - 10.0f;
    EXPECT_NEAR((y + 24.0f) / 48.0f, viewer.GetYPosition(0.5f, true), 1e-5f);
    EXPECT_EQ(&curve, &viewer.GetCurve());
}

TEST(CurveViewer, ZoomAndOffsetOfTheXAxisApply)
{
    CCaptureCurve curve;
    MakeCurve(curve, 0.0f, 8.0f, 0.0f, 8.0f, 1.0f, 0.0f);
    CCurveViewer viewer(&curve);
    viewer.GetXAxisConfig().SetZoom(2.0f);
    viewer.GetXAxisConfig().SetOffset(0.5f);
    // position 0 is normalized 0.25: x = 2, y = 2, y position 0.25
    EXPECT_EQ(0.25f, viewer.GetYPosition(0.0f, false));
    // The shift is (2 - 1) x 0.5 = 0.5, so position 1 is normalized (1 + 0.5) / 2 = 0.75: x = 6, y
    // = 6, y position 0.75.
    EXPECT_EQ(0.75f, viewer.GetYPosition(1.0f, false));
    // the y axis' own mapping: reversed
    viewer.GetYAxisConfig().SetReverse(true);
    EXPECT_EQ(0.75f, viewer.GetYPosition(0.0f, false));
    // values beyond the y range
    viewer.GetYAxisConfig().SetReverse(false);
    // A constant 12 on the range 0..8 gives 12 / 8 = 1.5 whatever the x zoom is; only the flag
    // brings it back to 1.
    curve.SetValue(Orvel::Math::CAffineFunction(0.0f, 12.0f));
    EXPECT_EQ(1.5f, viewer.GetYPosition(0.5f, false));
    EXPECT_EQ(1.0f, viewer.GetYPosition(0.5f, true));
}

TEST(CurveViewer, EventsFollowCurveAndAxes)
{
    CCaptureCurve curve;
    MakeCurve(curve, 0.0f, 8.0f, 0.0f, 8.0f, 1.0f, 0.0f);
    CCurveViewer viewer(&curve);
    TViewerJournal<CCurveViewer> journal(viewer, viewer.GetCurveChangedEvent());

    curve.SetValue(Orvel::Math::CAffineFunction(2.0f, 0.0f));
    EXPECT_EQ((TJournal{"changed"}), journal.Take());
    // The axis announces its zoom before its general change, and the viewer reports the changed
    // axes before the changed curve.
    viewer.GetXAxisConfig().SetZoom(2.0f);
    EXPECT_EQ((TJournal{"zoom", "axes", "changed"}), journal.Take());
    viewer.GetYAxisConfig().SetReverse(true);
    EXPECT_EQ((TJournal{"axes", "changed"}), journal.Take());
    viewer.SetVertical(true);
    // Repeats the current state, so the journal below holds one pair and not two.
    viewer.SetVertical(true);
    EXPECT_TRUE(viewer.IsVertical());
    EXPECT_EQ((TJournal{"axes", "changed"}), journal.Take());
    // Edits the curve's own descriptor, not the viewer: a range change has to travel through the
    // axis configuration to arrive here.
    curve.GetOwnInfo().GetXAxis().SetMax(16.0f);
    EXPECT_EQ((TJournal{"axes", "changed"}), journal.Take());
}

TEST(CurveViewer, ConnectMovesToTheNewCurve)
{
    CCaptureCurve first;
    MakeCurve(first, 0.0f, 8.0f, 0.0f, 8.0f, 1.0f, 0.0f);
    CCaptureCurve second;
    MakeCurve(second, 0.0f, 4.0f, 0.0f, 4.0f, 0.0f, 1.0f);
    CCurveViewer viewer(&first);
    TViewerJournal<CCurveViewer> journal(viewer, viewer.GetCurveChangedEvent());

    viewer.Connect(second);
    // The two pairs match the two axes being moved to new descriptors; the last entry reports the
    // new curve itself.
    EXPECT_EQ((TJournal{"axes", "changed", "axes", "changed", "changed"}), journal.Take());
    // The second curve is constant 1 on the range 0..4, hence 0.25. The first one would give 0.5
    // here.
    EXPECT_EQ(0.25f, viewer.GetYPosition(0.5f, false));

    first.SetValue(Orvel::Math::CAffineFunction(3.0f, 0.0f));
    first.GetOwnInfo().GetXAxis().SetMax(2.0f);
    // A value, a range and a capture on the old curve cover the three routes by which a leftover
    // listener would show up.
    first.BeginCapture();
    EXPECT_EQ(TJournal{}, journal.Take());
    EXPECT_FALSE(viewer.IsCaptured());
    first.EndCapture();
}

TEST(CurveViewer, CapturesFollowTheCurve)
{
    CCaptureCurve curve;
    CCurveViewer viewer(&curve);
    CCounter begins;
    CCounter ends;
    viewer.GetCaptureBeginEvent().AddListener(&begins);
    viewer.GetCaptureEndEvent().AddListener(&ends);
    curve.BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    curve.EndCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(1, ends.count);
    viewer.GetCaptureBeginEvent().RemoveListener(&begins);
    viewer.GetCaptureEndEvent().RemoveListener(&ends);
}

TEST(CurveViewer, ResetPositionsCounts)
{
    CCaptureCurve curve;
    // Whole numbers from 0 to 4 are five values, so a reset gives 5. The continuous axis has no
    // natural count and goes back to -1.
    Describe(curve.GetOwnInfo().GetXAxis(), eParamInteger, 0.0f, 4.0f);
    Describe(curve.GetOwnInfo().GetYAxis(), eParamContinuous, 0.0f, 1.0f);
    CCurveViewer viewer(&curve);
    viewer.GetXAxisConfig().SetPositionsCount(3);
    viewer.GetYAxisConfig().SetPositionsCount(7);
    viewer.ResetPositionsCounts();
    EXPECT_EQ(5, viewer.GetXAxisConfig().GetPositionsCount());
    EXPECT_EQ(-1, viewer.GetYAxisConfig().GetPositionsCount());
}

TEST(CurveViewer, WithoutACurveNothingIsReported)
{
    CCaptureCurve curve; // connected later
    MakeCurve(curve, 0.0f, 8.0f, 0.0f, 8.0f, 1.0f, 0.0f);
    CCurveViewer viewer(nullptr);
    CCounter reports;
    viewer.GetCurveChangedEvent().AddListener(&reports);
    viewer.GetCaptureBeginEvent().AddListener(&reports);
    EXPECT_EQ(0.0f, viewer.GetYPosition(0.5f, false));
    EXPECT_FALSE(viewer.IsCaptured());
    // Update announces a change even with no curve connected, which accounts for the single
    // report.
    viewer.Update();
    EXPECT_EQ(1, reports.count); // only asked for
    viewer.Connect(curve);
    EXPECT_EQ(0.5f, viewer.GetYPosition(0.5f, false));
    viewer.GetCurveChangedEvent().RemoveListener(&reports);
    viewer.GetCaptureBeginEvent().RemoveListener(&reports);
}

TEST(SurfaceViewer, ValuePositionsAreClampedOnRequest)
{
    CCaptureSurface surface;
    CSurfaceInfo& info = surface.GetOwnInfo();
    Describe(info.GetXAxis(), eParamContinuous, 0.0f, 8.0f);
    Describe(info.GetYAxis(), eParamContinuous, 0.0f, 4.0f);
    Describe(info.GetZAxis(), eParamContinuous, 0.0f, 8.0f);
    CSurfaceViewer viewer(&surface);
    EXPECT_EQ(&surface, &viewer.GetSurface());

    // the default surface is the average (x + y) / 2: x 4, y 2 give 3
    EXPECT_EQ(0.375f, viewer.GetZPosition(0.5f, 0.5f, true));

    struct SRow
    {
        float z;
        float unclamped;
        float clamped;
    };
    // Positions are z / 8 on the range 0..8: -4 gives -0.5 and 12 gives 1.5. The function is
    // constant, so the x and y positions don't affect the result.
    const SRow rows[] = {{-4.0f, -0.5f, 0.0f}, {2.0f, 0.25f, 0.25f}, {12.0f, 1.5f, 1.0f}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.z);
        surface.SetValue(Orvel::Math::CConstantBinaryFunction(row.z));
        EXPECT_EQ(row.unclamped, viewer.GetZPosition(0.3f, 0.7f, false));
        EXPECT_EQ(row.clamped, viewer.GetZPosition(0.3f, 0.7f, true));
    }
}

TEST(SurfaceViewer, EventsFollowSurfaceAndAxes)
{
    CCaptureSurface first;
    CCaptureSurface second;
    CSurfaceViewer viewer(&first);
    TViewerJournal<CSurfaceViewer> journal(viewer, viewer.GetSurfaceChangedEvent());

    first.SetValue(Orvel::Math::CConstantBinaryFunction(1.0f));
    EXPECT_EQ((TJournal{"changed"}), journal.Take());
    viewer.GetZAxisConfig().SetZoom(2.0f);
    EXPECT_EQ((TJournal{"zoom", "axes", "changed"}), journal.Take());
    viewer.Connect(second);
    // Three pairs for three axes. Unlike the curve viewer, no separate "changed" follows them.
    EXPECT_EQ((TJournal{"axes", "changed", "axes", "changed", "axes", "changed"}), journal.Take());
    first.SetValue(Orvel::Math::CConstantBinaryFunction(2.0f));
    EXPECT_EQ(TJournal{}, journal.Take());

    CCounter begins;
    viewer.GetCaptureBeginEvent().AddListener(&begins);
    second.BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    EXPECT_EQ(1, begins.count);
    second.EndCapture();
    viewer.GetCaptureBeginEvent().RemoveListener(&begins);

    // The count 4 is there to be undone: a surface with an untouched descriptor resets to -1.
    viewer.GetXAxisConfig().SetPositionsCount(4);
    viewer.ResetPositionsCounts();
    EXPECT_EQ(-1, viewer.GetXAxisConfig().GetPositionsCount());
}

TEST(SurfaceViewer, WithoutASurfaceNothingIsReported)
{
    CSurfaceViewer viewer(nullptr);
    CCounter reports;
    viewer.GetSurfaceChangedEvent().AddListener(&reports);
    // Asking for a position or the capture state gives neutral answers and must not raise an
    // event, so the count stays 0.
    EXPECT_EQ(0.0f, viewer.GetZPosition(0.5f, 0.5f, true));
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(0, reports.count);
    viewer.GetSurfaceChangedEvent().RemoveListener(&reports);
}
