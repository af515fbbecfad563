#include "Orvel/DataModel/Objects/CaptureParamConnection.h"

#include "Orvel/Math/ResponseCurves.h"

#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using LinkTestSupport::CCounter;
using LinkTestSupport::CWatchedParam;

namespace
{

class ConnectionTest : public ::testing::Test
{
protected:
    CWatchedParam first{0.0f, 10.0f, 4.0f};
    CWatchedParam second{0.0f, 10.0f, 0.0f};
    CCaptureParamConnection connection;

    void Wire()
    {
        connection.SetParam1(&first.param);
        connection.SetParam2(&second.param);
        connection.SetEnabled(true);
    }
};

} // namespace

TEST_F(ConnectionTest, WritesNothingUntilEnabledWithBothParameters)
{
    connection.SetEnabled(true);
    connection.SetParam1(&first.param);
    EXPECT_EQ(0, second.writes.count);
    connection.SetEnabled(false);
    connection.SetParam2(&second.param);
    first.param.SetValue(5.0f);
    EXPECT_EQ(0, second.writes.count);
    connection.SetEnabled(true);
    EXPECT_EQ(5.0f, second.param.GetValue());
}

TEST_F(ConnectionTest, ChangesTravelBothWays)
{
    Wire();
    EXPECT_EQ(4.0f, second.param.GetValue());
    first.param.SetValue(6.0f);
    EXPECT_EQ(6.0f, second.param.GetValue());
    second.param.SetValue(2.0f);
    EXPECT_EQ(2.0f, first.param.GetValue());
}

TEST_F(ConnectionTest, ResponseCurveForwardAndInverseBack)
{
    CWatchedParam a(0.0f, 1.0f, 0.5f), b(0.0f, 1.0f);
    CCaptureParamConnection square;
    square.SetResponseCurve(8); // square, inverse square root
    square.SetParam1(&a.param);
    square.SetParam2(&b.param);
    square.SetEnabled(true);
    EXPECT_FLOAT_EQ(0.25f, b.param.GetValue());
    a.param.SetValue(0.8f);
    EXPECT_FLOAT_EQ(0.64f, b.param.GetValue());
    b.param.SetValue(0.09f);
    EXPECT_FLOAT_EQ(std::sqrt(0.09f), a.param.GetValue());
    square.Disconnect();
}

TEST_F(ConnectionTest, NormalizedAndReversedMapping)
{
    CWatchedParam a(0.0f, 10.0f, 2.5f), b(100.0f, 200.0f, 100.0f);
    CCaptureParamConnection c;
    c.SetNormalized(true);
    c.SetParam1(&a.param);
    c.SetParam2(&b.param);
    c.SetEnabled(true);
    EXPECT_FLOAT_EQ(125.0f, b.param.GetValue());
    CCounter reverseChanged;
    c.GetReverseChangedEvent().AddListener(&reverseChanged);
    c.SetReverse(true);
    EXPECT_TRUE(c.IsReverse());
    EXPECT_EQ(1, reverseChanged.count);
    EXPECT_FLOAT_EQ(175.0f, b.param.GetValue());
    b.param.SetValue(190.0f); // back: 1 - 0.9 of the first range
    EXPECT_FLOAT_EQ(1.0f, a.param.GetValue());
    c.GetReverseChangedEvent().RemoveListener(&reverseChanged);
    c.Disconnect();
}

TEST(ConnectionConstraintTest, TheAcceptedValueIsSentBackOnlyWithTheConstraint)
{
    for (bool constraint : {true, false})
    {
        SCOPED_TRACE(constraint ? "constraint" : "no constraint");
        CWatchedParam wide(0.0f, 10.0f), narrow(0.0f, 5.0f);
        CCaptureParamConnection connection;
        connection.SetConstraint(constraint);
        connection.SetParam1(&wide.param);
        connection.SetParam2(&narrow.param);
        connection.SetEnabled(true);
        wide.param.SetValue(8.0f);
        EXPECT_EQ(5.0f, narrow.param.GetValue());
        EXPECT_EQ(constraint ? 5.0f : 8.0f, wide.param.GetValue());
        connection.Disconnect();
    }
}

TEST(ConnectionConstraintTest, AChainOfConstrainedConnectionsSettlesOnTheNarrowestRange)
{
    CWatchedParam a(0.0f, 10.0f), b(0.0f, 5.0f), c(0.0f, 2.0f);
    CCaptureParamConnection ab, bc;
    for (CCaptureParamConnection* connection : {&ab, &bc})
        connection->SetConstraint(true);
    ab.SetParam1(&a.param);
    ab.SetParam2(&b.param);
    bc.SetParam1(&b.param);
    bc.SetParam2(&c.param);
    ab.SetEnabled(true);
    bc.SetEnabled(true);
    a.param.SetValue(8.0f);
    EXPECT_EQ(2.0f, a.param.GetValue());
    EXPECT_EQ(2.0f, b.param.GetValue());
    EXPECT_EQ(2.0f, c.param.GetValue());
    c.param.SetValue(1.0f);
    EXPECT_EQ(1.0f, a.param.GetValue());
    EXPECT_EQ(1.0f, b.param.GetValue());
    ab.Disconnect();
    bc.Disconnect();
}

