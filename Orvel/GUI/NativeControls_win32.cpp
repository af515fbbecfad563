/*
 * Wraps the system's button, check box, combo box and tab controls as widgets, and adds a
 * scrolling pane built on the toolkit's own window. Setters store their state so that it can be
 * used before the window exists, and the Create methods apply what was stored. A control's
 * notifications go to its parent window and come back to HandleMessage as reflected messages,
 * which turn into events or handler calls. A listener may delete the widget during such a call, so
 * code that continues afterwards first asks a CWatch taken on m_life.
 */
#include "Orvel/GUI/NativeControls_win32.h"

#include <windows.h>

#include <commctrl.h>

#include "Orvel/GUI/CommonControls_win32.h"
#include "Orvel/Graphics/IFont_win32.h"
#include "Orvel/System/ActivationContext_win32.h"

namespace Orvel::GUI::Widgets
{

namespace
{

constexpr uint32_t kButtonStyle = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
// The auto style makes the control flip its own check mark on a click, so no code here sets it.
constexpr uint32_t kCheckBoxStyle = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr uint32_t kDropDownListStyle = WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr uint32_t kTabStyle = WS_CHILD | WS_TABSTOP;
// InitCommonControlsEx: the structure's size and every class of the mask 0xFF.
constexpr uint32_t kInitSize = 8;
constexpr uint32_t kInitAllClasses = 0xFF;

void SetDefaultGUIFont(HWND window)
{
    // A stock font is owned by the system and must not be deleted. FALSE means no redraw, so a
    // caller that needs one asks for it.
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

// Sets or clears just the given bits and leaves the others alone. An unchanged style is not
// written, which spares the window needless style-change messages.
void ChangeStyle(HWND window, LONG_PTR bits, bool set)
{
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR changed = set ? (style | bits) : (style & ~bits);
    if (changed != style)
        SetWindowLongPtrA(window, GWL_STYLE, changed);
}

// The returned pointer belongs to the caption and is valid only while the caption is unchanged.
const char* CaptionOrNull(const Core::CCharString& caption)
{
    const char* text = caption.GetText();
    return text && text[0] ? text : nullptr;
}

// Runs the control's own painting with its parent set to erase the
// background the painting leaves; the parent's flag is put back unless the
// painting deleted the control.
template <class TPaint>
void PaintOverParentBackground(IWidget* parent, const CLifeToken::CWatch& watch, TPaint paint)
{
    if (parent)
        parent->SetEraseBackground(true);
    paint();
    if (parent && watch.IsAlive())
        parent->SetEraseBackground(false);
}

} // namespace

bool CreateSystemControl(CWidget& widget, uint32_t exStyle, const char* className, const char* title,
                         uint32_t style, IWidget* parent)
{
    // The scope must outlive the creation call, because the active context decides which version
    // of the common controls a class name resolves to.
    const System::CActivationScope scope;
    return widget.CreateControlHandle(exStyle, className, title, style, parent);
}

// ---- CButton ---------------------------------------------------------------

CButton::CButton()
{
    SetSize(Graphics::C2DSize(75, 23));
}

CButton::~CButton() {}

bool CButton::Create(IWidget* parent)
{
    InitializeCommonControlsEx(kInitSize, kInitAllClasses);
    if (!CreateSystemControl(*this, 0, "Button", CaptionOrNull(m_caption), kButtonStyle, parent))
        return false;
    SetDefaultGUIFont(m_window);
    return m_window != nullptr;
}

void CButton::SetCaption(const char* caption)
{
    // Stored even without a window, so that Create can pass it on as the window text; null is
    // stored as an empty string.
    m_caption = caption ? caption : "";
    if (m_window)
        SetWindowTextA(m_window, GetCaption());
}

void CButton::SetDefault(bool isDefault)
{
    if (!m_window)
        return;
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so this single bit switches between the two
    // button types. Writing a style does not repaint the button, hence the Invalidate.
    ChangeStyle(m_window, BS_DEFPUSHBUTTON, isDefault);
    Invalidate();
}

// BM_CLICK imitates a mouse click: the parent gets BN_CLICKED and reflects it, which raises the
// click event. SendMessageA is synchronous, so the listeners have already run, and may have
// deleted the button, when this returns.
void CButton::Click()
{
    if (m_window)
        SendMessageA(m_window, BM_CLICK, 0, 0);
}

void CButton::HandleMessage(INativeEvent& event)
{
    const CLifeToken::CWatch watch(m_life);
    switch (event.GetMessage())
    {
    case WM_SETFOCUS:
        SetDefault(true);
        if (watch.IsAlive())
            CWidget::HandleMessage(event);
        return;
    case WM_PAINT:
        PaintOverParentBackground(GetParentWidget(), watch, [&] { CWidget::HandleMessage(event); });
        return;
    case WM_KEYDOWN:
        // A system button reacts to the space bar but not to Enter, so Enter is turned into a
        // click here. The key then still goes to the base class if the button survived the click.
        if (event.GetWParam() == VK_RETURN)
        {
            Click();
            if (!watch.IsAlive())
                return;
        }
        CWidget::HandleMessage(event);
        return;
    case kReflectedCommand:
        switch (HIWORD(event.GetWParam()))
        {
        case BN_CLICKED:
            // Nothing may touch the button after this call, as a listener can delete it.
            m_clickEvent.Notify();
            return;
        case BN_DOUBLECLICKED:
            // Ends here so that it raises no click event.
            return;
        default:
            CWidget::HandleMessage(event);
            return;
        }
    default:
        CWidget::HandleMessage(event);
        return;
    }
}

// ---- CCheckBoxBase ---------------------------------------------------------

CCheckBoxBase::CCheckBoxBase()
{
    SetSize(Graphics::C2DSize(13, 13));
}

CCheckBoxBase::~CCheckBoxBase() {}

bool CCheckBoxBase::Create(IWidget* parent)
{
    InitializeCommonControls();
    if (!CreateSystemControl(*this, 0, "Button", CaptionOrNull(m_caption), kCheckBoxStyle, parent))
        return false;
    // The look may have been chosen before the window existed.
    ApplyPushLike();
    SetDefaultGUIFont(m_window);
    // Neither the style change nor the font message repaints the box.
    Invalidate();
    return m_window != nullptr;
}

void CCheckBoxBase::SetCaption(const char* caption)
{
    m_caption = caption ? caption : "";
    if (m_window)
        SetWindowTextA(m_window, GetCaption());
}

void CCheckBoxBase::SetPushLike(bool pushLike)
{
    m_pushLike = pushLike;
    ApplyPushLike();
}

void CCheckBoxBase::ApplyPushLike()
{
    if (m_window)
        ChangeStyle(m_window, BS_PUSHLIKE, m_pushLike);
}

bool CCheckBoxBase::IsChecked()
{
    return m_window && SendMessageA(m_window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CCheckBoxBase::HandleMessage(INativeEvent& event)
{
    const CLifeToken::CWatch watch(m_life);
    switch (event.GetMessage())
    {
    case WM_PAINT:
        PaintOverParentBackground(GetParentWidget(), watch, [&] { CWidget::HandleMessage(event); });
        return;
    case WM_KEYDOWN:
        if (event.GetWParam() == VK_RETURN && m_window)
        {
            // Enter toggles the box
            SendMessageA(m_window, BM_CLICK, 0, 0);
            if (!watch.IsAlive())
                return;
        }
        CWidget::HandleMessage(event);
        return;
    case kReflectedCommand:
        // The control has already flipped its check mark when this notification arrives, so the
        // handler and the listeners read the new state from IsChecked. The base class, the handler
        // and the click event run in that order, and each of the first two may delete the box.
        CWidget::HandleMessage(event);
        if (!watch.IsAlive() || HIWORD(event.GetWParam()) != BN_CLICKED)
            return;
        GetEventsHandler().OnClicked();
        if (watch.IsAlive())
            m_clickEvent.Notify();
        return;
    default:
        CWidget::HandleMessage(event);
        return;
    }
}

// ---- CDropDownListWidgetBase -----------------------------------------------

CDropDownListWidgetBase::CDropDownListWidgetBase() {}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    // the control must not hold the font when it is deleted
    if (HWND window = m_window)
    {
        // The handle was copied to a local because it is still needed for the destruction after
        // the widget has let go of it.
        DetachHandle();
        DestroyWindow(window);
    }
    delete m_font;
    m_font = nullptr;
}

bool CDropDownListWidgetBase::Create(IWidget* parent)
{
    InitializeCommonControls();
    if (!CreateSystemControl(*this, WS_EX_CLIENTEDGE, "ComboBox", "", kDropDownListStyle, parent))
        return false;
    SetDefaultGUIFont(m_window);
    return m_window != nullptr;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
    Graphics::IFont* previous = m_font;
    // The copy is made before the previous font is deleted, so the argument may be the very font
    // that GetFont returned.
    m_font = font.Clone();
    // the control lets the old font go before it is deleted
    if (m_window && m_font)
        SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
    delete previous;
}

void CDropDownListWidgetBase::HandleMessage(INativeEvent& event)
{
    if (event.GetMessage() == kReflectedCommand)
    {
        const CLifeToken::CWatch watch(m_life);
        switch (HIWORD(event.GetWParam()))
        {
        case CBN_SELCHANGE:
        {
            // The selection has already changed at this point. The index is -1 when nothing is
            // selected, and it is passed on as it is.
            const auto index = int32_t(SendMessageA(m_window, CB_GETCURSEL, 0, 0));
            GetEventsHandler().OnSelectionChanged(index);
            break;
        }
        case CBN_SELENDOK:
            GetEventsHandler().OnSelectionEndOk();
            break;
        case CBN_SELENDCANCEL:
            GetEventsHandler().OnSelectionEndCancel();
            break;
        default:
            break;
        }
        // The handler may have deleted the list. Otherwise the base class sees the notification
        // too.
        if (!watch.IsAlive())
            return;
    }
    CWidget::HandleMessage(event);
}

// ---- CTabWidget --------------------------------------------------------------

CTabWidget::CTabWidget()
{
    SetSize(Graphics::C2DSize(200, 200));
}

CTabWidget::~CTabWidget()
{
    RemoveAllTabs();
}

bool CTabWidget::Create(IWidget* parent)
{
    InitializeCommonControls();
    if (!CreateSystemControl(*this, 0, "SysTabControl32", nullptr, kTabStyle, parent))
        return false;
    SetDefaultGUIFont(m_window);
    // tabs added before the control existed
    for (size_t i = 0; i < m_pages.size(); ++i)
        InsertItem(int32_t(i), m_pages[i].caption.GetText());
    // With three stored tabs and tab 0 selected, page 0 is shown and pages 1 and 2 are hidden. A
    // selection of -1 hides them all.
    const int32_t selected = GetSelectedTab();
    for (size_t i = 0; i < m_pages.size(); ++i)
        ShowPage(int32_t(i), int32_t(i) == selected);
    return m_window != nullptr;
}

bool CTabWidget::InsertItem(int32_t index, const char* caption)
{
    if (!m_window)
        return false;
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // The cast is needed because the structure also serves for reading text back; an insertion
    // only reads the string.
    item.pszText = const_cast<char*>(caption ? caption : "");
    // -1 stands for a tab without an image.
    item.iImage = -1;
    return SendMessageA(m_window, TCM_INSERTITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item)) != -1;
}

void CTabWidget::ShowPage(int32_t index, bool show)
{
    // Lets callers pass the -1 of GetSelectedTab unchecked.
    if (index < 0 || size_t(index) >= m_pages.size())
        return;
    if (IWidget* page = m_pages[size_t(index)].page)
        page->SetVisible(show);
}

void CTabWidget::AddTab(IWidget* page, const char* caption, bool owned)
{
    // The new tab goes to the end, so its index is the same in the control and in m_pages.
    const int32_t index = m_tabCount;
    InsertItem(index, caption);
    CTab tab{page, owned, Core::CCharString()};
    tab.caption = caption ? caption : "";
    m_pages.push_back(std::move(tab));
    // ShowPage looks the page up in m_pages, so the tab must be stored first. Without a window the
    // selection is -1, and the page stays hidden until Create shows the selected one.
    ShowPage(index, index == GetSelectedTab());
    ++m_tabCount;
}

void CTabWidget::RemoveAllTabs()
{
    if (m_window)
        SendMessageA(m_window, TCM_DELETEALLITEMS, 0, 0);
    m_tabCount = 0;
    std::vector<CTab> pages;
    // The list is emptied before any page is deleted, so a page's destructor that calls back finds
    // no tabs instead of half-deleted ones.
    pages.swap(m_pages);
    for (CTab& tab : pages)
    {
        if (tab.owned)
            delete tab.page;
    }
}

int32_t CTabWidget::GetSelectedTab()
{
    return m_window ? int32_t(SendMessageA(m_window, TCM_GETCURSEL, 0, 0)) : -1;
}

IWidget* CTabWidget::GetPage(int32_t index) const
{
    return index >= 0 && size_t(index) < m_pages.size() ? m_pages[size_t(index)].page : nullptr;
}

void CTabWidget::HandleMessage(INativeEvent& event)
{
    if (event.GetMessage() == kReflectedNotify)
    {
        const auto* header = reinterpret_cast<const NMHDR*>(event.GetLParam());
        const UINT code = header ? header->code : 0;
        if (code == UINT(TCN_SELCHANGING) || code == UINT(TCN_SELCHANGE))
        {
            // TCN_SELCHANGING comes while the old tab is still selected and TCN_SELCHANGE once the
            // new one is. Going from tab 0 to tab 2 thus hides page 0 first and then shows page 2.
            // The result 0 allows the change.
            ShowPage(GetSelectedTab(), code == UINT(TCN_SELCHANGE));
            event.SetResult(0);
            return;
        }
    }
    CWidget::HandleMessage(event);
}

// ---- CScrollablePane ---------------------------------------------------------

CScrollablePane::CScrollablePane()
    : m_mouseTarget(*this, CWidget::GetMouseTarget()), m_keyboardTarget(*this, CWidget::GetKeyboardTarget()),
      m_background(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)), true), m_content(nullptr, 1),
      m_updateCommand(this, &CScrollablePane::UpdateScrollRanges)
{
}

