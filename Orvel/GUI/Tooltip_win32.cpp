#include "Orvel/GUI/Tooltip_win32.h"

#include <windows.h>

#include <commctrl.h>

#include <new>

#include "Orvel/GUI/CommonControls_win32.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/NativeControls_win32.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Graphics/FontManager_win32.h"
#include "Orvel/Graphics/Font_win32.h"

namespace Orvel::GUI::Widgets
{

namespace
{

constexpr uint32_t kTipStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;
constexpr int32_t kBalloonStyle = 1;
constexpr int kMaxTipWidth = 4096;

// The ANSI tool record: flags, owner window, tool identifier, rectangle,
// instance, text, application value, reserved.
struct CToolRecord
{
    UINT size;
    UINT flags;
    HWND owner;
    UINT_PTR id;
    RECT rect;
    HINSTANCE instance;
    char* text;
    LPARAM value;
    void* reserved;
};
static_assert(sizeof(CToolRecord) == 72, "the ANSI tool record has 72 bytes");

CToolRecord MakeToolRecord(HWND toolWindow, const char* text)
{
    CToolRecord record = {};
    record.size = sizeof record;
    record.owner = toolWindow;
    record.id = reinterpret_cast<UINT_PTR>(toolWindow);
    record.instance = nullptr;
    record.text = const_cast<char*>(text ? text : "");
    return record;
}

Graphics::IFont* CopyDefaultFont()
{
    Graphics::IFont* font = Graphics::CFontManager::GetDefaultFont();
    return font ? font->Clone() : nullptr;
}

} // namespace

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>& text, int32_t style)
    : CWidgetEventsTarget(&m_nativeEventsHandler), m_text(text), m_style(style), m_font(CopyDefaultFont()),
      m_textListener(this, &CTooltipBase::UpdateText),
      m_targetDestroyedListener(this, &CTooltipBase::OnTargetWindowDestroyed),
      m_targetDeletedListener(this, &CTooltipBase::OnTargetDeleted)
{
    m_text.GetValueChangedEvent().AddListener(&m_textListener);
}

CTooltipBase::~CTooltipBase()
{
    StopWatchingTarget();
    const bool hasTool = m_window && SendMessageA(m_window, TTM_GETTOOLCOUNT, 0, 0) > 0;
    if (hasTool && m_toolWindow && IsWindow(m_toolWindow))
    {
        ReleaseListeners();
    }
    else
    {
        delete m_relayListener;
        m_relayListener = nullptr;
        delete m_mouseOverListener;
        m_mouseOverListener = nullptr;
    }
    // the window goes before the font it may use
    if (HWND window = m_window)
    {
        DetachHandle();
        DestroyWindow(window);
    }
    delete m_font;
    m_font = nullptr;
    m_text.GetValueChangedEvent().RemoveListener(&m_textListener);
}

void CTooltipBase::WatchTarget(IWidget* target)
{
    StopWatchingTarget();
    m_targetDestroyedEvent = &target->GetDestroyedEvent();
    m_targetDestroyedEvent->AddListener(&m_targetDestroyedListener);
    if (auto* root = dynamic_cast<CWidgetRoot*>(target))
    {
        m_targetDeletedEvent = &root->GetDestructionEvent();
        m_targetDeletedEvent->AddListener(&m_targetDeletedListener);
    }
}

void CTooltipBase::StopWatchingTarget()
{
    if (m_targetDestroyedEvent)
        m_targetDestroyedEvent->RemoveListener(&m_targetDestroyedListener);
    if (m_targetDeletedEvent)
        m_targetDeletedEvent->RemoveListener(&m_targetDeletedListener);
    m_targetDestroyedEvent = nullptr;
    m_targetDeletedEvent = nullptr;
}

void CTooltipBase::OnTargetWindowDestroyed()
{
    // the tool is gone: so is the tip
    Destroy();
}

