/*
 * Checks the mapping between parameter values and control positions, and the events a
 * configuration raises when it or its descriptor changes. A value is normalized to its range,
 * passed through the log scale or response curve, reversed, snapped to the positions count, then
 * zoomed and shifted; a position takes the way back. Tables of configurations with hand-computed
 * results drive the mapping tests, and each row gets a fresh descriptor and configuration. The
 * later tests change one object step by step and compare counts, end positions or a journal of
 * events, so the order of their calls matters.
 */
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"

#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsLibrary.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Orvel::DataModel::Controls;
using namespace Orvel::DataModel::Objects;
using namespace ControlsTestSupport;

namespace
{

// NaN is unequal to everything, itself included, so it serves here only as input; the expected
// results are ordinary numbers.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// A configuration as a skin would write it; positions -2 leaves the count
// alone.
struct SConfig
{
    int kind;
    float min;
    float max;
    int positions = -2;
    float zoom = 1.0f;
    float offset = 0.0f;
    bool reverse = false;
    // When true, the count covers the whole range at any zoom. When false, it applies to the
    // visible part, and the total grows with the zoom.
    bool zoomPositions = true;
    // The rows below show 6 as a linear mapping, 7 as NormExp and 8 as the square, each on the way
    // from position to value.
    int curve = 6;
    bool log = false;
};

// A descriptor with a configuration on it.
class CConfigured
{
public:
    // Info fills the descriptor before the configuration is built on it, so the configuration
    // starts from the real kind and range.
    explicit CConfigured(const SConfig& c) : config(Info(c))
    {
        if (c.positions != -2)
            config.SetPositionsCount(c.positions);
        config.SetZoomPositions(c.zoomPositions);
        config.SetZoom(c.zoom);
        config.SetOffset(c.offset);
        config.SetReverse(c.reverse);
        config.SetResponseCurve(c.curve);
        config.SetLogScale(c.log);
    }

    CParamInfo& Info(const SConfig& c)
    {
        Describe(info, c.kind, c.min, c.max);
        return info;
    }

    // Has to stay above config: members are built in this order, and config's initializer already
    // writes to info.
    CParamInfo info;
    CParamViewerConfig config;
};

// Names a row in a failure message. It has to stay below CConfigured: declared above it in this
// unnamed namespace, it would hide the support header's Describe, which Info calls.
std::string Describe(const SConfig& c)
{
    return "kind " + std::to_string(c.kind) + " " + std::to_string(c.min) + ".." + std::to_string(c.max) +
           " positions " + std::to_string(c.positions) + " zoom " + std::to_string(c.zoom) + " offset " +
           std::to_string(c.offset) + (c.reverse ? " reverse" : "") +
           (c.zoomPositions ? "" : " zoomed positions") + " curve " + std::to_string(c.curve) +
           (c.log ? " log" : "");
}

const SConfig Continuous08{eParamContinuous, 0.0f, 8.0f};
const SConfig Continuous08Nine{eParamContinuous, 0.0f, 8.0f, 9};
const SConfig Continuous08Reverse{eParamContinuous, 0.0f, 8.0f, -2, 1.0f, 0.0f, true};
const SConfig Zoom4Offset05{eParamContinuous, 0.0f, 1.0f, -2, 4.0f, 0.5f};
const SConfig Zoom2Offset05{eParamContinuous, 0.0f, 1.0f, -2, 2.0f, 0.5f};
const SConfig SquareCurve{eParamContinuous, 0.0f, 1.0f, -2, 1.0f, 0.0f, false, true, 8};
const SConfig ExpCurve{eParamContinuous, 0.0f, 1.0f, -2, 1.0f, 0.0f, false, true, 7};
const SConfig Switch01{eParamSwitch, 0.0f, 1.0f};
const SConfig Trigger01{eParamTrigger, 0.0f, 1.0f};
const SConfig List04{eParamInteger, 0.0f, 4.0f};
const SConfig ListMinus4To4{eParamInteger, -4.0f, 4.0f};
// A count of 0 is stored as 1. With a single position every value lands on position 0, and every
// position gives the minimum, 2.
const SConfig OnePosition{eParamContinuous, 2.0f, 6.0f, 0};
const SConfig ZoomedPositions{eParamContinuous, 0.0f, 1.0f, 11, 2.0f, 0.0f, false, false};
const SConfig NineReverseZoomed{eParamContinuous, 0.0f, 8.0f, 9, 2.0f, 1.0f, true};
// Minimum equals maximum, so normalizing has no width to divide by; the expected position is plain
// 0.
const SConfig EmptyRange{eParamContinuous, 5.0f, 5.0f};

struct SValueRow
{
    SConfig config;
    float value;
    // The result without clamping, which may lie outside 0..1.
    float position;
    float clamped;
};

struct SPositionRow
{
    SConfig config;
    float position;
    float value;
};

} // namespace

