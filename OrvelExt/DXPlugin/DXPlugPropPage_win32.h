#pragma once

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/DirectShow/Unknown.h"

#include "Orvel/Core/Command.h"

#include <windows.h>
#include <ocidl.h>

#include <memory>

namespace Orvel::Audio::Plugin
{
class IPluginGUI;
} // namespace Orvel::Audio::Plugin

namespace OrvelExt::DXPlugin
{

// The property page that hosts show for the filter. It draws nothing itself:
// it reaches the filter's editor through the filter's IDXCustomData, opens the
// editor window in the host's page area, forwards show, move and close to it,
// tells the page site when the editor reports changes, and while active runs a
// 50 ms timer that calls the editor's idle face and reports to the host the
// current values of the output parameters whose automation output is enabled.
//
// Every operation, and the timer, runs on the host's GUI thread.
class CDXPlugPropPage : public DirectShow::CUnknown, public IPropertyPage
{
public:
    // The period of the timer, in milliseconds.
    static constexpr UINT TimerPeriod = 50;
    // The status that the page site is told when the editor's status event fires.
    static constexpr DWORD EditorStatus = 0x10000000;
    // The class of the hidden timer window (a child of the host's page window).
    static constexpr const char* TimerWindowClassName = "_TimerWindowClass_";
    // Follows the module's base address ("%p") in the measuring window's class name.
    static constexpr const char* MeasuringWindowClassSuffix = "::_DummyDXPlugPropPageWindowClass64_";

    // Creates the hidden 10 x 10 measuring window. The page is never aggregated
    // by its class factory; result is left as it is.
    CDXPlugPropPage(IUnknown* outer, HRESULT* result);
    // Destroys the timer window, detaches from the editor's notifications,
    // closes the editor window, releases the filter and the page site and
    // destroys the measuring window.
    ~CDXPlugPropPage() override;

    ORVEL_DECLARE_IUNKNOWN

    // IUnknown and IPropertyPage give the page's IPropertyPage face.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
    // Disconnects from the filter held (its editor window is closed and the
    // timer window destroyed, as Deactivate does), then connects to the first
    // object that answers the automation.
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT STDMETHODCALLTYPE Show(UINT command) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR helpFolder) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;

    // The measuring window's class name: the module's base address followed by
    // MeasuringWindowClassSuffix.
    static const char* GetMeasuringWindowClassName();

private:
    // Releases a COM reference when its holder goes.
    struct CRelease
    {
        void operator()(IUnknown* object) const { object->Release(); }
    };
    template <class T> using TComRef = std::unique_ptr<T, CRelease>;
    typedef Orvel::Core::TCommand<CDXPlugPropPage> TPageCommand;

    // The timer window's procedure and its timer message.
    static LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTimer();
    void ReportAutomationOutputs();

    // Listeners of the editor's notifications.
    void OnEditorStateChanged();
    void OnEditorStatus();

    // Removes the two commands from the editor's notifications and forgets it.
    void DetachEditor();
    void DestroyTimerWindow();

    TComRef<IPropertyPageSite> pageSite;
    TComRef<IMediaParams> automation;
    TComRef<IMediaParamsUICallback> automationCallback;
    TComRef<DirectShow::IDXCustomData> customData;
    // owned by the filter, valid while customData is held
    Orvel::Audio::Plugin::IPluginGUI* editor = nullptr;
    // exists while the page is active
    HWND timerWindow = nullptr;
    std::unique_ptr<TPageCommand> stateChangedCommand;
    std::unique_ptr<TPageCommand> statusCommand;
    bool dirty = false;
    bool shown = false;
    HWND measuringWindow = nullptr;
};

} // namespace OrvelExt::DXPlugin
