#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"

#include <memory>

namespace LinkTestSupport
{

// Counts its executions.
class CCounter : public virtual Orvel::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// A model parameter with a range, listened to for writes and captures.
class CWatchedParam
{
public:
    explicit CWatchedParam(float min = 0.0f, float max = 10.0f, float value = 0.0f)
    {
        param.GetOwnInfo().SetMin(min);
        param.GetOwnInfo().SetMax(max);
        param.SetValue(value);
        param.GetValueChangedEvent().AddListener(&writes);
        param.GetCaptureBeginEvent().AddListener(&begins);
        param.GetCaptureEndEvent().AddListener(&ends);
    }

    Orvel::DataModel::Objects::CCaptureParam param;
    CCounter writes;
    CCounter begins;
    CCounter ends;
};

} // namespace LinkTestSupport