// With zoom 4 and offset 0.5, value 0 is normalized 0, times 4, minus the shift 1.5: -1.5, or 0
// when clamped. A switch has two positions, so 0.4 + 0.5 truncates to 0 and 0.6 + 0.5 to 1.
TEST(ParamViewerConfig, ValuesMapToPositions)
{
    const SValueRow rows[] = {
        {Continuous08, 2.0f, 0.25f, 0.25f},
        {Continuous08, -4.0f, -0.5f, 0.0f},
        {Continuous08, 12.0f, 1.5f, 1.0f},
        // 9 positions: (8 x + 0.5) truncated, back over 8
        {Continuous08Nine, 2.9f, 0.375f, 0.375f},
        {Continuous08Nine, 3.0f, 0.375f, 0.375f},
        {Continuous08Nine, 3.1f, 0.375f, 0.375f},
        {Continuous08Nine, 3.5f, 0.5f, 0.5f},
        {Continuous08Reverse, 2.0f, 0.75f, 0.75f},
        {Continuous08Reverse, 0.0f, 1.0f, 1.0f},
        // zoom shift (4 - 1) x 0.5 = 1.5
        {Zoom4Offset05, 0.5f, 0.5f, 0.5f},
        {Zoom4Offset05, 0.0f, -1.5f, 0.0f},
        {Zoom4Offset05, 1.0f, 2.5f, 1.0f},
        {Zoom2Offset05, 0.25f, 0.0f, 0.0f},
        {Zoom2Offset05, 0.5f, 0.5f, 0.5f},
        {Zoom2Offset05, 0.75f, 1.0f, 1.0f},
        // the inverse of the pair (square root) places values
        {SquareCurve, 0.25f, 0.5f, 0.5f},
        {SquareCurve, 0.5625f, 0.75f, 0.75f},
        {ExpCurve, 0.3f, Orvel::Math::FunctionsLibrary::NormLog(0.3f),
         Orvel::Math::FunctionsLibrary::NormLog(0.3f)},
        {Switch01, 1.0f, 1.0f, 1.0f},
        {Switch01, 0.4f, 0.0f, 0.0f},
        {Switch01, 0.6f, 1.0f, 1.0f},
        {List04, 3.0f, 0.75f, 0.75f},
        {List04, 1.0f, 0.25f, 0.25f},
        {OnePosition, 5.5f, 0.0f, 0.0f},
        // 21 positions: (20 x 0.26 + 0.5) truncated is 5, 5 / 20 zoomed by 2
        {ZoomedPositions, 0.26f, 0.5f, 0.5f},
        // reversed 0.75, on 9 positions 0.75, zoomed 1.5, shifted by 1
        {NineReverseZoomed, 2.0f, 0.5f, 0.5f},
        {EmptyRange, 7.0f, 0.0f, 0.0f},
    };
    for (const SValueRow& row : rows)
    {
        SCOPED_TRACE(Describe(row.config) + " value " + std::to_string(row.value));
        CConfigured c(row.config);
        // Compared exactly, so a change in the order of the arithmetic can fail a row through
        // rounding alone.
        EXPECT_EQ(row.position, c.config.ValueToPosition(row.value, false));
        EXPECT_EQ(row.clamped, c.config.ValueToPosition(row.value, true));
    }
}

