#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Layout/ILayoutOptions.h"

namespace Orvel::Layout
{

// The options of a child: centered both ways, no absolute position, no ratio,
// no flex. A copy takes the nine values and gets its own, empty changed event.
class CLayoutOptions : public virtual ILayoutOptions
{
public:
    CLayoutOptions() = default;
    CLayoutOptions(const CLayoutOptions& other);
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;
    ~CLayoutOptions() override {}

    void SetVAlign(int32_t align) override;
    void SetHAlign(int32_t align) override;
    void SetHPosition(int32_t x) override;
    void SetVPosition(int32_t y) override;
    void SetWidthRatio(float ratio) override;
    void SetHeightRatio(float ratio) override;
    void SetFlex(float flex) override;
    Core::Align::EVAlign GetVAlign() const override { return static_cast<Core::Align::EVAlign>(vAlign); }
    Core::Align::EHAlign GetHAlign() const override { return static_cast<Core::Align::EHAlign>(hAlign); }
    int32_t GetHPosition() const override { return xPosition; }
    int32_t GetVPosition() const override { return yPosition; }
    float GetWidthRatio() const override { return widthRatio; }
    float GetHeightRatio() const override { return heightRatio; }
    float GetFlex() const override { return flex; }
    Core::IEventProvider& GetChangedEvents() override { return changedEvents; }

    // Read by the layout algorithms only.
    bool IsHPositionSet() const { return xPositionSet; }
    bool IsVPositionSet() const { return yPositionSet; }

private:
    int32_t hAlign = Core::Align::eHCenter;
    int32_t vAlign = Core::Align::eVCenter;
    int32_t xPosition = 0;
    int32_t yPosition = 0;
    bool xPositionSet = false;
    bool yPositionSet = false;
    float widthRatio = -1.0f;
    float heightRatio = -1.0f;
    float flex = 0.0f;
    Core::CEventProvider changedEvents;
};

} // namespace Orvel::Layout
