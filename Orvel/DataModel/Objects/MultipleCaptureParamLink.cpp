/*
 * Combines the values of several float parameters into one number and writes it to the target
 * parameters of a link. The combining functions see the values only through an iterator, which
 * walks either the sources themselves or a list of their normalized values. Update carries the
 * data through the trigger test, the combining function, the response function, clamping and
 * reversal to the targets. SetMuxFunction, SetNormalized and SetReverse store their setting before
 * they ask for a rerun, so that run already uses it.
 */
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"

#include <cstring>

#include "Orvel/Math/Function.h"

namespace Orvel::DataModel::Objects
{

namespace
{

// The sources of a link, or a list of plain values, walked in order.
class CValuesIterator : public virtual TParamValuesIterator
{
public:
    // Each constructor sets one of the two pointers and leaves the other null, and the methods
    // choose the list by testing link. Only the address is kept, so the link or vector must
    // outlive the iterator.
    explicit CValuesIterator(const CMultipleCaptureParamLink& link) : link(&link) {}
    explicit CValuesIterator(const std::vector<Core::TValue<float>>& values) : values(&values) {}

    bool IsEnd() const override { return index >= Count(); }
    void SetEnd() override { index = Count(); }
    void MoveFirst() override { index = 0; }
    void MoveNext() override
    {
        if (index < Count())
            ++index;
    }
    const Core::TIConstValue<float>* GetCurrent() const override
    {
        if (IsEnd())
            return nullptr;
        if (link)
            return link->GetSource(index);
        return &(*values)[static_cast<std::size_t>(index)];
    }

private:
    int Count() const { return link ? link->GetSourcesCount() : static_cast<int>(values->size()); }

