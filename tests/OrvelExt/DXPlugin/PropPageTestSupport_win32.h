#pragma once

// Fakes of the property page tests: an editor that records what the page asks
// of it, a filter object answering the automation, automation callback and
// custom-data interfaces, a page site recording its status changes, a hidden
// parent window and a message pump that waits for a condition.

#include <gtest/gtest.h>

#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "OrvelExt/DXPlugin/DXPlugPropPage_win32.h"

#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PropPageTest
{

// Why the window tests are skipped where no window can be made (wine without a
// display and without its null graphics driver).
inline constexpr const char* NoWindowReason =
    "no top-level window can be made here (under wine: no display; the registry value "
    "HKCU\\Software\\Wine\\Drivers\\Graphics = \"null\" gives windows without one)";

// An editor that records the page's calls.
class CFakeEditor : public virtual Orvel::Audio::Plugin::IPluginGUI
{
public:
    void SetGUIConnections(Orvel::Audio::Plugin::IPluginGUIConnections* c) override { connections = c; }
    bool Open(void* parentWindow, const Orvel::Core::C2DRectangle& rect) override
    {
        ++openCount;
        openParent = static_cast<HWND>(parentWindow);
        openRect = rect;
        open = openSucceeds;
        return openSucceeds;
    }
    void Close() override
    {
        ++closeCount;
        open = false;
    }
    void Show(bool visible) override { shows.push_back(visible); }
    void Move(const Orvel::Core::C2DRectangle& rect) override { moves.push_back(rect); }
    bool IsOpen() const override { return open; }
    void GetSize(int& w, int& h) const override
    {
        w = width;
        h = height;
    }
    const char* GetTitle() const override { return title.c_str(); }
    void* GetWindowHandle() const override { return nullptr; }
    Orvel::Core::IEventProvider& GetStatusEvent() override { return statusEvent; }
    Orvel::Core::IEventProvider& GetStateChangedEvent() override { return stateChangedEvent; }
    bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
    void OnIdle() override { ++idleCount; }

    // An edit in the editor.
    void RaiseStateChanged() { stateChangedEvent.Notify(); }
    void RaiseStatus() { statusEvent.Notify(); }

    Orvel::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    bool openSucceeds = true;
    bool open = false;
    int openCount = 0;
    int closeCount = 0;
    int idleCount = 0;
    HWND openParent = nullptr;
    Orvel::Core::C2DRectangle openRect;
    std::vector<bool> shows;
    std::vector<Orvel::Core::C2DRectangle> moves;
    int width = 321;
    int height = 123;
    std::string title = "Page title";
    Orvel::Core::CEventProvider statusEvent;
    Orvel::Core::CEventProvider stateChangedEvent;
};

// Parameters held by the test, seen as the connections' input or output list.
class CParams : public virtual Orvel::Audio::Plugin::TPluginParams,
                public virtual Orvel::Audio::Plugin::TConstPluginParams
{
public:
    explicit CParams(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto param = std::make_unique<Orvel::DataModel::Objects::CCaptureParam>();
            param->GetOwnInfo().SetMin(0.0f);
            param->GetOwnInfo().SetMax(1.0f);
            params.push_back(std::move(param));
        }
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const Orvel::Audio::Plugin::TPluginParam* GetAt(int index) const override
    {
        return params[size_t(index)].get();
    }
    Orvel::Audio::Plugin::TPluginParam* GetAt(int index) override { return params[size_t(index)].get(); }
    Orvel::DataModel::Objects::CCaptureParam& operator[](int index) { return *params[size_t(index)]; }

private:
    std::vector<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>> params;
};

// The filter as the page sees it. Each of the three interfaces can be left
// out. The object lives on the test's stack: its reference count is checked,
// never used to delete it.
class CFakeFilter : public IMediaParams,
                    public IMediaParamsUICallback,
                    public OrvelExt::DirectShow::IDXCustomData
{
public:
    explicit CFakeFilter(Orvel::Audio::Plugin::IPluginGUI* gui) : gui(gui)
    {
        changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    virtual ~CFakeFilter() { CloseHandle(changed); }
    CFakeFilter(const CFakeFilter&) = delete;
    CFakeFilter& operator=(const CFakeFilter&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown)
            *out = static_cast<IMediaParams*>(this);
        else if (iid == __uuidof(IMediaParams) && answersParams)
            *out = static_cast<IMediaParams*>(this);
        else if (iid == __uuidof(IMediaParamsUICallback) && answersCallback)
            *out = static_cast<IMediaParamsUICallback*>(this);
        else if (iid == OrvelExt::DirectShow::IID_IDXCustomData && answersCustomData)
            *out = static_cast<OrvelExt::DirectShow::IDXCustomData*>(this);
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    // IMediaParams: not used by the page
    HRESULT STDMETHODCALLTYPE GetParam(DWORD, MP_DATA*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetParam(DWORD, MP_DATA) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddEnvelope(DWORD, DWORD, MP_ENVELOPE_SEGMENT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FlushEnvelope(DWORD, REFERENCE_TIME, REFERENCE_TIME) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetTimeFormat(GUID, MP_TIMEDATA) override { return E_NOTIMPL; }

    // IMediaParamsUICallback: values changed are recorded and signalled
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD*, DWORD, MP_DATA*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override
    {
        for (DWORD i = 0; i < count; ++i)
            reports.emplace_back(indices[i], values[i]);
        SetEvent(changed);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD*, DWORD, MP_DATA*) override { return S_OK; }

    // IDXCustomData
    Orvel::Audio::Plugin::IPluginGUIConnections* STDMETHODCALLTYPE GetGUIConnections() override
    {
        return connections;
    }
    Orvel::Audio::Plugin::IPluginGUI* STDMETHODCALLTYPE GetGUI() override { return gui; }

    // The number of reports of one host index.
    int CountReports(DWORD index) const
    {
        int count = 0;
        for (const auto& report : reports)
            count += report.first == index ? 1 : 0;
        return count;
    }

    Orvel::Audio::Plugin::IPluginGUI* gui;
    Orvel::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    bool answersParams = true;
    bool answersCallback = true;
    bool answersCustomData = true;
    LONG references = 0;
    // signalled by every values-changed call
    HANDLE changed = nullptr;
    std::vector<std::pair<DWORD, MP_DATA>> reports;
};

// An object that answers nothing but IUnknown.
class CPlainObject : public IUnknown
{
public:
    virtual ~CPlainObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = iid == IID_IUnknown ? this : nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    LONG references = 0;
};

// A page site that records the status changes it is told.
class CFakeSite : public IPropertyPageSite
{
public:
    virtual ~CFakeSite() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = (iid == IID_IUnknown || iid == IID_IPropertyPageSite) ? this : nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override
    {
        statuses.push_back(flags);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

    LONG references = 0;
    std::vector<DWORD> statuses;
};

// Dispatches the thread's messages until done() holds or timeoutMs passed;
// wakes on every message and on the optional event. Returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, HANDLE event = nullptr)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        const DWORD wait = static_cast<DWORD>(deadline - now);
        MsgWaitForMultipleObjects(event != nullptr ? 1 : 0, event != nullptr ? &event : nullptr, FALSE, wait,
                                  QS_ALLINPUT);
    }
}

// A new page with its first reference taken, released with the holder.
struct CPageRelease
{
    void operator()(IPropertyPage* page) const { page->Release(); }
};
typedef std::unique_ptr<IPropertyPage, CPageRelease> TPage;

inline TPage NewPage()
{
    HRESULT result = S_OK;
    auto* page = new OrvelExt::DXPlugin::CDXPlugPropPage(nullptr, &result);
    IPropertyPage* face = nullptr;
    page->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&face));
    return TPage(face);
}

// The hidden top-level window that plays the host's page area.
class CParentWindow
{
public:
    CParentWindow()
    {
        window = CreateWindowExA(0, "STATIC", "host page", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~CParentWindow()
    {
        if (window != nullptr)
            DestroyWindow(window);
    }
    CParentWindow(const CParentWindow&) = delete;
    CParentWindow& operator=(const CParentWindow&) = delete;

    // The page's timer window inside this window, or null.
    HWND FindTimerWindow() const
    {
        return FindWindowExA(window, nullptr, OrvelExt::DXPlugin::CDXPlugPropPage::TimerWindowClassName,
                             nullptr);
    }

    HWND window = nullptr;
};

} // namespace PropPageTest
