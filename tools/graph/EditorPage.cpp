#include "tools/graph/EditorPage.h"

#include "tools/graph/GraphRunner.h"

#include <atomic>
#include <vector>

namespace Tools::Graph
{

// The page site: records status changes, answers the rest plainly.
class CEditorPage::CSite final : public IPropertyPageSite
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite))
        {
            *object = static_cast<IPropertyPageSite*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const long left = --m_references;
        if (left == 0)
            delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD) override
    {
        ++statusChanges;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override
    {
        if (!locale)
            return E_POINTER;
        *locale = GetUserDefaultLCID();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) override
    {
        if (container)
            *container = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    int statusChanges = 0;

private:
    std::atomic<long> m_references{1};
};

namespace
{

const wchar_t kWindowClass[] = L"TonvarEditorHostWindow";

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

HRESULT Fail(std::string& error, const char* step, HRESULT hr)
{
    error = std::string(step) + " failed (" + HresultText(hr) + ")";
    return FAILED(hr) ? hr : E_FAIL;
}

} // namespace

CEditorPage::~CEditorPage()
{
    Close();
}

HRESULT CEditorPage::Open(IUnknown* filter, std::string& error)
{
    Close();
    if (!filter)
        return Fail(error, "opening the editor without a filter", E_POINTER);
    ISpecifyPropertyPages* pages = nullptr;
    HRESULT hr = filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages));
    if (FAILED(hr) || !pages)
        return Fail(error, "asking the filter for its property pages", hr);
    CAUUID ids{};
    hr = pages->GetPages(&ids);
    pages->Release();
    if (FAILED(hr) || ids.cElems == 0 || !ids.pElems)
    {
        CoTaskMemFree(ids.pElems);
        return Fail(error, "listing the filter's property pages", FAILED(hr) ? hr : E_FAIL);
    }
    const CLSID pageClass = ids.pElems[0];
    CoTaskMemFree(ids.pElems);
    hr = CoCreateInstance(pageClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                          reinterpret_cast<void**>(&m_page));
    if (FAILED(hr) || !m_page)
        return Fail(error, "creating the property page", hr);
    m_site = new CSite;
    if (FAILED(hr = m_page->SetPageSite(m_site)))
        return Fail(error, "giving the page its site", hr);
    IUnknown* objects[] = {filter};
    if (FAILED(hr = m_page->SetObjects(1, objects)))
        return Fail(error, "handing the filter to the page", hr);
    PROPPAGEINFO info{};
    info.cb = sizeof(info);
    if (FAILED(hr = m_page->GetPageInfo(&info)))
        return Fail(error, "asking the page for its size", hr);
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    const int width = info.size.cx > 0 ? info.size.cx : 640;
    const int height = info.size.cy > 0 ? info.size.cy : 400;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = HBRUSH(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    RegisterClassExW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    m_window =
        CreateWindowExW(0, kWindowClass, L"Widening Tonvar", style, 0, 0, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        return Fail(error, "creating the host window", HRESULT_FROM_WIN32(GetLastError()));
    ShowWindow(m_window, SW_SHOWNORMAL);
    RECT client{0, 0, width, height};
    if (FAILED(hr = m_page->Activate(m_window, &client, FALSE)))
        return Fail(error, "activating the page", hr);
    if (FAILED(hr = m_page->Show(SW_SHOWNORMAL)))
        return Fail(error, "showing the page", hr);
    UpdateWindow(m_window);
    return S_OK;
}

void CEditorPage::Close()
{
    if (m_page)
    {
        m_page->Deactivate();
        m_page->SetObjects(0, nullptr);
        m_page->SetPageSite(nullptr);
        m_page->Release();
        m_page = nullptr;
    }
    if (m_window)
    {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_site)
    {
        m_site->Release();
        m_site = nullptr;
    }
}

int CEditorPage::StatusChanges() const
{
    return m_site ? m_site->statusChanges : 0;
}

void CEditorPage::Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const DWORD passed = GetTickCount() - start;
        if (passed >= milliseconds)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
    }
}

bool CEditorPage::WaitForStatusChange(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (StatusChanges() == 0 && GetTickCount() - start < milliseconds)
        Pump(10);
    return StatusChanges() > 0;
}

bool CEditorPage::Capture(RgbImage& image, std::string& error) const
{
    if (!m_window)
    {
        error = "no editor window";
        return false;
    }
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(50);
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
    {
        error = "the editor window has no client area";
        return false;
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDC = GetDC(m_window);
    HDC memoryDC = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateDIBSection(windowDC, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap && bits && memoryDC;
    if (ok)
    {
        HGDIOBJ previous = SelectObject(memoryDC, bitmap);
        ok = BitBlt(memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(memoryDC, previous);
    }
    if (ok)
    {
        image.width = width;
        image.height = height;
        image.pixels.resize(size_t(width) * size_t(height) * 3);
        const auto* source = static_cast<const uint8_t*>(bits);
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
        {
            image.pixels[i * 3] = source[i * 4 + 2];
            image.pixels[i * 3 + 1] = source[i * 4 + 1];
            image.pixels[i * 3 + 2] = source[i * 4];
        }
    }
    else
        error = "copying the window's pixels failed";
    if (bitmap)
        DeleteObject(bitmap);
    if (memoryDC)
        DeleteDC(memoryDC);
    ReleaseDC(m_window, windowDC);
    return ok;
}

} // namespace Tools::Graph