CScrollablePane::~CScrollablePane()
{
    // Takes m_updateCommand off the content's size event while the command still exists; a content
    // that is not owned may live on and would otherwise notify a destroyed object.
    SetContent(nullptr, true);
}

bool CScrollablePane::Create(IWidget* parent)
{
    if (!parent || !CreateHandle(parent->GetHandle(), true, false, 0))
        return false;
    if (m_showHorizontal)
        ShowScrollBar(m_window, SB_HORZ, TRUE);
    if (m_showVertical)
        ShowScrollBar(m_window, SB_VERT, TRUE);
    // a content set before the pane existed
    if (IWidget* content = m_content.Get())
    {
        content->SetParent(this);
        content->SetPosition(Core::C2DPoint(0, 0));
    }
    // the ranges of the new window
    m_contentWidth = m_contentHeight = -1;
    // The remembered size of -1 matches no real content, so the early return is not taken.
    // Otherwise a size stored before the window existed, or the initial 0 x 0 of an empty pane,
    // would count as unchanged and the new window would get no ranges.
    UpdateScrollRanges();
    return m_window != nullptr;
}

void CScrollablePane::SetContent(IWidget* content, bool owned)
{
    // Has to come before the Set call, which may delete the old content.
    if (IWidget* old = m_content.Get())
        old->GetSizeEventProvider().RemoveListener(&m_updateCommand);
    m_content.Set(content, owned ? 1 : 0);
    if (content)
    {
        content->GetSizeEventProvider().AddListener(&m_updateCommand);
        content->SetParent(this);
        content->SetPosition(Core::C2DPoint(0, 0));
    }
    UpdateScrollRanges();
}

