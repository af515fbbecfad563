/*
 * Keeps a native window and a light widget tree in step. The constructor hosts the root and
 * listens to its size and enable events. From then on OnSize and OnEnable carry the window's
 * changes down to the root, and the two root listeners carry the root's changes up. Each of these
 * asks LiveRoot first, so a root that was destroyed or moved away is left alone.
 */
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
    // The listeners report only later changes, so the size and enable state the root already has
    // are copied once here.
    SetSize(rootWidget->GetGraphics().GetSize());
    SetEnabled(rootWidget->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* rootWidget = root.Get();
    // The stored pointer may be stale, so it is only compared, not dereferenced, until
    // WasRootDestroyed has ruled out a deleted root.
    const bool stillRoot = rootWidget && inputManager.GetRoot() == rootWidget;
    if (rootWidget && !stillRoot && inputManager.WasRootDestroyed())
    {
        // Destroyed by someone else before the adapter: nothing of it is left.
        root.Detach();
        return;
    }
    mouseRouter.SetRoot(nullptr);
    if (rootWidget)
    {
        // Also reached for a living root that moved elsewhere, which would otherwise keep
        // notifying commands that die with this adapter.
        rootWidget->GetEnableChangedEvent().RemoveListener(&enableListener);
        rootWidget->GetGraphics().GetSizeEventProvider().RemoveListener(&sizeListener);
        // A root that stays alive no longer names this adapter as its host;
        // one that has moved to another host or parent stays there.
        if (!root.IsOwned() && stillRoot)
            rootWidget->SetHost(nullptr, nullptr);
    }
    // An owned root goes while the input manager still exists; as the first declared member it
    // would otherwise be destroyed last.
    root.Set(nullptr, 1);
}

ILightWidget* CLightWidgetAdapter::LiveRoot() const
{
    return inputManager.GetRoot();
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
    return LiveRoot() ? &LiveRoot()->GetRecursiveGraphics() : nullptr;
}

bool CLightWidgetAdapter::HitTestPoint(const Core::C2DPoint& point)
{
    return IsMouseSensitive() && FindLightWidgetAt(LiveRoot(), point) != nullptr;
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    if (ILightWidget* r = LiveRoot())
        r->SetMouseSensitive(sensitive);
    // Stored even without a live root, because HitTestPoint tests this flag before it looks at the
    // tree.
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    if (ILightWidget* r = LiveRoot())
        r->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor()
{
    return LiveRoot() ? LiveRoot()->GetCursor() : nullptr;
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
    if (ILightWidget* r = LiveRoot())
        r->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
    if (ILightWidget* r = LiveRoot())
        r->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnRootSizeChanged()
{
    if (ILightWidget* r = LiveRoot())
        SetSize(r->GetGraphics().GetSize());
}

void CLightWidgetAdapter::OnRootEnableChanged()
{
    if (ILightWidget* r = LiveRoot())
        SetEnabled(r->IsEnabled());
}

} // namespace Orvel::GUI