TEST(ParamViewerConfig, PositionsMapToValues)
{
    const SPositionRow rows[] = {
        {Switch01, 0.49f, 0.0f},
        {Switch01, 0.51f, 1.0f},
        {Trigger01, 0.2f, 0.0f},
        {Trigger01, 0.7f, 1.0f},
        // 0.3 x 4 + 0.5 = 1.7, truncated to 1, back to 0.25, value 1
        {List04, 0.3f, 1.0f},
        {List04, 0.6f, 2.0f},
        {List04, 0.9f, 4.0f},
        {ListMinus4To4, 0.0f, -4.0f},
        {ListMinus4To4, 0.3f, -2.0f},
        {ListMinus4To4, 1.0f, 4.0f},
        {Continuous08Nine, 0.3f, 2.0f},
        {Continuous08Nine, 0.32f, 3.0f},
        {Continuous08, 0.3f, 8.0f * 0.3f},
        {Continuous08Reverse, 0.25f, 6.0f},
        {Zoom4Offset05, 0.5f, 0.5f},
        {Zoom4Offset05, 0.0f, 0.375f},
        {Zoom4Offset05, 1.0f, 0.625f},
        {Zoom2Offset05, 0.0f, 0.25f},
        {Zoom2Offset05, 1.0f, 0.75f},
        // the curve of the pair (square) gives values
        {SquareCurve, 0.5f, 0.25f},
        {ExpCurve, 0.3f, Orvel::Math::FunctionsLibrary::NormExp(0.3f)},
        {OnePosition, 0.8f, 2.0f},
        {ZoomedPositions, 0.5f, 0.25f},
        {ZoomedPositions, 0.52f, 0.25f},
        {NineReverseZoomed, 0.5f, 2.0f},
        // not clamped
        {Continuous08, 1.5f, 12.0f},
    };
    for (const SPositionRow& row : rows)
    {
        SCOPED_TRACE(Describe(row.config) + " position " + std::to_string(row.position));
        CConfigured c(row.config);
        EXPECT_EQ(row.value, c.config.PositionToValue(row.position));
    }
}

TEST(ParamViewerConfig, DiscreteValuesGoThereAndBack)
{
    // Each of these has one position per whole number in its range, so no value is lost in
    // snapping. A row with fewer positions would not come back unchanged.
    const SConfig configs[] = {List04,
                               ListMinus4To4,
                               Continuous08Nine,
                               NineReverseZoomed,
                               {eParamInteger, 0.0f, 8.0f, 9, 1.0f, 0.0f, true}};
    for (const SConfig& config : configs)
    {
        CConfigured c(config);
        for (float v = config.min; v <= config.max; v += 1.0f)
        {
            SCOPED_TRACE(Describe(config) + " value " + std::to_string(v));
            // Clamping would break the round trip: under NineReverseZoomed value 8 sits at -1, and
            // if that were cut to 0 it would come back as 4.
            EXPECT_EQ(v, c.config.PositionToValue(c.config.ValueToPosition(v, false)));
        }
    }
}

TEST(ParamViewerConfig, LogScalePlacesTheGeometricMeanInTheMiddle)
{
    CConfigured c({eParamContinuous, 20.0f, 20000.0f, -2, 1.0f, 0.0f, false, true, 6, true});
    // About 632.5, which is as many times 20 as 20000 is times it, so it falls halfway on a log
    // scale.
    const float mean = std::sqrt(20.0f * 20000.0f);
    EXPECT_NEAR(0.5f, c.config.ValueToPosition(mean, false), 1e-6f);
    EXPECT_FLOAT_EQ(mean, c.config.PositionToValue(0.5f));
    // The low end is expected to be exactly 0, while the other results are allowed the rounding of
    // logarithms and powers.
    EXPECT_EQ(0.0f, c.config.ValueToPosition(20.0f, false));
    EXPECT_FLOAT_EQ(1.0f, c.config.ValueToPosition(20000.0f, false));
    EXPECT_FLOAT_EQ(20000.0f, c.config.PositionToValue(1.0f));
    EXPECT_FLOAT_EQ(20.0f, c.config.PositionToValue(0.0f));
}

