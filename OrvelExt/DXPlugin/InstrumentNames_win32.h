#pragma once

#include "Orvel/Core/CharString.h"
#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/DirectShow/Unknown.h"

#include <map>

namespace OrvelExt::DXPlugin
{

// A reference-counted list of names over an index space of a fixed count; only
// some indices have a name. Names are copied into the caller's buffer with at
// most size - 1 characters, padded with NULs, and a NUL in its last byte. The
// list is filled by its maker and not changed once handed out, so it has no
// lock. A walk position is the defined index it stands for, offset by one;
// null is the end. Lists count as live objects of the module, so the module
// stays loaded while a host holds one.
class CStringMap : public DirectShow::CUnknown, public DirectShow::IMfxNameList2
{
public:
    // title may be null (an empty title).
    CStringMap(const char* title, DWORD count);
    virtual ~CStringMap();
    CStringMap(const CStringMap&) = delete;
    CStringMap& operator=(const CStringMap&) = delete;

    ORVEL_DECLARE_IUNKNOWN
    // IUnknown and both name-list interfaces
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE GetTitle(LPSTR buffer, int size) override;
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override;
    HRESULT STDMETHODCALLTYPE GetName(int index, LPSTR buffer, int size) override;

    HRESULT STDMETHODCALLTYPE GetDefinedCount(DWORD* count) override;
    HRESULT STDMETHODCALLTYPE GetFirstPosition(void** position) override;
    // E_INVALIDARG for a position that names no defined index.
    HRESULT STDMETHODCALLTYPE GetNextName(void** position, int* index, LPSTR buffer, int size) override;
    HRESULT STDMETHODCALLTYPE FindName(int index, LPSTR buffer, int size) override;

    // Stores or replaces the name of index.
    HRESULT SetName(int index, const char* text);

private:
    std::map<int, Orvel::Core::CCharString> m_names;
    Orvel::Core::CCharString m_title;
    DWORD m_count;
};

// The fixed instrument description of the plug-in: one bank (0) with three
// patch names, two controller names and empty note, RPN and NRPN lists. Lists
// are built on first request and kept until the instrument is destroyed; each
// operation runs under the instrument's lock. The instrument counts as a live
// object of the module.
class CInstrument : public DirectShow::CUnknown, public DirectShow::IMfxInstrument
{
public:
    explicit CInstrument(const char* name = "Default");
    virtual ~CInstrument();
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    ORVEL_DECLARE_IUNKNOWN
    // IUnknown and the instrument interface
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE GetInstrumentName(LPSTR buffer, int size) override;
    HRESULT STDMETHODCALLTYPE GetBankNumbers(int** banks, int* count) override;
    HRESULT STDMETHODCALLTYPE QueryPatchFlag(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE IsPatchValid(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE GetPatchNameList(int bank, DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetNoteNameList(int bank, int patch, DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetControllerNameList(DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetRpnNameList(DirectShow::IMfxNameList** list) override;
    HRESULT STDMETHODCALLTYPE GetNrpnNameList(DirectShow::IMfxNameList** list) override;

protected:
    virtual HRESULT BuildPatchNames(int bank);
    virtual HRESULT BuildNoteNames(int bank, int patch);
    virtual HRESULT BuildControllerNames();
    virtual HRESULT BuildRpnNames();
    virtual HRESULT BuildNrpnNames();

private:
    // A new list titled with the instrument name and suffix, held by the instrument in *slot.
    HRESULT BuildCachedList(CStringMap** slot, const char* suffix, DWORD count);
    CStringMap* NewList(const char* suffix, DWORD count) const;
    HRESULT GetCachedList(CStringMap** slot, HRESULT (CInstrument::*build)(),
                          DirectShow::IMfxNameList** list);
    static int NoteListKey(int bank, int patch);

    DirectShow::CCritSec m_lock;
    Orvel::Core::CCharString m_name;
    CStringMap* m_controllerNames = nullptr;
    CStringMap* m_rpnNames = nullptr;
    CStringMap* m_nrpnNames = nullptr;
    std::map<int, CStringMap*> m_patchNames;
    std::map<int, CStringMap*> m_noteNames;
};

} // namespace OrvelExt::DXPlugin