    const CMultipleCaptureParamLink* link = nullptr;
    const std::vector<Core::TValue<float>>* values = nullptr;
    int index = 0;
};

// Tests neighbouring pairs only and stops at the first that fails: with "<", the values 1, 3, 2
// pass at 1, 3 and give 0 at 3, 2. A NaN makes its pair fail, since each comparison passed in is
// false for NaN.
float Compare(TParamValuesIterator& values, bool (*holds)(float, float))
{
    values.MoveFirst();
    if (values.IsEnd())
        return 1.0f;
    float previous = values.GetCurrent()->GetValue();
    for (values.MoveNext(); !values.IsEnd(); values.MoveNext())
    {
        const float current = values.GetCurrent()->GetValue();
        if (!holds(previous, current))
            return 0.0f;
        previous = current;
    }
    return 1.0f;
}

} // namespace

namespace ParamMux
{

float Max(TParamValuesIterator& values)
{
    values.MoveFirst();
    if (values.IsEnd())
        return 0.0f;
    float result = values.GetCurrent()->GetValue();
    for (values.MoveNext(); !values.IsEnd(); values.MoveNext())
    {
        const float value = values.GetCurrent()->GetValue();
        if (value > result)
            result = value;
    }
    return result;
}

float Min(TParamValuesIterator& values)
{
    values.MoveFirst();
    if (values.IsEnd())
        return 0.0f;
    float result = values.GetCurrent()->GetValue();
    for (values.MoveNext(); !values.IsEnd(); values.MoveNext())
    {
        const float value = values.GetCurrent()->GetValue();
        // Unlike value < result, the negated test also holds when either side is NaN: a NaN is
        // taken over, and the next value then replaces it.
        if (!(value >= result))
            result = value;
    }
    return result;
}

float Mean(TParamValuesIterator& values)
{
    float sum = 0.0f;
    int count = 0;
    for (values.MoveFirst(); !values.IsEnd(); values.MoveNext())
    {
        sum += values.GetCurrent()->GetValue();
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

float NegMax(TParamValuesIterator& values)
{
    return -Max(values);
}

float NegMin(TParamValuesIterator& values)
{
    return -Min(values);
}

float NegMean(TParamValuesIterator& values)
{
    return -Mean(values);
}

float Increasing(TParamValuesIterator& values)
{
    return Compare(values, [](float a, float b) { return a < b; });
}

float NonDecreasing(TParamValuesIterator& values)
{
    return Compare(values, [](float a, float b) { return a <= b; });
}

float Decreasing(TParamValuesIterator& values)
{
    return Compare(values, [](float a, float b) { return a > b; });
}

float NonIncreasing(TParamValuesIterator& values)
{
    return Compare(values, [](float a, float b) { return a >= b; });
}

float Equal(TParamValuesIterator& values)
{
    return Compare(values, [](float a, float b) { return a == b; });
}

// Names are matched exactly by strcmp. The fallback is Mean, whereas a newly constructed link
// starts with Max.
TParamMuxFunction FromName(const char* name)
{
    static const struct
    {
        const char* name;
        TParamMuxFunction function;
    } table[] = {{"max", &Max},      {"min", &Min},          {"mean", &Mean},    {"-max", &NegMax},
                 {"-min", &NegMin},  {"-mean", &NegMean},    {"<", &Increasing}, {"<=", &NonDecreasing},
                 {">", &Decreasing}, {">=", &NonIncreasing}, {"=", &Equal}};
    if (name)
        for (const auto& entry : table)
            if (std::strcmp(entry.name, name) == 0)
                return entry.function;
    return &Mean;
}

} // namespace ParamMux

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : responseFunction(&Math::CIdentityFunction::GetSharedInstance()), muxFunction(&ParamMux::Max)
{
}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() {}

void CMultipleCaptureParamLink::SetMuxFunction(TParamMuxFunction function)
{
    // There is no test for an unchanged function, so setting the same one again also asks for a
    // rerun.
    muxFunction = function;
    RefreshAfterSetting();
}

void CMultipleCaptureParamLink::SetNormalized(bool value)
{
    if (value == normalized)
        return;
    normalized = value;
    RefreshAfterSetting();
}

void CMultipleCaptureParamLink::SetReverse(bool value)
{
    if (value == reverse)
        return;
    reverse = value;
    RefreshAfterSetting();
    // Sent after the rerun, so when the link does run, a listener that reads the targets finds the
    // reversed values.
    reverseChangedEvent.Notify();
}

void CMultipleCaptureParamLink::Refresh()
{
    if (!triggerOnModify)
        RunUpdate(nullptr);
}

// Maps the value so that the object's minimum becomes 0 and its maximum 1, without clamping: in a
// range of 10 to 20, 15 gives 0.5 and 25 gives 1.5. When both ends are equal the division by zero
// is skipped and the plain offset from the minimum remains.
float CMultipleCaptureParamLink::Normalized(const SourceType& object) const
{
    float value = object.GetValue();
    if (!normalized)
        return value;
    const IConstParamInfo& info = object.GetInfo();
    value -= info.GetMin();
    if (info.GetMax() != info.GetMin())
        value /= info.GetMax() - info.GetMin();
    return value;
}

// Both comparisons are strict, so a value exactly on a bound passes, and so does a NaN.
bool CMultipleCaptureParamLink::FailsTrigger(const SourceType& object) const
{
    const float value = Normalized(object);
    return (triggerMinSet && value < triggerMin) || (triggerMaxSet && value > triggerMax);
}

void CMultipleCaptureParamLink::Update(SourceType* source)
{
    if (source && FailsTrigger(*source))
        return;
    const int count = GetSourcesCount();
    if (count == 0 || !muxFunction)
        return;

    float combined;
    if (!normalized)
    {
        CValuesIterator values(*this);
        combined = muxFunction(values);
    }
    else
    {
        // One slot for each source, so the combining function sees the normalized values in source
        // order. The vector is a member, which lets later updates reuse its storage.
        normalizedValues.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            normalizedValues[static_cast<std::size_t>(i)].SetValue(Normalized(*GetSource(i)));
        CValuesIterator values(normalizedValues);
        combined = muxFunction(values);
    }

    // The response function runs before the clamp, so whatever it returns is still forced into 0
    // to 1 when normalized.
    combined = responseFunction->Evaluate(combined);
    if (normalized)
    {
        if (combined > 1.0f)
            combined = 1.0f;
        else if (!(combined >= 0.0f))
            combined = 0.0f;
    }
    // This applies without normalization too: a combined value of 5 becomes -4.
    if (reverse)
        combined = 1.0f - combined;

    const bool anyBound = triggerMinSet || triggerMaxSet;
    for (int i = 0; i < GetTargetsCount(); ++i)
    {
        TargetType* target = GetTarget(i);
        if (IsSourceFace(target, source))
            continue;
        // FailsTrigger reads the target's present value, so the test has to come before the write.
        // With only a maximum of 10 active, a target at 12 is written and one at 8 keeps its
        // value.
        if (!source && anyBound && !FailsTrigger(*target))
            continue;
        if (normalized)
        {
            // The inverse of Normalized, using the target's own range: 0.5 becomes 150 in a range
            // of 100 to 200.
            const IConstParamInfo& info = target->GetInfo();
            target->SetValue(info.GetMin() + combined * (info.GetMax() - info.GetMin()));
        }
        else
            target->SetValue(combined);
    }
}

} // namespace Orvel::DataModel::Objects
