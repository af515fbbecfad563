/*
 * Checks how a position from 0 to 1 becomes a parameter value and back, and how gestures reach the
 * parameter. The tests drive CParamControl and CParamViewer on a CJournaledParam, whose journal
 * and values record what arrived and in which order, while CCounter listeners count the events
 * that the control or viewer sends. CFakeKnob plays the mouse, so that a drag runs through fine
 * mode, capture and position calls in the order of a real gesture. The parameter is declared ahead
 * of the controls bound to it, so it outlives them, and listeners are removed by hand before the
 * counters go.
 */
#include "Orvel/DataModel/Controls/ParamViewer.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Orvel::DataModel::Controls;
using namespace Orvel::DataModel::Objects;
using namespace ControlsTestSupport;

namespace
{

typedef std::vector<std::string> TJournal;

// The mouse handler of a knob, as far as it talks to its control: a drag
// starts at the current position and moves by pixels over a sensitivity,
// divided by the fine ratio in fine mode.
class CFakeKnob
{
public:
    // Keeps a reference to the control, which must outlive the knob. The sensitivity is the number
    // of pixels for the whole range and is divided by, so it must not be zero.
    CFakeKnob(IParamControl& control, float sensitivity) : control(control), sensitivity(sensitivity) {}

    // The order matters: fine mode is requested first, because the step depends on the answer. The
    // control may refuse the request, as a switch does, so the step is taken from IsFineMode and
    // not from the modifier; a refused request drags at full speed.
    void ButtonDown(bool fineModifier)
    {
        control.SetFineMode(fineModifier);
        start = control.GetParamPosition();
        step = control.IsFineMode() ? 1.0f / float(control.GetFineRatio()) : 1.0f;
        control.BeginCapture();
    }
    // The pixels are the total distance from the point of pressing, not an increment, since start
    // stays fixed during the drag. Two moves of 8 and 16 pixels therefore end at start + 16 /
    // sensitivity.
    void MoveBy(float pixels) { control.SetParamPosition(start + pixels * step / sensitivity); }
    // The capture is closed before fine mode is left, so the gesture ends on the grid it was made
    // on.
    void ButtonUp()
    {
        control.EndCapture();
        control.SetFineMode(false);
    }

private:
    IParamControl& control;
    float sensitivity;
    float start = 0.0f;
    float step = 1.0f;
};

} // namespace

// A list from 0 to 4 has 5 positions, and a position is rounded to the nearest: 4 x 0.6 + 0.5 =
// 2.9 gives 2, and 4 x 0.3 + 0.5 = 1.7 gives 1. Positions outside 0 to 1 are held to the ends, and
// NaN lands on the minimum. The starting value 3 appears in no row, so a call that did nothing
// would be noticed.
TEST(ParamControl, PositionsSetListValues)
{
    const float rows[][2] = {{0.6f, 2.0f},
                             {1.7f, 4.0f},
                             {-1.0f, 0.0f},
                             {0.3f, 1.0f},
                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row[0]);
        CJournaledParam p(eParamInteger, 0.0f, 4.0f, 3.0f);
        CParamControl control(&p.param);
        control.SetParamPosition(row[0]);
        EXPECT_EQ(row[1], p.param.GetValue());
    }
}

TEST(ParamControl, ADragBracketsItsValuesWithOneCapture)
{
    CJournaledParam p(eParamContinuous, 0.0f, 8.0f, 2.0f);
    CParamControl control(&p.param);
    CFakeKnob knob(control, 64.0f);

    // Pressing at value 2 of 8 gives the start 0.25. The moves reach 0.25 + 8 / 64 = 0.375, then
    // 0.5, then 1.0, which are the values 3, 4 and 8.
    knob.ButtonDown(false);
    knob.MoveBy(8.0f);
    knob.MoveBy(16.0f);
    knob.MoveBy(48.0f);
    knob.ButtonUp();

    EXPECT_EQ((TJournal{"begin", "value", "value", "value", "end"}), p.journal);
    EXPECT_EQ((std::vector<float>{3.0f, 4.0f, 8.0f}), p.values);
    EXPECT_FALSE(p.param.IsCaptured());
    EXPECT_FALSE(control.IsCaptured());
}

