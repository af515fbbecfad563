#pragma once

#include <vector>

#include "Orvel/Containers/Iterator.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Value.h"
#include "Orvel/DataModel/MultipleCaptureObjectLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Reverse.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

typedef Containers::TIConstIterator<Core::TIConstValue<float>> TParamValuesIterator;

// A combining function: walks the values (MoveFirst, IsEnd, GetCurrent,
// MoveNext) and returns one value.
typedef float (*TParamMuxFunction)(TParamValuesIterator& values);

// The combining functions. "max" and "min" give 0 and "mean" 0 for no value;
// the comparisons give 1 when every value compares as named with the next
// (so also for one value or none), else 0.
namespace ParamMux
{
float Max(TParamValuesIterator& values);
float Min(TParamValuesIterator& values);
float Mean(TParamValuesIterator& values);
float NegMax(TParamValuesIterator& values);
float NegMin(TParamValuesIterator& values);
float NegMean(TParamValuesIterator& values);
float Increasing(TParamValuesIterator& values);
float NonDecreasing(TParamValuesIterator& values);
float Decreasing(TParamValuesIterator& values);
float NonIncreasing(TParamValuesIterator& values);
float Equal(TParamValuesIterator& values);

// The function a skin's "mux_function" names: "max", "min", "mean", "-max",
// "-min", "-mean", "<", "<=", ">", ">=", "="; any other name and null give
// "mean".
TParamMuxFunction FromName(const char* name);
} // namespace ParamMux

typedef TMultipleCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                   TICaptureObject<float, IConstParamInfo>>
    CMultipleCaptureParamLinkBase;

// A multiple link of float parameters. An update combines the source values
// (each normalized to its own range when normalized), passes the result
// through the response function, clamps it to 0..1 when normalized, reverses
// it (1 - u) when reversed, and writes it into every target but the source
// that changed (normalized: mapped into each target's own range).
//
// Trigger bounds: a source outside an active bound (compared normalized when
// normalized) does not run the link; an update without a source (enabling,
// a setter, adding a target) with a bound active writes only the targets that
// are themselves outside the bounds.
class CMultipleCaptureParamLink : public CMultipleCaptureParamLinkBase, public virtual IReverse
{
public:
    // Combining function "max", identity response, no bound active.
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    // Null leaves the link without a function: it then writes nothing.
    void SetMuxFunction(TParamMuxFunction function);
    TParamMuxFunction GetMuxFunction() const { return muxFunction; }

    void SetNormalized(bool normalized);
    bool IsNormalized() const { return normalized; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChangedEvent; }

    // Store a bound only; a bound counts once its flag is set.
    void SetTriggerMin(float value) { triggerMin = value; }
    void SetTriggerMax(float value) { triggerMax = value; }
    void SetTriggerMinActive(bool active) { triggerMinSet = active; }
    void SetTriggerMaxActive(bool active) { triggerMaxSet = active; }
    float GetTriggerMin() const { return triggerMin; }
    float GetTriggerMax() const { return triggerMax; }
    bool IsTriggerMinActive() const { return triggerMinSet; }
    bool IsTriggerMaxActive() const { return triggerMaxSet; }

    // Runs the link without a source, unless trigger-on-modify.
    void Refresh();

    void Update(SourceType* source) override;

private:
    float Normalized(const SourceType& object) const;
    bool FailsTrigger(const SourceType& object) const;

    const Math::IFunction* responseFunction;
    bool reverse = false;
    TParamMuxFunction muxFunction;
    Core::CEventProvider reverseChangedEvent;
    bool normalized = false;
    float triggerMin = 0.0f;
    float triggerMax = 0.0f;
    bool triggerMinSet = false;
    bool triggerMaxSet = false;
    // The normalized source values of the update in progress.
    std::vector<Core::TValue<float>> normalizedValues;
};

} // namespace Orvel::DataModel::Objects
