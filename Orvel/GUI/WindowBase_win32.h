#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/GUI/DefaultButtonManager.h"
#include "Orvel/GUI/IWindow.h"
#include "Orvel/GUI/LifeToken.h"
#include "Orvel/GUI/Win32ThreadInvoker_win32.h"
#include "Orvel/GUI/Win32TimerProvider_win32.h"

#include <cstdint>
#include <vector>

namespace Orvel::GUI
{

// The state of a top-level window before and after its native window exists,
// and the base interfaces as windows implement them. The setters store their
// values, which take effect when the native window is created.
class CWindowRoot : public virtual IWindow, protected virtual IWindowProc
{
public:
    CWindowRoot();
    ~CWindowRoot() override;
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;

    // Notified when the window object is being destroyed.
    virtual Core::IEventProvider& GetDestructionEvent() { return m_destructionEvent; }

    // IConstEnable, IEnable
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }
    void SetEnabled(bool enabled) override;

    // IConst2DSize, I2DSize: the whole window
    Graphics::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeEventProvider() override { return m_sizeChangedEvent; }
    void SetSize(const Graphics::C2DSize& size) override;

    // IObject
    HWND GetTopLevelHandle() override;
    void SetVisible(bool visible) override;
    bool IsVisible() override { return m_visible; }
    bool IsShown() override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChangedEvent; }
    void SetPosition(const Core::C2DPoint& position) override;
    void MoveBy(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    bool IsTranslucent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChangedEvent; }
    void SetOpacity(float opacity) override;
    float GetOpacity() override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChangedEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetNativeEvents() override { return m_nativeEvents; }

    // ISystemObject (timers and invoker: CWindowBase)
    void Destroy() override;
    Core::IEventProvider& GetDestroyedEvent() override { return m_destroyedEvent; }
    bool IsCreated() override { return m_handle != nullptr; }
    Graphics::C2DSize GetClientSize() override;
    Core::C2DRectangle GetRectangle() override;

    // IWindow
    HWND GetHandle() override { return m_handle; }
    void MakeTopMost() override;
    void SetTitle(const char* title) override;
    const char* GetTitle() override;
    IWidget* GetWidget() override;
    void SetContent(IWidget* widget, bool owned) override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
    bool IsCloseOnEscape() const { return m_closeOnEscape; }

    // The content widget, or null.
    IWidget* GetContent() const { return m_content.Get(); }
    // Cleared when the object goes: handlers and loops check it after calls
    // that may delete the window.
    const CLifeToken& GetLifeToken() const { return m_life; }

    // The stored size value that means "not set" (CW_USEDEFAULT).
    static constexpr std::int32_t kSizeNotSet = INT32_MIN;

protected:
    // Fits the window so that its client area takes the content's size.
    void FitToContent();
    // The size as stored (not set: kSizeNotSet), for creation.
    std::int32_t GetStoredWidth() const { return m_width; }
    std::int32_t GetStoredHeight() const { return m_height; }
    void SetStoredSize(std::int32_t width, std::int32_t height);
    // A widget destroyed while it is the content stops being it.
    void OnContentGone();
    void ForgetContent();

    HWND m_handle = nullptr;
    Core::CEventProvider m_destructionEvent;
    Core::CEventProvider m_destroyedEvent;
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_focusChangedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    Core::CEventProvider m_enableChangedEvent;
    Core::CEventProvider m_visibilityChangedEvent;
    Core::TArgEventProvider<const IEvent&> m_nativeEvents;
    Core::CCharString m_title;
    bool m_enabled = true;
    mutable std::int32_t m_width = 0;
    mutable std::int32_t m_height = 0;
    bool m_visible = true;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    float m_opacity = 1.0f;
    Core::TOwnership<IWidget> m_content;
    Core::TCommand<CWindowRoot> m_fitCommand;
    Core::TCommand<CWindowRoot> m_contentGoneCommand;
    Core::IEventProvider* m_contentDestruction = nullptr;
    CDefaultButtonManager m_defaultButtons;
    bool m_closeOnEscape = false;

private:
    CLifeToken m_life;
};

// The window base: binds the object to its native window (window property
// "_CWindowBase::Ptr_" and subclassing), runs every message through
// pre-translation, the virtual dispatch and post-processing, and owns the
// window's timers, thread invoker and hot keys.
class CWindowBase : public CWindowRoot
{
public:
    CWindowBase();
    ~CWindowBase() override;

    // Default processing (a derived window's dispatch hands it what it does
    // not handle).
    virtual void HandleMessage(INativeEvent& event);
    // The entry point of every message of the attached window. The handlers
    // may destroy the object: nothing of it is touched afterwards.
    virtual void HandleNativeMessage(INativeEvent& event);

    // Posted to the window's own invoker when the window exists.
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;

    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }

    // The toolkit window bound to a handle, or null (also for foreign windows).
    static IWindow* FromHandle(HWND handle);
    static CWindowBase* BaseFromHandle(HWND handle);
    static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    // Binds the object to the window: widget view, subclassing, property, handle.
    void AttachHandle(HWND handle);
    // Undoes the binding; the invoker drops its pending records.
    void DetachHandle();

    const TGUIWin32TimerProvider<IWindow>& GetWindowTimers() const { return m_timers; }
    CWin32WindowThreadInvoker& GetOwnInvoker() { return m_invoker; }
    // The widget view of the window's own handle while attached.
    IWidget* GetOwnWidgetView() const { return m_ownView; }

    static constexpr const char* kPropertyName = "_CWindowBase::Ptr_";

protected:
    void CallDefault(INativeEvent& event) override;
    // Window-level handling before the dispatch; false stops the dispatch.
    // provider: notified by the post-processing.
    bool PreTranslateMessage(INativeEvent& event, Core::CEventProvider*& provider);
    // Notifications after the dispatch.
    void PostProcessMessage(INativeEvent& event, Core::CEventProvider* provider);
    // Unregisters the hot keys, detaches and destroys the native window;
    // derived destructors call it first so that no message reaches their
    // parts while they go.
    void ReleaseNativeWindow();

private:
    class CNativeCall;
    void OnOwnViewGone();

    WNDPROC m_previousProc = nullptr;
    TGUIWin32TimerProvider<IWindow> m_timers;
    CWin32WindowThreadInvoker m_invoker;
    std::vector<std::int32_t> m_hotKeys;
    IWidget* m_ownView = nullptr;
    Core::IEventProvider* m_ownViewDestruction = nullptr;
    Core::TCommand<CWindowBase> m_ownViewGoneCommand;
};

} // namespace Orvel::GUI
