#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Reverse.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Controls
{

// The mapping between a parameter value and a normalized widget position
// (0 at the low end and 1 at the high end of the visible window): positions
// count, response curve and inverse, logarithmic scale, reverse, zoom and
// offset. Every setting change notifies the configuration-changed event.
class IParamViewerConfig : public virtual IReverse
{
public:
    virtual const Objects::IConstParamInfo& GetParamInfo() = 0;
    // Neither function is copied or owned; ValueToPosition uses the inverse,
    // PositionToValue the curve.
    virtual void SetResponseFunctions(const Math::IFunction& curve, const Math::IFunction& inverse) = 0;
    virtual void SetResponseCurve(int index) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() = 0;
    virtual void SetOffset(float offset) = 0;
    virtual float GetOffset() = 0;
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool GetZoomPositions() = 0;
    virtual void SetPositionsCount(int count) = 0;
    virtual int GetPositionsCount() = 0;
    virtual float GetVisiblePositionsCount() = 0;
    virtual void ResetPositionsCount() = 0;
    virtual float GetDefaultPosition(bool clamp) = 0;
    virtual float GetMinPosition(bool clamp) = 0;
    virtual float GetMaxPosition(bool clamp) = 0;
    virtual float ValueToPosition(float value, bool clamp) = 0;
    virtual float PositionToValue(float position) = 0;
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual Core::IEventProvider& GetOffsetChangedEvent() = 0;
    virtual Core::IEventProvider& GetParamChangedEvent() = 0;
};

// The viewer configuration over a descriptor, which it follows (not owned;
// it must outlive the configuration or be replaced by Connect first).
//
// Positions count: -1 is continuous; a discrete descriptor (switch, trigger,
// whole number or list) limits the count to its natural count (2 for a
// switch or trigger, one per whole number of the range otherwise).
//
// Values the mapping cannot place give finite results: a NaN value maps to
// the low end, a NaN position is taken as 0; with log scale over a range that
// includes or crosses zero every value maps to normalized 0 and every
// position to the value 0, and a value on the other side of zero than the
// range maps to the range's end nearest zero.
class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
    explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
    ~CParamViewerConfig() override;

    // Follows another descriptor; notifies configuration-changed, then
    // descriptor-replaced.
    void Connect(const Objects::IConstParamInfo& info);
    // Re-reads range and natural count from the descriptor; notifies
    // configuration-changed.
    void UpdateFromParamInfo();
    // Stores a count (limited by the descriptor's kind) without notifying.
    virtual void StorePositionsCount(int count);

    // IReverse
    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChangedEvent; }

    // IParamViewerConfig
    const Objects::IConstParamInfo& GetParamInfo() override { return *info; }
    void SetResponseFunctions(const Math::IFunction& curve, const Math::IFunction& inverse) override;
    void SetResponseCurve(int index) override;
    void SetLogScale(bool logScale) override;
    void SetZoom(float zoom) override;
    float GetZoom() override { return zoom; }
    void SetOffset(float offset) override;
    float GetOffset() override { return offset; }
    void SetZoomPositions(bool zoomPositions) override;
    bool GetZoomPositions() override { return zoomPositions; }
    void SetPositionsCount(int count) override;
    int GetPositionsCount() override;
    float GetVisiblePositionsCount() override;
    void ResetPositionsCount() override;
    float GetDefaultPosition(bool clamp) override;
    float GetMinPosition(bool clamp) override;
    float GetMaxPosition(bool clamp) override;
    float ValueToPosition(float value, bool clamp) override;
    float PositionToValue(float position) override;
    Core::IEventProvider& GetConfigChangedEvent() override { return configChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() override { return zoomChangedEvent; }
    Core::IEventProvider& GetOffsetChangedEvent() override { return offsetChangedEvent; }
    Core::IEventProvider& GetParamChangedEvent() override { return paramChangedEvent; }

protected:
    // The natural positions count of the current descriptor.
    int GetNaturalPositionsCount() const;
    // The stored (not zoomed) count.
    int GetStoredPositionsCount() const { return positionsCount; }

private:
    // True when the log scale can place values: a range on one side of zero.
    bool IsLogRangeUsable() const;

    int positionsCount = -1;
    bool reverse = false;
    bool logScale = false;
    const Objects::IConstParamInfo* info;
    Core::CEventProvider reverseChangedEvent;
    Core::CEventProvider zoomChangedEvent;
    Core::CEventProvider offsetChangedEvent;
    Core::CEventProvider configChangedEvent;
    Core::CEventProvider paramChangedEvent;
    const Math::IFunction* curve;
    const Math::IFunction* inverse;
    float zoom = 1.0f;
    float offset = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    float linearFactor = 0.0f;
    float logFactor = 0.0f;
    float rangeRatio = 0.0f;
    float zoomShift = 0.0f;
    float inverseZoom = 1.0f;
    Core::TCommand<CParamViewerConfig> infoListener;
    bool zoomPositions = true;
};

} // namespace Orvel::DataModel::Controls