void CTooltipBase::OnTargetDeleted()
{
    ReleaseListeners();
    StopWatchingTarget();
    m_target = nullptr;
    m_targetLight = nullptr;
    Destroy();
}

void CTooltipBase::ReleaseListeners()
{
    if (m_target)
    {
        if (m_relayListener)
        {
            Core::TIArgCommand<const IEvent&>* relay = m_relayListener;
            m_target->GetNativeEvents().ReleaseListener(relay, true);
            m_relayListener = nullptr;
        }
        if (m_mouseOverListener && m_targetLight)
        {
            Core::ICommand* mouseOver = m_mouseOverListener;
            m_target->GetMouseOverChangedEvent().ReleaseListener(mouseOver, true);
            m_mouseOverListener = nullptr;
        }
    }
    delete m_relayListener;
    m_relayListener = nullptr;
    delete m_mouseOverListener;
    m_mouseOverListener = nullptr;
}

bool CTooltipBase::Create(IWidget* owner)
{
    Destroy();
    SetVisible(false);
    if (!owner || !owner->GetHandle())
        return false;
    InitializeCommonControls();
    const uint32_t style = kTipStyle | (m_style == kBalloonStyle ? TTS_BALLOON : 0);
    if (!CreateSystemControl(*this, 0, TOOLTIPS_CLASSA, nullptr, style, owner) || !m_window)
        return false;
    if (m_fontSet && m_font)
        SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
    m_toolWindow = owner->GetHandle();
    CToolRecord record = MakeToolRecord(m_toolWindow, "No text");
    record.flags = TTF_IDISHWND | TTF_TRANSPARENT;
    SendMessageA(m_window, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&record));
    UpdateText();
    SendMessageA(m_window, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    ApplyStoredSettings();
    return true;
}

void CTooltipBase::ApplyStoredSettings()
{
    if (m_showTime >= 0)
        SetShowTime(m_showTime);
    if (m_delay >= 0)
        SetDelay(m_delay);
    if (m_textColorSet)
        SetTextColor(m_textColor);
    if (m_backgroundColorSet)
        SetBackgroundColor(m_backgroundColor);
}

bool CTooltipBase::CreateInWidget(IWidget* target)
{
    if (!Create(target))
        return false;
    m_relayListener =
        new (std::nothrow) Core::TArgCommand<CTooltipBase, const IEvent&>(this, &CTooltipBase::RelayEvent);
    target->GetNativeEvents().AddListener(m_relayListener);
    m_target = target;
    m_targetLight = nullptr;
    WatchTarget(target);
    target->SetMouseSensitive(true);
    return m_window != nullptr;
}

bool CTooltipBase::CreateOverLightWidget(ILightWidget* target)
{
    Destroy();
    IWidget* host = target ? target->GetHost() : nullptr;
    if (!host || !Create(host))
        return false;
    m_relayListener =
        new (std::nothrow) Core::TArgCommand<CTooltipBase, const IEvent&>(this, &CTooltipBase::RelayEvent);
    target->GetNativeEvents().AddListener(m_relayListener);
    m_mouseOverListener =
        new (std::nothrow) Core::TCommand<CTooltipBase>(this, &CTooltipBase::OnTargetMouseOverChanged);
    target->GetMouseOverChangedEvent().AddListener(m_mouseOverListener);
    m_targetLight = target;
    m_target = target;
    target->SetMouseSensitive(true);
    return true;
}

void CTooltipBase::OnDestroy(const IEvent& event)
{
    ReleaseListeners();
    StopWatchingTarget();
    CWidgetEventsTarget::OnDestroy(event);
}

void CTooltipBase::SetFont(const Graphics::IFont& font)
{
    m_fontSet = true;
    m_fontSource = nullptr;
    Graphics::IFont* previous = m_font;
    m_font = font.Clone();
    if (m_window && m_font)
        SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
    delete previous;
}

