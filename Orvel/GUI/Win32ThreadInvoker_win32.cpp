#include "Orvel/GUI/Win32ThreadInvoker_win32.h"

#include "Orvel/GUI/WindowUtilities_win32.h"

namespace Orvel::GUI
{

CWin32ThreadInvokerBase::CWin32ThreadInvokerBase()
    : m_target(nullptr), m_requests(std::make_shared<CInvokeRequestSet>())
{
}

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase()
{
    m_target.store(nullptr);
    m_requests->Clear();
}

bool CWin32ThreadInvokerBase::Invoke(Core::ICommand* command, bool owned)
{
    return Deliver(command, owned, true);
}

bool CWin32ThreadInvokerBase::InvokeAsync(Core::ICommand* command, bool owned)
{
    return Deliver(command, owned, false);
}

bool CWin32ThreadInvokerBase::Deliver(Core::ICommand* command, bool owned, bool synchronous)
{
    const HWND target = m_target.load();
    if (!command || !target || !IsWindow(target))
    {
        if (owned)
            delete command;
        return false;
    }
    // the call's own reference: the command may delete this invoker
    const std::shared_ptr<CInvokeRequestSet> requests = m_requests;
    CInvokeRequest* record = requests->Add(command, owned, synchronous);
    const WPARAM wParam = reinterpret_cast<WPARAM>(record);
    const LPARAM lParam = static_cast<LPARAM>(kInvokeMarker);
    if (synchronous)
    {
        SendMessageA(target, kInvokeMessage, wParam, lParam);
        // false when it did not run (window gone, message refused, dropped)
        return requests->FinishSent(record);
    }
    if (PostMessageA(target, kInvokeMessage, wParam, lParam))
        return true;
    requests->Withdraw(record);
    return false;
}

bool CWin32ThreadInvokerBase::ExecuteCommand(WPARAM record, LPARAM marker)
{
    // the call's own reference: the command may delete this invoker
    const std::shared_ptr<CInvokeRequestSet> requests = m_requests;
    return requests->Execute(static_cast<std::uintptr_t>(record), static_cast<std::intptr_t>(marker)) !=
           CInvokeRequestSet::EResult::eRejected;
}

void CWin32ThreadInvokerBase::Clear()
{
    const std::shared_ptr<CInvokeRequestSet> requests = m_requests;
    requests->Clear();
}

// ---------------------------------------------------------------------------

namespace
{

constexpr const char* kInvokerClassSuffix = "::_Orvel_GUI_ThreadInvokerWindow64_";

} // namespace

CWin32ThreadInvoker::CWin32ThreadInvoker(HWND owner)
{
    if (owner)
        CreateInvokerWindow(owner);
}

CWin32ThreadInvoker::~CWin32ThreadInvoker()
{
    if (m_window)
    {
        const HWND window = m_window;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        m_window = nullptr;
        DestroyWindow(window);
    }
    SetTarget(nullptr);
}

void CWin32ThreadInvoker::CreateInvokerWindow(HWND owner)
{
    const Core::CCharString className = GetModuleClassName(kInvokerClassSuffix);
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = &CWin32ThreadInvoker::WindowProc;
    windowClass.hInstance = GetToolkitModule();
    windowClass.lpszClassName = className.GetText();
    CWin32WindowClassManager::GetInstance().RegisterClass(windowClass);
    m_window = CreateWindowExA(0, className.GetText(), "", WS_DISABLED, 0, 0, 0, 0, owner, nullptr,
                               GetToolkitModule(), this);
    SetTarget(m_window);
}

void CWin32ThreadInvoker::OnWindowGone()
{
    m_window = nullptr;
    SetTarget(nullptr);
    Clear();
}

LRESULT CALLBACK CWin32ThreadInvoker::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    else if (auto* invoker = reinterpret_cast<CWin32ThreadInvoker*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
    {
        if (message == kInvokeMessage)
            invoker->ExecuteCommand(wParam, lParam);
        else if (message == WM_NCDESTROY)
        {
            // destroyed with its owner: the invoker forgets the window
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            invoker->OnWindowGone();
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace Orvel::GUI
