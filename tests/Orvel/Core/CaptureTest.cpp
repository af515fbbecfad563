/*
 * Checks that a capture is a plain on and off state and not a counter: a repeated begin or end
 * raises no second event, and one end is enough after two begins.
 */
#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvel::Core;

TEST(Capture, MarksDoNotNest)
{
    CCapture capture;
    EXPECT_FALSE(capture.IsCaptured());
    // Notes the state seen from inside each event. True at the begin and false at the end show
    // that the state changes before the listeners are called.
    struct CProbe
    {
        CCapture* capture;
        std::vector<bool> begins, ends;
        void OnBegin() { begins.push_back(capture->IsCaptured()); }
        void OnEnd() { ends.push_back(capture->IsCaptured()); }
    } probe{&capture, {}, {}};
    TCommand<CProbe> begin(&probe, &CProbe::OnBegin), end(&probe, &CProbe::OnEnd);
    capture.GetCaptureBeginEvent().AddListener(&begin);
    capture.GetCaptureEndEvent().AddListener(&end);

    // An end without a begin must raise no event.
    capture.EndCapture();
    EXPECT_TRUE(probe.ends.empty());

    capture.BeginCapture();
    capture.BeginCapture();
    capture.EndCapture();
    capture.EndCapture();
    EXPECT_EQ((std::vector<bool>{true}), probe.begins);
    EXPECT_EQ((std::vector<bool>{false}), probe.ends);
    EXPECT_FALSE(capture.IsCaptured());

    // The commands are destroyed before the capture, being declared after it, so they are removed
    // while both sides exist.
    capture.GetCaptureBeginEvent().RemoveListener(&begin);
    capture.GetCaptureEndEvent().RemoveListener(&end);
}