// A range that touches or crosses zero has no logarithm, and both directions give 0, even where
// the minimum is -10 or -100. In a valid range, a value of the wrong sign goes to the end it lies
// beyond: -5 under 20..20000 to the low end, 5 under -20000..-20 to the high end.
TEST(ParamViewerConfig, LogScaleOutsideItsDomainGivesFiniteResults)
{
    struct SRow
    {
        const char* what;
        float min;
        float max;
        bool reverse;
        float value;
        float position;
        // Depends on the range alone: in a valid one it is the geometric mean with the sign of the
        // range, whatever value the row tests.
        float positionForHalf; // the value of position 0.5
    };
    const SRow rows[] = {
        {"minimum 0", 0.0f, 10.0f, false, 5.0f, 0.0f, 0.0f},
        {"range crossing zero", -10.0f, 10.0f, false, 5.0f, 0.0f, 0.0f},
        {"maximum 0", -100.0f, 0.0f, false, -10.0f, 0.0f, 0.0f},
        {"value below zero under a positive range", 20.0f, 20000.0f, false, -5.0f, 0.0f,
         std::sqrt(20.0f * 20000.0f)},
        {"value zero under a positive range", 20.0f, 20000.0f, false, 0.0f, 0.0f,
         std::sqrt(20.0f * 20000.0f)},
        {"value below zero, reversed", 20.0f, 20000.0f, true, -5.0f, 1.0f, std::sqrt(20.0f * 20000.0f)},
        {"value above zero under a negative range", -20000.0f, -20.0f, false, 5.0f, 1.0f,
         -std::sqrt(20.0f * 20000.0f)},
        {"NaN value", 20.0f, 20000.0f, false, NaN, 0.0f, std::sqrt(20.0f * 20000.0f)},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        CConfigured c({eParamContinuous, row.min, row.max, -2, 1.0f, 0.0f, row.reverse, true, 6, true});
        const float position = c.config.ValueToPosition(row.value, false);
        EXPECT_TRUE(std::isfinite(position));
        EXPECT_EQ(row.position, position);
        // Results here are already one of the two ends, so clamping must not change them.
        EXPECT_EQ(row.position, c.config.ValueToPosition(row.value, true));
        const float value = c.config.PositionToValue(0.5f);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_FLOAT_EQ(row.positionForHalf, value);
    }
}

// Converting NaN to an integer is undefined in C++, and snapping to positions does such a
// conversion. NaN is therefore expected to count as the low end before that step.
TEST(ParamViewerConfig, NaNNeverReachesAWholeNumber)
{
    struct SRow
    {
        SConfig config;
        float valueOfNaN;
    };
    const SRow rows[] = {
        {Continuous08, 0.0f},
        {Continuous08Nine, 0.0f},
        {List04, 0.0f},
        {Switch01, 0.0f},
        {Continuous08Reverse, 8.0f},
        {{eParamInteger, 20.0f, 30.0f, -2, 1.0f, 0.0f, false, true, 6, true}, 20.0f},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(Describe(row.config));
        CConfigured c(row.config);
        // The low end is taken before reversing, so a reversed control shows NaN at 1, and a NaN
        // position on the range 0..8 gives 8.
        const float reversedEnd = row.config.reverse ? 1.0f : 0.0f;
        EXPECT_EQ(reversedEnd, c.config.ValueToPosition(NaN, false));
        EXPECT_EQ(reversedEnd, c.config.ValueToPosition(NaN, true));
        EXPECT_EQ(row.valueOfNaN, c.config.PositionToValue(NaN));
    }
}

