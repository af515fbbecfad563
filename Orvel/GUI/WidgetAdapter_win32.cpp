#include "Orvel/GUI/WidgetAdapter_win32.h"

#include <algorithm>
#include <vector>

#include "Orvel/Core/AutoLock.h"
#include "Orvel/System/CriticalSection.h"

namespace Orvel::GUI
{

// The process-wide list of adapters; at process exit every remaining adapter
// is detached (its window keeps working with its own procedure) and deleted.
class CAdapterRegistry
{
public:
    ~CAdapterRegistry()
    {
        std::vector<IObjectAdapter*> adapters;
        {
            Core::CAutoLock lock(m_lock);
            adapters.swap(m_adapters);
        }
        for (IObjectAdapter* adapter : adapters)
        {
            adapter->Release();
            delete adapter;
        }
    }
    void Add(IObjectAdapter* adapter)
    {
        Core::CAutoLock lock(m_lock);
        m_adapters.push_back(adapter);
    }
    void Remove(IObjectAdapter* adapter)
    {
        Core::CAutoLock lock(m_lock);
        m_adapters.erase(std::remove(m_adapters.begin(), m_adapters.end(), adapter), m_adapters.end());
    }
    int GetCount()
    {
        Core::CAutoLock lock(m_lock);
        return int(m_adapters.size());
    }

private:
    System::CCriticalSection m_lock;
    std::vector<IObjectAdapter*> m_adapters;
};

namespace
{
CAdapterRegistry g_adapters;
}

CWidgetAdapter::CWidgetAdapter(HWND window) : m_ownInvoker(window)
{
    AttachHandle(window);
    g_adapters.Add(this);
}

CWidgetAdapter::~CWidgetAdapter()
{
    g_adapters.Remove(this);
    // never destroys the adapted window
    DetachHandle();
}

IWidget* CWidgetAdapter::WidgetFromHandle(HWND window)
{
    if (!window || !IsWindow(window))
        return nullptr;
    if (IWidget* widget = CWidgetBase::FromHandle(window))
        return widget;
    return new CWidgetAdapter(window);
}

int CWidgetAdapter::GetAdapterCount()
{
    return g_adapters.GetCount();
}

void CWidgetAdapter::Release()
{
    DetachHandle();
    m_ownInvoker.Clear();
}

void CWidgetAdapter::HandleNativeMessage(INativeEvent& event)
{
    const CLifeToken::CWatch watch(m_life);
    m_deletion.Enter();
    CWidgetBase::HandleNativeMessage(event);
    if (!watch.IsAlive())
        return;
    if (event.GetMessage() == WM_NCDESTROY)
        m_deletion.Release();
    if (m_deletion.Leave())
        delete this;
}

bool CIsolationWidget::CreateInWidget(IWidget* parent)
{
    return parent && CreateHandle(parent->GetHandle(), false, false, 0);
}

bool CIsolationWidget::CreateInWindowHandle(HWND parent)
{
    return CreateHandle(parent, false, false, 0);
}

bool CCustomWidget::CreateInWidget(IWidget* parent)
{
    return parent && CreateHandle(parent->GetHandle(), true, m_doubleClicks, 0);
}

bool AttachToParentWindow(IWidget& widget, HWND parent)
{
    HWND window = widget.GetHandle();
    if (!window || !parent || !IsWindow(parent))
        return false;
    return ::SetParent(window, parent) != nullptr;
}

} // namespace Orvel::GUI