Graphics::IFont* CTooltipBase::GetFont()
{
    if (!m_window)
        return m_font;
    auto handle = reinterpret_cast<HFONT>(SendMessageA(m_window, WM_GETFONT, 0, 0));
    if (!handle || handle == m_fontSource || (m_font && handle == m_font->GetHandle()))
        return m_font;
    // the description of the window's font; the handle stays the window's
    Graphics::CFont reader(handle);
    reader.Detach();
    auto* font = new (std::nothrow) Graphics::CFont(reader);
    if (font)
    {
        delete m_font;
        m_font = font;
        m_fontSource = handle;
    }
    return m_font;
}

void CTooltipBase::SetShowTime(int32_t milliseconds)
{
    m_showTime = milliseconds;
    if (m_window)
        SendMessageA(m_window, TTM_SETDELAYTIME, TTDT_AUTOPOP, LPARAM(milliseconds));
}

void CTooltipBase::SetDelay(int32_t milliseconds)
{
    m_delay = milliseconds;
    if (!m_window)
        return;
    SendMessageA(m_window, TTM_SETDELAYTIME, TTDT_INITIAL, LPARAM(milliseconds));
    SendMessageA(m_window, TTM_SETDELAYTIME, TTDT_RESHOW, LPARAM(milliseconds));
}

void CTooltipBase::SetTextColor(const Graphics::CRGBColor& color)
{
    m_textColor = color;
    m_textColorSet = true;
    if (m_window)
        SendMessageA(m_window, TTM_SETTIPTEXTCOLOR, WPARAM(color.ToColorRef()), 0);
}

void CTooltipBase::SetBackgroundColor(const Graphics::CRGBColor& color)
{
    m_backgroundColor = color;
    m_backgroundColorSet = true;
    if (m_window)
        SendMessageA(m_window, TTM_SETTIPBKCOLOR, WPARAM(color.ToColorRef()), 0);
}

void CTooltipBase::UpdateText()
{
    if (!m_window || !m_toolWindow)
        return;
    CToolRecord record = MakeToolRecord(m_toolWindow, m_text.GetValue());
    SendMessageA(m_window, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&record));
}

IWidget* CTooltipBase::GetToolWidget()
{
    if (!m_window || SendMessageA(m_window, TTM_GETTOOLCOUNT, 0, 0) == 0 || !m_toolWindow)
        return nullptr;
    return CWidgetAdapter::WidgetFromHandle(m_toolWindow);
}

void CTooltipBase::Activate(bool active)
{
    if (m_window)
        SendMessageA(m_window, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

void CTooltipBase::RelayEvent(const IEvent& event)
{
    const uint32_t message = event.GetNativeEvent().GetMessage();
    if (message == 0 || message < WM_MOUSEMOVE || message > WM_MOUSELEAVE || !m_window)
        return;
    const CLifeToken::CWatch watch(m_life);
    MSG relayed = {};
    relayed.hwnd = m_toolWindow;
    relayed.message = WM_MOUSEMOVE;
    switch (message)
    {
    case WM_MOUSEMOVE:
        SendMessageA(m_window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!m_showOnClick)
        {
            Activate(false);
            return;
        }
        Activate(true);
        if (watch.IsAlive() && m_window)
            SendMessageA(m_window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Activate(true);
        return;
    case WM_MOUSELEAVE:
        Activate(false);
        if (watch.IsAlive())
            Activate(true);
        return;
    default:
        return;
    }
}

void CTooltipBase::OnTargetMouseOverChanged()
{
    if (!m_target || m_target->IsMouseOver())
        return;
    const CLifeToken::CWatch watch(m_life);
    Activate(false);
    if (watch.IsAlive())
        Activate(true);
}

// ---- CTooltip ----------------------------------------------------------------

CTooltip::CTooltip(int32_t style) : Core::THolder<DataModel::CCaptureText>(""), CTooltipBase(GetHeld(), style)
{
}

CTooltip::~CTooltip() {}

} // namespace Orvel::GUI::Widgets
