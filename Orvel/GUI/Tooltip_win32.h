#pragma once

#include <cstdint>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Holder.h"
#include "Orvel/Core/Value.h"
#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{
class IFont;
}

namespace Orvel::GUI
{
class ILightWidget;
}

namespace Orvel::GUI::Widgets
{

// A tooltip over one target widget (native or light) that shows the text of a
// text value (not owned) and follows its changes. The target's mouse messages
// are relayed to the tooltip window. Font, colours and delays set before the
// window exists are applied when it is created.
class CTooltipBase : public CWidget, private CWidgetEventsTarget
{
public:
    // style 1: balloon tip; any other value: rectangular tip.
    CTooltipBase(Core::TIConstValue<const char*>& text, int32_t style);
    ~CTooltipBase() override;

    // Attaches to a native widget that has a window; true when the tooltip
    // window exists.
    bool CreateInWidget(IWidget* target) override;
    // Attaches to a light widget; its host window is the tool. False without host.
    bool CreateOverLightWidget(ILightWidget* target) override;
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    void SetFont(const Graphics::IFont& font);
    // The font the tooltip window uses.
    Graphics::IFont* GetFont();
    void SetShowOnClick(bool showOnClick) { m_showOnClick = showOnClick; }
    bool IsShowOnClick() const { return m_showOnClick; }
    // How long a tip stays shown (ms).
    void SetShowTime(int32_t milliseconds);
    // The initial and the reshow delay (ms).
    void SetDelay(int32_t milliseconds);
    void SetTextColor(const Graphics::CRGBColor& color);
    void SetBackgroundColor(const Graphics::CRGBColor& color);
    // Gives the text's current value to the tool.
    void UpdateText();
    // The widget of the tool window; null without tool.
    IWidget* GetToolWidget();
    int32_t GetStyle() const { return m_style; }

    // What the target reports on its native-events provider.
    void RelayEvent(const IEvent& event);

private:
    bool Create(IWidget* owner);
    void OnTargetMouseOverChanged();
    void OnDestroy(const IEvent& event) override;
    void ReleaseListeners();
    // Watches the native target: its window's destruction takes the tooltip
    // window along, its deletion makes the tooltip forget it.
    void WatchTarget(IWidget* target);
    void StopWatchingTarget();
    void OnTargetWindowDestroyed();
    void OnTargetDeleted();
    void Activate(bool active);
    void ApplyStoredSettings();

    Core::TArgCommand<CTooltipBase, const IEvent&>* m_relayListener = nullptr;
    Core::TCommand<CTooltipBase>* m_mouseOverListener = nullptr;
    HWND m_toolWindow = nullptr;
    Core::TIConstValue<const char*>& m_text;
    int32_t m_style;
    bool m_showOnClick = false;
    Graphics::IFont* m_font;
    bool m_fontSet = false;
    // the window font whose description the font object copies
    HFONT m_fontSource = nullptr;
    IWidgetBase* m_target = nullptr;
    ILightWidget* m_targetLight = nullptr;
    Core::TCommand<CTooltipBase> m_textListener;
    Core::TCommand<CTooltipBase> m_targetDestroyedListener;
    Core::TCommand<CTooltipBase> m_targetDeletedListener;
    Core::IEventProvider* m_targetDestroyedEvent = nullptr;
    Core::IEventProvider* m_targetDeletedEvent = nullptr;
    // settings given before the window existed (-1: not set)
    int32_t m_showTime = -1;
    int32_t m_delay = -1;
    bool m_textColorSet = false;
    bool m_backgroundColorSet = false;
    Graphics::CRGBColor m_textColor;
    Graphics::CRGBColor m_backgroundColor;
};

// A tooltip with a text of its own (empty at first).
class CTooltip : private Core::THolder<DataModel::CCaptureText>, public CTooltipBase
{
public:
    explicit CTooltip(int32_t style);
    ~CTooltip() override;

    void SetText(const char* text) { GetHeld().SetValue(text); }
    const char* GetText() const { return GetHeld().GetValue(); }
};

} // namespace Orvel::GUI::Widgets
