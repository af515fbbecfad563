// Stored limits of a control-change mapping that are not finite numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Serialization/MemDataObject.h"

using namespace Orvel::Audio::Plugin;
using Orvel::Serialization::CMemDataObject;

// A limit that is NaN or infinite is dropped and the setting keeps the one it had, while the
// finite limit beside it is still taken over.
TEST(MIDICCSettingLimits, NonFiniteStoredLimitsAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct SRow
    {
        const char* name;
        float min;
        float max;
        // True where the stored limit is refused and the earlier value has to stay.
        bool minKept;
        bool maxKept;
    };
    // In "NaN min" the minimum stays at -1 and the maximum becomes 8; in "both" neither stored
    // limit is taken and the range stays -1 to 1.
    const SRow rows[] = {{"NaN min", nan, 8.0f, true, false},
                         {"NaN max", 4.0f, nan, false, true},
                         {"+inf max", 4.0f, inf, false, true},
                         {"-inf min", -inf, 8.0f, true, false},
                         {"both", nan, -inf, true, true}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CMemDataObject stream;
        stream.WriteInt("channel", 2);
        stream.WriteInt("version", 1);
        stream.WriteInt("number", 10);
        stream.WriteBool("enabled", true);
        stream.WriteString("curve", "Linear");
        stream.WriteFloat("min", row.min);
        stream.WriteFloat("max", row.max);
        CMIDICCSetting setting;
        // Earlier limits that differ from all the stored ones, so a kept limit can be told from
        // one that was read.
        setting.SetMin(-1.0f);
        setting.SetMax(1.0f);
        // A refused limit makes the result false, but reading still goes on to the other fields.
        EXPECT_FALSE(setting.DeSerialize(stream));
        EXPECT_EQ(setting.GetMin(), row.minKept ? -1.0f : row.min);
        EXPECT_EQ(setting.GetMax(), row.maxKept ? 1.0f : row.max);
        // the rest of the setting is read all the same
        EXPECT_EQ(setting.GetChannel(), 2);
        EXPECT_EQ(setting.GetNumber(), 10);
        EXPECT_TRUE(setting.IsEnabled());
        // every mapped value stays a number
        for (int value : {0, 64, 127})
            EXPECT_TRUE(std::isfinite(ControllerValueToParameter(setting, value))) << value;
    }
}
