#pragma once

// Opens a filter's property page the way a host does: the page created from
// the first class identifier the filter's ISpecifyPropertyPages gives, a page
// site of ours, the filter handed over with SetObjects, activated in a
// top-level window of the size the page asks for and shown. Pumps the
// thread's messages and captures what the window shows. Windows only; COM
// must be initialized on the calling thread.

#include "tools/graph/PngFile.h"

#include <windows.h>
#include <unknwn.h>
#include <ocidl.h>

#include <string>

namespace Tools::Graph
{

class CEditorPage
{
public:
    CEditorPage() = default;
    CEditorPage(const CEditorPage&) = delete;
    CEditorPage& operator=(const CEditorPage&) = delete;
    // Deactivates the page and destroys its window.
    ~CEditorPage();

    // S_OK when the page is active and shown; otherwise the failing call's
    // code, with 'error' saying which step failed.
    HRESULT Open(IUnknown* filter, std::string& error);
    void Close();

    HWND Window() const { return m_window; }
    // How often the page told its site that its status changed (the editor
    // reports a new size when its skin is loaded).
    int StatusChanges() const;

    // Dispatches the thread's messages for 'milliseconds'.
    static void Pump(DWORD milliseconds);
    // Pumps until the page has reported a status change since it opened, or
    // the time passes; whether it did.
    bool WaitForStatusChange(DWORD milliseconds);

    // The window's client area as it is on the screen (repainted first).
    bool Capture(RgbImage& image, std::string& error) const;

private:
    class CSite;
    CSite* m_site = nullptr;
    IPropertyPage* m_page = nullptr;
    HWND m_window = nullptr;
};

} // namespace Tools::Graph
