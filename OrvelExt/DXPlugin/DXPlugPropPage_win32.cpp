/*
 * Implements the COM property page through which a host shows the plug-in's editor. SetObjects
 * takes the automation, callback and custom data interfaces from the first object that offers
 * IMediaParams, and the custom data supplies the editor. GetPageInfo measures the editor, and
 * Activate opens it in the host's window beside a hidden timer window whose ticks report output
 * values and give the editor idle time. Editor events travel the other way, through two command
 * listeners to the page site. The editor is held as a plain pointer, so SetObjects and the
 * destructor stop the timer and detach the editor before they release the interfaces.
 */
#include "OrvelExt/DXPlugin/DXPlugPropPage_win32.h"

#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/System/ActivationContext_win32.h"

#include <cstdio>
#include <cstdlib>

namespace OrvelExt::DXPlugin
{

namespace
{

// The title buffer handed to the host, in UTF-16 characters.
constexpr int TitleLength = 256;
constexpr int MeasuringWindowSize = 10;
constexpr UINT_PTR TimerId = 0;
constexpr int TimerWindowExtraBytes = 32;

HINSTANCE PageModule()
{
    return Orvel::System::CActivationContext::GetCodeModule();
}

// A RECT holds edges, while the rectangle is built from an origin and a size: edges 10, 20, 110,
// 70 become 10, 20, 100, 50.
Orvel::Core::C2DRectangle ToRectangle(const RECT& rect)
{
    return Orvel::Core::C2DRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Registers a window class of the module; a class registered before fails
// harmlessly. Runs inside the module's activation context.
void RegisterPageClass(const char* name, WNDPROC procedure, int extraBytes)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = PageModule();
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

} // namespace

// The result parameter stays unused: when the measuring window cannot be created, its handle is
// null, which GetPageInfo and the destructor both check for. The two commands are created once
// here and serve every editor that SetObjects attaches later.
CDXPlugPropPage::CDXPlugPropPage(IUnknown* outer, HRESULT*)
    : DirectShow::CUnknown(L"PlugInPropPage", outer),
      stateChangedCommand(std::make_unique<TPageCommand>(this, &CDXPlugPropPage::OnEditorStateChanged)),
      statusCommand(std::make_unique<TPageCommand>(this, &CDXPlugPropPage::OnEditorStatus))
{
    const Orvel::System::CActivationScope scope;
    RegisterPageClass(GetMeasuringWindowClassName(), DefWindowProcA, 0);
    measuringWindow = CreateWindowExA(0, GetMeasuringWindowClassName(), "Dummy", 0, 0, 0, MeasuringWindowSize,
                                      MeasuringWindowSize, nullptr, nullptr, PageModule(), nullptr);
}

CDXPlugPropPage::~CDXPlugPropPage()
{
    // the timer window refers to the page: it goes first
    DestroyTimerWindow();
    // DetachEditor clears the member, so the pointer is kept for the Close below. Detaching first
    // means that an event raised while the editor closes no longer reaches this page.
    Orvel::Audio::Plugin::IPluginGUI* openEditor = editor;
    DetachEditor();
    if (openEditor != nullptr)
        openEditor->Close();
    // The custom data handed out the editor, so it is released only after the editor's last use.
    // The commands go after DetachEditor has taken them off the editor's events.
    automation.reset();
    automationCallback.reset();
    customData.reset();
    pageSite.reset();
    stateChangedCommand.reset();
    statusCommand.reset();
    if (measuringWindow != nullptr)
        DestroyWindow(measuringWindow);
}

const char* CDXPlugPropPage::GetMeasuringWindowClassName()
{
    // The name is formatted on the first call and kept in static storage, so the returned pointer
    // stays valid afterwards. The module address in front gives modules loaded side by side in one
    // process different names.
    static char name[96] = {};
    static const bool formatted = std::snprintf(name, sizeof(name), "%p%s", static_cast<void*>(PageModule()),
                                                MeasuringWindowClassSuffix) > 0;
    return formatted ? name : MeasuringWindowClassSuffix;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage)
        return DirectShow::GetInterface(static_cast<IPropertyPage*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
}

// A site can be set only while none is held, and cleared only while one is. Replacing a site
// therefore takes a call with null in between; a second null in a row also gives E_UNEXPECTED.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::SetPageSite(IPropertyPageSite* site)
{
    if (site != nullptr && !pageSite)
    {
        // The host only lends the pointer, and pageSite releases what it holds, so it needs a
        // reference of its own.
        site->AddRef();
        pageSite.reset(site);
        return S_OK;
    }
    if (site == nullptr && pageSite)
    {
        pageSite.reset();
        return S_OK;
    }
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
    if (editor == nullptr)
        return E_FAIL;
    if (rect == nullptr)
        return E_POINTER;
    // The timer window marks the page as active; a second Activate without a Deactivate or
    // SetObjects between them is refused before the editor is touched.
    if (timerWindow != nullptr)
        return E_UNEXPECTED;
    const Orvel::Core::C2DRectangle area = ToRectangle(*rect);
    if (!editor->Open(parent, area))
        return E_FAIL;
    editor->Move(area);
    editor->Show(true);
    {
        const Orvel::System::CActivationScope scope;
        RegisterPageClass(TimerWindowClassName, TimerWindowProc, TimerWindowExtraBytes);
        // The window has no size and is never shown, as it exists only to receive WM_TIMER. The
        // last argument carries this page to the WM_CREATE handler.
        timerWindow = CreateWindowExA(0, TimerWindowClassName, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                                      PageModule(), this);
    }
    if (timerWindow == nullptr)
    {
        // an active page always has its timer
        editor->Close();
        return E_FAIL;
    }
    shown = false;
    return S_OK;
}

// The editor stays attached with its listeners, so the page can be activated again without another
// SetObjects.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Deactivate()
{
    if (editor == nullptr)
        return E_FAIL;
    editor->Close();
    DestroyTimerWindow();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (editor == nullptr)
        return E_FAIL;
    if (info == nullptr)
        return E_POINTER;
    // The caller of GetPageInfo frees the title with the COM task allocator, so it has to be
    // allocated there.
    IMalloc* allocator = nullptr;
    if (FAILED(CoGetMalloc(1, &allocator)) || allocator == nullptr)
        return E_FAIL;
    const TComRef<IMalloc> allocatorRef(allocator);
    WCHAR* title = static_cast<WCHAR*>(allocator->Alloc(TitleLength * sizeof(WCHAR)));
    if (title == nullptr)
        return E_OUTOFMEMORY;
    title[0] = 0;
    // At most 255 characters are converted, which leaves room for the terminator. A title of 300
    // characters yields 255 and is cut at title[255]; one that cannot be converted yields -1 and
    // becomes empty.
    const size_t converted = std::mbstowcs(title, editor->GetTitle(), TitleLength - 1);
    title[converted == static_cast<size_t>(-1) ? 0 : converted] = 0;

    // an editor already open in the host's page keeps its window
    if (!editor->IsOpen() && measuringWindow != nullptr)
    {
        // The measuring window has a frame, so its client area need not be the 10 by 10 it was
        // created with and is queried instead.
        RECT client = {};
        GetClientRect(measuringWindow, &client);
        editor->Open(measuringWindow, ToRectangle(client));
    }
    int width = 0;
    int height = 0;
    editor->GetSize(width, height);

    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = title;
    info->size.cx = width;
    info->size.cy = height;
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
}

// A count of zero disconnects the page: everything held is dropped and S_OK returned. The result
// is also S_OK when no object fits, and the methods that need an editor then answer E_FAIL.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::SetObjects(ULONG count, IUnknown** objects)
{
    if (count > 0 && objects == nullptr)
        return E_POINTER;
    // the editor and the timer go with the filter they belong to, also when
    // the host disconnects before it deactivates the page
    DestroyTimerWindow();
    if (editor != nullptr && editor->IsOpen())
        editor->Close();
    DetachEditor();
    automation.reset();
    automationCallback.reset();
    customData.reset();

    for (ULONG i = 0; i < count; ++i)
    {
        if (objects[i] == nullptr)
            continue;
        IMediaParams* params = nullptr;
        if (FAILED(objects[i]->QueryInterface(kIID_IMediaParams, reinterpret_cast<void**>(&params))) ||
            params == nullptr)
            continue;
        // QueryInterface has already added the reference that automation takes over, so there is
        // no AddRef as in SetPageSite.
        automation.reset(params);
        IMediaParamsUICallback* callback = nullptr;
        if (SUCCEEDED(
                objects[i]->QueryInterface(kIID_IMediaParamsUICallback, reinterpret_cast<void**>(&callback))))
            automationCallback.reset(callback);
        DirectShow::IDXCustomData* data = nullptr;
        if (SUCCEEDED(
                objects[i]->QueryInterface(DirectShow::IID_IDXCustomData, reinterpret_cast<void**>(&data))))
            customData.reset(data);
        // The first object with IMediaParams wins, even if it lacks the other two interfaces;
        // these then stay null.
        break;
    }

    if (customData)
    {
        editor = customData->GetGUI();
        if (editor != nullptr)
        {
            editor->GetStateChangedEvent().AddListener(stateChangedCommand.get());
            editor->GetStatusEvent().AddListener(statusCommand.get());
        }
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Show(UINT command)
{
    if (editor == nullptr)
        return E_FAIL;
    if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW)
        return E_INVALIDARG;
    editor->Show(command != SW_HIDE);
    shown = command != SW_HIDE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Move(LPCRECT rect)
{
    if (editor == nullptr)
        return E_FAIL;
    if (rect == nullptr)
        return E_POINTER;
    editor->Move(ToRectangle(*rect));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::IsPageDirty()
{
    if (editor == nullptr)
        return E_FAIL;
    // S_FALSE is a success code too, so a caller has to compare with S_OK rather than use
    // SUCCEEDED.
    return dirty ? S_OK : S_FALSE;
}

// Only the dirty mark is reset here, and no values are transferred. The site hears of it only if
// the page was dirty.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Apply()
{
    if (editor == nullptr)
        return E_FAIL;
    if (dirty && pageSite)
        pageSite->OnStatusChange(PROPPAGESTATUS_CLEAN);
    dirty = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Help(LPCOLESTR)
{
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::TranslateAccelerator(MSG*)
{
    return E_NOTIMPL;
}

LRESULT CALLBACK CDXPlugPropPage::TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The page pointer is stored before the timer starts, so the first tick already finds it.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        SetTimer(window, TimerId, TimerPeriod, nullptr);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(window, TimerId);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    case WM_TIMER:
        if (wParam == TimerId)
        {
            CDXPlugPropPage* page =
                reinterpret_cast<CDXPlugPropPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
            if (page != nullptr)
                page->OnTimer();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void CDXPlugPropPage::OnTimer()
{
    if (customData && automationCallback)
        ReportAutomationOutputs();
    if (editor != nullptr)
        editor->OnIdle();
}

// Sends each enabled output to the host's callback on every tick, whether or not its value has
// changed.
void CDXPlugPropPage::ReportAutomationOutputs()
{
    const Orvel::Audio::Plugin::IPluginGUIConnections* connections = customData->GetGUIConnections();
    if (connections == nullptr)
        return;
    const Orvel::Audio::Plugin::TConstPluginParams* outputs = connections->GetOutputParams();
    const Orvel::Audio::Plugin::TPluginParams* inputs = connections->GetInputParams();
    if (outputs == nullptr || inputs == nullptr)
        return;
    const Orvel::Audio::Plugin::IMIDIController* controller = connections->GetMIDIController();
    // without settings every output is reported
    const Orvel::Audio::Plugin::IConstAutomationSettings* settings =
        controller != nullptr ? &controller->GetAutomationSettings() : nullptr;
    const int inputCount = inputs->GetCount();
    const int outputCount = outputs->GetCount();
    for (int i = 0; i < outputCount; ++i)
    {
        const Orvel::Audio::Plugin::TConstPluginParam* output = outputs->GetAt(i);
        if (output == nullptr)
            continue;
        // An output without a setting is reported as well: with settings for three outputs, output
        // 3 and those after it skip this check.
        if (settings != nullptr && i < settings->GetCount())
        {
            const Orvel::Audio::Plugin::IAutomationSetting* setting = settings->GetAt(i);
            if (setting != nullptr && !setting->IsEnabled())
                continue;
        }
        // Outputs are numbered after the inputs: with 5 inputs, output 2 is reported as parameter
        // 7.
        DWORD index = static_cast<DWORD>(inputCount + i);
        MP_DATA value = output->GetValue();
        automationCallback->ParamsChanged(&index, 1, &value);
    }
}

void CDXPlugPropPage::OnEditorStateChanged()
{
    // The flag is set even without a site, so IsPageDirty still gives the right answer.
    dirty = true;
    if (pageSite)
        pageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

void CDXPlugPropPage::OnEditorStatus()
{
    if (pageSite)
        pageSite->OnStatusChange(EditorStatus);
}

// Leaves the editor open if it was; closing is up to the caller. It must run while both commands
// still exist, and a repeated call does nothing.
void CDXPlugPropPage::DetachEditor()
{
    if (editor == nullptr)
        return;
    editor->GetStateChangedEvent().RemoveListener(stateChangedCommand.get());
    editor->GetStatusEvent().RemoveListener(statusCommand.get());
    editor = nullptr;
}

void CDXPlugPropPage::DestroyTimerWindow()
{
    if (timerWindow == nullptr)
        return;
    // a timer message that still arrives finds no page
    SetWindowLongPtrA(timerWindow, GWLP_USERDATA, 0);
    // DestroyWindow sends WM_DESTROY before it returns, and that handler stops the timer. Clearing
    // the handle afterwards lets Activate run again.
    DestroyWindow(timerWindow);
    timerWindow = nullptr;
}

} // namespace OrvelExt::DXPlugin
