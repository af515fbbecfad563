#pragma once

// Shared pieces of the dynamics block tests: descriptor checks, the text a
// converter makes, and a double-precision peak follower written from the
// coefficient rule (10^(-1/n) for a time of n samples, 0 for 0).

#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/DataModel/Objects/IParamValueToText.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Orvel::Audio::DSP::Testing
{

struct SParamRow
{
    const char* name;
    int kind;
    const char* unit; // null: no unit
    float min, max, defaultValue;
};

inline std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("<null>");
}

inline void ExpectParams(const IConstParamsInfo& infos, const SParamRow* rows, int count)
{
    ASSERT_EQ(infos.GetCount(), count);
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        const DataModel::Objects::IConstParamInfo* info = infos.GetAt(i);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Text(info->GetName()), Text(rows[i].name));
        EXPECT_EQ(info->GetType(), rows[i].kind);
        EXPECT_EQ(Text(info->GetUnit()), Text(rows[i].unit));
        EXPECT_EQ(info->GetMin(), rows[i].min);
        EXPECT_EQ(info->GetMax(), rows[i].max);
        EXPECT_EQ(info->GetDefault(), rows[i].defaultValue);
    }
}

inline std::string ValueText(const DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

inline double Coefficient(double samples)
{
    return samples > 0.0 ? std::pow(10.0, -1.0 / samples) : 0.0;
}

// Attack, hold (samples) and release of the follower, in double.
struct CReferenceFollower
{
    CReferenceFollower(double attackSamples, int holdSamples, double releaseSamples)
        : attack(Coefficient(attackSamples)), release(Coefficient(releaseSamples)), hold(holdSamples)
    {
    }
    double Step(double x)
    {
        const double a = std::fabs(x);
        if (a > envelope)
        {
            envelope = (envelope - a) * attack + a;
            counter = 0;
        }
        else if (counter < hold)
            ++counter;
        else
            envelope = (envelope - a) * release + a;
        return envelope;
    }
    double attack, release;
    int hold;
    double envelope = 0.0;
    int counter = 0;
};

} // namespace Orvel::Audio::DSP::Testing
