/*
 * Serves the host the instrument's name, its single bank and lists of names for patches, notes,
 * controllers, RPNs and NRPNs. A list is built on the first request, kept by the instrument with
 * one reference and handed out with another, so later requests get the same object. Patch lists
 * are kept per bank and note lists per bank and patch, while the other three have one slot each.
 * The instrument's methods work under its lock; the name lists take none and are filled before
 * they are handed out.
 */
#include "OrvelExt/DXPlugin/InstrumentNames_win32.h"

#include "OrvelExt/DirectShow/ComBoundary.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

namespace OrvelExt::DXPlugin
{

using DirectShow::CAutoLock;
using DirectShow::IMfxNameList;
using DirectShow::RunAtComBoundary;

namespace
{

// Both ranges admit -1 below the ordinary numbers, so -1 passes the checks as a bank and as a
// patch.
constexpr int kLowestBank = -1;
constexpr int kHighestBank = 16383;
constexpr int kLowestPatch = -1;
constexpr int kHighestPatch = 127;
constexpr DWORD kMidiRange = 128;
constexpr DWORD kParameterNumberRange = 16383;

bool IsBankInRange(int bank)
{
    return bank >= kLowestBank && bank <= kHighestBank;
}

bool IsPatchInRange(int patch)
{
    return patch >= kLowestPatch && patch <= kHighestPatch;
}

// Copies at most size - 1 characters of text, pads with NULs and ends the buffer with a NUL.
void CopyName(const char* text, LPSTR buffer, int size)
{
    // Nothing is written for size 0, which lets callers pass a null buffer with it.
    if (!buffer || size < 1)
        return;
    std::strncpy(buffer, text, size_t(size - 1));
    buffer[size - 1] = '\0';
}

void* PositionOf(int index)
{
    // One is added so that index 0 does not become null, which marks the end of an enumeration:
    // index 0 travels as 1, index 5 as 6.
    return reinterpret_cast<void*>(uintptr_t(uint32_t(index)) + 1);
}

// false for a position that cannot stand for an index
bool IndexOf(void* position, int& index)
{
    // Undoes the added one; where pointers are 64 bits wide, a value beyond the 32-bit index range
    // is refused instead of being cut down to some other index.
    const uintptr_t value = reinterpret_cast<uintptr_t>(position) - 1;
    if (value > UINT32_MAX)
        return false;
    index = int(uint32_t(value));
    return true;
}

} // namespace

// ---- CStringMap -------------------------------------------------------------

CStringMap::CStringMap(const char* title, DWORD count)
    : CUnknown(L"name list", nullptr), m_title(title ? title : ""), m_count(count)
{
}

CStringMap::~CStringMap() = default;

HRESULT STDMETHODCALLTYPE CStringMap::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, DirectShow::IID_IMfxNameList) || IsEqualIID(iid, DirectShow::IID_IMfxNameList2))
        return DirectShow::GetInterface(static_cast<DirectShow::IMfxNameList2*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE CStringMap::GetTitle(LPSTR buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    CopyName(m_title.GetText(), buffer, size);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetCount(DWORD* count)
{
    if (!count)
        return E_POINTER;
    *count = m_count;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetName(int index, LPSTR buffer, int size)
{
    if (!buffer && size >= 1)
        return E_POINTER;
    if (index < 0 || DWORD(index) >= m_count)
        return E_INVALIDARG;
    // An index within the count but without a name succeeds with an empty string, whereas FindName
    // answers S_FALSE for it.
    const auto found = m_names.find(index);
    CopyName(found == m_names.end() ? "" : found->second.GetText(), buffer, size);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetDefinedCount(DWORD* count)
{
    // Counts the names actually set, not the range GetCount reports: a patch list has 3 defined
    // names out of 128.
    if (!count)
        return E_POINTER;
    *count = DWORD(m_names.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetFirstPosition(void** position)
{
    if (!position)
        return E_POINTER;
    *position = m_names.empty() ? nullptr : PositionOf(m_names.begin()->first);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetNextName(void** position, int* index, LPSTR buffer, int size)
{
    if (!position || (!buffer && size >= 1))
        return E_POINTER;
    // A null position means the enumeration is over, or that the list had no names to begin with;
    // the buffer and index stay untouched.
    if (!*position)
        return S_FALSE;
    int current = 0;
    if (!IndexOf(*position, current))
        return E_INVALIDARG;
    // The position carries a key rather than an iterator, so each step looks it up again and a
    // position whose key has no name is refused. With names at 0, 1 and 2 the positions run 1, 2,
    // 3 and then null.
    const auto found = m_names.find(current);
    if (found == m_names.end())
        return E_INVALIDARG;
    if (index)
        *index = found->first;
    CopyName(found->second.GetText(), buffer, size);
    const auto next = std::next(found);
    *position = next == m_names.end() ? nullptr : PositionOf(next->first);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::FindName(int index, LPSTR buffer, int size)
{
    if (!buffer && size >= 1)
        return E_POINTER;
    const auto found = m_names.find(index);
    if (found == m_names.end())
        return S_FALSE;
    CopyName(found->second.GetText(), buffer, size);
    return S_OK;
}

HRESULT CStringMap::SetName(int index, const char* text)
{
    // Replaces an earlier name at the index; null text is stored as an empty name, which still
    // counts as defined.
    m_names[index] = text ? text : "";
    return S_OK;
}

// ---- CInstrument ------------------------------------------------------------

CInstrument::CInstrument(const char* name) : CUnknown(L"instrument", nullptr), m_name(name ? name : "") {}

CInstrument::~CInstrument()
{
    // Gives back only the instrument's own references; a list the host still holds lives on
    // through the reference it was given.
    for (CStringMap* list : {m_controllerNames, m_rpnNames, m_nrpnNames})
    {
        if (list)
            list->Release();
    }
    for (auto& entry : m_patchNames)
        entry.second->Release();
    for (auto& entry : m_noteNames)
        entry.second->Release();
}

HRESULT STDMETHODCALLTYPE CInstrument::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, DirectShow::IID_IMfxInstrument))
        return DirectShow::GetInterface(static_cast<DirectShow::IMfxInstrument*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE CInstrument::GetInstrumentName(LPSTR buffer, int size)
{
    CAutoLock lock(&m_lock);
    // The name must fit whole, unlike list names, which CopyName cuts short: a name of 5
    // characters needs a size of at least 6.
    if (!buffer || size < m_name.GetLength() + 1)
        return E_POINTER;
    CopyName(m_name.GetText(), buffer, size);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetBankNumbers(int** banks, int* count)
{
    CAutoLock lock(&m_lock);
    // out-parameters hold nothing on failure
    if (banks)
        *banks = nullptr;
    if (count)
        *count = 0;
    if (!banks || !count)
        return E_POINTER;
    // The array comes from the COM task allocator because the caller takes it over and frees it
    // with CoTaskMemFree. It holds one entry, bank 0.
    int* numbers = static_cast<int*>(CoTaskMemAlloc(sizeof(int)));
    if (!numbers)
        return E_OUTOFMEMORY;
    numbers[0] = 0;
    *banks = numbers;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CInstrument::QueryPatchFlag(int bank, int patch)
{
    CAutoLock lock(&m_lock);
    if (!IsBankInRange(bank) || !IsPatchInRange(patch))
        return E_INVALIDARG;
    // Every pair within the ranges gets the same negative answer; bank and patch serve only for
    // the range check.
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CInstrument::IsPatchValid(int bank, int patch)
{
    CAutoLock lock(&m_lock);
    if (!IsBankInRange(bank) || !IsPatchInRange(patch))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetPatchNameList(int bank, IMfxNameList** list)
{
    CAutoLock lock(&m_lock);
    if (list)
        *list = nullptr;
    if (!IsBankInRange(bank))
        return E_INVALIDARG;
    if (!list)
        return E_POINTER;
    // Each bank, -1 included, gets a list of its own on first use, although the names in them are
    // the same.
    const HRESULT hr = BuildPatchNames(bank);
    if (FAILED(hr))
        return hr;
    const auto found = m_patchNames.find(bank);
    if (found == m_patchNames.end())
        return E_FAIL;
    // This reference is the caller's to release; the one held by the map stays.
    found->second->AddRef();
    *list = found->second;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetNoteNameList(int bank, int patch, IMfxNameList** list)
{
    CAutoLock lock(&m_lock);
    if (list)
        *list = nullptr;
    if (!IsBankInRange(bank))
        return E_INVALIDARG;
    if (!list)
        return E_POINTER;
    // Only the bank is range-checked here; the patch goes into the key with its low 16 bits, so
    // patches 65536 apart share a list.
    const HRESULT hr = BuildNoteNames(bank, patch);
    if (FAILED(hr))
        return hr;
    const auto found = m_noteNames.find(NoteListKey(bank, patch));
    if (found == m_noteNames.end())
        return E_FAIL;
    found->second->AddRef();
    *list = found->second;
    // S_FALSE is still a success code: the list is set and its reference must be released, but
    // none of its notes has a name.
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetControllerNameList(IMfxNameList** list)
{
    return GetCachedList(&m_controllerNames, &CInstrument::BuildControllerNames, list);
}

HRESULT STDMETHODCALLTYPE CInstrument::GetRpnNameList(IMfxNameList** list)
{
    return GetCachedList(&m_rpnNames, &CInstrument::BuildRpnNames, list);
}

HRESULT STDMETHODCALLTYPE CInstrument::GetNrpnNameList(IMfxNameList** list)
{
    return GetCachedList(&m_nrpnNames, &CInstrument::BuildNrpnNames, list);
}

HRESULT CInstrument::BuildPatchNames(int bank)
{
    // The caller already holds this lock on the same thread, so the nested locking relies on the
    // critical section being re-entrant.
    CAutoLock lock(&m_lock);
    if (m_patchNames.count(bank))
        return S_OK;
    return RunAtComBoundary(
        [&]() -> HRESULT
        {
            CStringMap* names = NewList(" Patches", kMidiRange);
            if (!names)
                return E_OUTOFMEMORY;
            // This becomes the map's reference. Insertion comes last, so if naming or inserting
            // throws, the handler's Release frees the list and no half-named one stays behind.
            names->AddRef();
            try
            {
                names->SetName(0, "Sine");
                names->SetName(1, "Square");
                names->SetName(2, "Saw-Tooth");
                m_patchNames.emplace(bank, names);
            }
            catch (...)
            {
                names->Release();
                throw;
            }
            return S_OK;
        });
}

HRESULT CInstrument::BuildNoteNames(int bank, int patch)
{
    CAutoLock lock(&m_lock);
    const int key = NoteListKey(bank, patch);
    if (m_noteNames.count(key))
        return S_OK;
    return RunAtComBoundary(
        [&]() -> HRESULT
        {
            CStringMap* names = NewList(" Notes", kMidiRange);
            if (!names)
                return E_OUTOFMEMORY;
            names->AddRef();
            try
            {
                m_noteNames.emplace(key, names);
            }
            catch (...)
            {
                names->Release();
                throw;
            }
            return S_OK;
        });
}

HRESULT CInstrument::BuildControllerNames()
{
    CAutoLock lock(&m_lock);
    // Remembered before the build, because afterwards the slot is filled either way; only a newly
    // made list still needs its names.
    const bool existed = m_controllerNames != nullptr;
    const HRESULT hr = BuildCachedList(&m_controllerNames, " Controllers", kMidiRange);
    if (FAILED(hr) || existed)
        return hr;
    return RunAtComBoundary(
        [&]() -> HRESULT
        {
            try
            {
                m_controllerNames->SetName(7, "Volume");
                m_controllerNames->SetName(10, "Pan");
            }
            catch (...)
            {
                // Drops the partly named list and empties the slot, so that the next request
                // builds it afresh instead of finding it there and returning it as finished.
                m_controllerNames->Release();
                m_controllerNames = nullptr;
                throw;
            }
            return S_OK;
        });
}

HRESULT CInstrument::BuildRpnNames()
{
    CAutoLock lock(&m_lock);
    return BuildCachedList(&m_rpnNames, " RPNs", kParameterNumberRange);
}

HRESULT CInstrument::BuildNrpnNames()
{
    CAutoLock lock(&m_lock);
    return BuildCachedList(&m_nrpnNames, " NRPNs", kParameterNumberRange);
}

HRESULT CInstrument::BuildCachedList(CStringMap** slot, const char* suffix, DWORD count)
{
    if (!slot)
        return E_POINTER;
    if (*slot)
        return S_OK;
    CStringMap* names = nullptr;
    // Composing the title may throw, so it runs inside the boundary; the slot is written only
    // after success and stays null on failure, which lets a later call try again.
    const HRESULT hr = RunAtComBoundary([&]() { names = NewList(suffix, count); });
    if (FAILED(hr))
        return hr;
    if (!names)
        return E_OUTOFMEMORY;
    names->AddRef();
    *slot = names;
    return S_OK;
}

// May throw std::bad_alloc while composing the title; null when the list cannot be allocated.
CStringMap* CInstrument::NewList(const char* suffix, DWORD count) const
{
    // The suffix brings its own leading space: an instrument named "Lead" yields the title "Lead
    // Patches".
    Orvel::Core::CCharString title(m_name);
    title.Append(suffix);
    return new (std::nothrow) CStringMap(title.GetText(), count);
}

HRESULT CInstrument::GetCachedList(CStringMap** slot, HRESULT (CInstrument::*build)(), IMfxNameList** list)
{
    CAutoLock lock(&m_lock);
    if (!list)
        return E_POINTER;
    *list = nullptr;
    // The slot is passed by address because the build step may fill it only now; it must not be
    // read before this call.
    const HRESULT hr = (this->*build)();
    if (FAILED(hr))
        return hr;
    if (!*slot)
        return E_FAIL;
    (*slot)->AddRef();
    *list = *slot;
    return S_OK;
}

int CInstrument::NoteListKey(int bank, int patch)
{
    // The unsigned 16-bit patch keeps banks from overlapping: bank 2, patch 5 gives 131077, and
    // bank 0, patch -1 gives 65535, just below bank 1. The highest bank, 16383, stays within a
    // 32-bit int, so callers check the bank first.
    return bank * 65536 + int(uint16_t(patch));
}

} // namespace OrvelExt::DXPlugin
