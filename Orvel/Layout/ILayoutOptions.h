#pragma once

#include <cstdint>

#include "Orvel/Core/Align.h"
#include "Orvel/Core/IEventProvider.h"

namespace Orvel::Layout
{

// The options of one child inside its group. Every setter that changes a
// value notifies the changed event (through which the owning group relayouts).
class ILayoutOptions
{
public:
    // Vertical alignment in the space the group gives the child (0 top,
    // 1 center, 2 bottom; other values are stored unchanged).
    virtual void SetVAlign(int32_t align) = 0;
    // Horizontal alignment (0 left, 1 center, 2 right).
    virtual void SetHAlign(int32_t align) = 0;
    // Absolute x relative to the group's origin; marks the x position as set.
    virtual void SetHPosition(int32_t x) = 0;
    // Absolute y; marks the y position as set.
    virtual void SetVPosition(int32_t y) = 0;
    // Width as a fraction of the group's inner width; negative: not used.
    virtual void SetWidthRatio(float ratio) = 0;
    // Height as a fraction of the group's inner height; negative: not used.
    virtual void SetHeightRatio(float ratio) = 0;
    // Share of the free extent along the group's axis; 0: none.
    virtual void SetFlex(float flex) = 0;
    virtual Core::Align::EVAlign GetVAlign() const = 0;
    virtual Core::Align::EHAlign GetHAlign() const = 0;
    virtual int32_t GetHPosition() const = 0;
    virtual int32_t GetVPosition() const = 0;
    virtual float GetWidthRatio() const = 0;
    virtual float GetHeightRatio() const = 0;
    virtual float GetFlex() const = 0;
    virtual Core::IEventProvider& GetChangedEvents() = 0;
    virtual ~ILayoutOptions() {}
};

} // namespace Orvel::Layout
