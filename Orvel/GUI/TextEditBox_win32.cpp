#include "Orvel/GUI/TextEditBox_win32.h"

#include <cstring>

#include "Orvel/GUI/CommonControls_win32.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/NativeControls_win32.h"
#include "Orvel/Graphics/IFont_win32.h"

namespace Orvel::GUI::Widgets
{

namespace
{
constexpr uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr int kIBeamCursor = 12;

bool SameText(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}
} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value)
    : m_value(value), m_valueListener(this, &CTextEditBoxBase::OnValueChanged),
      m_textColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT))),
      m_backgroundColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW))),
      m_textBackgroundColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)))
{
    m_value.GetValueChangedEvent().AddListener(&m_valueListener);
    SetSize(Graphics::C2DSize(75, 23));
    const CCursor beam(GetSystemCursor(kIBeamCursor), CCursor::eShared);
    SetCursor(&beam);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    m_value.GetValueChangedEvent().RemoveListener(&m_valueListener);
    // a capture the box began ends with it
    EndCapture();
    if (HWND window = m_window)
    {
        // the control's own font and brush must not be in use when deleted
        DetachHandle();
        DestroyWindow(window);
    }
    delete m_font;
    m_font = nullptr;
    DeleteBrush();
}

bool CTextEditBoxBase::Create(IWidget* parent)
{
    InitializeCommonControls();
    if (!CreateSystemControl(*this, m_clientEdge ? WS_EX_CLIENTEDGE : 0, "Edit", nullptr, kEditStyle, parent))
        return false;
    HGDIOBJ font = m_font ? static_cast<HGDIOBJ>(m_font->GetHandle()) : GetStockObject(DEFAULT_GUI_FONT);
    SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetControlText(m_value.GetValue());
    SetTabStop(true);
    return m_window != nullptr;
}

void CTextEditBoxBase::SetControlText(const char* text)
{
    if (!m_window || m_updating)
        return;
    // the control's change notifications must not write the text back
    m_updating = true;
    const CLifeToken::CWatch watch(m_life);
    SendMessageA(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    if (watch.IsAlive())
        m_updating = false;
}

void CTextEditBoxBase::Invalidate()
{
    const CLifeToken::CWatch watch(m_life);
    CWidget::Invalidate();
    if (!watch.IsAlive() || m_updating || !m_window)
        return;
    const char* shown = GetText();
    const char* text = m_value.GetValue();
    if (!SameText(shown, text))
        SetControlText(text);
}

void CTextEditBoxBase::OnValueChanged()
{
    Invalidate();
}

const char* CTextEditBoxBase::GetText()
{
    if (!m_window)
    {
        m_buffer.assign(1, '\0');
        return m_buffer.data();
    }
    const auto length = size_t(SendMessageA(m_window, WM_GETTEXTLENGTH, 0, 0));
    if (m_buffer.size() != length + 1)
        m_buffer.assign(length + 1, '\0');
    const auto copied = size_t(SendMessageA(m_window, WM_GETTEXT, WPARAM(m_buffer.size()),
                                            reinterpret_cast<LPARAM>(m_buffer.data())));
    m_buffer[copied < m_buffer.size() ? copied : m_buffer.size() - 1] = '\0';
    return m_buffer.data();
}

void CTextEditBoxBase::WriteText()
{
    if (m_updating || !m_window)
        return;
    m_value.SetValue(GetText());
}

void CTextEditBoxBase::BeginCapture()
{
    if (m_capturing)
        return;
    m_capturing = true;
    m_value.BeginCapture();
}

void CTextEditBoxBase::EndCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    m_value.EndCapture();
}

void CTextEditBoxBase::HandleMessage(INativeEvent& event)
{
    const CLifeToken::CWatch watch(m_life);
    switch (event.GetMessage())
    {
    case WM_SETFOCUS:
        BeginCapture();
        if (!watch.IsAlive())
            return;
        CWidget::HandleMessage(event);
        if (watch.IsAlive())
            event.SetResult(0);
        return;
    case WM_KILLFOCUS:
        WriteText();
        if (!watch.IsAlive())
            return;
        EndCapture();
        if (!watch.IsAlive())
            return;
        CWidget::HandleMessage(event);
        return;
    case WM_CHAR:
        if (event.GetWParam() == 13)
        {
            WriteText();
            if (watch.IsAlive())
                EndCapture();
            if (watch.IsAlive())
                BeginCapture();
            if (watch.IsAlive())
                m_enteredEvent.Notify();
            if (watch.IsAlive())
                event.SetResult(0);
            return;
        }
        if (event.GetWParam() == 9)
        {
            event.SetResult(0);
            return;
        }
        break;
    case kReflectedCommand:
        if (HIWORD(event.GetWParam()) == EN_UPDATE && m_updateOnChange)
        {
            WriteText();
            if (!watch.IsAlive())
                return;
        }
        break;
    case kReflectedColorEdit:
    case kReflectedColorStatic:
    {
        if (reinterpret_cast<HWND>(event.GetLParam()) != m_window || !m_window)
        {
            event.SetResult(0);
            return;
        }
        HDC dc = reinterpret_cast<HDC>(event.GetWParam());
        ::SetTextColor(dc, m_textColor.ToColorRef());
        ::SetBkColor(dc, m_textBackgroundColor.ToColorRef());
        if (!m_brush)
            m_brush = CreateSolidBrush(m_backgroundColor.ToColorRef());
        event.SetResult(reinterpret_cast<LRESULT>(m_brush));
        return;
    }
    case WM_PAINT:
        CWidget::HandleMessage(event);
        if (watch.IsAlive())
            DeleteBrush();
        return;
    case WM_DESTROY:
        // a window destroyed while focused may not report the focus loss
        EndCapture();
        if (!watch.IsAlive())
            return;
        break;
    default:
        break;
    }
    CWidget::HandleMessage(event);
}

void CTextEditBoxBase::SetTextColor(const Graphics::CRGBColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    Invalidate();
}

void CTextEditBoxBase::SetTextBackgroundColor(const Graphics::CRGBColor& color)
{
    if (color == m_textBackgroundColor)
        return;
    m_textBackgroundColor = color;
    Invalidate();
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CRGBColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    DeleteBrush();
    Invalidate();
}

void CTextEditBoxBase::DeleteBrush()
{
    if (m_brush)
        DeleteObject(m_brush);
    m_brush = nullptr;
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
    Graphics::IFont* previous = m_font;
    m_font = font.Clone();
    if (m_window && m_font)
        SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
    delete previous;
}

void CTextEditBoxBase::SelectAll()
{
    if (!m_window)
        return;
    const char* text = m_value.GetValue();
    SendMessageA(m_window, EM_SETSEL, 0, LPARAM(text ? std::strlen(text) : 0));
}

} // namespace Orvel::GUI::Widgets