// Runs directly and, through m_updateCommand, whenever the content reports a new size. The size is
// remembered even without a window, and an unchanged size costs nothing.
void CScrollablePane::UpdateScrollRanges()
{
    IWidget* content = m_content.Get();
    const Graphics::C2DSize size = content ? content->GetSize() : Graphics::C2DSize(0, 0);
    if (size.width == m_contentWidth && size.height == m_contentHeight)
        return;
    m_contentWidth = size.width;
    m_contentHeight = size.height;
    ApplyRanges();
}

// Say the client area is 200 x 200, the content 190 x 500 and a bar 17 thick. The vertical bar
// appears and leaves a width of 183, so the horizontal bar is needed too and leaves a height of
// 183. The second pass sets the vertical page to 183, finds the size stable and returns. The limit
// of three passes ends the loop if the bars keep changing the size.
void CScrollablePane::ApplyRanges()
{
    if (!m_window)
        return;
    // a bar that appears or goes changes the client size: the pages follow it
    for (int pass = 0; pass < 3; ++pass)
    {
        const Graphics::C2DSize before = GetClientSize();
        SetRange(SB_VERT, m_contentHeight, before.height);
        SetRange(SB_HORZ, m_contentWidth, GetClientSize().width);
        if (!m_window || GetClientSize() == before)
            return;
    }
}

