#include "Orvel/GUI/LightWidgetAdapter_win32.h"

namespace Orvel::GUI
{

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* rootWidget, bool owned)
    : CWidgetEventsTarget(&m_nativeEventsHandler), root(rootWidget, owned ? 1 : 0), inputManager(this),
      mouseRouter(rootWidget, inputManager), keyboardRouter(inputManager),
      sizeListener(this, &CLightWidgetAdapter::OnRootSizeChanged),
      enableListener(this, &CLightWidgetAdapter::OnRootEnableChanged)
{
    CWidget::SetOffscreenMode(2);
    if (!rootWidget)
        return;
    rootWidget->SetHost(this, &inputManager);
    rootWidget->GetEnableChangedEvent().AddListener(&enableListener);
    rootWidget->GetGraphics().GetSizeEventProvider().AddListener(&sizeListener);
    SetSize(rootWidget->GetGraphics().GetSize());
    SetEnabled(rootWidget->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* rootWidget = root.Get();
    mouseRouter.SetRoot(nullptr);
    if (rootWidget)
    {
        rootWidget->GetEnableChangedEvent().RemoveListener(&enableListener);
        rootWidget->GetGraphics().GetSizeEventProvider().RemoveListener(&sizeListener);
        // A root that stays alive no longer names this adapter as its host.
        if (!root.IsOwned())
            rootWidget->SetHost(nullptr, nullptr);
    }
    root.Set(nullptr, 1);
}

bool CLightWidgetAdapter::CreateInWidget(IWidget* parent)
{
    HWND parentWindow = parent ? parent->GetHandle() : nullptr;
    if (!parentWindow)
        return false;
    return CreateHandle(parentWindow, true, true, 0);
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics()
{
    return root.Get() ? &root->GetRecursiveGraphics() : nullptr;
}

bool CLightWidgetAdapter::HitTestPoint(const Core::C2DPoint& point)
{
    return IsMouseSensitive() && FindLightWidgetAt(root.Get(), point) != nullptr;
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    if (root.Get())
        root->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    if (root.Get())
        root->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor()
{
    return root.Get() ? root->GetCursor() : nullptr;
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
    if (root.Get())
        root->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
    if (root.Get())
        root->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnRootSizeChanged()
{
    if (root.Get())
        SetSize(root->GetGraphics().GetSize());
}

void CLightWidgetAdapter::OnRootEnableChanged()
{
    if (root.Get())
        SetEnabled(root->IsEnabled());
}

} // namespace Orvel::GUI
