#pragma once

#include <cstdint>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Update.h"
#include "Orvel/Core/Value.h"
#include "Orvel/GUI/ILightWidget.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace PushableWidget
{
// The state of an operable widget; also the index of the state's image.
enum EStateValue : int32_t
{
    eDisabled = 0,
    eNormal = 1,
    eFocus = 2,
    eMouseOver = 3,
    ePushed = 4
};
constexpr int32_t StateCount = 5;
} // namespace PushableWidget

namespace InactiveWidget
{
// The state of a display-only widget; also the index of its image.
enum EStateValue : int32_t
{
    eDisabled = 0,
    eNormal = 1
};
constexpr int32_t StateCount = 2;
} // namespace InactiveWidget

// The interaction state of an operable widget: disabled, else pushed, else
// mouse over, else focused, else normal. Recomputed whenever the widget's own
// state changes and whenever the pushed flag changes. The widget owns the
// state and outlives it.
class CPushableWidgetState : public Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>,
                             public virtual Core::IUpdate
{
public:
    explicit CPushableWidgetState(GUI::ILightWidget& widget);
    CPushableWidgetState(const CPushableWidgetState&) = delete;
    CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;
    ~CPushableWidgetState() override;

    // Recomputes (and notifies) only when the flag changes.
    void SetPushed(bool pushed);
    bool IsPushed() const { return pushed; }

    // IUpdate
    void Update() override;

private:
    GUI::ILightWidget& widget;
    bool pushed = false;
    Core::TCommand<Core::IUpdate> updateCommand;
};

// The state of a display-only widget: 1 while the widget is enabled, else 0.
class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>,
                             public virtual Core::IUpdate
{
public:
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);
    CInactiveWidgetState(const CInactiveWidgetState&) = delete;
    CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;
    ~CInactiveWidgetState() override;

    // IUpdate
    void Update() override;

private:
    GUI::ILightWidget& widget;
    Core::TCommand<Core::IUpdate> updateCommand;
};

} // namespace Orvel::DataModel::GUIWidgets