void CScrollablePane::SetRange(int bar, int32_t extent, int32_t page)
{
    if (!m_window)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(m_window, bar, &info);
    const int before = info.nPos;
    // positions 0..extent - page: a content no larger than the page does not scroll
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // The range includes its last value, hence extent - 1. An extent of 500 with a page of 183
    // gives a maximum of 499 and a highest reachable position of 499 - 183 + 1 = 317.
    info.nMax = extent > 0 ? extent - 1 : 0;
    info.nPage = UINT(page > 0 ? page : 0);
    SetScrollInfo(m_window, bar, &info, TRUE);
    info.fMask = SIF_POS;
    GetScrollInfo(m_window, bar, &info);
    // a shrunk range moved the position: the content follows
    if (const int moved = info.nPos - before; moved != 0)
    {
        // If the page grows from 183 to 283, the highest position drops from 317 to 217, so a pane
        // at the end moves by -100 and its contents shift down by 100. Without rectangles
        // ScrollWindow moves child windows as well, which is what carries the content widget
        // along.
        ScrollWindow(m_window, bar == SB_HORZ ? -moved : 0, bar == SB_VERT ? -moved : 0, nullptr, nullptr);
        UpdateWindow(m_window);
    }
}

void CScrollablePane::ScrollTo(int bar, int32_t position)
{
    if (!m_window)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(m_window, bar, &info);
    const int before = info.nPos;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(m_window, bar, &info, TRUE);
    info.fMask = SIF_POS;
    // Read back because the system limits the position to the range. Going from 310 to 330 with a
    // highest position of 317 moves by 7, and the window must scroll by that distance, not by 20.
    GetScrollInfo(m_window, bar, &info);
    const int moved = info.nPos - before;
    if (moved == 0)
        return;
    ScrollWindow(m_window, bar == SB_HORZ ? -moved : 0, bar == SB_VERT ? -moved : 0, nullptr, nullptr);
    // Paints the uncovered strip at once, so that fast scrolling leaves no gaps waiting for a
    // later paint.
    UpdateWindow(m_window);
}