TEST(ParamViewerConfig, ResponseFunctionsThatGiveNaNGiveTheLowEnd)
{
    CParamInfo info;
    Describe(info, eParamInteger, 0.0f, 4.0f);
    CParamViewerConfig config(info);
    // A NaN slope makes the result NaN for every input, in both directions. With working linear
    // functions, value 3 and position 0.75 would map to each other.
    const Orvel::Math::CAffineFunction broken(NaN, 0.0f);
    config.SetResponseFunctions(broken, broken);
    EXPECT_EQ(0.0f, config.ValueToPosition(3.0f, false));
    EXPECT_EQ(0.0f, config.PositionToValue(0.75f));
}

TEST(ParamViewerConfig, ANaNZoomIsTakenAsNoZoom)
{
    CParamInfo info;
    Describe(info, eParamContinuous, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    // Moves the zoom away from 1 first; otherwise a NaN that was simply ignored would pass as
    // well.
    config.SetZoom(3.0f);
    config.SetZoom(NaN);
    EXPECT_EQ(1.0f, config.GetZoom());
    EXPECT_EQ(0.5f, config.ValueToPosition(0.5f, false));
}

TEST(ParamViewerConfig, NaturalPositionsCountFollowsTheKind)
{
    struct SRow
    {
        int kind;
        float min;
        float max;
        int count;
    };
    // Discrete kinds count both ends: -4..4 gives 4 - (-4) + 1 = 9. Kind 7 has a range like the
    // integer row's but gets -1, just as a continuous parameter does.
    const SRow rows[] = {
        {eParamContinuous, 0.0f, 10.0f, -1}, {eParamInteger, 0.0f, 4.0f, 5}, {eParamInteger, -4.0f, 4.0f, 9},
        {eParamSwitch, 0.0f, 1.0f, 2},       {eParamTrigger, 0.0f, 1.0f, 2}, {7, 0.0f, 4.0f, -1},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.kind);
        CParamInfo info;
        Describe(info, row.kind, row.min, row.max);
        CParamViewerConfig config(info);
        EXPECT_EQ(row.count, config.GetPositionsCount());
        // Differs from every count in the table, so the check after the reset can't pass on a
        // leftover value.
        config.SetPositionsCount(3);
        config.ResetPositionsCount();
        EXPECT_EQ(row.count, config.GetPositionsCount());
    }
}

TEST(ParamViewerConfig, StoredCountsAreNormalized)
{
    struct SRow
    {
        int kind;
        float max;
        int set;
        int stored;
    };
    // 0 becomes 1, and a negative count falls back to the natural one. Discrete kinds are also
    // capped at their natural count, 50 to 5 and 10 to 2, while a continuous one keeps 500.
    const SRow rows[] = {
        {eParamContinuous, 10.0f, 0, 1},     {eParamContinuous, 10.0f, -7, -1},
        {eParamContinuous, 10.0f, 500, 500}, {eParamInteger, 4.0f, 50, 5},
        {eParamInteger, 4.0f, -7, 5},        {eParamInteger, 4.0f, 3, 3},
        {eParamInteger, 4.0f, 0, 1},         {eParamSwitch, 1.0f, 10, 2},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.kind) + " set " + std::to_string(row.set));
        CParamInfo info;
        Describe(info, row.kind, 0.0f, row.max);
        CParamViewerConfig config(info);
        config.SetPositionsCount(row.set);
        EXPECT_EQ(row.stored, config.GetPositionsCount());
    }
}