TEST(ParamControl, AFineDragMovesByTheRatio)
{
    CJournaledParam p(eParamContinuous, 0.0f, 8.0f, 2.0f);
    CParamControl control(&p.param);
    CFakeKnob knob(control, 64.0f);

    knob.ButtonDown(true);
    EXPECT_TRUE(control.IsFineMode());
    // 0.25 + 20 x (1 / 10) / 64
    knob.MoveBy(20.0f);
    knob.ButtonUp();

    // The position 0.28125 times the range 8 is 2.25; at normal speed the same 20 pixels would
    // have reached 4.5.
    EXPECT_EQ((TJournal{"begin", "value", "end"}), p.journal);
    EXPECT_EQ((std::vector<float>{2.25f}), p.values);
}

// The capture is a flag and not a depth: the second begin is ignored, the first end releases it,
// and the second end finds nothing to release. The parameter and the control's own listeners each
// see one pair.
TEST(ParamControl, CapturesDoNotNest)
{
    CJournaledParam p(eParamContinuous, 0.0f, 1.0f);
    CParamControl control(&p.param);
    CCounter begins;
    CCounter ends;
    control.GetCaptureBeginEvent().AddListener(&begins);
    control.GetCaptureEndEvent().AddListener(&ends);

    control.BeginCapture();
    control.BeginCapture();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(p.param.IsCaptured());
    control.EndCapture();
    control.EndCapture();

    EXPECT_EQ((TJournal{"begin", "end"}), p.journal);
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(1, ends.count);
    // The counters are declared after the control and are destroyed before it, so they are taken
    // out while both still live.
    control.GetCaptureBeginEvent().RemoveListener(&begins);
    control.GetCaptureEndEvent().RemoveListener(&ends);
}

// Two controls share one parameter. The mirror tells of a capture on the parameter whoever began
// it, while IsCaptured tells only of the control's own gesture.
TEST(ParamControl, TheMirrorShowsAnotherControlsGesture)
{
    CJournaledParam p(eParamContinuous, 0.0f, 1.0f);
    CParamControl first(&p.param);
    CParamControl second(&p.param);

    first.BeginCapture();
    EXPECT_TRUE(second.GetCaptureMirror().IsCaptured());
    EXPECT_FALSE(second.IsCaptured());
    first.EndCapture();
    EXPECT_FALSE(second.GetCaptureMirror().IsCaptured());
}

// The mirror calls change what is displayed and do not touch the parameter, which is why its
// journal stays empty. A single end closes the mirror even after two begins.
TEST(ParamControl, MirrorHooksBeginAndEndOnce)
{
    CJournaledParam p(eParamContinuous, 0.0f, 1.0f);
    CParamControl control(&p.param);
    CCounter begins;
    CCounter ends;
    control.GetCaptureMirror().GetCaptureBeginEvent().AddListener(&begins);
    control.GetCaptureMirror().GetCaptureEndEvent().AddListener(&ends);

    control.BeginCaptureMirror();
    control.BeginCaptureMirror();
    control.EndCaptureMirror();
    EXPECT_FALSE(control.GetCaptureMirror().IsCaptured());
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(1, ends.count);
    EXPECT_TRUE(p.journal.empty());
    control.GetCaptureMirror().GetCaptureBeginEvent().RemoveListener(&begins);
    control.GetCaptureMirror().GetCaptureEndEvent().RemoveListener(&ends);
}

// The parameter starts at 0.5 with the default 0.25, so either a position or a reset that slipped
// through would move it. Being disabled blocks both, yet a capture is still passed on to the
// parameter.
TEST(ParamControl, ADisabledControlChangesNoValueButStillCaptures)
{
    CJournaledParam p(eParamContinuous, 0.0f, 1.0f, 0.5f, 0.25f);
    CParamControl control(&p.param);
    control.SetEnabled(false);
    control.SetParamPosition(0.9f);
    control.ResetToDefault();
    EXPECT_EQ(0.5f, p.param.GetValue());
    control.BeginCapture();
    EXPECT_TRUE(p.param.IsCaptured());
    control.EndCapture();

    control.SetEnabled(true);
    control.ResetToDefault();
    EXPECT_EQ(0.25f, p.param.GetValue());
}

