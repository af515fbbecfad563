#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/GUI/IButton.h"
#include "Orvel/GUI/IControlEventsHandlers.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/Graphics/ColorDrawer_win32.h"

namespace Orvel::Graphics
{
class IFont;
}

namespace Orvel::GUI::Widgets
{

// The reflected notifications a control receives from its parent widget.
constexpr uint32_t kReflectedCommand = 0xBC00 + 0x0111;
constexpr uint32_t kReflectedNotify = 0xBC00 + 0x004E;
constexpr uint32_t kReflectedColorEdit = 0xBC00 + 0x0133;
constexpr uint32_t kReflectedColorStatic = 0xBC00 + 0x0138;

// Creates a system control inside the module's activation context.
bool CreateSystemControl(CWidget& widget, uint32_t exStyle, const char* className, const char* title,
                         uint32_t style, IWidget* parent);

// A native push button (75 x 23). Enter on the focused button clicks it; a
// button that gains the focus takes the default-button style.
class CButton : public CWidget, public virtual IButton
{
public:
    CButton();
    ~CButton() override;

    // True when the native window exists. A caption stored before is the
    // window's text.
    virtual bool Create(IWidget* parent);
    bool CreateInWidget(IWidget* parent) override { return Create(parent); }
    void HandleMessage(INativeEvent& event) override;

    void SetCaption(const char* caption);
    const char* GetCaption() const { return m_caption.GetText() ? m_caption.GetText() : ""; }
    // Notified for every click (BN_CLICKED).
    Core::IEventProvider& GetClickEvent() { return m_clickEvent; }

    // IButton
    void SetDefault(bool isDefault) override;
    void Click() override;

private:
    Core::CEventProvider m_clickEvent;
    Core::CCharString m_caption;
};

// A native check box (13 x 13); the check state is the control's own. A click
// reaches the derived class's events handler, then the click event.
class CCheckBoxBase : public CWidget
{
public:
    CCheckBoxBase();
    ~CCheckBoxBase() override;

    virtual bool Create(IWidget* parent);
    bool CreateInWidget(IWidget* parent) override { return Create(parent); }
    void HandleMessage(INativeEvent& event) override;
    virtual IButtonEventsHandler& GetEventsHandler() = 0;

    void SetCaption(const char* caption);
    const char* GetCaption() const { return m_caption.GetText() ? m_caption.GetText() : ""; }
    // The push-button look; applied again at creation.
    void SetPushLike(bool pushLike);
    bool IsPushLike() const { return m_pushLike; }
    // True only for a checked box (not for an indeterminate one).
    bool IsChecked();
    Core::IEventProvider& GetClickEvent() { return m_clickEvent; }

private:
    void ApplyPushLike();

    Core::CEventProvider m_clickEvent;
    Core::CCharString m_caption;
    bool m_pushLike = false;
};

// A native drop-down list; its items are the control's own.
class CDropDownListWidgetBase : public CWidget
{
public:
    CDropDownListWidgetBase();
    ~CDropDownListWidgetBase() override;

    virtual bool Create(IWidget* parent);
    bool CreateInWidget(IWidget* parent) override { return Create(parent); }
    void HandleMessage(INativeEvent& event) override;
    virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

    // Keeps a copy of the font and gives it to an existing control (creation
    // sets the default GUI font).
    void SetFont(const Graphics::IFont& font);
    Graphics::IFont* GetFont() const { return m_font; }

private:
    Graphics::IFont* m_font = nullptr;
};

// A native tab control (200 x 200) that shows the page of the selected tab
// and hides the others. Pages are neither moved nor sized.
class CTabWidget : public CWidget
{
public:
    CTabWidget();
    ~CTabWidget() override;

    // Tabs added before creation are inserted into the new control.
    virtual bool Create(IWidget* parent);
    bool CreateInWidget(IWidget* parent) override { return Create(parent); }
    void HandleMessage(INativeEvent& event) override;

    void AddTab(IWidget* page, const char* caption, bool owned);
    // Removes every tab; owned pages are deleted.
    void RemoveAllTabs();
    // -1 without control or selection.
    int32_t GetSelectedTab();
    int32_t GetTabCount() const { return m_tabCount; }
    IWidget* GetPage(int32_t index) const;

private:
    struct CTab
    {
        IWidget* page;
        bool owned;
        Core::CCharString caption;
    };
    bool InsertItem(int32_t index, const char* caption);
    void ShowPage(int32_t index, bool show);

    int32_t m_tabCount = 0;
    std::vector<CTab> m_pages;
};

// A toolkit child window with scroll bars over one content widget.
class CScrollablePane : public CWidget
{
public:
    CScrollablePane();
    ~CScrollablePane() override;

    virtual bool Create(IWidget* parent);
    bool CreateInWidget(IWidget* parent) override { return Create(parent); }
    void HandleMessage(INativeEvent& event) override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_background; }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }

    // The content (null clears it) is re-parented into the pane at (0, 0); the
    // ranges follow its size. An owned content is deleted when replaced.
    void SetContent(IWidget* content, bool owned);
    IWidget* GetContent() const { return m_content.Get(); }
    // Ranges 0..content extent - 1, pages = the client extents.
    void UpdateScrollRanges();
    void ScrollVertical(int32_t lines);
    void ScrollHorizontal(int32_t columns);
    void ScrollPage(bool down);

    void ShowHorizontalScrollBar();
    void ShowVerticalScrollBar();
    bool HasHorizontalScrollBar();
    bool HasVerticalScrollBar();
    // The line steps in pixels are 1 each after construction; these make
    // them 5 (horizontal) and 20 (vertical).
    void UseLargeHorizontalStep() { m_horizontalStep = 5; }
    void UseLargeVerticalStep() { m_verticalStep = 20; }
    int32_t GetHorizontalLineStep() const { return m_horizontalStep; }
    int32_t GetVerticalLineStep() const { return m_verticalStep; }

private:
    class CPaneMouseTarget : public CMouseTarget
    {
    public:
        CPaneMouseTarget(CScrollablePane& pane, IMouseTarget& inner) : CMouseTarget(&inner), m_pane(pane) {}
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        CScrollablePane& m_pane;
    };
    class CPaneKeyboardTarget : public CKeyboardTarget
    {
    public:
        CPaneKeyboardTarget(CScrollablePane& pane, IKeyboardTarget& inner)
            : CKeyboardTarget(&inner), m_pane(pane)
        {
        }
        bool WantsKey(const IKeyEvent& event) override;
        void OnKeyDown(const IKeyEvent& event) override;

    private:
        CScrollablePane& m_pane;
    };

    // Moves the bar's position by delta (or to an absolute position) and
    // scrolls the client area by the distance actually moved.
    void ScrollBy(int bar, int32_t delta);
    void ScrollTo(int bar, int32_t position);
    void SetRange(int bar, int32_t extent, int32_t page);
    void ApplyRanges();
    bool HasStyle(uint32_t style);

    CPaneMouseTarget m_mouseTarget;
    CPaneKeyboardTarget m_keyboardTarget;
    Graphics::CColorDrawer m_background;
    int32_t m_contentWidth = 0;
    int32_t m_contentHeight = 0;
    int32_t m_horizontalStep = 1;
    int32_t m_verticalStep = 1;
    Core::TOwnership<IWidget> m_content;
    Core::TCommand<CScrollablePane> m_updateCommand;
    bool m_showHorizontal = false;
    bool m_showVertical = false;
};

} // namespace Orvel::GUI::Widgets
