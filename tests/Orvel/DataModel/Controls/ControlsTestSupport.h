/*
 * Turns events into data a test can compare: a count, or a list of strings in the order the events
 * fired. Listeners that share one journal show how different events interleave, which separate
 * counters can't. The parameter wrapper ties three such listeners to one parameter for its own
 * lifetime and keeps the value seen at each write.
 */
#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

#include <string>
#include <vector>

namespace ControlsTestSupport
{

using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CParamInfo;

// Counts its executions.
class CCounter : public virtual Orvel::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Appends its name to a shared journal on every execution.
class CJournalEntry : public virtual Orvel::Core::ICommand
{
public:
    CJournalEntry(std::vector<std::string>& journal, const char* name) : journal(journal), name(name) {}
    void Execute() override { journal.push_back(name); }

private:
    // Held by reference, so the journal has to outlive the entry; entries given the same journal
    // append to it in firing order.
    std::vector<std::string>& journal;
    std::string name;
};

// A descriptor of the given kind and range.
inline void Describe(CParamInfo& info, int kind, float min, float max, float defaultValue = 0.0f)
{
    info.SetType(kind);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
}

// A model parameter whose writes and captures are written into a journal:
// "begin", "end", and each value written as its number.
class CJournaledParam
{
public:
    CJournaledParam(int kind, float min, float max, float value = 0.0f, float defaultValue = 0.0f)
        : begin(journal, "begin"), end(journal, "end"), write(*this)
    {
        Describe(param.GetOwnInfo(), kind, min, max, defaultValue);
        param.SetValue(value);
        // Listeners are attached only once the range and the starting value are in place, so the
        // setup itself leaves no entries.
        param.GetValueChangedEvent().AddListener(&write);
        param.GetCaptureBeginEvent().AddListener(&begin);
        param.GetCaptureEndEvent().AddListener(&end);
    }
    ~CJournaledParam()
    {
        param.GetValueChangedEvent().RemoveListener(&write);
        param.GetCaptureBeginEvent().RemoveListener(&begin);
        param.GetCaptureEndEvent().RemoveListener(&end);
    }

    int Count(const char* entry) const
    {
        int n = 0;
        for (const std::string& e : journal)
            n += e == entry ? 1 : 0;
        return n;
    }

    CCaptureParam param;
    // Declared above the listeners, which bind a reference to it when they are constructed.
    std::vector<std::string> journal;
    std::vector<float> values;

private:
    class CWrite : public virtual Orvel::Core::ICommand
    {
    public:
        explicit CWrite(CJournaledParam& owner) : owner(owner) {}
        void Execute() override
        {
            // Reads the value back, so the record holds what the parameter reports, not the number
            // passed to SetValue.
            owner.values.push_back(owner.param.GetValue());
            owner.journal.push_back("value");
        }

    private:
        CJournaledParam& owner;
    };

    CJournalEntry begin;
    CJournalEntry end;
    CWrite write;
};

} // namespace ControlsTestSupport