void CScrollablePane::ScrollBy(int bar, int32_t delta)
{
    if (!m_window || delta == 0)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(m_window, bar, &info);
    // Added in 64 bits and then limited to the 32-bit range, so a huge delta ends at an edge
    // instead of wrapping round.
    const int64_t target = int64_t(info.nPos) + delta;
    ScrollTo(bar, int32_t(target < INT32_MIN ? INT32_MIN : (target > INT32_MAX ? INT32_MAX : target)));
}

void CScrollablePane::ScrollVertical(int32_t lines)
{
    // Positive values scroll down: 3 lines at a step of 20 are 60 pixels.
    if (lines != 0)
        ScrollBy(SB_VERT, int32_t(int64_t(lines) * m_verticalStep));
}

void CScrollablePane::ScrollHorizontal(int32_t columns)
{
    if (columns != 0)
        ScrollBy(SB_HORZ, int32_t(int64_t(columns) * m_horizontalStep));
}

void CScrollablePane::ScrollPage(bool down)
{
    if (!m_window)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE;
    // The page is the client height that SetRange stored, so one call moves by one visible
    // screenful.
    GetScrollInfo(m_window, SB_VERT, &info);
    ScrollBy(SB_VERT, down ? int32_t(info.nPage) : -int32_t(info.nPage));
}

void CScrollablePane::ShowHorizontalScrollBar()
{
    // Remembered so that Create can show the bar on a window that does not exist yet.
    m_showHorizontal = true;
    if (m_window)
        ShowScrollBar(m_window, SB_HORZ, TRUE);
}

void CScrollablePane::ShowVerticalScrollBar()
{
    m_showVertical = true;
    if (m_window)
        ShowScrollBar(m_window, SB_VERT, TRUE);
}

bool CScrollablePane::HasStyle(uint32_t style)
{
    // The system sets and clears the scroll bar styles as bars appear and go, so this tells what
    // is shown now, not what was asked for. The mouse and keyboard targets rely on it.
    return m_window && (uint32_t(GetWindowLongPtrA(m_window, GWL_STYLE)) & style) != 0;
}

bool CScrollablePane::HasHorizontalScrollBar()
{
    return HasStyle(WS_HSCROLL);
}