TEST(ParamViewerConfig, ZoomedPositionsAndVisiblePositions)
{
    CParamInfo info;
    Describe(info, eParamContinuous, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    config.SetZoom(2.0f);
    config.SetZoomPositions(false);
    // Ten steps at zoom 2 become twenty, so (11 - 1) x 2 + 1 = 21 positions in all, of which 11
    // are visible.
    EXPECT_EQ(21, config.GetPositionsCount());
    EXPECT_EQ(11.0f, config.GetVisiblePositionsCount());
    config.SetZoomPositions(true);
    EXPECT_EQ(11, config.GetPositionsCount());
    // Now the 11 positions span the whole range and half of the ten steps are visible: (11 - 1) /
    // 2 + 1 = 6.
    EXPECT_EQ(6.0f, config.GetVisiblePositionsCount());
    config.SetPositionsCount(-1);
    // -1 means no fixed count and must not go through the formula, which would give (-1 - 1) / 2 +
    // 1 = 0.
    EXPECT_EQ(-1.0f, config.GetVisiblePositionsCount());
    config.SetZoomPositions(false);
    EXPECT_EQ(-1, config.GetPositionsCount());
}

TEST(ParamViewerConfig, ARangeChangeReappliesTheCount)
{
    CParamInfo info;
    Describe(info, eParamInteger, 0.0f, 10.0f);
    CParamViewerConfig config(info);
    EXPECT_EQ(11, config.GetPositionsCount());
    // The range 0..5 has room for six whole numbers, so the 11 in force is cut to 6.
    info.SetMax(5.0f);
    EXPECT_EQ(6, config.GetPositionsCount());
    // a count set by a skin survives a wider range
    config.SetPositionsCount(4);
    info.SetMax(20.0f);
    EXPECT_EQ(4, config.GetPositionsCount());
}

TEST(ParamViewerConfig, EndPositionsFollowReverse)
{
    CParamInfo info;
    Describe(info, eParamContinuous, 0.0f, 1.0f, 0.25f);
    CParamViewerConfig config(info);
    for (bool reverse : {false, true})
    {
        SCOPED_TRACE(reverse);
        config.SetReverse(reverse);
        // These are the ends of the control, not of the value range: they stay 0 and 1 when
        // reversed, while value 0 moves to the other end.
        EXPECT_EQ(0.0f, config.GetMinPosition(true));
        EXPECT_EQ(1.0f, config.GetMaxPosition(true));
        EXPECT_EQ(reverse ? 1.0f : 0.0f, config.ValueToPosition(0.0f, true));
        EXPECT_EQ(reverse ? 0.75f : 0.25f, config.GetDefaultPosition(true));
    }
    config.SetReverse(false);
    config.SetZoom(4.0f);
    config.SetOffset(0.5f);
    // The shift is (4 - 1) x 0.5 = 1.5, so the ends lie at 0 x 4 - 1.5 and 1 x 4 - 1.5.
    EXPECT_EQ(-1.5f, config.GetMinPosition(false));
    EXPECT_EQ(2.5f, config.GetMaxPosition(false));
}

namespace
{

// Journals the four events of a configuration and its reverse event.
class CConfigJournal
{
public:
    explicit CConfigJournal(CParamViewerConfig& config)
        : config(config), configChanged(journal, "config"), zoomChanged(journal, "zoom"),
          offsetChanged(journal, "offset"), paramChanged(journal, "param"), reverseChanged(journal, "reverse")
    {
        config.GetConfigChangedEvent().AddListener(&configChanged);
        config.GetZoomChangedEvent().AddListener(&zoomChanged);
        config.GetOffsetChangedEvent().AddListener(&offsetChanged);
        config.GetParamChangedEvent().AddListener(&paramChanged);
        config.GetReverseChangedEvent().AddListener(&reverseChanged);
    }
    // Goes through the stored reference, so the configuration has to outlive the journal.
    ~CConfigJournal()
    {
        config.GetConfigChangedEvent().RemoveListener(&configChanged);
        config.GetZoomChangedEvent().RemoveListener(&zoomChanged);
        config.GetOffsetChangedEvent().RemoveListener(&offsetChanged);
        config.GetParamChangedEvent().RemoveListener(&paramChanged);
        config.GetReverseChangedEvent().RemoveListener(&reverseChanged);
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Leaves the journal empty, so the next Take returns only later events.
        taken.swap(journal);
        return taken;
    }

private:
    CParamViewerConfig& config;
    // Built before the entries below, which keep a reference to it.
    std::vector<std::string> journal;
    CJournalEntry configChanged;
    CJournalEntry zoomChanged;
    CJournalEntry offsetChanged;
    CJournalEntry paramChanged;
    CJournalEntry reverseChanged;
};

typedef std::vector<std::string> TJournal;

} // namespace

TEST(ParamViewerConfig, SettersNotifyInOrder)
{
    CParamInfo info;
    Describe(info, eParamContinuous, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    CConfigJournal journal(config);

    config.SetZoom(0.5f); // clamped to the same 1.0, still announced
    EXPECT_EQ(1.0f, config.GetZoom());
    EXPECT_EQ((TJournal{"zoom", "config"}), journal.Take());
    // Equal to the stored zoom, so nothing is raised. The 0.5 above differed from the stored 1.0
    // before it was clamped, which is why it was announced.
    config.SetZoom(1.0f);
    EXPECT_EQ(TJournal{}, journal.Take());
    config.SetZoom(3.0f);
    EXPECT_EQ((TJournal{"zoom", "config"}), journal.Take());
    config.SetOffset(0.25f);
    config.SetOffset(0.25f);
    EXPECT_EQ((TJournal{"offset", "config"}), journal.Take());
    config.SetReverse(true);
    config.SetReverse(true);
    EXPECT_TRUE(config.IsReverse());
    EXPECT_EQ((TJournal{"reverse", "config"}), journal.Take());
    // Log scale and zoomed positions have no event of their own; each first call adds one "config"
    // and each repeat adds nothing.
    config.SetLogScale(true);
    config.SetLogScale(true);
    config.SetZoomPositions(false);
    config.SetZoomPositions(false);
    EXPECT_EQ((TJournal{"config", "config"}), journal.Take());
    config.SetResponseCurve(8);
    config.SetResponseCurve(8);
    // Three calls, three entries: unlike the other setters, SetResponseCurve announces a repeated
    // value too.
    config.SetResponseFunctions(Orvel::Math::CIdentityFunction::GetSharedInstance(),
                                Orvel::Math::CIdentityFunction::GetSharedInstance());
    EXPECT_EQ((TJournal{"config", "config", "config"}), journal.Take());
    config.SetPositionsCount(5);
    config.SetPositionsCount(5);
    EXPECT_EQ((TJournal{"config"}), journal.Take());
    // A range change in the same descriptor raises "config" alone; "param" belongs to a change of
    // descriptor.
    info.SetMax(2.0f);
    EXPECT_EQ((TJournal{"config"}), journal.Take());
}

TEST(ParamViewerConfig, ConnectFollowsTheNewDescriptorOnly)
{
    CParamInfo first;
    Describe(first, eParamInteger, 0.0f, 4.0f);
    CParamInfo second;
    Describe(second, eParamContinuous, 0.0f, 8.0f);
    CParamViewerConfig config(first);
    CConfigJournal journal(config);

    config.Connect(second);
    EXPECT_EQ(&second, &config.GetParamInfo());
    // The general change comes first, so a listener to "param" runs after listeners to "config"
    // have been told.
    EXPECT_EQ((TJournal{"config", "param"}), journal.Take());
    // the stored count 5 fits any continuous range
    EXPECT_EQ(5, config.GetPositionsCount());
    // 2 / 8 = 0.25 is one of the five positions: 0.25 x 4 + 0.5 truncates to 1, and 1 / 4 is 0.25
    // again.
    EXPECT_EQ(0.25f, config.ValueToPosition(2.0f, false));

    // The old descriptor must no longer be listened to, or this edit would reapply a count for the
    // wrong range.
    first.SetMax(40.0f);
    EXPECT_EQ(TJournal{}, journal.Take());
    second.SetMax(16.0f);
    EXPECT_EQ((TJournal{"config"}), journal.Take());
    // The new maximum is used at once: 4 / 16 = 0.25, where the old one would give 0.5.
    EXPECT_EQ(0.25f, config.ValueToPosition(4.0f, false));
}