TEST(ParamViewer, PositionFollowsValueAndConfiguration)
{
    CJournaledParam p(eParamContinuous, 0.0f, 8.0f, 2.0f);
    CParamViewer viewer(p.param);
    CCounter moved;
    viewer.GetPositionChangedEvent().AddListener(&moved);
    EXPECT_EQ(0.25f, viewer.GetParamPosition());

    p.param.SetValue(6.0f);
    EXPECT_EQ(0.75f, viewer.GetParamPosition());
    EXPECT_EQ(1, moved.count);
    // Reversing turns the position p into 1 - p, here 0.75 into 0.25, and reports a move although
    // the parameter's value is untouched.
    viewer.SetReverse(true);
    EXPECT_EQ(0.25f, viewer.GetParamPosition());
    EXPECT_EQ(2, moved.count);
    // a value change whose quantized position stays the same reports nothing
    viewer.SetReverse(false);
    viewer.SetPositionsCount(9);
    // Read only after the configuration calls, which may report moves themselves. With 9
    // positions, 6.2 / 8 = 0.775 gives 8 x 0.775 + 0.5 = 6.7, cut to 6, and 6 / 8 is again 0.75.
    const int before = moved.count;
    p.param.SetValue(6.2f);
    EXPECT_EQ(0.75f, viewer.GetParamPosition());
    EXPECT_EQ(before, moved.count);
    viewer.GetPositionChangedEvent().RemoveListener(&moved);
}

// Connecting takes over the count and position of the new parameter: 0 to 4 in whole steps is 5
// positions, and 3 / 4 is 0.75. The counter is attached afterwards, so it sees only what the
// parameters send later.
TEST(ParamViewer, ConnectSwitchesParameters)
{
    CJournaledParam first(eParamContinuous, 0.0f, 8.0f, 2.0f);
    CJournaledParam second(eParamInteger, 0.0f, 4.0f, 3.0f);
    CParamViewer viewer(first.param);
    viewer.Connect(second.param);
    EXPECT_EQ(&second.param, &viewer.GetParam());
    EXPECT_EQ(5, viewer.GetPositionsCount());
    EXPECT_EQ(0.75f, viewer.GetParamPosition());

    CCounter moved;
    viewer.GetPositionChangedEvent().AddListener(&moved);
    first.param.SetValue(4.0f);
    first.param.BeginCapture();
    // Neither a value nor a capture of the parameter left behind may reach the viewer any more.
    EXPECT_EQ(0, moved.count);
    EXPECT_FALSE(viewer.GetCaptureMirror().IsCaptured());
    first.param.EndCapture();
    second.param.SetValue(1.0f);
    EXPECT_EQ(1, moved.count);
    EXPECT_EQ(0.25f, viewer.GetParamPosition());
    viewer.GetPositionChangedEvent().RemoveListener(&moved);
}

// Position 0.5 on the range 0 to 4 writes 2 to the second parameter; on the first it would have
// been 4.
TEST(ParamControl, ConnectSwitchesTheControlledParameter)
{
    CJournaledParam first(eParamContinuous, 0.0f, 8.0f);
    CJournaledParam second(eParamContinuous, 0.0f, 4.0f);
    CParamControl control(&first.param);
    control.Connect(second.param);
    EXPECT_EQ(&second.param, &control.GetControlledParam());
    control.SetParamPosition(0.5f);
    EXPECT_EQ(2.0f, second.param.GetValue());
    EXPECT_TRUE(first.values.empty());
}

// Fine mode turns n positions into (n - 1) x ratio + 1, so that the coarse positions stay on the
// grid: 11 with ratio 10 become 101. A list refuses when it has too few values for that: 0 to 4
// offers 5 values and not 41, whereas 0 to 40 shown with 5 positions has exactly the 41 needed.
TEST(ParamControl, FineModeMultipliesThePositions)
{
    struct SRow
    {
        const char* what;
        int kind;
        float max;
        int positions; // -2 leaves the natural count
        int ratio;
        bool accepted;
        // The count expected after asking for fine mode; for a refused row it is the unchanged
        // coarse count.
        int fineCount;
    };
    const SRow rows[] = {
        {"continuous with 11 positions", eParamContinuous, 1.0f, 11, 10, true, 101},
        {"continuous without positions", eParamContinuous, 1.0f, -2, 10, true, -1},
        {"switch", eParamSwitch, 1.0f, -2, 10, false, 2},
        {"list", eParamInteger, 4.0f, -2, 10, false, 5},
        {"list with room", eParamInteger, 40.0f, 5, 10, true, 41},
        {"continuous, ratio 4", eParamContinuous, 1.0f, 11, 4, true, 41},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        CJournaledParam p(row.kind, 0.0f, row.max);
        CParamControl control(&p.param);
        // The marker is -2 because -1 is itself a count, the one a continuous parameter without
        // positions reports.
        if (row.positions != -2)
            control.SetPositionsCount(row.positions);
        const int base = control.GetPositionsCount();
        control.SetFineRatio(row.ratio);
        CCounter configChanged;
        control.GetConfigChangedEvent().AddListener(&configChanged);

        control.SetFineMode(true);
        EXPECT_EQ(row.accepted, control.IsFineMode());
        EXPECT_EQ(row.fineCount, control.GetPositionsCount());
        // Taken between entering and leaving, so it pins down that leaving fine mode restores the
        // count without a configuration event.
        const int before = configChanged.count;
        control.SetFineMode(false);
        EXPECT_FALSE(control.IsFineMode());
        EXPECT_EQ(base, control.GetPositionsCount());
        EXPECT_EQ(before, configChanged.count);
        control.GetConfigChangedEvent().RemoveListener(&configChanged);
    }
}