bool CScrollablePane::HasVerticalScrollBar()
{
    return HasStyle(WS_VSCROLL);
}

void CScrollablePane::HandleMessage(INativeEvent& event)
{
    const UINT message = event.GetMessage();
    if (message != WM_SIZE && message != WM_VSCROLL && message != WM_HSCROLL)
    {
        CWidget::HandleMessage(event);
        return;
    }
    if (message == WM_SIZE)
    {
        const CLifeToken::CWatch watch(m_life);
        CWidget::HandleMessage(event);
        if (!watch.IsAlive())
            return;
        // The pages equal the client extents, so a new window size needs new ranges even if the
        // content is unchanged.
        ApplyRanges();
        if (watch.IsAlive())
            event.SetResult(0);
        return;
    }
    const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // The position is computed from this snapshot in 64 bits; ScrollTo does the moving and the
    // limiting to the range.
    GetScrollInfo(m_window, bar, &info);
    const int32_t step = bar == SB_VERT ? m_verticalStep : m_horizontalStep;
    int64_t position = info.nPos;
    // The horizontal codes have the same values as the vertical ones, so one switch serves both
    // bars.
    switch (LOWORD(event.GetWParam()))
    {
    case SB_LINEUP: // SB_LINELEFT
        position -= step;
        break;
    case SB_LINEDOWN: // SB_LINERIGHT
        position += step;
        break;
    case SB_PAGEUP: // SB_PAGELEFT
        position -= int64_t(info.nPage);
        break;
    case SB_PAGEDOWN: // SB_PAGERIGHT
        position += int64_t(info.nPage);
        break;
    case SB_THUMBTRACK:
        // The message itself carries only 16 bits of the thumb position, while nTrackPos has all
        // 32.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        if (bar == SB_VERT)
            position = info.nMin;
        break;
    case SB_BOTTOM:
        // nMax lies beyond the highest reachable position; ScrollTo brings it back, for example
        // from 499 to 317 with a page of 183.
        if (bar == SB_VERT)
            position = info.nMax;
        break;
    default:
        // The end of a thumb drag also lands here, as the tracking messages have already moved the
        // content.
        break;
    }
    if (position != info.nPos)
        ScrollTo(bar,
                 int32_t(position < INT32_MIN ? INT32_MIN : (position > INT32_MAX ? INT32_MAX : position)));
    event.SetResult(0);
}

void CScrollablePane::CPaneMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    // The sign is turned because a positive delta means up while positive lines mean down. Without
    // a vertical bar the wheel is left to the default handling.
    if (m_pane.HasVerticalScrollBar())
        m_pane.ScrollVertical(-event.GetDelta());
    else
        CMouseTarget::OnMouseWheel(event);
}

// Claims a key only while the bar it would move is shown; otherwise the default handling decides,
// so the pane does not take arrow keys it has no use for.
bool CScrollablePane::CPaneKeyboardTarget::WantsKey(const IKeyEvent& event)
{
    switch (event.GetKey())
    {
    case eKeyUp:
    case eKeyDown:
    case eKeyPageUp:
    case eKeyPageDown:
        if (m_pane.HasVerticalScrollBar())
            return true;
        break;
    case eKeyLeft:
    case eKeyRight:
        if (m_pane.HasHorizontalScrollBar())
            return true;
        break;
    default:
        break;
    }
    return CKeyboardTarget::WantsKey(event);
}

void CScrollablePane::CPaneKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    // A held key can arrive as one message with a count, and the arrows scroll that many lines: a
    // count of 3 at a step of 20 gives 60 pixels. The page keys ignore the count and move one page
    // for each message.
    const int32_t repeat = event.GetRepeatCount();
    switch (event.GetKey())
    {
    case eKeyUp:
        m_pane.ScrollVertical(-repeat);
        return;
    case eKeyDown:
        m_pane.ScrollVertical(repeat);
        return;
    case eKeyLeft:
        m_pane.ScrollHorizontal(-repeat);
        return;
    case eKeyRight:
        m_pane.ScrollHorizontal(repeat);
        return;
    case eKeyPageUp:
        m_pane.ScrollPage(false);
        return;
    case eKeyPageDown:
        m_pane.ScrollPage(true);
        return;
    default:
        CKeyboardTarget::OnKeyDown(event);
        return;
    }
}

} // namespace Orvel::GUI::Widgets