TEST_F(ConnectionTest, DiffMode)
{
    second.param.SetValue(1.0f);
    connection.SetDiffMode(true);
    EXPECT_TRUE(connection.IsDiffMode());
    Wire();
    EXPECT_EQ(1.0f, second.param.GetValue()); // its own value back
    first.param.SetValue(6.0f);
    EXPECT_EQ(3.0f, second.param.GetValue());
    second.param.SetValue(4.0f);
    EXPECT_EQ(7.0f, first.param.GetValue());
    connection.SetDiffMode(false); // re-runs: the second takes the first's value
    EXPECT_EQ(7.0f, second.param.GetValue());
}

TEST_F(ConnectionTest, SettersRerunAnEnabledConnectionOnly)
{
    connection.SetParam1(&first.param);
    connection.SetParam2(&second.param);
    connection.SetReverse(true);
    connection.SetNormalized(true);
    connection.SetResponseCurve(8);
    EXPECT_EQ(0, second.writes.count);
    connection.SetResponseCurve(Math::FunctionsLibrary::LinearResponseCurve);
    connection.SetNormalized(false);
    connection.SetEnabled(true);
    EXPECT_EQ(6.0f, second.param.GetValue()); // reversed
    connection.SetReverse(false);
    EXPECT_EQ(4.0f, second.param.GetValue());
    connection.SetNormalized(true);
    connection.SetResponseCurve(8);
    EXPECT_FLOAT_EQ(1.6f, second.param.GetValue());
}

TEST_F(ConnectionTest, AGestureOnEitherSideGivesOneCaptureOnTheOther)
{
    Wire();
    second.param.BeginCapture();
    EXPECT_TRUE(first.param.IsCaptured());
    second.param.EndCapture();
    EXPECT_FALSE(first.param.IsCaptured());
    first.param.BeginCapture();
    EXPECT_TRUE(second.param.IsCaptured());
    first.param.EndCapture();
    for (CWatchedParam* p : {&first, &second})
    {
        EXPECT_FALSE(p->param.IsCaptured());
        EXPECT_EQ(2, p->begins.count);
        EXPECT_EQ(2, p->ends.count);
    }
}

TEST_F(ConnectionTest, DisablingDuringAGestureEndsOnlyTheForwardedCapture)
{
    Wire();
    second.param.BeginCapture();
    ASSERT_TRUE(first.param.IsCaptured());
    connection.SetEnabled(false);
    EXPECT_FALSE(first.param.IsCaptured());
    EXPECT_TRUE(second.param.IsCaptured()); // the user's own gesture goes on
    second.param.EndCapture();
    EXPECT_EQ(1, first.ends.count);
}

TEST_F(ConnectionTest, EnablingDuringAGestureBeginsIt)
{
    connection.SetParam1(&first.param);
    connection.SetParam2(&second.param);
    second.param.BeginCapture();
    connection.SetEnabled(true);
    EXPECT_TRUE(first.param.IsCaptured());
    second.param.EndCapture();
    EXPECT_FALSE(first.param.IsCaptured());
    EXPECT_EQ(1, first.begins.count);
    EXPECT_EQ(1, first.ends.count);
}

TEST_F(ConnectionTest, PausedForwardsGesturesButNoValues)
{
    Wire();
    CCounter enableChanged;
    connection.GetEnableChangedEvent().AddListener(&enableChanged);
    connection.SetPaused(true);
    EXPECT_TRUE(connection.IsPaused());
    first.param.SetValue(9.0f);
    EXPECT_EQ(4.0f, second.param.GetValue());
    first.param.BeginCapture();
    EXPECT_TRUE(second.param.IsCaptured());
    first.param.EndCapture();
    EXPECT_FALSE(second.param.IsCaptured());
    connection.SetPaused(false);
    EXPECT_EQ(2, enableChanged.count);
    EXPECT_EQ(9.0f, second.param.GetValue());
    connection.GetEnableChangedEvent().RemoveListener(&enableChanged);
}

TEST_F(ConnectionTest, DisconnectEndsTheForwardedCaptureAndUnregisters)
{
    Wire();
    first.param.BeginCapture();
    connection.Disconnect();
    EXPECT_FALSE(second.param.IsCaptured());
    EXPECT_EQ(nullptr, connection.GetParam1());
    EXPECT_EQ(nullptr, connection.GetParam2());
    EXPECT_TRUE(connection.IsEnabled());
    first.param.SetValue(1.0f);
    first.param.EndCapture();
    EXPECT_EQ(4.0f, second.param.GetValue());
    EXPECT_EQ(1, second.ends.count);
}

TEST_F(ConnectionTest, ReplacingAParameterRewiresAtOnce)
{
    Wire();
    CWatchedParam other(0.0f, 10.0f, 7.0f);
    connection.SetParam1(&other.param);
    EXPECT_EQ(7.0f, second.param.GetValue());
    first.param.SetValue(1.0f);
    EXPECT_EQ(7.0f, second.param.GetValue());
    connection.Disconnect();
}

TEST_F(ConnectionTest, DestructionEndsTheForwardedCapture)
{
    {
        CCaptureParamConnection temporary;
        temporary.SetParam1(&first.param);
        temporary.SetParam2(&second.param);
        temporary.SetEnabled(true);
        second.param.BeginCapture();
        ASSERT_TRUE(first.param.IsCaptured());
    }
    EXPECT_FALSE(first.param.IsCaptured());
    second.param.SetValue(3.0f);
    second.param.EndCapture();
    EXPECT_EQ(4.0f, first.param.GetValue());
}