TEST(ParamControl, FineRatio)
{
    CJournaledParam p(eParamContinuous, 0.0f, 1.0f);
    CParamControl control(&p.param);
    EXPECT_EQ(10, control.GetFineRatio());
    EXPECT_EQ(5.0f, control.GetLargeStepFactor());
    // A ratio below 1 is raised to 1, which keeps the division by the ratio in a knob valid.
    control.SetFineRatio(0);
    EXPECT_EQ(1, control.GetFineRatio());

    control.SetFineRatio(10);
    control.SetPositionsCount(11);
    control.SetFineMode(true);
    EXPECT_EQ(101, control.GetPositionsCount());
    // A new ratio during fine mode starts again from the 11 coarse positions, 10 x 4 + 1 = 41, and
    // not from the 101 fine ones.
    control.SetFineRatio(4);
    EXPECT_TRUE(control.IsFineMode());
    EXPECT_EQ(41, control.GetPositionsCount());
    control.SetFineMode(false);
    EXPECT_EQ(11, control.GetPositionsCount());
}

// The same position gives two values: the coarse grid with steps of 0.25 moves 0.375 up to 0.5,
// while the fine grid with steps of 0.025 holds 0.375 itself, and 64 x 0.375 = 24.
TEST(ParamControl, FineModeQuantizesToTheFinerGrid)
{
    CJournaledParam p(eParamContinuous, 0.0f, 64.0f);
    CParamControl control(&p.param);
    control.SetPositionsCount(5);
    // 4 x 0.375 + 0.5 = 2, position 0.5
    control.SetParamPosition(0.375f);
    EXPECT_EQ(32.0f, p.param.GetValue());
    control.SetFineMode(true);
    EXPECT_EQ(41, control.GetPositionsCount());
    // 40 x 0.375 + 0.5 = 15.5, truncated to 15, position 0.375
    control.SetParamPosition(0.375f);
    EXPECT_EQ(24.0f, p.param.GetValue());
}

TEST(ParamControl, WithoutAParameterNothingHappensAndNothingIsReported)
{
    CJournaledParam p(eParamContinuous, 0.0f, 8.0f); // connected later; outlives the control
    CParamControl control(nullptr);
    // One counter listens to four events, so a single zero shows that none of them fired.
    CCounter reports;
    control.GetPositionChangedEvent().AddListener(&reports);
    control.GetCaptureBeginEvent().AddListener(&reports);
    control.GetCaptureEndEvent().AddListener(&reports);
    control.GetCaptureMirror().GetCaptureBeginEvent().AddListener(&reports);

    control.SetParamPosition(0.7f);
    control.ResetToDefault();
    control.BeginCapture();
    control.EndCapture();
    control.BeginCaptureMirror();
    control.EndCaptureMirror();
    control.SetReverse(true);
    control.SetZoom(2.0f);
    control.SetFineMode(true);
    control.SetFineMode(false);

    EXPECT_EQ(0, reports.count);
    EXPECT_FALSE(control.IsCaptured());
    EXPECT_EQ(0.0f, control.GetParamPosition());
    // The getters return references and must work without a parameter too; what they return then
    // reads as value 0 and not captured.
    EXPECT_EQ(0.0f, control.GetControlledParam().GetValue());
    EXPECT_FALSE(control.GetParam().IsCaptured());

    // connected later, it works
    control.Connect(p.param);
    // Reverse and zoom were changed above and are set back, so that position 0.25 of the range 0
    // to 8 is plainly 2.
    control.SetReverse(false);
    control.SetZoom(1.0f);
    control.SetParamPosition(0.25f);
    EXPECT_EQ(2.0f, p.param.GetValue());
    EXPECT_EQ(0.25f, control.GetParamPosition());
    EXPECT_GT(reports.count, 0);
    control.GetPositionChangedEvent().RemoveListener(&reports);
    control.GetCaptureBeginEvent().RemoveListener(&reports);
    control.GetCaptureEndEvent().RemoveListener(&reports);
    control.GetCaptureMirror().GetCaptureBeginEvent().RemoveListener(&reports);
}
